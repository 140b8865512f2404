import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "RecordScenes.js" as Scenes

// The Patients tab with screening on, after the run: pass and fail icons, none for the patient
// without results, the Result filter, the "Patient ID" caption as the add-patient button; a name
// with markup shows as typed.
Item {
    id: scene

    property bool sceneReady: false

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, { "screening": true })
        loader.active = true
        Scenes.finishRun(screeningController, [0, 2], [4])
        sceneReady = true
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
                lastHeaderSelected: "Patients"
                dataUsagePolicy: 0
                active: true
            }
        }
    }
}
