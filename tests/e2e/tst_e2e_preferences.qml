import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/components/HamburgerMenu/MenuPageRules.js" as Rules
import "../qml/ShellTestUtils.js" as Utils

// The menu's export and unit pages on the real controller: the text export of the connected
// page against a simulated keratometry device (two right-eye tests, one left-eye test with a
// keratometry error) written through the page's host, and changes of unit options from a
// stored result's detailed page and from the synchronised series' patient page, each stored in
// settings.ini and shown in the new rounding. Each page is
// created on its host's menu as the menu pushes it, its outcome re-emitted by the menu.
TestCase {
    id: testCase
    name: "E2EPreferences"
    when: windowShown
    width: 1200
    height: 1000

    ListModel { id: languageOptions }
    ListModel { id: noPrescription; dynamicRoles: true }
    ListModel { id: storedResult; dynamicRoles: true }

    SignalSpy {
        id: databaseReady
        target: MainController
        signalName: "databaseUpdated"
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    function settingsIni() {
        return E2E.readFile(MainController.getPatientsDir() + "/../settings/settings.ini")
    }

    // The [DISPLAY_CONFIGURATION] group of settings.ini as key -> value.
    function displayGroup() {
        const out = {}
        let inGroup = false
        for (const line of settingsIni().split(/\r?\n/)) {
            if (line.startsWith("["))
                inGroup = line === "[DISPLAY_CONFIGURATION]"
            else if (inGroup && line.indexOf("=") > 0)
                out[line.substring(0, line.indexOf("="))] = line.substring(line.indexOf("=") + 1)
        }
        return out
    }

    function pushPage(menu, document, properties) {
        const component = Qt.createComponent(document)
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, menu, properties)
    }

    function test_1_textExportFromTheConnectedPage() {
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database is ready")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 1000, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const discovery = section.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000, "no row of " + mac)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        const page = section.currentItem

        // The menu of the page's bar holds the device's groups: 2 right-eye tests, 1 left-eye test.
        const menu = find(page.header, "connectedMenu")
        tryVerify(() => {
            const g = menu.resultsGrouped
            return g && g.length === 1 && g[0].nRightTests === 2 && g[0].nLeftTests === 1
        }, 15000, "the device's results reach the menu")
        compare(menu.deviceModel, 1)

        const exportPage = pushPage(menu, "qrc:/components/HamburgerMenu/ExportToTextFileMenu.qml", {
            "width": 360, "height": 415, "resultsGrouped": menu.resultsGrouped, "eyeNotation": menu.displayOptions.eyeNotation,
            "keratometryUnit": menu.displayOptions.keratometryUnit })
        exportPage.exportedToTextFile.connect((fileName, content) => menu.exportedToTextFile(fileName, content))

        // The page stands where the menu's pane would float over the page: press its button directly.
        find(exportPage, "generateBtn").clicked()
        const dialog = find(exportPage, "exportTextFileDialog")
        tryVerify(() => E2E.fileDialog().open, 5000, "no save dialog")
        verify(dialog.opened)
        const state = E2E.fileDialog()
        compare(state.title, HvLanguage.translatedText.PatientRecord.ExportToText)
        compare(state.acceptText, "Save")
        compare(state.folder, E2E.documentsFolder())
        compare(state.name, "results.txt")
        // The user types a name with a blank and an accent, without its suffix, and saves with
        // one click.
        const path = E2E.documentsFolder() + "/export résumé.txt"
        verify(E2E.typeInFileDialog("export résumé"))
        verify(E2E.fileDialog().acceptEnabled, "the save button stays grey after a typed name")
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !dialog.opened, 5000, "one click did not save")
        const done = find(page, "exportedMsg")
        tryCompare(done, "opened", true, 5000)
        compare(done.secondaryInfo, HvLanguage.translatedText.Messages.ExportedToMsg.replace("%1", path))
        done.okButtonClicked()

        // The file holds what the builder makes of the first test of each eye.
        const g = menu.resultsGrouped[0]
        const od = g.rightResults.get(0)
        const os = g.leftResults.get(0)
        const expected = Rules.buildText({ "row": od, "label": Rules.entryLabel("Test", 2, 2, od.dateTime) },
                                         { "row": os, "label": Rules.entryLabel("Test", 1, 1, os.dateTime) },
                                         menu.displayOptions.eyeNotation, menu.displayOptions.keratometryUnit, HvLanguage.translatedText)
        const written = E2E.readFile(path)
        compare(written, expected)
        compare(written, exportPage.__content)
        const lines = written.split("\n")
        compare(lines[3], "OD Test 2/2")
        verify(lines.indexOf("OS Test 1/1") > 0)
        // The left-eye test failed its keratometry with code 3.
        verify(lines.indexOf(HvLanguage.translatedText.PatientRecord.KeraError3) > 0)
        verify(!find(page, "errorMsg").opened)

        // Into a folder that does not exist: nothing is written and the page says so.
        // (The dialog's choice, as the dialog hands it on.)
        exportPage.exportedToTextFile(fileUrl(E2E.temporaryPath("missing") + "/export.txt"), exportPage.__content)
        const error = find(page, "errorMsg")
        tryCompare(error, "opened", true, 5000)
        compare(error.secondaryInfo, HvLanguage.translatedText.Messages.ExportFailedMsg)
        error.close()
        compare(E2E.violations(), [])
    }

    function test_2_unitOptionsOfAStoredResult() {
        HvLanguage.updateLanguage("EN")
        compare(displayGroup()["DIOPTER_PRECISION"], "0")
        storedResult.clear()
        const terms = { "s": -0.88, "c": -0.37, "a": 12, "se": -1.07, "spotSize": 4.5, "measureMode": 1,
                        "kErrorType": 0 }
        for (let i = 3; i <= 20; ++i)
            terms["zk" + i] = 0
        storedResult.append(terms)
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DetailedResults.qml")
        compare(component.status, Component.Ready, component.errorString())
        const page = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "result": storedResult, "eye": "OD", "patientId": 3, "studyId": "P-3",
            "date": "14/03/2025 10:20:30", "deviceModel": false, "test": 1, "nTest": 1,
            "subjectiveRefraction": noPrescription, "currentGlasses": noPrescription, "isDevicePage": false,
            "zernikesFromShadow": false, "language": "EN", "languageOptions": languageOptions })
        // The stored options: quarter diopters, axes to 5 degrees.
        tryCompare(page, "__s", -1, 5000)
        compare(page.__a, 10)

        const menu = find(page, "hamburgerMenu")
        const unitsPage = pushPage(menu, "qrc:/components/HamburgerMenu/UnitDisplayOptionsPopUp.qml", {
            "width": 360, "height": 500, "displayOptions": menu.displayOptions, "deviceModel": menu.deviceModel,
            "deviceConnected": menu.deviceConnected })

        // 0.01 D, then axes to 1 degree.
        mouseClick(find(find(unitsPage, "diopterPrecisionSection"), "option3Rect"))
        mouseClick(find(find(unitsPage, "axisPrecisionSection"), "option1Rect"))
        tryCompare(page, "__s", -0.88, 5000)
        compare(page.__a, 12)
        const stored = displayGroup()
        compare(stored["DIOPTER_PRECISION"], "2")
        compare(stored["AXIS_PRECISION"], "0")
        compare(stored["CYL_NOTATION"], "0")
        compare(stored["KERATOMETRIC_INDEX"], "3")
        compare(stored["MATCH_CURRENT_DEVICE"], "0")
    }

    // The same options from the patient page of the series the connected page synchronised: the
    // page's own host stores them and shows the series in the new rounding.
    function test_3_unitOptionsOfThePatientPage() {
        HvLanguage.updateLanguage("EN")
        const serial = "K3100017"
        tryVerify(() => MainController.getResultsForEye("OD", 1, serial, 1).length === 2, 10000,
                  "the synchronised series is stored")
        const component = Qt.createComponent("qrc:/navigation_sections/PatientLogSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const log = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 1000, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 5000)
        log.currentItem.recordSelected("", 1, 0, serial, 1, "Results")
        tryVerify(() => log.currentItem && Utils.deepFind(log.currentItem, "topNavBarPatient") !== null, 5000)
        const page = log.currentItem
        tryVerify(() => page.__orderedResults.length === 1 && page.__orderedResults[0].nRightTests === 2, 5000)
        const shown = () => {
            const rows = page.__orderedResults[0].rightResults
            return [0, 1].map(i => ({ "s": Number(rows.get(i).s), "c": Number(rows.get(i).c),
                                      "a": Number(rows.get(i).a), "se": Number(rows.get(i).se) }))
        }
        // The options the previous case stored: 0.01 D, axes to 1 degree.
        compare([page.displayOptions.diopterPrecision, page.displayOptions.axisPrecision], [2, 0])
        compare(shown(), [{ "s": -0.5, "c": -0.5, "a": 70, "se": -0.75 },
                          { "s": -0.25, "c": -0.25, "a": 35, "se": -0.38 }])

        // The menu's own unit options page: its button, then the entry.
        const menu = find(page, "patientMenu")
        tryCompare(log, "busy", false)
        waitForRendering(menu)
        mouseClick(find(menu, "menuButton"))
        verify(menu.paneOpen)
        tryCompare(menu.stackView, "busy", false)
        waitForRendering(menu)
        mouseClick(find(menu.stackView.get(0), "unitDisplayOptionsEntry"))
        tryCompare(menu.stackView, "busy", false)
        const unitsPage = menu.stackView.currentItem
        verify(unitsPage.isUnitDisplayOptionsPage === true)

        // Quarter diopters, then axes to 10 degrees.
        mouseClick(find(find(unitsPage, "diopterPrecisionSection"), "option1Rect"))
        mouseClick(find(find(unitsPage, "axisPrecisionSection"), "option3Rect"))
        tryCompare(page.displayOptions, "diopterPrecision", 0, 5000)
        tryCompare(page.displayOptions, "axisPrecision", 2, 5000)
        const stored = displayGroup()
        compare(stored["DIOPTER_PRECISION"], "0")
        compare(stored["AXIS_PRECISION"], "2")
        compare(stored["MATCH_CURRENT_DEVICE"], "0")
        // The second right-eye test: its spherical equivalent to the quarter, its axis to 10 degrees.
        tryVerify(() => shown()[1].a === 40, 5000, JSON.stringify(shown()))
        compare(shown(), [{ "s": -0.5, "c": -0.5, "a": 70, "se": -0.75 },
                          { "s": -0.25, "c": -0.25, "a": 40, "se": -0.5 }])
        compare(E2E.violations(), [])
    }
}
