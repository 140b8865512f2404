import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "SceneUtils.js" as SceneUtils
import "DeviceSettingsScene.js" as DeviceSettingsScene

// The erase confirmed while the device database is being copied: the syncing warning.
Item {
    id: scene

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.dbSynced = false
        MainController.deviceShadow = DeviceSettingsScene.shadow({})
        loader.active = true
    }

    function start() {
        SceneUtils.find(loader.item, "advancedSettingsOptions").eraseData()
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
