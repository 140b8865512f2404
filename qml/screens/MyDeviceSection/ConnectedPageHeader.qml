import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/PDFReport/ReportSettingsHost.js" as ReportSettingsHost

// The connected page's top bar wired to what the page shows: the device's fields and the patient
// from the results controller and the patient record, the display options, the report settings
// it reads and stores, and the report its menu's wizard asks for. The page sets the alias, the
// series and its own state, and takes the bar's signals; the answers that open one of the page's
// messages stay on the page.
TopNavBarConnected {
    id: header

    required property PatientResultsController results
    required property PatientRecord patientRecord
    readonly property alias report: reportRequest
    // What the report settings' logo copy left for the settings that follow it.
    property var __reportSettingsState: ({})

    signal logoNotCopied

    objectName: "topNavBarConnected"
    batteryLevelPercentage: results.batteryLevel
    chargingState: results.batteryIsCharging
    serialNumber: results.serialNumber
    patientId: results.patientId
    studyId: patientRecord.studyID
    subjectiveRefraction: patientRecord.subjectiveRefraction
    currentGlasses: patientRecord.currentGlasses
    // The stored report settings, as the last read gave them.
    configStoreName: ""
    configStoreAddress: ""
    configStoreLogoDir: ""
    configVisualExamHandle1: 1
    configVisualExamHandle2: 3
    configCustomMessage: ""
    configCustomMessageCheck: 0
    saveStatusPdfReport: false
    deviceModel: results.deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY ? 1 : 0
    screeningEnabled: results.screeningEnabled
    screeningInteractionEnabled: results.screeningVersionValid

    onGeneratePdfReport: choice => reportRequest.request(choice)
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
        results: header.results
        patientRecord: header.patientRecord
        displayOptions: header.displayOptions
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
