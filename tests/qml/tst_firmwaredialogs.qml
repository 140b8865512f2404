import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/Messages"
import "ShellTestUtils.js" as Utils
import "qrc:/global/VersionRules.js" as VersionRules

// The firmware dialogs of the My device section: which answers show, the readiness rule,
// the mandatory update and the version rule.
TestCase {
    id: testCase
    name: "FirmwareDialogs"
    when: windowShown
    width: 800
    height: 600

    property var section: null
    ListModel { id: languageOptions }

    function createSection() {
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const s = component.createObject(testCase.parent, {
            "width": 800, "height": 600, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        verify(s !== null)
        return s
    }

    function dialog(name) {
        return Utils.deepFind(section, name)
    }

    function shadow(version, battery, charging, memory) {
        return JSON.stringify({ "serialNumber": "ZV1", "softwareVersion": version, "availableMemory": memory,
                                "battery": { "batteryLevel": battery, "isCharging": charging } })
    }

    function connect(version, battery, charging, memory) {
        MainController.deviceShadow = shadow(version, battery, charging, memory)
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.bluetoothStatusChanged(ENUMS.CONNECTED, "", "", "")
        compare(Utils.typeName(section.currentItem), "DeviceConnectedPage")
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        MainController.bluetoothStatus = ENUMS.BTOFF
        MainController.deviceShadow = "{}"
        section = createSection()
        MainController.clearCalls()
    }

    function cleanup() {
        section.destroy()
        section = null
    }

    function test_answersFollowTheFlags() {
        const updateMsg = dialog("updateMsg")
        const checkMsg = dialog("checkMsg")
        // Not asked for: up to date and errors stay silent.
        MainController.firmwareAvailable("upToDate", "")
        MainController.firmwareNetworkError()
        MainController.firmwareServerError()
        compare(updateMsg.visible, false)
        compare(MainController.calls.indexOf("updateSettings(updateFirmware,false)"), -1)
        // Asked for by the user.
        connect("8.2.0", 80, true, 4096)
        section.currentItem.showSettingsScreen()
        MainController.clearCalls()
        section.currentItem.showMsgs()
        tryCompare(checkMsg, "visible", true)
        compare(MainController.calls, ["updateFirmware()"])
        MainController.firmwareAvailable("upToDate", "")
        tryCompare(checkMsg, "visible", false)
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.UpToDate)
        compare(section.showUpToDateMsg, false)
        updateMsg.okButtonClicked()
        tryCompare(updateMsg, "visible", false)
        // A second up-to-date answer shows nothing.
        MainController.firmwareAvailable("upToDate", "")
        tryCompare(updateMsg, "visible", false)
    }

    function test_offerAndCancel() {
        const updateMsg = dialog("updateMsg")
        connect("8.2.0", 80, true, 4096)
        MainController.firmwareAvailable("8.3.1", "Faster sync\nNew languages")
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        compare(updateMsg.version, "8.3.1")
        compare(updateMsg.forceUpdateMandatory, false)
        verify(Utils.deepFind(updateMsg, "cancelButton").visible) // "Remind me later"
        MainController.clearCalls()
        updateMsg.cancelButtonClicked()
        tryCompare(updateMsg, "visible", false)
        compare(MainController.calls, ["cancelFirmwareUpdate()"])
    }

    // "Remind me later" holds for the connection: the device page's own checks (a new patient, a
    // return to the page) do not offer that version again; the user's check, a newer version and
    // the next connection do.
    function test_remindLaterHoldsForTheConnection() {
        const updateMsg = dialog("updateMsg")
        connect("8.2.0", 80, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        updateMsg.cancelButtonClicked() // "Remind me later"
        tryCompare(updateMsg, "visible", false)
        // The device starts a new patient: the page is made again and checks again.
        section.currentItem.refreshPage()
        tryCompare(section, "busy", false)
        compare(Utils.typeName(section.currentItem), "DeviceConnectedPage")
        MainController.clearCalls()
        MainController.firmwareAvailable("8.3.1", "x")
        wait(50)
        verify(!updateMsg.visible)
        verify(MainController.calls.indexOf("cancelFirmwareUpdate()") >= 0, MainController.calls) // the check's job goes
        // Asked by the user from the settings page: offered.
        section.currentItem.showSettingsScreen()
        section.currentItem.showMsgs()
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        updateMsg.cancelButtonClicked() // "Remind me later"
        tryCompare(updateMsg, "visible", false)
        // A newer release than the one put off is news.
        MainController.firmwareAvailable("8.3.2", "y")
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.version, "8.3.2")
        updateMsg.cancelButtonClicked() // "Remind me later"
        tryCompare(updateMsg, "visible", false)
        // The next connection offers it again.
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        connect("8.2.0", 80, true, 4096)
        MainController.firmwareAvailable("8.3.2", "y")
        tryCompare(updateMsg, "visible", true)
    }

    function test_checkCancel() {
        connect("8.2.0", 80, true, 4096)
        section.currentItem.showSettingsScreen()
        section.currentItem.showMsgs()
        MainController.clearCalls()
        dialog("checkMsg").cancelButtonClicked()
        tryCompare(dialog("checkMsg"), "visible", false)
        compare(MainController.calls, ["cancelFirmwareUpdate()"])
    }

    // The refusal names each condition the device misses, and only those.
    function test_readiness_data() {
        const battery = "Battery at 40%: more than 40% is needed."
        const power = "Connect your Zenvara One to a power source."
        const storage = "1.0 GB of storage available: more than 1.0 GB is needed."
        return [
            { tag: "battery at 40", battery: 40, charging: true, memory: 4096, missing: [battery] },
            { tag: "not charging", battery: 90, charging: false, memory: 4096, missing: [power] },
            { tag: "exactly 1.0 GB", battery: 90, charging: true, memory: 1024, missing: [storage] },
            { tag: "500 MB", battery: 90, charging: true, memory: 500,
              missing: ["0.5 GB of storage available: more than 1.0 GB is needed."] },
            { tag: "all three", battery: 12, charging: false, memory: 100,
              missing: ["Battery at 12%: more than 40% is needed.", power,
                        "0.1 GB of storage available: more than 1.0 GB is needed."] },
            { tag: "41, charging, 1.01 GB", battery: 41, charging: true, memory: 1034.24, missing: [] },
        ]
    }

    function test_readiness(data) {
        const updateMsg = dialog("updateMsg")
        const batteryMsg = dialog("batteryMsg")
        connect("8.2.0", data.battery, data.charging, data.memory)
        compare(section.__batteryLevel, data.battery)
        compare(section.__batteryIsCharging, data.charging)
        MainController.firmwareAvailable("8.3.1", "x")
        MainController.clearCalls()
        updateMsg.okButtonClicked()
        if (data.missing.length === 0) {
            tryCompare(batteryMsg, "visible", false)
            tryCompare(updateMsg, "visible", true)
            compare(updateMsg.msgType, UpdateMessage.Type.Installing)
            compare(section.__isDownloading, true)
            verify(!Utils.deepFind(updateMsg, "cancelButton").visible)
            compare(MainController.calls, ["updateSettings(updateFirmware,true)", "downloadFirmware()"])
        } else {
            tryCompare(batteryMsg, "visible", true)
            tryCompare(updateMsg, "visible", true) // the offer stays under the refusal
            compare(updateMsg.msgType, UpdateMessage.Type.Update)
            compare(batteryMsg.primaryInfo, "Cannot update")
            compare(batteryMsg.secondaryInfo, data.missing.join("\n"))
            compare(MainController.calls, [])
        }
        // The device reports megabytes; the section holds gigabytes.
        compare(section.__availableMemory, data.memory / 1024)
    }

    function test_failedDownloadShowsTheError_data() {
        return [
            { tag: "network", network: true, type: UpdateMessage.Type.NetworkError },
            { tag: "server", network: false, type: UpdateMessage.Type.ServerError },
        ]
    }

    function test_failedDownloadShowsTheError(data) {
        const updateMsg = dialog("updateMsg")
        connect("8.2.0", 90, true, 4096)
        // An offer from the page's own background check, then accepted.
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        MainController.clearCalls()
        if (data.network)
            MainController.firmwareNetworkError()
        else
            MainController.firmwareServerError()
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, data.type)
        verify(Utils.deepFind(updateMsg, "okButton").visible)
        compare(MainController.calls, ["updateSettings(updateFirmware,false)"])
        compare(section.showErrorMsg, false)
        updateMsg.okButtonClicked()
        tryCompare(updateMsg, "visible", false)
        // The next offer is as before the first try.
        compare(section.__isDownloading, false)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        verify(Utils.deepFind(updateMsg, "cancelButton").visible) // "Remind me later"
    }

    // An update that ends without installing takes the installing message away and says why;
    // the next offer has its "Remind me later" again.
    function test_updateEndsWithItsCause_data() {
        const t = "Update not installed"
        return [
            { tag: "refused with a reason", signal: "failed", refused: true, reason: "ERROR: low battery",
              primary: t, secondary: "Your Zenvara One refused the update.\nERROR: low battery" },
            { tag: "refused without one", signal: "failed", refused: true, reason: "",
              primary: t, secondary: "Your Zenvara One refused the update." },
            { tag: "transfer failed", signal: "failed", refused: false, reason: "",
              primary: t, secondary: "The update could not be sent to your Zenvara One. Try again." },
            { tag: "package unusable", signal: "refused", primary: t,
              secondary: "The update file could not be used. Try again later." },
            { tag: "no restart", signal: "overdue", primary: "Device has not restarted",
              secondary: "Your Zenvara One accepted the update but has not restarted. Restart it to finish the installation." },
        ]
    }

    function test_updateEndsWithItsCause(data) {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        compare(updateMsg.msgType, UpdateMessage.Type.Installing)
        if (data.signal === "failed") {
            MainController.firmwareUpdateCancel()
            MainController.firmwareUpdateFailed(data.refused, data.reason)
        } else if (data.signal === "refused") {
            MainController.firmwarePackageRefused()
        } else {
            MainController.firmwareRestartOverdue()
        }
        tryCompare(failure, "visible", true)
        verify(!updateMsg.visible)
        compare(failure.primaryInfo, data.primary)
        compare(failure.secondaryInfo, data.secondary)
        compare(section.__isDownloading, false)
        mouseClick(Utils.deepFind(failure, "okButton"))
        tryCompare(failure, "visible", false)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        verify(Utils.deepFind(updateMsg, "cancelButton").visible)
    }

    // The installing message says where the update is; the restart after it is no lost link.
    function test_installingProgressAndRestart() {
        const updateMsg = dialog("updateMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        const progress = Utils.deepFind(updateMsg, "progressText")
        // Downloading from the start: its heading and a progress line before the first byte.
        verify(progress.visible)
        compare(progress.text, "Downloading the update: 0.0 MB")
        compare(updateMsg.__subheaderText, "Downloading the update")
        const steps = [
            [1, 3 * 1048576, 10 * 1048576, "Downloading the update: 3.0 of 10.0 MB"],
            [1, 524288, -1, "Downloading the update: 0.5 MB"],
            [2, 2, 5, "Sending to your Zenvara One: part 2 of 5"],
        ]
        for (const s of steps) {
            MainController.firmwareUpdateProgress(s[0], s[1], s[2])
            compare(progress.text, s[3])
            verify(progress.visible)
            // The heading follows the stage: downloading, then installing once parts go to the device.
            compare(updateMsg.__subheaderText, s[0] === 1 ? "Downloading the update" : "Installing new firmware")
        }
        verify(!Utils.deepFind(updateMsg, "okButton").visible)
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        MainController.deviceRestartingForUpdate()
        const restarting = dialog("firmwareRestartingMsg")
        tryCompare(restarting, "visible", true)
        verify(!updateMsg.visible)
        compare(restarting.primaryInfo, "Restarting to finish the update")
        compare(restarting.secondaryInfo,
                "Your Zenvara One restarts to finish the update. The application reconnects to it.")
        // The device back: "restarting ... reconnects" holds no more and goes. The next
        // installing message starts without the last one's progress.
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.bluetoothStatusChanged(ENUMS.CONNECTED, "", "", "")
        tryCompare(restarting, "visible", false)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        updateMsg.okButtonClicked()
        compare(updateMsg.progressText, "Downloading the update: 0.0 MB")
    }

    // One message at a time: an answer of the firmware job waits for the notice on screen, and
    // a notice that no longer holds is closed when its state ends.
    function test_oneMessageAtATime() {
        const updateMsg = dialog("updateMsg")
        const restarting = dialog("firmwareRestartingMsg")
        const failure = dialog("firmwareFailureMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        MainController.deviceRestartingForUpdate()
        tryCompare(restarting, "visible", true)
        // The device refuses after all: the refusal replaces "restarting", which said the opposite.
        MainController.firmwareUpdateFailed(true, "ERROR: checksum")
        tryCompare(failure, "visible", true)
        verify(!restarting.visible)
        // An offer that comes meanwhile waits under no message: it opens once the failure is closed.
        MainController.firmwareAvailable("8.3.1", "x")
        verify(!updateMsg.visible)
        mouseClick(Utils.deepFind(failure, "okButton"))
        tryCompare(failure, "visible", false)
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        // A failure said while the restart notice shows takes its place, never lies beneath it.
        updateMsg.okButtonClicked()
        MainController.deviceRestartingForUpdate()
        tryCompare(restarting, "visible", true)
        MainController.firmwareRestartOverdue()
        tryCompare(failure, "visible", true)
        verify(!restarting.visible)
    }

    // "Device has not restarted" holds only while the device has not: once it is back (it was
    // restarted by hand), the notice goes as the restart notice does, and the offer waiting
    // behind it shows.
    function test_noRestartNoticeGoesWhenTheDeviceIsBack() {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        MainController.firmwareRestartOverdue()
        tryCompare(failure, "visible", true)
        compare(failure.primaryInfo, "Device has not restarted")
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        MainController.firmwareAvailable("8.3.1", "x") // an answer that waits for the notice
        verify(failure.visible)
        verify(!updateMsg.visible)
        connect("8.2.0", 90, true, 4096)
        tryCompare(failure, "visible", false)
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        verify(!dialog("reconnectedMsg").visible)
    }

    // A download that stalls and a link lost during the update are said, each before the offer
    // comes back, with the device setting put back where the update was given up.
    function test_stallAndInterruption_data() {
        return [
            { tag: "stalled", signal: "firmwareDownloadStalled", reset: true,
              secondary: "The download has stopped: nothing arrived for 30 seconds. Nothing was sent to your Zenvara One. Try again later." },
            { tag: "link lost", signal: "firmwareUpdateInterrupted", reset: false,
              secondary: "The update was interrupted: the connection to your Zenvara One was lost. Nothing was installed; update again once it is connected." },
        ]
    }
    function test_stallAndInterruption(data) {
        const updateMsg = dialog("updateMsg")
        const failure = dialog("firmwareFailureMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        updateMsg.okButtonClicked()
        MainController.clearCalls()
        if (data.signal === "firmwareUpdateInterrupted") {
            MainController.firmwareUpdateProgress(2, 1, 3)
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        }
        MainController[data.signal]()
        tryCompare(failure, "visible", true)
        verify(!updateMsg.visible)
        compare(failure.primaryInfo, "Update not installed")
        compare(failure.secondaryInfo, data.secondary)
        compare(section.__isDownloading, false)
        compare(MainController.calls.indexOf("updateSettings(updateFirmware,false)") >= 0, data.reset)
        // The device back and its check's offer: the failure stays until it is read.
        if (data.signal === "firmwareUpdateInterrupted") {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.bluetoothStatusChanged(ENUMS.CONNECTED, "", "", "")
        }
        MainController.firmwareAvailable("8.3.1", "x")
        verify(failure.visible)
        verify(!updateMsg.visible)
        mouseClick(Utils.deepFind(failure, "okButton"))
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.msgType, UpdateMessage.Type.Update)
        verify(Utils.deepFind(updateMsg, "cancelButton").visible)
    }

    function test_userCheckNetworkError() {
        connect("8.2.0", 90, true, 4096)
        section.currentItem.showSettingsScreen()
        section.currentItem.showMsgs()
        MainController.firmwareNetworkError()
        tryCompare(dialog("checkMsg"), "visible", false)
        compare(dialog("updateMsg").msgType, UpdateMessage.Type.NetworkError)
        verify(MainController.calls.indexOf("updateSettings(updateFirmware,false)") >= 0)
    }

    function test_mandatoryUpdate() {
        const updateMsg = dialog("updateMsg")
        connect("8.0.12", 90, true, 4096)
        MainController.clearCalls()
        MainController.deviceShadowUpdated()
        compare(section.__forceFirmwareUpdate, true)
        compare(section.__mandatoryFirmwarePromptShown, true)
        verify(MainController.calls.indexOf("updateFirmware()") >= 0)
        tryCompare(updateMsg, "visible", false) // only the answer opens the offer
        // A second device state does not start another check.
        MainController.clearCalls()
        MainController.deviceShadowUpdated()
        compare(MainController.calls.indexOf("updateFirmware()"), -1)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        compare(updateMsg.forceUpdateMandatory, true)
        verify(!Utils.deepFind(updateMsg, "cancelButton").visible)
        MainController.clearCalls()
        updateMsg.cancelButtonClicked()
        tryCompare(updateMsg, "visible", true)
        compare(MainController.calls, [])
    }

    // Firmware below the copy protocol: the background check that it starts shows no failure
    // nobody asked about, and the page says why nothing is copied.
    function test_oldFirmwareIsExplained_data() {
        return [
            { tag: "8.0.9", version: "8.0.9", tooOld: true },
            { tag: "8.1.0", version: "8.1.0", tooOld: false },
            { tag: "no version yet", version: "", tooOld: false },
        ]
    }

    function test_oldFirmwareIsExplained(data) {
        const updateMsg = dialog("updateMsg")
        connect(data.version, 90, true, 4096)
        MainController.deviceShadowUpdated()
        MainController.firmwareNetworkError()
        MainController.firmwareServerError()
        wait(50)
        verify(!updateMsg.visible)
        const note = dialog("tooOldToCopyNote")
        compare(note.visible, data.tooOld)
        if (data.tooOld)
            verify(note.text.indexOf("8.1.0") >= 0)
    }

    // The copy of an object with its members in reverse order, at every depth.
    function reordered(value) {
        if (value === null || typeof value !== "object")
            return value
        if (Array.isArray(value))
            return value.map(reordered)
        const out = {}
        for (const key of Object.keys(value).reverse())
            out[key] = reordered(value[key])
        return out
    }

    function screeningShadow(cfg) {
        return JSON.stringify({ "serialNumber": "ZV1", "softwareVersion": "8.2.0", "availableMemory": 4.0,
                                "battery": { "batteryLevel": 90, "isCharging": true },
                                "settings": { "screening_mode": true, "screening_pop_up": false },
                                "screening_cfg": cfg })
    }

    // The guidelines notice tells only of guidelines really replaced, and only over a live link.
    function test_guidelinesNoticeOnlyWhenReplaced() {
        const original = JSON.parse(JSON.stringify(ZvScreening.config))
        verify(Object.keys(original).length > 0)
        const changed = JSON.parse(JSON.stringify(original))
        changed.keratometry.guidelines[0].name = "Device keratometry"
        const changedAgain = JSON.parse(JSON.stringify(original))
        changedAgain.keratometry.guidelines[0].name = "Another keratometry"
        try {
            // The same guidelines, listed in another order: nothing to tell.
            MainController.deviceShadow = screeningShadow(reordered(original))
            connect("8.2.0", 90, true, 4096)
            const notice = dialog("screeningConfigChangedMsg")
            verify(notice !== null)
            MainController.deviceShadow = screeningShadow(reordered(original))
            MainController.deviceShadowUpdated()
            verify(!notice.visible)

            MainController.deviceShadow = screeningShadow(changed)
            MainController.deviceShadowUpdated()
            verify(notice.visible)
            compare(ZvScreening.config.keratometry.guidelines[0].name, "Device keratometry")
            mouseClick(Utils.deepFind(notice, "okButton"))
            verify(!notice.visible)
            MainController.deviceShadowUpdated() // the same state again
            verify(!notice.visible)

            // Replaced while the link is being set up again: no notice over its messages.
            MainController.bluetoothStatus = ENUMS.PAIRING
            MainController.deviceShadow = screeningShadow(changedAgain)
            MainController.deviceShadowUpdated()
            verify(!notice.visible)
        } finally {
            ZvScreening.save(original)
        }
    }

    function test_mandatoryOfferAndStatus_data() {
        return [
            { tag: "to connected keeps it", status: ENUMS.CONNECTED, open: true },
            { tag: "to BTOFF closes it", status: ENUMS.BTOFF, open: false },
            { tag: "to scanning closes it", status: ENUMS.SCANNING, open: false },
            { tag: "to BTON closes it", status: ENUMS.BTON, open: false },
        ]
    }

    function test_mandatoryOfferAndStatus(data) {
        const updateMsg = dialog("updateMsg")
        connect("7.9.0", 90, true, 4096)
        MainController.deviceShadowUpdated()
        // The answer comes while the link is pairing again.
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        compare(section.__forceFirmwareUpdate, true)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        MainController.bluetoothStatusChanged(data.status, "", "", "")
        tryCompare(updateMsg, "visible", data.open)
        if (data.status !== ENUMS.CONNECTED)
            compare(section.__forceFirmwareUpdate, false)
    }

    function test_pairingClosesOpenOffer() {
        const updateMsg = dialog("updateMsg")
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        tryCompare(updateMsg, "visible", true)
        MainController.bluetoothStatusChanged(ENUMS.CONNECTED, "", "", "") // a repeat changes nothing
        tryCompare(updateMsg, "visible", true)
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        tryCompare(updateMsg, "visible", false)
    }

    function test_deviceStateBeforeConnectedSkipsTheRule() {
        MainController.deviceShadow = shadow("8.0.0", 90, true, 4096)
        MainController.bluetoothStatus = ENUMS.CONNECTED
        MainController.clearCalls()
        MainController.deviceShadowUpdated()
        compare(section.__btStatus, ENUMS.CONNECTED)
        compare(section.__forceFirmwareUpdate, false)
        MainController.deviceShadowUpdated()
        compare(section.__forceFirmwareUpdate, true)
    }

    function test_firmwareUpdateCancelClosesDialog() {
        connect("8.2.0", 90, true, 4096)
        MainController.firmwareAvailable("8.3.1", "x")
        MainController.firmwareUpdateCancel()
        tryCompare(dialog("updateMsg"), "visible", false)
    }

    function test_offlineReminder() {
        const offline = dialog("offlineUpdateMsg")
        MainController.firmwareOfflineAvailable()
        tryCompare(offline, "visible", true)
        compare(offline.msgType, Message.Type.Warning)
        compare(offline.primaryInfo, "Firmware version available")
        compare(offline.secondaryInfo, HvLanguage.translatedText.Messages.OfflineMsg1_2)
        offline.okButtonClicked()
        tryCompare(offline, "visible", false)
    }

    function test_versionLowerThan_data() {
        return [
            { tag: "8.0.12", version: "8.0.12", lower: true },
            { tag: "8.0.9", version: "8.0.9", lower: true },
            { tag: "8.1", version: "8.1", lower: false },
            { tag: "8.1.0", version: "8.1.0", lower: false },
            { tag: "8.1.0.7", version: "8.1.0.7", lower: false },
            { tag: "8.1.0.5", version: "8.1.0.5", lower: false },
            { tag: "empty", version: "", lower: true },
            { tag: "missing", version: undefined, lower: true },
            { tag: "leading letter", version: "v8.1.0", lower: false },
            { tag: "v8.1.0-beta", version: "v8.1.0-beta", lower: false },
            { tag: "8.0.1-rc2", version: "8.0.1-rc2", lower: true },
            { tag: "text inside does not join numbers", version: "8.0 build 12", lower: true },
            { tag: "8.0-beta1", version: "8.0-beta1", lower: true },
            { tag: "no digits", version: "unknown", lower: true },
            { tag: "9.0.0", version: "9.0.0", lower: false },
            { tag: "10.0.0 numeric, not text", version: "10.0.0", lower: false },
        ]
    }

    function test_versionLowerThan(data) {
        compare(VersionRules.isVersionLowerThan(data.version, "8.1.0"), data.lower)
    }
}
