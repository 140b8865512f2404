import QtQuick
import "qrc:/global"
import "support"

// A service request the tracker did not answer in time: it may have arrived.
TechnicalSupportScene {
    id: scene
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.ServiceRequestMayHaveArrived]
    function start() {
        scene.showMessage("mayHaveArrivedMsg")
    }
}
