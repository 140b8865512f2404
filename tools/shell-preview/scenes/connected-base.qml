import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"

// The connected page of a base-model device on software 8.1.0: two right-eye results and one
// left-eye result, no patient tied yet.
Item {
    id: scene
    // The line in the detailed-results button's place says why, whole, in every language.
    readonly property var sceneWholeTexts: ["noDetailedResultsText"]

    ListModel { id: sceneLanguages }

    function result(n, good, time, s, c, a, se) {
        return { "display": true, "resultNumber": n, "goodResultNumber": good, "s": s, "c": c, "a": a, "se": se,
                 "dateTime": "2025-03-14 " + time, "softwareVersion": "8.1.0", "measure_mode": 1, "spotSize": 4.1 }
    }

    Component.onCompleted: {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.alias = "Clinic room 2"
        MainController.deviceShadow = JSON.stringify({
            "serialNumber": "N2100044", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
            "availableMemory": 3.2, "battery": { "batteryLevel": 76, "isCharging": false },
            "results": { "patientID": 5,
                         "rightEye": [result(1, 0, "10:20:30", -1.3, -0.55, 92, -1.55), result(2, 1, "10:24:10", 0.5, 0, 0, 0.5)],
                         "leftEye": [result(3, 0, "10:22:45", -2.1, -1.05, 178, -2.6)] },
            "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                          "keratometryUnit": 0, "keratometricIdx": 3, "va_notation": 0, "screening_mode": false,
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
