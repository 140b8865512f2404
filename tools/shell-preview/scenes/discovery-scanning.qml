import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// A scan running: two devices found under "Other available devices", the scan button spinning.
Rectangle {
    color: Colors.background

    function start() {
        Scene.showPage(MainController, loader, ENUMS.BTON)
        Scene.reportNearby(MainController, ENUMS)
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
