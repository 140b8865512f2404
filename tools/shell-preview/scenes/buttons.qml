import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// The standard button normal, pressed and disabled, in the three colours of its users.
Rectangle {
    color: Colors.backgroundGray

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        spacing: 16

        Repeater {
            model: [
                { label: "Normal", color: Colors.hvOrange, down: false, disabled: false },
                { label: "Pressed", color: Colors.hvOrange, down: true, disabled: false },
                { label: "Disabled", color: Colors.hvOrange, down: false, disabled: true },
                { label: "Cancel (secondary)", color: Colors.lightGray, down: false, disabled: false },
                { label: "Delete (destructive)", color: Colors.hvError, down: false, disabled: false },
                { label: "A long label that is wider than the button and breaks onto a second line", color: Colors.hvOrange, down: false, disabled: false }
            ]
            StandardButton {
                required property var modelData
                width: parent.width
                text: modelData.label
                bkgColor: modelData.color
                down: modelData.down
                disabled: modelData.disabled
            }
        }
        Row {
            spacing: 16
            StandardButton {
                width: 120
                height: 50
                Image {
                    width: 25
                    height: 25
                    anchors.centerIn: parent
                    sourceSize: Qt.size(25, 25)
                    source: "qrc:/assets/images/leftArrow.svg"
                }
            }
            StandardButton {
                width: 120
                height: 50
                Image {
                    width: 25
                    height: 25
                    anchors.centerIn: parent
                    sourceSize: Qt.size(25, 25)
                    source: "qrc:/assets/images/WhiteWideTick.svg"
                }
            }
        }
    }
}
