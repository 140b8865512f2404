import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "SceneUtils.js" as SceneUtils
import "DeviceSettingsScene.js" as DeviceSettingsScene

// The settings page of a base-model device on firmware 7.9.9: no fogging row, the screening switches shut by the version.
Item {
    id: scene
    readonly property int sceneHeight: 1750

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.dbSynced = true
        MainController.deviceShadow = DeviceSettingsScene.shadow({ "softwareVersion": "7.9.9" })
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
