import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils
import "qrc:/components/PDFReport/PDFReportRules.js" as PdfRules

// The report settings on the real controller, opened from the report wizard of the connected
// page's menu against a simulated device: a store name, a logo whose
// path holds blanks, the threshold 1.25 and the message, saved with OK into settings.ini and the
// report's logo copy, and printed in the next report; Remove and then Back change nothing.
TestCase {
    id: testCase
    name: "E2EReportSettings"
    when: windowShown
    width: 1200
    height: 900

    ListModel { id: languageOptions }

    ListModel {
        id: components
        ListElement { key: "PatientReportMenu.PatientInfo"; checked: true }
        ListElement { key: "PatientReportMenu.Refraction"; checked: true }
        ListElement { key: "PatientReportMenu.Keratometry"; checked: false }
        ListElement { key: "PatientReportMenu.VisualAc"; checked: false }
        ListElement { key: "DetailedResults.WavefrontMaps"; checked: false }
        ListElement { key: "DetailedResults.ZernikeCoefs"; checked: false }
        ListElement { key: "Screening.Screening"; checked: false }
    }

    SignalSpy {
        id: databaseReady
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: reportFinished
        target: MainController
        signalName: "pdfReportFinished"
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function connectedSection() {
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database is ready")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const page = section.currentItem
        tryCompare(page.__nearbyDevices, "count", 1, 10000)
        const mac = page.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(page, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000, "no row of " + mac)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        tryCompare(section, "busy", false)
        return section
    }

    // The wizard as the page's menu opens it: the menu's button, then its report entry, and the
    // wizard's first step answered with Next. An open pane is closed first, so the entry list shows.
    function openWizard(menu) {
        if (menu.paneOpen)
            mouseClick(find(menu, "menuButton"))
        waitForRendering(menu)
        mouseClick(find(menu, "menuButton"))
        verify(menu.paneOpen)
        tryCompare(menu.stackView, "busy", false)
        waitForRendering(menu)
        mouseClick(find(menu.stackView.get(0), "pdfReportEntry"))
        tryCompare(menu.stackView, "busy", false)
        const wizard = menu.stackView.currentItem
        verify(wizard.isPdfReportPage === true, "the report entry refused: " + menu.__errorSecondaryInfo)
        mouseClick(find(wizard.stackView.currentItem, "nextBtn"))
        verify(wizard.stackView.currentItem.isCustomizationScreenPage === true)
        return wizard
    }

    // The settings screen the wizard's settings button pushes, its fill waited for.
    function openSettings(wizard) {
        mouseClick(find(wizard.stackView.currentItem, "settingsButton"))
        const screen = wizard.stackView.currentItem
        verify(screen.isSettingsScreenPage === true, "the settings button pushes the settings screen")
        find(screen, "delayTimer").interval = 5
        tryVerify(() => !find(screen, "delayTimer").running, 2000)
        return screen
    }

    function typeText(editor, text) {
        editor.forceActiveFocus()
        editor.cursorPosition = editor.length
        for (const ch of text)
            keyClick(ch)
    }

    function appData() {
        const patients = MainController.getPatientsDir()
        return patients.substring(0, patients.lastIndexOf("/"))
    }

    function pdfReportGroup() {
        const text = E2E.readFile(appData() + "/settings/settings.ini")
        const start = text.indexOf("[PDF_REPORT]")
        verify(start >= 0, "no [PDF_REPORT] in settings.ini")
        const rest = text.substring(start + "[PDF_REPORT]".length)
        const end = rest.search(/\n\[/)
        const group = {}
        for (const line of (end >= 0 ? rest.substring(0, end) : rest).split("\n")) {
            const eq = line.indexOf("=")
            if (eq > 0)
                group[line.substring(0, eq).trim()] = line.substring(eq + 1).trim()
        }
        return group
    }

    function test_reportSettingsRoad() {
        const section = connectedSection()
        const page = section.currentItem
        tryVerify(() => page.__rightResultsFiltered.count > 0, 10000)

        const logoPath = E2E.temporaryPath("my logos/shop logo.png")
        verify(E2E.writePicture(logoPath, 40, 20))
        const logoUrl = "file://" + encodeURI(logoPath)
        verify(logoUrl.indexOf("%20") > 0)

        const wizard = openWizard(page.header.menu)
        let screen = openSettings(wizard)
        typeText(find(screen, "storeNameInput"), "Optica Ann")
        compare(screen.configStoreName, "Optica Ann")
        // Load: the file dialog's choice of the picture.
        compare(find(screen, "inputFileButton").value, "Load")
        mouseClick(find(screen, "inputFileMouseArea"))
        const dialog = find(screen, "fileDialog")
        tryVerify(() => E2E.fileDialog().open, 5000, "no file dialog")
        compare(E2E.fileDialog().title, HvLanguage.translatedText.PatientReportMenu.StoreLogo)
        compare(E2E.fileDialog().acceptText, "Open")
        // Cancelled, the dialog changes nothing.
        verify(E2E.clickFileDialog(false))
        tryVerify(() => !dialog.opened, 5000)
        compare(find(screen, "inputFileButton").value, "Load")
        compare(screen.configStoreLogoDir, "")
        // The picture chosen: its folder, its name, one click.
        mouseClick(find(screen, "inputFileMouseArea"))
        tryVerify(() => E2E.fileDialog().open, 5000, "no file dialog")
        verify(E2E.goToFolder(logoPath.substring(0, logoPath.lastIndexOf("/"))))
        verify(E2E.typeInFileDialog("shop logo.png"))
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !dialog.opened, 5000, "one click did not open the picture")
        // The window has the keyboard again.
        tryVerify(() => screen.Window.window && screen.Window.window.active, 5000, "the window did not come back")
        compare(screen.configStoreLogoDir, logoUrl)
        compare(find(screen, "fileNameText").text, "shop logo.png")
        compare(find(screen, "inputFileButton").value, "Remove")
        const threshold = find(screen, "visualExamResultsInput")
        threshold.forceActiveFocus()
        threshold.selectAll()
        // A comma is the decimal point, shown as one.
        for (const ch of "1,25")
            keyClick(ch)
        compare(threshold.text, "1.25")
        compare(screen.configVisualExamHandle1, 1.25)
        const box = find(screen, "messageCheckBox")
        if (!box.checked)
            mouseClick(box)
        compare(screen.configCustomMessageCheck, 1)
        const message = screen.configCustomMessage
        verify(message.length > 0)
        mouseClick(find(screen, "okMouseArea"))
        compare(find(screen, "okButton").opacity, 0.6)
        // OK takes the wizard back to the step it came from.
        verify(wizard.stackView.currentItem.isCustomizationScreenPage === true)

        const logoCopy = appData() + "/detailedResults/storeLogo.png"
        let group = pdfReportGroup()
        compare(group.STORE_NAME, "Optica Ann")
        compare(group.STORE_LOGO_DIR, logoPath)
        compare(Number(group.VISUAL_EXAM_HANDLE_1), 1.25)
        compare(group.CUSTOM_MESSAGE_CHECK, "1")
        verify(E2E.sameBytes(logoCopy, logoPath), "the logo copy is the chosen file")
        verify(!Utils.deepFind(page, "logoNotCopiedMsg").opened)

        // The next report prints the store name.
        const pdfPath = E2E.temporaryPath("report.pdf")
        reportFinished.clear()
        page.header.generatePdfReport(PdfRules.reportChoice(1, 0, false, PdfRules.sectionChoice(components), {
            "pdfPath": pdfPath, "jpgPaths": [], "dicomPath": "", "needPDF": false, "needJPG": false,
            "needDicom": false, "dicomWithPDF": true, "dicomWithJPG": false }))
        tryVerify(() => reportFinished.count > 0, 60000, "the report is written")
        const text = E2E.pdfText(pdfPath)
        verify(text.indexOf("Optica Ann") >= 0, text)

        // Remove, then Back: neither the stored path nor the copy changes.
        const before = E2E.readFile(appData() + "/settings/settings.ini")
        // (The report's end took that wizard to its last step: the menu is opened again.)
        const again = openWizard(page.header.menu)
        screen = openSettings(again)
        compare(find(screen, "fileNameText").text, "shop logo.png")
        compare(screen.configStoreName, "Optica Ann")
        compare(find(screen, "inputFileButton").value, "Remove")
        mouseClick(find(screen, "inputFileMouseArea"))
        compare(find(screen, "inputFileButton").value, "Load")
        mouseClick(find(page.header.menu, "menuBackBtn"))
        verify(again.stackView.currentItem.isCustomizationScreenPage === true, "Back leaves the settings")
        wait(50)
        compare(E2E.readFile(appData() + "/settings/settings.ini"), before)
        verify(E2E.sameBytes(logoCopy, logoPath), "the logo copy stays")
        compare(E2E.violations(), [])
    }
}
