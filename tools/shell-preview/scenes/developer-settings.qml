import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"

// The developer settings page with service mode and help on, the update folder "Beta2".
Rectangle {
    color: Colors.background

    property string __savedShadow: ""

    function start() {
        __savedShadow = MainController.deviceShadow
        MainController.deviceShadow = JSON.stringify({ settings: { save_to_disk: false, serviceMode: true,
                                                                   showHelp: true, modelEye: false,
                                                                   updateFolder: "Beta2" } })
        loader.active = true
        MainController.deviceShadow = __savedShadow
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: DevelSettingsPage {}
    }
}
