import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "qrc:/components/PatientLogSection/RecordRules.js" as RecordRules
import "RecordScenes.js" as Scenes

// After a copy that refused two records of the device: "Last synced" and, below it, how many
// records were not copied.
Item {
    id: scene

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
                statusText: HvLanguage.translatedText.PatientLog.LastSync
                lastSync: "2025-03-14 10:31"
                refusedText: RecordRules.refusedRecordsText(2, HvLanguage.translatedText.PatientLog)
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
