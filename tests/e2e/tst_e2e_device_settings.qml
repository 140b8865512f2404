import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store/."
import "../qml/ShellTestUtils.js" as Utils

// The device settings road on the real controller against a simulated 8.1.0 device: a change
// made on the page reaches the device as one "newSettings" of the device's own types and shows
// once the device reports it; a change the device ignores leaves the page on the reported
// values; the erase is sent only after a finished copy.
TestCase {
    id: testCase
    name: "E2EDeviceSettings"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: stateSpy
        target: MainController
        signalName: "deviceShadowUpdated"
    }

    SignalSpy {
        id: loadedSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: statusSpy
        target: MainController
        signalName: "dbStatusChanged"
    }

    property var section: null
    // The link-loss case: a page of its own, the moment to cut the link and what the page did.
    property var standalone: null
    property bool cutOnSyncing: false
    property bool refusedAfterCut: false
    property bool warnedAfterCut: false
    property bool dbSyncedAtRefusal: true

    Connections {
        target: MainController
        function onDbStatusChanged(status, lastSync) {
            if (testCase.cutOnSyncing && status === ENUMS.SYNCING) {
                testCase.cutOnSyncing = false
                E2E.control({ "cmd": "mark", "name": "cut" })
                E2E.control({ "cmd": "close", "socket": "ui" })
            } else if (testCase.standalone && status === ENUMS.SYNCED && !MainController.getIsDbSynced()
                       && !testCase.refusedAfterCut) {
                // Right after the report (once the page has taken it too), before a reconnection
                // could finish a new copy: the copy cut short says SYNCED, the page still refuses.
                testCase.refusedAfterCut = true
                Qt.callLater(function () {
                    testCase.dbSyncedAtRefusal = MainController.getIsDbSynced()
                    Utils.deepFind(testCase.standalone, "advancedSettingsOptions").eraseData()
                    testCase.warnedAfterCut = Utils.deepFind(testCase.standalone, "syncingMsg").visible
                })
            }
        }
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function button(loader) {
        return Utils.deepFindAll(loader.item, "itemBtn")[0]
    }

    function mark(name) {
        E2E.control({ "cmd": "mark", "name": name })
    }

    // The settings objects of the "newSettings" requests the device received since `name`.
    function newSettingsSince(name) {
        const entries = E2E.control({ "cmd": "transcript", "since": name }).entries || []
        const found = []
        for (const e of entries) {
            if (e.dir !== "in" || !e.json)
                continue
            const msg = JSON.parse(e.json)
            if (msg.request === "newSettings")
                found.push(msg.payload)
        }
        return found
    }

    // The request texts themselves, as they came over the link.
    function rawNewSettingsSince(name) {
        const entries = E2E.control({ "cmd": "transcript", "since": name }).entries || []
        return entries.filter(e => e.dir === "in" && e.json && JSON.parse(e.json).request === "newSettings")
                      .map(e => e.json)
    }

    function deviceSettings() {
        return E2E.control({ "cmd": "getState" }).state.settings
    }

    function settingsPage() {
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceSettingsPage", 5000)
        tryCompare(section, "busy", false, 5000)
        waitForRendering(section.currentItem)
        return section.currentItem
    }

    // Connects through the discovery page, waits for the first copy, opens the settings.
    function connectAndOpen() {
        HvLanguage.updateLanguage("EN")
        // The login opens the local database; the copy needs it.
        loadedSpy.clear()
        MainController.loadDatabase()
        loadedSpy.wait(10000)
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const discovery = section.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        tryVerify(() => MainController.getIsDbSynced(), 30000, "the first copy did not finish")
        section.currentItem.header.settingsBtnClicked()
        return settingsPage()
    }

    function test_settingsRoad() {
        const page = connectAndOpen()
        const reported = deviceSettings()

        // "0.01 D" through the row and the menu: one request, the precision as a number and every
        // other member as last reported; the row changes with the device's answer only.
        page.searchSettings("diopter")
        waitForRendering(page)
        const row = find(page, "diopterPrecisionMenu")
        compare(row.value, "0.25 D")
        mark("precision")
        stateSpy.clear()
        mouseClick(button(row))
        const menu = find(find(page, "prescriptionOptions"), "floatingMenu")
        tryCompare(menu, "opened", true)
        let choice = undefined
        tryVerify(() => (choice = Utils.deepFindAll(menu.contentItem, "optionBtn2")[0]) !== undefined, 2000)
        mouseClick(Utils.deepFindAll(choice, "itemBtn")[0])
        compare(row.value, "0.25 D")
        tryVerify(() => newSettingsSince("precision").length === 1, 5000)
        const sent = newSettingsSince("precision")[0]
        compare(sent.diopter_precision, 2)
        compare(typeof sent.diopter_precision, "number")
        // Every other member exactly as reported, numbers in their shortest text: the brightness
        // the device holds as 0.7 goes back as 0.7.
        for (const key in reported) {
            if (key === "diopter_precision")
                continue
            compare(typeof sent[key], typeof reported[key], key)
            compare(JSON.stringify(sent[key]), JSON.stringify(reported[key]), key)
        }
        compare(reported.screenBrightness, 0.7)
        verify(/"screenBrightness":\s*0\.7\s*[,}]/.test(rawNewSettingsSince("precision")[0]),
               rawNewSettingsSince("precision")[0])
        tryCompare(row, "value", "0.01 D", 5000)
        verify(stateSpy.count >= 1)

        // A flag as a boolean, the language as its code.
        mark("flags")
        const reminder = Utils.deepFindAll(find(page, "usageReminderMenu").item, "switchBtn")[0]
        reminder.toggle()
        reminder.clicked()
        find(page, "basicSettingsOptions").languageUpdated(16)
        tryVerify(() => newSettingsSince("flags").length === 2, 5000)
        const flags = newSettingsSince("flags")
        compare(flags[0].usageReminder, true)
        compare(flags[1].language, "DK")
        tryVerify(() => deviceSettings().language === "DK", 5000)
        tryCompare(find(page, "languageMenu"), "value", "Dansk", 5000)
        compare(E2E.violations(), [])

        // The device ignores changes: the row keeps its text and a flipped switch returns to
        // the reported value with the next state.
        E2E.control({ "cmd": "fault", "fault": "ignoreNewSettings" })
        const tips = Utils.deepFindAll(find(page, "measurementTipsMenu").item, "switchBtn")[0]
        const tipsBefore = tips.checked
        stateSpy.clear()
        find(page, "prescriptionOptions").axisPrecisionUpdated(2)
        tryVerify(() => stateSpy.count >= 1, 5000)
        compare(find(page, "axisPrecisionMenu").value, "1º")
        stateSpy.clear()
        tips.toggle()
        tips.clicked()
        compare(tips.checked, !tipsBefore)
        tryVerify(() => stateSpy.count >= 1, 5000)
        compare(tips.checked, tipsBefore)
        E2E.control({ "cmd": "clearFaults" })

        // The erase after a finished copy empties the device's log.
        verify(MainController.getIsDbSynced())
        const advanced = find(page, "advancedSettingsOptions")
        mark("erase")
        advanced.eraseData()
        tryVerify(() => newSettingsSince("erase").length === 1, 5000)
        compare(newSettingsSince("erase")[0].eraseData, true)
        tryVerify(() => E2E.control({ "cmd": "dump" }).dataSet.results.length === 0, 5000)
        const results = E2E.control({ "cmd": "getState" }).state.results
        compare(results.rightEye.length + results.leftEye.length, 0)
        compare(E2E.violations(), [])

        // A link loss in the middle of the next copy: the SYNCED that follows does not open the
        // erase, which the page refuses with the syncing warning.
        tryVerify(() => MainController.getIsDbSynced(), 30000, "the copy after the erase did not finish")
        const pageComponent = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceSettingsPage.qml")
        compare(pageComponent.status, Component.Ready, pageComponent.errorString())
        standalone = createTemporaryObject(pageComponent, testCase, { "width": 400, "height": 400 })
        cutOnSyncing = true
        for (let i = 0; i < 3; ++i)
            E2E.control({ "cmd": "newMeasurement", "eye": "OD", "abeFrames": 400, "kerFrames": 400 })
        tryVerify(() => refusedAfterCut, 20000, "no SYNCED report after the cut")
        tryVerify(() => warnedAfterCut, 2000, "no syncing warning")
        verify(!dbSyncedAtRefusal)
        compare(newSettingsSince("cut").filter(p => p.eraseData === true), [])
        standalone = null
    }
}
