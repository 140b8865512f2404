import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/LoginPage"
import "../LoginScene.js" as Scene

// The login page or the recovery page, created while the controller reports `lockSeconds`;
// `act` runs on the page once it exists.
Rectangle {
    id: scene
    color: Colors.background

    property bool recovery: false
    property int lockSeconds: 0
    property var act: null

    function start() {
        MainController.lockRemaining = lockSeconds
        loader.sourceComponent = recovery ? recoveryPage : loginPage
        const page = loader.item
        const timer = Scene.find(page, "lockoutTimer")
        timer.stop() // the number stays as the controller reported it
        if (act)
            act(page)
        MainController.lockRemaining = 0
    }

    Loader {
        id: loader
        anchors.fill: parent
    }

    Component {
        id: loginPage
        LoginPage {
            language: "EN"
            languageOptions: ListModel {}
        }
    }

    Component {
        id: recoveryPage
        RecoveryPage {
            language: "EN"
            languageOptions: ListModel {}
        }
    }
}
