import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// An Error with OK only: red triangle, OK in the error colour.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.open()
    }

    Message {
        id: msg
        msgType: Message.Type.Error
        primaryInfo: HvLanguage.translatedText.Messages.BTError1
        secondaryInfo: HvLanguage.translatedText.Messages.BTError1_2
        standardButtons: Message.Buttons.Ok
    }
}
