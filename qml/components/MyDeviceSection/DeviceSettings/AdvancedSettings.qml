import QtQuick
import "../../../global/."
import "../../../store/."
import "../../Messages"

// The destructive actions: erase the device's patient log, factory reset. Each asks first;
// a confirmation goes out as a signal and the page decides whether it is sent.
Item {
    id: root

    signal eraseData
    signal restoreSettings

    readonly property var words: [
        HvLanguage.translatedText.Settings.RestoreData.toLowerCase(),
        HvLanguage.translatedText.Settings.EraseData.toLowerCase(),
        HvLanguage.translatedText.Settings.FactoryReset.toLowerCase()
    ]

    implicitHeight: 3 * ViewportStore.settingsOptHeight

    function showMsg(secondaryInfo, type) {
        msg.msgType = Message.Type.Warning
        msg.type = type
        msg.primaryInfo = ""
        msg.secondaryInfo = secondaryInfo
        msg.open()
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
                text: HvLanguage.translatedText.Settings.RestoreData
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                verticalAlignment: Text.AlignBottom
            }
        }

        Loader {
            id: eraseDataMsg
            objectName: "eraseDataMsg"
            anchors.top: titleTextContainer.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: itemComponent
            property int type: 2
            property string key: HvLanguage.translatedText.Settings.EraseData
            property string value: HvLanguage.translatedText.Settings.Erase
            property string secondaryInfo: HvLanguage.translatedText.Messages.SettingsMsg1
        }

        Loader {
            id: factoryDataMsg
            objectName: "factoryDataMsg"
            anchors.top: eraseDataMsg.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: itemComponent
            property int type: 0
            property string key: HvLanguage.translatedText.Settings.FactoryReset
            property string value: HvLanguage.translatedText.Settings.Reset
            property string secondaryInfo: HvLanguage.translatedText.Messages.SettingsMsg2
        }
    }

    Component {
        id: itemComponent
        SettingsComponent {
            btnDarkMode: true
            onClicked: root.showMsg(secondaryInfo, type)
        }
    }

    Message {
        id: msg
        objectName: "advancedMsg"
        property int type: 0
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            if (type === 0)
                root.restoreSettings()
            else if (type === 2)
                root.eraseData()
            close()
        }
        onCancelButtonClicked: close()
    }
}
