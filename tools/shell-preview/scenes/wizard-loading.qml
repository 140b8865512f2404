import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard: the report is being generated.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.toSections().__emitGenerateSignal()
    }

    WizardPane {
        id: pane
    }
}
