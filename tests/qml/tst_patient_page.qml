import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/screens/PatientLog/PatientPageRules.js" as PageRules
import "qrc:/components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "qrc:/screens/MyDeviceSection/ConnectedPageRules.js" as Rules
import "qrc:/components/PDFReport/ReportSettingsHost.js" as Host
import "qrc:/components/PDFReport/PDFReportRules.js" as PdfRules
import "ShellTestUtils.js" as Utils

// The patient page of the patient log: its rules (dates, numbering, rounding, metrics,
// grouping, ages) and the page against the fake controller, whose patient calls reach a real
// patient database holding series of an "N" and a "K" device.
Item {
    id: root
    width: 1200
    height: 900

    PatientResultsController { id: shownRules }

    TestCase {
        id: rulesCase
        name: "PatientPageRules"

        function test_dates() {
            compare(PageRules.convertToIso("05/03/2024 14:07:09"), "2024-03-05 14:07:09")
            compare(PageRules.convertToDisplay("2024-03-05 14:07:09"), "05/03/2024 14:07:09")
            compare(PageRules.convertToIso("05/03/2024 14:07"), "2024-03-05 14:07")
            // The stored form passes the counter's time stamp unchanged.
            compare(Rules.formatTimestamp("05/03/2024 14:07"), "05/03/2024 14:07")
        }

        function test_renameDecision() {
            const exists = id => id === "P-2"
            compare(PageRules.renameDecision("P-1", "P-1", exists, Rules.isEmptyId), "same")
            compare(PageRules.renameDecision("P-1", "P-2", exists, Rules.isEmptyId), "duplicate")
            compare(PageRules.renameDecision("P-1", "--", exists, Rules.isEmptyId), "empty")
            compare(PageRules.renameDecision("P-1", "P-3", exists, Rules.isEmptyId), "rename")
        }

        // The page's small decisions of a load, a report and an unlink.
        function test_loadAndRequestRules() {
            for (const c of [["-", ""], ["", ""], ["P-1", "P-1"], [undefined, ""]])
                compare(PageRules.plainStudyId(c[0]), c[1], String(c[0]))
            verify(PageRules.anyKeratometrySeries([{ "serialNumber": "N1" }, null, { "serialNumber": "K2" }]))
            verify(!PageRules.anyKeratometrySeries([{ "serialNumber": "N1" }, {}, { "serialNumber": null }]))
            compare(PageRules.seriesKeys([{ "patientId": "3", "serialNumber": "N1", "resetIndex": "1" },
                                          { "patientId": 4, "resetIndex": 0 }]),
                    [{ "patientId": 4, "serialNumber": "", "resetIndex": 0 },
                     { "patientId": 3, "serialNumber": "N1", "resetIndex": 1 }])
            const page = PageRules.groupingPage({ "diopterPrecision": 1, "axisPrecision": 2, "cylinderNotation": 0,
                                                  "keratometryIndex": 3 }, 2, 1.5, 0)
            compare(page.deviceModel, 2)
            compare(PageRules.groupingSignature(page), "[1,2,0,3,2,1.5,0]")
            verify(PageRules.groupingSignature(page) !== PageRules.groupingSignature(
                       PageRules.groupingPage(page, 2, 1.5, 0.5)), "a prism changes the grouping")
            compare(Host.reportSettings({ "storeName": "Shop", "visualExamHandle1": "2", "visualExamHandle2": 3 }),
                    { "storeName": "Shop", "storeAddress": "", "storeLogoDir": "", "visualExamHandle1": 2,
                      "visualExamHandle2": 3, "customMessage": "", "customMessageCheck": 0 })
            const own = [7, "N7", 0]
            for (const c of [[[3, "N1", "1"], [3, "N1", 1]], [[3, "", 1], own], [[3, null, 1], own],
                             [[undefined, undefined, undefined], own]])
                compare(PageRules.unassignSeries(c[0], own), c[1], JSON.stringify(c[0]))
        }

        function test_ages() {
            compare(Rows.getPatientAgeMonths("15/03/2020", new Date(2025, 2, 14)), 59)
            compare(Rows.getPatientAgeMonths("15/03/2020", new Date(2025, 2, 15)), 60)
            compare(Rows.getPatientAgeMonths("31/01/2024", new Date(2024, 3, 30)), 2)
        }
    }

    TestCase {
        id: pageCase
        name: "PatientPage"
        when: windowShown

        ListModel { id: languageOptions }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        Component {
            id: componentRows
            ListModel {
                ListElement { key: "patient"; checked: true; visible: true; valid: true }
                ListElement { key: "refraction"; checked: true; visible: true; valid: true }
                ListElement { key: "keratometry"; checked: false; visible: true; valid: true }
                ListElement { key: "va"; checked: false; visible: true; valid: true }
                ListElement { key: "maps"; checked: true; visible: true; valid: true }
                ListElement { key: "zernike"; checked: false; visible: true; valid: true }
                ListElement { key: "screening"; checked: false; visible: true; valid: true }
            }
        }

        function store(serial, patientId, reset, eye, number, datetime, extra) {
            verify(MainController.addFakeResult(Object.assign({
                "device_serial_number": serial, "patient_id": patientId, "reset_index": reset, "eye": eye,
                "measurement_number": number, "datetime": datetime, "measure_mode": 1, "softwareVersion": "8.1.0",
                "sphere": -1.25, "cylinder": -0.5, "axis": 90, "se": -1.5 }, extra || {})))
        }

        // Series N100/3/1 (two right, one left) and K200/5/0 (one each eye, a day later).
        function seed() {
            store("N100", 3, 1, "OD", 1, "14/03/2025 10:20")
            store("N100", 3, 1, "OD", 2, "14/03/2025 10:22")
            store("N100", 3, 1, "OS", 3, "14/03/2025 10:21")
            store("K200", 5, 0, "OD", 1, "15/03/2025 09:00")
            store("K200", 5, 0, "OS", 2, "15/03/2025 09:01")
        }

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function init() {
            MainController.bluetoothStatus = 0
            MainController.deviceShadow = "{}"
            MainController.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                                  "MatchCurrentDevice": 0, "VaNotation": 0 }
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": true }
            MainController.createPatientFails = false
            MainController.exportSucceeds = true
            MainController.settingsSent = true
            MainController.logoCopied = true
            MainController.nextPdfJobId = 7
            MainController.resetPatients()
            seed()
            MainController.clearCalls()
            ViewportStore.updateScreenType(1200, 900)
        }

        function createPage(properties) {
            const component = Qt.createComponent("qrc:/screens/PatientLog/PatientPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, testCase.parent, Object.assign({
                "headerSelected": "Results", "studyID": "", "patientId": 3, "serialNumber": "N100", "resetIndex": 1,
                "language": "EN", "languageOptions": languageOptions, "active": true }, properties || {}))
            verify(page !== null)
            return page
        }

        readonly property var testCase: pageCase

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        function loads() {
            return calls("getAllPatients(").length
        }

        function panel(page) {
            return Utils.deepFind(page, "patientInfoLoader").item
        }

        // The compact table gives the objects the per-eye maps give, key for key, type for type and
        // in the same key order (a row of missing values too), series in the order given.
        function test_resultsTable() {
            store("N100", 3, 1, "OD", 4, "14/03/2025 10:25", { "sphere": null, "axis": "91", "k1_mm": 7.5 })
            const series = [{ "patientId": 5, "serialNumber": "K200", "resetIndex": 0 },
                            { "patientId": 8, "serialNumber": "N100", "resetIndex": 1 },
                            { "patientId": 3, "serialNumber": "N100", "resetIndex": 1 }]
            const table = MainController.getResultsTable(series)
            const rows = {}
            for (const eye of ["OD", "OS"]) {
                let expected = []
                for (const s of series)
                    expected = expected.concat(MainController.getResultsForEye(eye, s.patientId, s.serialNumber,
                                                                                s.resetIndex))
                rows[eye] = shownRules.patientRowsOfTable(table, eye)
                compare(rows[eye].length, expected.length)
                for (let i = 0; i < expected.length; ++i) {
                    compare(Object.keys(rows[eye][i]), Object.keys(expected[i]))
                    for (const key in expected[i])
                        verify(rows[eye][i][key] === expected[i][key], eye + " " + i + " " + key)
                }
            }
            compare(rows.OD.map(r => r.goodResultNumber), [1, 4, 2, 1])
            compare(rows.OS.length, 2)
        }

        function test_startUpLoads_data() {
            return [{ tag: "own units", match: 0, loads: 3 }, { tag: "device units", match: 1, loads: 2 }]
        }

        function test_startUpLoads(data) {
            const options = MainController.unitDisplayOptions
            options.MatchCurrentDevice = data.match
            MainController.unitDisplayOptions = options
            const page = createPage()
            compare(loads(), data.loads)
            compare(page.__deviceConnected, false)
            compare(page.__screeningEnabled, true, "the stored switches apply without a device")
            compare(page.studyID, "")
            compare(page.__studyID, "-")
            compare(page.__subjectiveRefraction.count, 8)
            compare(page.__subjectiveRefraction.get(0).OD, "-")
            compare(page.__eyeHealthConditions.count, 0)
            compare(page.__patientAddress.City, "-")
            compare(page.__orderedResults.length, 1)
            compare(page.__date, "14/03/2025 10:22")
            // One load per device state, per database update; none on returning with device units.
            MainController.clearCalls()
            MainController.deviceShadowUpdated()
            compare(loads(), 1)
            MainController.databaseUpdated()
            compare(loads(), 2)
            page.active = false
            page.active = true
            compare(loads(), data.match === 1 ? 2 : 3)
        }

        // A connected device on old firmware switches screening off and blocks every switch.
        function test_oldFirmware() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceShadow = JSON.stringify({ "softwareVersion": "7.9.9", "settings": {
                "screening_mode": true, "screening_pop_up": true }, "screening_cfg": {} })
            const page = createPage()
            compare(page.__deviceConnected, true)
            compare(page.__screeningVersionValid, false)
            compare(page.__screeningEnabled, false)
            const bar = Utils.deepFind(page, "topNavBarPatient")
            compare(bar.screeningInteractionEnabled, false)
            bar.menu.screeningConfigurationChanged(true)
            verify(Utils.deepFind(page, "screeningVersionBlockedMsg").opened)
            compare(calls("updateSettings("), [])
            compare(calls("setScreeningConfiguration("), [])
        }

        // A new device firmware takes the device's switches over; a refused setting keeps the
        // old mode and warns; an empty device configuration is not handed to the engine.
        function test_deviceScreening() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceShadow = JSON.stringify({ "softwareVersion": "8.1.0", "settings": {
                "screening_mode": false, "screening_pop_up": true }, "screening_cfg": {} })
            const page = createPage()
            compare(page.__screeningVersionValid, true)
            compare(page.__screeningEnabled, false)
            verify(calls("setScreeningConfiguration(false,true)").length > 0)
            const bar = Utils.deepFind(page, "topNavBarPatient")
            MainController.settingsSent = false
            bar.menu.screeningConfigurationChanged(true)
            compare(page.__screeningEnabled, false)
            const warning = Utils.deepFind(page, "errorMsg")
            verify(warning.opened)
            compare(warning.msgType, 4)
            warning.close()
            MainController.settingsSent = true
            MainController.logoCopied = true
            bar.menu.screeningConfigurationChanged(true)
            compare(page.__screeningEnabled, true)
            compare(calls("updateSettings("), ["updateSettings(screening_mode,true)", "updateSettings(screening_mode,true)"])
            MainController.deviceShadow = "not json"
            page.loadShadowUnits()
            compare(page.__softwareVersion, "8.1.0", "an unreadable state leaves the values")
        }

        function storedId(serial, patientId, reset) {
            return MainController.getStudyIdForPatient(serial, patientId, reset)
        }

        // The study-ID table of a result record.
        function test_studyIdTable() {
            const page = createPage()
            const input = () => panel(page).idTextInput
            // Create with an empty field: a generated patient, no question.
            input().text = ""
            page.updateStudyId("Create patient", 0)
            compare(storedId("N100", 3, 1), "00001")
            compare(page.studyID, "00001")
            compare(page.__studyID, "00001")
            // The same ID confirmed: nothing.
            MainController.clearCalls()
            input().text = "00001"
            page.updateStudyId("00001", -1)
            compare(calls("assignResultToPatient("), [])
            compare(Utils.deepFind(page, "reassignMsg").opened, false)
            // A new ID ended with Return: created and tied as by the create row, after the question.
            input().text = "N-9"
            page.updateStudyId("N-9", -1)
            compare(Utils.deepFind(page, "createPatientMsg").opened, false)
            const moved = Utils.deepFind(page, "reassignMsg")
            verify(moved.opened)
            moved.okButtonClicked()
            verify(MainController.studyIdExistsInPatients("N-9"))
            compare(storedId("N100", 3, 1), "N-9")
            // A failed creation links nothing.
            MainController.clearCalls()
            MainController.createPatientFails = true
            input().text = "NEW-1"
            page.updateStudyId("Create patient", 0)
            const question = Utils.deepFind(page, "reassignMsg")
            verify(question.opened)
            question.okButtonClicked()
            compare(calls("assignResultToPatient("), [])
            verify(Utils.deepFind(page, "errorMsg").opened)
            compare(storedId("N100", 3, 1), "N-9")
        }

        // The reassign question answers once: Cancel keeps the link, OK moves the series.
        function test_reassignAnsweredOnce() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.addFakePatient({ "study_ID": "P-2" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            compare(page.__studyID, "P-1")
            const question = Utils.deepFind(page, "reassignMsg")
            page.updateStudyId("P-2", 2)
            page.updateStudyId("P-2", 2)
            verify(question.opened)
            question.cancelButtonClicked()
            compare(calls("assignResultToPatient("), [])
            question.okButtonClicked()
            compare(calls("assignResultToPatient("), [], "an answered question runs nothing more")
            page.updateStudyId("P-2", 2)
            question.okButtonClicked()
            compare(calls("assignResultToPatient("), ["assignResultToPatient(P-2,3,N100,1)"])
            compare(storedId("N100", 3, 1), "P-2")
            question.okButtonClicked()
            compare(calls("assignResultToPatient(").length, 1)
        }

        // Two series of one patient share a minute: a group's marker unlinks its own series, and a
        // refused unlink is shown.
        function test_unlinkTheGroupsSeries() {
            store("Q300", 7, 2, "OD", 1, "15/03/2025 09:00")
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 5, "K200", 0)
            MainController.tieSeries("P-1", 7, "Q300", 2)
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            compare(page.__orderedResults.length, 2)
            const groupOf = serial => Utils.deepFindAll(page, "dateTest").filter(
                g => g.rightResults.count > 0 && g.rightResults.get(0).serialNumber === serial)[0]
            tryVerify(() => groupOf("Q300") !== undefined && groupOf("K200") !== undefined)
            const other = page.__orderedResults.findIndex(g => g.serialNumber === "Q300") === 0 ? "K200" : "Q300"
            Utils.deepFind(groupOf(other), "unassignResultBtn").clicked()
            const question = Utils.deepFind(page, "unassignMsg")
            verify(question.opened)
            question.okButtonClicked()
            compare(storedId(other, other === "Q300" ? 7 : 5, other === "Q300" ? 2 : 0), "")
            const kept = other === "Q300" ? "K200" : "Q300"
            compare(storedId(kept, kept === "Q300" ? 7 : 5, kept === "Q300" ? 2 : 0), "P-1")
            verify(!Utils.deepFind(page, "errorMsg").opened)
            // A series that is gone meanwhile: the back end refuses, the page says so.
            verify(!page.unassignResult("15/03/2025 09:00", 9, "GONE", 1))
            verify(Utils.deepFind(page, "errorMsg").opened)
            compare(Utils.deepFind(page, "errorMsg").secondaryInfo, HvLanguage.translatedText.Messages.UnassignFailedMsg)
        }

        // A refused edit is said as on the connected page, with the text of what was refused; a
        // stored edit says nothing.
        function test_refusedWritesAreSaid_data() {
            return [
                { tag: "field", succeed: false, text: "PatientEditFailedMsg", write: page => panel(page).edited("patientName", "Bob") },
                { tag: "field stored", succeed: true, write: page => panel(page).edited("patientName", "Bob") },
                { tag: "acuity", succeed: false, text: "PatientEditFailedMsg",
                  write: page => panel(page).edited("uncorrectedVa", { "OD": "1", "OS": "", "Bino": "" }) },
                { tag: "address", succeed: false, text: "PatientEditFailedMsg",
                  write: page => panel(page).edited("patientAddress", { "AddressLine1": "Main St 1", "AddressLine2": "",
                                                                        "PostalCode": "1234", "City": "Oslo",
                                                                        "Country": "Norway" }) }
            ]
        }

        function test_refusedWritesAreSaid(data) {
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana" })
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            const error = Utils.deepFind(page, "errorMsg")
            MainController.updatesSucceed = data.succeed
            data.write(page)
            MainController.updatesSucceed = true
            compare(error.opened, !data.succeed)
            if (!data.succeed)
                compare(error.secondaryInfo, HvLanguage.translatedText.Messages[data.text])
        }

        // Patients tab: rename, duplicate, empty.
        function test_rename() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.addFakePatient({ "study_ID": "P-2" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.tieSeries("P-1", 5, "K200", 0)
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            compare(page.__orderedResults.length, 2)
            compare(page.__deviceModel, ENUMS.ZVONE_PRO_KERATOMETRY)
            compare(page.__orderedResults[0].serialNumber, "K200", "newest series first")
            page.updateStudyId("P-2", -1)
            verify(Utils.deepFind(page, "duplicatedIdMsg").opened)
            page.updateStudyId("--", -1)
            verify(Utils.deepFind(page, "emptyIdMsg").opened)
            page.updateStudyId("P-9", -1)
            compare(page.studyID, "P-9")
            compare(page.__studyID, "P-9")
            compare(storedId("K200", 5, 0), "P-9")
            compare(page.__orderedResults.length, 2)
        }

        // A database update while a field is open reloads the lists at once and hands the panel
        // the new values in place: the panel and the open field with its typed text stay.
        // Another patient re-creates the panel once the focus has left it; the field left
        // meanwhile is stored for the patient it showed.
        function test_pendingReload() {
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana" })
            MainController.addFakePatient({ "study_ID": "P-2", "patient_name": "Eva" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            const first = panel(page)
            const name = Utils.deepFind(first, "nameTextInput")
            mouseClick(name)
            verify(name.activeFocus)
            keyClick("x")
            MainController.fakeDbRows("UPDATE results SET sphere=-3 WHERE device_serial_number='N100'")
            MainController.updatePatientField("patient_occupation", "Teacher", "P-1")
            MainController.databaseUpdated()
            MainController.databaseUpdated()
            compare(page.__pendingReload, false)
            verify(panel(page) === first)
            compare(page.__orderedResults[0].rightResults.get(0).s, -3)
            compare(first.record.patientOccupation, "Teacher")
            tryCompare(Utils.deepFind(first, "occupationTextInput"), "text", "Teacher")
            compare(name.text, "Anax")
            verify(name.activeFocus)

            MainController.tieSeries("P-2", 3, "N100", 1)
            MainController.databaseUpdated()
            compare(page.__studyID, "P-2")
            compare(page.__pendingReload, true)
            verify(panel(page) === first)
            compare(name.text, "Anax")
            keyClick(Qt.Key_Return)
            compare(MainController.storedPatient("P-1").patient_name, "Anax")
            compare(MainController.storedPatient("P-2").patient_name, "Eva")
            tryCompare(page, "__pendingReload", false)
            verify(panel(page) !== first)
            compare(panel(page).record.patientName, "Eva")
            // A load that changes nothing leaves the panel (and its cards) in place.
            const second = panel(page)
            const groups = page.__orderedResults
            MainController.databaseUpdated()
            verify(panel(page) === second)
            verify(page.__orderedResults === groups)
        }

        // A new result makes its own card and a changed one shows its new values on its card; the
        // series' lists take the rows in place and the other cards stay. A series gone drops its
        // lists, a new one makes its own.
        function test_newResultKeepsTheOtherCards() {
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.tieSeries("P-1", 5, "K200", 0)
            MainController.databaseUpdated()
            const cards = () => Utils.deepFindAll(page, "resultsCard").filter(card => card.visible)
            tryVerify(() => cards().length === 5)
            const before = cards()
            const group = page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)]
            const right = group.rightResults
            const left = group.leftResults
            const other = page.__resultsGrouped[Rows.seriesKey(5, "K200", 0)].rightResults
            const leftCard = before.find(card => card.eye === "OS" && card.date.indexOf("10:21") >= 0)
            compare(leftCard.s, -1.25)

            store("N100", 3, 1, "OD", 4, "14/03/2025 10:25")
            MainController.fakeDbRows("UPDATE results SET sphere=-2 WHERE device_serial_number='N100' AND eye='OS'")
            MainController.databaseUpdated()
            tryVerify(() => cards().length === 6)
            const after = cards()
            for (const card of before)
                verify(after.indexOf(card) >= 0, "the card of " + card.eye + " " + card.date + " stays")
            const made = after.filter(card => before.indexOf(card) < 0)
            compare(made.length, 1)
            compare(made[0].eye, "OD")
            verify(made[0].date.indexOf("10:25") >= 0, made[0].date)
            compare(leftCard.s, -2)
            const now = page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)]
            verify(now.rightResults === right, "the series' right list takes the new row")
            verify(now.leftResults === left)
            compare(right.count, 3)
            compare(right.get(0).s, -1.25)
            compare(left.get(0).s, -2)
            verify(page.__resultsGrouped[Rows.seriesKey(5, "K200", 0)].rightResults === other)
            compare(right.get(0).goodResultNumber, 3) // numbered anew, newest first

            MainController.fakeDbRows("DELETE FROM results WHERE device_serial_number='K200'")
            MainController.databaseUpdated()
            tryVerify(() => cards().length === 4)
            verify(page.__resultsGrouped[Rows.seriesKey(5, "K200", 0)] === undefined)
            verify(page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)].rightResults === right)
        }

        Component {
            id: probeComponent
            QtObject {
                Component.onDestruction: pageCase.probesGone++
            }
        }
        property int probesGone: 0

        // A load that regroups the results keeps none of the groups before the last: each
        // group's list getters used to hold the group of the load before, so every group the
        // page ever made stayed alive.
        function test_regroupingKeepsNoEarlierGroups() {
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.databaseUpdated()
            tryVerify(() => page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)] !== undefined)
            probesGone = 0
            Object.defineProperty(page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)], "__probe",
                                  { "value": probeComponent.createObject(null) })
            for (let n = 4; n <= 6; ++n) {
                store("N100", 3, 1, "OD", n, "14/03/2025 10:" + (20 + n))
                MainController.databaseUpdated()
            }
            compare(page.__resultsGrouped[Rows.seriesKey(3, "N100", 1)].rightResults.count, 5)
            // The engine skips a collection asked for while it is making objects: asked again.
            for (let i = 0; i < 20 && probesGone === 0; ++i) {
                gc()
                wait(10)
            }
            compare(probesGone, 1)
        }

        // Each panel field reaches its column; the correction flag as "1" and "0".
        function test_fieldColumns_data() {
            return [
                { tag: "birthday", key: "patientBirthday", value: "15/03/2020", column: "patient_birthday" },
                { tag: "gender", key: "patientGender", value: "F", column: "patient_gender" },
                { tag: "name", key: "patientName", value: "Ana Ruiz", column: "patient_name" },
                { tag: "ethnicity", key: "patientEthnicity", value: "E", column: "patient_ethnicity" },
                { tag: "occupation", key: "patientOccupation", value: "O", column: "patient_occupation" },
                { tag: "grade", key: "patientStudentCurrentGrade", value: "4", column: "patient_student_current_grade" },
                { tag: "qualification", key: "patientAcademicQualification", value: "Q", column: "patient_academic_qualification" },
                { tag: "phone", key: "patientPhone", value: "555", column: "patient_phone" },
                { tag: "email", key: "patientEmail", value: "a@b.c", column: "patient_email" },
                { tag: "organisation", key: "organizationName", value: "Org", column: "organization_name" },
                { tag: "site", key: "organizationSite", value: "Site", column: "organization_site" },
                { tag: "other conditions", key: "otherEyeHealthConditions", value: "x", column: "other_eye_health_conditions" },
                { tag: "comments", key: "additionalComments", value: "hello", column: "additional_comments" },
                { tag: "correction on", key: "correctionGiven", value: true, column: "correction_given", stored: "1" },
                { tag: "correction off", key: "correctionGiven", value: false, column: "correction_given", stored: "0" },
            ]
        }

        function test_fieldColumns(data) {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            const before = loads()
            panel(page).edited(data.key, data.value)
            const stored = data.stored !== undefined ? data.stored : data.value
            compare(MainController.storedPatient("P-1")[data.column], stored)
            compare(loads(), before + 1)
        }

        // The popup lists the unassigned series, filters on open and per keystroke, reports one
        // choice and keeps its filter.
        function test_addResultPopup() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            const popup = Utils.deepFind(page, "addResultPopup")
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": popup, "signalName": "recordAssigned" })
            MainController.clearCalls()
            Utils.deepFind(page, "testResults").addResultBtnClicked()
            tryCompare(popup, "opened", true)
            compare(calls("getUnassignedFilteredRecords("), ["getUnassignedFilteredRecords()"])
            compare(popup.__myDeviceRecords.count, 1)
            compare(popup.__myDeviceRecords.get(0).serialNumber, "K200")
            const search = Utils.deepFind(popup.contentItem, "addResultSearch")
            search.searchTextChanged("zz")
            compare(popup.__myDeviceRecords.count, 0)
            verify(Utils.deepFind(popup.contentItem, "noRecordsTxt").visible)
            search.searchTextChanged("k2")
            compare(popup.__myDeviceRecords.count, 1)
            compare(calls("getUnassignedFilteredRecords(").length, 3)
            tryVerify(() => Utils.deepFindAll(popup.contentItem, "addResultRecord0").length > 0)
            const record = Utils.deepFindAll(popup.contentItem, "addResultRecord0")[0]
            record.clicked()
            compare(spy.count, 1)
            compare([spy.signalArguments[0][0], spy.signalArguments[0][1], spy.signalArguments[0][2]], [5, "K200", 0])
            tryCompare(popup, "opened", false)
            compare(storedId("K200", 5, 0), "P-1")
            compare(page.__orderedResults.length, 2)
            popup.open()
            tryCompare(popup, "opened", true)
            compare(popup.filter, "k2")
            compare(calls("getUnassignedFilteredRecords(").slice(-1), ["getUnassignedFilteredRecords(k2)"])
            compare(popup.__myDeviceRecords.count, 0)
            popup.close()
        }

        // Unlink detaches the series of the shown date's group.
        function test_unlink() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            Utils.deepFind(page, "testResults").unassignResultBtnPressed(page.__date, "3", "N100", "1")
            const question = Utils.deepFind(page, "unassignMsg")
            compare(Utils.deepFind(page, "testResults").studyId, "P-1")
            question.cancelButtonClicked()
            compare(storedId("N100", 3, 1), "P-1")
            Utils.deepFind(page, "testResults").unassignResultBtnPressed(page.__date, "3", "N100", "1")
            question.okButtonClicked()
            compare(calls("unassignResult("), ["unassignResult(14/03/2025 10:22,3,N100,1)"])
            compare(storedId("N100", 3, 1), "")
            compare(page.__studyID, "-")
            compare(Utils.deepFind(page, "testResults").studyId, "", "no unlink without a patient")
        }

        function test_topBar_data() {
            return [
                { tag: "results, wide", header: "Results", width: 1200, title: "Result record", serial: "Serial no. N100", height: 110 },
                { tag: "patients, narrow", header: "Patients", width: 800, title: "Patient record", serial: "", height: 135 },
                { tag: "other, small", header: "Other", width: 500, title: "Patient record", serial: "", height: 135 },
            ]
        }

        function test_topBar(data) {
            ViewportStore.updateScreenType(data.width, 900)
            const page = createPage({ "headerSelected": data.header })
            const bar = Utils.deepFind(page, "topNavBarPatient")
            compare(Utils.deepFind(bar, "titleTxt").text, data.title)
            compare(Utils.deepFind(bar, "serialNumberTxt").text, data.serial)
            compare(Utils.deepFind(bar, "serialLine").height, 25)
            compare(bar.height, data.height)
            ViewportStore.updateScreenType(data.width > 1050 ? 800 : 1200, 900)
            compare(bar.height, data.width > 1050 ? 135 : 110)
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": page, "signalName": "backToRecords" })
            mouseClick(Utils.deepFind(bar, "backArea"))
            compare(spy.count, 1)
        }

        function report(page, od, os) {
            const bar = Utils.deepFind(page, "topNavBarPatient")
            const components = createTemporaryObject(componentRows, pageCase)
            bar.menu.generatePdfReport(PdfRules.reportChoice(od, os, true, PdfRules.sectionChoice(components), {
                "pdfPath": "/tmp/r.pdf", "jpgPaths": ["/tmp/r1.jpg"], "dicomPath": "/tmp/r.dcm", "needPDF": true,
                "needJPG": false, "needDicom": true, "dicomWithPDF": false, "dicomWithJPG": true, "pageCount": 3
            }))
        }

        // The request by name; the usage counter counts the chosen rows, left eye first.
        function test_reportRequest() {
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana", "patient_birthday": "15/03/2020",
                                            "subjective_sphere_right": "-1.00", "glasses_va_far_left": "0.8",
                                            "eye_health_conditions": "Glaucoma", "correction_given": "1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.tieSeries("P-1", 5, "K200", 0)
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            MainController.clearCalls()
            // Right eye: K200's one row, then N100's newest and oldest; number 3 is N100's oldest.
            report(page, 3, 1)
            const r = MainController.lastReportRequest
            const patient = r.patient
            compare([patient.patientName, patient.studyID, patient.patientBirthday], ["Ana", "P-1", "15/03/2020"])
            compare(patient.eyeHealthConditions.length, 10)
            compare(patient.eyeHealthConditions[4], { "key": "Glaucoma", "checked": true })
            compare(patient.correctionGiven, true)
            compare([r.selectedOD.serialNumber, r.selectedOD.dateTime, r.selectedOD.goodResultNumber],
                    ["N100", "14/03/2025 10:20", 1])
            compare([r.selectedOS.serialNumber, r.selectedOS.dateTime], ["K200", "15/03/2025 09:01"])
            compare(patient.subjectiveRefraction.length, 8)
            compare(patient.subjectiveRefraction[0].OD, "-1.00")
            compare(patient.currentGlasses[7].OS, "0.8")
            compare([r.pdfPath, r.jpgPaths, r.dicomPath], ["/tmp/r.pdf", ["/tmp/r1.jpg"], "/tmp/r.dcm"])
            compare(r.sections, { "patient": true, "refraction": true, "keratometry": false, "va": false, "maps": true,
                                  "zernike": false, "screening": false })
            compare([r.useSubjRefr, r.needPDF, r.needJPG, r.needDicom, r.dicomWithPDF, r.dicomWithJPG],
                    [true, true, false, true, false, true])
            compare([r.vaNotation, r.cylinderNotation].every(n => typeof n === "number"), true)
            verify(!("pageCount" in r) && !("odSelection" in r))
            compare(calls("updatePdfCounter("), ["updatePdfCounter(5,K200,0,15/03/2025 09:01,OS,1,8.1.0)",
                                                 "updatePdfCounter(3,N100,1,14/03/2025 10:20,OD,1,8.1.0)"])
            compare(MainController.fakeDbRows("SELECT pdf_counter FROM results WHERE device_serial_number='N100' "
                                              + "AND measurement_number=1")[0].pdf_counter, 1)
            compare(Utils.deepFind(page, "topNavBarPatient").pdfJobId, 7)

            // Without a patient: "-" everywhere, no conditions; one eye only.
            store("N300", 8, 0, "OD", 1, "16/03/2025 08:00")
            MainController.clearCalls()
            const bare = createPage({ "patientId": 8, "serialNumber": "N300", "resetIndex": 0 })
            report(bare, 1, 0)
            const none = MainController.lastReportRequest
            compare(none.patient.studyID, "-")
            compare(none.patient.eyeHealthConditions, [])
            compare(none.selectedOS, {})
            compare(none.patient.subjectiveRefraction.map(row => row.OD), ["-", "-", "-", "-", "-", "-", "-", "-"])
            compare(calls("updatePdfCounter(").length, 1)
        }

        // An update while the wizard is open still reports the chosen measurement; a row gone
        // meanwhile fails the request at once.
        function test_reportDuringUpdate() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-1" })
            const bar = Utils.deepFind(page, "topNavBarPatient")
            mouseClick(Utils.deepFind(bar.menu, "menuButton"))
            verify(bar.menu.paneOpen)
            const frozen = bar.menuResultsGrouped
            // A newer result of the same series arrives.
            store("N100", 3, 1, "OD", 7, "14/03/2025 10:30")
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.databaseUpdated()
            verify(bar.menuResultsGrouped === frozen)
            report(page, 1, 0)
            compare(MainController.lastReportRequest.selectedOD.dateTime, "14/03/2025 10:22")
            // The chosen row is deleted meanwhile.
            MainController.fakeDbRows("DELETE FROM results WHERE datetime='14/03/2025 10:22'")
            MainController.databaseUpdated()
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": bar.menu, "signalName": "pdfFinishedChanged" })
            MainController.clearCalls()
            report(page, 1, 0)
            compare(calls("generatePdfReport("), [])
            compare(spy.count, 2)
            compare(bar.menu.pdfSucceeded, false)
            mouseClick(Utils.deepFind(bar.menu, "menuButton"))
            verify(bar.menuResultsGrouped !== frozen)
        }

        // Only the page's own job ends in its menu; an id of 0 ends it at once.
        function test_reportJobs() {
            const page = createPage()
            const bar = Utils.deepFind(page, "topNavBarPatient")
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": bar.menu, "signalName": "pdfFinishedChanged" })
            report(page, 1, 0)
            MainController.pdfReportFinished(8, true, "")
            compare(spy.count, 0)
            MainController.pdfReportFinished(7, false, "disk full")
            compare(spy.count, 2)
            compare(bar.menu.pdfSucceeded, false)
            compare(bar.menu.pdfError, "disk full")
            MainController.nextPdfJobId = 0
            report(page, 1, 0)
            compare(spy.count, 4)
        }

        // Display changes: -1 stores nothing; match-current-device loads twice.
        // The stored results follow the application's display options, not a device's: the
        // results header says so.
        function test_notationAsSetInTheApplication() {
            HvLanguage.updateLanguage("EN")
            const page = createPage()
            const note = Utils.deepFind(Utils.deepFind(page, "testResults"), "notationNote")
            verify(note !== null && note.visible)
            compare(note.text, "Units and notation as set in the application")
        }

        function test_displayChange() {
            const page = createPage()
            const bar = Utils.deepFind(page, "topNavBarPatient")
            MainController.clearCalls()
            verify(!MainController.setDisplayOption("axisPrecision", -1))
            compare(page.displayOptions.cylinderNotation, 0)
            compare(bar.displayOptions.cylinderNotation, 0)
            compare(loads(), 0)
            // Options stored before, then matching switched on from the menu.
            MainController.unitDisplayOptions = Object.assign({}, MainController.unitDisplayOptions,
                                                              { "DiopterPrecision": 2, "CylinderNotation": 1 })
            compare(loads(), 0)
            MainController.setDisplayOption("matchCurrentDevice", 1)
            compare(calls("setDisplayOption(matchCurrentDevice").length, 1)
            compare(loads(), 2)
            compare(page.__orderedResults[0].rightResults.get(0).s, -1.75, "plus cylinder at 0.01 D")
        }

        // Delete sends the bar's study ID, device patient and serial number with the page's reset index.
        function test_delete_data() {
            return [
                { tag: "result record", props: {}, args: ["-", 3, "N100", 1] },
                { tag: "patient record", props: { "headerSelected": "Patients", "studyID": "P-1", "patientId": 0,
                                                  "serialNumber": "", "resetIndex": 0 }, args: ["P-1", 0, "", 0] },
            ]
        }

        function test_delete(data) {
            MainController.addFakePatient({ "study_ID": "P-1" })
            const page = createPage(data.props)
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": page, "signalName": "deleteBtnClicked" })
            Utils.deepFind(page, "topNavBarPatient").menu.deleteBtnClicked()
            compare(spy.count, 1)
            const a = spy.signalArguments[0]
            compare([a[0], a[1], a[2], a[3]], data.args)
        }

        // A written text export says where it went; a failed one says that it failed.
        function test_textExportOutcome_data() {
            return [
                { tag: "written", ok: true, url: "file:///tmp/x.txt", shown: "/tmp/x.txt" },
                { tag: "failed", ok: false, url: "file:///tmp/x.txt" }
            ]
        }

        function test_textExportOutcome(data) {
            const page = createPage()
            MainController.exportSucceeds = data.ok
            Utils.deepFind(page, "topNavBarPatient").menu.exportedToTextFile(data.url, "text")
            const error = Utils.deepFind(page, "errorMsg")
            compare(error.opened, !data.ok)
            if (!data.ok)
                compare(error.msgType, 2)
            const done = Utils.deepFind(page, "exportedMsg")
            compare(done.opened, data.ok)
            if (data.ok)
                compare(done.secondaryInfo, HvLanguage.translatedText.Messages.ExportedToMsg.replace("%1", data.shown))
            MainController.exportSucceeds = true
        }

        // A logo the settings screen could not copy opens its message, and the settings that
        // follow keep the stored path, whose copy is still the one the reports draw.
        function test_logoNotCopied() {
            MainController.logoCopied = false
            MainController.pdfConfig = {
                "storeName": "Optica Ann", "storeAddress": "", "storeLogoDir": "/data/logos/shop.png",
                "visualExamHandle1": 1.25, "visualExamHandle2": 3, "customMessage": "Hi", "customMessageCheck": 1
            }
            const page = createPage()
            const bar = Utils.deepFind(page, "topNavBarPatient")
            bar.readSettings()
            compare(page.__configStoreLogoDir, "/data/logos/shop.png")
            const msg = Utils.deepFind(page, "logoNotCopiedMsg")
            verify(msg !== null)
            compare(msg.msgType, 2)
            compare(msg.secondaryInfo, "The logo could not be loaded.")
            MainController.clearCalls()
            bar.menu.sendStoreLogoDir("file:///tmp/new%20logo.png")
            tryCompare(msg, "opened", true)
            bar.menu.sendSettings("Optica Ann", "", "file:///tmp/new%20logo.png", 1.25, 3, "Hi", 1)
            compare(calls("copyStoreLogoToLocalFolder(").concat(calls("setPdfConfig(")),
                    ["copyStoreLogoToLocalFolder(file:///tmp/new%20logo.png)",
                     "setPdfConfig(Optica Ann,,/data/logos/shop.png,1.25,3,Hi,1)"])
            msg.close()
            // A copy in place: the next settings carry the new logo.
            MainController.logoCopied = true
            MainController.clearCalls()
            bar.menu.sendStoreLogoDir("file:///tmp/other.png")
            bar.menu.sendSettings("Optica Ann", "", "file:///tmp/other.png", 1.25, 3, "Hi", 1)
            compare(calls("setPdfConfig("), ["setPdfConfig(Optica Ann,,file:///tmp/other.png,1.25,3,Hi,1)"])
            verify(!msg.opened)
        }

        // A patient holding a keratometry series and a base series: keratometry shows on the
        // keratometry series' cards alone, and each series opens its pages with its own model.
        function test_seriesOfBothModels() {
            MainController.addFakePatient({ "study_ID": "P-9" })
            verify(MainController.assignResultToPatient("P-9", 3, "N100", 1))
            verify(MainController.assignResultToPatient("P-9", 5, "K200", 0))
            const page = createPage({ "headerSelected": "Patients", "studyID": "P-9", "patientId": 0, "serialNumber": "",
                                      "resetIndex": 0 })
            tryVerify(() => page.__orderedResults.length === 2, 5000, "both series grouped")
            const dates = page.__orderedResults.map(g => g.date)
            const shown = () => Utils.deepFindAll(page, "dateTest").filter(g => dates.indexOf(g.date) >= 0)
            tryVerify(() => shown().length === 2, 5000, "both series shown")
            const byDate = {}
            for (const group of shown())
                byDate[group.date] = group.keratometry
            compare(byDate, { "15/03/2025 09:01": true, "14/03/2025 10:21": false })
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": page, "signalName": "detailedResultBtnPressed" })
            const results = Utils.deepFind(page, "testResults")
            results.detailedResultBtnPressed("OD", 1, "14/03/2025 10:22", "3", "N100", "1")
            results.detailedResultBtnPressed("OD", 1, "15/03/2025 09:00", "5", "K200", "0")
            compare(spy.count, 2)
            compare([spy.signalArguments[0][6], spy.signalArguments[1][6]], [ENUMS.ZVONE, ENUMS.ZVONE_PRO_KERATOMETRY])
        }

        function test_detailedResults() {
            const page = createPage()
            const spy = createTemporaryObject(spyComponent, pageCase, { "target": page, "signalName": "detailedResultBtnPressed" })
            Utils.deepFind(page, "testResults").detailedResultBtnPressed("OD", 2, "14/03/2025 10:22", "3", "N100", "1")
            compare(spy.count, 1)
            const args = spy.signalArguments[0]
            compare(args[0].count, 2)
            compare(args[0].get(0).goodResultNumber, 2, "the raw rows keep the stored numbers")
            compare([args[1], args[2], args[4], args[5]], ["OD", 2, 2, "3"])
        }
    }
}
