import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "RecordScenes.js" as Scenes

// During a synchronisation: "Syncing..." in the top bar and two new series of the connected
// device arrived at the top of the list.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, { "connected": true, "syncing": true })
        loader.active = true
        MainController.patientLogRecordsArrived([Scenes.result(13, "ZV100001", "15/03/2025"),
                                                 Scenes.result(14, "ZV100001", "15/03/2025")])
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Component {
            RecordsPage {
                filter: ""
                statusText: HvLanguage.translatedText.PatientLog.Syncing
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
