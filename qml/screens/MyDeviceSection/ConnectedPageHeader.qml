import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/PDFReport/ReportSettingsHost.js" as ReportSettingsHost

// The connected page's top bar wired to its page: the device, patient and display values it
// shows, the page's signals its buttons raise, the report settings it reads and stores, and the
// report its menu's wizard asks for. The answers that open one of the page's messages stay on
// the page.
TopNavBarConnected {
    id: header

    required property Item page
    readonly property alias report: reportRequest
    // What the report settings' logo copy left for the settings that follow it.
    property var __reportSettingsState: ({})

    signal logoNotCopied

    objectName: "topNavBarConnected"
    batteryLevelPercentage: page.__batteryLevel
    chargingState: page.__batteryIsCharging
    deviceName: page.__alias
    serialNumber: page.__connectedDeviceSerialNumber
    stateKnown: !page.__stateUnread
    patientId: page.__patientId
    studyId: page.__studyID
    resultsGrouped: page.__menuResults
    subjectiveRefraction: page.__subjectiveRefraction
    currentGlasses: page.__currentGlasses
    headerSelected: page.__headerSelected
    // The stored report settings, as the last read gave them.
    configStoreName: ""
    configStoreAddress: ""
    configStoreLogoDir: ""
    configVisualExamHandle1: 1
    configVisualExamHandle2: 3
    configCustomMessage: ""
    configCustomMessageCheck: 0
    saveStatusPdfReport: false
    diopterPrecision: page.__diopterPrecision
    axisPrecision: page.__axisPrecision
    cylinderNotation: page.__cylinderNotation
    eyeNotation: page.__eyeNotation
    keratometryUnit: page.__keratometryUnit
    keratometryIndex: page.__keratometryIndex
    matchCurrentDevice: page.__matchCurrentDevice
    vaNotation: page.__vaNotation
    deviceModel: page.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY ? 1 : 0
    language: page.language
    languageOptions: page.languageOptions
    screeningEnabled: page.__screeningEnabled
    screeningInteractionEnabled: page.__screeningVersionValid

    onSettingsBtnClicked: page.showSettingsScreen()
    onDisconnectBtnClicked: page.showConfirmDisconnectionMessage()
    onLanguageSelectedChanged: newLanguageID => page.languageSelectedChanged(newLanguageID)
    onSignOutBtnClicked: page.signOutBtnClicked()
    onScreeningInteractionBlocked: page.showScreeningVersionBlockedMsg()
    onGeneratePdfReport: (odSelection, osSelection, useSubjRefr, componentList, pdfPath, jpgPaths, dicomPath, needPDF,
                          needJPG, needDicom, dicomWithPDF, dicomWithJPG) => reportRequest.request(
                             odSelection, osSelection, useSubjRefr, componentList, pdfPath, jpgPaths, dicomPath, needPDF,
                             needJPG, needDicom, dicomWithPDF, dicomWithJPG)
    onReadSettings: MainController.getPdfConfig()
    onSendSettings: (storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2, customMessage,
                     customMessageCheck) => ReportSettingsHost.answer(
                        MainController, __reportSettingsState, configStoreLogoDir,
                        [storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2, customMessage,
                         customMessageCheck])
    onSendStoreLogoDir: storeLogoDir => {
        if (!ReportSettingsHost.answer(MainController, __reportSettingsState, configStoreLogoDir, [storeLogoDir]))
            logoNotCopied()
    }

    ConnectedReportRequest {
        id: reportRequest
        page: header.page
        bar: header
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onReadFinished(data) {
            const s = ReportSettingsHost.reportSettings(data)
            header.configStoreName = s.storeName
            header.configStoreAddress = s.storeAddress
            header.configStoreLogoDir = s.storeLogoDir
            header.configVisualExamHandle1 = s.visualExamHandle1
            header.configVisualExamHandle2 = s.visualExamHandle2
            header.configCustomMessage = s.customMessage
            header.configCustomMessageCheck = s.customMessageCheck
        }
    }
}
