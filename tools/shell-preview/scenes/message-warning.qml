import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// A Warning with OK only: pink icon, OK in the warning colour.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.open()
    }

    Message {
        id: msg
        msgType: Message.Type.Warning
        secondaryInfo: HvLanguage.translatedText.Messages.LogoutTimerPopUpMessage
        standardButtons: Message.Buttons.Ok
    }
}
