import QtQuick
import QtQuick.Controls

// Placeholder of the report wizard until it is built: its interface; it announces its first
// step and asks for the report settings at creation, as the wizard does.
Item {
    id: root

    readonly property bool placeholder: true

    required property string studyId
    required property int patientId
    required property string serialNumber
    required property var resultsGrouped
    required property ListModel subjectiveRefraction
    required property bool pdfReportSavedStatus
    required property string configStoreName
    required property string configStoreAddress
    required property string configStoreLogoDir
    required property double configVisualExamHandle1
    required property double configVisualExamHandle2
    required property string configCustomMessage
    required property int configCustomMessageCheck
    required property bool saveStatusPdfReport
    required property bool pdfFinished
    property bool userBackButton: false
    property bool screeningEnabled: false
    property bool pdfSucceeded: false
    property string pdfError: ""

    signal closeScreen
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal readSettings
    signal generatePdfReport(int odSelection, int osSelection, bool useSubjRefr, ListModel componentList, string pdfPath,
                             var jpgPaths, string dicomPath, bool needPDF, bool needJPG, bool needDicom,
                             bool dicomWithPDF, bool dicomWithJPG)
    signal changeScreen(int index)
    signal incrementComponentHeigth(int extraHeigth)

    // The end of the report job shows the last step.
    onPdfFinishedChanged: {
        if (pdfFinished)
            changeScreen(5)
    }

    Component.onCompleted: {
        changeScreen(2)
        readSettings()
    }

    Label {
        anchors.centerIn: parent
        text: "Placeholder: PDFMainPopUp"
    }
}
