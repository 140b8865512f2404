import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"

// The connected page of a keratometry device: a right-eye result with refraction and
// keratometry, a refraction-only one, and a left-eye result whose keratometry failed (eye not
// centred).
Item {
    id: scene
    readonly property int sceneHeight: 1100

    ListModel { id: sceneLanguages }

    function result(n, good, time, mode, fields) {
        const r = { "display": true, "resultNumber": n, "goodResultNumber": good, "s": -1.25, "c": -0.75, "a": 15,
                    "se": -1.625, "dateTime": "2025-03-14 " + time, "softwareVersion": "8.1.0", "measure_mode": mode,
                    "spotSize": 4.4, "kErrorType": 0, "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7, "k1Diopter": 43.27,
                    "k2Diopter": 44.41, "kAvgDiopter": 43.83, "kCylinder_D": -1.14, "kCylinder_A": 10, "k1Axis": 10,
                    "k2Axis": 100, "kPupilSize": 4.5 }
        for (const key in fields || {})
            r[key] = fields[key]
        return r
    }

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Keratometry unit"
        MainController.deviceShadow = JSON.stringify({
            "serialNumber": "K3100017", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 1,
            "availableMemory": 3.2, "battery": { "batteryLevel": 64, "isCharging": false },
            "results": { "patientID": 2,
                         "rightEye": [result(1, 0, "09:12:04", 0), result(2, 1, "09:14:40", 1, { "s": -1.5, "se": -1.875 })],
                         "leftEye": [result(3, 0, "09:13:22", 0, { "kErrorType": 3, "s": -0.5, "c": -0.25, "a": 170,
                                                                   "se": -0.625 })] },
            "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                          "keratometryUnit": 1, "keratometricIdx": 3, "va_notation": 0, "screening_mode": false,
                          "screening_pop_up": false },
            "screening_cfg": {}
        })
        loader.active = true
    }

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
