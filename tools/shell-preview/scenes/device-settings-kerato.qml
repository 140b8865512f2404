import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "SceneUtils.js" as SceneUtils
import "DeviceSettingsScene.js" as DeviceSettingsScene

// The settings page of a keratometry-model device on 8.1.0: every measurement row and the keratometry rows.
Item {
    id: scene
    readonly property int sceneHeight: 1800

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.dbSynced = true
        MainController.deviceShadow = DeviceSettingsScene.shadow({ "deviceModel": 1, "serialNumber": "K2100017" })
        loader.active = true
    }

    function start() {

    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            DeviceSettingsPage {}
        }
    }
}
