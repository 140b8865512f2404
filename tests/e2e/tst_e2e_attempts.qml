import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// Connection attempts that end without a connection, against a simulated device that asks for
// the code 0815 (time scaled by a tenth): each ends with a message and a usable page.
TestCase {
    id: testCase
    name: "E2EAttempts"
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

    // The device never sends its pairing message: four sockets, then "Connection error", the
    // lists usable, and once the device answers again a tap reaches the code.
    function test_1_devicesThatNeverPairEndTheAttempt() {
        openSection()
        compare(E2E.control({ "cmd": "fault", "fault": "noPairing" }).event, "ok")
        mouseClick(nearbyRow())
        const loading = find(page(), "loadingInd")
        verify(loading.visible)
        verify(find(loading, "cancelButton").visible)
        closeMessage("Connection error")
        verifyUsable()
        tryCompare(MainController, "bluetoothStatus", ENUMS.SCANNING, 5000)

        compare(E2E.control({ "cmd": "clearFaults" }).event, "ok")
        mouseClick(nearbyRow())
        const dialog = find(page(), "btSecurityMsg")
        tryCompare(dialog, "visible", true, 5000)
        mouseClick(find(dialog, "cancelButton"))
        verifyUsable()
    }

    // Cancel on the loading card while the device keeps silent ends the attempt at once.
    function test_2_cancelWhilePairing() {
        openSection()
        compare(E2E.control({ "cmd": "fault", "fault": "noPairing" }).event, "ok")
        mouseClick(nearbyRow())
        const loading = find(page(), "loadingInd")
        verify(loading.visible)
        mouseClick(find(loading, "cancelButton"))
        verify(!page().__connecting)
        verify(!loading.visible)
        verify(find(page(), "nearbyDevicesList").enabled)
        compare(E2E.control({ "cmd": "clearFaults" }).event, "ok")
        wait(3000) // no retry and no message follow the user's Cancel
        compare(find(page(), "msg").visible ? find(page(), "msg").primaryInfo : "", "")
        verify(!loading.visible)
    }

    // A deleted paired device shows under "Other available devices" in the next scan.
    function test_3_deletedDeviceComesBack() {
        openSection()
        connectWithCode(nearbyRow())
        MainController.disconnectFromDevice()
        tryCompare(page(), "__title", "DeviceNotConnectedPage", 5000)
        const paired = find(page(), "pairedDevicesList")
        tryCompare(page().__pairedDevices, "count", 1, 5000)
        const mac = page().__pairedDevices.get(0).devMAC
        verify(liveRow(paired, mac).visible)
        paired.deleteDeviceClicked(0) // the list's delete press for its first row
        tryCompare(page().__pairedDevices, "count", 0, 5000)
        tryCompare(page().__nearbyDevices, "count", 1, 10000)
        compare(page().__nearbyDevices.get(0).devMAC, mac)
        verify(liveRow(find(page(), "nearbyDevicesList"), mac).visible)
    }

    // The connected device goes away for good (its link closed, every reconnection refused),
    // then comes back about 90 s later: the page is usable all along and connects it again.
    function test_4_deviceBackAfterTheLinkIsGone() {
        openSection()
        connectWithCode(nearbyRow())
        const mac = MainController.pairedDevicesList.split(",")[1]
        compare(E2E.control({ "cmd": "refuse", "socket": "ui", "count": 3 }).event, "ok")
        compare(E2E.control({ "cmd": "close", "socket": "ui" }).event, "ok")
        tryVerify(() => page() && page().__title === "DeviceNotConnectedPage", 5000)
        // Three reconnections refused, then the controller scans again by itself.
        tryCompare(MainController, "bluetoothStatus", ENUMS.SCANNING, 15000)
        const msg = find(page(), "msg")
        tryCompare(msg, "visible", true, 5000)
        verify(["Connection lost", "Connection refused"].indexOf(msg.primaryInfo) >= 0, msg.primaryInfo)
        mouseClick(find(msg, "okButton"))
        verify(!msg.visible)
        wait(9000) // about 90 s of the application's scaled time
        // The gone device's second link may still report its loss meanwhile.
        if (msg.visible) {
            compare(msg.primaryInfo, "Connection lost")
            mouseClick(find(msg, "okButton"))
        }
        verify(!msg.visible)
        verifyUsable()
        compare(MainController.bluetoothStatus, ENUMS.SCANNING)
        connectWithCode(liveRow(find(page(), "pairedDevicesList"), mac))
        compare(E2E.violations(), [])
    }
}
