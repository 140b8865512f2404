import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store"
import "../qml/ShellTestUtils.js" as Utils

// The patient panel of the patient page on the real controller, typed into as a user does, one
// click a step: fields left by a click into the next one, by Tab through the prescription and
// acuity cells and by Return, while the device sends a new measurement and a new patient that
// the copy stores; every typed value is read back from the patient database.
TestCase {
    id: testCase
    name: "E2EPatientPageTyping"
    when: windowShown
    width: 1300
    height: 1500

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

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // One click into a field: it opens at once.
    function clickInto(item) {
        mouseClick(item)
        verify(item.activeFocus || (item.input !== undefined && item.input.activeFocus), "no focus in " + item.objectName)
    }

    function focused(item) {
        return item.activeFocus || (item.input !== undefined && item.input.activeFocus)
    }

    function countOf(serial, patientId, reset) {
        return MainController.getResultsForEye("OD", patientId, serial, reset).length
               + MainController.getResultsForEye("OS", patientId, serial, reset).length
    }

    function test_typingRoad() {
        // A viewport as large as the window, so that the unfolded panel shows without scrolling.
        ViewportStore.updateScreenType(1300, 1500)
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const make = (url) => {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            return createTemporaryObject(component, testCase.parent, {
                "width": 1300, "height": 1500, "backPressed": false, "refresh": false, "language": "EN",
                "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        }
        const log = make("qrc:/navigation_sections/PatientLogSection.qml")
        const device = make("qrc:/navigation_sections/MyDeviceSection.qml")
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        device.visible = false
        const serial = "N2100044"
        tryVerify(() => countOf(serial, 1, 1) === 3, 30000, "the device's results were not copied")

        // The series opened from the Results tab and tied to a new patient.
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 5000)
        log.currentItem.recordSelected("", 1, 0, serial, 1, "Results")
        tryVerify(() => log.currentItem && Utils.deepFind(log.currentItem, "topNavBarPatient") !== null, 5000)
        tryVerify(() => !log.busy, 5000)
        const page = log.currentItem
        const idInput = find(page, "patientInfoLoader").item.idTextInput
        clickInto(idInput)
        typeText("TYPE-1")
        const suggestions = find(page, "suggestionList")
        tryCompare(suggestions, "visible", true)
        tryVerify(() => Utils.deepFindAll(suggestions, "suggestionRow0").length > 0, 3000, "no create row")
        mouseClick(Utils.deepFindAll(suggestions, "suggestionRow0")[0])
        tryCompare(page, "__studyID", "TYPE-1", 10000)
        compare(MainController.getStudyIdForPatient(serial, 1, 1), "TYPE-1")

        const panel = find(page, "patientInfoLoader").item
        mouseClick(find(panel, "unfoldIndicator"))
        tryCompare(page, "__folded", false, 5000)
        // The panel made for no patient gives way to the patient's own once the ID field is left.
        tryVerify(() => !page.__pendingReload, 5000)
        const shown = find(page, "patientInfoLoader").item
        const email = find(shown, "emailTextInput")
        tryVerify(() => email.width > 0, 3000, "the unfolded rows are not laid out")
        waitForRendering(shown)

        // Student grade, a click straight into the academic qualification, Return.
        clickInto(find(shown, "studentCurrentGradeTextInput"))
        typeText("Year 5")
        clickInto(find(shown, "academicQualificationTextInput"))
        typeText("Master")
        keyClick(Qt.Key_Return)
        // E-mail, a click straight into City, Return.
        clickInto(email)
        typeText("a@b.c")
        clickInto(find(shown, "cityTextInput"))
        typeText("Vitoria")
        keyClick(Qt.Key_Return)
        let stored = MainController.getPatient("TYPE-1")
        compare([stored.patientEmail, stored.patientStudentCurrentGrade, stored.patientAcademicQualification],
                ["a@b.c", "Year 5", "Master"])
        compare(stored.patientAddress.City, "Vitoria", JSON.stringify(stored.patientAddress))

        // Current glasses: S, Tab, C, Tab, A, Tab; a measurement arrives while the axis is typed.
        const glasses = find(shown, "currentGlassesForm")
        clickInto(find(glasses, "sOD"))
        typeText("-2")
        keyClick(Qt.Key_Tab)
        verify(focused(find(glasses, "cOD")), "Tab opens the cylinder")
        typeText("-0.5")
        keyClick(Qt.Key_Tab)
        verify(focused(find(glasses, "aOD")), "Tab opens the axis")
        typeText("4")
        const updates = updatedSpy.count
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OD" }).event, "ok")
        tryVerify(() => countOf(serial, 1, 1) === 4 && updatedSpy.count > updates, 30000, "the measurement was not copied")
        verify(focused(find(glasses, "aOD")), "the axis stays open")
        compare(find(glasses, "aOD").input.text, "4")
        typeText("5")
        keyClick(Qt.Key_Tab)
        verify(focused(find(glasses, "additionOD")), "Tab opens the addition")
        keyClick(Qt.Key_Escape)
        stored = MainController.getPatient("TYPE-1")
        compare([stored.currentGlasses[0].OD, stored.currentGlasses[1].OD, stored.currentGlasses[2].OD],
                ["-2.00", "-0.50", "45"])

        // Uncorrected acuity: OD, Tab, OS while the device moves to a new patient; then a click
        // into the comments, which opens them at once.
        const eyes = find(shown, "eyesHealthForm")
        clickInto(find(eyes, "vaOD"))
        typeText("0.5")
        keyClick(Qt.Key_Tab)
        verify(focused(find(eyes, "vaOS")), "Tab opens the left eye")
        typeText("0.")
        compare(E2E.control({ "cmd": "newPatient" }).event, "ok")
        compare(E2E.control({ "cmd": "newMeasurement", "eye": "OS" }).event, "ok")
        tryVerify(() => countOf(serial, 2, 1) === 1, 30000, "the new patient's result was not copied")
        verify(focused(find(eyes, "vaOS")), "the left eye stays open")
        typeText("8")
        // The comments lie below the page's visible part: the page is scrolled to them first.
        const comments = find(shown, "commentsTextInput")
        const flick = find(page, "patientScroll").contentItem
        flick.contentY = Math.max(0, comments.mapToItem(flick.contentItem, 0, 0).y - 300)
        waitForRendering(page)
        clickInto(comments)
        typeText("Seen twice")
        keyClick(Qt.Key_Return)
        verify(find(page, "patientInfoLoader").item === shown, "the panel is never re-created")
        stored = MainController.getPatient("TYPE-1")
        compare([stored.uncorrectedVa.OD, stored.uncorrectedVa.OS, stored.additionalComments],
                ["0.3010", "0.0969", "Seen twice"])
        compare(E2E.violations(), [])
        ViewportStore.screenType = Sizes.ScreenSize.Small
    }
}
