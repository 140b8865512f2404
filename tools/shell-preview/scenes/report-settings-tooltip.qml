import QtQuick
import "qrc:/global"
import "reportsettings"
import "SceneUtils.js" as Utils

// The result threshold's tool tip, as wide as the screen, hanging below its info button.
Rectangle {
    color: Colors.backgroundGray
    readonly property bool sceneReady: pane.filled && Utils.find(pane.screen, "thresholdTip").toolTip.opened

    function start() {
        pane.screen.__showToolTipThreshold = true
    }

    ReportSettingsPane {
        id: pane
        stored: ({ "storeName": "Optica Ann", "visualExamHandle1": 1 })
    }
}
