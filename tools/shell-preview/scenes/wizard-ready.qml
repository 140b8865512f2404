import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard: the report is ready.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.toSections().__emitGenerateSignal()
        pane.wizard.pdfSucceeded = true
        pane.wizard.pdfFinished = true
    }

    WizardPane {
        id: pane
    }
}
