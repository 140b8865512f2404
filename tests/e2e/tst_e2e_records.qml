import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The records page on the real controller while a simulated device with twelve results (three series) is copied:
// series arrive in orange at the top under "Syncing...", the list reloads at "Last synced", and
// an export of two ticked series holds exactly those series.
TestCase {
    id: testCase
    name: "E2ERecords"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: updatedSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: savedSpy
        target: MainController
        signalName: "databaseSaved"
    }

    // What the page showed when each batch of arrivals had been handled.
    property var arrivals: []
    property var records: null
    property var log: null

    // Looked at once the page has handled the batch (this handler runs before the page's).
    Connections {
        target: MainController
        function onPatientLogRecordsArrived(list) {
            if (!testCase.records)
                return
            const keys = []
            for (let i = 0; i < list.length; ++i)
                keys.push(list[i].patientId + "|" + list[i].serialNumber + "|" + list[i].resetIndex)
            Qt.callLater(() => testCase.noteArrivals(keys))
        }
    }

    // Where the batch's series stand in the page (-1: not listed) and in which colours.
    function noteArrivals(keys) {
        if (!records)
            return
        const model = records.__myDeviceRecords
        const at = keys.map(k => {
            for (let i = 0; i < model.count; ++i) {
                const r = model.get(i)
                if (r.patientId + "|" + r.serialNumber + "|" + r.resetIndex === k)
                    return i
            }
            return -1
        })
        const colors = at.map(i => i >= 0 ? model.get(i).isConnected : false)
        arrivals.push({ "status": records.statusText, "at": at, "colors": colors })
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function sections() {
        const make = (url) => {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            return createTemporaryObject(component, testCase.parent, {
                "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
                "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        }
        return [make("qrc:/navigation_sections/PatientLogSection.qml"), make("qrc:/navigation_sections/MyDeviceSection.qml")]
    }

    // The CSV's records as lists of fields (quoted fields may hold commas and line breaks).
    function csvRecords(text) {
        const out = []
        let fields = [], field = "", quoted = false
        for (let i = 0; i < text.length; ++i) {
            const c = text[i]
            if (quoted) {
                if (c === '"' && text[i + 1] === '"') { field += '"'; ++i }
                else if (c === '"') quoted = false
                else field += c
            } else if (c === '"') {
                quoted = true
            } else if (c === ",") {
                fields.push(field); field = ""
            } else if (c === "\n") {
                fields.push(field); out.push(fields); fields = []; field = ""
            } else {
                field += c
            }
        }
        return out
    }

    // The CSV's rows as "patient|serial" keys.
    function exportedSeries(text) {
        const all = csvRecords(text)
        verify(all.length > 1, "no records in the export")
        const header = all[0]
        const patientAt = header.indexOf("patient_id"), serialAt = header.indexOf("device_serial_number")
        verify(patientAt >= 0 && serialAt >= 0, header.join(","))
        const keys = {}
        for (let i = 1; i < all.length; ++i)
            keys[Number(all[i][patientAt]) + "|" + all[i][serialAt]] = true
        return Object.keys(keys).sort()
    }

    function test_syncThenExportTicked() {
        HvLanguage.updateLanguage("EN")
        const texts = HvLanguage.translatedText.PatientLog
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const both = sections()
        log = both[0]
        records = log.currentItem
        compare(records.__title, "RecordsPage")
        compare(records.__myDeviceRecords.count, 0)

        // Connect to the simulated device the discovery page finds.
        const discovery = both[1].currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        both[1].visible = false // the log is the section shown

        // The copy: series arrive at the top in orange under "Syncing...".
        tryVerify(() => arrivals.length > 0, 20000, "no records arrived")
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 60000)
        tryCompare(records, "statusText", texts.LastSync, 5000)
        const first = arrivals[0]
        compare(first.status, texts.Syncing)
        verify(first.at.length > 0)
        // Each series inserted at the top in turn: the batch's last stands first.
        for (let i = 0; i < first.at.length; ++i) {
            verify(first.at[i] >= 0, "series " + i + " of the first batch is not listed")
            verify(first.colors[i] === true)
            if (i > 0)
                verify(first.at[i] < first.at[i - 1])
        }

        // The reload at "Last synced" lists every stored series of the device, in orange.
        const stored = MainController.getFilteredRecords(false, "", MainController.connectedDatabase(), 0, "", "", "")
        compare(stored.length, 3)
        tryCompare(records.__myDeviceRecords, "count", stored.length, 5000)
        for (let i = 0; i < records.__myDeviceRecords.count; ++i)
            verify(records.__myDeviceRecords.get(i).isConnected)

        // A From date after every result empties the list; emptying the field brings it back.
        const from = find(records, "dateFromField")
        const year = Number(records.__myDeviceRecords.get(0).date.split("/")[2])
        from.text = (year + 1) + "0101"
        from.textEdited()
        compare(from.text, (year + 1) + "-01-01")
        tryCompare(records.__myDeviceRecords, "count", 0, 5000)
        verify(find(records, "noRecordsMessage").visible)
        from.text = ""
        from.textEdited()
        tryCompare(records.__myDeviceRecords, "count", stored.length, 5000)

        // Two ticked series exported and saved to a file of the test's.
        records.checkboxAction(0, 0)
        records.checkboxAction(1, 0)
        const want = [0, 1].map(i => records.__myDeviceRecords.get(i)).map(r => r.patientId + "|" + r.serialNumber).sort()
        mouseClick(find(records, "exportBtn"))
        const msg = find(records, "msg")
        verify(msg.opened)
        msg.okButtonClicked()
        tryVerify(() => savedSpy.count > 0, 20000, "the export did not finish")
        const dialog = find(records, "exportCSVFileDialog")
        tryVerify(() => E2E.fileDialog().open, 5000, "no save dialog")
        const path = E2E.documentsFolder() + "/ticked.csv"
        verify(E2E.typeInFileDialog("ticked"))
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !dialog.opened, 5000, "one click did not save")
        find(records, "exportedMsg").okButtonClicked()
        verify(!find(records, "exportErrorMsg").opened)
        compare(exportedSeries(E2E.readFile(path)), want)
        compare(E2E.violations(), [])
        records = null
    }
}
