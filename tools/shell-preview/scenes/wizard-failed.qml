import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard: the job failed; its message under the failure text.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.toSections().__emitGenerateSignal()
        pane.wizard.pdfSucceeded = false
        pane.wizard.pdfError = "[PDF] Cannot save the PDF file: /home/user/Documents/A17_03-05-2025.pdf (No space left on device)"
        pane.wizard.pdfFinished = true
    }

    WizardPane {
        id: pane
    }
}
