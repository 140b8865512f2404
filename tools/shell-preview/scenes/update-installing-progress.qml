import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"
import "qrc:/global/FirmwareUpdateTexts.js" as FirmwareUpdateTexts

// The firmware installing after acceptance, the package half sent to the device: no button,
// the transfer's parts under the text.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.forceUpdateMandatory = false
        msg.msgType = UpdateMessage.Type.Installing
        msg.progressText = FirmwareUpdateTexts.progressText(2, 6, 12, HvLanguage.translatedText.Messages)
        msg.open()
    }

    UpdateMessage {
        id: msg
        msgTarget: UpdateMessage.Target.Firmware
        isDownloading: true
    }
}
