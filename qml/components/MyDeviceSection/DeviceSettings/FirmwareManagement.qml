import QtQuick
import "../../../global/."
import "../../../store/."

// The firmware block: one row whose button asks the section controller for the update.
Item {
    id: root

    signal showUpdateMsg

    readonly property var words: [
        HvLanguage.translatedText.Settings.FirmwareSettings.toLowerCase(),
        HvLanguage.translatedText.Settings.UpdateTxt.toLowerCase()
    ]

    implicitHeight: 2 * ViewportStore.settingsOptHeight

    function showMsg() {
        showUpdateMsg()
    }

    Item {
        id: optionsColumn
        anchors.left: parent.left
        anchors.top: parent.top
        width: root.width
        implicitHeight: root.height

        Rectangle {
            id: titleTextContainer
            anchors.top: parent.top
            width: parent.width
            height: ViewportStore.settingsOptHeight
            color: "transparent"

            Text {
                id: titleText
                objectName: "titleText"
                anchors.top: parent.top
                anchors.left: parent.left
                height: parent.height / 2
                text: HvLanguage.translatedText.Settings.FirmwareSettings
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                verticalAlignment: Text.AlignBottom
            }
        }

        Loader {
            id: updateFirmware
            objectName: "updateFirmware"
            anchors.top: titleTextContainer.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: itemComponent
            property string key: HvLanguage.translatedText.Settings.UpdateTxt
            property string value: HvLanguage.translatedText.Messages.Update
        }
    }

    Component {
        id: itemComponent
        SettingsComponent {
            btnDarkMode: true
            onClicked: root.showMsg()
        }
    }
}
