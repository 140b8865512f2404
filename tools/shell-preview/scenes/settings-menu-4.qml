import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "SceneUtils.js" as SceneUtils
import "DeviceSettingsScene.js" as DeviceSettingsScene

// The screen timeout menu open over the settings page: four options, no scrolling.
Item {
    id: scene

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.dbSynced = true
        MainController.deviceShadow = DeviceSettingsScene.shadow({})
        loader.active = true
    }

    function start() {
        SceneUtils.find(loader.item, "basicSettingsOptions").showMenu(
            SceneUtils.find(loader.item, "screenTimeoutMenu").options, HvLanguage.translatedText.Settings.ScreenTimeout, 1)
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
