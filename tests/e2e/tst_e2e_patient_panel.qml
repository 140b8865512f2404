import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store"
import "../qml/ShellTestUtils.js" as Utils

// The patient panel on the connected page of a base-model device: a new patient created from
// the study-ID field, its basic and ocular values entered through the forms and stored, kept
// while a new measurement arrives during typing, shown again after a reconnection, and the
// field open when the device moves to a new patient stored for the patient it showed. Every
// step is one click, as a user makes it.
TestCase {
    id: testCase
    name: "E2EPatientPanel"
    when: windowShown
    width: 1300
    height: 1000

    ListModel { id: languageOptions }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    // Delegates and a popup's content: through the visual tree, once the views made them.
    function findVisual(root, name) {
        tryVerify(() => Utils.deepFindAll(root, name).length > 0, 3000, "no " + name)
        return Utils.deepFindAll(root, name)[0]
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // One click into a field: it opens at once (the panel stays while the page shows one patient).
    function clickInto(item) {
        mouseClick(item)
        verify(item.activeFocus || (item.input !== undefined && item.input.activeFocus), "no focus in " + item.objectName)
    }

    function liveRow(list, mac) {
        let found = null
        tryVerify(() => {
            found = Utils.deepFind(list, "device_" + mac)
            return found !== null && found.index >= 0
        }, 10000, "no row of " + mac)
        return found
    }

    // The connected page once its results and its panel stand.
    function connectedPage(section) {
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        const page = section.currentItem
        tryVerify(() => page.__anyResults, 10000, "no results")
        tryVerify(() => Utils.deepFind(page, "basicInfo") !== null, 5000)
        tryVerify(() => !section.busy, 5000, "the page is still coming in")
        return page
    }

    function panel(page) {
        return find(page, "patientInfoLoader").item
    }

    property string __mac: ""

    // A tap on the device the scan found.
    function connect(page) {
        const nearby = find(page, "nearbyDevicesList")
        tryCompare(page.__nearbyDevices, "count", 1, 10000)
        __mac = page.__nearbyDevices.get(0).devMAC
        mouseClick(liveRow(nearby, __mac))
    }

    function test_patientRoad() {
        ViewportStore.screenType = Sizes.ScreenSize.Large
        HvLanguage.updateLanguage("EN")
        // The PIN set as a first-time user does: the patient store opens with it.
        verify(MainController.generatePUK("2468").length > 0)
        verify(MainController.checkPIN("2468"))
        const databaseReady = createTemporaryObject(spyComponent, testCase, { "target": MainController,
                                                                             "signalName": "databaseUpdated" })
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database did not open")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1300, "height": 1000, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        connect(section.currentItem)
        let page = connectedPage(section)
        compare(page.__studyID, "-")

        // A new ID typed and the create row picked: the patient exists and holds the series.
        let input = find(panel(page), "idTextInput")
        clickInto(input)
        typeText("E2E")
        // Control and direction characters pasted with it are left out.
        input.insert(input.cursorPosition, "\u202E\u0000")
        typeText("-7")
        compare(input.text, "E2E-7")
        const list = find(panel(page), "suggestionList")
        tryCompare(list, "visible", true)
        mouseClick(findVisual(list, "suggestionRow0"))
        tryCompare(page, "__studyID", "E2E-7", 10000)
        verify(MainController.studyIdExistsInPatients("E2E-7"))
        // The panel made for no patient gives way to one for the new patient once the ID field is left.
        tryVerify(() => !page.__panelRebuildPending, 5000)

        // Name.
        const name = find(panel(page), "nameTextInput")
        clickInto(name)
        typeText("Ana")
        name.insert(name.cursorPosition, "\u2066 Ruiz\u202E")
        verify(find(panel(page), "nameLeftOut").visible)
        keyClick(Qt.Key_Return)
        tryCompare(page, "__patientName", "Ana Ruiz", 10000)

        // Birthday through its menu.
        mouseClick(find(panel(page), "bdayTextContainer"))
        let menu = find(panel(page), "bdayFloatingMenu")
        tryCompare(menu, "opened", true)
        for (const [box, text] of [[menu.dayInput, "7"], [menu.monthInput, "11"], [menu.yearInput, "2001"]]) {
            box.forceFocus = true
            typeText(text)
            keyClick(Qt.Key_Tab)
        }
        // Return stores the date (Escape would leave the birthday as it was).
        keyClick(Qt.Key_Return)
        tryCompare(page, "__patientBirthday", "07/11/2001", 10000)
        // Stored at once; the menu's closing animation ends before the next click.
        tryCompare(menu, "visible", false, 3000)

        // Gender.
        mouseClick(find(panel(page), "genderTextContainer"))
        const genderMenu = find(panel(page), "genderFloatingMenu")
        tryCompare(genderMenu, "opened", true)
        mouseClick(findVisual(genderMenu.contentItem, "genderOption_Female"))
        tryCompare(page, "__patientGender", "Female", 10000)
        // The menu's closing animation ends before the next click.
        tryCompare(genderMenu, "visible", false, 3000)

        // Unfolded, the ocular conditions, other conditions and correction given.
        mouseClick(find(panel(page), "unfoldIndicator"))
        tryCompare(page, "__folded", false, 10000)
        let eyes = find(panel(page), "eyesHealthForm")
        tryVerify(() => eyes.width > 0, 3000, "the unfolded rows are not laid out")
        mouseClick(find(eyes, "eyeConditionsButton"))
        tryCompare(eyes.conditionsPopup, "opened", true)
        mouseClick(findVisual(eyes.conditionsPopup.contentItem, "conditionBox_DryEye"))
        keyClick(Qt.Key_Escape)
        tryVerify(() => MainController.getPatient("E2E-7").eyeHealthConditions.some(r => r.key === "DryEye" && r.checked))
        eyes = find(panel(page), "eyesHealthForm")
        clickInto(find(eyes, "otherConditionsTextInput"))
        typeText("Amblyopia")
        keyClick(Qt.Key_Return)
        tryCompare(page, "__otherEyeHealthConditions", "Amblyopia", 10000)
        mouseClick(find(panel(page), "correctionGivenCheckBox"))
        tryCompare(page, "__correctionGiven", true, 10000)

        // Current glasses: S typed while a measurement arrives, Tab to C, then a click into
        // another row; each value is stored once, the panel stays.
        const shownPanel = panel(page)
        let glasses = find(shownPanel, "currentGlassesForm")
        const beforeGlasses = page.__rightResultsFiltered.count
        clickInto(find(glasses, "sOD"))
        typeText("-1.25")
        let reply0 = E2E.control({ "cmd": "newMeasurement", "eye": "OD" })
        verify(reply0.event !== "error", JSON.stringify(reply0))
        tryVerify(() => page.__rightResultsFiltered.count === beforeGlasses + 1, 10000, "the measurement did not arrive")
        verify(find(glasses, "sOD").input.activeFocus)
        compare(find(glasses, "sOD").input.text, "-1.25")
        keyClick(Qt.Key_Tab)
        verify(find(glasses, "cOD").input.activeFocus, "Tab opens the cylinder")
        typeText("-0.75")
        const phone = find(shownPanel, "phoneTextInput")
        clickInto(phone)
        typeText("600111")
        keyClick(Qt.Key_Return)
        verify(panel(page) === shownPanel, "the panel is not re-created")
        let storedNow = MainController.getPatient("E2E-7")
        compare([storedNow.currentGlasses[0].OD, storedNow.currentGlasses[1].OD, storedNow.patientPhone],
                ["-1.25", "-0.75", "600111"])

        // Typing while the device sends a new measurement: the field stays, nothing is lost.
        const before = page.__rightResultsFiltered.count
        const nameInput = find(panel(page), "nameTextInput")
        clickInto(nameInput)
        typeText(" M")
        const reply = E2E.control({ "cmd": "newMeasurement", "eye": "OD" })
        verify(reply.event !== "error", JSON.stringify(reply))
        tryVerify(() => page.__rightResultsFiltered.count === before + 1, 10000, "the measurement did not arrive")
        verify(find(panel(page), "nameTextInput") === nameInput)
        verify(nameInput.activeFocus)
        typeText("aria")
        keyClick(Qt.Key_Return)
        tryCompare(page, "__patientName", "Ana Ruiz Maria", 10000)

        const stored = MainController.getPatient("E2E-7")
        compare(stored.patientName, "Ana Ruiz Maria")
        compare(stored.patientBirthday, "07/11/2001")
        compare(stored.patientGender, "Female")
        verify(stored.eyeHealthConditions.some(r => r.key === "DryEye" && r.checked))
        compare(stored.otherEyeHealthConditions, "Amblyopia")
        compare(stored.correctionGiven, true)

        // Reconnected, a new page shows the stored values.
        MainController.disconnectFromDevice()
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceNotConnectedPage", 10000)
        MainController.connectToDevice(testCase.__mac)
        page = connectedPage(section)
        tryCompare(page, "__studyID", "E2E-7", 10000)
        const again = panel(page)
        compare(find(again, "idTextInput").text, "E2E-7")
        compare(find(again, "nameTextInput").text, "Ana Ruiz Maria")
        compare(find(again, "dayText").text, "07")
        compare(find(again, "yearText").text, "2001")
        compare(find(again, "genderText").text, "Female")
        compare(find(again, "otherConditionsTextInput").text, "Amblyopia")
        verify(find(again, "correctionGivenCheckBox").checked)
        const conditions = again.record.eyeHealthConditions
        let dryEye = false
        for (let i = 0; i < conditions.count; ++i)
            dryEye = dryEye || (conditions.get(i).key === "DryEye" && conditions.get(i).checked)
        verify(dryEye)

        // A field open when the device moves to a new patient: left by the page change, it is
        // stored for the patient it showed.
        mouseClick(find(again, "unfoldIndicator"))
        tryCompare(page, "__folded", false, 10000)
        const occupation = find(again, "occupationTextInput")
        tryVerify(() => occupation.width > 0, 3000, "the unfolded rows are not laid out")
        clickInto(occupation)
        typeText("Teacher")
        const newPatient = E2E.control({ "cmd": "newPatient" })
        verify(newPatient.event !== "error", JSON.stringify(newPatient))
        tryVerify(() => section.currentItem && section.currentItem !== page, 10000, "the page did not change")
        compare(MainController.getPatient("E2E-7").patientOccupation, "Teacher")
        compare(E2E.violations(), [])
        ViewportStore.screenType = Sizes.ScreenSize.Small
    }
}
