import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Layout"
import "../HamburgerMenu"
import "../../screens/MyDeviceSection/ConnectedPageRules.js" as Rules

// Header of the patient page: back button, the record's title and serial number, and the
// page's menu with the report wizard. It passes the page's data down and every request of the
// menu up unchanged; the end of the page's own report job goes down as a pulse of the menu's
// pdfFinished.
ToolBar {
    id: topNavBarPatient

    required property int patientId
    required property var resultsGrouped
    required property string serialNumber
    required property string headerSelected
    required property string studyId
    required property string configStoreName
    required property string configStoreAddress
    required property string configStoreLogoDir
    required property double configVisualExamHandle1
    required property double configVisualExamHandle2
    required property string configCustomMessage
    required property int configCustomMessageCheck
    required property bool saveStatusPdfReport
    required property ListModel subjectiveRefraction
    required property ListModel currentGlasses
    required property DisplayOptions displayOptions
    required property bool deviceConnected
    required property int deviceModel
    required property string language
    required property ListModel languageOptions
    property bool screeningEnabled: false
    property bool screeningInteractionEnabled: true
    // The id of the page's running report job (0: none); only its end is answered.
    property int pdfJobId: 0

    // The groups the menu works on: frozen while the menu's pane is open, so the positions the
    // wizard sends name the rows it showed.
    readonly property var menuResultsGrouped: menu.resultsGrouped
    readonly property alias menu: menu

    signal returnBtnClicked
    signal deleteBtnClicked
    // The wizard's report choice (PDFMainPopUp.generatePdfReport).
    signal generatePdfReport(var choice)
    signal readSettings
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal languageSelectedChanged(string newLanguageID)
    signal exportedToTextFile(string fileName, string content)
    signal signOutBtnClicked
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    readonly property int __backBtnHeight: 50
    readonly property int __serNumberContainerHeight: 25
    property int __nColumns: updateNColumns()
    property var __frozenGroups: undefined

    function updateNColumns() {
        return Rules.barColumns(ViewportStore.screenType, Sizes.ScreenSize.Large)
    }

    function __pulse(ok, error) {
        menu.pdfSucceeded = ok
        menu.pdfError = error === undefined || error === null ? "" : String(error)
        menu.pdfFinished = true
        menu.pdfFinished = false
    }

    // The page's report request got `jobId`; 0 (another report still running) is refused at
    // once with that reason, and the running report keeps its place: its outcome still shows.
    function reportStarted(jobId) {
        if (jobId > 0) {
            pdfJobId = jobId
            return
        }
        __pulse(false, HvLanguage.translatedText.Messages.ReportInProgress)
    }

    // Ends the report job `jobId` in the menu: outcome first, then one rising edge. Jobs that
    // other pages started are not this menu's.
    function finishReport(jobId, ok, error) {
        if (jobId <= 0 || jobId !== pdfJobId)
            return
        pdfJobId = 0
        __pulse(ok, error)
    }

    width: parent ? parent.width : implicitWidth
    height: Rules.barHeight(__nColumns, Sizes.topNavBarMinHeight)
    Material.elevation: 2
    background: Rectangle {
        color: Colors.background
    }

    Component.onCompleted: __frozenGroups = resultsGrouped
    onResultsGroupedChanged: {
        if (!menu.paneOpen)
            __frozenGroups = resultsGrouped
    }

    Connections {
        target: ViewportStore
        function onScreenTypeChanged() {
            topNavBarPatient.__nColumns = topNavBarPatient.updateNColumns()
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onPdfReportFinished(jobId, ok, error) {
            topNavBarPatient.finishReport(jobId, ok, error)
        }
    }

    TopNavBarContent {
        id: content
        anchors.rightMargin: 0

        Item {
            id: backBtn
            objectName: "backBtn"
            anchors.left: parent.left
            anchors.top: parent.top
            height: topNavBarPatient.__backBtnHeight
            width: backRow.width

            Row {
                id: backRow
                height: parent.height
                spacing: 5
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Sizes.b2FontSize
                    height: Sizes.b2FontSize
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/ReturnArrowGray.svg"
                    mirror: LayoutMirroring.enabled
                }
                Text {
                    objectName: "backTxt"
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: HvLanguage.translatedText.PatientRecord.Back
                    textFormat: Text.PlainText
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                    font.bold: false
                }
            }

            MouseArea {
                objectName: "backArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: topNavBarPatient.returnBtnClicked()
            }
        }

        GridLayout {
            id: infoGrid
            objectName: "infoGrid"
            anchors.left: parent.left
            anchors.top: backBtn.bottom
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.rightMargin: 40
            columns: topNavBarPatient.__nColumns
            flow: topNavBarPatient.__nColumns === 2 ? GridLayout.LeftToRight : GridLayout.TopToBottom
            rowSpacing: 0
            columnSpacing: 10

            Text {
                id: titleTxt
                objectName: "titleTxt"
                Layout.alignment: topNavBarPatient.__nColumns === 2 ? (Qt.AlignBottom | Qt.AlignLeft)
                                                                     : (Qt.AlignTop | Qt.AlignLeft)
                clip: true
                text: topNavBarPatient.headerSelected === "Results" ? HvLanguage.translatedText.PatientRecord.ResultRecord
                                                                    : HvLanguage.translatedText.PatientRecord.PatientRecord
                textFormat: Text.PlainText
                color: Colors.darkGray
                font.family: Sizes.fontBold.font.family
                font.bold: true
                font.pixelSize: Sizes.h1FontSize
            }

            Rectangle {
                id: serialLine
                objectName: "serialLine"
                Layout.fillWidth: true
                Layout.preferredHeight: topNavBarPatient.__serNumberContainerHeight
                Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                color: "transparent"

                Text {
                    objectName: "serialNumberTxt"
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    text: topNavBarPatient.headerSelected === "Results"
                          ? HvLanguage.translatedText.PatientLog.SerialNo + " " + topNavBarPatient.serialNumber : ""
                    textFormat: Text.PlainText
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b3FontSize
                }
            }
        }

        HamburgerMenu {
            id: menu
            objectName: "patientMenu"
            anchors.fill: parent
            page: ENUMS.PATIENT_PAGE
            resultsGrouped: topNavBarPatient.__frozenGroups
            deviceModel: topNavBarPatient.deviceModel
            language: topNavBarPatient.language
            languageOptions: topNavBarPatient.languageOptions
            serialNumber: topNavBarPatient.serialNumber
            patientId: topNavBarPatient.patientId
            studyId: topNavBarPatient.studyId
            headerSelected: topNavBarPatient.headerSelected
            configStoreName: topNavBarPatient.configStoreName
            configStoreAddress: topNavBarPatient.configStoreAddress
            configStoreLogoDir: topNavBarPatient.configStoreLogoDir
            configVisualExamHandle1: topNavBarPatient.configVisualExamHandle1
            configVisualExamHandle2: topNavBarPatient.configVisualExamHandle2
            configCustomMessage: topNavBarPatient.configCustomMessage
            configCustomMessageCheck: topNavBarPatient.configCustomMessageCheck
            saveStatusPdfReport: topNavBarPatient.saveStatusPdfReport
            subjectiveRefraction: topNavBarPatient.subjectiveRefraction
            currentGlasses: topNavBarPatient.currentGlasses
            displayOptions: topNavBarPatient.displayOptions
            deviceConnected: topNavBarPatient.deviceConnected
            pdfFinished: false
            screeningEnabled: topNavBarPatient.screeningEnabled
            screeningInteractionEnabled: topNavBarPatient.screeningInteractionEnabled

            // Catch up with the page once the pane is closed again.
            onPaneOpenChanged: {
                if (!paneOpen)
                    topNavBarPatient.__frozenGroups = topNavBarPatient.resultsGrouped
            }

            onDeleteBtnClicked: topNavBarPatient.deleteBtnClicked()
            onGeneratePdfReport: choice => topNavBarPatient.generatePdfReport(choice)
            onReadSettings: topNavBarPatient.readSettings()
            onSendSettings: (StoreName, StoreAddress, StoreLogoDir, visualAcuityHandle1, visualAcuityHandle2, customMessage,
                             customMessageCheck) => topNavBarPatient.sendSettings(StoreName, StoreAddress, StoreLogoDir,
                                                                                   visualAcuityHandle1, visualAcuityHandle2,
                                                                                   customMessage, customMessageCheck)
            onSendStoreLogoDir: StoreLogoDir => topNavBarPatient.sendStoreLogoDir(StoreLogoDir)
            onLanguageSelectedChanged: newLanguageID => topNavBarPatient.languageSelectedChanged(newLanguageID)
            onExportedToTextFile: (fileName, content) => topNavBarPatient.exportedToTextFile(fileName, content)
            onSignOutBtnClicked: topNavBarPatient.signOutBtnClicked()
            onScreeningConfigurationChanged: screeningEnabled => topNavBarPatient.screeningConfigurationChanged(
                                                 screeningEnabled)
            onScreeningInteractionBlocked: topNavBarPatient.screeningInteractionBlocked()
        }
    }
}
