import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"
import "SceneUtils.js" as Scene

// The pairing guide on Windows 11 at its second step, the advanced discovery setting.
Rectangle {
    color: Colors.backgroundGray

    property bool sceneReady: false

    function start() {
        Scene.find(guide, "pairingInstructionsList").incrementCurrentIndex()
        ready.start()
    }

    // The list scrolls to the step.
    Timer {
        id: ready
        interval: 600
        onTriggered: parent.sceneReady = true
    }

    QuickStartMessage {
        id: guide
        osName: "Windows 11 Home"
    }
}
