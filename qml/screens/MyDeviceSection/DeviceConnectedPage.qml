import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../store/."
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/UI"
import "../../global/VersionRules.js" as VersionRules
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "../../components/MyDeviceSection/DeviceConnected/PatientPanelRules.js" as PanelRules
import "ConnectedPageRules.js" as Rules

// The page of the connected device: its top bar, the patient panel and the results panel. It
// keeps the device's state, the current patient and the results, reloads them on the
// controller's news and turns user actions into controller calls or signals to the section.
Page {
    id: deviceConnectedPage

    property string __title: "DeviceConnectedPage"

    required property string studyID
    required property int prevPatientID
    required property string language
    required property ListModel languageOptions
    required property bool active
    property bool refresh: false
    property string lastScreeningPopUpSN: ""

    signal showSettingsScreen
    signal detailedResultBtnPressed(string studyID, var results, string eye, int test, string date, int nTest, int patientId, int deviceModel, ListModel currentGlasses, ListModel subjectiveRefraction)
    signal screeningResultBtnPressed(string studyID, string eye, int test, string date, int nTest, int patientId, int deviceModel, string serialNumber, bool deviceConnected, int eyeNotation)
    signal languageSelectedChanged(string newLanguageID)
    signal refreshPage
    signal signOutBtnClicked
    signal batteryLevelChanged(int batteryLevel)
    signal batteryIsChargingChanged(bool batteryIsCharging)
    signal availableMemoryChanged(real availableMemory)
    signal showBtMsg
    signal screeningConfigMsgShown(string sn)

    readonly property int __btStatus: MainController.bluetoothStatus
    property bool __newPatient: true
    property bool __folded: true
    property var __headerSelected: "Results"
    property string __alias: ""
    // The device's fields as the controller reads them from the device record.
    property alias __connectedDeviceSerialNumber: resultsController.serialNumber
    property alias __resetIndex: resultsController.resetIndex
    property alias __deviceModel: resultsController.deviceModel
    property alias __batteryLevel: resultsController.batteryLevel
    property alias __batteryIsCharging: resultsController.batteryIsCharging
    property alias __availableMemory: resultsController.availableMemory
    property alias __softwareVersion: resultsController.softwareVersion
    // The display options the results are shown with: the application's for the device's pages.
    readonly property DisplayOptions displayOptions: MainController.deviceDisplayOptions
    // The device's screening flags, kept by the controller of the result rows.
    property alias __screeningVersionValid: resultsController.screeningVersionValid
    property alias __screeningEnabled: resultsController.screeningEnabled
    property alias __screeningShowPopUp: resultsController.screeningShowPopUp
    property alias __patientId: resultsController.patientId
    // The patient record the panel shows, kept in `patientRecord`.
    property alias __studyID: patientRecord.studyID
    property alias __patientName: patientRecord.patientName
    property alias __patientBirthday: patientRecord.patientBirthday
    property alias __patientGender: patientRecord.patientGender
    property alias __patientEthnicity: patientRecord.patientEthnicity
    property alias __patientOccupation: patientRecord.patientOccupation
    property alias __patientStudentCurrentGrade: patientRecord.patientStudentCurrentGrade
    property alias __patientAcademicQualification: patientRecord.patientAcademicQualification
    property alias __patientPhone: patientRecord.patientPhone
    property alias __patientEmail: patientRecord.patientEmail
    property alias __organizationName: patientRecord.organizationName
    property alias __organizationSite: patientRecord.organizationSite
    property alias __otherEyeHealthConditions: patientRecord.otherEyeHealthConditions
    property alias __additionalComments: patientRecord.additionalComments
    property alias __patientAddress: patientRecord.patientAddress
    property alias __uncorrectedVa: patientRecord.uncorrectedVa
    property alias __subjectiveRefraction: patientRecord.subjectiveRefraction
    property alias __currentGlasses: patientRecord.currentGlasses
    property alias __eyeHealthConditions: patientRecord.eyeHealthConditions
    property alias __correctionGiven: patientRecord.correctionGiven
    property var __patients: []
    // Every suggestion row has the same two text roles: fixed roles fill it many times faster
    // than dynamic ones, which a keystroke over thousands of patients needs.
    property ListModel __suggestionModel: ListModel {}
    // The result series the controller grouped and the newest one's lists, counts and date.
    // The series are read once a grouping, as a plain array: each read of the controller's list
    // makes new objects.
    readonly property var __orderedResults: Array.from(resultsController.orderedResults)
    // The series the menu works on: the controller's snapshot, which stays while the menu is
    // open; while it is not, the snapshot is the series shown, read once for both.
    readonly property var __menuResults: resultsController.frozen ? Array.from(resultsController.snapshot)
                                                                  : __orderedResults
    property alias __rightResultsFiltered: resultsController.rightResultsFiltered
    property alias __leftResultsFiltered: resultsController.leftResultsFiltered
    property alias __nRightTests: resultsController.nRightTests
    property alias __nLeftTests: resultsController.nLeftTests
    property alias __date: resultsController.date
    property alias __anyResults: resultsController.anyResults
    property bool __newShadow: false
    // The device's state report was refused and none was read on this connection: the page has
    // no state of the device to show (no serial number, battery or results).
    readonly property bool __stateUnread: MainController.deviceStateRefused && __connectedDeviceSerialNumber === ""
    // Records of the device the copy refused so far: their results are marked when it changes.
    property int __recordsRefused: 0
    // The patient given to the series while none of its results was stored yet (the copy still
    // running): tied to them once they are.
    property string __pendingStudyId: ""
    // The stored report settings, which the top bar reads and shows.
    readonly property alias __configStoreLogoDir: topNavBar.configStoreLogoDir

    // Start-up runs its loads before the section may re-create the page.
    property bool __starting: true
    // The patient the panel was made for; values reach it in place, another patient re-creates it.
    property string __panelKey: ""
    property bool __panelRebuildPending: false
    // The one answer handler of the open reassign question.
    property var __reassignHandler: null

    width: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportWidth
                                                                : ViewportStore.viewportWidth - Sizes.sideNavBarWidth
    height: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportHeight + Sizes.itemNavBarHeight
                                                                 : ViewportStore.viewportHeight

    // Reads the device record and steps the result rows and gives them their own metrics in C++.
    PatientResultsController {
        id: resultsController
        options: deviceConnectedPage.displayOptions
        source: MainController
        // The open menu keeps the series and lists it opened with; each grouping meanwhile
        // makes new lists.
        frozen: topNavBar.menu.paneOpen
    }

    ConnectedDeviceRecord {
        id: deviceRecord
        results: resultsController
        displayOptions: deviceConnectedPage.displayOptions
        patientRecord: patientRecord
        active: deviceConnectedPage.active
        onGuidelinesTaken: deviceConnectedPage.__offerGuidelinesNotice()
        onResultsRebuilt: deviceConnectedPage.__newShadow = !deviceConnectedPage.__newShadow
        onUnitsChanged: deviceConnectedPage.loadDatabase()
    }

    // The patient's small lists of varying keys.
    Component {
        id: listModelComponent
        ListModel { dynamicRoles: true }
    }

    function createListModel() {
        return listModelComponent.createObject(deviceConnectedPage)
    }

    function __listOf(rows) {
        const model = createListModel()
        for (const row of rows)
            model.append(row)
        return model
    }

    // ---------------------------------------------------------------------------------------
    // Device record

    function isVersionAtLeast(currentVersion, minimumVersion) {
        return VersionRules.isVersionAtLeast(currentVersion, minimumVersion)
    }

    function normalizeResultEntry(entry) {
        return Rules.normalizeResultEntry(entry)
    }

    // The record read in C++ (the controller): the device's fields and the screening flags; the
    // results grouped into series.
    function loadShadow() {
        deviceRecord.load()
    }

    function orderResults() {
        return __orderedResults
    }

    // ---------------------------------------------------------------------------------------
    // Patient

    // Re-creates the panel (its fields show the stored values again).
    function reload() {
        __panelRebuildPending = false
        __panelKey = PanelRules.panelKey(__studyID)
        patientInfoLoader.active = false
        patientInfoLoader.active = true
    }

    // After a load: the panel stays unless it shows another patient than the one loaded, and
    // then it is re-created once no field of it holds the focus.
    function __rebuildPanel() {
        const item = patientInfoLoader.item
        if (__starting) {
            __panelKey = PanelRules.panelKey(__studyID)
            return
        }
        switch (PanelRules.panelAction(__panelKey, PanelRules.panelKey(__studyID), item !== null && item.hasInputFocus)) {
        case "wait":
            __panelRebuildPending = true
            return
        case "recreate":
            reload()
            return
        default:
            __panelRebuildPending = false
        }
    }

    // The lists the record replaced go after the current event (destroy() defers), once the
    // bindings took the new ones.
    function loadPatient(studyId) {
        for (const model of patientRecord.load(studyId)) {
            if (model)
                model.destroy()
        }
    }

    PatientRecord {
        id: patientRecord
        makeList: rows => deviceConnectedPage.__listOf(rows)
    }

    // Reads the current series' patient and the patient list; the panel takes the values in
    // place (`force` is kept for callers and changes nothing).
    function loadDatabase(force) {
        const id = MainController.getStudyIdForPatient(__connectedDeviceSerialNumber, __patientId, __resetIndex)
        const stored = (id === "-" || id === "") ? "" : id
        if (stored !== "")
            __pendingStudyId = ""
        // A patient given before the copy stored the series stays shown until it is tied.
        studyID = stored !== "" ? stored : __pendingStudyId
        __studyID = studyID
        loadPatient(__studyID)
        const patients = MainController.getAllPatients()
        __patients = Array.isArray(patients) ? patients : []
        __rebuildPanel()
    }

    // The suggestion rows, refilled in one model the panel keeps showing.
    function filterPatients(text) {
        __suggestionModel.clear()
        __suggestionModel.append(Rules.filterPatients(__patients, text))
        return __suggestionModel
    }

    function __suggestionsFor(patients, text) {
        return filterPatients(text)
    }

    // The writes go through the controller, which says a refusal (onFailed).
    function createPatient(studyId) {
        return resultsController.createPatient(studyId)
    }

    function assignResult(studyId, patientId, serialNumber, resetIndex) {
        const ok = resultsController.assignResultToPatient(studyId, patientId, serialNumber, resetIndex)
        __pendingStudyId = ok && !Rules.isEmptyId(studyId) ? studyId : ""
        loadDatabase(true)
    }

    function unassignResult(date) {
        __pendingStudyId = ""
        resultsController.unassignResult(date, __patientId, __connectedDeviceSerialNumber, __resetIndex)
        loadDatabase(true)
    }

    function __idInput() {
        return patientInfoLoader.item ? patientInfoLoader.item.idTextInput : null
    }

    function __runStudyIdChange(decision) {
        let target = decision.target
        if (decision.create) {
            target = createPatient(target)
            if (Rules.isEmptyId(target))
                return
        }
        assignResult(target, __patientId, __connectedDeviceSerialNumber, __resetIndex)
    }

    function updateStudyId(newId, index) {
        const input = __idInput()
        const typed = input ? String(input.text) : ""
        const decision = Rules.studyIdDecision(__studyID, typed, newId, index,
                                               id => MainController.studyIdExistsInPatients(id))
        // Firmware that answers no database requests: none of its results is copied, so none can
        // be tied; no empty patient is made for them.
        if ((decision.action === "change" || decision.action === "ask")
                && Rules.tooOldToCopy(__softwareVersion, VersionRules.isVersionAtLeast)) {
            messages.legacyNoTie.open()
            reload()
            return
        }
        switch (decision.action) {
        case "keep":
            if (input) {
                input.text = decision.text
                input.focus = false
            }
            return
        case "empty":
            messages.emptyId.open()
            reload()
            return
        case "invalid":
            messages.createPatient.open()
            reload()
            return
        case "ask":
            if (__reassignHandler !== null)
                messages.reassign.resultReturned.disconnect(__reassignHandler)
            const handler = function (accepted) {
                messages.reassign.resultReturned.disconnect(handler)
                deviceConnectedPage.__reassignHandler = null
                if (accepted)
                    deviceConnectedPage.__runStudyIdChange(decision)
                deviceConnectedPage.reload()
            }
            __reassignHandler = handler
            messages.reassign.resultReturned.connect(handler)
            if (input)
                input.text = decision.text
            messages.reassign.open()
            return
        default:
            __runStudyIdChange(decision)
            reload()
        }
    }

    // ---------------------------------------------------------------------------------------
    // Report

    // The top bar's report request counts the chosen results; indexes into the filtered lists.
    function updatePdfCounterRecord(odSelected, osSelected) {
        topNavBar.report.updatePdfCounterRecord(odSelected, osSelected)
    }

    // ---------------------------------------------------------------------------------------
    // Messages and disconnection

    function __showError(text) {
        messages.showError(text)
    }

    Connections {
        target: resultsController
        function onFailed(failure) {
            __showError(HvLanguage.translatedText.Messages[resultsController.failureTextKey(failure)])
        }
    }

    function showScreeningVersionBlockedMsg() {
        messages.screeningVersionBlocked.open()
    }

    function showConfirmDisconnectionMessage() {
        messages.confirmDisconnection()
    }

    function disconnectFromDevice() {
        MainController.manualDisconnectCheck()
        MainController.disconnectFromDevice()
    }

    // ---------------------------------------------------------------------------------------
    // Start-up and reactions

    Component.onCompleted: {
        __alias = MainController.getAlias()
        loadShadow()
        loadDatabase()
        __starting = false
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDeviceShadowUpdated() {
            deviceConnectedPage.loadShadow()
            if (deviceConnectedPage.__newPatient && deviceConnectedPage.studyID !== "-"
                    && deviceConnectedPage.__anyResults)
                deviceConnectedPage.__newPatient = false
        }
        function onNewAlias(alias) {
            deviceConnectedPage.__alias = alias
        }
        function onSyncProgressChanged(progress) {
            const refused = progress && progress.recordsRefused !== undefined ? Number(progress.recordsRefused) : 0
            if (refused !== deviceConnectedPage.__recordsRefused) {
                deviceConnectedPage.__recordsRefused = refused
                deviceConnectedPage.loadShadow()
            }
        }
        function onDatabaseUpdated() {
            const page = deviceConnectedPage
            if (page.__pendingStudyId !== "") {
                // The patient given before the copy stored the series: tied once it is.
                const stored = MainController.getStudyIdForPatient(page.__connectedDeviceSerialNumber,
                                                                   page.__patientId, page.__resetIndex)
                if ((stored === "" || stored === "-") && MainController.studyIdExistsInPatients(page.__pendingStudyId)) {
                    page.assignResult(page.__pendingStudyId, page.__patientId, page.__connectedDeviceSerialNumber,
                                      page.__resetIndex)
                    return
                }
            }
            if (!page.__newPatient) {
                if (page.studyID === "" || page.studyID === "-")
                    page.studyID = "-"
                if (page.studyID !== "-") {
                    // Tie the new records only while the series still names that patient.
                    const stored = MainController.getStudyIdForPatient(page.__connectedDeviceSerialNumber,
                                                                       page.__patientId, page.__resetIndex)
                    if (stored === page.studyID && MainController.studyIdExistsInPatients(page.studyID)) {
                        page.assignResult(page.studyID, page.__patientId, page.__connectedDeviceSerialNumber,
                                          page.__resetIndex)
                        return
                    }
                }
            }
            page.loadDatabase()
        }
    }

    // The section's initial values arrive before start-up: only later changes reload.
    onRefreshChanged: {
        if (!__starting)
            loadDatabase()
    }
    onActiveChanged: {
        if (active && !__starting)
            loadDatabase()
    }
    // The open field is stored for the patient it showed before the page changes.
    StackView.onDeactivating: __commitPanel()

    function __commitPanel() {
        if (patientInfoLoader.item)
            patientInfoLoader.item.commitOpenField()
    }

    on__PatientIdChanged: {
        if (__patientId !== prevPatientID && prevPatientID !== 0) {
            __commitPanel()
            __newPatient = true
            __pendingStudyId = "" // given to the patient before
            studyID = "-"
            // A page that starts with another patient than the section remembered is already
            // the new page: asking for re-creation there would never end.
            if (!__starting)
                Qt.callLater(refreshPage)
            loadDatabase()
        }
        if (__patientId !== prevPatientID)
            prevPatientID = __patientId
    }
    on__AnyResultsChanged: {
        if (__anyResults)
            loadDatabase()
    }
    on__ConnectedDeviceSerialNumberChanged: {
        deviceRecord.pendingScreeningCheck = true
        MainController.updateFirmware()
    }
    on__ScreeningEnabledChanged: __offerGuidelinesNotice()

    // The notice tells news only: the application's guidelines were replaced by the device's,
    // screening is on, and the device is still connected (it never covers a lost link's message).
    function __offerGuidelinesNotice() {
        if (!deviceRecord.guidelinesReplaced || !__screeningVersionValid || !__screeningEnabled
                || MainController.bluetoothStatus !== ENUMS.CONNECTED)
            return
        deviceRecord.guidelinesReplaced = false
        messages.screeningConfigChanged.open()
        screeningConfigMsgShown(__connectedDeviceSerialNumber)
    }
    on__BatteryLevelChanged: batteryLevelChanged(__batteryLevel)
    on__BatteryIsChargingChanged: batteryIsChargingChanged(__batteryIsCharging)
    // The device reports megabytes; the section's firmware readiness rule counts gigabytes.
    on__AvailableMemoryChanged: availableMemoryChanged(__availableMemory / 1024)
    on__BtStatusChanged: {
        if (__btStatus !== ENUMS.CONNECTED)
            messages.screeningConfigChanged.close()
        showBtMsg()
    }

    header: ConnectedPageHeader {
        id: topNavBar
        results: resultsController
        patientRecord: patientRecord
        displayOptions: deviceConnectedPage.displayOptions
        deviceName: deviceConnectedPage.__alias
        stateKnown: !deviceConnectedPage.__stateUnread
        resultsGrouped: deviceConnectedPage.__menuResults
        headerSelected: deviceConnectedPage.__headerSelected
        language: deviceConnectedPage.language
        languageOptions: deviceConnectedPage.languageOptions

        onSettingsBtnClicked: deviceConnectedPage.showSettingsScreen()
        onDisconnectBtnClicked: deviceConnectedPage.showConfirmDisconnectionMessage()
        onLanguageSelectedChanged: newLanguageID => deviceConnectedPage.languageSelectedChanged(newLanguageID)
        onSignOutBtnClicked: deviceConnectedPage.signOutBtnClicked()
        onScreeningInteractionBlocked: deviceConnectedPage.showScreeningVersionBlockedMsg()
        onExportedToTextFile: (filename, content) => {
            if (!MainController.exportToTextFile(filename, content)) {
                deviceConnectedPage.__showError(HvLanguage.translatedText.Messages.ExportFailedMsg)
                return
            }
            messages.showExported(filename)
        }
        onScreeningConfigurationChanged: screeningEnabled => {
            if (!deviceConnectedPage.__screeningVersionValid) {
                deviceConnectedPage.showScreeningVersionBlockedMsg()
                return
            }
            // The page keeps the device's mode until the device has the new one.
            if (!MainController.updateSettings(SHADOW_KEYS.screening_mode, screeningEnabled)) {
                messages.settingNotSent.open()
                return
            }
            deviceConnectedPage.__screeningEnabled = screeningEnabled
        }
        onLogoNotCopied: messages.logoNotCopied.open()
    }

    ScrollView {
        id: scroll
        objectName: "connectedScroll"
        anchors.fill: parent
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            objectName: "connectedScrollBar"
            parent: scroll
            // On the end edge: the right, or the left when mirrored.
            x: scroll.mirrored ? 0 : scroll.width - width
            height: scroll.height
            policy: scroll.height < scroll.contentHeight ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        contentWidth: availableWidth
        contentHeight: colContainer.height + 2 * Sizes.lateralPadding
        background: Rectangle {
            color: Colors.backgroundGray
        }

        Item {
            id: colContainer
            objectName: "colContainer"
            x: Sizes.lateralPadding
            y: Sizes.lateralPadding
            width: scroll.availableWidth - 2 * Sizes.lateralPadding
            height: ViewportStore.screenType !== Sizes.ScreenSize.Large
                    ? Sizes.itemNavBarHeight + (deviceConnectedPage.__folded ? 1060 : 3250)
                    : (deviceConnectedPage.__folded ? 1330 : 1890)

            readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
            readonly property int __maxWidth: __large ? Sizes.connectedColumnMaximumWidthLarge
                                                      : Sizes.connectedColumnMaximumWidthSmall
            readonly property int __minWidth: __large ? 740 : (Qt.platform.os === "android" ? 10 : 200)

            ColumnLayout {
                id: widgetsContainer
                anchors.fill: parent
                spacing: 20

                // Firmware that answers no database requests: say why nothing is copied.
                Text {
                    id: tooOldToCopyNote
                    objectName: "tooOldToCopyNote"
                    visible: Rules.tooOldToCopy(deviceConnectedPage.__softwareVersion, VersionRules.isVersionAtLeast)
                    text: HvLanguage.translatedText.Device.FirmwareTooOldToCopy || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Colors.hvError
                    font.pixelSize: Sizes.h3FontSize
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: colContainer.__maxWidth
                }

                // A state report refused: what the page shows is not the device's state.
                Text {
                    id: stateRefusedNote
                    objectName: "stateRefusedNote"
                    visible: MainController.deviceStateRefused
                    text: HvLanguage.translatedText.Device.StateReportRefused || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Colors.hvError
                    font.pixelSize: Sizes.h3FontSize
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: colContainer.__maxWidth
                }

                Loader {
                    id: patientInfoLoader
                    objectName: "patientInfoLoader"
                    active: true
                    visible: !deviceConnectedPage.__stateUnread
                    sourceComponent: patientInfoComponent
                    onLoaded: deviceConnectedPage.__panelKey = PanelRules.panelKey(deviceConnectedPage.__studyID)
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: colContainer.__maxWidth
                    Layout.minimumWidth: colContainer.__minWidth
                    // The panel outlives a fold: the Loader sizes it, so its own height follows it no more.
                    Layout.preferredHeight: item ? item.implicitHeight : 0
                }

                ConnectedResultsPanel {
                    id: testResults
                    objectName: "testResults"
                    results: resultsController
                    displayOptions: deviceConnectedPage.displayOptions
                    patientRecord: patientRecord
                    resultsGrouped: deviceConnectedPage.__orderedResults
                    headerSelected: deviceConnectedPage.__headerSelected
                    newShadow: deviceConnectedPage.__newShadow
                    visible: !deviceConnectedPage.__stateUnread
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: colContainer.__maxWidth
                    Layout.minimumWidth: colContainer.__minWidth

                    // The card's request goes out as the page's, with the same arguments.
                    onDetailedResultsRequested: (...request) => deviceConnectedPage.detailedResultBtnPressed(...request)
                    onScreeningResultsRequested: (...request) => deviceConnectedPage.screeningResultBtnPressed(...request)
                    onScreeningBlocked: deviceConnectedPage.showScreeningVersionBlockedMsg()
                    onUnassignResultBtnPressed: date => {
                        const text = String(date || "")
                        messages.unassign.__date = Rows.convertToDisplay(text.length > 3 ? text.slice(0, -3) : "")
                        messages.unassign.open()
                    }
                }
            }
        }
    }

    Component {
        id: patientInfoComponent
        PatientRecordPanel {
            record: patientRecord
            store: resultsController
            panelKey: deviceConnectedPage.__panelKey
            eyeNotation: deviceConnectedPage.displayOptions.eyeNotation
            vaNotation: deviceConnectedPage.displayOptions.vaNotation
            cylinderNotation: deviceConnectedPage.displayOptions.cylinderNotation
            folded: deviceConnectedPage.__folded
            filteredPatients: deviceConnectedPage.__suggestionsFor(deviceConnectedPage.__patients, idTextInput.text)
            headerSelected: deviceConnectedPage.__headerSelected

            onStored: deviceConnectedPage.loadDatabase(true)
            onFoldWidget: newFoldedState => deviceConnectedPage.__folded = newFoldedState

            onHasInputFocusChanged: {
                if (!hasInputFocus && deviceConnectedPage.__panelRebuildPending)
                    Qt.callLater(deviceConnectedPage.__rebuildPanel)
            }
            onIdUpdated: (newId, index) => deviceConnectedPage.updateStudyId(newId, index)
        }
    }

    ConnectedPageMessages {
        id: messages
        onUnassignAccepted: date => deviceConnectedPage.unassignResult(date)
        onDisconnectAccepted: {
            deviceConnectedPage.screeningConfigMsgShown("")
            deviceConnectedPage.disconnectFromDevice()
        }
    }

    // A press beside the panel, anywhere on the page and its top bar, commits its open field.
    PanelCommitArea {
        objectName: "panelCommitArea"
        parent: deviceConnectedPage
        panel: patientInfoLoader.item
    }
}
