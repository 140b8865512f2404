import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// What the local store loses of a device that still holds it comes back at the next connection,
// without a new measurement (those taken before are copied while connected): every record after "Erase all logs", the newest series after its
// deletion (as the delete question promises). Meanwhile the log's header names no copy of what
// was erased.
TestCase {
    id: testCase
    name: "E2ECopyAgain"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: updatedSpy
        target: MainController
        signalName: "databaseUpdated"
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

    // The stored results of the listed series, both eyes.
    function storedResults(records) {
        let n = 0
        for (let i = 0; i < records.__myDeviceRecords.count; ++i) {
            const r = records.__myDeviceRecords.get(i)
            for (const eye of ["OD", "OS"])
                n += MainController.getResultsForEye(eye, r.patientId, r.serialNumber, r.resetIndex).length
        }
        return n
    }

    function test_lostRecordsCopiedAtTheNextConnection() {
        HvLanguage.updateLanguage("EN")
        const texts = HvLanguage.translatedText
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const log = make("qrc:/navigation_sections/PatientLogSection.qml")
        const device = make("qrc:/navigation_sections/MyDeviceSection.qml")
        const records = log.currentItem
        const header = find(records, "statusTxt")
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        device.visible = false // the log is the section shown

        const connect = () => {
            MainController.connectToDevice(mac)
            tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        }
        const disconnect = () => {
            MainController.disconnectFromDevice()
            tryVerify(() => MainController.bluetoothStatus !== ENUMS.CONNECTED, 10000)
        }
        const copied = (series, results, why) => {
            tryVerify(() => MainController.databaseStatus === ENUMS.SYNCED && !MainController.syncProgress.copying
                      && records.__myDeviceRecords.count === series && storedResults(records) === results,
                      60000, why + ": " + records.__myDeviceRecords.count + " series, " + storedResults(records)
                      + " results, " + header.text)
            tryVerify(() => header.text.startsWith(texts.PatientLog.LastSync + " "), 5000, header.text)
        }

        // A measurement while connected: its copy is one of the connection (not of its start).
        const measure = () => {
            const answer = E2E.control({ "cmd": "newMeasurement", "eye": "OD" })
            verify(answer.event !== "error", JSON.stringify(answer))
        }

        connect()
        tryVerify(() => records.__myDeviceRecords.count > 1 && storedResults(records) === 8, 60000,
                  "the first copy did not store the 8 results")
        const series = records.__myDeviceRecords.count
        copied(series, 8, "the first copy")
        measure()
        copied(series, 9, "the new measurement")
        disconnect()

        // Erased while the device is away: nothing listed, and the header dates no copy.
        find(records, "topNavBar").deleteDB()
        tryCompare(records.__myDeviceRecords, "count", 0, 10000)
        tryVerify(() => header.text.indexOf(texts.PatientLog.LastSync) < 0, 5000, header.text)

        // The next connection copies all again.
        connect()
        copied(series, 9, "after erasing all logs")
        measure()
        copied(series, 10, "the second new measurement")

        // The newest series deleted (the question says it comes back), then the next connection.
        let newest = 0
        for (let i = 1; i < series; ++i)
            if (records.__myDeviceRecords.get(i).patientId > records.__myDeviceRecords.get(newest).patientId)
                newest = i
        const row = records.__myDeviceRecords.get(newest)
        const inSeries = ["OD", "OS"].reduce(
            (n, eye) => n + MainController.getResultsForEye(eye, row.patientId, row.serialNumber, row.resetIndex).length, 0)
        verify(inSeries > 0)
        records.checkboxAction(newest, 0)
        mouseClick(find(records, "deleteBtn"))
        const question = find(records, "msg")
        verify(question.opened)
        verify(question.secondaryInfo.indexOf(texts.Messages.DeleteCopiedAgainMsg.split("%1")[0]) >= 0,
               question.secondaryInfo)
        question.okButtonClicked()
        tryCompare(records.__myDeviceRecords, "count", series - 1, 10000)
        compare(storedResults(records), 10 - inSeries)
        disconnect()
        connect()
        copied(series, 10, "after deleting the newest series")

        compare(E2E.violations(), [])
    }
}
