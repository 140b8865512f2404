import QtQuick
import "qrc:/global"
import "qrc:/components/PDFReport"

// The end of a report job the full disk stopped half way: the PDF saved, one JPG page saved and
// one not, and no DICOM file, each said in the interface language under the partly-saved heading.
Rectangle {
    color: Colors.backgroundGray

    // The job ends once the wizard shows its first step, as a real job does.
    function start() {
        wizard.pdfFinished = true
    }

    ListModel {
        id: noRefraction
    }

    Rectangle {
        width: parent ? Math.min(parent.width - 20, 460) : 460
        height: 590
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        y: 20
        radius: 20
        color: Colors.hvWhite
        border.color: Colors.cloudGray

        PDFMainPopUp {
            id: wizard
            anchors.fill: parent
            anchors.margins: 15
            studyId: "A17"
            patientId: 3
            serialNumber: "K100"
            resultsGrouped: ({})
            subjectiveRefraction: noRefraction
            pdfReportSavedStatus: false
            configStoreName: ""
            configStoreAddress: ""
            configStoreLogoDir: ""
            configVisualExamHandle1: 1
            configVisualExamHandle2: 3
            configCustomMessage: ""
            configCustomMessageCheck: 0
            saveStatusPdfReport: false
            pdfFinished: false
            pdfSucceeded: false
            pdfError: "[PDF] PDF file saved: /home/user/Reports/A17_report.pdf\n"
                      + "[PDF] JPG pages saved: 1 of 2; not saved: page 2 (No space left on device)\n"
                      + "[DICOM] The DICOM file could not be written: The report's JPG pages were not written, so no "
                      + "DICOM file was made"
        }
    }
}
