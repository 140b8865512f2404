import QtQuick
import "support"

// A log export that failed: its message over the page.
TechnicalSupportScene {
    id: scene
    function start() {
        scene.showMessage("logsExportFailedMsg")
    }
}
