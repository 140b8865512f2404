import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils
import "ConnectedRoad.js" as Road

// The connected page on the real controller against a simulated base-model device (serial
// "N2100044", 2 right-eye and 1 left-eye results): its bar and cards, a new measurement, a new
// patient tied to the series and untied again in the patient database, and a confirmed
// disconnection back to the discovery page.
TestCase {
    id: testCase
    name: "E2EConnected"
    when: windowShown
    width: 1200
    height: 900

    ListModel { id: languageOptions }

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

    function connectedSection() {
        // As the main document does once it has loaded: the patient database is made first.
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database is ready")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const page = section.currentItem
        compare(page.__title, "DeviceNotConnectedPage")
        tryCompare(page.__nearbyDevices, "count", 1, 10000)
        const mac = page.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(page, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000, "no row of " + mac)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        return section
    }

    function test_connectedRoad() {
        const section = connectedSection()
        const page = section.currentItem
        const bar = page.header

        // The bar: alias, serial number and battery of the device.
        tryCompare(find(bar, "serialNumberTxt"), "text", "Serial no. N2100044", 10000)
        tryCompare(find(bar, "deviceNameTxt"), "text", MainController.getAlias(), 5000)
        verify(find(bar, "deviceNameTxt").text.length > 0)
        compare(find(bar, "batteryTxt").text, "87%")

        // Two right-eye cards and one left-eye card, numbered within their eye.
        // Each load puts new lists in place: read them through the page every time.
        tryVerify(() => page.__rightResultsFiltered.count === 2 && page.__leftResultsFiltered.count === 1, 10000)
        tryVerify(() => Road.cardTitles(page, Utils, "viewOD").length === 2, 5000)
        compare(Road.cardTitles(page, Utils, "viewOD"), ["OD Test 2/2", "OD Test 1/2"])
        compare(Road.cardTitles(page, Utils, "viewOS"), ["OS Test 1/1"])

        // A new measurement on the device adds its card, first in its row.
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OD" }).event, "ok")
        tryVerify(() => page.__rightResultsFiltered.count === 3, 10000)
        tryVerify(() => Road.cardTitles(page, Utils, "viewOD")[0] === "OD Test 3/3", 5000,
                  JSON.stringify(Road.cardTitles(page, Utils, "viewOD")))

        // The copy of the device database holds the series before it can be tied.
        const serial = page.__connectedDeviceSerialNumber
        const patient = page.__patientId
        const reset = page.__resetIndex
        tryVerify(() => MainController.getResultsForEye("OD", patient, serial, reset).length === 3
                  && MainController.getResultsForEye("OS", patient, serial, reset).length === 1, 30000,
                  "the results reach the patient database")

        // The create row with an empty input: a new patient with a generated ID holds the series.
        const panel = find(page, "patientInfoLoader").item
        panel.idTextInput.text = ""
        panel.idUpdated("Create patient", 0)
        tryVerify(() => page.__studyID !== "-" && page.__studyID !== "", 5000)
        const studyId = page.__studyID
        compare(MainController.getStudyIdForPatient(serial, patient, reset), studyId)
        verify(MainController.studyIdExistsInPatients(studyId))
        compare(find(page, "testResults").studyId, studyId)

        // Unlink from the series' date marker, confirmed: the series is free, the patient stays.
        const newest = page.__rightResultsFiltered.get(0)
        find(page, "testResults").unassignResultBtnPressed(newest.dateTime, "", "", "")
        const question = find(page, "unassignMsg")
        verify(question.opened)
        question.okButtonClicked()
        tryCompare(page, "__studyID", "-", 5000)
        verify(["", "-"].indexOf(MainController.getStudyIdForPatient(serial, patient, reset)) >= 0)
        verify(MainController.studyIdExistsInPatients(studyId))

        // A failed measurement shows as such, after the result, and is not counted: the left eye
        // keeps its one result.
        const shadowBefore = JSON.stringify([MainController.deviceState.rightEye, MainController.deviceState.leftEye])
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OS", "failed": true }).event, "ok")
        tryVerify(() => JSON.stringify([MainController.deviceState.rightEye, MainController.deviceState.leftEye]) !== shadowBefore, 10000, "no new device state")
        tryVerify(() => MainController.deviceState.leftEye.length === 2, 10000)
        wait(200)
        compare(page.__leftResultsFiltered.count, 1)
        compare(page.__nLeftTests, 1)
        compare(Road.cardTitles(page, Utils, "viewOS"), ["OS Test 1/1"])
        tryVerify(() => Road.failedCardTitles(page, Utils, "viewOS").length === 1, 5000)
        compare(Road.failedCardTitles(page, Utils, "viewOS"), ["OS Failed measurement"])

        // The disconnect button asks first; Ok returns to the discovery page.
        const confirm = find(page, "msg")
        mouseClick(find(bar, "disconnectBtn"))
        tryCompare(confirm, "opened", true, 5000)
        confirm.okButtonClicked()
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceNotConnectedPage", 10000)
        compare(MainController.bluetoothStatus, ENUMS.BTON)
        compare(E2E.violations(), [])
    }
}
