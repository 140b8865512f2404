import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection"
import "DetailedScenes.js" as Scenes

// The Zernike pop-up of a stored result opened over the page.
Item {
    id: scene
    readonly property int sceneHeight: 1000
    property bool sceneReady: false

    // The body's view asks for its pop-up once the page stands.
    function start() {
        __find(loader.item, "zernikeCoefficientsSection").popUpClicked()
        readyTimer.start()
    }

    // Through `data`, which holds the scroll view's content as well.
    function __find(obj, name) {
        if (!obj)
            return null
        if (obj.objectName === name)
            return obj
        const list = obj.data !== undefined ? obj.data : []
        for (let i = 0; i < list.length; ++i) {
            const found = __find(list[i], name)
            if (found)
                return found
        }
        return null
    }

    Timer {
        id: readyTimer
        interval: 400
        onTriggered: scene.sceneReady = true
    }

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
