import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// Bluetooth on and idle: the paired devices with their search bar, no device found yet and
// the scan button at rest.
Rectangle {
    color: Colors.background

    function start() {
        Scene.showPage(MainController, loader, ENUMS.BTON)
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
