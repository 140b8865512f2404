import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../../store/."
import "../../Layout"
import "../../UI"
import "../../HamburgerMenu"
import "../../../screens/MyDeviceSection/ConnectedPageRules.js" as Rules

// Header of the connected device page: alias, serial number and battery, the disconnect and
// settings buttons, and the page's menu with the report wizard. It passes the page's data down
// and every request of the menu up unchanged; the end of the page's report job goes down as a
// pulse of the menu's pdfFinished.
ToolBar {
    id: topNavBarConnected

    required property int patientId
    required property string deviceName
    required property string serialNumber
    required property int batteryLevelPercentage
    // False while no state of the device was read: no serial number or battery to show.
    property bool stateKnown: true
    required property bool chargingState
    required property string studyId
    required property string headerSelected
    required property var resultsGrouped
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
    required property int deviceModel
    required property string language
    required property ListModel languageOptions
    property bool screeningEnabled: false
    property bool screeningInteractionEnabled: true
    // The id of the page's running report job (0: none); only its end is answered.
    property int pdfJobId: 0

    // The groups the menu works on: the host hands a snapshot that stays while the menu's pane
    // is open, so the positions the wizard sends name the rows it showed.
    readonly property var menuResultsGrouped: menu.resultsGrouped
    readonly property alias menu: menu

    signal settingsBtnClicked
    signal disconnectBtnClicked
    signal signOutBtnClicked
    // The wizard's report choice (PDFMainPopUp.generatePdfReport).
    signal generatePdfReport(var choice)
    signal readSettings
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal languageSelectedChanged(string newLanguageID)
    signal exportedToTextFile(string fileName, string content)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    readonly property int __nameContainerHeight: 40
    readonly property int __serNumberContainerHeight: 25
    property int __nColumns: updateNColumns()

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

        ElevationShadow {
            z: -1
            width: parent.width
            height: parent.height
            elevation: topNavBarConnected.Material.elevation
        }
    }

    Connections {
        target: ViewportStore
        function onScreenTypeChanged() {
            topNavBarConnected.__nColumns = topNavBarConnected.updateNColumns()
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onPdfReportFinished(jobId, ok, error) {
            topNavBarConnected.finishReport(jobId, ok, error)
        }
    }

    TopNavBarContent {
        id: content
        anchors.rightMargin: 0

        GridLayout {
            id: infoGrid
            objectName: "infoGrid"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: buttonRow.left
            anchors.rightMargin: 40
            columns: topNavBarConnected.__nColumns
            flow: topNavBarConnected.__nColumns === 2 ? GridLayout.LeftToRight : GridLayout.TopToBottom
            rowSpacing: 0
            columnSpacing: 0

            Text {
                id: nameTxt
                objectName: "deviceNameTxt"
                Layout.fillWidth: true
                Layout.preferredHeight: topNavBarConnected.__nameContainerHeight
                Layout.alignment: topNavBarConnected.__nColumns === 2 ? (Qt.AlignBottom | Qt.AlignLeft)
                                                                       : (Qt.AlignTop | Qt.AlignLeft)
                verticalAlignment: topNavBarConnected.__nColumns === 2 ? Text.AlignBottom : Text.AlignTop
                text: topNavBarConnected.deviceName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.darkGray
                font.family: Sizes.fontBold.font.family
                font.bold: true
                font.pixelSize: topNavBarConnected.__nColumns === 1 && Qt.platform.os === "android" ? Sizes.h2FontSize
                                                                                                     : Sizes.h1FontSize
            }

            GridLayout {
                id: serialGroup
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: topNavBarConnected.__nColumns === 2 ? Qt.AlignRight : Qt.AlignLeft
                columns: topNavBarConnected.__nColumns === 2 ? 3 : 1
                flow: topNavBarConnected.__nColumns === 2 ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columnSpacing: 20
                rowSpacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }

                Text {
                    id: serialNumberTxt
                    objectName: "serialNumberTxt"
                    visible: topNavBarConnected.stateKnown
                    Layout.preferredHeight: topNavBarConnected.__serNumberContainerHeight
                    Layout.alignment: Qt.AlignBottom
                    verticalAlignment: Text.AlignBottom
                    text: HvLanguage.translatedText.PatientLog.SerialNo + " " + topNavBarConnected.serialNumber
                    textFormat: Text.PlainText
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                }

                Row {
                    objectName: "batteryRow"
                    visible: topNavBarConnected.stateKnown
                    Layout.alignment: Qt.AlignBottom
                    Layout.preferredHeight: topNavBarConnected.__serNumberContainerHeight
                    spacing: 5
                    Text {
                        id: batteryTxt
                        objectName: "batteryTxt"
                        anchors.bottom: parent.bottom
                        height: topNavBarConnected.__serNumberContainerHeight
                        verticalAlignment: Text.AlignBottom
                        text: topNavBarConnected.batteryLevelPercentage + "%"
                        textFormat: Text.PlainText
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b2FontSize
                        font.bold: false
                    }
                    BatteryLevelIndicator {
                        id: battery
                        objectName: "batteryIndicator"
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        width: 35
                        batteryLevelPerc: topNavBarConnected.batteryLevelPercentage
                        isCharging: topNavBarConnected.chargingState
                    }
                }
            }
        }

        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: Sizes.lateralPadding + Sizes.topNavBarButtonSize + 5
            anchors.bottom: parent.bottom
            spacing: 5

            Repeater {
                model: [
                    { "name": "disconnectBtn", "icon": "qrc:/assets/images/DisconnectDarkGray.svg",
                      "tip": ["PatientRecord", "Disconnect"] },
                    { "name": "settingsBtn", "icon": "qrc:/assets/images/SettingsDarkGray.svg",
                      "tip": ["Settings", "Settings"] }
                ]
                delegate: Item {
                    id: barButton
                    required property var modelData
                    objectName: modelData.name
                    width: Sizes.topNavBarButtonSize
                    height: Sizes.topNavBarButtonSize
                    Image {
                        anchors.fill: parent
                        source: barButton.modelData.icon
                        sourceSize.width: Sizes.topNavBarButtonSize
                        sourceSize.height: Sizes.topNavBarButtonSize
                        fillMode: Image.PreserveAspectFit
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        hoverEnabled: true
                        onEntered: tip.open()
                        onExited: tip.close()
                        onClicked: {
                            if (barButton.modelData.name === "disconnectBtn")
                                topNavBarConnected.disconnectBtnClicked()
                            else
                                topNavBarConnected.settingsBtnClicked()
                        }
                    }
                    ToolTip {
                        id: tip
                        delay: 400
                        timeout: 5000
                        contentItem: Text {
                            text: HvLanguage.translatedText[barButton.modelData.tip[0]][barButton.modelData.tip[1]]
                            textFormat: Text.PlainText
                            font.pixelSize: Sizes.b3FontSize
                        }
                        background: Rectangle {
                            color: Colors.backgroundGray
                            border.color: Colors.darkGray
                            radius: 10
                        }
                    }
                }
            }
        }

        HamburgerMenu {
            id: menu
            objectName: "connectedMenu"
            anchors.fill: parent
            page: ENUMS.CONNECTED_PAGE
            resultsGrouped: topNavBarConnected.resultsGrouped
            deviceModel: topNavBarConnected.deviceModel
            displayOptions: topNavBarConnected.displayOptions
            patientId: topNavBarConnected.patientId
            configCustomMessageCheck: topNavBarConnected.configCustomMessageCheck
            language: topNavBarConnected.language
            serialNumber: topNavBarConnected.serialNumber
            studyId: topNavBarConnected.studyId
            headerSelected: topNavBarConnected.headerSelected
            configStoreName: topNavBarConnected.configStoreName
            configStoreAddress: topNavBarConnected.configStoreAddress
            configStoreLogoDir: topNavBarConnected.configStoreLogoDir
            configCustomMessage: topNavBarConnected.configCustomMessage
            configVisualExamHandle1: topNavBarConnected.configVisualExamHandle1
            configVisualExamHandle2: topNavBarConnected.configVisualExamHandle2
            saveStatusPdfReport: topNavBarConnected.saveStatusPdfReport
            pdfFinished: false
            screeningEnabled: topNavBarConnected.screeningEnabled
            screeningInteractionEnabled: topNavBarConnected.screeningInteractionEnabled
            languageOptions: topNavBarConnected.languageOptions
            subjectiveRefraction: topNavBarConnected.subjectiveRefraction
            currentGlasses: topNavBarConnected.currentGlasses

            onGeneratePdfReport: choice => topNavBarConnected.generatePdfReport(choice)
            onReadSettings: topNavBarConnected.readSettings()
            onSendSettings: (StoreName, StoreAddress, StoreLogoDir, visualAcuityHandle1, visualAcuityHandle2, customMessage,
                             customMessageCheck) => topNavBarConnected.sendSettings(StoreName, StoreAddress, StoreLogoDir,
                                                                                     visualAcuityHandle1, visualAcuityHandle2,
                                                                                     customMessage, customMessageCheck)
            onSendStoreLogoDir: StoreLogoDir => topNavBarConnected.sendStoreLogoDir(StoreLogoDir)
            onLanguageSelectedChanged: newLanguageID => topNavBarConnected.languageSelectedChanged(newLanguageID)
            onExportedToTextFile: (fileName, content) => topNavBarConnected.exportedToTextFile(fileName, content)
            onSignOutBtnClicked: topNavBarConnected.signOutBtnClicked()
            onScreeningConfigurationChanged: screeningEnabled => topNavBarConnected.screeningConfigurationChanged(
                                                 screeningEnabled)
            onScreeningInteractionBlocked: topNavBarConnected.screeningInteractionBlocked()
        }
    }
}
