import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "SceneUtils.js" as SceneUtils
import "DeviceSettingsScene.js" as DeviceSettingsScene

// The warning before the keratometric index menu of a keratometry-model device.
Item {
    id: scene

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.dbSynced = true
        MainController.deviceShadow = DeviceSettingsScene.shadow({ "deviceModel": 1, "serialNumber": "K2100017" })
        loader.active = true
    }

    function start() {
        const section = SceneUtils.find(loader.item, "prescriptionOptions")
        section.showMsg(SceneUtils.find(loader.item, "keratometricIdxMenu").secondaryInfo, 6)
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
