import QtQuick
import QtQuick.Controls
import "../../global/."
import "../../store/."

// The screening block of the device settings page: the screening mode and the result pop-up of
// the connected device. A pure view: it shows what its host passes and reports each change;
// while interaction is not allowed a click only reports that it was blocked.
Item {
    id: root

    required property bool screeningEnabled
    required property bool screeningShowPopUp
    property bool interactionEnabled: true

    signal screeningEnabledUpdated(bool screeningEnabled)
    signal screeningShowPopUpUpdated(bool screeningShowPopUp)
    signal screeningInteractionBlocked

    implicitHeight: ViewportStore.settingsOptHeight * 3

    // One option row: its label and switch; `type` 1 sets the mode, 2 the pop-up.
    component ToggleRow: Item {
        id: row
        required property int type
        required property string key
        required property bool value

        width: root.width
        height: ViewportStore.settingsOptHeight

        onValueChanged: toggle.checked = value

        Text {
            objectName: "toggleLabel"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - toggle.width - 20
            text: row.key
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font.pixelSize: 14
            color: Colors.slateGray
        }

        Switch {
            id: toggle
            objectName: "toggleSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 40
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.interactionEnabled
            checked: row.value
            indicator: Rectangle {
                x: toggle.leftPadding
                y: (toggle.height - height) / 2
                implicitWidth: 48
                implicitHeight: 26
                radius: 13
                color: toggle.checked ? Colors.hvOrange : Colors.lightGray
                border.color: toggle.checked ? Colors.hvOrange : Colors.lightGray
                Rectangle {
                    // The knob sits at the end edge when on: the left one when mirrored.
                    x: toggle.checked !== toggle.mirrored ? parent.width - width : 0
                    width: 26
                    height: 26
                    radius: 13
                    color: Colors.hvWhite
                    border.color: toggle.checked ? Colors.hvOrange : Colors.lightGray
                }
            }
            onToggled: {
                if (!root.interactionEnabled)
                    return
                if (row.type === 1)
                    root.screeningEnabledUpdated(checked)
                else
                    root.screeningShowPopUpUpdated(checked)
            }
        }

        MouseArea {
            objectName: "blockedArea"
            anchors.fill: toggle
            enabled: !root.interactionEnabled
            cursorShape: Qt.PointingHandCursor
            onClicked: root.screeningInteractionBlocked()
        }
    }

    Column {
        anchors.fill: parent
        spacing: 0

        Item {
            width: root.width
            height: ViewportStore.settingsOptHeight
            Text {
                objectName: "settingsTitle"
                anchors.left: parent.left
                anchors.top: parent.top
                height: parent.height / 2
                verticalAlignment: Text.AlignBottom
                text: HvLanguage.translatedText.Screening.ScreeningSettings
                textFormat: Text.PlainText
                font.family: Sizes.fontBold.font.family
                font.bold: true
                font.pixelSize: Sizes.b2FontSize
                color: Colors.slateGray
            }
        }

        ToggleRow {
            objectName: "modeRow"
            type: 1
            key: HvLanguage.translatedText.Screening.EnableMode
            value: root.screeningEnabled
        }

        ToggleRow {
            objectName: "popUpRow"
            type: 2
            key: HvLanguage.translatedText.Screening.EnablePopUp
            value: root.screeningShowPopUp
        }
    }
}
