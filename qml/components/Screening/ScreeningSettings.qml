import QtQuick
import QtQuick.Controls.Basic
import "../../global/."
import "../../store/."

// Stand-in of the screening block of the device settings page until the screening screens
// are built: a title and the two switches, with the section's interface.
Item {
    id: root

    readonly property bool placeholder: true

    required property bool screeningEnabled
    required property bool screeningShowPopUp
    property bool interactionEnabled: true

    signal screeningEnabledUpdated(bool screeningEnabled)
    signal screeningShowPopUpUpdated(bool screeningShowPopUp)
    signal screeningInteractionBlocked

    implicitHeight: 3 * ViewportStore.settingsOptHeight

    Text {
        id: titleText
        anchors.top: parent.top
        anchors.left: parent.left
        height: ViewportStore.settingsOptHeight / 2
        text: HvLanguage.translatedText.Screening.ScreeningSettings
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: true
        verticalAlignment: Text.AlignBottom
    }

    Repeater {
        model: 2
        Item {
            id: row
            required property int index
            y: (index + 1) * ViewportStore.settingsOptHeight
            width: root.width
            height: ViewportStore.settingsOptHeight

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: row.index === 0 ? HvLanguage.translatedText.Screening.EnableMode
                                      : HvLanguage.translatedText.Screening.EnablePopUp
                font.pixelSize: Sizes.b2FontSize
            }

            Switch {
                id: toggle
                objectName: row.index === 0 ? "screeningModeSwitch" : "screeningPopUpSwitch"
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                checked: row.index === 0 ? root.screeningEnabled : root.screeningShowPopUp
                enabled: root.interactionEnabled
                indicator: Rectangle {
                    implicitWidth: 48
                    implicitHeight: 26
                    x: toggle.leftPadding
                    y: toggle.height / 2 - height / 2
                    radius: 13
                    color: toggle.checked ? Colors.hvOrange : Colors.lightGray
                    Rectangle {
                        x: toggle.checked ? parent.width - width : 0
                        width: 26
                        height: 26
                        radius: 13
                        color: Colors.hvWhite
                        border.color: toggle.checked ? Colors.hvOrange : Colors.lightGray
                    }
                }
                onClicked: {
                    if (row.index === 0)
                        root.screeningEnabledUpdated(checked)
                    else
                        root.screeningShowPopUpUpdated(checked)
                }
            }

            // A press on a disabled switch reports the block.
            MouseArea {
                anchors.fill: toggle
                enabled: !root.interactionEnabled
                onClicked: root.screeningInteractionBlocked()
            }
        }
    }
}
