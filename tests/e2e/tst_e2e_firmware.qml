import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/components/Messages"
import "../qml/ShellTestUtils.js" as Utils

// The firmware update of the My device section on the real controller against a simulated 8.1.0
// device, the cloud on the scripted server offering 8.2.0: a failed download leaves the offer and
// the installing message as before the first try; the device's refusal is said with its reason;
// a device that accepts but does not restart is said to; a device that restarts is no lost link,
// and the check after it asks with the version the device now reports.
TestCase {
    id: testCase
    name: "E2EFirmware"
    when: windowShown
    width: 1000
    height: 880

    readonly property string addressPath: "/release/software-package/zenvara-one"
    readonly property string packagePath: "/download/fw.tar"
    readonly property string savePath: "/release/save-software-version-records-companion-app"
    // A firmware package, a tar archive of one file: three parts of 8192 bytes and fewer.
    readonly property string packageText: tarOf("ZV_One_update/rootfs.img", "ZVFW" + "0123456789abcdef".repeat(1200))
    property var section: null
    // What the installing message showed, and the version to report after the next link loss.
    property var progressTexts: []
    property string versionAfterLoss: ""
    property var statuses: []

    ListModel { id: languageOptions }
    SignalSpy { id: availableSpy; target: MainController; signalName: "firmwareAvailable" }
    SignalSpy { id: loadedSpy; target: MainController; signalName: "databaseUpdated" }
    SignalSpy { id: errorSpy; target: MainController; signalName: "btConnectionErrorOccurred" }

    Connections {
        target: MainController
        function onBluetoothStatusChanged(status, name, mac, error) {
            testCase.statuses.push(status)
            if (status !== ENUMS.CONNECTED && testCase.versionAfterLoss !== "") {
                // The device comes back on its new firmware.
                E2E.control({ "cmd": "setState", "state": { "softwareVersion": testCase.versionAfterLoss } })
                testCase.versionAfterLoss = ""
            }
        }
    }
    Connections {
        id: progressWatch
        target: null
        function onProgressTextChanged() {
            const text = progressWatch.target.progressText
            if (text !== "")
                testCase.progressTexts.push(text)
        }
    }

    // A ustar archive of one file, as text of byte values below 128 (what Qt.btoa sends as is).
    function tarOf(name, content) {
        function field(text, width) {
            return text + "\0".repeat(width - text.length)
        }
        function octal(n, digits) {
            const t = n.toString(8)
            return "0".repeat(digits - t.length) + t
        }
        const before = field(name, 100) + field("0000644", 8) + field("0000000", 8) + field("0000000", 8)
                     + field(octal(content.length, 11), 12) + field("14500000000", 12)
        const after = "0" + field("", 100) + field("ustar", 6) + "00" + field("", 512 - 265)
        let sum = 0
        for (const c of before + "        " + after)
            sum += c.charCodeAt(0)
        const header = before + octal(sum, 6) + "\0 " + after
        const padding = (512 - content.length % 512) % 512
        return header + content + "\0".repeat(padding + 1024)
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }
    function dialog(name) {
        return find(section, name)
    }
    function click(popup, button) {
        waitForRendering(section)
        mouseClick(find(popup, button))
    }
    function firmwareReceived() {
        return E2E.control({ "cmd": "transfers" }).transfers.firmware
    }

    function settingsPage() {
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceSettingsPage", 5000)
        tryCompare(section, "busy", false, 5000)
        waitForRendering(section.currentItem)
        return section.currentItem
    }

    // The user's check: the firmware row's button on the settings page.
    function checkFromSettings() {
        if (section.currentItem.__title !== "DeviceSettingsPage")
            section.currentItem.header.settingsBtnClicked()
        const page = settingsPage()
        page.searchSettings("zenvara one firmware")
        waitForRendering(page)
        mouseClick(find(find(find(page, "firmwareManagementOptions"), "settingsBtn"), "itemBtn"))
        tryCompare(dialog("checkMsg"), "visible", true)
    }

    function connectDevice() {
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
    }

    function initTestCase() {
        verify(E2E.startCloud("8.2.0"))
        E2E.scriptHttp("GET", savePath, 200, "{}")
        // The package address, in the order the cases ask for it: refused, refused late, then given.
        E2E.scriptHttp("GET", addressPath, 500, "{\"errorMessage\":\"unavailable\"}")
        E2E.scriptHttpReply({ "method": "GET", "path": addressPath, "status": 500, "delayMs": 1500,
                              "body": "{\"errorMessage\":\"slow\"}" })
        E2E.scriptHttp("GET", addressPath, 200, "{\"url\":\"{{BASE}}" + packagePath + "?X-Amz-Signature=sig0ab12\"}")
        E2E.scriptHttpReply({ "method": "GET", "path": packagePath, "base64": Qt.btoa(packageText) })
        HvLanguage.updateLanguage("EN")
        loadedSpy.clear()
        MainController.loadDatabase()
        loadedSpy.wait(10000)
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = component.createObject(testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        verify(section !== null)
        progressWatch.target = dialog("updateMsg")
        connectDevice()
        // On its charger.
        E2E.control({ "cmd": "setState", "state": { "battery": { "batteryLevel": 87, "isCharging": true } } })
        tryCompare(section, "__batteryIsCharging", true, 10000)
    }

    function test_1_failedDownloadLeavesAWayOut() {
        const updateMsg = dialog("updateMsg")
        // The connected page's own check offers 8.2.0, with "Remind me later".
        tryCompare(updateMsg, "visible", true, 15000)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        compare(updateMsg.version, "8.2.0")
        verify(find(updateMsg, "cancelButton").visible)
        click(updateMsg, "okButton")
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        tryCompare(updateMsg, "msgType", UpdateMessage.Type.ServerError, 15000)
        click(updateMsg, "okButton")
        tryCompare(updateMsg, "visible", false)

        // Asked again: the offer is as before the first try, "Remind me later" with it.
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        verify(find(updateMsg, "cancelButton").visible, "no Remind me later after a failed download")
        // Accepted again, it fails again (late) and is said again.
        click(updateMsg, "okButton")
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        tryCompare(updateMsg, "msgType", UpdateMessage.Type.ServerError, 15000)
        click(updateMsg, "okButton")
        tryCompare(updateMsg, "visible", false)
        compare(section.__isDownloading, false)
        // Nothing reached the device.
        compare(E2E.httpRequestCount(addressPath), 2)
        compare(E2E.httpRequestCount(packagePath), 0)
        const fw = firmwareReceived()
        compare(fw.chunks || 0, 0)
        compare(fw.result || "", "")
        compare(E2E.violations(), [])
    }

    function test_2_deviceRefusalIsSaid() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        E2E.control({ "cmd": "fault", "fault": "rejectFirmware", "text": "ERROR: battery temperature too high" })
        progressTexts = []
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        click(updateMsg, "okButton")
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        tryCompare(failure, "opened", true, 30000)
        verify(!updateMsg.visible)
        compare(failure.primaryInfo, HvLanguage.translatedText.Messages.FirmwareUpdateFailed)
        compare(failure.secondaryInfo, HvLanguage.translatedText.Messages.FirmwareRefusedByDevice
                + "\nERROR: battery temperature too high")
        const fw = firmwareReceived()
        compare(fw.bytesReceived, packageText.length)
        compare(fw.result, "ERROR: battery temperature too high")
        // The wait showed where it was: the download's megabytes, then each part sent.
        verify(progressTexts.some(t => t.indexOf("Downloading the update:") === 0), JSON.stringify(progressTexts))
        compare(progressTexts[progressTexts.length - 1], "Sending to your Zenvara One: part 3 of 3")
        // The device's flag goes back.
        tryVerify(() => E2E.control({ "cmd": "getState" }).state.settings.updateFirmware === false, 10000)
        click(failure, "okButton")
        tryCompare(failure, "visible", false)
        compare(E2E.violations(), [])
    }

    function test_3_noRestartIsSaid() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        click(updateMsg, "okButton")
        tryVerify(() => firmwareReceived().result === "OK", 30000)
        // The device keeps its link: within the bounded wait the window comes back with the news.
        verify(updateMsg.visible)
        tryCompare(failure, "opened", true, 20000)
        verify(!updateMsg.visible)
        compare(failure.primaryInfo, HvLanguage.translatedText.Messages.FirmwareNoRestartTitle)
        compare(failure.secondaryInfo, HvLanguage.translatedText.Messages.FirmwareNoRestart)
        click(failure, "okButton")
        tryCompare(failure, "visible", false)
        compare(MainController.bluetoothStatus, ENUMS.CONNECTED)
    }

    function test_4_restartIsNoLoss() {
        const updateMsg = dialog("updateMsg")
        const restarting = dialog("firmwareRestartingMsg")
        E2E.control({ "cmd": "transferConfig", "restartAfterFirmware": true })
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        click(updateMsg, "okButton")
        versionAfterLoss = "8.2.0"
        errorSpy.clear()
        statuses = []
        tryCompare(restarting, "opened", true, 30000)
        verify(!updateMsg.visible)
        compare(errorSpy.count, 0)
        // No "Connection lost" on the discovery page.
        function openPopups(obj, out) {
            if (!obj)
                return out
            if (obj.opened === true)
                out.push(String(obj) + ":" + obj.objectName + ":" + (obj.primaryInfo || "") + "|" + (obj.secondaryInfo || ""))
            const list = obj.data !== undefined ? obj.data : (obj.contentData !== undefined ? obj.contentData : [])
            for (let i = 0; i < list.length; ++i)
                openPopups(list[i], out)
            return out
        }
        console.log("DIAG popups", JSON.stringify(openPopups(section, [])))
        const lost = Utils.deepFind(section.currentItem, "msg")
        verify(lost === null || !lost.visible, lost ? lost.primaryInfo + " / " + lost.secondaryInfo : "")
        compare(firmwareReceived().result, "OK")

        // The application reconnects; its check asks with the version the device now reports.
        const savedBefore = E2E.cloudQueries(savePath).length
        availableSpy.clear()
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 30000)
        // Back on the link: "restarting ... reconnects" holds no more and is gone.
        tryCompare(restarting, "visible", false)
        tryVerify(() => availableSpy.count > 0, 15000)
        compare(availableSpy.signalArguments[0][0], "upToDate")
        // No offer of the version it runs; the user's earlier check hears that it is up to date.
        verify(!updateMsg.visible || updateMsg.msgType === UpdateMessage.Type.UpToDate)
        // The check's record of the device's version follows it.
        tryVerify(() => E2E.cloudQueries(savePath).length > savedBefore, 10000)
        const saved = E2E.cloudQueries(savePath).slice(savedBefore)
        verify(saved.every(q => q.indexOf("software-version=8.2.0&") === 0), JSON.stringify(saved))
        if (updateMsg.visible) {
            click(updateMsg, "okButton")
            tryCompare(updateMsg, "visible", false)
        }
    }

    // A newer release whose download is no firmware package (no digest or size announced to
    // catch it): refused before the transfer, said, and nothing reaches the device.
    function test_5_garbageIsNotSent() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        E2E.scriptHttp("GET", "/release/software-version/zenvara-one", 200,
                       "{\"version\":\"8.3.0\",\"newFeaturesJson\":\"{}\"}")
        E2E.scriptHttp("GET", addressPath, 200, "{\"url\":\"{{BASE}}/download/garbage.bin?X-Amz-Signature=sig0ab12\"}")
        E2E.scriptHttpReply({ "method": "GET", "path": "/download/garbage.bin",
                              "base64": Qt.btoa("GARBAGE-".repeat(163).substring(0, 1300)) })
        const before = JSON.stringify(firmwareReceived())
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        compare(updateMsg.version, "8.3.0")
        click(updateMsg, "okButton")
        tryCompare(failure, "visible", true, 15000)
        compare(failure.primaryInfo, "Update not installed")
        compare(failure.secondaryInfo, "The update file could not be used. Try again later.")
        verify(!updateMsg.visible)
        compare(JSON.stringify(firmwareReceived()), before)
        compare(dialog("firmwareRestartingMsg").visible, false)
        click(failure, "okButton")
        tryCompare(failure, "visible", false)
    }

    // A download that stops halfway: downloading is said with its progress, the stall within the
    // bound (30 s of the test's time scale), and the offer comes back afterwards.
    function test_6_stalledDownloadIsSaid() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        E2E.scriptHttp("GET", addressPath, 200, "{\"url\":\"{{BASE}}/download/stall.tar?X-Amz-Signature=sig0ab12\"}")
        E2E.scriptHttpReply({ "method": "GET", "path": "/download/stall.tar", "stallMidBody": true,
                              "base64": Qt.btoa(tarOf("ZV_One_update/rootfs.img", "0123456789abcdef".repeat(20000))) })
        progressTexts = []
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        click(updateMsg, "okButton")
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        compare(updateMsg.__subheaderText, "Downloading the update")
        verify(find(updateMsg, "progressText").visible)
        const started = Date.now()
        // Said within the bound (at the time scale of 1 of this test), well before the 2 minutes
        // of the transfer time-out.
        tryCompare(failure, "visible", true, 40000)
        verify(Date.now() - started < 40000)
        verify(progressTexts.some(t => t.indexOf("Downloading the update: ") === 0 && t !== "Downloading the update: 0.0 MB"),
               JSON.stringify(progressTexts))
        compare(failure.secondaryInfo,
                "The download has stopped: nothing arrived for 30 seconds. Nothing was sent to your Zenvara One. Try again later.")
        verify(!updateMsg.visible)
        click(failure, "okButton")
        tryCompare(failure, "visible", false)
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        verify(find(updateMsg, "cancelButton").visible)
        click(updateMsg, "cancelButton")
        tryCompare(updateMsg, "visible", false)
    }

    // The link goes after the first part reached the device: "The update was interrupted" is
    // said, and the offer of the device's own check comes back only once that is read.
    function test_7_lostLinkMidTransferIsSaid() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        E2E.scriptHttp("GET", addressPath, 200, "{\"url\":\"{{BASE}}" + packagePath + "?X-Amz-Signature=sig0ab12\"}")
        E2E.control({ "cmd": "fault", "fault": "closeMidTransfer", "after": 1 })
        checkFromSettings()
        tryCompare(updateMsg, "visible", true, 15000)
        click(updateMsg, "okButton")
        tryCompare(failure, "visible", true, 30000)
        compare(firmwareReceived().chunks, 1)
        compare(failure.primaryInfo, "Update not installed")
        compare(failure.secondaryInfo, "The update was interrupted: the connection to your Zenvara One was lost. "
                                       + "Nothing was installed; update again once it is connected.")
        verify(!updateMsg.visible)
        compare(dialog("firmwareRestartingMsg").visible, false)
        // The application reconnects and its check offers the release again: under no message.
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 30000)
        availableSpy.clear()
        tryVerify(() => availableSpy.count > 0, 20000)
        verify(failure.visible)
        verify(!updateMsg.visible)
        // The one message on screen: "Connection lost" went with the link's return.
        const lost = Utils.deepFind(section, "msg")
        verify(lost === null || !lost.opened, lost ? lost.primaryInfo : "")
        click(failure, "okButton")
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
    }
}
