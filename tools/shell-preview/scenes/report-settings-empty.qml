import QtQuick
import "qrc:/global"
import "reportsettings"

// The report settings with nothing stored: empty store texts, Load, the threshold 1 and the
// default message, dimmed while the box is clear.
Rectangle {
    color: Colors.backgroundGray
    readonly property bool sceneReady: pane.filled

    // After the fill, the message row in view.
    Connections {
        target: pane
        function onFilledChanged() {
            pane.showMessageRow()
        }
    }

    ReportSettingsPane {
        id: pane
    }
}
