import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils
import "ConnectedRoad.js" as Road

// A device whose last measurement failed (profile "modern": OD, OD, OS, OS failed): the connected
// page shows the failed card, while the patient database, the Log and the CSV export hold the
// three good results only, also after another failed measurement; the copy ends matched with
// the device, without resetting the DB link; after "Erase all logs" the device is copied again
// at once.
TestCase {
    id: testCase
    name: "E2EFailedMeasurement"
    when: windowShown
    width: 1200
    height: 900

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
                "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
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

    // The exported results as "eye #measurement number", sorted.
    function exportedResults(records) {
        const name = "log-" + savedSpy.count
        const path = E2E.documentsFolder() + "/" + name + ".csv"
        const before = savedSpy.count
        find(records, "topNavBar").exportCSV()
        tryVerify(() => savedSpy.count > before, 20000, "the export did not finish")
        tryVerify(() => E2E.fileDialog().open, 5000, "no save dialog")
        verify(E2E.typeInFileDialog(name))
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !E2E.fileDialog().open, 5000, "one click did not save")
        tryVerify(() => find(records, "exportedMsg").opened, 5000, "no confirmation")
        find(records, "exportedMsg").okButtonClicked()
        const all = csvRecords(E2E.readFile(path))
        verify(all.length > 0, "no export written")
        const header = all[0]
        const eyeAt = header.indexOf("eye"), numberAt = header.indexOf("measurement_number")
        verify(eyeAt >= 0 && numberAt >= 0, header.join(","))
        return all.slice(1).map(r => r[eyeAt] + " #" + r[numberAt]).sort()
    }

    function dbAccepts() {
        return E2E.transcript().filter(e => e.socket === "db" && e.dir === "event" && e.framing === "accepted").length
    }

    function test_failedMeasurementStaysOnTheDevice() {
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const both = sections()
        const records = both[0].currentItem
        compare(records.__title, "RecordsPage")
        const device = both[1]
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000, "no row of " + mac)
        mouseClick(row)
        tryVerify(() => device.currentItem && device.currentItem.__title === "DeviceConnectedPage", 10000)
        const page = device.currentItem

        // The device page: the failed measurement keeps its card, beside the left eye's one result.
        tryVerify(() => Road.cardTitles(page, Utils, "viewOS").length === 1, 10000)
        compare(Road.cardTitles(page, Utils, "viewOS"), ["OS Test 1/1"])
        compare(Road.cardTitles(page, Utils, "viewOD"), ["OD Test 2/2", "OD Test 1/2"])
        tryCompare(Road.failedCardTitles(page, Utils, "viewOS"), "length", 1, 5000)
        compare(Road.failedCardTitles(page, Utils, "viewOS"), ["OS Failed measurement"])

        // The copy holds the good results only.
        const serial = page.__connectedDeviceSerialNumber
        const patient = page.__patientId
        const reset = page.__resetIndex
        tryVerify(() => MainController.getResultsForEye("OD", patient, serial, reset).length === 2, 30000,
                  "the results reach the patient database")
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 30000)
        compare(MainController.getResultsForEye("OS", patient, serial, reset).map(r => r.goodResultNumber), [1])
        compare(MainController.getResultsForEye("OD", patient, serial, reset).map(r => r.goodResultNumber).sort(), [1, 2])
        tryCompare(records.__myDeviceRecords, "count", 1, 10000)
        compare(exportedResults(records), ["OD #1", "OD #2", "OS #1"])

        // Another failed measurement shows on the page and reaches neither the database nor the Log.
        const shadowBefore = JSON.stringify([MainController.deviceState.rightEye, MainController.deviceState.leftEye])
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OD", "failed": true }).event, "ok")
        tryVerify(() => JSON.stringify([MainController.deviceState.rightEye, MainController.deviceState.leftEye]) !== shadowBefore, 10000, "no new device state")
        tryVerify(() => Road.failedCardTitles(page, Utils, "viewOD").length === 1, 5000)
        compare(Road.cardTitles(page, Utils, "viewOD"), ["OD Test 2/2", "OD Test 1/2"])
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 20000)
        // Past the time a copy found short of the device waits before it resets the DB link
        // (20 s, scaled): the copy matched the device, so the link stays.
        const accepts = dbAccepts()
        verify(accepts >= 1)
        wait(3000)
        compare(dbAccepts(), accepts)
        compare(MainController.getResultsForEye("OD", patient, serial, reset).length, 2)
        compare(exportedResults(records), ["OD #1", "OD #2", "OS #1"])

        // "Erase all logs" while the device keeps its results: the copy starts again at once, with
        // no new measurement, and brings back the good results only.
        find(records, "topNavBar").deleteDB()
        compare(MainController.getResultsForEye("OS", patient, serial, reset).length, 0)
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCING, 10000)
        tryVerify(() => MainController.getResultsForEye("OD", patient, serial, reset).length === 2
                  && MainController.getResultsForEye("OS", patient, serial, reset).length === 1, 30000,
                  "the device is copied again")
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 30000)
        tryCompare(records.__myDeviceRecords, "count", 1, 10000)
        compare(exportedResults(records), ["OD #1", "OD #2", "OS #1"])
        compare(E2E.violations(), [])
    }
}
