import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// A Standard message with OK only: no icon, OK in orange.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.open()
    }

    Message {
        id: msg
        msgType: Message.Type.Standard
        primaryInfo: HvLanguage.translatedText.Messages.OfflineMsg1
        secondaryInfo: HvLanguage.translatedText.Messages.OfflineMsg1_2
        standardButtons: Message.Buttons.Ok
    }
}
