import QtQuick
import "qrc:/global"
import "support"

// A log export that failed: its message over the page.
TechnicalSupportScene {
    id: scene
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.LogsExportFailedMsg]
    function start() {
        scene.showMessage("logsExportFailedMsg")
    }
}
