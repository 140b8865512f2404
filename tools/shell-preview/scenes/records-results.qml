import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "RecordScenes.js" as Scenes

// The Results tab with the device ZV100001 connected: its series in orange, the others grey;
// one study ID longer than its column is cut.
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
