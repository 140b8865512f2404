import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/PatientLogSection"
import "qrc:/components/PatientLogSection/RecordRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The patient log's records page: its pure rules, its row, cell, caption and tab, and the
// page against the fake controller and the fake batch screening controller.
Item {
    id: root
    width: 1000
    height: 900

    ListModel { id: languageOptions }

    // The window's section layout the page listens to.
    QtObject {
        id: fakeLayout
        property int currentIndex: 0
    }

    TestCase {
        name: "RecordRules"

        function test_recordKey() {
            compare(Rules.recordKey(12, "K0815", 3), "12|K0815|3")
            compare(Rules.runKey({ "patientId": 12, "serialNumber": "K0815", "resetIndex": 3, "studyID": "S" }, true),
                    "12|K0815|3")
            compare(Rules.runKey({ "patientId": 0, "serialNumber": "", "resetIndex": 0, "studyID": "00007" }, false),
                    "00007")
        }

        // Query answers become complete model rows: missing or odd fields get the row's defaults,
        // and the key set holds every listed series.
        function test_modelRows() {
            const rows = Rules.modelRows([{ "patientId": 12, "serialNumber": "K0815", "resetIndex": 3, "date": "01/02/2024",
                                            "patientName": "-", "studyID": "00007", "isConnected": true },
                                          { "patientId": "5", "serialNumber": "ZV1" }], "orange", "slate", true)
            compare(rows.length, 2)
            compare(rows[0], { "patientId": 12, "patientName": "-", "date": "01/02/2024", "resetIndex": 3,
                               "serialNumber": "K0815", "studyID": "00007", "textColor": "orange", "checked": false,
                               "screeningPassed": false, "hidden": true })
            compare([rows[1].patientId, rows[1].patientName, rows[1].date, rows[1].resetIndex, rows[1].studyID,
                     rows[1].textColor], [5, "", "", 0, "", "slate"])
            compare(Rules.modelRow({}, "c", "-").patientName, "-")
            verify(!Rules.modelRow({}, "c", "-").hidden)
            compare(Rules.modelRows(null, "a", "b", false), [])
            compare(Object.keys(Rules.keySet(rows)).sort(), ["12|K0815|3", "5|ZV1|0"])
            compare(Object.keys(Rules.keySet(null)), [])
        }

        function test_cuts_data() {
            return [
                { tag: "serial 7 of 7", f: "text", v: "ABCDEFG", l: 7, e: "ABCDEFG" },
                { tag: "serial 8 of 7", f: "text", v: "ABCDEFGH", l: 7, e: "ABCDEFG..." },
                { tag: "name at 26", f: "text", v: "A".repeat(27), l: 26, e: "A".repeat(26) + "..." },
                { tag: "empty", f: "text", v: "", l: 7, e: "" },
                { tag: "date at 7", f: "date", v: "25/12/2024", l: 7, e: "25/12..." },
                { tag: "date at 10", f: "date", v: "25/12/2024", l: 10, e: "25/12/2024" },
                { tag: "date at 16", f: "date", v: "25/12/2024", l: 16, e: "25/12/2024" },
                { tag: "device id short", f: "id", v: 7, e: "0007" },
                { tag: "device id long", f: "id", v: 12345, e: "12345" }
            ]
        }

        function test_cuts(data) {
            const out = data.f === "text" ? Rules.cutText(data.v, data.l)
                      : data.f === "date" ? Rules.cutDate(data.v, data.l) : Rules.deviceIdText(data.v)
            compare(out, data.e)
        }

        function test_emptyListText() {
            const texts = { "LoadingRecords": "L", "NoMatchingRecords": "M", "NoRecords": "N" }
            compare([Rules.emptyListText(true, false, texts), Rules.emptyListText(true, true, texts),
                     Rules.emptyListText(false, true, texts), Rules.emptyListText(false, false, texts)],
                    ["L", "L", "M", "N"])
            compare(Rules.emptyListText(false, false, null), "")
        }

        // A page less a row, within the list's ends.
        function test_pageScrollY() {
            compare(Rules.pageScrollY(1, 0, 0, 10000, 900, 45), 855)
            compare(Rules.pageScrollY(-1, 855, 0, 10000, 900, 45), 0)
            compare(Rules.pageScrollY(-1, 100, 0, 10000, 900, 45), 0)
            compare(Rules.pageScrollY(1, 9000, 0, 10000, 900, 45), 9100)
            compare(Rules.pageScrollY(1, 0, 0, 500, 900, 45), 0)
            compare(Rules.pageScrollY(1, -20, -20, 10000, 900, 45), 835)
        }

        function test_limitsAndColumns() {
            compare([Rules.sizeText3(false), Rules.sizeText4(false)], [10, 7])
            compare([Rules.sizeText3(true), Rules.sizeText4(true)], [26, 16])
            compare(Rules.columnWidth(431.5, 31.5, false, false), 100)
            compare(Rules.columnWidth(331.5, 31.5, true, false), 100)
            compare(Rules.columnWidth(431.5, 31.5, true, true), 100)
            compare(Rules.halfWidth(400), 195)
            compare(Rules.dateWidth(400, true, 24), 178)
            compare(Rules.dateWidth(400, false, 24), 195)
        }

        function test_dateEdit_data() {
            return [
                { tag: "year", t: "2024", e: "2024", b: undefined },
                { tag: "fifth digit", t: "20240", e: "2024-0", b: undefined },
                { tag: "whole date", t: "2024-01-15", e: "2024-01-15", b: "2024-01-15" },
                { tag: "typed digits", t: "20240115", e: "2024-01-15", b: "2024-01-15" },
                { tag: "hyphen typed", t: "2024-", e: "2024", b: undefined },
                { tag: "letter in empty", t: "a", e: "", b: "" },
                { tag: "hyphen deleted", t: "2024-0115", e: "2024-01-15", b: "2024-01-15" },
                { tag: "slashes pasted", t: "2024/01/15", e: "2024-01-15", b: "2024-01-15" },
                { tag: "day first pasted", t: "15.01.2024", e: "15.01.2024", b: "2024-01-15" },
                // The rows' own form: it used to become "0101-20-27".
                { tag: "as the rows show it", t: "01/01/2027", e: "01/01/2027", b: "2027-01-01" },
                { tag: "day and month of one digit", t: "1/2/2027", e: "1/2/2027", b: "2027-02-01" },
                { tag: "day first with hyphens", t: "15-01-2024", e: "15-01-2024", b: "2024-01-15" },
                { tag: "day first typed so far", t: "01/01/20", e: "01/01/20", b: undefined },
                { tag: "day first, no such day", t: "31/04/2024", e: "31/04/2024", b: undefined },
                { tag: "day first, letters left out", t: "01/o1/2027", e: "01/1/2027", b: "2027-01-01" },
                { tag: "day first cut at ten", t: "01/01/20271", e: "01/01/2027", b: "2027-01-01" },
                { tag: "more than eight", t: "2024011599", e: "2024-01-15", b: "2024-01-15" },
                { tag: "emptied", t: "", e: "", b: "" },
                { tag: "partial after delete", t: "2024-01-1", e: "2024-01-1", b: undefined }
            ]
        }

        function test_dateEdit(data) {
            const edit = Rules.dateEdit(data.t)
            compare(edit.text, data.e)
            compare(edit.bound, data.b)
        }

        function test_isValidDate_data() {
            return [
                { tag: "leap 2024", d: "2024-02-29", v: true },
                { tag: "leap 2000", d: "2000-02-29", v: true },
                { tag: "year 0000", d: "0000-01-01", v: true },
                { tag: "2023-02-29", d: "2023-02-29", v: false },
                { tag: "1900-02-29", d: "1900-02-29", v: false },
                { tag: "April 31", d: "2024-04-31", v: false },
                { tag: "month 13", d: "2024-13-01", v: false },
                { tag: "month 0", d: "2024-00-10", v: false },
                { tag: "day 0", d: "2024-01-00", v: false },
                { tag: "short", d: "2024-1-01", v: false },
                { tag: "no hyphens", d: "2024x01x15", v: false }
            ]
        }

        function test_isValidDate(data) {
            compare(Rules.isValidDate(data.d), data.v)
            compare(Rules.dateWarning(data.d), data.d.length === 10 && !data.v)
        }

        // While typing, only a whole entry that is no date warns; once the edit ends, whatever
        // names no date is refused.
        function test_dateRefusal_data() {
            return [
                { tag: "empty", t: "", w: false, r: false },
                { tag: "year first partial", t: "2024-01", w: false, r: true },
                { tag: "year first whole", t: "2024-01-15", w: false, r: false },
                { tag: "rows' form digits only", t: "0101-20-27", w: true, r: true },
                { tag: "day first whole", t: "01/01/2027", w: false, r: false },
                { tag: "day first no such day", t: "30/02/2024", w: true, r: true },
                { tag: "day first two-digit year", t: "01/01/27", w: false, r: true },
                { tag: "day first too long", t: "01/001/2027", w: true, r: true }
            ]
        }

        function test_dateRefusal(data) {
            compare(Rules.dateWarning(data.t), data.w)
            compare(Rules.dateRefused(data.t), data.r)
        }

        // The range itself is the list model's (its C++ test).
        function test_selectionRules() {
            verify(Rules.isRangeClick(Qt.ShiftModifier, 2, 7, Qt.ShiftModifier))
            verify(!Rules.isRangeClick(Qt.ShiftModifier, -1, 7, Qt.ShiftModifier))
            verify(!Rules.isRangeClick(Qt.ShiftModifier, 7, 7, Qt.ShiftModifier))
            verify(!Rules.isRangeClick(0, 2, 7, Qt.ShiftModifier))
        }
    }

    Component {
        id: rowComponent
        Item {
            property alias row: testRecord
            width: 431.5
            height: 31.5
            TestRecord {
                id: testRecord
                patientId: 7
                date: "25/12/2024"
                serialNumber: "ZV1234567"
                studyID: "STUDY-000001"
                textColor: Colors.slateGray
                checked: false
                anyChecked: false
                patientName: "Ann <b>Lee</b>"
                patientsRecordsActive: false
                popUp: false
                screeningEnabled: false
                screeningPassed: false
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: rowCase
        name: "RecordRow"
        when: windowShown

        function init() {
            ViewportStore.updateScreenType(800, 900)
            ViewportStore.platformOs = "linux"
        }

        function cleanup() {
            ViewportStore.platformOs = Qt.platform.os
        }

        function shown(row) {
            const names = ["serialCell", "patientStudyCell", "deviceIdCell", "screeningCell", "nameCell", "dateCell",
                           "resultStudyCell"]
            return names.filter(n => Utils.deepFind(row, n).visible && Utils.deepFind(row, n).width > 0)
        }

        function test_cellsPerTabAndMode_data() {
            return [
                { tag: "results", p: false, s: false, u: false,
                  cells: ["serialCell", "deviceIdCell", "dateCell", "resultStudyCell"], w: 100 },
                { tag: "results screening", p: false, s: true, u: false,
                  cells: ["deviceIdCell", "screeningCell", "dateCell", "resultStudyCell"], w: 100 },
                { tag: "patients", p: true, s: false, u: false,
                  cells: ["patientStudyCell", "nameCell", "dateCell"], w: 400 / 3 },
                { tag: "patients screening", p: true, s: true, u: false,
                  cells: ["patientStudyCell", "screeningCell", "nameCell", "dateCell"], w: 100 },
                { tag: "pop-up", p: false, s: false, u: true,
                  cells: ["serialCell", "deviceIdCell", "dateCell"], w: 431.5 / 3 }
            ]
        }

        // A row has one cell per column of the Log's description, in its order.
        function test_cellsFollowTheColumnDescription() {
            const holder = createTemporaryObject(rowComponent, root)
            const cells = Array.from(Utils.deepFind(holder.row, "dateCell").parent.children)
                .map(c => c.objectName).filter(n => n !== "checkArea")
            compare(cells, Rules.columns.map(c => c.key + "Cell"))
            compare(Rules.columnCount(false, false, false), 4)
            compare(Rules.columnCount(true, false, true), 3)
        }

        function test_cellsPerTabAndMode(data) {
            const holder = createTemporaryObject(rowComponent, root)
            const row = holder.row
            row.patientsRecordsActive = data.p
            row.screeningEnabled = data.s
            row.popUp = data.u
            compare(shown(row), data.cells)
            fuzzyCompare(Utils.deepFind(row, "dateCell").width, data.w, 0.01)
            compare(Utils.deepFind(row, "checkArea").visible, !data.u)
        }

        // Cells elide by their column's width, not by a count of characters: a serial keeps its
        // end (ZV100001 and ZV100002 stay apart), the tool tip holds the whole text.
        function test_elidedTexts() {
            const holder = createTemporaryObject(rowComponent, root)
            const row = holder.row
            const cell = name => Utils.deepFind(row, name)
            const shown = name => Utils.deepFind(cell(name), "cellText")
            compare(cell("serialCell").componentText, "ZV1234567")
            compare(cell("serialCell").tipText(), "ZV1234567")
            compare(shown("serialCell").elide, Text.ElideLeft)
            compare(cell("deviceIdCell").componentText, "0007")
            compare(cell("dateCell").componentText, "25/12/2024")
            compare(shown("dateCell").elide, Text.ElideRight)
            compare(cell("resultStudyCell").componentText, "STUDY-000001")
            row.patientsRecordsActive = true
            compare(cell("patientStudyCell").componentText, "STUDY-000001")
            // A column narrower than the text elides it.
            row.patientsRecordsActive = false
            cell("serialCell").width = 30
            verify(shown("serialCell").truncated)
            cell("serialCell").width = 300
            verify(!shown("serialCell").truncated)
        }

        // User text never becomes markup.
        function test_plainText() {
            const holder = createTemporaryObject(rowComponent, root)
            holder.row.patientsRecordsActive = true
            const cell = Utils.deepFind(Utils.deepFind(holder.row, "nameCell"), "cellText")
            compare(cell.textFormat, Text.PlainText)
        }

        function test_checkBox() {
            const holder = createTemporaryObject(rowComponent, root)
            const row = holder.row
            const box = Utils.deepFind(row, "checkBtn")
            const spy = createTemporaryObject(spyComponent, root, { target: row, signalName: "checkClicked" })
            const clicks = createTemporaryObject(spyComponent, root, { target: row, signalName: "clicked" })
            // On the desktop the box shows without the pointer over the row.
            verify(box.visible)
            const area = Utils.deepFind(row, "checkArea")
            mouseClick(area, area.width / 2, area.height / 2, Qt.LeftButton, Qt.ShiftModifier)
            compare(spy.count, 1)
            verify((spy.signalArguments[0][0] & Qt.ShiftModifier) !== 0)
            compare(clicks.count, 0)
            mouseClick(Utils.deepFind(row, "dateCell"), 5, 5)
            compare(clicks.count, 1)
        }

        // On a touch screen the boxes wait for the first tick; a tap on the hidden box does nothing.
        function test_checkBoxOnATouchScreen() {
            ViewportStore.platformOs = "android"
            const holder = createTemporaryObject(rowComponent, root)
            const row = holder.row
            const box = Utils.deepFind(row, "checkBtn")
            const spy = createTemporaryObject(spyComponent, root, { target: row, signalName: "checkClicked" })
            verify(!box.visible)
            const area = Utils.deepFind(row, "checkArea")
            mouseClick(area, area.width / 2, area.height / 2)
            compare(spy.count, 0)
            row.anyChecked = true
            verify(box.visible)
            mouseClick(area, area.width / 2, area.height / 2)
            compare(spy.count, 1)
        }

        function test_cellSignalsByPlatform_data() {
            return [
                { tag: "desktop", os: "linux", tap: ["clicked"] },
                { tag: "android", os: "android", tap: ["pressed", "released", "clicked"] }
            ]
        }

        function test_cellSignalsByPlatform(data) {
            ViewportStore.platformOs = data.os
            const holder = createTemporaryObject(rowComponent, root)
            const cell = Utils.deepFind(holder.row, "dateCell")
            const order = []
            for (const s of ["clicked", "pressed", "released", "longPressed"])
                cell[s].connect(() => order.push(s))
            mouseClick(cell, 5, 5)
            compare(order, data.tap)
        }

        function test_screeningCellShowsTheIcon() {
            const holder = createTemporaryObject(rowComponent, root)
            holder.row.screeningEnabled = true
            const cell = Utils.deepFind(holder.row, "screeningCell")
            verify(Utils.deepFind(cell, "screeningIcon").visible)
            verify(!Utils.deepFind(cell, "cellText").visible)
            compare(String(Utils.deepFind(cell, "screeningIcon").source), "qrc:/assets/images/ScreenFailOrange.svg")
            holder.row.screeningPassed = true
            compare(String(Utils.deepFind(cell, "screeningIcon").source), "qrc:/assets/images/ScreenPassLightGray.svg")
            compare(cell.tooltipText, HvLanguage.translatedText.Screening.Pass)
            // A patient without any result: neither the pass nor the fail mark, and no tip.
            holder.row.screeningHasOutcome = false
            verify(!Utils.deepFind(cell, "screeningIcon").visible)
            compare(String(Utils.deepFind(cell, "screeningIcon").source), "")
            compare(cell.tipText(), "")
        }

        // The row's one pointer area gives each cell its tip: the cell under the pointer shows its
        // whole text, the one it left closes, the check box's column and a reused row show none.
        function test_tipOfTheHoveredCell() {
            const holder = createTemporaryObject(rowComponent, root)
            const row = holder.row
            const cell = name => Utils.deepFind(row, name)
            const tip = name => cell(name).__tip
            mouseMove(cell("dateCell"), 5, 5)
            verify(tip("dateCell") !== null)
            tryVerify(() => tip("dateCell").visible)
            compare(tip("dateCell").text, "25/12/2024")
            compare(tip("serialCell"), null)
            mouseMove(cell("serialCell"), 5, 5)
            tryVerify(() => !tip("dateCell").visible)
            tryVerify(() => tip("serialCell").visible)
            compare(tip("serialCell").text, "ZV1234567")
            // The row shows it is under the pointer.
            verify(Qt.colorEqual(row.color, Colors.fadeGray))
            const box = cell("checkArea")
            mouseMove(box, box.width / 2, box.height / 2)
            tryVerify(() => !tip("serialCell").visible)
            mouseMove(cell("dateCell"), 5, 5)
            tryVerify(() => tip("dateCell").visible)
            row.reset()
            tryVerify(() => !tip("dateCell").visible)
            mouseMove(root, root.width - 1, root.height - 1)
            tryVerify(() => !tip("dateCell").visible)
            verify(Qt.colorEqual(row.color, "transparent"))
        }
    }

    Component {
        id: pageComponent
        Item {
            width: 1000
            height: 900
        }
    }

    TestCase {
        id: pageCase
        name: "RecordsPage"
        when: windowShown

        property var page: null

        function result(i, serial, study) {
            return { "patientId": i, "patientName": "-", "date": "0" + (i % 10) + "/01/2025", "resetIndex": 1,
                     "serialNumber": serial || "ZV1", "studyID": study || "" }
        }

        function patient(id) {
            return { "patientId": 0, "patientName": "Name " + id, "date": "01/02/2025", "resetIndex": 0,
                     "serialNumber": "", "studyID": id }
        }

        function shadow(fields) {
            const record = { "serialNumber": "ZV1", "softwareVersion": "8.1.0",
                             "settings": { "diopter_precision": 1, "axis_precision": 0, "cyl_notation": 1,
                                           "eye_notation": 0, "keratometryUnit": 0, "keratometricIdx": 2,
                                           "va_notation": 0, "screening_mode": false, "screening_pop_up": false } }
            for (const key in fields || {}) {
                if (fields[key] === undefined)
                    delete record[key]
                else
                    record[key] = fields[key]
            }
            return JSON.stringify(record)
        }

        function createPage(properties) {
            const component = Qt.createComponent("qrc:/screens/PatientLog/RecordsPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const p = createTemporaryObject(component, root, Object.assign({
                "filter": "", "statusText": "", "lastSync": "", "lastIdSelected": 0, "language": "EN",
                "languageOptions": languageOptions, "lastHeaderSelected": "Results", "dataUsagePolicy": 0,
                "active": true, "mainLayout": fakeLayout }, properties || {}))
            verify(p !== null)
            page = p
            return p
        }

        function find(name) {
            return Utils.deepFind(page, name) || Utils.deepFind(page.header, name)
        }

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        function rows() {
            const out = []
            for (let i = 0; i < page.__myDeviceRecords.count; ++i)
                out.push(page.__myDeviceRecords.get(i))
            return out
        }

        function ids() {
            return rows().map(r => r.patientId)
        }

        function init() {
            ViewportStore.updateScreenType(1000, 800)
            ViewportStore.updateHeight(800)
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.databaseStatus = ENUMS.SYNCED
            MainController.deviceShadow = shadow()
            MainController.unitDisplayOptions = { "DiopterPrecision": 2, "AxisPrecision": 1, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 0,
                                                  "MatchCurrentDevice": 1, "VaNotation": 0 }
            MainController.screeningOptions = { "SCREENING_MODE": false, "SCREENING_POP_UP": false }
            MainController.logResults = [result(1), result(2), result(3), result(4, "ZV2", "00004"), result(5)]
            MainController.logPatients = [patient("00001"), patient("00002")]
            MainController.logSerialNumbers = ["ZV1", "ZV2"]
            MainController.connectedSerial = ""
            MainController.connectedReset = 4
            MainController.studiesWithResults = ["00001"]
            MainController.csvExportSucceeds = true
            MainController.csvExportHeld = false
            MainController.saveSucceeds = true
            MainController.quickstart = 0
            screeningController.reset()
            MainController.resetPatients()
            MainController.clearCalls()
        }

        function cleanup() {
            page = null
            TestSupport.restoreScreening()
        }

        function connect() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.connectedSerial = "ZV1"
        }

        // The nine steps, with the answers given inside the calls.
        function test_startOrder() {
            connect()
            MainController.quickstart = 1
            createPage({ "lastHeaderSelected": "Patients", "lastIdSelected": 1 })
            // A guideline store is answered by setScreeningConfigurationResults, whose handler
            // reads the options again: both leave the start order.
            const relevant = []
            const all = MainController.calls
            for (let i = 0; i < all.length; ++i) {
                if (all[i].startsWith("setScreeningConfiguration")) {
                    if (all[i + 1] === "getScreeningOptions()")
                        ++i
                    continue
                }
                relevant.push(all[i])
            }
            compare(relevant, [
                "getBluetoothStatus()", "connectedDatabase()",
                "getConnectedResetIndex(ZV1)",
                "getScreeningOptions()",
                "getBluetoothStatus()", "connectedDatabase()", "getConnectedResetIndex(ZV1)",
                "connectedDatabase()", "getConnectedResetIndex(ZV1)",
                "getDistinctSerialNumbers(,)",
                "queryPatientLog(false,,ZV1,,,)",
                "getAndUpdateQuickstart()", "updateOldDB()",
                "queryPatientLog(true,,ZV1,,,)"])
            verify(find("patientsHeader").active)
            verify(!find("allRecordsHeader").active)
            compare(page.__quickstartChecked, true)
            // The device's own display settings replace the stored ones, MatchCurrentDevice stays.
            compare([page.displayOptions.diopterPrecision, page.displayOptions.axisPrecision, page.displayOptions.cylinderNotation, page.displayOptions.keratometryIndex,
                     page.displayOptions.matchCurrentDevice], [1, 0, 1, 2, 1])
            compare(page.__myDeviceRecords.count, 2)
        }

        function test_connectedRowsAreOrange() {
            connect()
            createPage()
            compare(page.__myDeviceRecords.count, 5)
            verify(page.__myDeviceRecords.get(0).isConnected)
            verify(!page.__myDeviceRecords.get(3).isConnected)
        }

        // Which back-end events reload the list (one query) in which page state.
        function test_handlerGating_data() {
            return [
                { tag: "updated, idle", state: "idle", event: "updated", queries: 1 },
                { tag: "updated, ticked", state: "ticked", event: "updated", queries: 0 },
                { tag: "updated, syncing", state: "syncing", event: "updated", queries: 0 },
                { tag: "synced, idle", state: "idle", event: "synced", queries: 1 },
                { tag: "synced, ticked", state: "ticked", event: "synced", queries: 0 },
                { tag: "syncing status", state: "idle", event: "syncing", queries: 0 },
                { tag: "arrivals, idle", state: "idle", event: "arrivals", queries: 0, added: 1 },
                { tag: "arrivals, ticked", state: "ticked", event: "arrivals", queries: 0, added: 0 },
                { tag: "arrivals, patients tab", state: "patients", event: "arrivals", queries: 0, added: 0 },
                { tag: "arrivals, empty list", state: "idle", event: "noArrivals", queries: 0, added: 0 },
                { tag: "device state, connected", state: "connected", event: "shadow", queries: 1 },
                { tag: "device state, connected and ticked", state: "connectedTicked", event: "shadow", queries: 0 },
                { tag: "device state, connected and syncing", state: "connectedSyncing", event: "shadow", queries: 0 }
            ]
        }

        function test_handlerGating(data) {
            if (data.state.startsWith("connected"))
                connect()
            createPage()
            if (data.state === "patients")
                find("patientsHeader").clicked()
            if (data.state === "ticked" || data.state === "connectedTicked")
                page.checkboxAction(1, 0)
            if (data.state === "syncing" || data.state === "connectedSyncing")
                MainController.databaseStatus = ENUMS.SYNCING
            const before = page.__myDeviceRecords.count
            MainController.clearCalls()
            switch (data.event) {
            case "updated": MainController.databaseUpdated(); break
            case "synced": MainController.dbStatusChanged(ENUMS.SYNCED, "2025-01-01 10:00"); break
            case "syncing": MainController.dbStatusChanged(ENUMS.SYNCING, ""); break
            case "arrivals": MainController.patientLogRecordsArrived([result(9, "ZV9")]); break
            case "noArrivals": MainController.patientLogRecordsArrived([]); break
            case "shadow": MainController.deviceShadowUpdated(); break
            }
            compare(calls("queryPatientLog").length, data.queries)
            if (data.added !== undefined)
                compare(page.__myDeviceRecords.count - before, data.added)
            if (data.state.endsWith("icked"))
                compare(page.__nChecked, 1)
        }

        // A refresh held back by a tick runs once the last tick is taken off by hand.
        function test_heldRefreshRunsWhenUnticked() {
            createPage()
            page.checkboxAction(1, 0)
            MainController.logResults = [result(8)].concat(MainController.logResults)
            MainController.databaseUpdated()
            compare(page.__myDeviceRecords.count, 5)
            MainController.clearCalls()
            page.checkboxAction(1, 0)
            tryCompare(page.__myDeviceRecords, "count", 6)
            compare(calls("queryPatientLog").length, 1)
            compare(ids()[0], 8)
        }

        // Arrivals go to the top one by one (the batch's last first), known series are skipped,
        // and only a list at its top is kept at its top.
        function test_arrivals() {
            connect()
            MainController.logResults = []
            for (let i = 1; i <= 40; ++i)
                MainController.logResults = MainController.logResults.concat([result(i)])
            createPage()
            const list = find("recordsList")
            MainController.patientLogRecordsArrived([result(41, "ZV1"), result(3), { "patientId": 42, "date": "05/01/2025",
                                                     "resetIndex": 1, "serialNumber": "ZV1", "isConnected": true }])
            compare(ids().slice(0, 3), [42, 41, 1])
            compare(page.__myDeviceRecords.get(0).patientName, "-")
            compare(page.__myDeviceRecords.get(0).studyID, "")
            verify(page.__myDeviceRecords.get(0).isConnected)
            compare(page.__myDeviceRecords.keyAt(0), "42|ZV1|1")
            wait(300)
            verify(list.atYBeginning)
            list.contentY = list.originY + 300
            MainController.patientLogRecordsArrived([result(43)])
            compare(ids()[0], 43)
            wait(300)
            verify(!list.atYBeginning)
        }

        function headerTexts() {
            return headers().filter(h => h.visible).map(h => h.componentText)
        }

        // The header's cells, left to right.
        function headers() {
            return Array.from(find("columnHeaderContainer").children[0].children)
                .filter(h => h.objectName.endsWith("Header"))
        }

        function test_headerCells_data() {
            const t = HvLanguage.translatedText
            const L = t.PatientLog
            return [
                { tag: "results", patients: false, screening: false,
                  texts: [L.SerialNo, L.DeviceID, L.Date, L.Patient] },
                { tag: "results screening", patients: false, screening: true,
                  texts: [L.DeviceID, t.Screening.Screening, L.Date, L.Patient] },
                { tag: "patients", patients: true, screening: false, texts: [L.Patient, L.Name, L.Date] },
                { tag: "patients screening", patients: true, screening: true,
                  texts: [L.Patient, t.Screening.Screening, L.Name, L.Date] }
            ]
        }

        function test_headerCells(data) {
            MainController.screeningOptions = { "SCREENING_MODE": data.screening, "SCREENING_POP_UP": false }
            createPage()
            if (data.patients)
                find("patientsHeader").clicked()
            compare(headerTexts(), data.texts)
            // One header cell per column of the description, in its order.
            compare(headers().map(h => h.objectName), Rules.columns.map(c => c.key + "Header"))
            compare(headers().filter(h => h.visible && h.isButton).length, data.patients ? 1 : 0)
            compare(find("patientStudyHeader").visible, data.patients)
            const width = find("contentContainer").width - page.__iconHeight
            fuzzyCompare(find("dateHeader").width, width / data.texts.length, 0.01)
        }

        // On the Patients tab the "Patient ID" caption is the add-patient button: the pointing hand
        // and a tip saying so while the pointer is over it; on the Results tab a plain caption.
        function test_addPatientCaptionLooksAButton() {
            createPage({ "lastHeaderSelected": "Patients" })
            const header = find("patientStudyHeader")
            const area = Utils.deepFind(header, "addPatientArea")
            const tip = Utils.deepFind(header, "addPatientBtnToolTip")
            compare(area.cursorShape, Qt.PointingHandCursor)
            mouseMove(header, 10, header.height / 2)
            tryCompare(tip, "opened", true)
            compare(tip.contentItem.text, HvLanguage.translatedText.PatientLog.AddPatient)
            mouseMove(find("nameHeader"), 10, 10)
            tryCompare(tip, "opened", false)
            find("allRecordsHeader").clicked()
            const plain = find("deviceIdHeader")
            compare(Utils.deepFind(plain, "addPatientArea").cursorShape, Qt.ArrowCursor)
            mouseMove(plain, 10, plain.height / 2)
            wait(500)
            compare(Utils.deepFind(plain, "addPatientBtnToolTip").opened, false)
        }

        function test_addPatientOpensTheNewPatient() {
            createPage({ "lastHeaderSelected": "Patients" })
            const spy = createTemporaryObject(spyComponent, root, { target: page, signalName: "recordSelected" })
            find("patientStudyHeader").addPatientBtnClicked()
            compare(spy.count, 1)
            compare(Array.from(spy.signalArguments[0]), ["00001", 0, 0, "", 0, "Patients"])
            compare(page.__myDeviceRecords.count, 3)
        }

        function test_rowClickOpensTheRow() {
            createPage()
            const spy = createTemporaryObject(spyComponent, root, { target: page, signalName: "recordSelected" })
            waitForRendering(find("recordsList"))
            const records = Utils.deepFindAll(find("recordsList"), "record")
            verify(records.length >= 4)
            const row = records.filter(r => r.patientId === 4)[0]
            mouseClick(Utils.deepFind(row, "dateCell"), 5, 5)
            compare(spy.count, 1)
            compare(Array.from(spy.signalArguments[0]), ["00004", 4, 3, "ZV2", 1, "Results"])
        }

        // Screening on: every refill starts a run; `passes` lists the run's indexes that pass.
        function screenedPage(passes, properties) {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage(properties)
            verify(page.__screeningLoading)
            finishRun(passes)
        }

        function finishRun(passes) {
            const id = screeningController.lastRunId
            for (let i = 0; i < screeningController.lastRecords.length; ++i)
                screeningController.resultReady(i, passes.indexOf(i) >= 0, id)
            screeningController.finished(id)
            verify(!page.__screeningLoading)
        }

        function test_runInputAndOptions() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            verify(screeningController.lastAllRecordsMode)
            compare(screeningController.lastRecords.length, 5)
            compare(screeningController.lastRecords[3], { "studyID": "00004", "patientId": 4, "serialNumber": "ZV2",
                                                          "resetIndex": 1 })
            compare(screeningController.lastOptions, [0, 2, 1, 0])
            verify(find("animatedImg").visible)
            verify(!find("recordsList").enabled)
        }

        // A report names the row the run was given, also after rows arrived at the top.
        function test_reportAfterArrivalsLandsOnItsRow() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            const id = screeningController.lastRunId
            MainController.patientLogRecordsArrived([result(20), result(21)])
            compare(ids(), [21, 20, 1, 2, 3, 4, 5])
            screeningController.resultReady(0, true, id)
            screeningController.resultReady(3, true, id)
            compare(rows().map(r => r.screeningPassed), [false, false, true, false, false, true, false])
            screeningController.resultReady(7, true, id) // beyond the run's rows
            screeningController.resultReady(-1, true, id)
            compare(rows().filter(r => r.screeningPassed).length, 2)
        }

        function test_reportsOfAnOldRunAreIgnored() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            const old = screeningController.lastRunId
            page.filterRecords()
            const current = screeningController.lastRunId
            verify(current !== old)
            screeningController.resultReady(0, true, old)
            screeningController.finished(old)
            screeningController.errorOccurred("late", old)
            verify(page.__screeningLoading)
            compare(page.__myDeviceRecords.get(0).screeningPassed, false)
            screeningController.resultReady(0, true, current)
            screeningController.finished(current)
            verify(!page.__screeningLoading)
            compare(page.__myDeviceRecords.get(0).screeningPassed, true)
        }

        function test_runErrorStopsTheSpinner() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            ignoreWarning(/Screening error:.*could not open/)
            screeningController.errorOccurred("ScreeningWorker: could not open database: x", screeningController.lastRunId)
            verify(!page.__screeningLoading)
        }

        // A refill that will not screen (a copy runs, or screening went off) replaces the run the
        // page was waiting for: the wait ends with it, and rows open again; without screening a
        // pass filter chosen before waits for no outcome. Once the copy ends the page screens and
        // waits for that run's answer.
        function test_refillWithoutRunEndsTheWait_data() {
            return [{ "tag": "a copy runs", "syncing": true, "passFilter": "all" },
                    { "tag": "screening off", "syncing": false, "passFilter": "all" },
                    { "tag": "screening off, pass filter", "syncing": false, "passFilter": "pass" }]
        }

        function test_refillWithoutRunEndsTheWait(data) {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            page.__screeningPassFilter = data.passFilter
            const old = screeningController.lastRunId
            verify(page.__screeningLoading)
            if (data.syncing) {
                MainController.databaseStatus = ENUMS.SYNCING
            } else {
                MainController.screeningOptions = { "SCREENING_MODE": false, "SCREENING_POP_UP": false }
                MainController.getScreeningOptions()
                verify(!page.__screeningEnabled)
            }
            // Log → Patients, then back to the results.
            page.__selectTab(true)
            page.__selectTab(false)
            compare(screeningController.lastRunId, old)
            screeningController.finished(old)
            verify(!page.__screeningLoading)
            verify(!find("animatedImg").visible)
            verify(find("recordsList").enabled)
            verify(find("recordsList").visible)
            compare(visibleIds(), [1, 2, 3, 4, 5])
            const spy = createTemporaryObject(spyComponent, root, { target: page, signalName: "recordSelected" })
            page.__openRow(0)
            compare(spy.count, 1)
            if (!data.syncing)
                return
            MainController.databaseStatus = ENUMS.SYNCED
            MainController.dbStatusChanged(ENUMS.SYNCED, "")
            verify(screeningController.lastRunId !== old)
            verify(page.__screeningLoading)
            finishRun([])
        }

        function visibleIds() {
            return rows().filter(r => !r.hidden).map(r => r.patientId)
        }

        function test_passFilter() {
            screenedPage([0, 2])
            find("screeningPassCombo").activated(1)
            compare(visibleIds(), [1, 3])
            compare(find("screeningPassComboSm").currentIndex, 1)
            find("screeningPassComboSm").activated(2)
            compare(visibleIds(), [2, 4, 5])
            compare(find("screeningPassCombo").currentIndex, 2)
            // A refill under a pass filter shows nothing until its run ends.
            page.filterRecords()
            compare(visibleIds(), [])
            finishRun([1])
            compare(visibleIds(), [1, 3, 4, 5])
            verify(find("resetColumn").visible)
            page.resetFilters()
            compare(visibleIds(), [1, 3, 4, 5])
            verify(!find("resetColumn").visible)
            compare(find("screeningPassCombo").currentIndex, 0)
        }

        // While a refill's outcomes are awaited under a pass filter the list is hidden as a whole
        // and its rows keep their height; at the run's end the list shows, the failed rows collapsed.
        function test_listHeldWhileOutcomesAreAwaited() {
            screenedPage([0, 2])
            find("screeningPassCombo").activated(1)
            const list = find("recordsList")
            page.filterRecords()
            verify(!list.visible)
            waitForRendering(page)
            compare(list.itemAtIndex(1).height, page.__itemHeight)
            finishRun([0, 2])
            verify(list.visible)
            waitForRendering(list)
            compare(list.itemAtIndex(1).height, 0)
            compare(list.itemAtIndex(2).height, page.__itemHeight)
        }

        // While the outcomes are awaited the list makes a screenful of rows beyond its view, so the
        // rows that come into view when the failed ones fold away are made before the run ends.
        function test_rowsBeyondTheViewMadeWhileOutcomesAreAwaited() {
            const many = []
            for (let i = 1; i <= 40; ++i)
                many.push(result(i))
            MainController.logResults = many
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            const before = screeningController.lastRunId
            // Under a pass filter from the first refill: no row was ever made beyond the view.
            createPage({ "__screeningPassFilter": "pass" })
            const list = find("recordsList")
            verify(!list.visible)
            tryVerify(() => screeningController.lastRunId !== before, 2000, "the run starts")
            const inView = Math.ceil(list.height / page.__itemHeight)
            // Beyond the held view, and the last in view once every odd row has folded away.
            const last = 2 * inView - 2
            verify(last < page.__myDeviceRecords.count, "the list is too short")
            tryVerify(() => list.itemAtIndex(last) !== null, 3000, "the rows beyond the view are made")
            const made = Array.from(list.contentItem.children)
            const even = []
            for (let i = 0; i < 40; i += 2)
                even.push(i)
            finishRun(even)
            verify(list.visible)
            waitForRendering(list)
            compare(list.itemAtIndex(last).height, page.__itemHeight)
            for (let i = 0; i < page.__myDeviceRecords.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.visible && row.y < list.contentY + list.height)
                    verify(made.indexOf(row) >= 0, "row " + i + " was made before the run's end")
            }
            // Afterwards the list keeps only the rows in view again.
            compare(list.itemAtIndex(2 * inView + 4), null)
        }

        // Check-all and Shift ranges mark only rows the user can see; a pass-filter change
        // clears the selection.
        function test_selectionSkipsHiddenRows() {
            screenedPage([0, 2, 4])
            find("screeningPassCombo").activated(1) // rows 0, 2, 4 shown
            page.checkboxAction(0, 0)
            page.checkboxAction(4, Qt.ShiftModifier)
            compare(rows().map(r => r.checked), [true, false, true, false, true])
            compare(page.__nChecked, 3)
            compare(page.__lastCheckedIndex, 4)
            find("screeningPassCombo").activated(0)
            compare(page.__nChecked, 0)
            compare(rows().filter(r => r.checked).length, 0)
            find("screeningPassCombo").activated(2) // rows 1, 3 shown
            page.checkboxAction(1, 0)
            const area = find("checkAllArea")
            mouseClick(area, area.width / 2, area.height / 2)
            verify(find("checkAllBtn").checked)
            compare(rows().map(r => r.checked), [false, true, false, true, false])
            compare(page.__nChecked, 2)
            compare(page.__indexArray.slice().sort(), [1, 3])
        }

        function test_selectionRangesAndCheckAll() {
            createPage()
            page.checkboxAction(1, 0)
            page.checkboxAction(3, 0)
            page.checkboxAction(0, Qt.ShiftModifier)
            compare(rows().map(r => r.checked), [true, true, true, true, false])
            compare(page.__nChecked, 4)
            compare(page.__lastCheckedIndex, 0)
            page.checkboxAction(4, Qt.ShiftModifier | Qt.ControlModifier)
            compare(page.__nChecked, 5)
            page.selectRange(2, 9) // past the list: nothing, the anchor stays
            compare(page.__lastCheckedIndex, 4)
            // Unmarking one row unticks check-all at once.
            const area = find("checkAllArea")
            mouseClick(area, area.width / 2, area.height / 2)
            verify(find("checkAllBtn").checked)
            page.checkboxAction(2, 0)
            verify(!find("checkAllBtn").checked)
            page.checkboxAction(2, 0)
            verify(!find("checkAllBtn").checked)
            // Unticking check-all reloads.
            mouseClick(area, area.width / 2, area.height / 2)
            verify(find("checkAllBtn").checked)
            MainController.clearCalls()
            mouseClick(area, area.width / 2, area.height / 2)
            compare(page.__nChecked, 0)
            compare(calls("queryPatientLog").length, 1)
        }

        function test_selectionClearedByTabSearchAndSection() {
            createPage()
            page.checkboxAction(1, 0)
            find("patientsHeader").clicked()
            compare(page.__nChecked, 0)
            page.checkboxAction(0, 0)
            find("topNavBar").searchRecordsChanged("x")
            compare(page.__nChecked, 0)
            compare(page.filter, "x")
            page.checkboxAction(0, 0)
            MainController.clearCalls()
            fakeLayout.currentIndex = 1
            compare(page.__nChecked, 0)
            compare(calls("queryPatientLog").length, 1)
            compare(calls("getDistinctSerialNumbers").length, 1)
            fakeLayout.currentIndex = 0
        }

        // Changes within 300 ms cost one query, made with the last values.
        function test_debounce() {
            createPage()
            MainController.clearCalls()
            find("topNavBar").searchRecordsChanged("Z")
            find("topNavBar").searchRecordsChanged("ZV")
            find("snFilterCombo").activated(2)
            compare(find("snFilterComboSm").currentIndex, 2)
            compare(calls("queryPatientLog").length, 0)
            wait(150)
            compare(calls("queryPatientLog").length, 0)
            tryCompare(page.__myDeviceRecords, "count", 1)
            compare(calls("queryPatientLog"), ["queryPatientLog(false,ZV,,ZV2,,)"])
            compare(calls("getDistinctSerialNumbers").length, 1)
            compare(ids(), [4])
            // On the Patients tab the serial filter is not applied but kept.
            find("patientsHeader").clicked()
            compare(calls("queryPatientLog")[1], "queryPatientLog(true,ZV,,,,)")
            verify(find("resetColumn").visible)
        }

        // A date range that drops the chosen serial number clears its filter: combo and list say "All".
        function test_serialFilterDroppedByTheRange() {
            createPage()
            find("snFilterCombo").activated(2)
            tryCompare(page.__myDeviceRecords, "count", 1)
            compare(page.__snFilter, "ZV2")
            MainController.logSerialNumbers = ["ZV1"]
            MainController.clearCalls()
            page.loadSerialNumbers()
            compare(page.__snFilter, "")
            compare(find("snFilterCombo").currentIndex, 0)
            compare(calls("queryPatientLog"), ["queryPatientLog(false,,,,,)"])
            compare(page.__myDeviceRecords.count, 5)
        }

        // "No records yet" is for an empty log; a search without a hit says so.
        function test_searchWithoutAHit() {
            createPage()
            find("topNavBar").searchRecordsChanged("no such record")
            tryCompare(page.__myDeviceRecords, "count", 0)
            verify(find("noRecordsMessage").visible)
            compare(find("noRecordsMessage").text, HvLanguage.translatedText.PatientLog.NoMatchingRecords)
        }

        function typeInto(field, text) {
            field.forceActiveFocus()
            for (const c of text)
                keyClick(c)
        }

        function test_dateFields() {
            createPage()
            const from = find("dateFromField"), fromSm = find("dateFromFieldSm")
            verify(!find("resetColumn").visible)
            typeInto(from, "202401")
            compare(from.text, "2024-01")
            compare(fromSm.text, "2024-01")
            compare(page.__dateFrom, "")
            verify(!find("resetColumn").visible)
            typeInto(from, "15")
            compare(from.text, "2024-01-15")
            compare(page.__dateFrom, "2024-01-15")
            verify(find("resetColumn").visible)
            MainController.clearCalls()
            tryCompare(MainController, "calls", ["queryPatientLog(false,,,,2024-01-15,)",
                                                 "getDistinctSerialNumbers(2024-01-15,)"])
            // A whole entry that is no date warns in both layouts and applies nothing.
            const to = find("dateToField")
            typeInto(to, "20231302")
            verify(to.warning)
            verify(find("dateToFieldSm").warning)
            compare(page.__dateTo, "")
            keyClick(Qt.Key_Backspace)
            compare(to.text, "2023-13-0")
            verify(!to.warning)
            // Deleting to the last digit leaves the bound; emptying removes it.
            from.forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            compare(page.__dateFrom, "2024-01-15")
            from.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(page.__dateFrom, "")
        }

        // Fault: a date typed as the rows show it became "0101-20-27" under a red border, with
        // no word. It is read; what names no date is refused with a word naming the forms.
        function test_dateInTheRowsForm() {
            createPage()
            const from = find("dateFromField"), fromSm = find("dateFromFieldSm")
            const refusal = find("dateFromFieldRefusal")
            typeInto(from, "01/01/2027")
            compare(from.text, "01/01/2027")
            compare(fromSm.text, "01/01/2027")
            compare(page.__dateFrom, "2027-01-01")
            verify(!from.warning)
            verify(!refusal.visible)
            MainController.clearCalls()
            tryCompare(MainController, "calls", ["queryPatientLog(false,,,,2027-01-01,)",
                                                 "getDistinctSerialNumbers(2027-01-01,)"])
            // Eight digits in the rows' order read year first: no date, said at once.
            from.selectAll()
            keyClick(Qt.Key_Backspace)
            typeInto(from, "01012027")
            compare(from.text, "0101-20-27")
            verify(from.warning)
            tryVerify(() => refusal.visible)
            compare(refusal.text, "Type the date as 31/12/2027 or 2027-12-31")
            compare(page.__dateFrom, "")
            // A day-first date left unfinished is refused once the field is left.
            const to = find("dateToField")
            typeInto(to, "1/1/27")
            verify(!to.warning)
            keyClick(Qt.Key_Tab)
            verify(to.warning)
            tryVerify(() => find("dateToFieldRefusal").visible)
            compare(page.__dateTo, "")
            // Mended, the word goes and the bound applies.
            typeInto(to, "")
            to.selectAll()
            keyClick(Qt.Key_Backspace)
            typeInto(to, "15/1/2027")
            compare(page.__dateTo, "2027-01-15")
            verify(!to.warning)
            tryVerify(() => !find("dateToFieldRefusal").visible)
            // The word speaks the interface language.
            HvLanguage.updateLanguage("ES")
            compare(refusal.text, "Escriba la fecha como 31/12/2027 o 2027-12-31")
            HvLanguage.updateLanguage("EN")
        }

        // The filter labels and choices come from the language database, English as before;
        // another language keeps the choices made.
        function test_filterTextsFollowTheLanguage() {
            HvLanguage.updateLanguage("EN")
            screenedPage([0])
            const labels = () => ["snColumn", "resultColumn"].map(n => find(n).children[0].text)
            compare(labels(), ["SN", "Result"])
            compare(find("snFilterCombo").model, ["All", "ZV1", "ZV2"])
            compare(find("screeningPassCombo").model, ["All", "Pass", "Not Pass"])
            const placeholder = Utils.deepFindAll(find("dateFromField"), "").filter(t => t.text === "yyyy-mm-dd")
            compare(placeholder.length, 1)
            find("screeningPassCombo").activated(2)
            find("snFilterCombo").activated(1)
            HvLanguage.updateLanguage("DE")
            compare(labels(), ["Seriennr.", "Ergebnis"])
            compare(placeholder[0].text, "jjjj-mm-tt")
            tryCompare(find("screeningPassCombo"), "displayText", "Nicht bestanden")
            compare(find("screeningPassComboSm").currentIndex, 2)
            compare(find("snFilterCombo").displayText, "ZV1")
            compare(find("snFilterComboSm").model[0], "Alle")
            HvLanguage.updateLanguage("EN")
            tryCompare(find("screeningPassCombo"), "displayText", "Not Pass")
        }

        // The records' screening and exports follow the application's display options, and the
        // page says so under the list, in the interface language.
        function test_notationAsSetInTheApplication() {
            HvLanguage.updateLanguage("EN")
            createPage()
            const note = find("notationNote")
            verify(note.visible)
            compare(note.text, "Units and notation as set in the application")
            verify(find("listViewContainer").y + find("listViewContainer").height <= note.y)
            HvLanguage.updateLanguage("DE")
            compare(note.text, HvLanguage.translatedText.PatientRecord.UnitsAsSetInApp)
            verify(note.text !== "Units and notation as set in the application")
            HvLanguage.updateLanguage("EN")
        }

        function test_compactLayout() {
            ViewportStore.updateScreenType(420, 800)
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage()
            verify(find("compactFilters").visible)
            verify(!find("wideFilters").visible)
            compare(find("compactRow1").halfW, Math.floor((find("filterRow").width - 10) / 2))
            compare(find("snColumnSm").width, find("compactRow1").halfW)
            const w = find("filterRow").width
            compare(find("compactRow2").dateW, Math.floor((w - 10) / 2))
            page.__snFilter = "ZV1"
            compare(find("compactRow2").dateW, Math.floor((w - 20 - 24) / 2))
            verify(find("resetColumnSm").visible)
        }

        function clickButton(name) {
            const b = find(name)
            mouseClick(b, b.width / 2, b.height / 2)
        }

        function test_buttonsNeedTickedRows() {
            createPage()
            clickButton("deleteBtn")
            clickButton("exportBtn")
            verify(!find("msg").opened)
            page.checkboxAction(0, 0)
            clickButton("deleteBtn")
            verify(find("msg").opened)
            compare(find("msg").msgType, 4)
            compare(find("msg").secondaryInfo, HvLanguage.translatedText.Messages.EraseSelectedMsg)
            find("msg").cancelButtonClicked()
            verify(!find("msg").opened)
            compare(page.__nChecked, 1)
        }

        // Deleting series the connected device still holds warns, naming them, of those the next
        // copy brings back (the controller tells which), and of no other.
        function test_deleteWarnsOfTheNextCopy_data() {
            return [
                { tag: "newest on the device", serial: "ZV1", reset: 4, ticked: [0], back: [12], named: ["0012 (02/01/2025)"] },
                { tag: "older than one kept", serial: "ZV1", reset: 4, ticked: [1], back: [12], named: [] },
                { tag: "two of three come back", serial: "ZV1", reset: 4, ticked: [0, 1, 2], back: [12, 11],
                  named: ["0012 (02/01/2025)", "0011 (01/01/2025)"] },
                { tag: "erased on the device since", serial: "ZV1", reset: 3, ticked: [0], back: [12], named: [] },
                { tag: "another device", serial: "ZV2", reset: 4, ticked: [0], back: [12], named: [] }
            ]
        }
        function test_deleteWarnsOfTheNextCopy(data) {
            connect()
            MainController.connectedReset = 4
            const rows = [result(12, data.serial), result(11, data.serial), result(10, data.serial)]
            for (const row of rows)
                row.resetIndex = data.reset
            MainController.logResults = rows
            MainController.copiedAgain = data.back
            createPage()
            compare(page.__myDeviceRecords.count, 3)
            for (const i of data.ticked)
                page.checkboxAction(i, 0)
            clickButton("deleteBtn")
            const texts = HvLanguage.translatedText.Messages
            verify(find("msg").opened)
            compare(find("msg").msgType, 4)
            const named = data.named.map(n => n)
            compare(find("msg").secondaryInfo, named.length > 0
                    ? texts.EraseSelectedMsg + "\n\n" + texts.DeleteCopiedAgainMsg.replace("%1", named.join(", "))
                    : texts.EraseSelectedMsg)
            find("msg").cancelButtonClicked()
        }

        // Highest index first, one reload at the end.
        function test_deleteOrder_data() {
            return [
                { tag: "results", patients: false, signal: "deleteRecord", args: [[5, "ZV1", 1], [3, "ZV1", 1], [1, "ZV1", 1]] },
                { tag: "patients", patients: true, signal: "deletePatient", args: [["00002"], ["00001"]] }
            ]
        }

        function test_deleteOrder(data) {
            createPage({ "lastHeaderSelected": data.patients ? "Patients" : "Results" })
            const spy = createTemporaryObject(spyComponent, root, { target: page, signalName: data.signal })
            page.checkboxAction(0, 0)
            page.checkboxAction(data.patients ? 1 : 4, 0)
            if (!data.patients)
                page.checkboxAction(2, 0)
            clickButton("deleteBtn")
            MainController.clearCalls()
            find("msg").okButtonClicked()
            compare(spy.signalArguments.map(a => Array.from(a)), data.args)
            compare(calls("queryPatientLog").length, 1)
            compare(page.__nChecked, 0)
            verify(!find("msg").opened)
        }

        function exportTicked(indexes) {
            for (const i of indexes)
                page.checkboxAction(i, 0)
            clickButton("exportBtn")
            compare(find("msg").msgType, 1)
            compare(find("msg").secondaryInfo, HvLanguage.translatedText.Messages.ExportSelectedMsg)
            find("msg").okButtonClicked()
        }

        function test_exportOfResults() {
            HvLanguage.updateLanguage("EN")
            createPage()
            exportTicked([3, 1])
            compare(MainController.lastExportSelection, [
                { "patientId": 4, "serialNumber": "ZV2", "resetIndex": 1, "studyId": "00004" },
                { "patientId": 2, "serialNumber": "ZV1", "resetIndex": 1, "studyId": "" }])
            verify(page.__screeningLoading)
            verify(!find("warningExportingCsvMsg").opened)
            tryCompare(page, "__screeningLoading", false)
            const dialog = find("exportCSVFileDialog")
            verify(dialog.opened)
            // The controller's dialog: titled, in the Documents folder, proposing the export's name.
            const request = MainController.lastFileChoice
            compare(request.mode, "save")
            compare(request.title, HvLanguage.translatedText.PatientLog.CSVFileTitle)
            verify(request.title !== "")
            compare(request.folder, "")
            compare(request.name, "patientDB.csv")
            compare(request.suffix, "csv")
            compare(request.filters, ["CSV files (*.csv)"])
            // The ticks stay while the dialog is open; a cancel removes the waiting export and them.
            compare(page.__nChecked, 2)
            verify(page.__myDeviceRecords.get(3).checked && page.__myDeviceRecords.get(1).checked)
            MainController.clearCalls()
            MainController.answerFileChoice("")
            compare(MainController.calls.filter(c => c.startsWith("discardExport") || c.startsWith("saveDatabase")),
                    ["discardExport()"])
            verify(!dialog.opened)
            compare(page.__nChecked, 0)
            verify(!find("exportedMsg").opened)
        }

        // A saved export says where it went, its path as the user reads it; the ticks go with it.
        function test_exportSavedSaysWhere_data() {
            return [
                { tag: "plain", url: "file:///home/u/Documents/patientDB.csv", shown: "/home/u/Documents/patientDB.csv" },
                { tag: "escaped", url: "file:///home/u/My%20Exports/r%C3%A9sum%C3%A9.csv",
                  shown: "/home/u/My Exports/résumé.csv" }
            ]
        }

        function test_exportSavedSaysWhere(data) {
            HvLanguage.updateLanguage("EN")
            createPage()
            exportTicked([0])
            tryCompare(page, "__screeningLoading", false)
            verify(find("exportCSVFileDialog").opened)
            compare(page.__nChecked, 1)
            MainController.clearCalls()
            MainController.answerFileChoice(data.url)
            verify(MainController.calls.indexOf("saveDatabase(" + data.url + ")") >= 0)
            const done = find("exportedMsg")
            verify(done.opened)
            compare(done.secondaryInfo, HvLanguage.translatedText.Messages.ExportedToMsg.replace("%1", data.shown))
            verify(done.secondaryInfo.indexOf(data.shown) >= 0)
            compare(page.__nChecked, 0)
            done.okButtonClicked()
            verify(!done.opened)
        }

        // Ticked series that no longer hold a stored result: the back end writes nothing, the page says so.
        function test_exportMatchingNothing() {
            createPage()
            MainController.csvExportMatchesNothing = true
            exportTicked([0])
            tryCompare(page, "__screeningLoading", false)
            const notice = find("warningExportingCsvMsg")
            verify(notice.opened)
            compare(notice.msgType, 2)
            compare(notice.secondaryInfo, HvLanguage.translatedText.Messages.ExportNothingSelectedMsg)
            verify(!find("exportCSVFileDialog").opened)
            verify(!find("exportErrorMsg").opened)
            notice.close()
            MainController.csvExportMatchesNothing = false
        }

        function test_exportNoticesOfPatients_data() {
            return [
                { tag: "one without results", ticks: [1], type: 2, text: "ExportCsvErrorMsg", exported: [] },
                // The patient without results is left out of the items: it would match nothing.
                { tag: "one of two without", ticks: [0, 1], type: 4, text: "ExportCsvWarningMsg",
                  exported: ["00001"] },
                { tag: "all with results", ticks: [0], type: 0, exported: ["00001"] }
            ]
        }

        function test_exportNoticesOfPatients(data) {
            createPage({ "lastHeaderSelected": "Patients" })
            MainController.lastExportSelection = []
            exportTicked(data.ticks)
            const notice = find("warningExportingCsvMsg")
            compare(notice.opened, data.type !== 0)
            if (data.type !== 0) {
                compare(notice.msgType, data.type)
                compare(notice.secondaryInfo, HvLanguage.translatedText.Messages[data.text])
            }
            compare(MainController.lastExportSelection.map(i => i.studyId), data.exported)
            for (const item of MainController.lastExportSelection) {
                compare(item.patientId, 0)
                compare(item.serialNumber, "%")
                compare(item.resetIndex, 0)
            }
            // Ticks of an export that goes stay until its save dialog has ended.
            compare(page.__nChecked, data.exported.length > 0 ? data.ticks.length : 0)
            notice.close()
            tryCompare(page, "__screeningLoading", false)
            const dialog = find("exportCSVFileDialog")
            compare(dialog.opened, data.exported.length > 0)
            if (dialog.opened)
                MainController.answerFileChoice("")
            compare(page.__nChecked, 0)
        }

        function test_exportFailures() {
            createPage()
            MainController.csvExportSucceeds = false
            exportTicked([0])
            tryCompare(page, "__screeningLoading", false)
            const error = find("exportErrorMsg")
            verify(error.opened)
            compare(error.msgType, 2)
            verify(!find("exportCSVFileDialog").opened)
            error.okButtonClicked()
            verify(!error.opened)
            // The dialog's URL goes to the copy as it is; a failed copy is shown.
            MainController.clearCalls()
            page.saveExportTo("file:///tmp/my%20exports/records.csv")
            compare(MainController.calls, ["saveDatabase(file:///tmp/my%20exports/records.csv)"])
            verify(!error.opened)
            MainController.saveSucceeds = false
            page.saveExportTo("file:///nonexistent/records.csv")
            verify(error.opened)
            error.close()
        }

        function test_wholeDatabaseExport() {
            createPage()
            MainController.clearCalls()
            find("topNavBar").exportCSV()
            // Every result is written, assigned or not: no notice about assigned results.
            verify(!find("warningExportingCsvMsg").opened)
            compare(MainController.calls, ["dbDownload()"])
            tryCompare(find("exportCSVFileDialog"), "opened", true)
            find("exportCSVFileDialog").reject()
        }

        // Both exports show their waiting card with the share done; its Cancel stops the export
        // (the back end leaves no file) and the page is as before: no ticks, no save dialog, and
        // an export that ended as the user stopped it is discarded.
        function test_exportProgressAndCancel_data() {
            return [
                { tag: "ticked rows", whole: false, language: "EN", shown: "Exporting to CSV: 42%" },
                { tag: "whole database", whole: true, language: "DE", shown: "Export als CSV: 42%" },
                { tag: "ticked rows, Japanese", whole: false, language: "JA", shown: "CSV にエクスポート中：42%" }
            ]
        }

        function test_exportProgressAndCancel(data) {
            HvLanguage.updateLanguage(data.language)
            createPage()
            MainController.csvExportHeld = true
            if (data.whole)
                find("topNavBar").exportCSV()
            else
                exportTicked([0, 2])
            const card = find("csvExportIndicator")
            verify(card.opened)
            MainController.exportProgress(42)
            compare(card.info, data.shown)
            MainController.clearCalls()
            mouseClick(Utils.deepFind(card.contentItem, "cancelButton"))
            compare(MainController.calls.filter(c => c.indexOf("Export") >= 0), ["cancelExport()"])
            verify(!card.opened)
            verify(!page.__screeningLoading)
            compare(page.__nChecked, 0)
            wait(20) // the queued exportCancelled
            verify(!find("exportCSVFileDialog").opened)
            verify(!find("exportErrorMsg").opened)
            // An outcome that crossed the stop opens nothing and removes its file.
            MainController.clearCalls()
            MainController.databaseSaved()
            verify(!find("exportCSVFileDialog").opened)
            compare(MainController.calls, ["discardExport()"])
            HvLanguage.updateLanguage("EN")
        }

        // An export that runs to its end closes its card and opens the save dialog.
        function test_exportProgressToTheEnd() {
            createPage()
            MainController.csvExportHeld = true
            find("topNavBar").exportCSV()
            const card = find("csvExportIndicator")
            verify(card.opened)
            compare(card.info, "Exporting to CSV: 0%")
            // A second request from the menu while one runs starts nothing.
            MainController.clearCalls()
            find("topNavBar").exportCSV()
            compare(MainController.calls, [])
            MainController.exportProgress(100)
            compare(card.info, "Exporting to CSV: 100%")
            MainController.databaseSaved()
            verify(!card.opened)
            verify(find("exportCSVFileDialog").opened)
            find("exportCSVFileDialog").reject()
        }

        // A device state without screening guidelines leaves the local ones alone; one with
        // different guidelines replaces them.
        function test_deviceGuidelines() {
            connect()
            const local = JSON.stringify(ZvScreening.config)
            const saved = createTemporaryObject(spyComponent, root, { target: ZvScreening, signalName: "fileSaved" })
            createPage()
            MainController.deviceShadowUpdated()
            compare(saved.count, 0)
            compare(JSON.stringify(ZvScreening.config), local)
            const cfg = JSON.parse(local)
            cfg.refraction.active = !cfg.refraction.active
            MainController.deviceShadow = shadow({ "screening_cfg": ZvScreening.config })
            MainController.deviceShadowUpdated()
            compare(saved.count, 0)
            MainController.deviceShadow = shadow({ "screening_cfg": cfg })
            MainController.deviceShadowUpdated()
            compare(saved.count, 1)
            compare(ZvScreening.config.refraction.active, cfg.refraction.active)
        }

        // An edit made here and sent to the device is not replaced by the device's older report;
        // once the device reports the edit, its own later changes come in again.
        function test_deviceGuidelinesOlderThanAnEdit() {
            connect()
            const before = JSON.parse(JSON.stringify(ZvScreening.config))
            createPage()
            MainController.clearCalls()
            ZvScreening.setCategoryActive("refraction", !before.refraction.active)
            compare(calls("updateScreeningCfg").length, 1)
            const edited = JSON.parse(JSON.stringify(ZvScreening.config))
            MainController.deviceShadow = shadow({ "screening_cfg": before })
            MainController.deviceShadowUpdated()
            compare(ZvScreening.config.refraction.active, edited.refraction.active)
            MainController.deviceShadow = shadow({ "screening_cfg": edited })
            MainController.deviceShadowUpdated()
            const later = JSON.parse(JSON.stringify(edited))
            later.keratometry.active = !later.keratometry.active
            MainController.deviceShadow = shadow({ "screening_cfg": later })
            MainController.deviceShadowUpdated()
            compare(ZvScreening.config.keratometry.active, later.keratometry.active)
            compare(ZvScreening.config.refraction.active, edited.refraction.active)
        }

        function test_deviceVersions_data() {
            return [
                { tag: "no version", fields: { "softwareVersion": undefined }, version: "0.0.0", valid: false },
                { tag: "old", fields: { "softwareVersion": "7.9.12" }, version: "7.9.12", valid: false },
                { tag: "current", fields: { "softwareVersion": "8.0.0" }, version: "8.0.0", valid: true }
            ]
        }

        function test_deviceVersions(data) {
            connect()
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            MainController.deviceShadow = shadow(Object.assign({ "settings": { "screening_mode": true } }, data.fields))
            createPage()
            compare(page.__softwareVersion, data.version)
            compare(page.__screeningVersionValid, data.valid)
            compare(page.__screeningEnabled, data.valid)
            compare(find("topNavBar").screeningInteractionEnabled, data.valid)
            MainController.clearCalls()
            find("topNavBar").screeningConfigurationChanged(true)
            compare(find("screeningVersionBlockedMsg").opened, !data.valid)
            compare(calls("updateSettings"), data.valid ? ["updateSettings(screening_mode,true)"] : [])
            find("screeningVersionBlockedMsg").close()
        }

        // The device's display settings apply only while the user chose to match the device.
        function test_deviceUnitsOnlyWhileMatching_data() {
            return [
                { tag: "matching", match: 1, units: [1, 0, 1, 2] },
                { tag: "not matching", match: 0, units: [2, 1, 0, 0] }
            ]
        }
        function test_deviceUnitsOnlyWhileMatching(data) {
            connect()
            MainController.unitDisplayOptions = { "DiopterPrecision": 2, "AxisPrecision": 1, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 0,
                                                  "MatchCurrentDevice": data.match, "VaNotation": 0 }
            createPage()
            compare([page.displayOptions.diopterPrecision, page.displayOptions.axisPrecision, page.displayOptions.cylinderNotation, page.displayOptions.keratometryIndex],
                    data.units)
            MainController.deviceShadowUpdated()
            compare([page.displayOptions.diopterPrecision, page.displayOptions.axisPrecision, page.displayOptions.cylinderNotation, page.displayOptions.keratometryIndex],
                    data.units)
            compare(find("topNavBar").displayOptions.diopterPrecision, data.units[0])
        }

        // The page's options follow the controller's as they change, without a request of its
        // own: a device record while matching, a stored change, matching again, the device gone.
        function test_displayOptionsFollowTheController() {
            connect()
            createPage()
            const shown = () => [page.displayOptions.diopterPrecision, find("topNavBar").displayOptions.diopterPrecision]
            compare(shown(), [1, 1])
            MainController.deviceShadow = shadow({ "settings": { "diopter_precision": 0 } })
            compare(shown(), [0, 0])
            const stored = { "DiopterPrecision": 2, "AxisPrecision": 1, "CylinderNotation": 0, "EyeNotation": 0,
                             "KeratometryUnit": 0, "KeratometryIndex": 0, "MatchCurrentDevice": 0, "VaNotation": 0 }
            MainController.unitDisplayOptions = stored
            compare(shown(), [2, 2])
            MainController.unitDisplayOptions = Object.assign({}, stored, { "MatchCurrentDevice": 1 })
            compare(shown(), [0, 0])
            compare(page.displayOptions.cylinderNotation, 1, "the units the earlier record gave stay known")
            MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
            compare(shown(), [2, 2])
        }

        // Firmware that copies nothing: the header gives the reason instead of a status that never
        // changes, while that device is connected.
        function test_copyBlockedReason_data() {
            return [
                { tag: "8.0.9", version: "8.0.9", blocked: true },
                { tag: "8.1.0", version: "8.1.0", blocked: false },
                { tag: "no version", version: undefined, blocked: false }
            ]
        }
        function test_copyBlockedReason(data) {
            connect()
            MainController.deviceShadow = shadow({ "softwareVersion": data.version })
            createPage({ "statusText": "Not synced yet", "lastSync": "" })
            const bar = find("topNavBar")
            const reason = HvLanguage.translatedText.Device.FirmwareTooOldToCopy
            verify(reason.length > 0)
            compare(bar.dbStatusText, data.blocked ? reason : "Not synced yet")
            // A database that cannot be used says so first.
            MainController.databaseStatus = ENUMS.DB_ERROR
            MainController.dbStatusChanged(ENUMS.DB_ERROR, "")
            compare(bar.dbStatusText, "Not synced yet")
            MainController.databaseStatus = ENUMS.SYNCED
            MainController.dbStatusChanged(ENUMS.SYNCED, "")
            compare(bar.dbStatusText, data.blocked ? reason : "Not synced yet")
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
            compare(bar.dbStatusText, "Not synced yet")
        }

        // Home, End, Page Up and Page Down move the list once the page has the focus.
        function test_listKeys() {
            const many = []
            for (let i = 1; i <= 200; ++i)
                many.push(result(i))
            MainController.logResults = many
            createPage()
            const list = find("recordsList")
            compare(list.count, 200)
            find("contentContainer").forceActiveFocus()
            keyClick(Qt.Key_End)
            waitForRendering(list)
            verify(list.itemAtIndex(199) !== null, "End shows the last row")
            const atEnd = list.contentY
            keyClick(Qt.Key_PageUp)
            compare(list.contentY, atEnd - (list.height - page.__itemHeight))
            keyClick(Qt.Key_PageDown)
            compare(list.contentY, atEnd)
            keyClick(Qt.Key_Home)
            compare(list.contentY, list.originY)
            keyClick(Qt.Key_PageUp)
            compare(list.contentY, list.originY)
        }

        function test_unreadableDeviceStateKeepsTheValues() {
            connect()
            createPage()
            const before = [page.displayOptions.diopterPrecision, page.__softwareVersion, page.__screeningVersionValid]
            ignoreWarning(/deviceShadow is no JSON object/)
            MainController.deviceShadow = "{ not json"
            page.loadShadowUnits()
            compare([page.displayOptions.diopterPrecision, page.__softwareVersion, page.__screeningVersionValid], before)
        }

        function test_disconnectionForcesResults() {
            connect()
            createPage({ "lastHeaderSelected": "Patients" })
            MainController.clearCalls()
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
            verify(find("allRecordsHeader").active)
            compare(page.__connectedSerialNumber, "")
            compare(calls("queryPatientLog"), ["queryPatientLog(false,,,,,)"])
            compare(calls("getScreeningOptions").length, 1)
        }

        function test_displayConfigurationFromTheMenu() {
            createPage()
            MainController.clearCalls()
            verify(!MainController.setDisplayOption("vaNotation", -1))
            compare(page.displayOptions.vaNotation, 0)
            compare(calls("getBluetoothStatus").length, 0)
            verify(MainController.setDisplayOption("vaNotation", 1))
            compare(calls("getBluetoothStatus").length, 1)
            compare(page.displayOptions.vaNotation, 1)
        }

        function test_guidelineChanges_data() {
            return [
                { tag: "local edit, log shown", shadow: false, active: true, sent: 1, runs: 1 },
                { tag: "local edit, log not shown", shadow: false, active: false, sent: 0, runs: 0 },
                { tag: "taken from the device", shadow: true, active: true, sent: 0, runs: 1 }
            ]
        }

        function test_guidelineChanges(data) {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            createPage({ "active": data.active })
            finishRun([])
            screeningController.reset()
            MainController.clearCalls()
            ZvScreening.configChanged(data.shadow)
            compare(calls("updateScreeningCfg").length, data.sent)
            compare(screeningController.runs, data.runs)
        }

        function test_startTab_data() {
            return [
                { tag: "Patients", header: "Patients", patients: true },
                { tag: "Results", header: "Results", patients: false },
                { tag: "empty", header: "", patients: false },
                { tag: "other", header: "Devices", patients: false }
            ]
        }

        function test_startTab(data) {
            createPage({ "lastHeaderSelected": data.header })
            compare(find("patientsHeader").active, data.patients)
            compare(find("allRecordsHeader").active, !data.patients)
        }

        // A long press toggles its row, never a range, also with an anchor set.
        function test_longPressToggles() {
            ViewportStore.platformOs = "android"
            createPage()
            page.checkboxAction(0, 0)
            waitForRendering(find("recordsList"))
            const row = Utils.deepFindAll(find("recordsList"), "record").filter(r => r.patientId === 4)[0]
            row.longPressed()
            compare(rows().map(r => r.checked), [true, false, false, true, false])
            compare(page.__lastCheckedIndex, 3)
            ViewportStore.platformOs = Qt.platform.os
        }

        // The list reuses its rows: a row that showed a ticked, failed and pressed record and now
        // shows another, and the one that takes that record back, show their own record's state.
        function test_reusedRowsShowTheirOwnRecord() {
            const many = []
            for (let i = 1; i <= 200; ++i)
                many.push(result(i))
            MainController.logResults = many
            const passes = []
            for (let i = 0; i < many.length; ++i) {
                if (i !== 1)
                    passes.push(i)
            }
            screenedPage(passes) // the second row fails, every other passes
            page.checkboxAction(1, 0)
            page.__myDeviceRecords.fetchAll()
            const list = find("recordsList")
            verify(list.reuseItems)
            waitForRendering(list)
            const record = item => Utils.deepFind(item, "record")
            const ticked = item => Qt.colorEqual(Utils.deepFind(item, "checkBtn").color, Colors.hvOrange)
            const icon = item => String(Utils.deepFind(Utils.deepFind(item, "screeningCell"), "screeningIcon").source)
            const fail = "qrc:/assets/images/ScreenFailOrange.svg"
            const pass = "qrc:/assets/images/ScreenPassLightGray.svg"
            // The first row is the view's current one, which it keeps.
            const row = list.itemAtIndex(1)
            verify(ticked(row))
            compare(icon(row), fail)
            record(row).startRipple()
            // The first jump makes new rows and keeps those it leaves; the second, before the view
            // lets the kept ones go, takes them.
            list.positionViewAtIndex(100, ListView.Beginning)
            list.positionViewAtIndex(150, ListView.Beginning)
            waitForRendering(list)
            let reused = -1
            for (let i = 150; i < 200 && reused < 0; ++i) {
                if (list.itemAtIndex(i) === row)
                    reused = i
            }
            verify(reused >= 0, "the second row's delegate shows another row")
            compare(record(row).patientId, reused + 1)
            verify(!ticked(row))
            compare(icon(row), pass)
            verify(!Utils.deepFind(row, "ripple").visible)
            list.positionViewAtIndex(100, ListView.Beginning)
            list.positionViewAtBeginning()
            waitForRendering(list)
            const back = list.itemAtIndex(1)
            compare(record(back).patientId, 2)
            verify(ticked(back))
            compare(icon(back), fail)
            compare(record(list.itemAtIndex(2)).patientId, 3)
            verify(!ticked(list.itemAtIndex(2)))
            compare(icon(list.itemAtIndex(2)), pass)
        }

        function test_emptyList() {
            MainController.logResults = []
            createPage()
            verify(find("noRecordsMessage").visible)
            compare(find("noRecordsMessage").text, HvLanguage.translatedText.PatientLog.NoRecords)
            verify(!find("checkAllBtn").visible)
        }
    }
}
