import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store"
import "../qml/ShellTestUtils.js" as Utils

// The patient page of the patient log on the real controller: a base-model device is copied,
// one of its series is opened from the Results tab and linked through "Create patient", its
// fields are edited, the patient is reopened from the Patients tab with the edits in place, a
// second series is added through the add-result dialog and a series is unlinked again from
// its Results record. The stored rows are read after every step.
TestCase {
    id: testCase
    name: "E2EPatientPage"
    when: windowShown
    width: 1300
    height: 1000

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

    function sections() {
        const make = (url) => {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            return createTemporaryObject(component, testCase.parent, {
                "width": 1300, "height": 1000, "backPressed": false, "refresh": false, "language": "EN",
                "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        }
        return [make("qrc:/navigation_sections/PatientLogSection.qml"), make("qrc:/navigation_sections/MyDeviceSection.qml")]
    }

    function storedId(serial, patientId, reset) {
        return MainController.getStudyIdForPatient(serial, patientId, reset)
    }

    function countOf(serial, patientId, reset) {
        return MainController.getResultsForEye("OD", patientId, serial, reset).length
               + MainController.getResultsForEye("OS", patientId, serial, reset).length
    }

    // The patient page the section shows after a record was chosen.
    function open(log, studyId, patientId, serial, reset, header) {
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 5000)
        log.currentItem.recordSelected(studyId, patientId, 0, serial, reset, header)
        tryVerify(() => log.currentItem && Utils.deepFind(log.currentItem, "topNavBarPatient") !== null, 5000)
        tryVerify(() => !log.busy, 5000)
        return log.currentItem
    }

    function panel(page) {
        return find(page, "patientInfoLoader").item
    }

    function test_patientRoad() {
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const both = sections()
        const log = both[0]

        // Connect and copy the device: series 1 (two right, one left result).
        const discovery = both[1].currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        both[1].visible = false
        const serial = "N2100044"
        tryVerify(() => countOf(serial, 1, 1) === 3, 30000, "the device's results were not copied")

        // A second series of another device patient, copied too.
        compare(E2E.control({ "cmd": "newPatient" }).event, "ok")
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OS" }).event, "ok")
        tryVerify(() => countOf(serial, 2, 1) === 1, 30000, "the second series was not copied")
        compare(storedId(serial, 1, 1), "")
        compare(storedId(serial, 2, 1), "")

        // Results tab: the first series, without a patient.
        let page = open(log, "", 1, serial, 1, "Results")
        compare(page.__studyID, "-")
        compare(page.__orderedResults.length, 1)
        compare(page.__orderedResults[0].nRightTests, 2)
        compare(page.__orderedResults[0].nLeftTests, 1)
        compare(find(page, "titleTxt").text, "Result record")

        // Linked through "Create patient": a generated patient holds the whole series.
        panel(page).idTextInput.text = ""
        panel(page).idUpdated("Create patient", 0)
        tryVerify(() => page.__studyID !== "-", 5000)
        const studyId = page.__studyID
        compare(storedId(serial, 1, 1), studyId)
        verify(MainController.studyIdExistsInPatients(studyId))

        // Edits stored at once.
        panel(page).edited("patientName", "Ana Ruiz")
        panel(page).edited("patientBirthday", "15/03/2020")
        panel(page).edited("correctionGiven", true)
        panel(page).edited("additionalComments", "first visit")
        let stored = MainController.getPatient(studyId)
        compare([stored.patientName, stored.patientBirthday, stored.correctionGiven, stored.additionalComments],
                ["Ana Ruiz", "15/03/2020", true, "first visit"])
        compare(page.__patientName, "Ana Ruiz")

        // Reopened from the Patients tab: the edits in place.
        page.backToRecords()
        page = open(log, studyId, 0, "", 0, "Patients")
        compare(find(page, "titleTxt").text, "Patient record")
        compare([page.__patientName, page.__patientBirthday, page.__correctionGiven, page.__additionalComments],
                ["Ana Ruiz", "15/03/2020", true, "first visit"])
        compare(page.__orderedResults.length, 1)

        // The second series through the add-result dialog.
        find(page, "testResults").addResultBtnClicked()
        const popup = find(page, "addResultPopup")
        tryCompare(popup, "opened", true, 5000)
        compare(popup.__myDeviceRecords.count, 1)
        compare(popup.__myDeviceRecords.get(0).patientId, 2)
        let row = null
        tryVerify(() => (row = Utils.deepFind(popup.contentItem, "addResultRecord0")) !== null, 5000)
        row.clicked()
        tryCompare(popup, "opened", false, 5000)
        compare(storedId(serial, 2, 1), studyId)
        tryCompare(page.__orderedResults, "length", 2, 5000)
        compare(MainController.getInfoRowsByStudyId(studyId).length, 2)

        // Unlinked from the older series' own marker (not the first group's): only that series goes.
        const groupOf = patientId => Utils.deepFindAll(page, "dateTest").filter(
            g => g.rightResults.count > 0 && Number(g.rightResults.get(0).patientId) === patientId)[0]
        tryVerify(() => groupOf(1) !== undefined, 5000, "no group of series 1")
        verify(page.__orderedResults[0].patientId !== "1", "series 1 is not the first group")
        find(groupOf(1), "unassignResultBtn").clicked()
        let question = find(page, "unassignMsg")
        verify(question.opened)
        question.okButtonClicked()
        tryCompare(page.__orderedResults, "length", 1, 5000)
        compare(storedId(serial, 1, 1), "")
        compare(storedId(serial, 2, 1), studyId)
        verify(!find(page, "errorMsg").opened)

        // Unlinked from the other series' Results record: its header names no series, the record's own goes.
        page.backToRecords()
        page = open(log, "", 2, serial, 1, "Results")
        compare(page.__studyID, studyId)
        find(page, "testResults").unassignResultBtnPressed(page.__date, "", "", "")
        question = find(page, "unassignMsg")
        verify(question.opened)
        question.okButtonClicked()
        tryCompare(page, "__studyID", "-", 5000)
        compare(storedId(serial, 1, 1), "")
        compare(storedId(serial, 2, 1), "")
        verify(MainController.studyIdExistsInPatients(studyId))
        stored = MainController.getPatient(studyId)
        compare(stored.patientName, "Ana Ruiz")
        compare(E2E.violations(), [])
    }
}
