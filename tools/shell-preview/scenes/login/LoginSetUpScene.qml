import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/LoginPage"
import "../LoginScene.js" as Scene

// The PIN set-up page driven step by step: `steps` are functions of the page's shown step,
// each run once the step stack has settled; the scene is ready after the last.
Rectangle {
    id: scene
    color: Colors.background

    property var steps: []
    property bool sceneReady: false
    property int __next: 0

    function start() {
        MainController.lockRemaining = 0
        MainController.recoveryCode = "7D3A09C5E21B"
        loader.active = true
        poll.start()
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ResetLoginCodePage {
            language: "EN"
            languageOptions: ListModel {}
        }
    }

    Timer {
        id: poll
        interval: 50
        repeat: true
        onTriggered: {
            const shown = Scene.step(loader.item)
            if (!shown)
                return
            if (scene.__next < scene.steps.length) {
                scene.steps[scene.__next++](shown, loader.item)
                return
            }
            poll.stop()
            scene.sceneReady = true
        }
    }
}
