import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// The firmware installing, not mandatory, the download finished: only Cancel.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.forceUpdateMandatory = false
        msg.msgType = UpdateMessage.Type.Installing
        msg.open()
    }

    UpdateMessage {
        id: msg
        msgTarget: UpdateMessage.Target.Firmware
        isDownloading: false
    }
}
