import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/Loaders"
import "../../components/Messages"
import "../../components/UI"
import "../../components/UI/FileChoiceRules.js" as FileChoiceRules
import "../../components/PatientLogSection"
import "../../components/PatientLogSection/RecordRules.js" as Rules
import "../../global/VersionRules.js" as VersionRules
import "../MyDeviceSection/ConnectedPageRules.js" as ConnectedRules

// The first page of the patient log: the stored result series (Results) or the patients
// (Patients), kept current during synchronisation, filtered, screened, ticked, deleted and
// exported. Every refill of the list clears the selection; while rows are ticked the page
// leaves the list alone and catches up once nothing is ticked any more.
Page {
    id: recordsPage

    required property string filter
    required property string statusText
    required property string lastSync
    property string refusedText: ""
    required property int lastIdSelected
    required property string language
    required property ListModel languageOptions
    required property string lastHeaderSelected
    required property int dataUsagePolicy
    required property bool active

    // The window's section layout and the screening objects of the application; hosts
    // without them (tests) give their own or none.
    property var mainLayout: typeof mainstackLayout !== "undefined" ? mainstackLayout : null
    property var screeningRunner: typeof screeningController !== "undefined" ? screeningController : null
    property var screeningStore: typeof ZvScreening !== "undefined" ? ZvScreening : null

    signal recordSelected(string studyID, int recordId, int patientIndex, string serialNumber, int resetIndex, string headerSelected)
    signal filterApplied(string newfilter)
    signal sendQuickstart(int quickStartValue)
    signal deleteRecord(int patientId, string serialNumber, int resetIndex)
    signal deletePatient(string studyId)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    property string __title: "RecordsPage"
    // The listed rows: read and filtered off the GUI thread, handed to the view a page at a time;
    // ticks and screening outcomes are kept there by row key.
    readonly property var __myDeviceRecords: MainController.patientLogModel
    // A screening run waits for the query's last rows.
    property bool __screenAfterQuery: false
    // The row to show again once the first rows of a query are in (-1: none).
    property int __restoreIndex: -1
    property int __btStatus: MainController.bluetoothStatus
    property string __connectedSerialNumber: ""
    property int __connectedResetIndex: 1
    // The selection is the list model's: its ticks by row key, their count and the anchor of a
    // Shift range. The ticked rows' indexes are read only where asked for.
    readonly property int __nChecked: __myDeviceRecords.checkedCount
    readonly property bool __anyChecked: __nChecked > 0
    readonly property var __indexArray: __nChecked > 0 ? __myDeviceRecords.checkedIndexes() : []
    property var __exportList: []
    readonly property int __lastCheckedIndex: __myDeviceRecords.anchorRow
    readonly property real __itemHeight: 45
    readonly property real __iconHeight: __itemHeight * 0.7
    readonly property real __checkHeight: __itemHeight * 0.35
    readonly property real __columnWidth: Rules.columnWidth(contentContainer.width, __iconHeight,
                                                            patientsHeader.active, __screeningEnabled)
    // The application's display options: the stored ones or, while matching, the device's.
    readonly property DisplayOptions displayOptions: MainController.displayOptions
    property bool __deviceConnected: false
    property bool __quickstartChecked: false
    property bool __screeningEnabled: false
    property bool __screeningShowPopUp: false
    property string __softwareVersion: ""
    // The connected device's firmware answers no database requests: the header says so instead of
    // a synchronisation status that never comes (a database that cannot be used says that first).
    readonly property string __copyBlockedText: __deviceConnected && MainController.databaseStatus !== ENUMS.DB_ERROR
                                                && ConnectedRules.tooOldToCopy(__softwareVersion, VersionRules.isVersionAtLeast)
                                                ? (HvLanguage.translatedText.Device.FirmwareTooOldToCopy || "") : ""
    property bool __screeningVersionValid: false
    // The rows wait: for the screening run of the last refill, or for a ticked export.
    readonly property bool __screeningLoading: __screeningPending || __exportBusy
    property bool __screeningPending: false
    property bool __exportBusy: false
    // A ticked export waits for its save dialog before the ticks go.
    property bool __exportHoldsTicks: false
    // A CSV export of this page under way (its waiting card open), and its share done.
    property bool __csvExporting: false
    property int __csvExportPercent: 0
    property string __snFilter: ""
    property string __dateFrom: ""
    property string __dateTo: ""
    property var __serialNumbers: []
    property string __screeningPassFilter: "all"
    // A run's outcomes awaited under a pass filter: every row is hidden, so the list is as a
    // whole, its rows keeping their height (collapsed, the list would make a row for each of them).
    property bool __outcomesHeld: false
    // How far beyond its view the held list has made rows (see heldRowsTimer).
    property real __heldRowsBuffer: 0
    // The pass filter's choices, in the order of Rules.passFilterFromIndex.
    readonly property var __passFilterNames: [HvLanguage.translatedText.PatientLog.FilterAll,
        HvLanguage.translatedText.PatientLog.FilterPass, HvLanguage.translatedText.PatientLog.FilterNotPass]
    readonly property bool __hasFilter: Rules.hasFilter(__snFilter, __dateFrom, __dateTo, __screeningPassFilter)

    // A refresh skipped while rows were ticked; it runs once the last tick goes.
    property bool __refreshPending: false
    // The screening run whose reports count.
    property int __runId: -1

    width: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportWidth
                                                                : ViewportStore.viewportWidth - Sizes.sideNavBarWidth
    height: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportHeight + Sizes.itemNavBarHeight
                                                                 : ViewportStore.viewportHeight

    background: Rectangle {
        color: Colors.background
    }

    // ---------------------------------------------------------------------------------------
    // Connected device and loading

    function isBtConnected() {
        return MainController.bluetoothStatus === ENUMS.CONNECTED
    }

    function __isSyncing() {
        return MainController.databaseStatus === ENUMS.SYNCING
    }

    function syncConnectedDeviceIdentity() {
        if (!isBtConnected()) {
            __connectedSerialNumber = ""
            return
        }
        __connectedSerialNumber = MainController.connectedDatabase()
        getConnectedResetIndex()
    }

    function getConnectedResetIndex() {
        __connectedResetIndex = MainController.getConnectedResetIndex(__connectedSerialNumber)
    }

    function refreshRecordsFromDb() {
        syncConnectedDeviceIdentity()
        loadDatabase()
        loadSerialNumbers()
        if (__isSyncing() && __myDeviceRecords.count > 0)
            recordsList.positionViewAtBeginning()
    }

    function loadDatabase() {
        if (!__quickstartChecked) {
            __quickstartChecked = true
            const first = MainController.getAndUpdateQuickstart()
            sendQuickstart(first)
            if (first === 1)
                MainController.updateOldDB()
        }
        // The stored rows may have changed: the list's index is read again.
        __myDeviceRecords.invalidate()
        filterRecords()
    }

    // A list equal to the shown one is not replaced, so the combos keep their entry; a new one
    // shows the chosen serial number again where it is still offered.
    function loadSerialNumbers() {
        const list = MainController.getDistinctSerialNumbers(__dateFrom, __dateTo)
        const serials = list ? Array.from(list, s => String(s)) : []
        if (JSON.stringify(serials) === JSON.stringify(__serialNumbers))
            return
        __serialNumbers = serials
        const index = Rules.serialIndex(serials, __snFilter)
        snFilterCombo.currentIndex = index
        snFilterComboSm.currentIndex = index
        // A serial number no longer offered (dropped by the date range) filters no more: the
        // combos show "All", and so does the list.
        if (index === 0 && __snFilter !== "") {
            __snFilter = ""
            filterRecords()
        }
    }

    function filterRecords() {
        if (!isBtConnected())
            __connectedSerialNumber = ""
        const patientsTab = patientsHeader.active
        // The refill is the refresh a tick may have held back.
        __refreshPending = false
        __resetSelectionState()
        // A refill's rows have no outcome until its run reports them.
        __runId = -1
        __heldRowsBuffer = 0
        // Without screening no run brings outcomes: the pass filter waits for none.
        const passFilter = __screeningEnabled ? __screeningPassFilter : "all"
        __outcomesHeld = passFilter !== "all"
        __myDeviceRecords.clearScreeningOutcomes()
        __myDeviceRecords.setPassFilter(passFilter)
        __myDeviceRecords.setOutcomesPending(passFilter !== "all")
        __screenAfterQuery = __screeningEnabled && !__isSyncing()
        // The run this refill replaces answers no more: its wait ends here unless this one screens.
        __screeningPending = __screenAfterQuery
        __myDeviceRecords.query(patientsTab, filter, patientsTab ? "" : __snFilter, __dateFrom, __dateTo,
                                __connectedSerialNumber)
    }

    function addPatient() {
        const studyId = String(MainController.addPatient())
        loadDatabase()
        return studyId
    }

    function isVersionAtLeast(currentVersion, minimumVersion) {
        return VersionRules.isVersionAtLeast(currentVersion, minimumVersion)
    }

    function showScreeningVersionBlockedMsg() {
        screeningVersionBlockedMsg.open()
    }

    function loadShadowUnits() {
        if (!__deviceConnected)
            return
        const state = MainController.deviceState
        __softwareVersion = state.softwareVersion.length === 0 ? "0.0.0" : state.softwareVersion
        __screeningVersionValid = isVersionAtLeast(__softwareVersion, "8.0.0")
        const s = state.settings
        if (__screeningVersionValid) {
            __screeningEnabled = s[SHADOW_KEYS.screening_mode] === true
            __screeningShowPopUp = s[SHADOW_KEYS.screening_pop_up] === true
            MainController.setScreeningConfiguration(__screeningEnabled, __screeningShowPopUp)
            // The device's guidelines replace the local ones only when it sent some that differ.
            if (screeningStore !== null)
                screeningStore.takeDeviceConfig(state.screeningConfig)
        } else {
            __screeningEnabled = false
            __screeningShowPopUp = false
        }
    }

    // ---------------------------------------------------------------------------------------
    // Selection

    function __resetSelectionState() {
        __myDeviceRecords.clearChecks()
        checkAllBtn.checked = false
    }

    // Unmarks every row without a reload.
    function __clearSelection() {
        __resetSelectionState()
    }

    function checkboxAction(index, modifiers) {
        if (__screeningLoading || index < 0 || index >= __myDeviceRecords.count)
            return
        if (Rules.isRangeClick(modifiers, __lastCheckedIndex, index, Qt.ShiftModifier)) {
            selectRange(__lastCheckedIndex, index)
            return
        }
        __myDeviceRecords.toggleChecked(index)
    }

    function selectRange(fromIndex, toIndex) {
        __myDeviceRecords.checkRange(fromIndex, toIndex)
    }

    // Marks every row the user can see; rows hidden by the pass filter stay unmarked.
    function selectAllItems() {
        __myDeviceRecords.checkAllVisible()
    }

    function deselectAllItems() {
        __myDeviceRecords.clearChecks()
        __refreshPending = false
        loadDatabase()
        getConnectedResetIndex()
    }

    function __holdRefresh() {
        __refreshPending = true
    }

    function __runPendingRefresh() {
        if (__refreshPending && __nChecked === 0) {
            __refreshPending = false
            refreshRecordsFromDb()
        }
    }

    on__NCheckedChanged: {
        if (__nChecked !== __myDeviceRecords.visibleCount())
            checkAllBtn.checked = false
        if (__nChecked === 0 && __refreshPending)
            Qt.callLater(__runPendingRefresh)
    }

    function __openRow(index) {
        if (__screeningLoading || index < 0 || index >= __myDeviceRecords.count)
            return
        const r = __myDeviceRecords.get(index)
        recordSelected(r.studyID, r.patientId, index, r.serialNumber, r.resetIndex,
                       patientsHeader.active ? "Patients" : "Results")
    }

    function __addPatientClicked() {
        const studyId = String(addPatient())
        recordSelected(studyId, 0, 0, "", 0, patientsHeader.active ? "Patients" : "Results")
    }

    function __selectTab(patients) {
        patientsHeader.active = patients
        allRecordsHeader.active = !patients
        loadDatabase()
        __clearSelection()
    }

    // ---------------------------------------------------------------------------------------
    // Screening

    // The run's reports go to the list by the key of the row they name.
    function computeScreeningForRecords() {
        __screeningPending = true
        const resultsTab = allRecordsHeader.active
        if (screeningRunner === null) {
            __runId = -1
            __screeningPending = false
            return
        }
        // The rows go over as the list holds them: the run reads each as it gets to it.
        __runId = screeningRunner.startScreeningRows(__myDeviceRecords.screeningRows(), resultsTab,
                                                     displayOptions.cylinderNotation, displayOptions.diopterPrecision,
                                                     displayOptions.axisPrecision, displayOptions.keratometryIndex)
        __myDeviceRecords.watchScreeningRun(screeningRunner, __runId)
    }

    function applyScreeningPassFilter() {
        __myDeviceRecords.setOutcomesPending(false)
        __myDeviceRecords.setPassFilter(__screeningPassFilter)
        __outcomesHeld = false
        // A row the user cannot see is never marked.
        __myDeviceRecords.uncheckHidden()
    }

    function __pickPassFilter(index, other) {
        __screeningPassFilter = Rules.passFilterFromIndex(index)
        other.currentIndex = index
        __clearSelection()
        applyScreeningPassFilter()
    }

    // ---------------------------------------------------------------------------------------
    // Filters

    function resetFilters() {
        __snFilter = ""
        __dateFrom = ""
        __dateTo = ""
        __screeningPassFilter = "all"
        syncFilterUI()
    }

    function syncFilterUI() {
        __syncCombos()
        dateFromField.text = __dateFrom
        dateFromFieldSm.text = __dateFrom
        dateToField.text = __dateTo
        dateToFieldSm.text = __dateTo
        filterDebounce.restart()
    }

    function __syncCombos() {
        const snIdx = Rules.serialIndex(__serialNumbers, __snFilter)
        snFilterCombo.currentIndex = snIdx
        snFilterComboSm.currentIndex = snIdx
        const passIdx = Rules.passFilterIndex(__screeningPassFilter)
        screeningPassCombo.currentIndex = passIdx
        screeningPassComboSm.currentIndex = passIdx
    }

    // Another language gives the combos new models, which sets them back to their first entry.
    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            Qt.callLater(recordsPage.__syncCombos)
        }
    }

    function __pickSerial(index, other) {
        __snFilter = index <= 0 ? "" : String(__serialNumbers[index - 1] ?? "")
        other.currentIndex = index
        filterDebounce.restart()
    }

    function isValidDate(dateStr) {
        return Rules.isValidDate(dateStr)
    }

    function __dateEdited(field, twin, isFrom) {
        field.__ended = false
        twin.__ended = false
        const edit = Rules.dateEdit(field.text)
        if (field.text !== edit.text) {
            field.text = edit.text
            field.cursorPosition = edit.text.length
        }
        twin.text = edit.text
        if (edit.bound === undefined)
            return
        if (isFrom)
            __dateFrom = edit.bound
        else
            __dateTo = edit.bound
        filterDebounce.restart()
    }

    // ---------------------------------------------------------------------------------------
    // Delete and export

    function showMsg(secondaryInfo, type) {
        msg.msgType = type === 2 ? Message.Type.Warning : Message.Type.Standard
        msg.primaryInfo = ""
        msg.secondaryInfo = secondaryInfo
        msg.open()
    }

    // The ticked series that the next copy of the connected device brings back once deleted, as
    // their device ID and date ("0012 (14/03/2025)"): the copy takes the records after the newest
    // one kept, so only series newer than every series of the device kept come back.
    function __tickedCopiedAgain() {
        if (patientsHeader.active || !__deviceConnected || __connectedSerialNumber === "")
            return []
        const onDevice = {}
        for (const r of __myDeviceRecords.checkedRows()) {
            if (String(r.serialNumber) === __connectedSerialNumber && Number(r.resetIndex) === __connectedResetIndex)
                onDevice[Number(r.patientId)] = Rules.deviceIdText(r.patientId) + " (" + String(r.date) + ")"
        }
        const ids = Object.keys(onDevice).map(Number)
        if (ids.length === 0)
            return []
        const back = MainController.patientsCopiedAgain(__connectedSerialNumber, __connectedResetIndex, ids)
        return back.map(id => onDevice[Number(id)]).filter(text => text !== undefined)
    }

    function __exportItem(row) {
        return {
            "patientId": row.patientId,
            "serialNumber": row.serialNumber.length > 0 ? row.serialNumber : "%",
            "resetIndex": row.resetIndex,
            "studyId": row.studyID
        }
    }

    function __confirmSelection() {
        const exporting = msg.type === 1
        const patientsTab = patientsHeader.active
        // The last row first, as a delete takes rows away.
        const ticked = Array.from(__myDeviceRecords.checkedRows()).reverse()
        let unassigned = 0
        const items = []
        for (const r of ticked) {
            if (!exporting) {
                if (patientsTab)
                    deletePatient(r.studyID)
                else
                    deleteRecord(r.patientId, r.serialNumber, r.resetIndex)
                continue
            }
            // A patient without results has nothing to export.
            if (patientsTab && !MainController.isStudyResultAssignedToPatient(r.studyID)) {
                ++unassigned
                continue
            }
            items.push(__exportItem(r))
        }
        if (exporting) {
            __exportList = items
            let proceed = true
            if (patientsTab && items.length === 0 && unassigned > 0) {
                __showNotice(Message.Type.Error, unassigned === 1 ? HvLanguage.translatedText.Messages.ExportCsvErrorMsg
                                                                  : HvLanguage.translatedText.Messages.ExportNothingSelectedMsg)
                proceed = false
            } else if (patientsTab && unassigned > 0) {
                __showNotice(Message.Type.Warning, HvLanguage.translatedText.Messages.ExportCsvWarningMsg)
            }
            if (proceed && items.length > 0) {
                __exportBusy = true
                __exportHoldsTicks = true
                __startCsvExport(__exportList)
            }
            __exportList = []
        }
        if (!__exportHoldsTicks)
            deselectAllItems()
        msg.close()
    }

    function __showNotice(type, text) {
        warningExportingCsvMsg.msgType = type
        warningExportingCsvMsg.secondaryInfo = text
        warningExportingCsvMsg.open()
    }

    function __showExportError() {
        exportErrorMsg.open()
    }

    // The save dialog's choice (a file URL, passed on as it is): the export is copied there.
    function saveExportTo(fileUrl) {
        if (MainController.saveDatabase(String(fileUrl))) {
            exportedMsg.secondaryInfo = FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg,
                                                                     fileUrl)
            exportedMsg.open()
        } else
            __showExportError()
    }

    // The ticks of an export stay until its save dialog has ended, so that the user sees what goes.
    // The selection's export, or the whole database's (selection undefined), behind a waiting
    // card that shows how far it has gone and can stop it.
    function __startCsvExport(selection) {
        __csvExportPercent = 0
        __csvExporting = true
        csvExportIndicator.open()
        if (selection === undefined)
            MainController.dbDownload()
        else
            MainController.exportSelectionToCSV(selection)
    }

    function __csvExportEnded() {
        __csvExporting = false
        csvExportIndicator.close()
    }

    // The export stops and leaves nothing; the page is as before it started.
    function __cancelCsvExport() {
        if (!__csvExporting)
            return
        __csvExportEnded()
        __exportBusy = false
        MainController.cancelExport()
        __endExportSelection()
    }

    function __endExportSelection() {
        if (!__exportHoldsTicks)
            return
        __exportHoldsTicks = false
        deselectAllItems()
    }

    // The row opened last is shown again once the list holds it (a row beyond the first page comes
    // when the query ends), or the last row when the list has become shorter.
    function __restorePosition(queryEnded) {
        if (__restoreIndex < 0 || (!queryEnded && __restoreIndex >= __myDeviceRecords.count))
            return
        recordsList.positionViewAtIndex(Math.min(__restoreIndex, __myDeviceRecords.count - 1), ListView.Contain)
        __restoreIndex = -1
    }

    // Home and End go to the list's ends, Page Up and Page Down a screen up or down.
    function __listKey(event) {
        if (event.key === Qt.Key_Home)
            recordsList.positionViewAtBeginning()
        else if (event.key === Qt.Key_End)
            recordsList.positionViewAtEnd()
        else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)
            recordsList.contentY = Rules.pageScrollY(event.key === Qt.Key_PageUp ? -1 : 1, recordsList.contentY,
                                                     recordsList.originY, recordsList.contentHeight,
                                                     recordsList.height, __itemHeight)
        else
            return
        event.accepted = true
    }

    // ---------------------------------------------------------------------------------------
    // Start

    // The display options in force again (the start, a change stored): the device's state and
    // the screening of the list follow.
    function __displayOptionsTaken() {
        MainController.getBluetoothStatus()
        loadShadowUnits()
        if (__screeningEnabled)
            filterRecords()
    }

    Component.onCompleted: {
        __displayOptionsTaken()
        MainController.getScreeningOptions()
        MainController.getBluetoothStatus()
        syncConnectedDeviceIdentity()
        loadSerialNumbers()
        filterRecords()
        if (lastHeaderSelected === "Patients") {
            patientsHeader.active = true
            allRecordsHeader.active = false
        } else if (lastHeaderSelected === "Results") {
            patientsHeader.active = false
            allRecordsHeader.active = true
        }
        loadDatabase()
        recordsList.positionViewAtIndex(lastIdSelected, ListView.Contain)
        if (__myDeviceRecords.loading)
            __restoreIndex = lastIdSelected
    }

    Timer {
        id: filterDebounce
        objectName: "filterDebounce"
        interval: 300
        repeat: false
        onTriggered: {
            recordsPage.filterRecords()
            recordsPage.loadSerialNumbers()
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true

        function onDatabaseUpdated() {
            if (recordsPage.__anyChecked) {
                recordsPage.__holdRefresh()
                return
            }
            if (recordsPage.__isSyncing())
                return
            recordsPage.refreshRecordsFromDb()
        }

        function onPatientLogRecordsArrived(records) {
            if (recordsPage.__anyChecked) {
                recordsPage.__holdRefresh()
                return
            }
            if (patientsHeader.active || !records || records.length === 0)
                return
            const atTop = recordsList.contentY - recordsList.originY <= 2
            recordsPage.__myDeviceRecords.prependArrivals(records, recordsPage.isBtConnected())
            if (atTop && recordsPage.__myDeviceRecords.count > 0)
                recordsList.positionViewAtBeginning()
        }

        function onDbStatusChanged(status, datetime) {
            if (status !== ENUMS.SYNCED)
                return
            if (recordsPage.__anyChecked)
                recordsPage.__holdRefresh()
            else
                recordsPage.refreshRecordsFromDb()
        }

        function onDatabaseSaved() {
            // Stopped by the user as it ended: the file it left is not wanted.
            if (!recordsPage.__csvExporting) {
                MainController.discardExport()
                return
            }
            recordsPage.__csvExportEnded()
            recordsPage.__exportBusy = false
            exportCSVFileDialog.open()
        }

        function onExportProgress(percent) {
            if (recordsPage.__csvExporting)
                recordsPage.__csvExportPercent = percent
        }

        function onExportCancelled() {
            recordsPage.__csvExportEnded()
            recordsPage.__exportBusy = false
            recordsPage.__endExportSelection()
        }

        function onExportFailed() {
            recordsPage.__csvExportEnded()
            recordsPage.__exportBusy = false
            recordsPage.__endExportSelection()
            recordsPage.__showExportError()
        }

        function onExportNothingSelected() {
            recordsPage.__csvExportEnded()
            recordsPage.__exportBusy = false
            recordsPage.__endExportSelection()
            recordsPage.__showNotice(Message.Type.Error, HvLanguage.translatedText.Messages.ExportNothingSelectedMsg)
        }

        function onBluetoothStatusChanged(status, name, mac, error) {
            const wasConnected = recordsPage.__deviceConnected || recordsPage.__btStatus === ENUMS.CONNECTED
            recordsPage.__btStatus = status
            if (status === ENUMS.CONNECTED) {
                recordsPage.__deviceConnected = true
                recordsPage.syncConnectedDeviceIdentity()
                if (!wasConnected) {
                    if (recordsPage.__anyChecked)
                        recordsPage.__holdRefresh()
                    else
                        recordsPage.loadDatabase()
                }
                return
            }
            recordsPage.__deviceConnected = false
            recordsPage.__connectedSerialNumber = ""
            if (wasConnected || recordsPage.__myDeviceRecords.count > 0) {
                patientsHeader.active = false
                allRecordsHeader.active = true
                recordsPage.loadDatabase()
                MainController.getScreeningOptions()
            }
        }

        function onDeviceShadowUpdated() {
            MainController.getBluetoothStatus()
            recordsPage.loadShadowUnits()
            if (recordsPage.__screeningEnabled && !recordsPage.__isSyncing())
                recordsPage.filterRecords()
            if (MainController.bluetoothStatus === ENUMS.CONNECTED) {
                if (recordsPage.__anyChecked) {
                    recordsPage.__holdRefresh()
                } else {
                    recordsPage.syncConnectedDeviceIdentity()
                    if (!recordsPage.__isSyncing())
                        recordsPage.loadDatabase()
                }
            }
        }

        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }

        function onDisplayOptionSet() {
            recordsPage.__displayOptionsTaken()
        }

        function onGetScreeningConfigurationResults(results) {
            if (recordsPage.__deviceConnected && !recordsPage.__screeningVersionValid) {
                recordsPage.__screeningEnabled = false
                recordsPage.__screeningShowPopUp = false
                return
            }
            recordsPage.__screeningEnabled = results.SCREENING_MODE === true
            recordsPage.__screeningShowPopUp = results.SCREENING_POP_UP === true
            if (recordsPage.__screeningEnabled)
                recordsPage.filterRecords()
        }

        function onBluetoothStatusRetrieved(status) {
            recordsPage.__btStatus = status
            if (status === ENUMS.CONNECTED) {
                recordsPage.__deviceConnected = true
                recordsPage.syncConnectedDeviceIdentity()
                return
            }
            const hadSerial = recordsPage.__connectedSerialNumber !== ""
            recordsPage.__deviceConnected = false
            recordsPage.__connectedSerialNumber = ""
            if (hadSerial)
                recordsPage.filterRecords()
        }
    }

    Connections {
        target: recordsPage.screeningRunner
        ignoreUnknownSignals: true

        function onFinished(runId) {
            if (runId !== recordsPage.__runId)
                return
            recordsPage.__screeningPending = false
            recordsPage.applyScreeningPassFilter()
        }

        function onErrorOccurred(msg, runId) {
            if (runId !== recordsPage.__runId)
                return
            console.warn("Screening error:", msg)
            recordsPage.__screeningPending = false
        }
    }

    Connections {
        target: recordsPage.__myDeviceRecords

        function onFirstRowsReady() {
            recordsPage.__restorePosition(false)
        }

        function onQueryFinished() {
            recordsPage.__restorePosition(true)
            if (!recordsPage.__screenAfterQuery)
                return
            recordsPage.__screenAfterQuery = false
            recordsPage.computeScreeningForRecords()
        }
    }

    Connections {
        target: recordsPage.screeningStore
        ignoreUnknownSignals: true

        function onConfigChanged(isShadow) {
            if (isShadow) {
                if (recordsPage.__screeningEnabled)
                    recordsPage.filterRecords()
                return
            }
            if (!recordsPage.active)
                return
            if (recordsPage.__deviceConnected)
                recordsPage.screeningStore.noteSentToDevice(recordsPage.screeningStore.config)
            MainController.updateScreeningCfg(recordsPage.screeningStore.config)
            if (recordsPage.__screeningEnabled)
                recordsPage.filterRecords()
        }
    }

    Connections {
        target: recordsPage.mainLayout
        ignoreUnknownSignals: true

        function onCurrentIndexChanged() {
            recordsPage.loadDatabase()
            recordsPage.loadSerialNumbers()
            recordsList.positionViewAtIndex(recordsList.currentIndex, ListView.Contain)
            recordsPage.__clearSelection()
        }
    }

    header: TopNavBarPatientLog {
        id: topNavBar
        objectName: "topNavBar"
        elementsVisible: true
        searchText: recordsPage.filter
        dbStatusText: recordsPage.__copyBlockedText !== "" ? recordsPage.__copyBlockedText : recordsPage.statusText
        lastSync: recordsPage.__copyBlockedText !== "" ? "" : recordsPage.lastSync
        refusedText: recordsPage.refusedText
        language: recordsPage.language
        languageOptions: recordsPage.languageOptions
        dataUsagePolicy: recordsPage.dataUsagePolicy
        displayOptions: recordsPage.displayOptions
        deviceModel: 0
        deviceConnected: recordsPage.__deviceConnected
        screeningEnabled: recordsPage.__screeningEnabled
        screeningInteractionEnabled: recordsPage.__deviceConnected ? recordsPage.__screeningVersionValid : true

        onSearchRecordsChanged: query => {
            recordsPage.__clearSelection()
            recordsPage.filter = query
            recordsPage.filterApplied(query)
            filterDebounce.restart()
        }
        // Every stored result, assigned or not: no notice about assigned results.
        onExportCSV: {
            if (!recordsPage.__csvExporting)
                recordsPage.__startCsvExport(undefined)
        }
        onDeleteDB: MainController.dbRestore()
        onLanguageSelectedChanged: newLanguageID => recordsPage.languageSelectedChanged(newLanguageID)
        onSignOutBtnClicked: recordsPage.signOutBtnClicked()
        onDataPolicyChanged: status => MainController.setDataUsagePolicy(status)
        onScreeningConfigurationChanged: screeningEnabled => {
            if (recordsPage.__deviceConnected) {
                if (!recordsPage.__screeningVersionValid) {
                    recordsPage.showScreeningVersionBlockedMsg()
                    return
                }
                MainController.updateSettings(SHADOW_KEYS.screening_mode, screeningEnabled)
                recordsPage.__screeningEnabled = screeningEnabled
            } else {
                MainController.setScreeningConfiguration(screeningEnabled, recordsPage.__screeningShowPopUp)
            }
        }
        onScreeningInteractionBlocked: recordsPage.showScreeningVersionBlockedMsg()
    }

    TapHandler {
        onTapped: contentContainer.forceActiveFocus()
    }

    // ---------------------------------------------------------------------------------------
    // Shared looks of the filter controls

    component FilterLabel: Text {
        font.pixelSize: Sizes.b3FontSize
        color: Colors.hvOrange
        textFormat: Text.PlainText
    }

    component FilterCombo: ComboBox {
        id: combo
        height: 28
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        contentItem: Text {
            leftPadding: 8
            rightPadding: 8
            text: combo.displayText
            textFormat: Text.PlainText
            // Set, so that it mirrors: serial numbers start at the right in a right-to-left layout.
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Sizes.b3FontSize
            color: combo.enabled ? Colors.darkGray : Colors.lightGray
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 4
            color: "white"
            border.width: 1
            border.color: combo.hovered || combo.activeFocus ? Colors.hvOrange : Colors.cloudGray
        }
        delegate: ItemDelegate {
            id: entry
            required property int index
            required property var modelData
            width: combo.width
            height: 28
            contentItem: Text {
                leftPadding: 8
                rightPadding: 8
                text: entry.modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Sizes.b3FontSize
                color: Colors.darkGray
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: entry.hovered ? Colors.activeBkgd : Colors.hvWhite
            }
        }
        popup: Popup {
            y: combo.height + 2
            width: combo.width
            implicitHeight: contentItem.implicitHeight + 2
            padding: 1
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: combo.popup.visible ? combo.delegateModel : null
                currentIndex: combo.highlightedIndex
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: 4
                color: Colors.hvWhite
                border.width: 1
                border.color: Colors.cloudGray
            }
        }
    }

    // Takes the field's own "yyyy-MM-dd" and the rows' day-first form; an entry that names no
    // date (whole, or left when the edit ends) is refused with a word naming both forms.
    component DateField: TextField {
        id: field
        property bool __ended: false
        readonly property bool warning: Rules.dateWarning(text) || (__ended && Rules.dateRefused(text))
        topPadding: 0
        bottomPadding: 0
        leftPadding: 6
        rightPadding: 4
        font.pixelSize: Sizes.b3FontSize
        color: Colors.darkGray
        Material.foreground: Colors.darkGray
        Material.accent: Colors.hvOrange
        verticalAlignment: Text.AlignVCenter
        inputMethodHints: Qt.ImhDate | Qt.ImhDigitsOnly
        onEditingFinished: __ended = true
        background: Rectangle {
            radius: 4
            color: "white"
            border.width: 1
            border.color: field.warning ? Colors.hvWarning : (field.activeFocus ? Colors.hvOrange : Colors.cloudGray)
        }
        EntryHint {
            objectName: field.objectName + "Refusal"
            shown: field.warning && field.visible
            text: HvLanguage.translatedText.PatientLog.DateRefused || ""
        }
        Text {
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text.length === 0 && !field.activeFocus
            text: HvLanguage.translatedText.PatientLog.DatePattern
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b3FontSize
            color: Colors.lightGray
        }
    }

    component ResetButton: Rectangle {
        id: reset
        readonly property alias hovered: resetHover.hovered
        signal tapped
        width: 24
        height: 28
        radius: 14
        color: resetHover.hovered ? Colors.hvOrange : Colors.cloudGray
        Text {
            anchors.centerIn: parent
            text: "×"
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b2FontSize
            color: resetHover.hovered ? Colors.hvWhite : Colors.darkGray
        }
        HoverHandler {
            id: resetHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: reset.tapped()
        }
    }

    component IconButton: Item {
        id: iconButton
        required property string icon
        readonly property alias pressed: iconArea.pressed
        signal activated
        width: recordsPage.__iconHeight * 0.6
        height: recordsPage.__iconHeight
        Image {
            anchors.centerIn: parent
            width: recordsPage.__iconHeight * 0.6
            height: width
            fillMode: Image.PreserveAspectFit
            sourceSize.width: Math.floor(width)
            sourceSize.height: Math.floor(height)
            source: "qrc:/assets/images/" + iconButton.icon
                    + (!recordsPage.__anyChecked ? "LightGray" : (iconArea.pressed ? "Orange" : "SlateGray")) + ".svg"
        }
        MouseArea {
            id: iconArea
            anchors.fill: parent
            cursorShape: recordsPage.__anyChecked ? Qt.PointingHandCursor : Qt.ForbiddenCursor
            onClicked: {
                if (recordsPage.__anyChecked)
                    iconButton.activated()
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // Content

    Item {
        id: contentContainer
        objectName: "contentContainer"
        width: recordsPage.width - Sizes.lateralPadding
        implicitHeight: 500
        x: Sizes.lateralPadding * 0.5
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        focus: true
        // The list's keys, once a tap has taken the focus from the search and date fields.
        Keys.onPressed: event => recordsPage.__listKey(event)

        Item {
            id: filterRow
            objectName: "filterRow"
            width: contentContainer.width
            height: ViewportStore.screenType === Sizes.ScreenSize.Small ? 112 : 58
            anchors.top: parent.top

            // Wide layout: labelled columns against the right edge.
            Row {
                id: wideFilters
                objectName: "wideFilters"
                visible: ViewportStore.screenType !== Sizes.ScreenSize.Small
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 10

                Column {
                    objectName: "snColumn"
                    visible: allRecordsHeader.active
                    spacing: 3
                    FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterSerial }
                    FilterCombo {
                        id: snFilterCombo
                        objectName: "snFilterCombo"
                        width: 150
                        model: [HvLanguage.translatedText.PatientLog.FilterAll].concat(recordsPage.__serialNumbers)
                        onActivated: index => recordsPage.__pickSerial(index, snFilterComboSm)
                    }
                }
                Column {
                    objectName: "resultColumn"
                    visible: recordsPage.__screeningEnabled
                    spacing: 3
                    FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterResult }
                    FilterCombo {
                        id: screeningPassCombo
                        objectName: "screeningPassCombo"
                        width: 130
                        enabled: !recordsPage.__screeningLoading
                        model: recordsPage.__passFilterNames
                        onActivated: index => recordsPage.__pickPassFilter(index, screeningPassComboSm)
                    }
                }
                Column {
                    spacing: 3
                    FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterFrom }
                    Item {
                        width: 120
                        height: 28
                        DateField {
                            id: dateFromField
                            objectName: "dateFromField"
                            anchors.fill: parent
                            onTextEdited: recordsPage.__dateEdited(dateFromField, dateFromFieldSm, true)
                        }
                    }
                }
                Column {
                    spacing: 3
                    FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterTo }
                    Item {
                        width: 120
                        height: 28
                        DateField {
                            id: dateToField
                            objectName: "dateToField"
                            anchors.fill: parent
                            onTextEdited: recordsPage.__dateEdited(dateToField, dateToFieldSm, false)
                        }
                    }
                }
                Column {
                    objectName: "resetColumn"
                    visible: recordsPage.__hasFilter
                    spacing: 3
                    Item { width: 24; height: Sizes.b3FontSize + 3 }
                    ResetButton {
                        id: resetBtn
                        objectName: "resetBtn"
                        onTapped: recordsPage.resetFilters()
                    }
                }
            }

            // Compact layout: two rows across the whole width.
            Column {
                id: compactFilters
                objectName: "compactFilters"
                visible: ViewportStore.screenType === Sizes.ScreenSize.Small
                width: filterRow.width
                anchors.bottom: parent.bottom
                spacing: 8

                Row {
                    id: compactRow1
                    objectName: "compactRow1"
                    readonly property int halfW: Rules.halfWidth(filterRow.width)
                    width: filterRow.width
                    spacing: 10

                    Column {
                        objectName: "snColumnSm"
                        visible: allRecordsHeader.active
                        width: allRecordsHeader.active && recordsPage.__screeningEnabled ? compactRow1.halfW
                                                                                         : filterRow.width
                        spacing: 3
                        FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterSerial }
                        FilterCombo {
                            id: snFilterComboSm
                            objectName: "snFilterComboSm"
                            width: parent.width
                            model: [HvLanguage.translatedText.PatientLog.FilterAll].concat(recordsPage.__serialNumbers)
                            onActivated: index => recordsPage.__pickSerial(index, snFilterCombo)
                        }
                    }
                    Column {
                        objectName: "resultColumnSm"
                        visible: recordsPage.__screeningEnabled
                        width: compactRow1.halfW
                        spacing: 3
                        FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterResult }
                        FilterCombo {
                            id: screeningPassComboSm
                            objectName: "screeningPassComboSm"
                            width: parent.width
                            enabled: !recordsPage.__screeningLoading
                            model: recordsPage.__passFilterNames
                            onActivated: index => recordsPage.__pickPassFilter(index, screeningPassCombo)
                        }
                    }
                }

                Row {
                    id: compactRow2
                    objectName: "compactRow2"
                    readonly property bool hasReset: recordsPage.__hasFilter
                    readonly property int resetW: 24
                    readonly property int dateW: Rules.dateWidth(filterRow.width, hasReset, resetW)
                    width: filterRow.width
                    spacing: 10

                    Column {
                        width: compactRow2.dateW
                        spacing: 3
                        FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterFrom }
                        Item {
                            width: compactRow2.dateW
                            height: 28
                            DateField {
                                id: dateFromFieldSm
                                objectName: "dateFromFieldSm"
                                anchors.fill: parent
                                onTextEdited: recordsPage.__dateEdited(dateFromFieldSm, dateFromField, true)
                            }
                        }
                    }
                    Column {
                        width: compactRow2.dateW
                        spacing: 3
                        FilterLabel { text: HvLanguage.translatedText.PatientLog.FilterTo }
                        Item {
                            width: compactRow2.dateW
                            height: 28
                            DateField {
                                id: dateToFieldSm
                                objectName: "dateToFieldSm"
                                anchors.fill: parent
                                onTextEdited: recordsPage.__dateEdited(dateToFieldSm, dateToField, false)
                            }
                        }
                    }
                    Column {
                        objectName: "resetColumnSm"
                        visible: compactRow2.hasReset
                        spacing: 3
                        Item { width: 24; height: Sizes.b3FontSize + 3 }
                        ResetButton {
                            id: resetBtnSm
                            objectName: "resetBtnSm"
                            onTapped: recordsPage.resetFilters()
                        }
                    }
                }
            }
        }

        // The tabs, then the export and delete buttons at the right end.
        Rectangle {
            id: tabHeaderContainer
            objectName: "tabHeaderContainer"
            width: contentContainer.width
            height: 40
            anchors.top: filterRow.bottom
            color: "transparent"

            Item {
                id: tabsContainer
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: exportBtn.left
                anchors.rightMargin: 20

                RecordsHeader {
                    id: patientsHeader
                    objectName: "patientsHeader"
                    anchors.left: parent.left
                    active: false
                    enabled: true
                    text: HvLanguage.translatedText.PatientLog.Patients
                    onClicked: recordsPage.__selectTab(true)
                }
                RecordsHeader {
                    id: allRecordsHeader
                    objectName: "allRecordsHeader"
                    anchors.left: patientsHeader.right
                    active: true
                    enabled: true
                    text: HvLanguage.translatedText.PatientLog.Results
                    onClicked: recordsPage.__selectTab(false)
                }
            }

            IconButton {
                id: exportBtn
                objectName: "exportBtn"
                icon: "Export"
                anchors.right: deleteBtn.left
                anchors.rightMargin: recordsPage.__iconHeight * 0.4
                anchors.verticalCenter: tabsContainer.verticalCenter
                onActivated: {
                    msg.type = 1
                    recordsPage.showMsg(HvLanguage.translatedText.Messages.ExportSelectedMsg, 1)
                }
            }

            IconButton {
                id: deleteBtn
                objectName: "deleteBtn"
                icon: "Delete"
                anchors.right: parent.right
                anchors.verticalCenter: tabsContainer.verticalCenter
                onActivated: {
                    msg.type = 0
                    const texts = HvLanguage.translatedText.Messages
                    const back = recordsPage.__tickedCopiedAgain()
                    recordsPage.showMsg(back.length > 0
                                        ? texts.EraseSelectedMsg + "\n\n"
                                          + String(texts.DeleteCopiedAgainMsg).replace("%1", back.join(", "))
                                        : texts.EraseSelectedMsg, 2)
                }
            }
        }

        // Column captions over the rows, then the check-all control.
        Row {
            id: columnHeaderContainer
            objectName: "columnHeaderContainer"
            width: contentContainer.width
            height: 50
            anchors.top: tabHeaderContainer.bottom
            anchors.left: parent.left
            spacing: 0

            Row {
                id: headerCells
                height: parent.height
                spacing: 0

                Repeater {
                    model: Rules.columns
                    ColumnHeader {
                        required property var modelData
                        objectName: modelData.key + "Header"
                        visible: Rules.columnShown(modelData, patientsHeader.active, recordsPage.__screeningEnabled, false)
                        width: visible ? recordsPage.__columnWidth : 0
                        componentText: Rules.columnCaption(modelData, HvLanguage.translatedText)
                        isButton: modelData.addsPatient === true
                        onAddPatientBtnClicked: if (modelData.addsPatient === true) recordsPage.__addPatientClicked()
                    }
                }
            }

            Item {
                id: checkAllContainer
                objectName: "checkAllContainer"
                width: recordsPage.__iconHeight
                height: 50

                Rectangle {
                    id: checkAllBtn
                    objectName: "checkAllBtn"
                    property bool checked: false
                    width: recordsPage.__checkHeight
                    height: recordsPage.__checkHeight
                    anchors.centerIn: parent
                    visible: recordsPage.__anyChecked
                    color: checked ? Colors.hvOrange : Colors.hvWhite
                    border.width: 1
                    border.color: checked ? "transparent" : Colors.slateGray
                    Image {
                        anchors.fill: parent
                        visible: checkAllBtn.checked
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: recordsPage.__checkHeight
                        sourceSize.height: recordsPage.__checkHeight
                        source: "qrc:/assets/images/TickWhite.svg"
                    }
                }
                MouseArea {
                    objectName: "checkAllArea"
                    anchors.fill: parent
                    cursorShape: checkAllBtn.visible ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: {
                        if (!checkAllBtn.visible || recordsPage.__screeningLoading)
                            return
                        checkAllBtn.checked = !checkAllBtn.checked
                        if (checkAllBtn.checked)
                            recordsPage.selectAllItems()
                        else
                            recordsPage.deselectAllItems()
                    }
                }
            }
        }

        Item {
            id: noRecordsMessageContainer
            objectName: "noRecordsMessageContainer"
            visible: recordsPage.__myDeviceRecords.count === 0
            width: contentContainer.width
            height: 50
            anchors.top: columnHeaderContainer.bottom
            anchors.topMargin: 5
            anchors.horizontalCenter: parent.horizontalCenter
            Text {
                id: noRecordsMessage
                objectName: "noRecordsMessage"
                anchors.fill: parent
                // "No records yet" only for an empty log, not for a search or filter without a hit,
                // nor while the rows are still being read.
                text: Rules.emptyListText(recordsPage.__myDeviceRecords.reading,
                                          recordsPage.filter !== "" || recordsPage.__hasFilter,
                                          HvLanguage.translatedText.PatientLog)
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b1FontSize
                color: Colors.darkGray
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                clip: true
            }
        }

        // What the screening and the exports of these records are computed with.
        Text {
            id: notationNote
            objectName: "notationNote"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: ViewportStore.screenType !== Sizes.ScreenSize.Large ? Sizes.itemNavBarHeight : 0
            topPadding: 4
            bottomPadding: 4
            text: HvLanguage.translatedText.PatientRecord.UnitsAsSetInApp || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Sizes.b3FontSize
            color: Colors.slateGray
        }

        Item {
            id: listViewContainer
            objectName: "listViewContainer"
            width: contentContainer.width
            anchors.top: columnHeaderContainer.bottom
            anchors.topMargin: 5
            anchors.bottom: notationNote.top

            ListView {
                id: recordsList
                objectName: "recordsList"
                anchors.fill: parent
                spacing: 0
                clip: true
                // A jump through a long list takes the rows it leaves for those it comes to,
                // instead of making and deleting a screenful of them each time; with that, rows
                // kept ready beyond the view would only add to each jump's work. While a run's
                // outcomes are awaited a screenful more is made (heldRowsTimer): the failed rows
                // fold away at the run's end, and those that come into view are then at hand.
                reuseItems: true
                cacheBuffer: recordsPage.__outcomesHeld ? recordsPage.__heldRowsBuffer : 0
                model: recordsPage.__myDeviceRecords
                interactive: contentHeight > height
                visible: !recordsPage.__outcomesHeld
                enabled: !recordsPage.__screeningLoading
                opacity: recordsPage.__screeningLoading ? 0.4 : 1
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBarDefault {
                    anchors.right: recordsList.right
                    visible: recordsList.contentHeight > recordsList.height
                    // A handle that can be taken whatever the list's length.
                    minimumSize: Math.min(1, 40 / Math.max(1, recordsList.height))
                }

                add: Transition {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
                }
                remove: Transition {
                    NumberAnimation { property: "opacity"; to: 0; duration: 250 }
                }
                // The opacity too: a row displaced while its own add transition ran would
                // otherwise stay faded.
                displaced: Transition {
                    NumberAnimation { properties: "x,y"; duration: 250 }
                    NumberAnimation { property: "opacity"; to: 1; duration: 250 }
                }

                delegate: RecordsRow {
                    width: listViewContainer.width
                    itemHeight: recordsPage.__itemHeight
                    iconHeight: recordsPage.__iconHeight
                    anyChecked: recordsPage.__anyChecked
                    patientsRecordsActive: patientsHeader.active
                    screeningEnabled: recordsPage.__screeningEnabled
                    held: recordsPage.__outcomesHeld
                    onOpened: index => recordsPage.__openRow(index)
                    onCheckboxAction: (index, modifiers) => recordsPage.checkboxAction(index, modifiers)
                }
            }

            // The held list's rows beyond its view, made a few a frame: the view would make
            // a screenful of them in one go otherwise, and hold the window as long.
            Timer {
                id: heldRowsTimer
                interval: 16
                repeat: true
                running: recordsPage.__outcomesHeld && recordsPage.__heldRowsBuffer < recordsList.height
                onTriggered: recordsPage.__heldRowsBuffer = Math.min(recordsList.height, recordsPage.__heldRowsBuffer
                                                                     + 3 * recordsPage.__itemHeight)
            }

            AnimatedImage {
                id: animatedImg
                objectName: "animatedImg"
                width: recordsPage.__iconHeight * 2
                height: width
                anchors.centerIn: parent
                source: "qrc:/assets/images/FadingLinesSpinnerAnimation.gif"
                visible: recordsPage.__screeningLoading
                         || (recordsPage.__myDeviceRecords.reading && recordsPage.__myDeviceRecords.count === 0)
                // Only while shown: a playing image asks for a frame at each of its frames, seen or not.
                playing: visible
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // Dialogs

    Message {
        id: msg
        objectName: "msg"
        property int type: 0
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: recordsPage.__confirmSelection()
        onCancelButtonClicked: msg.close()
    }

    Message {
        id: warningExportingCsvMsg
        objectName: "warningExportingCsvMsg"
        primaryInfo: ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: warningExportingCsvMsg.close()
    }

    Message {
        id: exportErrorMsg
        objectName: "exportErrorMsg"
        msgType: Message.Type.Error
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.ExportFailedMsg ?? ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: exportErrorMsg.close()
    }

    Message {
        id: exportedMsg
        objectName: "exportedMsg"
        msgType: Message.Type.Standard
        primaryInfo: ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: exportedMsg.close()
    }

    Message {
        id: screeningVersionBlockedMsg
        objectName: "screeningVersionBlockedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidSoftwareVersion
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateYourDevice
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: screeningVersionBlockedMsg.close()
        onCancelButtonClicked: screeningVersionBlockedMsg.close()
    }

    LoadingIndicator {
        id: csvExportIndicator
        objectName: "csvExportIndicator"
        info: HvLanguage.translatedText.PatientLog.CsvExportProgress.replace("%1", recordsPage.__csvExportPercent)
        onCancelButtonClicked: recordsPage.__cancelCsvExport()
    }

    FileChooser {
        id: exportCSVFileDialog
        objectName: "exportCSVFileDialog"
        title: HvLanguage.translatedText.PatientLog.CSVFileTitle
        proposedName: "patientDB.csv"
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesCsv, "*.csv")]
        defaultSuffix: "csv"
        onAccepted: {
            recordsPage.saveExportTo(selectedFile)
            recordsPage.__endExportSelection()
        }
        // The export holds deciphered patient data: it goes unless saved.
        onRejected: {
            MainController.discardExport()
            recordsPage.__endExportSelection()
        }
    }
}
