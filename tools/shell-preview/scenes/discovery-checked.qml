import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene
import "SceneUtils.js" as Utils

// Two paired devices checked: every row shows its box and the delete button shows in the
// header.
Rectangle {
    color: Colors.background

    function start() {
        const page = Scene.showPage(MainController, loader, ENUMS.BTON)
        const paired = Utils.find(page, "pairedDevicesList")
        paired.__checkAction(0)
        paired.__checkAction(2)
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: DeviceNotConnectedPage {
            language: "EN"
            languageOptions: ListModel {}
            dataUsagePolicy: 0
        }
    }
}
