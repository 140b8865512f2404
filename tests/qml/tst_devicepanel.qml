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

    function test_discoveryStatusAndDevices() {
        MainController.pairedDevicesList = "Bench unit,AA:BB:CC:DD:EE:01"
        const page = discoveryPage()
        const status = Utils.deepFind(page, "btStatusTxt")
        compare(status.text, "Bluetooth: BTOFF")
        MainController.bluetoothStatus = ENUMS.SCANNING
        compare(status.text, "Bluetooth: SCANNING")

        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "New unit", "AA:BB:CC:DD:EE:02", "")
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "New unit", "AA:BB:CC:DD:EE:02", "")
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "", "", "") // the scan started: no device
        const model = Utils.deepFind(page, "devicesModel")
        compare(model.count, 2)
        compare(model.get(0).paired, true)
        compare(model.get(1).paired, false)
        verify(Utils.deepFind(page, "connect_AA:BB:CC:DD:EE:01").text.indexOf("paired") >= 0)
        compare(connectCalls(), []) // the developer setting is off unless the site sets it
    }

    function test_autoConnect_data() {
        return [
            { tag: "off", autoConnect: false, expected: [] },
            { tag: "on: the first device found, once", autoConnect: true, expected: ["connectToDevice(AA:BB:CC:DD:EE:02)"] },
        ]
    }

    function test_autoConnect(data) {
        MainController.pairedDevicesList = "Bench unit,AA:BB:CC:DD:EE:01" // paired, not found
        const page = discoveryPage({ "__autoConnect": data.autoConnect })
        compare(connectCalls(), [])
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "Bench unit", "AA:BB:CC:DD:EE:01", "") // listed already
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "First", "AA:BB:CC:DD:EE:02", "")
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, "Second", "AA:BB:CC:DD:EE:03", "")
        compare(connectCalls(), data.expected)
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
