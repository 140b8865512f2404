import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "ShellTestUtils.js" as Utils

// The developer's device panel of the connected page's placeholder (the device state text and
// the settings field), reached through the discovery page's nearby list.
TestCase {
    id: testCase
    name: "DevicePanel"
    when: windowShown
    width: 900
    height: 700

    ListModel { id: languageOptions }

    function discoveryPage(properties) {
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceNotConnectedPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const all = Object.assign({ "width": 900, "height": 700, "language": "EN",
                                    "languageOptions": languageOptions, "dataUsagePolicy": 0 }, properties || {})
        const page = createTemporaryObject(component, testCase.parent, all)
        verify(page !== null)
        return page
    }

    function connectedPage() {
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const page = createTemporaryObject(component, testCase.parent, {
            "width": 900, "height": 700, "studyID": "", "prevPatientID": 0, "language": "EN",
            "languageOptions": languageOptions, "active": true })
        verify(page !== null)
        return page
    }

    // The state text as shown, its columns put together again, and the number of columns.
    function shownColumns(page) {
        const first = Utils.deepFind(page, "deviceShadowColumn")
        if (!first)
            return []
        const texts = []
        const children = first.parent.children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "deviceShadowColumn")
                texts.push(children[i].text)
        }
        return texts
    }

    function shownText(page) {
        return shownColumns(page).join("\n")
    }

    function connectCalls() {
        return MainController.calls.filter(c => c.startsWith("connectToDevice("))
    }

    function init() {
        MainController.bluetoothStatus = ENUMS.BTOFF
        MainController.pairedDevicesList = ""
        MainController.deviceShadow = "{}"
        MainController.clearCalls()
    }

    // The discovery page lists the paired device and, once, each device a scan reports; a tap
    // on a nearby row connects it.
    function test_discoveryConnectsThroughTheNearbyList() {
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.pairedDevicesList = "Bench unit,AA:BB:CC:DD:EE:01"
        const page = discoveryPage()
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "New unit", "AA:BB:CC:DD:EE:02", "")
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "New unit", "AA:BB:CC:DD:EE:02", "")
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "", "", "") // the scan started: no device
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "Bench unit", "AA:BB:CC:DD:EE:01", "") // paired
        compare(page.__pairedDevices.count, 1)
        compare(page.__nearbyDevices.count, 1)
        // A list view creates its rows at its next layout.
        tryVerify(() => Utils.deepFind(Utils.deepFind(page, "pairedDevicesList"), "device_AA:BB:CC:DD:EE:01") !== null)
        tryVerify(() => Utils.deepFind(Utils.deepFind(page, "nearbyDevicesList"), "device_AA:BB:CC:DD:EE:02") !== null)
        const nearbyRow = Utils.deepFind(Utils.deepFind(page, "nearbyDevicesList"), "device_AA:BB:CC:DD:EE:02")
        compare(connectCalls(), []) // the developer setting is off unless the site sets it
        tryCompare(nearbyRow, "visible", true)
        mouseClick(nearbyRow)
        compare(connectCalls(), ["connectToDevice(AA:BB:CC:DD:EE:02)"])
    }

    function test_connectedStatusAndShadowText() {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "SN-1", "settings": { "screen_timeout": 2 } }, null, 4)
        const page = connectedPage()
        compare(Utils.deepFind(page, "btStatusTxt").text, "CONNECTED")
        compare(shownText(page), MainController.deviceShadow)
        verify(Utils.deepFind(page, "deviceShadowColumn").readOnly)

        // The text follows the device's reports, not the controller's state in between.
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "SN-1", "settings": { "screen_timeout": 5 } }, null, 4)
        verify(shownText(page).indexOf("\"screen_timeout\": 2") >= 0)
        MainController.deviceShadowUpdated()
        compare(shownText(page), MainController.deviceShadow)
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        compare(Utils.deepFind(page, "btStatusTxt").text, "BTON")
    }

    // A long report is cut at line ends into the columns that fit; nothing is lost or repeated.
    function test_shadowColumns_data() {
        return [
            { tag: "wide: several columns", width: 900, keyLength: 4, many: true },
            { tag: "lines wider than half the page: one column", width: 600, keyLength: 60, many: false },
        ]
    }

    function test_shadowColumns(data) {
        const settings = {}
        for (let i = 0; i < 120; ++i)
            settings["k".repeat(data.keyLength) + i] = i
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "SN-1", "settings": settings }, null, 4)
        const page = connectedPage()
        page.width = data.width
        tryVerify(() => shownColumns(page).length > 0)
        compare(shownText(page), MainController.deviceShadow)
        compare(shownColumns(page).length > 1, data.many)
        for (const column of shownColumns(page))
            verify(!column.startsWith("\n") && !column.endsWith("\n"))
    }

    // The typed value goes to the overload of its type.
    function test_settingsField_data() {
        return [
            { tag: "whole number", key: "screen_timeout", value: "5", call: "updateSettings(screen_timeout,5)" },
            { tag: "negative number", key: "bt_port", value: " -1 ", call: "updateSettings(bt_port,-1)" },
            { tag: "true", key: "nightmode", value: "true", call: "updateSettings(nightmode,true)" },
            { tag: "false", key: "showHelp", value: "false", call: "updateSettings(showHelp,false)" },
            { tag: "text", key: "updateFolder", value: "Beta", call: "updateSettings(updateFolder,\"Beta\")" },
            { tag: "decimal stays text", key: "language", value: "0.5", call: "updateSettings(language,\"0.5\")" },
            { tag: "key trimmed", key: " language ", value: "FR", call: "updateSettings(language,\"FR\")" },
            { tag: "no key", key: "  ", value: "5", call: "" },
        ]
    }

    function test_settingsField(data) {
        const page = connectedPage()
        const key = Utils.deepFind(page, "settingKeyField")
        const value = Utils.deepFind(page, "settingValueField")
        const button = Utils.deepFind(page, "applySettingButton")
        key.text = data.key
        value.text = data.value
        MainController.clearCalls()
        tryCompare(button, "visible", true)
        compare(button.enabled, data.call.length > 0)
        mouseClick(button)
        const calls = MainController.calls.filter(c => c.startsWith("updateSettings("))
        compare(calls, data.call.length > 0 ? [data.call] : [])
    }
}
