import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"
import "SceneUtils.js" as Utils
import "RecordScenes.js" as Scenes

// The filter row in use: a serial number chosen, a From date applied as the rows write it, a
// To date that is no date (warning border and the word naming the forms), and the reset button.
Item {
    id: scene
    readonly property var sceneTexts: [HvLanguage.translatedText.PatientLog.DateRefused]

    ListModel { id: sceneLanguages }

    function type(name, text) {
        const field = Utils.find(loader.item, name)
        field.text = text
        field.textEdited()
    }

    Component.onCompleted: {
        Scenes.setUp(MainController, screeningController, {})
        loader.active = true
        const combo = Utils.find(loader.item, "snFilterCombo")
        combo.currentIndex = 3
        combo.activated(3)
        type("dateFromField", "01/03/2025")
        type("dateToField", "20251340")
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
