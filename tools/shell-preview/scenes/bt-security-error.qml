import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// The device refused the code: icon, "WRONG CODE" and a single Ok.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.msgType = BtSecurityMessage.Type.Error
        msg.open()
    }

    BtSecurityMessage {
        id: msg
    }
}
