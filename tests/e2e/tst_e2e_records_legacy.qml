import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The Log while a simulated 8.0.9 device is connected, whose database is never copied: its header
// says why, not "Not synced yet", and says it no more once the device is gone.
TestCase {
    id: testCase
    name: "E2ERecordsLegacy"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function section(path) {
        const component = Qt.createComponent(path)
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
    }

    function test_logSaysWhyNothingIsCopied() {
        HvLanguage.updateLanguage("EN")
        const device = section("qrc:/navigation_sections/MyDeviceSection.qml")
        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000)
        mouseClick(row)
        tryVerify(() => MainController.deviceState.softwareVersion === "8.0.9", 10000)

        const log = section("qrc:/navigation_sections/PatientLogSection.qml")
        const records = log.currentItem
        const status = find(records.header, "statusTxt")
        const reason = HvLanguage.translatedText.Device.FirmwareTooOldToCopy
        tryVerify(() => status.text.trim() === reason, 5000, status.text)

        MainController.disconnectFromDevice()
        tryVerify(() => status.text.indexOf(reason) < 0, 10000, status.text)
        verify(status.text.indexOf(HvLanguage.translatedText.PatientLog.NoSyncedYet) === 0, status.text)
    }
}
