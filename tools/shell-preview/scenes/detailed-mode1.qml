import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DetailedScenes.js" as Scenes

// A base-model result of the connected device (refraction only), no patient tied.
Item {
    id: scene
    readonly property int sceneHeight: 1000

    ListModel { id: sceneLanguages }
    ListModel { id: resultModel; dynamicRoles: true }
    ListModel { id: glasses }
    ListModel { id: subjective }

    Component.onCompleted: {
        MainController.deviceShadow = JSON.stringify({ "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0, "keratometryUnit": 0, "keratometricIdx": 3 } })
        resultModel.append(Scenes.row({ "measureMode": 1, "s": "-2.10", "c": "-1.05", "a": "178", "se": "-2.63", "spotSize": "5.20" }))
        Scenes.prescription(glasses)
        Scenes.prescription(subjective)
        loader.active = true
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            DetailedResults {
                result: resultModel
                eye: "OD"
                patientId: 5
                studyId: "-"
                date: "2025-03-14 10:22:45"
                deviceModel: false
                test: 1
                nTest: 2
                subjectiveRefraction: subjective
                currentGlasses: glasses
                isDevicePage: true
                zernikesFromShadow: true
                language: "EN"
                languageOptions: sceneLanguages
            }
        }
    }
}
