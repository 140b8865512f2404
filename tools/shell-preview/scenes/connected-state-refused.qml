import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"

// The connected page after a state report the controller refused, before any report was read:
// the note, and no serial number, battery, patient panel or results.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Zenvara One SIM"
        MainController.deviceStateRefused = true
        MainController.deviceShadow = JSON.stringify({
            "serialNumber": "", "softwareVersion": "", "resetIndex": 1, "deviceModel": 0,
            "availableMemory": 0, "battery": { "batteryLevel": 0, "isCharging": false },
            "results": { "patientID": 0, "rightEye": [], "leftEye": [] },
            "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                          "keratometryUnit": 0, "keratometricIdx": 3, "va_notation": 0, "screening_mode": false,
                          "screening_pop_up": false },
            "screening_cfg": {}
        })
        loader.active = true
    }
    // The fake controller outlives the scene: the next one starts from a state that was read.
    Component.onDestruction: MainController.deviceStateRefused = false

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            DeviceConnectedPage {
                studyID: ""
                prevPatientID: 0
                language: "EN"
                languageOptions: sceneLanguages
                active: true
            }
        }
    }
}
