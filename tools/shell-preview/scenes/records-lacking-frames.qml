import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "qrc:/components/PatientLogSection/RecordRules.js" as RecordRules
import "RecordScenes.js" as Scenes

// A frame copy that stalled while the device stays connected: the header counts the results
// still lacking frames and says that the copy tries again.
Item {
    id: scene

    readonly property var sceneTexts: [RecordRules.lackingFramesText(2, true, HvLanguage.translatedText.PatientLog)]
    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, { "connected": true })
        loader.active = true
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Component {
            RecordsPage {
                filter: ""
                statusText: RecordRules.lackingFramesText(2, true, HvLanguage.translatedText.PatientLog)
                lastSync: ""
                lastIdSelected: 0
                language: "EN"
                languageOptions: sceneLanguages
                lastHeaderSelected: "Results"
                dataUsagePolicy: 0
                active: true
            }
        }
    }
}
