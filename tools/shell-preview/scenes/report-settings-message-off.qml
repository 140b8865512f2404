import QtQuick
import "qrc:/global"
import "reportsettings"

// A message that is kept but not printed: the box clear, the text dimmed.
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
        stored: ({ "storeName": "Optica Ann", "visualExamHandle1": 0.75,
                   "customMessage": "Ask us about our eye-health check.", "customMessageCheck": 0 })
    }
}
