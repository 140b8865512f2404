import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "ShellTestUtils.js" as Utils

// The developer's device panel of the discovery placeholder (Bluetooth status, devices with
// Connect, the auto-connect setting) and what the connected page shows of the device.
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

    // The connected page: the device's serial number in its top bar and one card per shown result.
    function test_connectedBarAndCards() {
        MainController.bluetoothStatus = ENUMS.CONNECTED
        const good = { "display": true, "resultNumber": 1, "goodResultNumber": 0, "s": -1.25, "c": -0.5, "a": 90,
                       "se": -1.5, "dateTime": "2025-03-14 10:20:30", "softwareVersion": "8.1.0" }
        MainController.deviceShadow = JSON.stringify({
            "serialNumber": "SN-1", "softwareVersion": "8.1.0", "resetIndex": 1,
            "battery": { "batteryLevel": 80, "isCharging": false },
            "results": { "patientID": 3, "rightEye": [good, Object.assign({}, good, { "resultNumber": 2 })],
                         "leftEye": [Object.assign({}, good, { "resultNumber": 3 })] },
            "settings": {} })
        const page = connectedPage()
        compare(Utils.deepFind(page, "serialNumberTxt").text, HvLanguage.translatedText.PatientLog.SerialNo + " SN-1")
        compare(Utils.deepFind(page, "batteryTxt").text, "80%")
        tryCompare(page, "__anyResults", true)
        tryVerify(() => Utils.deepFindAll(page, "resultsCard").filter(c => c.visible).length === 3)
    }
}
