import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// A connection attempt refused: the error message over the page, the attempt still waiting
// for the controller's retry.
Rectangle {
    color: Colors.background

    function start() {
        const page = Scene.showPage(MainController, loader, ENUMS.BTON)
        Scene.reportNearby(MainController, ENUMS)
        page.__connectTo("02:5A:56:00:00:01")
        MainController.btConnectionErrorOccurred(ENUMS.NO_HOST_AVAILABLE)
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
