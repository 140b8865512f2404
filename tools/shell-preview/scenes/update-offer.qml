import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// A firmware offer, not mandatory: the feature panel, "Update" and "Remind me later".
Rectangle {
    color: Colors.backgroundGray

    function start() {
        msg.version = "8.3.1"
        msg.newFeatures = "Faster synchronisation of results\nKeratometry on every measurement\n<b>Markup</b> shows as typed\nNew languages"
        msg.forceUpdateMandatory = false
        msg.msgType = UpdateMessage.Type.Update
        msg.open()
    }

    UpdateMessage {
        id: msg
        msgTarget: UpdateMessage.Target.Firmware
    }
}
