import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "ShellTestUtils.js" as Utils

// The Patient log section: status text, deletions and the page stack.
TestCase {
    id: testCase
    name: "PatientLogSection"
    when: windowShown
    width: 800
    height: 600

    property var section: null

    ListModel { id: languageOptions }
    ListModel { id: glasses; ListElement { sphere: "-1.00" } }
    ListModel { id: subjective; ListElement { sphere: "-0.75" } }
    ListModel {
        id: results
        ListElement { display: true; v: "a" }
        ListElement { display: false; v: "b" }
        ListElement { display: true; v: "c" }
    }

    SignalSpy {
        id: rootSpy
        signalName: "stackRoot"
    }

    function createSection() {
        const component = Qt.createComponent("qrc:/navigation_sections/PatientLogSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const s = component.createObject(testCase.parent, {
            "width": 800, "height": 600, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 1 })
        verify(s !== null)
        return s
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        MainController.syncProgress = ({})
        MainController.lastSync = ""
        section = createSection()
        rootSpy.target = section
        rootSpy.clear()
        MainController.clearCalls()
    }

    function cleanup() {
        section.destroy()
        section = null
        HvLanguage.updateLanguage("EN")
    }

    function records() {
        compare(Utils.typeName(section.currentItem), "RecordsPage")
        return section.currentItem
    }

    function texts(table) {
        return HvLanguage.translatedText[table || "PatientLog"]
    }

    // The page is built once its busy card is on screen.
    function waitForDetailed() {
        tryVerify(() => Utils.stackNames(section).slice(-1)[0] === "DetailedResults", 3000, "no detailed results page")
        verify(!Utils.deepFind(section, "detailedResultsComing").opened)
    }

    function fire(event) {
        const top = section.currentItem
        switch (event) {
        case "openResult": top.recordSelected("ST1", 12, 4, "SN7", 2, "Results"); break
        case "openPatient": top.recordSelected("ST2", 0, 0, "", 0, "Patients"); break
        case "detailed":
            top.detailedResultBtnPressed(results, "OS", 1, "2024-05-01", 3, "12", ENUMS.ZVONE, glasses, subjective)
            waitForDetailed()
            break
        case "screening": top.screeningResultBtnPressed("OD", 2, "2024-05-02", 3, "12", ENUMS.ZVONE_PRO_KERATOMETRY, "SN7", false, 1); break
        case "return": top.returnBtnClicked(); break
        case "backToRecords": top.backToRecords(); break
        case "delete": top.deleteBtnClicked("ST9", 99, "SNX", 5); break
        case "back": section.backPressed = !section.backPressed; break
        case "refresh": section.refresh = !section.refresh; break
        default: fail("unknown event " + event)
        }
    }

    function test_statusText_data() {
        return [
            { tag: "before any report", reports: [], text: "NoSyncedYet", time: "" },
            { tag: "syncing with no time", reports: [[0, ""]], text: "Syncing", time: "" },
            { tag: "syncing with the previous time", reports: [[0, "2024-05-01 10:00"]], text: "Syncing", time: "2024-05-01 10:00" },
            { tag: "synced with no time", reports: [[1, ""]], text: "NoSyncedYet", time: "" },
            { tag: "synced with a time", reports: [[0, ""], [1, "2024-05-02 11:30"]], text: "LastSync", time: "2024-05-02 11:30" },
            { tag: "database error", reports: [[1, "2024-05-02 11:30"], [2, ""]], table: "Messages", text: "SyncingWarning1", time: "" },
        ]
    }

    function test_statusText(data) {
        for (const r of data.reports)
            MainController.dbStatusChanged(r[0], r[1])
        compare(records().statusText, texts(data.table)[data.text])
        compare(records().lastSync, data.time)
        compare(Utils.deepFind(records(), "statusTxt").text, texts(data.table)[data.text] + " " + data.time)
        // Redone in the new language, with the same time.
        HvLanguage.updateLanguage("ES")
        verify(texts(data.table)[data.text] !== texts(data.table).__missing__)
        compare(records().statusText, texts(data.table)[data.text])
        compare(records().lastSync, data.time)
    }

    // The last copy of an earlier session is named from the start, before any status report.
    function test_lastCopyOfAnEarlierSession() {
        section.destroy()
        MainController.lastSync = "2026-12-30 10:52"
        section = createSection()
        compare(records().statusText, texts().LastSync)
        compare(records().lastSync, "2026-12-30 10:52")
        HvLanguage.updateLanguage("ES")
        compare(records().statusText, texts().LastSync)
        compare(records().lastSync, "2026-12-30 10:52")
        MainController.dbStatusChanged(0, "2026-12-30 10:52")
        compare(records().statusText, texts().Syncing)
    }

    // While frames are missing the header counts the copy and names no finished one; a copy cut
    // short says what is left, and the usual text returns once nothing is missing.
    function test_copyProgress_data() {
        return [
            { tag: "copying", progress: { "copying": true, "resultsAnnounced": 400, "resultsCopied": 118, "resultsLackingFrames": 282,
                                           "framesAnnounced": 100000, "framesCopied": 29500 },
              text: "Syncing... 118/400 results · 29500/100000 frames" },
            { tag: "cut short", progress: { "copying": false, "resultsAnnounced": 400, "resultsCopied": 118, "resultsLackingFrames": 282,
                                             "framesAnnounced": 100000, "framesCopied": 29500, "resultsLackingStored": 282 },
              text: "282 results still lack frames. The copy resumes at the next connection." },
            { tag: "complete", progress: { "copying": false, "resultsAnnounced": 400, "resultsCopied": 400, "resultsLackingFrames": 0,
                                            "framesAnnounced": 100000, "framesCopied": 100000 },
              text: "Last synced", time: "2024-05-02 11:30" },
            // Still connected, the copy tries again by itself; one result in the singular.
            { tag: "stalled, connected", connected: true,
              progress: { "copying": false, "resultsAnnounced": 20, "resultsCopied": 19, "resultsLackingFrames": 1,
                          "framesAnnounced": 5000, "framesCopied": 4900, "resultsLackingStored": 1 },
              text: "1 result still lacks frames. The copy tries again while the device is connected." },
            { tag: "two stalled, connected", connected: true,
              progress: { "copying": false, "resultsAnnounced": 20, "resultsCopied": 18, "resultsLackingFrames": 2,
                          "framesAnnounced": 5000, "framesCopied": 4800, "resultsLackingStored": 2 },
              text: "2 results still lack frames. The copy tries again while the device is connected." },
            { tag: "one, cut short", progress: { "copying": false, "resultsAnnounced": 20, "resultsCopied": 19,
                                                 "resultsLackingFrames": 1, "framesAnnounced": 5000, "framesCopied": 4900,
                                                 "resultsLackingStored": 1 },
              text: "1 result still lacks frames. The copy resumes at the next connection." },
            // After a restart no copy has run: the store's count is said.
            { tag: "after a restart", progress: { "copying": false, "resultsAnnounced": 0, "resultsCopied": 0,
                                                  "resultsLackingFrames": 0, "framesAnnounced": 0, "framesCopied": 0,
                                                  "resultsLackingStored": 3 },
              text: "3 results still lack frames. The copy resumes at the next connection." },
            // Connected to a device whose copy is complete: another device's pending results wait for it.
            { tag: "connected, complete", connected: true,
              progress: { "copying": false, "resultsAnnounced": 4, "resultsCopied": 4, "resultsLackingFrames": 0,
                          "framesAnnounced": 400, "framesCopied": 400, "resultsLackingStored": 3 },
              text: "Last synced", time: "2024-05-02 11:30" },
        ]
    }

    function test_copyProgress(data) {
        MainController.dbStatusChanged(1, "2024-05-02 11:30") // the records are in: "Last synced" so far
        MainController.bluetoothStatus = data.connected === true ? ENUMS.CONNECTED : ENUMS.BTON
        MainController.syncProgress = data.progress
        compare(records().statusText, data.text)
        compare(records().lastSync, data.time || "")
        compare(Utils.deepFind(records(), "statusTxt").text.trim(), (data.text + " " + (data.time || "")).trim())
        MainController.dbStatusChanged(2, "") // a database error still says so
        compare(records().statusText, texts("Messages").SyncingWarning1)
        MainController.bluetoothStatus = ENUMS.BTOFF
    }

    // Records the copy refused are counted on a line of their own below the status, in the
    // singular for one, whatever the status says; none, no line.
    function test_refusedRecords_data() {
        return [
            { tag: "none", refused: 0, status: 1, line: "" },
            { tag: "one", refused: 1, status: 1, line: "1 record of the device could not be read and was not copied" },
            { tag: "two", refused: 2, status: 1, line: "2 records of the device could not be read and were not copied" },
            { tag: "two while syncing", refused: 2, status: 0,
              line: "2 records of the device could not be read and were not copied" },
            { tag: "two with a database error", refused: 2, status: 2,
              line: "2 records of the device could not be read and were not copied" },
        ]
    }

    function test_refusedRecords(data) {
        MainController.dbStatusChanged(data.status, data.status === 1 ? "2024-05-02 11:30" : "")
        MainController.syncProgress = { "copying": false, "resultsAnnounced": 4, "resultsCopied": 4,
                                        "resultsLackingFrames": 0, "framesAnnounced": 8, "framesCopied": 8,
                                        "recordsRefused": data.refused }
        const lines = Utils.deepFind(records(), "statusTxt").text.split("\n")
        compare(lines[0].trim(), (records().statusText + " " + records().lastSync).trim())
        compare(lines.length, data.line === "" ? 1 : 2)
        if (data.line !== "")
            compare(lines[1], data.line)
        HvLanguage.updateLanguage("DE")
        if (data.line !== "")
            verify(Utils.deepFind(records(), "statusTxt").text.indexOf(data.refused + " Datens") >= 0,
                   Utils.deepFind(records(), "statusTxt").text)
        HvLanguage.updateLanguage("EN")
    }

    // A database error names its cause where one is known: a full disk (the copy goes on once
    // space is freed) or a database another program holds; otherwise the bare error.
    function test_databaseErrorNamesItsCause_data() {
        return [
            { tag: "disk full", progress: { "copying": false, "diskFull": true }, problem: ({}),
              text: "The disk is full: the copy stopped and goes on once space is freed",
              german: "Der Datenträger ist voll: Das Kopieren wurde angehalten und geht weiter, sobald Speicherplatz frei wird" },
            { tag: "in use elsewhere", progress: ({}), problem: { "cause": "inUse", "file": "/f", "folder": "/", "backup": "" },
              text: "The patient database is in use by another program.",
              german: "Die Patientendatenbank wird von einem anderen Programm verwendet." },
            { tag: "another error", progress: { "diskFull": false }, problem: { "cause": "damaged" },
              text: "ERROR", german: "FEHLER" }
        ]
    }
    function test_databaseErrorNamesItsCause(data) {
        try {
            MainController.dbStatusChanged(2, "")
            compare(records().statusText, "ERROR")
            MainController.syncProgress = data.progress
            MainController.databaseProblem = data.problem
            compare(records().statusText, data.text)
            HvLanguage.updateLanguage("DE")
            compare(records().statusText, data.german)
            // Stored again: the status says so, whatever the cause was.
            MainController.databaseProblem = ({})
            MainController.syncProgress = ({})
            MainController.dbStatusChanged(1, "2024-05-02 11:30")
            compare(records().statusText, texts().LastSync)
        } finally {
            MainController.databaseProblem = ({})
        }
    }

    function test_statusTextFollowsLanguage() {
        const english = texts().LastSync
        MainController.dbStatusChanged(1, "2024-05-02 11:30")
        HvLanguage.updateLanguage("ES")
        verify(texts().LastSync !== english)
        compare(records().statusText, texts().LastSync)
    }

    function test_deletionFollowsTheOpeningTab_data() {
        return [
            { tag: "from Results", open: "openResult", call: "dbDeleteRecord(99,SNX,5)" },
            { tag: "from Patients", open: "openPatient", call: "dbDeletePatient(ST9)" },
        ]
    }

    function test_deletionFollowsTheOpeningTab(data) {
        fire(data.open)
        fire("delete")
        // The records page made anew reads its state too; the deletion is one call.
        compare(MainController.calls.filter(c => c.startsWith("dbDelete")), [data.call])
        compare(Utils.stackNames(section), ["RecordsPage"])
    }

    function test_recordsPageDeletions() {
        records().deleteRecord(3, "SN1", 1)
        records().deletePatient("ST5")
        compare(MainController.calls, ["dbDeleteRecord(3,SN1,1)", "dbDeletePatient(ST5)"])
    }

    function test_transitions_data() {
        const R = "RecordsPage", P = "PatientPage", D = "DetailedResults", S = "ScreeningResultsPage"
        return [
            { tag: "open a row", setup: [], before: [R], event: "openResult", after: [R, P], root: false },
            { tag: "detailed", setup: ["openResult"], before: [R, P], event: "detailed", after: [R, D] },
            { tag: "screening", setup: ["openResult"], before: [R, P], event: "screening", after: [R, S] },
            { tag: "return from detailed", setup: ["openResult", "detailed"], before: [R, D], event: "return", after: [P], root: true },
            { tag: "return from screening", setup: ["openResult", "screening"], before: [R, S], event: "return", after: [P], root: true },
            { tag: "back to records", setup: ["openResult"], before: [R, P], event: "backToRecords", after: [R], root: true },
            { tag: "back to records from a lone patient page", setup: ["openResult", "detailed", "return"], before: [P], event: "backToRecords", after: [R] },
            { tag: "delete from a lone patient page", setup: ["openResult", "detailed", "return"], before: [P], event: "delete", after: [R] },
            { tag: "back request over the patient page", setup: ["openResult"], before: [R, P], event: "back", after: [R], root: true },
            { tag: "back request on records", setup: [], before: [R], event: "back", after: [R] },
            { tag: "back request over detailed", setup: ["openResult", "detailed"], before: [R, D], event: "back", after: [R, D] },
            { tag: "switching sections", setup: ["openResult"], before: [R, P], event: "refresh", after: [R, P] },
        ]
    }

    function test_transitions(data) {
        for (const step of data.setup)
            fire(step)
        compare(Utils.stackNames(section), data.before)
        rootSpy.clear()
        fire(data.event)
        compare(Utils.stackNames(section), data.after)
        if (data.root !== undefined) {
            verify(rootSpy.count > 0)
            compare(rootSpy.signalArguments[rootSpy.count - 1][0], data.root)
        }
    }

    function test_pagesStartFromTheSectionState() {
        records().filterApplied("smith")
        fire("openResult")
        const patient = section.currentItem
        // A Results record takes the study ID its series holds (none stored here) over the row's.
        compare(patient.studyID, MainController.getStudyIdForPatient("SN7", 12, 2))
        compare(patient.patientId, 12)
        compare(patient.serialNumber, "SN7")
        compare(patient.resetIndex, 2)
        compare(patient.headerSelected, "Results")
        fire("backToRecords")
        compare(records().filter, "smith")
        compare(records().lastIdSelected, 4)
        compare(records().lastHeaderSelected, "Results")
        compare(records().dataUsagePolicy, 1)
    }

    function test_detailedTakesTheRowCountedFromTheEnd() {
        fire("openResult")
        fire("detailed")
        compare(section.__result.count, 1)
        compare(section.__result.get(0).v, "c") // no display filter here
        const page = section.currentItem
        compare(page.isDevicePage, false)
        compare(page.zernikesFromShadow, false)
        compare(page.patientId, 12)
        compare(page.deviceModel, false)
        fire("return")
        section.currentItem.detailedResultBtnPressed(results, "OS", 2, "d", 3, "12", ENUMS.ZVONE, glasses, subjective)
        waitForDetailed()
        compare(section.__result.count, 1)
        compare(section.__result.get(0).v, "b")
    }

    // Asked for, the detailed results page shows its busy card at once, before the page holds
    // the window while it is built; the card goes once the page is there.
    function test_detailedShowsThatItIsComing() {
        fire("openResult")
        const before = Utils.stackNames(section)
        section.currentItem.detailedResultBtnPressed(results, "OS", 1, "2024-05-01", 3, "12", ENUMS.ZVONE, glasses, subjective)
        const card = Utils.deepFind(section, "detailedResultsComing")
        verify(card.opened)
        compare(card.info, HvLanguage.translatedText.DetailedResults.Opening)
        verify(card.info !== "")
        compare(Utils.stackNames(section), before)
        waitForDetailed()
    }

    function test_quickstartIsPassedOn() {
        const spy = createTemporaryObject(spyComponent, testCase, { target: section, signalName: "sendQuickstarter" })
        records().sendQuickstart(1)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 1)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
