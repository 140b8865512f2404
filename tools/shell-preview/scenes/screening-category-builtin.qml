import QtQuick
import "qrc:/global"
import "screening"

// The refraction page on the built-in fixture guideline: name, rows and Delete locked.
Rectangle {
    color: Colors.backgroundGray

    // Shot once the category page has slid in.
    readonly property bool sceneReady: pane.controller.stackView.depth === 2 && !pane.controller.stackView.busy

    function start() {
        pane.controller.stackView.currentItem.changeScreeningPage(1)
    }

    ScreeningPane {
        id: pane
        screeningEnabled: true
    }
}
