import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// A connected device that goes away for good and comes back, against a simulated device that asks
// for the code 0815 (time scaled by a tenth): its process is ended and started again on the same
// ports, as a device switched off (or out of range) and on again.
TestCase {
    id: testCase
    name: "E2EDeviceAway"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    property var section: null

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function liveRow(list, mac) {
        let found = null
        tryVerify(() => {
            found = Utils.deepFind(list, "device_" + mac)
            return found !== null && found.index >= 0
        }, 10000, "no row of " + mac)
        return found
    }

    function page() {
        return section.currentItem
    }

    function openSection() {
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        compare(page().__title, "DeviceNotConnectedPage")
        // A scan reports a device once: a page that comes while one runs asks for a new one.
        if (MainController.bluetoothStatus === ENUMS.SCANNING) {
            wait(50) // laid out, so that the click lands on the button
            mouseClick(find(find(page(), "nearbyDevicesList"), "scanButton"))
        }
    }

    // The simulated device as the current scan lists it under "Other available devices".
    function nearbyRow() {
        const nearby = find(page(), "nearbyDevicesList")
        tryCompare(page().__nearbyDevices, "count", 1, 10000)
        return liveRow(nearby, page().__nearbyDevices.get(0).devMAC)
    }

    function connectWithCode(rowItem) {
        mouseClick(rowItem)
        const dialog = find(page(), "btSecurityMsg")
        tryCompare(dialog, "visible", true, 5000)
        tryVerify(() => find(dialog, "securityCode").activeFocus, 2000)
        for (const digit of "0815")
            keyClick(digit)
        keyClick(Qt.Key_Return)
        tryVerify(() => page() && page().__title === "DeviceConnectedPage", 5000)
    }

    function closeMessage(primary) {
        const msg = find(page(), "msg")
        tryCompare(msg, "visible", true, 15000)
        compare(msg.primaryInfo, primary)
        mouseClick(find(msg, "okButton"))
        verify(!msg.visible)
    }

    function verifyUsable() {
        tryCompare(page(), "__connecting", false, 15000)
        verify(!find(page(), "loadingInd").visible)
        verify(find(page(), "nearbyDevicesList").enabled)
        verify(find(page(), "pairedDevicesList").enabled)
    }

    // The connected device is switched off (its process ends) and, about 90 s later, on again
    // on the same ports: the page is usable while it is away and reaches it once it is back.
    function test_deviceSwitchedOffAndOnAgain() {
        openSection()
        connectWithCode(nearbyRow())
        const mac = MainController.pairedDevicesList.split(",")[1]
        // At once, while the discovery page may still be leaving.
        E2E.switchDeviceOff()
        tryVerify(() => page() && page().__title === "DeviceNotConnectedPage", 5000)
        // The controller's own reconnections find nothing; then it scans again by itself.
        tryCompare(MainController, "bluetoothStatus", ENUMS.SCANNING, 15000)
        const msg = find(page(), "msg")
        tryCompare(msg, "visible", true, 5000)
        compare(msg.primaryInfo, "Connection lost")
        mouseClick(find(msg, "okButton"))
        verify(!msg.visible)
        wait(9000) // about 90 s of the application's scaled time
        verify(!msg.visible, msg.primaryInfo)
        verifyUsable()
        compare(MainController.bluetoothStatus, ENUMS.SCANNING)
        const pairedRow = liveRow(find(page(), "pairedDevicesList"), mac)
        verify(pairedRow.enabled)

        verify(E2E.switchDeviceOn())
        verifyUsable()
        connectWithCode(liveRow(find(page(), "pairedDevicesList"), mac))
        compare(E2E.violations(), [])
    }
}
