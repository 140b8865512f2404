import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DetailedScenes.js" as Scenes

// The left eye in plus cylinder with R/L eye labels and 0.01 D steps; an empty study ID shows the record number.
Item {
    id: scene
    readonly property int sceneHeight: 1000

    ListModel { id: sceneLanguages }
    ListModel { id: resultModel; dynamicRoles: true }
    ListModel { id: glasses }
    ListModel { id: subjective }

    Component.onCompleted: {
        MainController.unitDisplayOptions = Scenes.options({ "CylinderNotation": 1, "EyeNotation": 1, "DiopterPrecision": 2, "KeratometryIndex": 1 })
        resultModel.append(Scenes.row())
        Scenes.prescription(glasses, ["-1.00", "-0.50", "90"])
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
                eye: "OS"
                patientId: 12
                studyId: ""
                date: "14/03/2025 10:20:30"
                deviceModel: true
                test: 2
                nTest: 3
                subjectiveRefraction: subjective
                currentGlasses: glasses
                isDevicePage: false
                zernikesFromShadow: false
                language: "EN"
                languageOptions: sceneLanguages
            }
        }
    }
}
