import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The discovery road on the real controller against a simulated device that asks for the
// security code 0815: found by a scan, a wrong code refused, the right one connects.
TestCase {
    id: testCase
    name: "E2EDiscovery"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    // The row of a listed device (not one fading out after a new scan emptied the list).
    function liveRow(list, mac) {
        let found = null
        tryVerify(() => {
            found = Utils.deepFind(list, "device_" + mac)
            return found !== null && found.index >= 0
        }, 10000, "no row of " + mac)
        return found
    }

    function typeCode(dialog, code) {
        find(dialog, "securityCode").forceActiveFocus()
        for (const digit of code)
            keyClick(digit)
        mouseClick(find(dialog, "okButton"))
    }

    function test_scanTapWrongCodeThenTheRightOne() {
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const page = section.currentItem
        compare(page.__title, "DeviceNotConnectedPage")

        // The page's own scan lists the device under "Other available devices".
        const nearby = find(page, "nearbyDevicesList")
        compare(find(nearby, "sectionHeader").text, "Other available devices")
        tryCompare(page.__nearbyDevices, "count", 1, 10000)
        compare(page.__nearbyDevices.get(0).devName, "Zenvara One SIM")
        const mac = page.__nearbyDevices.get(0).devMAC
        const deviceRow = liveRow(nearby, mac)
        compare(find(deviceRow, "textDevice").text, "Zenvara One SIM")

        // A tap: the spinner at once, then "Connecting..." while pairing, then the code dialog.
        const spinner = find(page, "connectingSpinner")
        const loading = find(page, "loadingInd")
        const dialog = find(page, "btSecurityMsg")
        mouseClick(deviceRow)
        verify(spinner.visible)
        tryCompare(loading, "visible", true, 5000)
        compare(loading.info, "Connecting...")
        tryCompare(dialog, "visible", true, 5000)

        // A wrong code: "WRONG CODE", and its Ok leaves a usable page.
        typeCode(dialog, "1234")
        tryCompare(find(dialog, "subheader"), "text", "WRONG CODE", 5000)
        verify(dialog.visible)
        mouseClick(find(dialog, "okButton"))
        verify(!dialog.visible)
        tryCompare(page, "__connecting", false)
        verify(nearby.enabled)
        compare(MainController.bluetoothStatus, ENUMS.BTON)

        // The page scans again; tapped once listed anew, the right code connects and the
        // section shows the connected page.
        tryCompare(MainController, "bluetoothStatus", ENUMS.SCANNING, 5000)
        tryCompare(page.__nearbyDevices, "count", 1, 10000)
        mouseClick(liveRow(nearby, mac))
        tryCompare(dialog, "visible", true, 5000)
        typeCode(dialog, "0815")
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 5000)
        compare(MainController.bluetoothStatus, ENUMS.CONNECTED)
        compare(E2E.violations(), [])
    }
}
