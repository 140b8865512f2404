import QtQuick
import "support"

// A service request filed: the success message.
TechnicalSupportScene {
    id: scene
    function start() {
        scene.showMessage("complaintFinishedMsg")
    }
}
