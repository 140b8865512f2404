import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "RecordScenes.js" as Scenes

// The records page of a new database: no records, no device, never synchronised.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, { "empty": true })
        loader.active = true
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Component {
            RecordsPage {
                filter: ""
                statusText: HvLanguage.translatedText.PatientLog.NoSyncedYet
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
