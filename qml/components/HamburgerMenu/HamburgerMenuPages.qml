import QtQuick
import QtQuick.Controls
import "../../global/."
import "../PDFReport"
import "../Screening"
import "MenuRules.js" as Rules

// The menu's larger pages (report wizard, text export, unit options, data protection and
// screening settings), in a document of their own that the menu creates when it first opens
// one of them: their types and the modules they import stay out of the first frame of every
// page with a top bar.
QtObject {
    id: pages

    required property Item menu
    required property Item stack

    readonly property Component pdfMainPopUpPage: Component {
        PDFMainPopUp {
            readonly property bool isPdfReportPage: true
            objectName: "pdfMainPopUp"
            userBackButton: pages.stack.userBackButton
            studyId: pages.menu.studyId
            patientId: pages.menu.patientId
            serialNumber: pages.menu.serialNumber
            eyeNotation: pages.menu.displayOptions.eyeNotation
            resultsGrouped: pages.menu.resultsGrouped
            subjectiveRefraction: pages.menu.subjectiveRefraction
            pdfReportSavedStatus: pages.menu.saveStatusPdfReport
            saveStatusPdfReport: pages.menu.saveStatusPdfReport
            configStoreName: pages.menu.configStoreName
            configStoreAddress: pages.menu.configStoreAddress
            configStoreLogoDir: pages.menu.configStoreLogoDir
            configVisualExamHandle1: pages.menu.configVisualExamHandle1
            configVisualExamHandle2: pages.menu.configVisualExamHandle2
            configCustomMessage: pages.menu.configCustomMessage
            configCustomMessageCheck: pages.menu.configCustomMessageCheck
            screeningEnabled: pages.menu.screeningEnabled
            pdfSucceeded: pages.menu.pdfSucceeded
            pdfError: pages.menu.pdfError
            pdfFinished: pages.menu.pdfFinished
            onChangeScreen: index => {
                pages.menu.__pdfMainPopUpScreenIndex = index
                pages.menu.__setStackHeight(Rules.wizardStepHeight(index, index === stackView.indexScreen
                                                                          ? neededHeight : 0))
            }
            onNeededHeightChanged: pages.menu.__setStackHeight(Rules.wizardStepHeight(stackView.indexScreen,
                                                                                      neededHeight))
            onCloseScreen: pages.menu.menuClicked()
            onGeneratePdfReport: choice => pages.menu.generatePdfReport(choice)
            onReadSettings: pages.menu.readSettings()
            onSendSettings: (StoreName, StoreAddress, StoreLogoDir, visualAcuityHandle1, visualAcuityHandle2,
                             customMessage, customMessageCheck) => pages.menu.sendSettings(
                                StoreName, StoreAddress, StoreLogoDir, visualAcuityHandle1, visualAcuityHandle2,
                                customMessage, customMessageCheck)
            onSendStoreLogoDir: StoreLogoDir => pages.menu.sendStoreLogoDir(StoreLogoDir)
        }
    }

    readonly property Component exportToTextFilePage: Component {
        ExportToTextFileMenu {
            readonly property bool isExportToTextFilePage: true
            objectName: "exportToTextFilePage"
            resultsGrouped: pages.menu.resultsGrouped
            eyeNotation: pages.menu.displayOptions.eyeNotation
            keratometryUnit: pages.menu.displayOptions.keratometryUnit
            onExportedToTextFile: (fileName, content) => {
                pages.menu.exportedToTextFile(fileName, content)
                pages.menu.menuClicked()
            }
        }
    }

    readonly property Component unitDisplayOptionsPage: Component {
        UnitDisplayOptionsPopUp {
            readonly property bool isUnitDisplayOptionsPage: true
            objectName: "unitDisplayOptionsPage"
            displayOptions: pages.menu.displayOptions
            deviceModel: pages.menu.deviceModel
            deviceConnected: pages.menu.deviceConnected
        }
    }

    readonly property Component dataProtectionPage: Component {
        DataProtectionPage {
            readonly property bool isDataProtectionPage: true
            objectName: "dataProtectionPage"
            dataUsagePolicy: pages.menu.dataUsagePolicy
            onDataPolicyChanged: status => pages.menu.dataPolicyChanged(status)
        }
    }

    readonly property Component screeningPage: Component {
        ScreeningController {
            readonly property bool isScreeningPage: true
            objectName: "screeningPage"
            screeningEnabled: pages.menu.screeningEnabled
            screeningInteractionEnabled: pages.menu.screeningInteractionEnabled
            serialNumber: pages.menu.serialNumber
            backButton: pages.stack.userBackButton
            onChangeScreeningPage: index => {
                pages.menu.__screeningControllerPageIndex = index
                pages.menu.__setStackHeight(Rules.screeningHeight(index))
            }
            onScreeningConfigurationChanged: screeningEnabled => pages.menu.screeningConfigurationChanged(screeningEnabled)
            onScreeningInteractionBlocked: pages.menu.screeningInteractionBlocked()
        }
    }
}
