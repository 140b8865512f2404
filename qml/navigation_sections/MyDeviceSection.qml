import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../global/."
import "../screens/MyDeviceSection"
import "../components/Loaders"
import "../components/Screening"
import "../components/Messages"
import "../global/VersionRules.js" as VersionRules
import "../global/FirmwareUpdateTexts.js" as FirmwareUpdateTexts

// The My device section: a page stack that follows the Bluetooth link, and the dialogs of
// the device's firmware update. Pages only signal; all stack changes happen here.
StackView {
    id: myDeviceSection
    objectName: "myDeviceSection"

    required property bool backPressed
    required property bool refresh
    required property string language
    required property ListModel languageOptions
    required property bool active
    required property int dataUsagePolicy

    signal deviceStackRoot(bool state)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    property int __btStatus: ENUMS.BTOFF
    property ListModel __result: ListModel {}
    property ListModel __currentGlasses: ListModel {}
    property ListModel __subjectiveRefracion: ListModel {}
    property string __eye: ""
    property int __eyeNotation: 0
    property int __test: -1
    property string __date: ""
    property int __nTest: -1
    property int __patientId: 0
    property int __deviceModel: -1
    property string __studyId: ""
    property string __serialNumber: ""
    property bool __deviceConnected: false
    property string __lastScreeningPopUpSN: ""

    // Firmware dialogs.
    property bool showUpToDateMsg: false
    property bool showErrorMsg: false
    property bool __forceFirmwareUpdate: false
    property bool __mandatoryFirmwarePromptShown: false
    // The version the user put off with "Remind me later": the device page's own checks do not
    // offer it again before the next connection (the user's check from the settings page does).
    property string __remindLaterVersion: ""
    // The answer that comes is the one of the user's check.
    property bool __userCheckPending: false
    // The failure notice on screen says the device has not restarted after its update.
    property bool __restartOverdueShown: false
    property bool __isDownloading: false
    property int __batteryLevel: 0
    property bool __batteryIsCharging: false
    property real __availableMemory: 0.0

    readonly property string __minimumFirmwareVersion: "8.1.0"
    // An answer of the firmware job that waits for the message on screen to be closed: one
    // message at a time (0: none).
    property int __pendingMsgType: 0

    initialItem: devNotConnectedPage

    onDepthChanged: deviceStackRoot(depth === 1)
    on__BtStatusChanged: __isDownloading = false

    function __topTitle() {
        const top = currentItem
        return (top && top.__title !== undefined) ? top.__title : ""
    }

    // The detailed results page takes seconds to build (its maps hold the window meanwhile): a
    // busy card shows first, and the page is built once the card is on screen.
    function __openDetailedResults() {
        detailedResultsComing.run(() => __replaceTop(detailedResultsPage))
    }

    function __replaceTop(component) {
        if (depth === 0)
            push(component)
        else
            replace(currentItem, component)
    }

    // Pop one page (never the last) and put a fresh connected-device page on top.
    function __backToConnectedPage() {
        if (depth > 1)
            pop()
        __replaceTop(devConnectedPage)
    }

    function updateBluetoothStatus(status, name, mac, error) {
        if (status === __btStatus) {
            const title = __topTitle()
            if ((status === ENUMS.BTON || status === ENUMS.BTOFF || status === ENUMS.SCANNING)
                    && title === "DeviceConnectedPage")
                __replaceTop(devNotConnectedPage)
            else if (status === ENUMS.CONNECTED && title !== "DeviceConnectedPage")
                __replaceTop(devConnectedPage)
            return
        }

        if (updateMsg.visible && !(__forceFirmwareUpdate && status === ENUMS.CONNECTED))
            updateMsg.close()

        __btStatus = status

        switch (status) {
        case ENUMS.BTOFF:
        case ENUMS.BTON:
        case ENUMS.SCANNING:
            if (status !== ENUMS.SCANNING)
                __lastScreeningPopUpSN = ""
            if ((status !== ENUMS.SCANNING || currentItem) && __topTitle() !== "DeviceNotConnectedPage")
                __replaceTop(devNotConnectedPage)
            __forceFirmwareUpdate = false
            __mandatoryFirmwarePromptShown = false
            if (updateMsg.visible)
                updateMsg.close()
            // An answer held for a notice does not outlive the device it was for.
            __pendingMsgType = 0
            break
        case ENUMS.CONNECTED:
            if (__topTitle() !== "DeviceConnectedPage") {
                // The lost link came back without the user: the warning's page goes, the word stays.
                const reconnected = currentItem && currentItem.connectionLostShown === true
                // "Connection lost" holds no more: it goes with its page.
                if (reconnected)
                    currentItem.closeConnectionLost()
                __replaceTop(devConnectedPage)
                // A failure of the update on the lost link says more than "reconnected".
                if (reconnected && !failureMsg.visible)
                    __showNotice(reconnectedMsg)
            }
            // The device is back: "restarting ... reconnects" and "has not restarted" hold no more.
            restartingMsg.close()
            if (__restartOverdueShown)
                failureMsg.close()
            __restartOverdueShown = false
            __mandatoryFirmwarePromptShown = false
            __remindLaterVersion = ""
            break
        default:
            break
        }
    }

    // The connected-device page counts tests backwards over the displayed rows only.
    function __pickDisplayedResult(results, test) {
        const shown = []
        for (let i = 0; i < results.count; ++i) {
            const row = results.get(i)
            if (row.display === true)
                shown.push(row)
        }
        let row = shown[shown.length - test]
        if (row === undefined) {
            const index = results.count - test
            row = (index >= 0 && index < results.count) ? results.get(index) : undefined
        }
        return row
    }

    function __storeResult(row) {
        if (row === undefined)
            return
        if (__result.count === 0)
            __result.append(row)
        else
            __result.set(0, row)
    }

    function __copyModel(target, source) {
        target.clear()
        if (!source)
            return
        // Member by member: a role a row leaves unset (the prescriptions' Bino above the visual
        // acuity rows) is left out rather than handed over as undefined, which the model refuses
        // with a warning.
        for (let i = 0; i < source.count; ++i) {
            const row = source.get(i)
            const copy = {}
            for (const key in row) {
                const value = row[key]
                if (key !== "objectName" && value !== undefined && typeof value !== "function")
                    copy[key] = value
            }
            target.append(copy)
        }
    }

    function tryForceFirmwareUpdate() {
        if (__btStatus !== ENUMS.CONNECTED || __mandatoryFirmwarePromptShown)
            return
        const version = MainController.deviceState.softwareVersion || "0.0.0"
        if (VersionRules.isVersionAtLeast(version, __minimumFirmwareVersion)) {
            __forceFirmwareUpdate = false
            return
        }
        __forceFirmwareUpdate = true
        __mandatoryFirmwarePromptShown = true
        // Nobody asked: only a release that is really there opens a message, a failed check none.
        showErrorMsg = false
        MainController.updateFirmware()
    }

    // The notices of the section; the firmware job's answers wait while one is open.
    function __noticeOpen() {
        return reconnectedMsg.visible || restartingMsg.visible || failureMsg.visible
    }

    // Opens one notice in place of any other.
    function __showNotice(msg) {
        for (const other of [reconnectedMsg, restartingMsg, failureMsg]) {
            if (other !== msg)
                other.close()
        }
        msg.close()
        msg.open()
    }

    function showMsg(type) {
        // The installing message follows the user's click on the offer; other answers wait
        // for the notice on screen, which would otherwise lie under them and take the next click.
        if (type !== UpdateMessage.Type.Installing && __noticeOpen()) {
            __pendingMsgType = type
            return
        }
        __pendingMsgType = 0
        updateMsg.msgType = type
        updateMsg.open()
    }

    function __showPendingMsg() {
        if (__pendingMsgType !== 0 && !__noticeOpen())
            showMsg(__pendingMsgType)
    }

    function showOfflineUpdateMessage() {
        offlineUpdateMsg.msgType = Message.Type.Warning
        offlineUpdateMsg.primaryInfo = HvLanguage.translatedText.Messages.OfflineMsg1
        offlineUpdateMsg.secondaryInfo = HvLanguage.translatedText.Messages.OfflineMsg1_2
        offlineUpdateMsg.standardButtons = Message.Buttons.Ok
        offlineUpdateMsg.open()
    }

    // A failed download or transfer gives the window back: the next offer and installing
    // message are as before the first try.
    function __firmwareJobFailed(type) {
        __isDownloading = false
        if (!showErrorMsg)
            return
        checkMsg.close()
        if (updateMsg.visible)
            updateMsg.close()
        showMsg(type)
        MainController.updateSettings("updateFirmware", false)
        showErrorMsg = false
    }

    // The update ended without installing: the installing message goes, the failure is said.
    function __showUpdateFailure(primary, secondary) {
        __isDownloading = false
        __restartOverdueShown = false
        checkMsg.close()
        if (updateMsg.visible)
            updateMsg.close()
        __pendingMsgType = 0
        failureMsg.primaryInfo = primary
        failureMsg.secondaryInfo = secondary
        __showNotice(failureMsg)
    }

    function __acceptUpdate() {
        const missing = FirmwareUpdateTexts.missingConditions(__batteryLevel, __batteryIsCharging, __availableMemory,
                                                              HvLanguage.translatedText.Messages)
        if (missing.length === 0) {
            __isDownloading = true
            showErrorMsg = true
            updateMsg.forceUpdateMandatory = __forceFirmwareUpdate
            // Downloading first: the heading says so and the progress line shows from the start.
            updateMsg.downloadStage = true
            updateMsg.progressText = FirmwareUpdateTexts.progressText(1, 0, -1, HvLanguage.translatedText.Messages)
            updateMsg.close()
            showMsg(UpdateMessage.Type.Installing)
            MainController.updateSettings("updateFirmware", true)
            MainController.downloadFirmware()
        } else {
            batteryMsg.secondaryInfo = missing.join("\n")
            batteryMsg.open()
        }
    }

    function __userFirmwareCheck() {
        __userCheckPending = true
        showUpToDateMsg = true
        showErrorMsg = true
        checkMsg.open()
        MainController.updateFirmware()
    }

    // The controller's signals of this section (some land with later back-end work).
    Connections {
        target: MainController
        ignoreUnknownSignals: true

        function onBluetoothStatusChanged(status, name, mac, error) {
            myDeviceSection.updateBluetoothStatus(status, name, mac, error)
        }
        function onDeviceShadowUpdated() {
            myDeviceSection.tryForceFirmwareUpdate()
            if (myDeviceSection.__btStatus !== ENUMS.CONNECTED && MainController.bluetoothStatus === ENUMS.CONNECTED)
                myDeviceSection.updateBluetoothStatus(ENUMS.CONNECTED, "", "", "")
        }
        function onFirmwareAvailable(version, newFeatures) {
            checkMsg.close()
            const asked = myDeviceSection.__userCheckPending
            myDeviceSection.__userCheckPending = false
            if (version === "upToDate") {
                if (myDeviceSection.showUpToDateMsg) {
                    myDeviceSection.showMsg(UpdateMessage.Type.UpToDate)
                    myDeviceSection.showUpToDateMsg = false
                }
                return
            }
            // Put off for this connection: the check's job goes as "Remind me later" left it.
            if (!asked && !myDeviceSection.__forceFirmwareUpdate && version === myDeviceSection.__remindLaterVersion) {
                MainController.cancelFirmwareUpdate()
                return
            }
            updateMsg.version = version
            updateMsg.newFeatures = newFeatures
            updateMsg.forceUpdateMandatory = myDeviceSection.__forceFirmwareUpdate
            myDeviceSection.showMsg(UpdateMessage.Type.Update)
        }
        function onFirmwareUpdateCancel() {
            updateMsg.close()
            myDeviceSection.__isDownloading = false
        }
        function onFirmwareUpdateFailed(refusedByDevice, reason) {
            const texts = HvLanguage.translatedText.Messages
            let secondary = refusedByDevice ? texts.FirmwareRefusedByDevice : texts.FirmwareTransferFailed
            if (refusedByDevice && reason !== "")
                secondary += "\n" + reason
            myDeviceSection.__showUpdateFailure(texts.FirmwareUpdateFailed, secondary)
        }
        function onFirmwarePackageRefused() {
            const texts = HvLanguage.translatedText.Messages
            myDeviceSection.__showUpdateFailure(texts.FirmwareUpdateFailed, texts.FirmwarePackageUnusable)
            MainController.updateSettings("updateFirmware", false)
        }
        function onFirmwareDownloadStalled() {
            const texts = HvLanguage.translatedText.Messages
            myDeviceSection.__showUpdateFailure(texts.FirmwareUpdateFailed, texts.FirmwareDownloadStalled)
            MainController.updateSettings("updateFirmware", false)
            myDeviceSection.showErrorMsg = false
        }
        function onFirmwareUpdateInterrupted() {
            const texts = HvLanguage.translatedText.Messages
            // Said in place of the bare "Connection lost", which it explains.
            const page = myDeviceSection.currentItem
            if (page && page.closeConnectionLost)
                page.closeConnectionLost()
            myDeviceSection.__showUpdateFailure(texts.FirmwareUpdateFailed, texts.FirmwareUpdateInterrupted)
            myDeviceSection.showErrorMsg = false
        }
        function onFirmwareRestartOverdue() {
            const texts = HvLanguage.translatedText.Messages
            myDeviceSection.__showUpdateFailure(texts.FirmwareNoRestartTitle, texts.FirmwareNoRestart)
            myDeviceSection.__restartOverdueShown = true
        }
        function onDeviceRestartingForUpdate() {
            myDeviceSection.__isDownloading = false
            if (updateMsg.visible)
                updateMsg.close()
            myDeviceSection.__showNotice(restartingMsg)
        }
        function onFirmwareUpdateProgress(stage, done, total) {
            if (updateMsg.visible && updateMsg.msgType === UpdateMessage.Type.Installing && stage === 2)
                updateMsg.downloadStage = false
            if (updateMsg.visible && updateMsg.msgType === UpdateMessage.Type.Installing)
                updateMsg.progressText = FirmwareUpdateTexts.progressText(stage, done, total,
                                                                          HvLanguage.translatedText.Messages)
        }
        function onFirmwareNetworkError() {
            myDeviceSection.__userCheckPending = false
            myDeviceSection.__firmwareJobFailed(UpdateMessage.Type.NetworkError)
        }
        function onFirmwareServerError() {
            myDeviceSection.__userCheckPending = false
            myDeviceSection.__firmwareJobFailed(UpdateMessage.Type.ServerError)
        }
        function onFirmwareOfflineAvailable() {
            myDeviceSection.showOfflineUpdateMessage()
        }
    }

    Component {
        id: devNotConnectedPage
        DeviceNotConnectedPage {
            language: myDeviceSection.language
            languageOptions: myDeviceSection.languageOptions
            dataUsagePolicy: myDeviceSection.dataUsagePolicy
            onLanguageSelectedChanged: newLanguageID => myDeviceSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: myDeviceSection.signOutBtnClicked()
        }
    }

    Component {
        id: devConnectedPage
        DeviceConnectedPage {
            studyID: myDeviceSection.__studyId
            prevPatientID: myDeviceSection.__patientId
            language: myDeviceSection.language
            languageOptions: myDeviceSection.languageOptions
            refresh: myDeviceSection.refresh
            active: myDeviceSection.active
            lastScreeningPopUpSN: myDeviceSection.__lastScreeningPopUpSN

            onShowSettingsScreen: myDeviceSection.push(devSettingsPage)
            onDetailedResultBtnPressed: (studyID, results, eye, test, date, nTest, patientId, deviceModel, currentGlasses, subjectiveRefraction) => {
                myDeviceSection.__studyId = studyID
                myDeviceSection.__storeResult(myDeviceSection.__pickDisplayedResult(results, test))
                myDeviceSection.__eye = eye
                myDeviceSection.__test = test
                myDeviceSection.__date = date
                myDeviceSection.__nTest = nTest
                myDeviceSection.__patientId = patientId
                myDeviceSection.__deviceModel = deviceModel
                myDeviceSection.__copyModel(myDeviceSection.__currentGlasses, currentGlasses)
                myDeviceSection.__copyModel(myDeviceSection.__subjectiveRefracion, subjectiveRefraction)
                myDeviceSection.__openDetailedResults()
            }
            onScreeningResultBtnPressed: (studyID, eye, test, date, nTest, patientId, deviceModel, serialNumber, deviceConnected, eyeNotation) => {
                myDeviceSection.__eyeNotation = eyeNotation || 0
                myDeviceSection.__studyId = studyID
                myDeviceSection.__eye = eye
                myDeviceSection.__test = test
                myDeviceSection.__date = date
                myDeviceSection.__nTest = nTest
                myDeviceSection.__patientId = patientId
                myDeviceSection.__deviceModel = deviceModel
                myDeviceSection.__serialNumber = serialNumber
                myDeviceSection.__deviceConnected = deviceConnected
                myDeviceSection.__replaceTop(screeningResultsPage)
            }
            onRefreshPage: myDeviceSection.__backToConnectedPage()
            onScreeningConfigMsgShown: sn => myDeviceSection.__lastScreeningPopUpSN = sn
            onBatteryLevelChanged: batteryLevel => myDeviceSection.__batteryLevel = batteryLevel
            onBatteryIsChargingChanged: batteryIsCharging => myDeviceSection.__batteryIsCharging = batteryIsCharging
            onAvailableMemoryChanged: availableMemory => myDeviceSection.__availableMemory = availableMemory
            onLanguageSelectedChanged: newLanguageID => myDeviceSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: myDeviceSection.signOutBtnClicked()
        }
    }

    Component {
        id: devSettingsPage
        DeviceSettingsPage {
            id: settingsPage
            onCloseSettingsScreen: myDeviceSection.pop()
            onOpenDeveloperSettings: myDeviceSection.push(develSettingsPage)
            onShowMsgs: myDeviceSection.__userFirmwareCheck()

            // While a settings page is in the stack, a back request pops the topmost page.
            Connections {
                target: myDeviceSection
                function onBackPressedChanged() {
                    if (myDeviceSection.find(function (item) { return item === settingsPage }) !== null
                            && myDeviceSection.depth > 1)
                        myDeviceSection.pop()
                }
            }
        }
    }

    Component {
        id: develSettingsPage
        DevelSettingsPage {
            onCloseDevelSettingsScreen: myDeviceSection.pop()
        }
    }

    Component {
        id: detailedResultsPage
        DetailedResults {
            result: myDeviceSection.__result
            eye: myDeviceSection.__eye
            test: myDeviceSection.__test
            date: myDeviceSection.__date
            nTest: myDeviceSection.__nTest
            patientId: myDeviceSection.__patientId
            studyId: myDeviceSection.__studyId
            deviceModel: myDeviceSection.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
            currentGlasses: myDeviceSection.__currentGlasses
            subjectiveRefraction: myDeviceSection.__subjectiveRefracion
            zernikesFromShadow: true
            isDevicePage: true
            language: myDeviceSection.language
            languageOptions: myDeviceSection.languageOptions
            onReturnBtnClicked: myDeviceSection.__backToConnectedPage()
            onLanguageSelectedChanged: newLanguageID => myDeviceSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: myDeviceSection.signOutBtnClicked()
        }
    }

    Component {
        id: screeningResultsPage
        ScreeningResultsPage {
            eye: myDeviceSection.__eye
            test: myDeviceSection.__test
            date: myDeviceSection.__date
            nTest: myDeviceSection.__nTest
            patientId: myDeviceSection.__patientId
            studyId: myDeviceSection.__studyId
            eyeNotation: myDeviceSection.__eyeNotation
            deviceModel: myDeviceSection.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
            serialNumber: myDeviceSection.__serialNumber
            deviceConnected: myDeviceSection.__deviceConnected
            isDevicePage: true
            language: myDeviceSection.language
            languageOptions: myDeviceSection.languageOptions
            onReturnBtnClicked: myDeviceSection.__backToConnectedPage()
            onLanguageSelectedChanged: newLanguageID => myDeviceSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: myDeviceSection.signOutBtnClicked()
        }
    }

    Message {
        id: reconnectedMsg
        objectName: "reconnectedMsg"
        msgType: Message.Type.Standard
        primaryInfo: HvLanguage.translatedText.Messages.ReconnectedMsg
        secondaryInfo: HvLanguage.translatedText.Messages.ReconnectedMsg_2
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
        onClosed: myDeviceSection.__showPendingMsg()
    }

    UpdateMessage {
        id: checkMsg
        objectName: "checkMsg"
        msgType: UpdateMessage.Type.Check
        msgTarget: UpdateMessage.Target.Firmware
        onCancelButtonClicked: {
            close()
            myDeviceSection.__userCheckPending = false
            MainController.cancelFirmwareUpdate()
        }
    }

    UpdateMessage {
        id: updateMsg
        objectName: "updateMsg"
        msgTarget: UpdateMessage.Target.Firmware
        isDownloading: myDeviceSection.__isDownloading
        onOkButtonClicked: {
            if (msgType === UpdateMessage.Type.Update)
                myDeviceSection.__acceptUpdate()
            else
                close()
        }
        onCancelButtonClicked: {
            if (myDeviceSection.__forceFirmwareUpdate)
                return
            if (msgType === UpdateMessage.Type.Update)
                myDeviceSection.__remindLaterVersion = version
            close()
            MainController.cancelFirmwareUpdate()
        }
    }

    Message {
        id: batteryMsg
        objectName: "batteryMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.CannotUpdate
        // The conditions the device misses, written at each refusal.
        secondaryInfo: HvLanguage.translatedText.Messages.CannotUpdate2
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: failureMsg
        objectName: "firmwareFailureMsg"
        msgType: Message.Type.Error
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
        onClosed: myDeviceSection.__showPendingMsg()
    }

    Message {
        id: restartingMsg
        objectName: "firmwareRestartingMsg"
        msgType: Message.Type.Standard
        primaryInfo: HvLanguage.translatedText.Messages.FirmwareRestartingTitle
        secondaryInfo: HvLanguage.translatedText.Messages.FirmwareRestarting
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
        onClosed: myDeviceSection.__showPendingMsg()
    }

    Message {
        id: offlineUpdateMsg
        objectName: "offlineUpdateMsg"
        onOkButtonClicked: close()
    }

    PageComing {
        id: detailedResultsComing
        objectName: "detailedResultsComing"
        info: HvLanguage.translatedText.DetailedResults.Opening || ""
    }
}
