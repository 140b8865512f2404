import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"
import "SceneUtils.js" as Scene

// The security code request with a whole code typed: Submit no longer dimmed.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    property bool sceneReady: false

    function start() {
        msg.msgType = BtSecurityMessage.Type.Request
        msg.open()
        const field = Scene.find(msg, "securityCode")
        field.forceActiveFocus()
        field.insert(0, "0815")
        sceneReady = true
    }

    BtSecurityMessage {
        id: msg
    }
}
