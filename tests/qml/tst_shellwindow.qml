import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "ShellTestUtils.js" as Utils

// The application window with the fake controller: start-up, layouts, navigation, the
// language menu, login and logout.
TestCase {
    id: testCase
    name: "ShellWindow"
    when: windowShown

    property var window: null

    readonly property var allValid: ({ "EN": true, "ES": true, "NL": true, "FR": true, "DE": true, "IT": true,
                                       "NO": true, "PT": true, "SV": true, "ZH": true, "ZHT": true, "JA": true,
                                       "AR": true, "PL": true, "EL": true, "TR": true, "DK": true })

    SignalSpy {
        id: refreshSpy
        signalName: "__refreshChanged"
    }

    function createWindow(width) {
        const component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        const w = component.createObject(null, width ? { "width": width } : {})
        verify(w !== null)
        return w
    }

    function logIn() {
        const login = window.contentItem.children.length > 0 ? find("stack").currentItem : null
        verify(login !== null && Utils.typeName(login) === "LoginSection")
        login.login()
        tryVerify(function () { return find("mainstackLayout") !== null })
    }

    function setWidth(w) {
        window.width = w
        tryCompare(window.contentItem, "width", w)
        tryCompare(ViewportStore, "viewportWidth", w)
    }

    // Searches items and the non-visual objects they hold (the pop-ups) by objectName.
    function deepFind(obj, name) {
        if (!obj)
            return null
        if (obj.objectName === name)
            return obj
        const list = obj.data !== undefined ? obj.data : (obj.contentData !== undefined ? obj.contentData : [])
        for (let i = 0; i < list.length; ++i) {
            const found = deepFind(list[i], name)
            if (found)
                return found
        }
        if (obj.contentItem !== undefined && obj.contentItem !== null && obj.data === undefined)
            return deepFind(obj.contentItem, name)
        return null
    }

    function find(name) {
        return deepFind(window, name)
    }

    function init() {
        MainController.languageValidation = allValid
        MainController.currentLanguage = "EN"
        MainController.dataUsagePolicy = 1
        MainController.loginFileExists = true
        MainController.bluetoothStatus = ENUMS.BTOFF
        MainController.databaseProblem = ({})
        ShellTestSupport.setOsName("Debian GNU/Linux 12 (bookworm)")
        ShellTestSupport.setMakerWebSiteUrl("https://maker.test/")
        ShellTestSupport.clearOpenedUrls()
        ViewportStore.updateScreenType(400, 800)
        MainController.clearCalls()
        window = createWindow(1080)
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        TestSupport.installLanguageDatabase()
    }

    function callNames() {
        return MainController.calls.map(function (c) { return c.substring(0, c.indexOf("(")) })
    }

    function test_startupOrder() {
        const wanted = ["loadDatabase", "updateLanguageValidation", "getLanguageValidationOptions",
                        "uploadPatientDbsToAWS", "setCurrentLanguage"]
        const seen = callNames().filter(function (n) { return wanted.indexOf(n) >= 0 })
        compare(seen, wanted)
        compare(window.__languageOptions.count, 17)
        compare(HvLanguage.translatedText.Settings.Language, "Language")
        compare(ViewportStore.screenType, Sizes.ScreenSize.Large)
        compare(Utils.typeName(find("stack").currentItem), "LoginSection")
    }

    function test_startupWithBrokenTranslationsStillSetsScreenType() {
        window.destroy()
        verify(TestSupport.installLanguageDatabase(["DROP TABLE Settings"]))
        ViewportStore.updateScreenType(400, 800)
        ignoreWarning(/Interface texts not loaded/)
        window = createWindow(1200)
        compare(ViewportStore.screenType, Sizes.ScreenSize.Large)
    }

    function test_layouts_data() {
        return [
            { tag: "576 small", width: 576, type: Sizes.ScreenSize.Small, side: false, sections: 576 },
            { tag: "577 medium", width: 577, type: Sizes.ScreenSize.Medium, side: false, sections: 577 },
            { tag: "1050 medium", width: 1050, type: Sizes.ScreenSize.Medium, side: false, sections: 1050 },
            { tag: "1051 large", width: 1051, type: Sizes.ScreenSize.Large, side: true, sections: 851 },
        ]
    }

    function test_layouts(data) {
        logIn()
        setWidth(data.width)
        compare(ViewportStore.screenType, data.type)
        const side = find("sideNavBar")
        const bottom = find("bottomNavBar")
        compare(side.visible, data.side)
        compare(bottom.visible, !data.side)
        compare(find("mainstackLayout").width, data.sections)
        compare(find("mainstackLayout").x, data.width - data.sections)
    }

    function test_sideBarSupportTab() {
        logIn()
        setWidth(1200)
        const side = find("sideNavBar")
        const bottom = find("bottomNavBar")
        const stackLayout = find("mainstackLayout")
        compare(side.currentIndex, 1)
        compare(bottom.currentIndex, 1)
        refreshSpy.target = window
        refreshSpy.clear()
        mouseClick(findChild(side, "supportTab"))
        compare(side.currentIndex, 2)
        compare(bottom.currentIndex, 0)
        compare(stackLayout.currentIndex, 2)
        compare(refreshSpy.count, 1)
        compare(find("patientLogSection").active, false)
        compare(find("myDeviceSection").active, false)
    }

    function test_bottomBarLeftmostTab() {
        logIn()
        setWidth(800)
        const side = find("sideNavBar")
        const bottom = find("bottomNavBar")
        const leftmost = findChild(bottom, "patientLogTab")
        // The bar is turned: its last tab is drawn at the left end.
        verify(leftmost.mapToItem(window.contentItem, leftmost.width / 2, 0).x < window.width / 3)
        mouseClick(leftmost)
        compare(bottom.currentIndex, 2)
        compare(side.currentIndex, 0)
        compare(find("mainstackLayout").currentIndex, 0)
        compare(find("patientLogSection").active, true)
    }

    function test_barsLockedWhileSupportBusy() {
        logIn()
        setWidth(1200)
        const side = find("sideNavBar")
        const bottom = find("bottomNavBar")
        MainController.technicalSupportBusyChanged(true)
        mouseClick(findChild(side, "patientLogTab"))
        compare(side.currentIndex, 1)
        setWidth(800)
        mouseClick(findChild(bottom, "supportTab"))
        compare(bottom.currentIndex, 1)
        MainController.technicalSupportBusyChanged(false)
        mouseClick(findChild(bottom, "supportTab"))
        compare(bottom.currentIndex, 0)
        compare(side.currentIndex, 2)
    }

    function test_languageMenu_data() {
        return [
            { tag: "row 16 valid", row: 16, valid: true, code: "DK", notice: false },
            { tag: "row 1 not valid", row: 1, valid: false, code: "ES", notice: true },
            { tag: "row 0 valid", row: 0, valid: true, code: "EN", notice: false },
            { tag: "row beyond", row: 17, valid: true, code: "EN", notice: false },
        ]
    }

    function test_languageMenu(data) {
        const flags = Object.assign({}, allValid)
        if (!data.valid)
            flags[["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR", "DK"][data.row]] = false
        MainController.getLanguageValidationConfigurationResults(flags)
        logIn()
        setWidth(1200)
        const side = find("sideNavBar")
        const menu = find("floatingMenu")
        mouseClick(findChild(side, "languageBtn"))
        tryCompare(menu, "opened", true)
        menu.optionClicked(data.row, 0)
        compare(window.__companionLanguage, data.code)
        compare(HvLanguage.selectedLanguage, data.code)
        compare(find("translationMsg").visible, data.notice)
        compare(find("myDeviceSection").language, data.code)
    }

    // The window's language menu marks the language whose texts show (English for a code no
    // row has); English, the texts' own language, never warns of machine translation, whatever
    // the validation answer says.
    function test_languageMenuMarksAndEnglishNeverWarns_data() {
        return [
            { tag: "German in use", language: "DE", marked: 4 },
            { tag: "no language yet", language: "", marked: 0 },
            { tag: "a code of no row", language: "DA", marked: 0 },
        ]
    }

    function test_languageMenuMarksAndEnglishNeverWarns(data) {
        const flags = {}
        MainController.getLanguageValidationConfigurationResults(flags)
        compare(window.__languageOptions.get(0).valid, true)
        compare(window.__languageOptions.get(16).value, "Dansk")
        window.__companionLanguage = data.language
        logIn()
        setWidth(1200)
        const menu = find("floatingMenu")
        mouseClick(findChild(find("sideNavBar"), "languageBtn"))
        tryCompare(menu, "opened", true)
        waitForRendering(menu.contentItem)
        for (let i = 0; i < 5; ++i) {
            const fill = findChild(findChild(menu.contentItem, "optionBtn" + i), "itemBtn").__fill
            compare(Qt.colorEqual(fill, Colors.hvOrange), i === data.marked, "row " + i)
        }
        mouseClick(findChild(findChild(menu.contentItem, "optionBtn0"), "itemBtn"))
        tryCompare(menu, "opened", false)
        compare(window.__companionLanguage, "EN")
        compare(find("translationMsg").visible, false)
    }

    function test_secondValidationAnswerRebuildsOptions() {
        compare(window.__languageOptions.count, 17)
        const flags = Object.assign({}, allValid)
        flags.JA = false
        MainController.getLanguageValidationConfigurationResults(flags)
        compare(window.__languageOptions.count, 17)
        const expected = MainController.buildLanguageOptions(flags)
        for (let i = 0; i < 17; ++i) {
            compare(window.__languageOptions.get(i).value, expected[i].value)
            compare(window.__languageOptions.get(i).valid, expected[i].valid)
        }
        compare(window.__languageOptions.get(11).valid, false)
        compare(window.__languageOptions.get(0).valid, true)
    }

    function test_loginGivesFreshSections() {
        logIn()
        setWidth(1200)
        verify(MainController.calls.indexOf("resetInactivityTimer()") >= 0)
        mouseClick(findChild(find("sideNavBar"), "supportTab"))
        compare(find("sideNavBar").currentIndex, 2)
        // Sign out from Support, log in again.
        MainController.clearCalls()
        const oldSection = find("myDeviceSection")
        find("supportSection").signOutBtnClicked()
        compare(MainController.calls[0], "disconnectFromDevice()")
        tryVerify(function () { return find("mainstackLayout") === null })
        compare(Utils.typeName(find("stack").currentItem), "LoginSection")
        logIn()
        compare(find("sideNavBar").currentIndex, 1)
        compare(find("bottomNavBar").currentIndex, 1)
        compare(find("mainstackLayout").currentIndex, 1)
        verify(find("myDeviceSection") !== oldSection)
        compare(find("myDeviceSection").depth, 1)
    }

    // A service request under way keeps the user signed in, and says why until it is filed; then
    // the sign-out goes through.
    function test_signOutWaitsForAPendingRequest() {
        logIn()
        setWidth(1200)
        mouseClick(findChild(find("sideNavBar"), "supportTab"))
        const support = find("supportSection")
        const stack = find("supportStackView")
        stack.push("qrc:/screens/SupportSection/TechnicalSupportPage.qml",
                   { "language": "EN", "languageOptions": window.__languageOptions })
        compare(stack.depth, 2)
        const page = stack.currentItem
        page.__technicalSupportFormPopUpVisible = true
        verify(page.sendRequest())
        verify(support.requestPending)
        MainController.clearCalls()
        support.signOutBtnClicked()
        compare(MainController.calls.indexOf("disconnectFromDevice()"), -1)
        verify(find("mainstackLayout") !== null)
        const msg = find("requestPendingMsg")
        tryCompare(msg, "opened", true)
        compare(msg.secondaryInfo, "A service request is being sent. Wait until it has been filed before signing out.")
        // Once the ticket is filed the message has nothing left to say: it goes with the
        // request, leaving the request's own outcome.
        MainController.sendComplainFormToWrikeFinishedToQML()
        verify(!support.requestPending)
        tryCompare(msg, "visible", false)
        verify(Utils.deepFind(page, "complaintFinishedMsg").opened)
        support.signOutBtnClicked()
        compare(MainController.calls[0], "disconnectFromDevice()")
        tryVerify(function () { return find("mainstackLayout") === null })
    }

    function test_inactivityWhileLoginShows() {
        const before = find("stack").currentItem
        MainController.clearCalls()
        MainController.inactivityLogout()
        compare(MainController.calls[0], "disconnectFromDevice()")
        const after = find("stack").currentItem
        verify(after !== before)
        compare(Utils.typeName(after), "LoginSection")
        tryCompare(find("inactivityLogoutMsg"), "opened", true)
    }

    function test_inactivityFromMainPage() {
        logIn()
        MainController.inactivityLogout()
        tryVerify(function () { return find("mainstackLayout") === null })
        tryCompare(find("inactivityLogoutMsg"), "opened", true)
    }

    // A settings save that failed shows its message over the login and over the main page.
    function test_settingsSaveFailureShows() {
        const msg = find("settingsSaveFailedMsg")
        compare(msg.opened, false)
        compare(msg.secondaryInfo, "The settings could not be saved. The change applies until the application is closed.")
        MainController.settingsSaveFailed()
        tryCompare(msg, "opened", true)
        msg.close()
        tryCompare(msg, "opened", false)
        logIn()
        MainController.settingsSaveFailed()
        tryCompare(msg, "opened", true)
    }

    // The loader's finding shows over the login and over the main page: the cause, that nothing
    // is written, the file kept (or, without one, its folder) and the copy of its last migration.
    function test_databaseProblemShows_data() {
        const folder = "/home/u/.local/share/zenvara-companion/patients/Databases"
        const file = folder + "/1fc772e13bdba3fa5e142a8e26d9c21c.sqlite"
        const notWritten = "Nothing is written to it: results are not copied and changes are not saved until the "
                + "application is started again with a usable database."
        return [
            { tag: "damaged, with its backup", loggedIn: false,
              problem: { cause: "damaged", file: file, folder: folder, backup: file + ".pre_002.bak" },
              primary: "The patient database is damaged.",
              secondary: notWritten + "\nThe file was kept as it is: " + file
                         + "\nThe copy made before its last update: " + file + ".pre_002.bak" },
            { tag: "newer, on the main page", loggedIn: true,
              problem: { cause: "newer", file: file, folder: folder, backup: "" },
              primary: "The patient database was made by a newer version of the Companion App.",
              secondary: notWritten + "\nThe file was kept as it is: " + file },
            { tag: "read-only folder, no file", loggedIn: false,
              problem: { cause: "readOnly", file: "", folder: folder, backup: "" },
              primary: "The patient database or its folder is read-only.",
              secondary: notWritten + "\nFolder: " + folder },
            { tag: "in use", loggedIn: true,
              problem: { cause: "inUse", file: file, folder: folder, backup: "" },
              primary: "The patient database is in use by another program.",
              secondary: "Results are not copied and changes are not saved until the other program lets it go; the "
                         + "application tries again on its own and uses it as soon as it is free."
                         + "\nThe file was kept as it is: " + file },
            { tag: "a link", loggedIn: false,
              problem: { cause: "linked", file: file, folder: folder, backup: "" },
              primary: "The patient database or its folder is a link to another place.",
              secondary: notWritten + "\nThe file was kept as it is: " + file },
            { tag: "not a database", loggedIn: false,
              problem: { cause: "notADatabase", file: file, folder: folder, backup: "" },
              primary: "The patient database file is not a database.",
              secondary: notWritten + "\nThe file was kept as it is: " + file },
            { tag: "not migrated", loggedIn: false,
              problem: { cause: "notMigrated", file: file, folder: folder, backup: file + ".pre_002.bak" },
              primary: "The patient database could not be opened or brought up to date.",
              secondary: notWritten + "\nThe file was kept as it is: " + file
                         + "\nThe copy made before its last update: " + file + ".pre_002.bak" }
        ]
    }

    function test_databaseProblemShows(data) {
        const msg = find("databaseProblemMsg")
        compare(msg.opened, false)
        if (data.loggedIn)
            logIn()
        MainController.databaseProblem = data.problem
        tryCompare(msg, "opened", true)
        compare(msg.primaryInfo, data.primary)
        compare(msg.secondaryInfo, data.secondary)
    }

    // A file another program held is used once it lets go: the message goes by itself.
    function test_databaseInUseMessageGoesOnceFree() {
        const msg = find("databaseProblemMsg")
        MainController.databaseProblem = { cause: "inUse", file: "/f.sqlite", folder: "/", backup: "" }
        tryCompare(msg, "opened", true)
        MainController.databaseProblem = ({})
        tryCompare(msg, "opened", false)
    }

    // A screening file of the start that could not be used whole is said, the kept file named.
    function test_screeningFileProblemShows_data() {
        const guideline = '{"id": "Mine", "name": "Mine", "selected": true, "riskFactors": []}'
        return [
            { tag: "cut", content: '{"refraction": {"active": true, "guidelines": [',
              text: "Your screening guidelines could not be read; the built-in ones are in use; your file is kept as "
                    + "screening.json.bak" },
            { tag: "one guideline of the wrong type", content: '{"refraction": {"active": true, "guidelines": ['
                    + guideline + ', {"id": "Bad", "selected": "yes"}]}}',
              text: "Some of your screening guidelines could not be read and were left out; the others are in use; "
                    + "your file is kept as screening.json.bak" }
        ]
    }
    function test_screeningFileProblemShows(data) {
        const msg = find("screeningProblemMsg")
        compare(msg.opened, false)
        try {
            verify(TestSupport.loadScreeningFile(data.content))
            tryCompare(msg, "opened", true)
            compare(msg.secondaryInfo, data.text)
        } finally {
            verify(TestSupport.restoreScreening())
        }
        compare(ZvScreening.loadProblem, "")
    }

    function test_refusedLanguageDownloadShows() {
        logIn()
        MainController.languageDownloadRefused()
        tryCompare(find("languageRefusedMsg"), "opened", true)
        compare(find("languageRefusedMsg").secondaryInfo,
                "The interface texts downloaded from the cloud could not be used; the installed texts stay in use.")
    }

    // A problem found before the window was made shows as it opens; none shows nothing.
    function test_databaseProblemFoundBeforeTheWindow() {
        compare(find("databaseProblemMsg").opened, false)
        window.destroy()
        MainController.databaseProblem = { cause: "damaged", file: "/f.sqlite", folder: "/", backup: "" }
        window = createWindow(1080)
        tryCompare(find("databaseProblemMsg"), "opened", true)
    }

    function test_quickStartGuide_data() {
        return [
            { tag: "windows, due", os: "Windows 10 Version 22H2", value: 1, shown: true },
            { tag: "windows, not due", os: "Windows 11 Version 23H2", value: 0, shown: false },
            { tag: "linux, due", os: "Debian GNU/Linux 12 (bookworm)", value: 1, shown: false },
        ]
    }

    function test_quickStartGuide(data) {
        ShellTestSupport.setOsName(data.os)
        logIn()
        const records = find("patientLogSection").currentItem
        compare(records.__title, "RecordsPage")
        records.sendQuickstart(data.value)
        compare(find("quickStart").visible, data.shown)
    }
}
