import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// The application's version check failed on the network: red icon, title and Ok.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.msgType = UpdateMessage.Type.NetworkError
        msg.open()
    }

    UpdateMessage {
        id: msg
        msgTarget: UpdateMessage.Target.Companion
    }
}
