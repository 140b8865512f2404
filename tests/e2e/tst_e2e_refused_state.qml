import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// A device whose state report the application refuses (its serial number is no device text): the
// connected page says so instead of an empty serial number, 0 % battery and no results, and the
// next report it can read shows the device.
TestCase {
    id: testCase
    name: "E2ERefusedState"
    when: windowShown
    width: 1000
    height: 880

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

    function test_refusedStateSaidOnThePage() {
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const device = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        tryVerify(() => device.currentItem && device.currentItem.__title === "DeviceConnectedPage", 10000)
        const page = device.currentItem
        tryVerify(() => MainController.deviceStateRefused, 10000)

        const note = find(page, "stateRefusedNote")
        tryVerify(() => note.visible, 5000)
        compare(note.text, HvLanguage.translatedText.Device.StateReportRefused)
        verify(!find(page, "testResults").visible)
        verify(!find(page.header, "serialNumberTxt").visible)
        verify(!find(page.header, "batteryRow").visible)

        // The device's state as it can be read: the page shows it, without the note.
        compare(E2E.control({ "cmd": "setState", "state": { "serialNumber": "ZV1-SIM-0813" } }).event, "ok")
        compare(E2E.control({ "cmd": "pushShadow" }).event, "ok")
        tryVerify(() => !MainController.deviceStateRefused, 10000)
        tryVerify(() => !note.visible, 5000)
        const serial = find(page.header, "serialNumberTxt")
        tryVerify(() => serial.visible && serial.text.endsWith(" ZV1-SIM-0813"), 10000, serial.text)
        verify(find(page, "testResults").visible)
        compare(E2E.violations(), [])
    }
}
