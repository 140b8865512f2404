import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"
import "qrc:/global/FirmwareUpdateTexts.js" as FirmwareUpdateTexts

// The firmware update just accepted, the package still downloading: its own heading, the
// download's megabytes under the text, no button.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.forceUpdateMandatory = false
        msg.downloadStage = true
        msg.msgType = UpdateMessage.Type.Installing
        msg.progressText = FirmwareUpdateTexts.progressText(1, 3 * 1048576, 10 * 1048576, HvLanguage.translatedText.Messages)
        msg.open()
    }

    UpdateMessage {
        id: msg
        msgTarget: UpdateMessage.Target.Firmware
        isDownloading: true
    }
}
