import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// A nearby device tapped and pairing: the lists dimmed and "Connecting..." over the page.
Rectangle {
    color: Colors.background

    function start() {
        const page = Scene.showPage(MainController, loader, ENUMS.BTON)
        Scene.reportNearby(MainController, ENUMS)
        page.__connectTo("02:5A:56:00:00:01")
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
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
