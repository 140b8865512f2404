import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "ShellTestUtils.js" as Utils

// The My device section's page stack against the Bluetooth status and its pages' signals.
TestCase {
    id: testCase
    name: "MyDeviceSection"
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
        ListElement { display: false; v: "d" }
    }

    SignalSpy {
        id: rootSpy
        signalName: "deviceStackRoot"
    }

    readonly property var statuses: ({ "BTOFF": 0, "BTON": 1, "PAIRING": 2, "SCANNING": 3, "CONNECTED": 4 })

    function createSection() {
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const s = component.createObject(testCase.parent, {
            "width": 800, "height": 600, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        verify(s !== null)
        return s
    }

    function init() {
        MainController.bluetoothStatus = ENUMS.BTOFF
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "", "softwareVersion": "8.2.0" })
        MainController.pairedDevicesList = ""
        section = createSection()
        rootSpy.target = section
        rootSpy.clear()
    }

    function cleanup() {
        section.destroy()
        section = null
    }

    // The page is built once its busy card is on screen.
    function waitForDetailed() {
        tryVerify(() => Utils.stackNames(section).slice(-1)[0] === "DetailedResults", 3000, "no detailed results page")
        verify(!Utils.deepFind(section, "detailedResultsComing").opened)
    }

    function fire(event) {
        const top = section.currentItem
        if (statuses[event] !== undefined) {
            MainController.bluetoothStatusChanged(statuses[event], "", "", "")
            return
        }
        switch (event) {
        case "settings": top.showSettingsScreen(); break
        case "devel": top.openDeveloperSettings(); break
        case "closeDevel": top.closeDevelSettingsScreen(); break
        case "closeSettings": top.closeSettingsScreen(); break
        case "detailed":
            top.detailedResultBtnPressed("S1", results, "OD", 1, "2024-05-01", 2, 7, ENUMS.ZVONE_PRO_KERATOMETRY, glasses, subjective)
            waitForDetailed()
            break
        case "screening": top.screeningResultBtnPressed("S2", "OS", 2, "2024-05-02", 3, 8, ENUMS.ZVONE, "SN9", true, 1); break
        case "return": top.returnBtnClicked(); break
        case "refreshPage": top.refreshPage(); break
        case "back": section.backPressed = !section.backPressed; break
        default: fail("unknown event " + event)
        }
    }

    function test_transitions_data() {
        const NC = "DeviceNotConnectedPage", C = "DeviceConnectedPage", SET = "DeviceSettingsPage"
        const DEV = "DevelSettingsPage", D = "DetailedResults", S = "ScreeningResultsPage"
        return [
            { tag: "first BTOFF only brings in line", setup: [], before: [NC], event: "BTOFF", after: [NC] },
            { tag: "connect", setup: [], before: [NC], event: "CONNECTED", after: [C] },
            { tag: "disconnect", setup: ["CONNECTED"], before: [C], event: "BTOFF", after: [NC] },
            { tag: "scan from connected", setup: ["CONNECTED"], before: [C], event: "SCANNING", after: [NC] },
            { tag: "BTON over settings", setup: ["CONNECTED", "settings"], before: [C, SET], event: "BTON", after: [C, NC] },
            { tag: "BTOFF over developer", setup: ["CONNECTED", "settings", "devel"], before: [C, SET, DEV], event: "BTOFF", after: [C, SET, NC] },
            { tag: "pairing keeps connected", setup: ["CONNECTED"], before: [C], event: "PAIRING", after: [C] },
            { tag: "repeated pairing", setup: ["PAIRING"], before: [NC], event: "PAIRING", after: [NC] },
            { tag: "repeated connected over settings", setup: ["CONNECTED", "settings"], before: [C, SET], event: "CONNECTED", after: [C, C] },
            { tag: "repeated connected over detailed", setup: ["CONNECTED", "detailed"], before: [D], event: "CONNECTED", after: [C] },
            { tag: "open settings", setup: ["CONNECTED"], before: [C], event: "settings", after: [C, SET] },
            { tag: "open developer", setup: ["CONNECTED", "settings"], before: [C, SET], event: "devel", after: [C, SET, DEV] },
            { tag: "close developer", setup: ["CONNECTED", "settings", "devel"], before: [C, SET, DEV], event: "closeDevel", after: [C, SET] },
            { tag: "close settings", setup: ["CONNECTED", "settings"], before: [C, SET], event: "closeSettings", after: [C] },
            { tag: "back over developer", setup: ["CONNECTED", "settings", "devel"], before: [C, SET, DEV], event: "back", after: [C, SET] },
            { tag: "back over settings", setup: ["CONNECTED", "settings"], before: [C, SET], event: "back", after: [C] },
            { tag: "back without settings", setup: ["CONNECTED"], before: [C], event: "back", after: [C] },
            { tag: "detailed", setup: ["CONNECTED"], before: [C], event: "detailed", after: [D] },
            { tag: "screening", setup: ["CONNECTED"], before: [C], event: "screening", after: [S] },
            { tag: "return from detailed", setup: ["CONNECTED", "detailed"], before: [D], event: "return", after: [C] },
            { tag: "return from screening", setup: ["CONNECTED", "screening"], before: [S], event: "return", after: [C] },
            { tag: "return pops to one page", setup: ["CONNECTED", "settings", "CONNECTED", "detailed"], before: [C, D], event: "return", after: [C] },
            { tag: "refresh page alone", setup: ["CONNECTED"], before: [C], event: "refreshPage", after: [C] },
            { tag: "refresh page pops", setup: ["CONNECTED", "settings", "CONNECTED"], before: [C, C], event: "refreshPage", after: [C] },
        ]
    }

    function test_transitions(data) {
        for (const step of data.setup)
            fire(step)
        compare(Utils.stackNames(section), data.before)
        const topBefore = section.currentItem
        rootSpy.clear()
        fire(data.event)
        compare(Utils.stackNames(section), data.after)
        if (rootSpy.count > 0)
            compare(rootSpy.signalArguments[rootSpy.count - 1][0], section.depth === 1)
        if (data.before.length !== data.after.length)
            verify(rootSpy.count > 0)
        if (data.event === "refreshPage" || data.event === "return")
            verify(section.currentItem !== topBefore) // always a new page
    }

    function test_detailedPicksByDisplayFlag_data() {
        return [
            { tag: "test 1 is the last displayed", test: 1, v: "c" },
            { tag: "test 2", test: 2, v: "a" },
            { tag: "beyond the displayed rows falls back to the whole list", test: 3, v: "b" },
        ]
    }

    function test_detailedPicksByDisplayFlag(data) {
        fire("CONNECTED")
        section.currentItem.detailedResultBtnPressed("S1", results, "OD", data.test, "d", 2, 7, ENUMS.ZVONE_PRO_KERATOMETRY, glasses, subjective)
        waitForDetailed()
        compare(section.__result.count, 1)
        compare(section.__result.get(0).v, data.v)
        const page = section.currentItem
        compare(page.test, data.test)
        compare(page.deviceModel, true)
        compare(page.isDevicePage, true)
        compare(page.zernikesFromShadow, true)
        compare(page.currentGlasses.get(0).sphere, "-1.00")
    }

    function test_twoDetailedOpeningsKeepOneRow() {
        fire("CONNECTED")
        section.currentItem.detailedResultBtnPressed("S1", results, "OD", 1, "d", 2, 7, 0, glasses, subjective)
        waitForDetailed()
        fire("return")
        section.currentItem.detailedResultBtnPressed("S1", results, "OD", 2, "d", 2, 7, 0, glasses, subjective)
        waitForDetailed()
        compare(section.__result.count, 1)
        compare(section.__result.get(0).v, "a")
        compare(section.currentItem.deviceModel, false)
    }

    // A prescription copied for the detailed page keeps every value its rows carry and hands
    // over no unset Bino, which the model would refuse with a warning per row.
    function test_copyKeepsRowsWithoutUnsetMembers() {
        failOnWarning(/is undefined/)
        const source = createTemporaryQmlObject("import QtQuick; ListModel {}", testCase)
        const target = createTemporaryQmlObject("import QtQuick; ListModel {}", testCase)
        for (let i = 0; i < 8; ++i)
            source.append(i >= 6 ? { "OD": "1.0" + i, "OS": "-", "Bino": "0.8" } : { "OD": "-1.2" + i, "OS": "" })
        section.__copyModel(target, source)
        compare(target.count, 8)
        compare(target.get(0).OD, "-1.20")
        compare(target.get(5).OD, "-1.25")
        compare(target.get(5).OS, "")
        compare(target.get(7).OD, "1.07")
        compare(target.get(7).Bino, "0.8")
    }

    // The page re-reads its series' study ID, so the device and the database name the same one.
    function test_returnPageGetsStoredStudy() {
        MainController.resetPatients()
        MainController.addFakePatient({ "study_ID": "S2" })
        MainController.tieSeries("S2", 8, "SN9", 1)
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "SN9", "softwareVersion": "8.2.0", "resetIndex": 1,
                                                       "results": { "patientID": 8, "rightEye": [], "leftEye": [] } })
        fire("CONNECTED")
        fire("screening")
        // The results page names the eye in the notation of the page that opened it.
        compare(section.currentItem.eyeNotation, 1)
        compare(section.currentItem.header.patientEye, "OS")
        fire("return")
        compare(section.currentItem.studyID, "S2")
        compare(section.currentItem.prevPatientID, 8)
    }

    function test_screeningPopUpSerial_data() {
        return [
            { tag: "scanning keeps it", event: "SCANNING", sn: "SN1" },
            { tag: "BTON clears it", event: "BTON", sn: "" },
            { tag: "BTOFF clears it", event: "BTOFF", sn: "" },
        ]
    }

    function test_screeningPopUpSerial(data) {
        fire("CONNECTED")
        section.currentItem.screeningConfigMsgShown("SN1")
        compare(section.__lastScreeningPopUpSN, "SN1")
        fire(data.event)
        compare(section.__lastScreeningPopUpSN, data.sn)
        fire("CONNECTED")
        compare(section.currentItem.lastScreeningPopUpSN, data.sn)
    }

    function test_deviceStateSwitchesToConnected() {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        compare(section.__btStatus, ENUMS.BTOFF)
        MainController.deviceShadowUpdated()
        compare(section.__btStatus, ENUMS.CONNECTED)
        compare(Utils.typeName(section.currentItem), "DeviceConnectedPage")
    }

    function test_pagesReEmitLanguageAndSignOut() {
        const languageSpy = createTemporaryObject(signalSpy, testCase, { target: section, signalName: "languageSelectedChanged" })
        const signOutSpy = createTemporaryObject(signalSpy, testCase, { target: section, signalName: "signOutBtnClicked" })
        section.currentItem.languageSelectedChanged("FR")
        fire("CONNECTED")
        section.currentItem.signOutBtnClicked()
        fire("detailed")
        section.currentItem.languageSelectedChanged("DE")
        compare(languageSpy.count, 2)
        compare(languageSpy.signalArguments[1][0], "DE")
        compare(signOutSpy.count, 1)
    }

    function test_discoveryPage() {
        section.destroy()
        MainController.pairedDevicesList = "Zenvara One,AA:BB:CC:DD:EE:01;Bench unit,AA:BB:CC:DD:EE:02"
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.clearCalls()
        section = createSection()
        verify(MainController.calls.indexOf("startScanning()") >= 0)
        verify(MainController.calls.indexOf("isDeviceNotConnectedPageActive(true)") >= 0)
        const page = section.currentItem
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "New unit", "AA:BB:CC:DD:EE:03", "")
        compare(page.__pairedDevices.count, 2)
        compare(page.__nearbyDevices.count, 1)
        // A list view creates its rows at its next layout.
        tryVerify(() => Utils.deepFind(Utils.deepFind(page, "nearbyDevicesList"), "device_AA:BB:CC:DD:EE:03") !== null)
        const nearbyRow = Utils.deepFind(Utils.deepFind(page, "nearbyDevicesList"), "device_AA:BB:CC:DD:EE:03")
        tryCompare(nearbyRow, "visible", true)
        mouseClick(nearbyRow)
        verify(MainController.calls.indexOf("connectToDevice(AA:BB:CC:DD:EE:03)") >= 0)
    }

    // A replaced discovery page takes no connection error, also while it leaves: the controller
    // keeps one back until the next discovery page shows it (a link lost right after connecting).
    function test_replacedDiscoveryPageTakesNoErrors() {
        const flags = () => MainController.calls.filter(c => c.startsWith("isDeviceNotConnectedPageActive"))
        compare(section.currentItem.__title, "DeviceNotConnectedPage")
        MainController.clearCalls()
        fire("CONNECTED")
        compare(section.currentItem.__title, "DeviceConnectedPage")
        compare(flags(), ["isDeviceNotConnectedPageActive(false)"])
        fire("BTON")
        compare(section.currentItem.__title, "DeviceNotConnectedPage")
        tryCompare(section, "busy", false)
        wait(0)
        compare(flags(), ["isDeviceNotConnectedPageActive(false)", "isDeviceNotConnectedPageActive(true)"])
    }

    // A lost link that comes back by itself says so over the connected page; an error that is no
    // lost link, or a warning already closed, says nothing of a reconnection.
    function test_reconnectionSaysSo_data() {
        return [
            { tag: "lost, back by itself", error: ENUMS.HOST_CLOSED_CONNECTION, closed: false, said: true },
            { tag: "lost, warning closed first", error: ENUMS.HOST_CLOSED_CONNECTION, closed: true, said: false },
            { tag: "another error", error: ENUMS.READ_WRITE_ERROR, closed: false, said: false }
        ]
    }

    function test_reconnectionSaysSo(data) {
        HvLanguage.updateLanguage("EN")
        fire("CONNECTED")
        fire("BTON")
        tryCompare(section, "busy", false)
        const discovery = section.currentItem
        compare(discovery.__title, "DeviceNotConnectedPage")
        MainController.btConnectionErrorOccurred(data.error)
        const warning = Utils.deepFind(discovery, "msg")
        tryCompare(warning, "opened", true)
        if (data.closed) {
            warning.okButtonClicked()
            tryCompare(warning, "opened", false)
        }
        fire("CONNECTED")
        compare(section.currentItem.__title, "DeviceConnectedPage")
        const said = Utils.deepFind(section, "reconnectedMsg")
        compare(said.opened, data.said)
        if (data.said) {
            compare(said.primaryInfo, "Reconnected")
            said.okButtonClicked()
            tryCompare(said, "opened", false)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
