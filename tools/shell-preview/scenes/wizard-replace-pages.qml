import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/PDFReport/PDFReportRules.js" as Rules
import "wizard"

// Report wizard: JPG pages into a folder that holds the pages of an earlier report of the day.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        const sections = pane.toSections()
        sections.jpgCheckBox.clicked()
        sections.pdfCheckBox.clicked()
        const pages = Rules.jpgPagePaths("file:///home/user/Documents/Reports", "A17_03-05-2025", 3)
        MainController.existingFileList = pages
        sections.__jpgPaths = pages
        sections.__jpgFromFolder = true
        sections.__confirmAndEmit()
    }

    WizardPane {
        id: pane
    }
}
