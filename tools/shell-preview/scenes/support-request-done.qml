import QtQuick
import "qrc:/global"
import "support"

// A service request filed: the success message.
TechnicalSupportScene {
    id: scene
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.ServiceRequestSucessfullyDone]
    function start() {
        scene.showMessage("complaintFinishedMsg")
    }
}
