import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// The discovery page while Bluetooth is off: the grey button, the title and the hint alone.
Rectangle {
    color: Colors.background

    function start() {
        Scene.showPage(MainController, loader, ENUMS.BTOFF)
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
