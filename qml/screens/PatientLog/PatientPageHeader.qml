import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Messages"
import "../../components/PatientLogSection"
import "../../components/UI/FileChoiceRules.js" as FileChoiceRules

// The patient page's top bar: the page's record, results and options passed down, and the
// menu's requests turned into the page's, its report's and the controller's calls.
TopNavBarPatient {
    id: topNavBar

    required property var page
    required property var options
    required property var report
    required property var messages

    objectName: "topNavBarPatient"
    serialNumber: page.__deviceSerialNumber
    patientId: page.__patientId
    studyId: page.__studyID
    resultsGrouped: page.__orderedResults
    subjectiveRefraction: page.__subjectiveRefraction
    currentGlasses: page.__currentGlasses
    headerSelected: page.headerSelected
    configStoreName: report.storeName
    configStoreAddress: report.storeAddress
    configStoreLogoDir: report.storeLogoDir
    configVisualExamHandle1: report.visualExamHandle1
    configVisualExamHandle2: report.visualExamHandle2
    configCustomMessage: report.customMessage
    configCustomMessageCheck: report.customMessageCheck
    saveStatusPdfReport: false
    displayOptions: options.displayOptions
    deviceModel: page.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY ? 1 : 0
    deviceConnected: options.deviceConnected
    language: page.language
    languageOptions: page.languageOptions
    screeningEnabled: options.screeningEnabled
    screeningInteractionEnabled: options.deviceConnected ? options.screeningVersionValid : true

    onReturnBtnClicked: page.backToRecords()
    onDeleteBtnClicked: page.deleteBtnClicked(studyId, patientId, serialNumber, page.resetIndex)
    onGeneratePdfReport: choice => reportStarted(report.request(choice))
    onReadSettings: MainController.getPdfConfig()
    onSendStoreLogoDir: storeLogoDir => {
        if (!report.takeLogo(storeLogoDir))
            messages.logoNotCopied.open()
    }
    onSendSettings: (storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2, customMessage,
                     customMessageCheck) => report.takeSettings([storeName, storeAddress, storeLogoDir, visualExamHandle1,
                                                                 visualExamHandle2, customMessage, customMessageCheck])
    onLanguageSelectedChanged: newLanguageID => page.languageSelectedChanged(newLanguageID)
    onExportedToTextFile: (fileName, content) => {
        if (!MainController.exportToTextFile(fileName, content)) {
            messages.showFailure(Message.Type.Error, HvLanguage.translatedText.Messages.ExportFailedMsg)
            return
        }
        messages.exported.secondaryInfo = FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg,
                                                                 fileName)
        messages.exported.open()
    }
    onSignOutBtnClicked: page.signOutBtnClicked()
    onScreeningConfigurationChanged: screeningEnabled => options.switchScreening(screeningEnabled)
    onScreeningInteractionBlocked: page.showScreeningVersionBlockedMsg()
}
