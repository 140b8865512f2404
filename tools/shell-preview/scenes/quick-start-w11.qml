import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"
import "SceneUtils.js" as Scene

// The pairing guide on Windows 11 at its second step, the advanced discovery setting.
Rectangle {
    color: Colors.backgroundGray

    property bool sceneReady: false

    property var list: null

    function start() {
        list = Scene.find(guide, "pairingInstructionsList")
        list.incrementCurrentIndex()
        settled.start()
    }

    // Ready once the list has scrolled to the step.
    Timer {
        id: settled
        interval: 100
        repeat: true
        onTriggered: {
            const item = parent.list.currentItem
            if (item && Math.abs(parent.list.contentX - item.x) < 1) {
                stop()
                parent.sceneReady = true
            }
        }
    }

    QuickStartMessage {
        id: guide
        osName: "Windows 11 Home"
    }
}
