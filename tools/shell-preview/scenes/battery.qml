import QtQuick
import "qrc:/global"
import "qrc:/components/UI"

// The battery indicator at 0, 14, 15 and 100 %, charging at 10 %, at the default width and
// at the 35 px of the connected device's top bar, each beside its level.
Rectangle {
    color: Colors.hvWhite

    Column {
        anchors.centerIn: parent
        spacing: 18

        Repeater {
            model: [
                { level: 0, charging: false, label: "0 %" },
                { level: 14, charging: false, label: "14 %" },
                { level: 15, charging: false, label: "15 %" },
                { level: 100, charging: false, label: "100 %" },
                { level: 10, charging: true, label: "10 %, charging" }
            ]
            Row {
                required property var modelData
                spacing: 24
                Text {
                    width: 130
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b1FontSize
                }
                BatteryLevelIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120
                    batteryLevelPerc: modelData.level
                    isCharging: modelData.charging
                }
                BatteryLevelIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    batteryLevelPerc: modelData.level
                    isCharging: modelData.charging
                }
                BatteryLevelIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 35
                    batteryLevelPerc: modelData.level
                    isCharging: modelData.charging
                }
            }
        }
    }
}
