import QtQuick
import "qrc:/global"
import "reportsettings"
import "SceneUtils.js" as Utils

// A result threshold the field cannot read ("1,2,"): the word under it says the earlier value
// stays in force, and OK stays usable.
Rectangle {
    color: Colors.backgroundGray
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.NumberRefused]
    readonly property bool sceneReady: pane.filled && Utils.find(pane.screen, "visualExamResultsInput").text === "1,2,"

    // Typed once the screen has taken the stored values.
    ReportSettingsPane {
        id: pane
        stored: ({ "storeName": "Optica Ann", "visualExamHandle1": 1 })
        onFilledChanged: {
            const field = Utils.find(pane.screen, "visualExamResultsInput")
            field.forceActiveFocus()
            field.text = "1,2,"
        }
    }
}
