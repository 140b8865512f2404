import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Messages"
import "../UI"
import "ScreeningRules.js" as Rules

// The screening outcome of one measurement of one eye: the top bar with patient, eye, test and
// date, and one pane per category. The panes evaluate the measurement the opening screen stored
// in ZvScreening. While a device is connected the page sends it mode and configuration changes.
Page {
    id: screeningResultsPage

    required property string eye
    required property int patientId
    required property string studyId
    required property string date
    required property bool deviceModel
    required property int test
    required property int nTest
    required property bool isDevicePage
    required property string language
    required property ListModel languageOptions
    property string serialNumber: ""
    property bool deviceConnected: false
    // The eye notation of the page that opened this one: 0 OD/OS, 1 R/L.
    property int eyeNotation: 0

    property bool __screeningEnabled: false
    property bool __screeningShowPopUp: false
    readonly property int __rowSpacing: 20
    readonly property int __columnSpacing: 20
    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    function __onModeChanged(enabled) {
        if (deviceConnected) {
            // The page keeps the device's mode until the device has the new one.
            if (!MainController.updateSettings(SHADOW_KEYS.screening_mode, enabled)) {
                settingNotSentMsg.open()
                return
            }
            __screeningEnabled = enabled
        } else {
            MainController.setScreeningConfiguration(enabled, __screeningShowPopUp)
        }
    }

    Component.onCompleted: MainController.getScreeningOptions()

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onGetScreeningConfigurationResults(jsonObject) {
            if (jsonObject !== null && jsonObject !== undefined) {
                screeningResultsPage.__screeningEnabled = jsonObject.SCREENING_MODE === true
                screeningResultsPage.__screeningShowPopUp = jsonObject.SCREENING_POP_UP === true
            } else {
                screeningResultsPage.__screeningEnabled = false
                screeningResultsPage.__screeningShowPopUp = false
            }
        }
        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }
    }

    // Changes made on this side go to the connected device; the device's own are not sent back.
    Connections {
        target: ZvScreening
        function onConfigChanged(isShadow) {
            if (!isShadow && screeningResultsPage.deviceConnected) {
                ZvScreening.noteSentToDevice(ZvScreening.config)
                MainController.updateScreeningCfg(ZvScreening.config)
            }
        }
    }

    header: TopNavBarScreeningResults {
        id: topBar
        objectName: "screeningResultsTopBar"
        studyID: screeningResultsPage.studyId
        patientID: screeningResultsPage.patientId
        patientEye: screeningResultsPage.eye
        eyeNotation: screeningResultsPage.eyeNotation
        patientTest: Rules.testLabel(screeningResultsPage.test, screeningResultsPage.nTest,
                                     screeningResultsPage.isDevicePage)
        patientDate: screeningResultsPage.date
        screeningEnabled: screeningResultsPage.__screeningEnabled
        serialNumber: screeningResultsPage.serialNumber
        language: screeningResultsPage.language
        languageOptions: screeningResultsPage.languageOptions
        onReturnBtnClicked: screeningResultsPage.returnBtnClicked()
        onLanguageSelectedChanged: newLanguageID => screeningResultsPage.languageSelectedChanged(newLanguageID)
        onSignOutBtnClicked: screeningResultsPage.signOutBtnClicked()
        onScreeningConfigurationChanged: screeningEnabled => screeningResultsPage.__onModeChanged(screeningEnabled)
    }

    ScrollView {
        id: scrollView
        objectName: "resultsScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: paneGrid.implicitHeight + Sizes.itemNavBarHeight + 20
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            objectName: "resultsScrollBar"
            visible: size < 1.0
            parent: scrollView
            anchors.top: scrollView.top
            anchors.right: scrollView.right
            anchors.bottom: scrollView.bottom
        }

        Item {
            width: scrollView.availableWidth
            height: scrollView.contentHeight

            GridLayout {
                id: paneGrid
                objectName: "paneGrid"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: Sizes.lateralPadding
                anchors.rightMargin: Sizes.lateralPadding
                anchors.topMargin: 10
                rowSpacing: screeningResultsPage.__rowSpacing
                columnSpacing: screeningResultsPage.__columnSpacing
                // The panes fill the cells in their order: one row of three on a large screen,
                // one column otherwise.
                columns: screeningResultsPage.__large ? 3 : 1

                ScreeningResultPane {
                    objectName: "refractionPane"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 1
                    screeningCategory: "refraction"
                    screeningEnabled: screeningResultsPage.__screeningEnabled
                }
                ScreeningResultPane {
                    objectName: "keratometryPane"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 1
                    visible: screeningResultsPage.deviceModel
                    screeningCategory: "keratometry"
                    screeningEnabled: screeningResultsPage.__screeningEnabled
                    proModel: screeningResultsPage.deviceModel
                }
                ScreeningResultPane {
                    objectName: "aberrometryPane"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 1
                    visible: screeningResultsPage.deviceModel
                    screeningCategory: "aberrometry"
                    screeningEnabled: screeningResultsPage.__screeningEnabled
                    proModel: screeningResultsPage.deviceModel
                }
            }
        }
    }

    Message {
        id: settingNotSentMsg
        objectName: "settingNotSentMsg"
        msgType: Message.Type.Warning
        secondaryInfo: HvLanguage.translatedText.Messages.SettingNotSentMsg || ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }
}
