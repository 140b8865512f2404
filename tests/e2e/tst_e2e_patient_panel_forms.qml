import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store"
import "../qml/ShellTestUtils.js" as Utils

// The additional-information, address, comments and prescription forms of the patient panel
// on the connected page of a base-model device: values entered through the forms are stored
// and come back unchanged after a reconnection.
TestCase {
    id: testCase
    name: "E2EPatientPanelForms"
    when: windowShown
    width: 1300
    height: 1500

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

    // Scrolls the page so that `item` stands in its visible part (the page is 880 high).
    function reveal(page, item) {
        const flick = find(page, "connectedScroll").contentItem
        flick.contentY = Math.max(0, item.mapToItem(flick.contentItem, 0, 0).y - 300)
        wait(50)
    }

    // One click into a field, which opens at once, then the text and Return.
    function enter(item, text) {
        mouseClick(item)
        verify(item.activeFocus || (item.input !== undefined && item.input.activeFocus), "no focus in " + item.objectName)
        typeText(text)
        keyClick(Qt.Key_Return)
    }

    function test_formsRoad() {
        ViewportStore.screenType = Sizes.ScreenSize.Large
        HvLanguage.updateLanguage("EN")
        verify(MainController.generatePUK("2468").length > 0)
        verify(MainController.checkPIN("2468"))
        const databaseReady = createTemporaryObject(spyComponent, testCase, { "target": MainController,
                                                                             "signalName": "databaseUpdated" })
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database did not open")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1300, "height": 1500, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        connect(section.currentItem)
        let page = connectedPage(section)

        // A patient for the series, then the panel unfolded.
        mouseClick(find(panel(page), "idTextInput"))
        typeText("FORMS-1")
        mouseClick(findVisual(find(panel(page), "suggestionList"), "suggestionRow0"))
        tryCompare(page, "__studyID", "FORMS-1", 10000)
        // The panel made for no patient gives way to one for the new patient once the ID field is left.
        tryVerify(() => !page.__panelRebuildPending, 5000)
        mouseClick(find(panel(page), "unfoldIndicator"))
        tryCompare(page, "__folded", false, 10000)
        tryVerify(() => find(panel(page), "eyesHealthForm").width > 0, 3000)

        enter(find(panel(page), "ethnicityTextInput"), "Basque")
        tryCompare(page, "__patientEthnicity", "Basque", 10000)
        enter(find(panel(page), "phoneTextInput"), "+34600111222")
        tryCompare(page, "__patientPhone", "+34600111222", 10000)
        enter(find(panel(page), "postalCodeTextInput"), "01001")
        tryVerify(() => page.__patientAddress.PostalCode === "01001", 10000)
        enter(find(panel(page), "cityTextInput"), "Vitoria")
        tryVerify(() => page.__patientAddress.City === "Vitoria", 10000)
        const comments = find(panel(page), "commentsTextInput")
        reveal(page, comments)
        mouseClick(comments)
        typeText("Second visit")
        keyClick(Qt.Key_Return)
        tryCompare(page, "__additionalComments", "Second visit", 10000)

        // Current glasses, each value stored on its own; the panel stays.
        find(page, "connectedScroll").contentItem.contentY = 0
        wait(50)
        for (const [cell, text] of [["sOD", "-1.25"], ["cOD", "-0.75"], ["aOD", "90"], ["additionOD", "1.5"],
                                    ["prismOD", "0.5"]]) {
            enter(find(find(panel(page), "currentGlassesForm"), cell), text)
            tryVerify(() => find(find(panel(page), "currentGlassesForm"), cell).input.text !== "", 3000, cell)
        }
        tryVerify(() => MainController.getPatient("FORMS-1").currentGlasses[5].OD === "0.50", 5000)
        compare(MainController.getPatient("FORMS-1").currentGlasses[3].OD, "-1.75")

        // With the cylinder there, Tab runs S, C, A, Addition, Prism and back to S; passing
        // through stores nothing, so the panel stays and keeps the focus moving.
        const glasses = find(panel(page), "currentGlassesForm")
        const reloads = createTemporaryObject(spyComponent, testCase, { "target": MainController,
                                                                       "signalName": "databaseUpdated" })
        mouseClick(find(glasses, "sOD"))
        for (const cell of ["cOD", "aOD", "additionOD", "prismOD", "sOD"]) {
            keyClick(Qt.Key_Tab)
            verify(find(glasses, cell).input.activeFocus, "Tab to " + cell)
        }
        keyClick(Qt.Key_Return)
        verify(find(panel(page), "currentGlassesForm") === glasses)

        // Subjective refraction with near and far visual acuity, typed in the device's notation.
        const refraction = find(panel(page), "subjectiveRefractionForm")
        mouseClick(find(refraction, "sOS"))
        typeText("2")
        keyClick(Qt.Key_Return)
        tryVerify(() => MainController.getPatient("FORMS-1").subjectiveRefraction[0].OS === "2.00", 5000)
        const decimal = page.displayOptions.vaNotation === 0
        verify(page.displayOptions.vaNotation === 0 || page.displayOptions.vaNotation === 1)
        mouseClick(find(find(panel(page), "subjectiveRefractionForm"), "vaNearOD"))
        typeText(decimal ? "0.5" : "0.3")
        keyClick(Qt.Key_Return)
        const near = decimal ? "0.3010" : "0.3000"
        tryVerify(() => MainController.getPatient("FORMS-1").subjectiveRefraction[6].OD === near, 5000)
        // In Japanese, with a comma for the decimal point.
        HvLanguage.updateLanguage("JA")
        mouseClick(find(find(panel(page), "subjectiveRefractionForm"), "vaFarBino"))
        typeText(decimal ? "1,25" : "-0,1")
        keyClick(Qt.Key_Return)
        HvLanguage.updateLanguage("EN")
        const far = decimal ? "-0.0969" : "-0.1000"
        tryVerify(() => MainController.getPatient("FORMS-1").subjectiveRefraction[7].Bino === far, 5000)

        const stored = MainController.getPatient("FORMS-1")
        compare(stored.patientEthnicity, "Basque")
        compare(stored.patientPhone, "+34600111222")
        verify(Object.values(stored.patientAddress).indexOf("01001") >= 0, JSON.stringify(stored.patientAddress))
        compare(stored.additionalComments, "Second visit")
        compare(stored.currentGlasses.slice(0, 6).map(row => row.OD),
                ["-1.25", "-0.75", "90", "-1.75", "1.50", "0.50"])

        // Reconnected, a new page shows every value as stored.
        MainController.disconnectFromDevice()
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceNotConnectedPage", 10000)
        MainController.connectToDevice(testCase.__mac)
        page = connectedPage(section)
        tryCompare(page, "__studyID", "FORMS-1", 10000)
        compare(page.__patientAddress.PostalCode, "01001")
        const again = panel(page)
        compare(find(again, "ethnicityTextInput").text, "Basque")
        compare(find(again, "phoneTextInput").text, "+34600111222")
        compare(find(again, "postalCodeTextInput").text, "01001")
        compare(find(again, "commentsTextInput").text, "Second visit")
        const glassesAgain = find(again, "currentGlassesForm")
        compare(["sOD", "cOD", "eOD", "additionOD", "prismOD"].map(n => find(glassesAgain, n).input.text),
                ["-1.25", "-0.75", "-1.75", "1.50", "0.50"])
        compare(find(glassesAgain, "aOD").input.text, "90")
        const refractionAgain = find(again, "subjectiveRefractionForm")
        compare(find(refractionAgain, "sOS").input.text, "2.00")
        compare(find(refractionAgain, "vaNearOD").input.text, decimal ? "0.50" : "0.30")
        compare(find(refractionAgain, "vaFarBino").input.text, decimal ? "1.25" : "-0.10")
        compare(E2E.violations(), [])
        ViewportStore.screenType = Sizes.ScreenSize.Small
    }
}
