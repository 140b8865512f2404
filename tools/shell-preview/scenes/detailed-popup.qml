import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DetailedScenes.js" as Scenes
import "SceneUtils.js" as Utils

// The Zernike pop-up of a stored result opened over the page.
Item {
    id: scene
    readonly property int sceneHeight: 1000
    property bool sceneReady: false

    // The body's view asks for its pop-up once the page stands.
    function start() {
        Utils.find(loader.item, "zernikeCoefficientsSection").popUpClicked()
        readyTimer.start()
    }

    Timer {
        id: readyTimer
        interval: 400
        onTriggered: scene.sceneReady = true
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
