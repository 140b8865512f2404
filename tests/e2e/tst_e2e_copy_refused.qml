import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// A device of six results, two of them records the application cannot store (an eye "XX", a
// datetime of 31 February): the copy ends synced with the four others and their frames, and the
// log's header says that two records of the device were not copied; the device page marks their
// two results as not copied, the four others not, and its report wizard offers the four alone.
TestCase {
    id: testCase
    name: "E2ECopyRefused"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: updatedSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    property var statuses: []
    Connections {
        target: MainController
        function onDbStatusChanged(status, lastSync) { testCase.statuses.push(status) }
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function make(url) {
        const component = Qt.createComponent(url)
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
    }

    function test_refusedRecordsCountedNotCopied() {
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const log = make("qrc:/navigation_sections/PatientLogSection.qml")
        const device = make("qrc:/navigation_sections/MyDeviceSection.qml")
        const header = find(log.currentItem, "statusTxt")
        verify(header.text.indexOf("could not be read") < 0, header.text)

        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        device.visible = false // the log is the section shown

        // The copy ends, and stays ended: no reset waits for the two records.
        tryVerify(() => MainController.syncProgress.copying === false && MainController.syncProgress.resultsAnnounced === 4
                  && MainController.syncProgress.resultsLackingFrames === 0 && MainController.databaseStatus === ENUMS.SYNCED,
                  60000, JSON.stringify(MainController.syncProgress))
        compare(MainController.syncProgress.recordsRefused, 2)
        tryVerify(() => header.text.startsWith("Last synced "), 5000, header.text)
        const lines = header.text.split("\n")
        compare(lines.length, 2, header.text)
        compare(lines[1], "2 records of the device could not be read and were not copied")

        // The four others stored, each eye with its own.
        const serial = "ZV1-SIM-0812"
        const right = MainController.getResultsForEye("OD", 1, serial, 1)
        const left = MainController.getResultsForEye("OS", 1, serial, 1)
        compare(right.length, 2, JSON.stringify(right))
        compare(left.length, 2, JSON.stringify(left))
        for (const r of right.concat(left))
            verify(String(r.dateTime || r.datetime || "").indexOf("31/02") < 0, JSON.stringify(r))

        // A completion check still missing them would reset the DB link 2 s later (scaled) and copy again.
        const mark = statuses.length
        wait(3500)
        compare(statuses.slice(mark).indexOf(ENUMS.SYNCING), -1, JSON.stringify(statuses.slice(mark)))
        compare(MainController.bluetoothStatus, ENUMS.CONNECTED)
        compare(MainController.syncProgress.recordsRefused, 2)

        // The device page: the two refused results say so where the detailed results would be.
        device.visible = true
        log.visible = false
        const page = device.currentItem
        tryCompare(page, "__title", "DeviceConnectedPage", 10000)
        const marks = (view) => {
            const rows = Utils.deepFindAll(page, view)
            if (rows.length === 0)
                return []
            return Utils.deepFindAll(rows[0], "resultsCard").map(card => {
                const text = Utils.deepFindAll(card, "noDetailedResultsText")
                return card.__notCopied ? (text.length > 0 && text[0].visible ? String(text[0].text) : "no text") : ""
            })
        }
        tryVerify(() => marks("viewOS").length === 4 && marks("viewOD").length === 2, 10000,
                  JSON.stringify([marks("viewOD"), marks("viewOS")]))
        tryVerify(() => marks("viewOS").filter(m => m !== "").length === 2, 10000, JSON.stringify(marks("viewOS")))
        for (const m of marks("viewOS").filter(m => m !== ""))
            compare(m, "not copied: could not be read")
        compare(marks("viewOD"), ["", ""])

        // The report wizard of the device page offers the copied results only.
        const menu = page.header.menu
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
        compare(wizard.rightTestsSelection.count, 2)
        compare(wizard.leftTestsSelection.count, 2)
        for (let i = 0; i < wizard.leftResults.count; ++i) {
            const row = wizard.leftResults.get(i)
            verify(row.notCopied !== true && String(row.dateTime).indexOf("31/02") < 0, JSON.stringify(row))
        }
        compare(E2E.violations(), [])
    }
}
