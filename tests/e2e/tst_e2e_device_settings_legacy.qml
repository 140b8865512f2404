import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The device settings page against a simulated 8.0.9 device, whose database is never copied:
// the erase and the factory reset are refused with the firmware's message, never with the
// syncing warning that would stand for ever.
TestCase {
    id: testCase
    name: "E2EDeviceSettingsLegacy"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function requestsSince(name) {
        const entries = E2E.control({ "cmd": "transcript", "since": name }).entries || []
        return entries.filter(e => e.dir === "in" && e.json).map(e => JSON.parse(e.json))
                      .filter(m => m.request === "newSettings")
    }

    function test_eraseAlwaysRefused() {
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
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
        tryVerify(() => MainController.deviceState.softwareVersion === "8.0.9", 5000)
        section.currentItem.header.settingsBtnClicked()
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceSettingsPage", 5000)
        const page = section.currentItem
        compare(page.__softwareVersion, "8.0.9")

        E2E.control({ "cmd": "mark", "name": "erase" })
        const warning = find(page, "destructiveVersionBlockedMsg")
        const syncing = find(page, "syncingMsg")
        const advanced = find(page, "advancedSettingsOptions")
        advanced.eraseData()
        tryCompare(warning, "visible", true)
        compare(syncing.visible, false)
        compare(warning.primaryInfo, "Invalid device firmware version")
        warning.okButtonClicked()
        tryCompare(warning, "visible", false)
        advanced.restoreSettings()
        tryCompare(warning, "visible", true)
        compare(syncing.visible, false)
        warning.okButtonClicked()
        wait(500)
        // The forced firmware offer of an old device sends its own settings; none erases.
        compare(requestsSince("erase").filter(m => m.payload.eraseData === true || m.payload.factoryReset === true), [])
        verify(!MainController.getIsDbSynced())
    }
}
