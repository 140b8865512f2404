import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."

// Stand-in of the more-options menu of the top bars until the menu is built: its whole
// interface (properties, signals, the entry table by host page), drawing only the menu
// button at its place. Tests drive the hosts by emitting the menu's signals.
Item {
    id: root

    readonly property bool placeholder: true

    required property string language
    required property ListModel languageOptions
    required property int page
    property int dataUsagePolicy: 0
    property var resultsGrouped: undefined
    property string serialNumber: ""
    property int patientId: 0
    property string studyId: ""
    property string headerSelected: "Results"
    property int diopterPrecision: 0
    property int axisPrecision: 0
    property int cylinderNotation: 0
    property int eyeNotation: 0
    property int keratometryUnit: 0
    property int keratometryIndex: 0
    property int matchCurrentDevice: 0
    property int vaNotation: 0
    property int deviceModel: 0
    property bool deviceConnected: false
    property string configStoreName: ""
    property string configStoreAddress: ""
    property string configStoreLogoDir: ""
    property double configVisualExamHandle1: 0
    property double configVisualExamHandle2: 0
    property string configCustomMessage: ""
    property int configCustomMessageCheck: 0
    property bool saveStatusPdfReport: false
    property ListModel subjectiveRefraction: null
    property ListModel currentGlasses: null
    property bool pdfFinished: false
    property bool screeningEnabled: false
    property bool screeningInteractionEnabled: true
    // Outcome of the report job the host pulses pdfFinished for.
    property bool pdfSucceeded: false
    property string pdfError: ""
    // The pane is shown (the stand-in has no pane: its button only flips this).
    readonly property bool paneOpen: __paneVisible

    signal displayConfigurationChanged(int diopterPrecision, int axisPrecision, int cylinderNotation, int eyeNotation,
                                       int keratometryUnit, int keratometryIndex, int matchCurrentDevice, int vaNotation)
    signal languageSelectedChanged(string newLanguageID)
    signal exportedToTextFile(string fileName, string content)
    signal deleteBtnClicked
    signal exportBtnClicked
    signal generatePdfReport(int odSelection, int osSelection, bool useSubjRefr, ListModel componentList, string pdfPath,
                             var jpgPaths, string dicomPath, bool needPDF, bool needJPG, bool needDicom,
                             bool dicomWithPDF, bool dicomWithJPG)
    signal readSettings
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal signOutBtnClicked
    signal dataPolicyChanged(int status)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    // One flag per entry, set once from `page`.
    property bool __pdfReportBtnVisible: false
    property bool __exportToTextBtnVisible: false
    property bool __deleteRecordBtnVisible: false
    property bool __exportAllBtnVisible: false
    property bool __deleteAllBtnVisible: false
    property bool __unitDisplayOptionsBtnVisible: false
    property bool __dataProtectionPageBtnVisible: false
    property bool __signOutBtnVisible: false
    property bool __languageBtnVisible: false
    property bool __screeningBtnVisible: false
    // Height of the page stack while the entry list is on top, and of the pane around it.
    property int __stackHeight: 0
    readonly property int __paneHeight: __stackHeight + 2 * Sizes.topNavBarButtonSize + __topMargin

    readonly property int __paneWidth: 360
    readonly property int __leftMarginSmallScreen: 20
    readonly property int __topMargin: 10
    readonly property int __backBtnHeight: 40
    property bool __paneVisible: false

    // Entry-list height by host page; any other page value gets 300.
    function __initialPageHeight(guiPage) {
        switch (guiPage) {
        case ENUMS.PATIENT_PAGE: return 410
        case ENUMS.RECORDS_PAGE: return 355
        case ENUMS.CONNECTED_PAGE: return 290
        case ENUMS.NOT_CONNECTED_PAGE: return 120
        case ENUMS.DETAILED_RESULTS_PAGE: return 180
        case ENUMS.SUPPORT_PAGE: return 120
        case ENUMS.LOGIN_PAGE: return 60
        case ENUMS.SCREENING_RESULTS_PAGE: return 180
        default: return 300
        }
    }

    function showOptions() {
        const p = page
        const one = (list) => list.indexOf(p) >= 0
        __pdfReportBtnVisible = one([ENUMS.PATIENT_PAGE, ENUMS.CONNECTED_PAGE])
        __exportToTextBtnVisible = one([ENUMS.PATIENT_PAGE, ENUMS.CONNECTED_PAGE])
        __deleteRecordBtnVisible = p === ENUMS.PATIENT_PAGE
        __exportAllBtnVisible = p === ENUMS.RECORDS_PAGE
        __deleteAllBtnVisible = p === ENUMS.RECORDS_PAGE
        __unitDisplayOptionsBtnVisible = one([ENUMS.PATIENT_PAGE, ENUMS.RECORDS_PAGE, ENUMS.DETAILED_RESULTS_PAGE])
        __dataProtectionPageBtnVisible = false
        __signOutBtnVisible = p !== ENUMS.LOGIN_PAGE
        __languageBtnVisible = true
        __screeningBtnVisible = one([ENUMS.PATIENT_PAGE, ENUMS.RECORDS_PAGE, ENUMS.CONNECTED_PAGE,
                                     ENUMS.SCREENING_RESULTS_PAGE])
        __stackHeight = __initialPageHeight(p)
    }

    Component.onCompleted: showOptions()

    Rectangle {
        id: buttonRectangle
        objectName: "buttonRectangle"
        width: Sizes.topNavBarButtonSize
        height: Sizes.topNavBarButtonSize
        anchors.right: parent.right
        anchors.rightMargin: Sizes.lateralPadding
        anchors.bottom: parent.bottom
        color: Colors.hvWhite

        Image {
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            sourceSize.width: Sizes.topNavBarButtonSize
            sourceSize.height: Sizes.topNavBarButtonSize
            source: root.__paneVisible ? "qrc:/assets/images/CloseButton.svg" : "qrc:/assets/images/MoreOptionsButton.svg"
        }
        MouseArea {
            objectName: "menuButton"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.__paneVisible = !root.__paneVisible
        }
    }
}
