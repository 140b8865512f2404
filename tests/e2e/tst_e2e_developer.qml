import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The developer settings page on the real controller, connected to its own simulated device:
// a switch reaches the device and stays as the device reports it; the update folder set on the
// page is the channel of the next firmware version request.
TestCase {
    id: testCase
    name: "E2EDeveloper"
    when: windowShown
    width: 800
    height: 700

    readonly property string mac: "02:5A:56:00:00:01"

    SignalSpy { id: statusSpy; target: MainController; signalName: "bluetoothStatusChanged" }
    SignalSpy { id: stateSpy; target: MainController; signalName: "deviceShadowUpdated" }
    SignalSpy { id: firmwareSpy; target: MainController; signalName: "firmwareAvailable" }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function connectDevice() {
        MainController.isDeviceNotConnectedPageActive(true)
        MainController.startScanning()
        tryVerify(() => statusSpy.signalArguments.some(a => a[2] === mac), 10000, "the scan did not find the device")
        MainController.connectToDevice(mac)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        tryVerify(() => stateSpy.count > 0, 10000, "no state report")
    }

    function sentSettings() {
        const out = []
        for (const entry of E2E.transcript()) {
            if (entry.dir !== "in" || !entry.json)
                continue
            const message = JSON.parse(entry.json)
            if (message.request === "newSettings")
                out.push(message.payload)
        }
        return out
    }

    function test_serviceModeAndUpdateFolder() {
        HvLanguage.updateLanguage("EN")
        connectDevice()
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DevelSettingsPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const page = createTemporaryObject(component, testCase.parent, { width: 800, height: 700 })
        wait(20)
        const sw = find(find(page, "serviceMode").item, "switchBtn")
        compare(sw.checked, false)

        // The switch: one "newSettings" with service mode on; the device's next state keeps it on.
        const reports = stateSpy.count
        mouseClick(sw)
        verify(sw.checked)
        tryVerify(() => sentSettings().length === 1, 5000, "no newSettings in the transcript")
        compare(sentSettings()[0].serviceMode, true)
        tryVerify(() => stateSpy.count > reports, 5000, "no state after the settings")
        verify(sw.checked)
        compare(MainController.deviceState.settings.serviceMode, true)

        // The folder: "Beta 2" cannot be typed as such, "Beta2" is kept by the controller.
        const folder = find(page, "folderInput")
        mouseClick(find(page, "folderPressArea"))
        verify(folder.activeFocus)
        folder.selectAll()
        keyClick(Qt.Key_Backspace)
        for (const ch of "Beta 2")
            keyClick(ch === " " ? Qt.Key_Space : ch)
        compare(folder.text, "Beta2")
        keyClick(Qt.Key_Return)
        compare(folder.enabled, false)
        compare(MainController.deviceState.settings.updateFolder, "Beta2")
        verify(!MainController.updateSettings(SHADOW_KEYS.updateFolder, "Beta 2"))
        compare(MainController.deviceState.settings.updateFolder, "Beta2")

        // The next firmware version request names it.
        verify(E2E.startCloud("8.1.0"))
        MainController.updateFirmware()
        const path = "/release/software-version/zenvara-one"
        tryVerify(() => E2E.cloudQueries(path).length > 0, 10000, "no version request")
        const queries = E2E.cloudQueries(path)
        verify(/(^|&)develStage=Beta2(&|$)/.test(queries[queries.length - 1]), queries[queries.length - 1])
        compare(E2E.violations(), [])
    }
}
