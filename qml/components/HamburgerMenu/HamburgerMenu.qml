import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Messages"
import "MenuRules.js" as Rules
import "../../global/VersionRules.js" as VersionRules
import "../../screens/MyDeviceSection/ConnectedPageRules.js" as ConnectedRules

// The more-options menu of the top bars: a pane that drops down from the menu button and holds
// a stack of pages, the entry list first. The entries depend on the host page (`page`). The
// menu stores nothing but the unit display options: the host binds what its pages show and hears
// every other outcome as a signal.
Item {
    id: root

    required property string language
    required property ListModel languageOptions
    required property int page
    property int dataUsagePolicy: 0
    property var resultsGrouped: undefined
    property string serialNumber: ""
    property int patientId: 0
    property string studyId: ""
    property string headerSelected: "Results"
    // The unit display options the host's page shows; the options page stores its choices itself.
    required property DisplayOptions displayOptions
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
    // Outcome of the report job the host pulses pdfFinished for, handed to the wizard.
    property bool pdfSucceeded: false
    property string pdfError: ""
    // The pane is shown.
    readonly property bool paneOpen: moreOptionsPane.visible
    // The warning of a machine-translated language, shown once the language page has closed.
    readonly property alias translationMsg: translationMsg

    signal languageSelectedChanged(string newLanguageID)
    signal exportedToTextFile(string fileName, string content)
    signal deleteBtnClicked
    signal exportBtnClicked
    // The wizard's report choice (PDFMainPopUp.generatePdfReport).
    signal generatePdfReport(var choice)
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
    property bool __currentGlassesValid: true
    property int __pdfMainPopUpScreenIndex: 0
    property int __screeningControllerPageIndex: 0
    property string __errorPrimaryInfo: ""
    property string __errorSecondaryInfo: ""
    // Height of the page stack, set by the page on top, and of the pane around it.
    property int __stackHeight: 0
    // In a low window the stack gives up height, so that the pane ends above the bottom bar
    // (the window's edge on large screens) and its pages scroll instead; the pane's top in the
    // window is taken when it opens.
    property real __paneTop: 0
    readonly property int __roomForStack: ViewportStore.viewportHeight - __paneTop - 10 - Rules.paneHeight(0)
                                          - (ViewportStore.screenType === Sizes.ScreenSize.Large ? 0 : Sizes.itemNavBarHeight)
    readonly property int __shownStackHeight: Math.max(0, Math.min(__stackHeight, __roomForStack))
    readonly property int __paneHeight: Rules.paneHeight(__shownStackHeight)

    readonly property int __paneWidth: 360
    readonly property int __leftMarginSmallScreen: 20
    readonly property int __topMargin: 10
    readonly property int __backBtnHeight: 40
    readonly property alias stackView: pageStack

    function showOptions() {
        const shown = Rules.entries(page, ENUMS)
        __pdfReportBtnVisible = shown.pdfReport
        __exportToTextBtnVisible = shown.exportToText
        __deleteRecordBtnVisible = shown.deleteRecord
        __exportAllBtnVisible = shown.exportAll
        __deleteAllBtnVisible = shown.deleteAll
        __unitDisplayOptionsBtnVisible = shown.unitDisplayOptions
        __dataProtectionPageBtnVisible = shown.dataProtectionPage
        __signOutBtnVisible = shown.signOut
        __languageBtnVisible = shown.language
        __screeningBtnVisible = shown.screening
        __updateHeight()
    }

    function __connectedSoftwareVersion() {
        return String(MainController.deviceState.softwareVersion || "")
    }

    function __setStackHeight(height) {
        if (height >= 0)
            __stackHeight = height
    }

    function __updateHeight() {
        __setStackHeight(Rules.heightForPage(pageStack.currentItem, page, ENUMS))
    }

    // The open-and-close step: flips the pane and drops any page above the entry list, so the
    // next opening starts on the entry list.
    function menuClicked() {
        moreOptionsPane.visible = !moreOptionsPane.visible
        if (moreOptionsPane.visible)
            __paneTop = moreOptionsPane.mapToItem(null, 0, 0).y
        pageStack.userBackButton = false
        if (pageStack.depth > 1)
            pageStack.pop(null, StackView.Immediate)
    }

    function __closeAfterChoice(machineTranslated) {
        if (moreOptionsPane.visible)
            menuClicked()
        if (machineTranslated === true)
            translationMsg.open()
    }

    // The back control: inside the wizard or the screening settings it steps back there; on
    // their first page, and on every other page, it returns to the entry list.
    function backClicked() {
        pageStack.userBackButton = false
        const top = pageStack.currentItem
        if (top && top.isPdfReportPage === true && __pdfMainPopUpScreenIndex !== 2) {
            pageStack.userBackButton = true
            return
        }
        if (top && top.isScreeningPage === true && __screeningControllerPageIndex !== 0) {
            pageStack.userBackButton = true
            return
        }
        if (pageStack.depth > 1)
            pageStack.pop()
    }

    // The report entry: count, mode and glasses checks in that order, then the wizard.
    function reportClicked() {
        __currentGlassesValid = Rules.glassesValid(currentGlasses)
        const error = Rules.reportCheck(resultsGrouped, currentGlasses, ENUMS)
        if (error !== "") {
            const texts = Rules.reportErrorTexts(error, HvLanguage.translatedText)
            __errorPrimaryInfo = texts.primary
            __errorSecondaryInfo = texts.secondary
            pageStack.push(pdfReportErrorPage)
        } else {
            pageStack.push(__page("pdfMainPopUpPage"))
        }
    }

    function screeningClicked() {
        if (!screeningInteractionEnabled) {
            screeningInteractionBlocked()
            return
        }
        pageStack.push(__page("screeningPage"))
    }

    // The larger pages come from a document of their own, created the first time one opens.
    property QtObject __pages: null

    function __page(name) {
        if (!__pages) {
            const component = Qt.createComponent("HamburgerMenuPages.qml")
            if (component.status !== Component.Ready) {
                console.warn("[HamburgerMenu] Pages not loaded:", component.errorString())
                return null
            }
            __pages = component.createObject(root, {
                                                 "menu": root,
                                                 "stack": pageStack
                                             })
        }
        return __pages[name]
    }

    Component.onCompleted: showOptions()

    Pane {
        id: moreOptionsPane
        objectName: "moreOptionsPane"
        visible: false
        width: ViewportStore.screenType === Sizes.ScreenSize.Small ? root.width - root.__leftMarginSmallScreen
                                                                   : root.__paneWidth
        height: root.__paneHeight
        anchors.right: root.right
        y: buttonRectangle.y - root.__topMargin
        rightPadding: 0
        rightInset: 0
        // The wheel over the open pane stays with it, not with the page behind.
        wheelEnabled: true
        Material.elevation: 4

        // The fill stands apart from the shadow's layer, which offscreen drawing leaves out. The
        // layer is made when the pane first shows, not with every top bar.
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: Colors.background
                layer.enabled: moreOptionsPane.visible && moreOptionsPane.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: moreOptionsPane.Material.elevation
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: Colors.background
            }
        }

        Item {
            id: backBtnPaneContainer
            objectName: "backBtnPaneContainer"
            visible: pageStack.currentItem !== null && pageStack.currentItem.isInitialPage !== true
            anchors.left: parent.left
            y: root.__topMargin / 2
            height: root.__backBtnHeight
            width: backRow.implicitWidth

            Row {
                id: backRow
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize.width: Sizes.b2FontSize
                    sourceSize.height: Sizes.b2FontSize
                    fillMode: Image.PreserveAspectFit
                    // Read once the back control shows, as the entries' icons.
                    source: backBtnPaneContainer.visible ? "qrc:/assets/images/ReturnArrowGray.svg" : ""
                    mirror: LayoutMirroring.enabled
                }
                Text {
                    objectName: "menuBackText"
                    height: root.__backBtnHeight
                    leftPadding: 5
                    verticalAlignment: Text.AlignVCenter
                    text: HvLanguage.translatedText.PatientRecord.Back
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                }
            }
            MouseArea {
                objectName: "menuBackBtn"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.backClicked()
            }
        }

        StackView {
            id: pageStack
            objectName: "menuStack"
            // The back hand-over to the wizard and the screening settings: false, then true.
            property bool userBackButton: false
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: Sizes.lateralPadding
            height: root.__shownStackHeight
            clip: true
            initialItem: initialPage
            onCurrentItemChanged: root.__updateHeight()
        }
    }

    Rectangle {
        id: rightCornersRect
        objectName: "rightCornersRect"
        visible: moreOptionsPane.visible
        color: Colors.hvWhite
        width: 20
        height: moreOptionsPane.height
        anchors.right: root.right
        anchors.verticalCenter: moreOptionsPane.verticalCenter
    }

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
            source: moreOptionsPane.visible ? "qrc:/assets/images/CloseButton.svg"
                                            : "qrc:/assets/images/MoreOptionsButton.svg"
        }
        MouseArea {
            objectName: "menuButton"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.menuClicked()
        }
    }

    Component {
        id: initialPage
        Column {
            readonly property bool isInitialPage: true
            objectName: "initialPage"
            spacing: 10

            HamburgerMenuButton {
                objectName: "pdfReportEntry"
                visible: root.__pdfReportBtnVisible
                iconUp: "qrc:/assets/images/PrinterButtonLightGray.svg"
                iconDown: "qrc:/assets/images/PrinterButtonDarkGray.svg"
                buttonText: HvLanguage.translatedText.PatientRecord.GeneratePDF
                onClicked: root.reportClicked()
            }
            HamburgerMenuButton {
                objectName: "exportToTextEntry"
                visible: root.__exportToTextBtnVisible
                iconUp: "qrc:/assets/images/ExportMenuButtonLightGray.svg"
                iconDown: "qrc:/assets/images/ExportMenuButtonDarkGray.svg"
                buttonText: HvLanguage.translatedText.PatientRecord.ExportToText
                onClicked: pageStack.push(__page("exportToTextFilePage"))
            }
            HamburgerMenuButton {
                objectName: "deleteRecordEntry"
                visible: root.__deleteRecordBtnVisible
                iconUp: "qrc:/assets/images/TrashLightGray.svg"
                iconDown: "qrc:/assets/images/TrashDarkGray.svg"
                buttonText: root.headerSelected === "Patients" ? HvLanguage.translatedText.PatientRecord.DeletePatient
                                                               : HvLanguage.translatedText.PatientRecord.DeleteResult
                onClicked: pageStack.push(deteleRecordPage)
            }
            HamburgerMenuButton {
                objectName: "exportAllEntry"
                visible: root.__exportAllBtnVisible
                iconUp: "qrc:/assets/images/ExportMenuButtonLightGray.svg"
                iconDown: "qrc:/assets/images/ExportMenuButtonDarkGray.svg"
                buttonText: HvLanguage.translatedText.PatientLog.ExportCSV
                onClicked: pageStack.push(exportAllPage)
            }
            HamburgerMenuButton {
                objectName: "deleteAllEntry"
                visible: root.__deleteAllBtnVisible
                iconUp: "qrc:/assets/images/TrashLightGray.svg"
                iconDown: "qrc:/assets/images/TrashDarkGray.svg"
                buttonText: HvLanguage.translatedText.PatientLog.DeleteLog
                onClicked: pageStack.push(deleteAllPage)
            }
            HamburgerMenuButton {
                objectName: "unitDisplayOptionsEntry"
                visible: root.__unitDisplayOptionsBtnVisible
                iconUp: "qrc:/assets/images/UnitDisplayOptionsLightGray.svg"
                iconDown: "qrc:/assets/images/UnitDisplayOptionsDarkGray.svg"
                buttonText: HvLanguage.translatedText.PatientRecord.UnitDisplayOptions
                onClicked: pageStack.push(__page("unitDisplayOptionsPage"))
            }
            HamburgerMenuButton {
                objectName: "dataProtectionPageEntry"
                visible: root.__dataProtectionPageBtnVisible
                iconUp: "qrc:/assets/images/DataComplianceLightGray.svg"
                iconDown: "qrc:/assets/images/DataComplianceDarkGray.svg"
                buttonText: HvLanguage.translatedText.Login.DataProtectionTitle
                onClicked: pageStack.push(__page("dataProtectionPage"))
            }
            HamburgerMenuButton {
                objectName: "signOutEntry"
                visible: root.__signOutBtnVisible
                iconUp: "qrc:/assets/images/SignOutLightGray.svg"
                iconDown: "qrc:/assets/images/SignOutDarkGray.svg"
                buttonText: HvLanguage.translatedText.Login.SignOut
                onClicked: pageStack.push(signOutPage)
            }
            HamburgerMenuButton {
                objectName: "languageEntry"
                visible: root.__languageBtnVisible
                iconUp: "qrc:/assets/images/LanguageLightGray.svg"
                iconDown: "qrc:/assets/images/LanguageDarkGray.svg"
                buttonText: HvLanguage.translatedText.Settings.Language
                onClicked: pageStack.push(languageSettingsPage)
            }
            HamburgerMenuButton {
                objectName: "screeningEntry"
                visible: root.__screeningBtnVisible
                iconUp: "qrc:/assets/images/ScreeningLightGray.svg"
                iconDown: "qrc:/assets/images/ScreeningDarkGray.svg"
                buttonText: HvLanguage.translatedText.Screening.Screening
                onClicked: root.screeningClicked()
            }
        }
    }

    Component {
        id: pdfReportErrorPage
        TopNavBarMessageOption {
            readonly property bool isPdfReportErrorPage: true
            objectName: "pdfReportErrorPage"
            msgType: Message.Type.Error
            standardButtons: Message.Buttons.Ok
            primaryInfo: root.__errorPrimaryInfo
            secondaryInfo: root.__errorSecondaryInfo
            onOkButtonClicked: pageStack.pop()
        }
    }

    Component {
        id: deteleRecordPage
        TopNavBarMessageOption {
            readonly property bool isDeteleRecordPage: true
            objectName: "deteleRecordPage"
            msgType: Message.Type.Warning
            standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
            primaryInfo: root.headerSelected === "Patients" ? HvLanguage.translatedText.Messages.DeletePatientMsg
                                                            : HvLanguage.translatedText.Messages.DeleteResultMsg
            secondaryInfo: ""
            onOkButtonClicked: {
                root.deleteBtnClicked()
                root.menuClicked()
            }
            onCancelButtonClicked: pageStack.pop()
        }
    }

    Component {
        id: exportAllPage
        TopNavBarMessageOption {
            readonly property bool isExportAllPage: true
            objectName: "exportAllPage"
            msgType: Message.Type.Standard
            standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
            primaryInfo: HvLanguage.translatedText.Messages.ExportMsg
            secondaryInfo: ""
            onOkButtonClicked: {
                root.exportBtnClicked()
                root.menuClicked()
            }
            onCancelButtonClicked: pageStack.pop()
        }
    }

    Component {
        id: deleteAllPage
        TopNavBarMessageOption {
            readonly property bool isDeteleAllPage: true
            // A connected device whose results are copied brings them straight back.
            readonly property bool __copiedAgain: MainController.bluetoothStatus === ENUMS.CONNECTED
                                                  && ConnectedRules.copiesResults(root.__connectedSoftwareVersion(),
                                                                                  VersionRules.isVersionAtLeast)
            objectName: "deleteAllPage"
            msgType: Message.Type.Warning
            standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
            primaryInfo: HvLanguage.translatedText.Messages.EraseAllMsg
            secondaryInfo: __copiedAgain ? HvLanguage.translatedText.Messages.EraseAllCopiedAgainMsg : ""
            onNeededHeightChanged: root.__updateHeight()
            onOkButtonClicked: {
                root.deleteBtnClicked()
                root.menuClicked()
            }
            onCancelButtonClicked: pageStack.pop()
        }
    }

    Component {
        id: signOutPage
        Item {
            readonly property bool isSignOutPage: true
            objectName: "signOutPage"

            Column {
                x: 20
                width: parent.width - 40
                spacing: 20

                Text {
                    objectName: "signOutTitle"
                    width: parent.width
                    text: HvLanguage.translatedText.Login.SignOut
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h2FontSize
                    font.family: Sizes.fontBold.font.family
                    font.weight: Sizes.fontBold.font.weight
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "signOutText"
                    width: parent.width
                    text: HvLanguage.translatedText.Login.ConfirmationMessage
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b2FontSize
                    wrapMode: Text.WordWrap
                }
                StandardButton {
                    objectName: "signOutButton"
                    width: parent.width
                    text: HvLanguage.translatedText.Login.SignOut
                    bkgColor: Colors.lightGray
                    // The sign-out replaces the whole view, so the button never dims.
                    opacity: 1
                    onClicked: root.signOutBtnClicked()
                }
            }
        }
    }

    Component {
        id: languageSettingsPage
        LanguageTabPage {
            readonly property bool isLanguageSettingsPage: true
            objectName: "languageSettingsPage"
            languageOptions: root.languageOptions
            selectedLanguage: Rules.shownLanguageIndex(root.language)
            warningByHost: true
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            // The choice made, the menu closes (and starts on its entry list next time), as the
            // side bar's language list does; the machine-translation warning then shows on its
            // own. After the click's handling, which the page's closing would otherwise cut short.
            onChosen: machineTranslated => Qt.callLater(root.__closeAfterChoice, machineTranslated)
        }
    }

    Message {
        id: translationMsg
        objectName: "menuTranslationMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.TranslationMsg
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }
}
