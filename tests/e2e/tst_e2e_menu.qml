import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils
import "qrc:/components/PDFReport/PDFReportRules.js" as PdfRules

// The top-bar menus of the application window on the real controller against a simulated
// device: a language chosen in the login page's menu, the connected page's report entry with
// its checks and the wizard's PDF, the sign-out, and erasing the local log from the records page.
TestCase {
    id: testCase
    name: "E2EMenu"
    when: windowShown
    width: 1200
    height: 900

    property var window: null

    SignalSpy {
        id: databaseReady
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: reportDone
        target: MainController
        signalName: "pdfReportFinished"
    }

    Component {
        id: sectionsComponent
        ListModel {}
    }

    function find(root, name) {
        let found = null
        tryVerify(() => (found = Utils.deepFind(root, name)) !== null, 10000, "no " + name)
        return found
    }

    function menuOf(item) {
        if (!item)
            return null
        if (item.paneOpen !== undefined && item.showOptions !== undefined)
            return item
        for (const list of [item.data, item.contentData, item.children]) {
            if (!list)
                continue
            for (let i = 0; i < list.length; ++i) {
                const found = menuOf(list[i])
                if (found)
                    return found
            }
        }
        return item.header ? menuOf(item.header) : null
    }

    function openMenu(m) {
        if (!m.paneOpen)
            mouseClick(find(m, "menuButton"))
        verify(m.paneOpen)
        tryCompare(m.stackView, "busy", false)
        // The entry list is laid out once the pane shows.
        waitForRendering(m)
    }

    function clickEntry(m, name) {
        mouseClick(find(m.stackView.get(0), name))
        tryCompare(m.stackView, "busy", false)
        return m.stackView.currentItem
    }

    function settingsText() {
        return E2E.readFile(MainController.getPatientsDir() + "/../settings/settings.ini")
    }

    function mainStack() {
        return find(window, "stack")
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
    }

    function test_menuRoads() {
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database did not load")
        verify(MainController.generatePUK("2468") !== "")
        const component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { "width": 1200, "height": 900 })
        verify(window !== null)
        window.visible = true
        tryCompare(window, "active", true)

        // A language chosen in the login page's menu: the texts change and the choice is stored.
        let loginSection = mainStack().currentItem
        compare(Utils.typeName(loginSection), "LoginSection")
        // The menu of the login page is made once the window's first frame shows.
        tryVerify(() => loginSection.currentItem.header.menu !== null)
        const loginMenu = menuOf(loginSection.currentItem)
        compare(loginMenu.page, ENUMS.LOGIN_PAGE)
        openMenu(loginMenu)
        const englishTitle = HvLanguage.translatedText.Settings.Language
        const languagePage = clickEntry(loginMenu, "languageEntry")
        verify(languagePage.isLanguageSettingsPage)
        mouseClick(find(languagePage, "optionBtn4"))
        tryCompare(HvLanguage, "selectedLanguage", "DE")
        verify(HvLanguage.translatedText.Settings.Language !== englishTitle)
        compare(find(languagePage, "languageTabPageHeader").text, HvLanguage.translatedText.Settings.Language)
        tryVerify(() => /LANGUAGE=DE/.test(settingsText()), 5000, settingsText())
        compare(MainController.getCurrentLanguage(), "DE")
        mouseClick(find(loginMenu, "menuButton"))

        // In: the discovery page connects to the simulated device.
        loginSection.login()
        const device = find(window, "myDeviceSection")
        tryVerify(() => device.currentItem && device.currentItem.__title === "DeviceNotConnectedPage", 10000)
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 15000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryVerify(() => device.currentItem && device.currentItem.__title === "DeviceConnectedPage", 15000)
        tryCompare(device, "busy", false)
        const connected = device.currentItem
        tryVerify(() => connected.__rightResultsFiltered.count > 0 && connected.__leftResultsFiltered.count > 0, 15000)
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 60000)

        // The report entry runs its checks and opens the wizard; its request makes a sound PDF.
        const menu = menuOf(connected.header)
        compare(menu.page, ENUMS.CONNECTED_PAGE)
        openMenu(menu)
        const wizard = clickEntry(menu, "pdfReportEntry")
        verify(wizard.isPdfReportPage, "the checks refused the device's results: " + menu.__errorSecondaryInfo)
        compare(menu.__pdfMainPopUpScreenIndex, 2)
        const sections = sectionsComponent.createObject(testCase)
        for (const key of ["PatientReportMenu.PatientInfo", "PatientReportMenu.Refraction", "PatientReportMenu.Keratometry",
                           "PatientReportMenu.VisualAc", "DetailedResults.WavefrontMaps", "DetailedResults.ZernikeCoefs",
                           "Screening.Screening"]) {
            const on = key === "PatientReportMenu.Refraction" || key === "PatientReportMenu.VisualAc"
            sections.append({ "key": key, "checked": on, "visible": true, "valid": on })
        }
        const pdfPath = E2E.temporaryPath("menu-report.pdf")
        reportDone.clear()
        wizard.generatePdfReport(PdfRules.reportChoice(1, 1, false, PdfRules.sectionChoice(sections), {
            "pdfPath": pdfPath, "jpgPaths": [], "dicomPath": "", "needPDF": true, "needJPG": false,
            "needDicom": false, "dicomWithPDF": false, "dicomWithJPG": false }))
        tryVerify(() => reportDone.count > 0, 60000, "the report did not finish")
        verify(reportDone.signalArguments[0][1], "the report failed: " + reportDone.signalArguments[0][2])
        compare(E2E.run("qpdf", ["--check", pdfPath]).exitCode, 0)
        // The wizard's last step.
        tryCompare(menu, "__pdfMainPopUpScreenIndex", 5, 5000)
        mouseClick(find(menu, "menuButton"))
        verify(!menu.paneOpen)

        // Sign out: the device link closes and the login page shows.
        const before = E2E.transcript().length
        openMenu(menu)
        const signOutPage = clickEntry(menu, "signOutEntry")
        verify(signOutPage.isSignOutPage)
        mouseClick(find(signOutPage, "signOutButton"))
        tryVerify(() => E2E.transcript().slice(before).some(e => e.dir === "event" && e.framing === "closed"), 10000,
                  "the simulator saw no link closed")
        tryVerify(() => MainController.bluetoothStatus !== ENUMS.CONNECTED, 10000)
        loginSection = mainStack().currentItem
        compare(Utils.typeName(loginSection), "LoginSection")

        // "Erase all logs" with OK on the records page empties the local log.
        loginSection.login()
        mainStack()
        tryCompare(find(window, "mainstackLayout"), "visible", true)
        mouseClick(find(find(window, "sideNavBar"), "patientLogTab"))
        const log = find(window, "patientLogSection")
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 10000)
        tryCompare(log, "busy", false)
        const records = log.currentItem
        tryVerify(() => records.__myDeviceRecords.count > 0, 15000, "the copied results are not in the log")
        const recordsMenu = menuOf(records.header)
        compare(recordsMenu.page, ENUMS.RECORDS_PAGE)
        openMenu(recordsMenu)
        const erase = clickEntry(recordsMenu, "deleteAllEntry")
        verify(erase.isDeteleAllPage)
        mouseClick(find(erase, "okButton"))
        verify(!recordsMenu.paneOpen)
        tryCompare(records.__myDeviceRecords, "count", 0, 15000)
        compare(E2E.violations(), [])
    }
}
