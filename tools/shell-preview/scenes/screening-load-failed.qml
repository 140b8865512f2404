import QtQuick
import "qrc:/global"
import "screening"

// A guidelines file that could not be imported: the error names it, the guidelines stay.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.controller.importFile("file:///home/user/Documents/guidelines-2025.json")
    }

    ScreeningPane {
        id: pane
        screeningEnabled: true
    }
}
