import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DiscoveryScene.js" as Scene

// The device asks for its code while pairing: the code dialog above the loading indicator,
// two digits typed.
Rectangle {
    color: Colors.background

    function start() {
        const page = Scene.showPage(MainController, loader, ENUMS.BTON)
        Scene.reportNearby(MainController, ENUMS)
        page.__connectTo("02:5A:56:00:00:01")
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        MainController.bluetoothSecurityRequested()
        Scene.findObject(page, "securityCode").insert(0, "08")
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
