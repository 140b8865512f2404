import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DetailedScenes.js" as Scenes

// A stored keratometry-model result with refraction and keratometry, opened from the patient log.
Item {
    id: scene
    readonly property int sceneHeight: 1000

    ListModel { id: sceneLanguages }
    ListModel { id: resultModel; dynamicRoles: true }
    ListModel { id: glasses }
    ListModel { id: subjective }

    Component.onCompleted: {
        MainController.unitDisplayOptions = Scenes.options()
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
                eye: "OD"
                patientId: 12
                studyId: "P-1024"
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
