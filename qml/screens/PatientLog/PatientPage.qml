import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../store/."
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/PatientLogSection"
import "../../components/Messages"
import "../../components/UI"
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "../MyDeviceSection/ConnectedPageRules.js" as Rules
import "PatientPageRules.js" as PageRules
import "../../components/MyDeviceSection/DeviceConnected/PatientPanelRules.js" as PanelRules

// One record of the patient log: a device's result series (opened from the Results tab) or a
// patient with all its series (Patients tab). It loads the patient and both eyes' results from
// the patient database, shows them in the patient and results panels, stores every edit at
// once and reloads. The page lays out, keeps the panel's focus, runs the study-ID flow and the
// dialogs; its results, options, report and top bar are wired by the components beside it.
Page {
    id: patientPage

    required property string headerSelected
    required property string studyID
    required property int patientId
    required property string serialNumber
    required property int resetIndex
    required property string language
    required property ListModel languageOptions
    required property bool active

    signal backToRecords
    signal deleteBtnClicked(string studyId, int patientId, string serialNumber, int resetIndex)
    signal detailedResultBtnPressed(var results, string eye, int test, string date, int nTest, string patientId, int deviceModel, ListModel currentGlasses, ListModel subjectiveRefraction)
    signal screeningResultBtnPressed(string eye, int test, string date, int nTest, string patientId, int deviceModel, string serialNumber, bool deviceConnected, int eyeNotation)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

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
    property alias __eyeHealthConditions: patientRecord.eyeHealthConditions
    property alias __correctionGiven: patientRecord.correctionGiven
    property alias __subjectiveRefraction: patientRecord.subjectiveRefraction
    property alias __currentGlasses: patientRecord.currentGlasses

    // Results.
    property int __patientId: 0
    property string __deviceSerialNumber: ""
    property int __resetIndex: 0
    // The result series by key and newest first, kept by `seriesResults`.
    property alias __resultsGrouped: seriesResults.grouped
    property alias __orderedResults: seriesResults.ordered
    property alias __date: seriesResults.date
    property alias __dateGroupKey: seriesResults.dateGroupKey
    // The patient the panel was made for (values reach it in place; another patient re-creates it).
    property string __panelKey: ""
    property bool __newData: false
    property int __deviceModel: ENUMS.ZVONE
    property var __patients: []
    // Every suggestion row has the same two text roles; fixed roles fill fast.
    property ListModel __suggestionModel: ListModel {}

    // The display options and the device's state, kept by `deviceOptions`.
    readonly property DisplayOptions displayOptions: MainController.displayOptions
    property alias __deviceConnected: deviceOptions.deviceConnected
    property alias __softwareVersion: deviceOptions.softwareVersion
    property alias __screeningVersionValid: deviceOptions.screeningVersionValid
    property alias __screeningEnabled: deviceOptions.screeningEnabled

    // The report settings the menu shows, kept by `reportRequest`.
    property alias __configStoreLogoDir: reportRequest.storeLogoDir

    // Panel state.
    property bool __folded: true
    property bool __pendingReload: false
    // Start-up runs its own loads; the state rules act only afterwards.
    property bool __starting: true
    // The series of the start-up's last load, whose results are read when the start-up is over.
    property var __startSeries: null

    width: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportWidth
                                                                : ViewportStore.viewportWidth - Sizes.sideNavBarWidth
    height: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportHeight + Sizes.itemNavBarHeight
                                                                 : ViewportStore.viewportHeight

    // The results' series and their lists, made with the rounding the result files use.
    PatientResultsController {
        id: shownRules
        source: MainController
        options: MainController.displayOptions
    }

    // The patient's small lists of varying keys.
    Component {
        id: listModelComponent
        ListModel { dynamicRoles: true }
    }

    function createListModel() {
        return listModelComponent.createObject(patientPage)
    }

    function __listOf(rows) {
        const model = createListModel()
        for (const row of rows)
            model.append(row)
        return model
    }

    // ---------------------------------------------------------------------------------------
    // Loading

    // Reloads everything the page shows; the panel takes the values in place (`force` is kept
    // for callers and changes nothing).
    function loadDatabase(force) {
        __deviceSerialNumber = serialNumber
        __patientId = patientId
        __resetIndex = resetIndex

        let series = []
        if (headerSelected === "Patients") {
            const rows = MainController.getInfoRowsByStudyId(studyID)
            series = Array.isArray(rows) ? rows : []
            __studyID = PageRules.plainStudyId(studyID)
        } else if (headerSelected === "Results") {
            series = [{ "patientId": patientId, "serialNumber": serialNumber, "resetIndex": resetIndex }]
            const id = String(MainController.getStudyIdForPatient(serialNumber, patientId, resetIndex))
            studyID = id
            __studyID = PageRules.plainStudyId(id)
        }
        loadPatient(__studyID)
        if (PageRules.anyKeratometrySeries(series))
            __deviceModel = ENUMS.ZVONE_PRO_KERATOMETRY
        // The loads of the start-up run one after the other before anything is shown, each
        // replacing the results of the one before: the last one's are read once it is over.
        if (__starting) {
            __startSeries = series
        } else {
            seriesResults.load(series)
        }
        __newData = !__newData
        const patients = MainController.getAllPatients()
        __patients = Array.isArray(patients) ? patients : []
        __syncPanel()
    }

    // After a load: the panel stays unless it shows another patient than the one loaded, and
    // then it is re-created once no field of it holds the focus.
    function __syncPanel() {
        const item = patientInfoLoader.item
        const key = PanelRules.panelKey(__studyID)
        if (__starting) {
            __panelKey = key
            return
        }
        switch (PanelRules.panelAction(__panelKey, key, item !== null && item.hasInputFocus)) {
        case "wait":
            __pendingReload = true
            return
        case "recreate":
            reload()
            return
        default:
            __pendingReload = false
        }
    }

    // The lists the record replaced go after the current event, once the bindings took the new ones.
    function loadPatient(studyId) {
        for (const model of patientRecord.load(studyId)) {
            if (model)
                model.destroy()
        }
    }

    PatientRecord {
        id: patientRecord
        makeList: rows => patientPage.__listOf(rows)
    }

    // The series of those keys grouped by the controller (of the back end's table {keys, OD, OS}
    // if given).
    function groupResults(keys, table) {
        seriesResults.group(keys, table)
    }

    PatientPageResults {
        id: seriesResults
        controller: shownRules
        display: patientPage.displayOptions
        deviceModel: patientPage.__deviceModel
        subjectiveRefraction: patientPage.__subjectiveRefraction
        frozen: topNavBar.menu.paneOpen
    }

    // Re-creates the patient panel (its fields show the stored values again), or once the focus
    // has left it.
    function reload() {
        const item = patientInfoLoader.item
        if (item && item.hasInputFocus) {
            __pendingReload = true
            return
        }
        __pendingReload = false
        __panelKey = PanelRules.panelKey(__studyID)
        patientInfoLoader.active = false
        patientInfoLoader.active = true
    }

    // A re-creation that waited for the focus, unless another load made it meanwhile.
    function __reloadIfPending() {
        if (__pendingReload)
            reload()
    }

    // ---------------------------------------------------------------------------------------
    // Patient operations

    function filterPatients(text) {
        __suggestionModel.clear()
        __suggestionModel.append(Rules.filterPatients(__patients, text))
        return __suggestionModel
    }

    function __suggestionsFor(patients, text) {
        return filterPatients(text)
    }

    function createPatient(studyId) {
        return String(shownRules.createPatient(studyId) || "")
    }

    function assignResult(studyId, patientId, serialNumber, resetIndex) {
        shownRules.assignResultToPatient(studyId, patientId, serialNumber, resetIndex)
        MainController.copyPatientInfo(studyId)
        loadDatabase()
    }

    // Detaches the series the group's marker named (a minute alone may name another series);
    // a refusal is shown by the controller's failed signal.
    // A Results record's header names no series: its own is the one.
    function unassignResult(date, patientId, serialNumber, resetIndex) {
        const s = PageRules.unassignSeries([patientId, serialNumber, resetIndex],
                                           [__patientId, __deviceSerialNumber, __resetIndex])
        const ok = shownRules.unassignResult(date, s[0], s[1], s[2])
        loadDatabase()
        return ok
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
        studyID = target
        assignResult(target, __patientId, __deviceSerialNumber, __resetIndex)
    }

    function updateStudyId(newId, index) {
        const currentId = __studyID
        const input = __idInput()
        const typed = input ? String(input.text) : ""
        if (headerSelected === "Patients") {
            switch (PageRules.renameDecision(currentId, newId, id => MainController.studyIdExistsInPatients(id),
                                             Rules.isEmptyId)) {
            case "same":
                return
            case "duplicate":
                messages.duplicatedId.open()
                reload()
                return
            case "empty":
                messages.emptyId.open()
                reload()
                return
            default:
                studyID = newId
                MainController.updatePatientStudyId(newId, currentId)
                // The same patient under its new ID: the panel stays and its edits follow.
                if (PanelRules.panelKey(currentId) === __panelKey)
                    __panelKey = PanelRules.panelKey(newId)
                loadDatabase()
                return
            }
        }
        if (headerSelected !== "Results")
            return
        const decision = Rules.studyIdDecision(currentId, typed, newId, index,
                                               id => MainController.studyIdExistsInPatients(id))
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
            if (input)
                input.text = decision.text
            messages.askReassign(accepted => {
                if (accepted)
                    patientPage.__runStudyIdChange(decision)
                patientPage.reload()
            })
            return
        default:
            __runStudyIdChange(decision)
            reload()
        }
    }

    // ---------------------------------------------------------------------------------------
    // Device-linked settings

    function getPatientAgeMonths(birthdayStr) {
        return Rows.getPatientAgeMonths(birthdayStr, new Date())
    }

    PatientDeviceOptions {
        id: deviceOptions
        resultsController: shownRules
        messages: messages
        onReloadWanted: patientPage.loadDatabase()
    }

    function loadShadowScreening() {
        deviceOptions.loadShadowScreening()
    }

    function loadShadowUnits() {
        deviceOptions.loadShadowUnits()
    }

    // ---------------------------------------------------------------------------------------
    // Report

    // Counts the reported rows of the eyes' report sequences (positions from 0; -1 none), left
    // eye first.
    function updatePdfCounterRecord(odSelected, osSelected) {
        reportRequest.countSequences(odSelected, osSelected)
    }

    PatientReportRequest {
        id: reportRequest
        results: shownRules
        record: patientRecord
        shownGroups: patientPage.__orderedResults
        menuGroups: topNavBar.menuResultsGrouped
        vaNotation: patientPage.displayOptions.vaNotation
        cylinderNotation: patientPage.displayOptions.cylinderNotation
    }

    // ---------------------------------------------------------------------------------------
    // Messages

    function __showError(text) {
        messages.showFailure(Message.Type.Error, text)
    }

    // Assigning, unassigning, creating and editing say a refusal here, as on the connected page.
    Connections {
        target: shownRules
        function onFailed(failure) {
            __showError(HvLanguage.translatedText.Messages[shownRules.failureTextKey(failure)])
        }
    }

    function showScreeningVersionBlockedMsg() {
        messages.screeningVersionBlocked.open()
    }

    // ---------------------------------------------------------------------------------------
    // Start-up and reactions

    Component.onCompleted: {
        deviceOptions.start()
        MainController.getScreeningOptions()
        MainController.getBluetoothStatus()
        __starting = false
        if (__startSeries !== null) {
            const series = __startSeries
            __startSeries = null
            seriesResults.load(series)
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDatabaseUpdated() {
            patientPage.loadDatabase()
        }
    }

    // The open field is stored before the page goes.
    StackView.onDeactivating: {
        if (patientInfoLoader.item)
            patientInfoLoader.item.commitOpenField()
    }

    // While a reload waits, the panel's focus is watched.
    Connections {
        target: patientPage.__pendingReload ? patientInfoLoader.item : null
        ignoreUnknownSignals: true
        function onHasInputFocusChanged() {
            // Later, so that a click that left one field for another still lands in the other;
            // the focus is looked at again then.
            const item = patientInfoLoader.item
            if (item && !item.hasInputFocus)
                Qt.callLater(patientPage.__reloadIfPending)
        }
    }

    on__FoldedChanged: {
        if (!__folded)
            loadDatabase()
    }
    onActiveChanged: {
        if (active && !__starting)
            deviceOptions.refresh()
    }

    header: PatientPageHeader {
        id: topNavBar
        page: patientPage
        options: deviceOptions
        report: reportRequest
        messages: messages
    }

    ScrollView {
        id: scroll
        objectName: "patientScroll"
        anchors.fill: parent
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            parent: scroll
            // On the end edge: the right, or the left when mirrored.
            x: scroll.mirrored ? 0 : scroll.width - width
            height: scroll.height
            policy: scroll.height < scroll.contentHeight ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        contentWidth: availableWidth
        contentHeight: colContainer.height + (ViewportStore.screenType !== Sizes.ScreenSize.Large
                                              ? Sizes.itemNavBarHeight + 40 : 0)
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
                    ? Sizes.itemNavBarHeight + (patientPage.__folded ? 1060 : 3250)
                    : (patientPage.__folded ? 1330 : 1890)

            readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
            readonly property int __maxWidth: __large ? Sizes.connectedColumnMaximumWidthLarge
                                                      : Sizes.connectedColumnMaximumWidthSmall
            readonly property int __minWidth: __large ? 740 : (Qt.platform.os === "android" ? 10 : 200)

            ColumnLayout {
                anchors.fill: parent
                spacing: 20

                Loader {
                    id: patientInfoLoader
                    objectName: "patientInfoLoader"
                    active: true
                    sourceComponent: patientInfoComponent
                    onLoaded: patientPage.__panelKey = PanelRules.panelKey(patientPage.__studyID)
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: colContainer.__maxWidth
                    Layout.minimumWidth: colContainer.__minWidth
                    // The panel outlives a fold: the Loader sizes it, so its own height follows it no more.
                    Layout.preferredHeight: item ? item.implicitHeight : 0
                }

                TestResultsWidget {
                    id: testResults
                    objectName: "testResults"
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: colContainer.__maxWidth
                    Layout.minimumWidth: colContainer.__minWidth
                    // "-" marks no patient: nothing to unlink.
                    studyId: Rules.isEmptyId(patientPage.__studyID) ? "" : patientPage.__studyID
                    date: patientPage.__date
                    headerSelected: patientPage.headerSelected
                    newShadow: patientPage.__newData
                    keratometry: patientPage.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
                    keratometryMm: patientPage.displayOptions.keratometryUnit === 0
                    eyeNotation: patientPage.displayOptions.eyeNotation
                    resultsGrouped: patientPage.__orderedResults
                    patientAge: patientPage.__patientBirthday !== ""
                                ? patientPage.getPatientAgeMonths(patientPage.__patientBirthday) : 60
                    screeningEnabled: patientPage.__screeningEnabled
                    // The stored results follow the application's unit display options.
                    notationNote: HvLanguage.translatedText.PatientRecord.UnitsAsSetInApp || ""

                    onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
                        const page = patientPage
                        const group = seriesResults.groupOf(patientId, serialNumber, resetIndex)
                        if (!group)
                            return
                        const right = eye === "OD"
                        // The section keeps its own copies: this page goes when it replaces it.
                        page.detailedResultBtnPressed(right ? group.rawRightResults : group.rawLeftResults, eye, test,
                                                      date, right ? group.nRightTests : group.nLeftTests,
                                                      String(page.patientId), ShownResult.modelOf(serialNumber),
                                                      page.__currentGlasses,
                                                      page.__subjectiveRefraction)
                    }
                    onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
                        const page = patientPage
                        if (deviceOptions.screeningBlocked) {
                            page.showScreeningVersionBlockedMsg()
                            return
                        }
                        const group = seriesResults.groupOf(patientId, serialNumber, resetIndex)
                        if (!group)
                            return
                        page.screeningResultBtnPressed(eye, test, date, eye === "OD" ? group.nRightTests : group.nLeftTests,
                                                       String(page.patientId), ShownResult.modelOf(serialNumber), serialNumber,
                                                       page.__deviceConnected, page.displayOptions.eyeNotation)
                    }
                    onUnassignResultBtnPressed: (date, patientId, serialNumber, resetIndex) => messages.askUnassign(
                                                    date, [patientId, serialNumber, resetIndex])
                    onAddResultBtnClicked: addResultPopup.open()
                }
            }
        }
    }

    Component {
        id: patientInfoComponent
        PatientRecordPanel {
            record: patientRecord
            store: shownRules
            panelKey: patientPage.__panelKey
            eyeNotation: patientPage.displayOptions.eyeNotation
            vaNotation: patientPage.displayOptions.vaNotation
            cylinderNotation: patientPage.displayOptions.cylinderNotation
            folded: patientPage.__folded
            filteredPatients: patientPage.__suggestionsFor(patientPage.__patients, idTextInput.text)
            headerSelected: patientPage.headerSelected

            onStored: patientPage.loadDatabase(true)
            onIdUpdated: (newId, index) => patientPage.updateStudyId(newId, index)
            onFoldWidget: newFoldedState => patientPage.__folded = newFoldedState
        }
    }

    AddResultPopup {
        id: addResultPopup
        objectName: "addResultPopup"
        studyId: patientPage.__studyID
        onRecordAssigned: (patientId, serialNumber, resetIndex) => patientPage.assignResult(
                              patientPage.__studyID, patientId, serialNumber, resetIndex)
    }

    PatientPageMessages {
        id: messages
        onUnassignAccepted: (date, series) => patientPage.unassignResult(date, series[0], series[1], series[2])
    }

    // A press beside the panel, anywhere on the page and its top bar, commits its open field.
    PanelCommitArea {
        objectName: "panelCommitArea"
        parent: patientPage
        panel: patientInfoLoader.item
    }
}
