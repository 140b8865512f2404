import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "RecordScenes.js" as Scenes

// Three series ticked (one, then a Shift range): every row shows its box, the check-all box
// shows unticked, the delete and export buttons are active.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, {})
        loader.active = true
        loader.item.checkboxAction(1, 0)
        loader.item.checkboxAction(3, Qt.ShiftModifier)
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
