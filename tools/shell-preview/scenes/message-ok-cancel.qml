import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// A Warning asking to confirm: OK in light grey above Cancel in the warning colour.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.open()
    }

    Message {
        id: msg
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.DeleteResultMsg
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
    }
}
