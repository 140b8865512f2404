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
import "../../components/UI/FileChoiceRules.js" as FileChoiceRules
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "../../components/PDFReport/ReportSettingsHost.js" as ReportSettingsHost
import "../MyDeviceSection/ConnectedPageRules.js" as Rules
import "PatientPageRules.js" as PageRules
import "../../components/MyDeviceSection/DeviceConnected/PatientPanelRules.js" as PanelRules

// One record of the patient log: a device's result series (opened from the Results tab) or a
// patient with all its series (Patients tab). It loads the patient and both eyes' results from
// the patient database, shows them in the patient and results panels, stores every edit at
// once and reloads, and turns the top bar's requests into controller calls.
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
    // The result series by key in the order made, and newest first: plain objects of the
    // controller's, whose lists it owns.
    property var __resultsGrouped: ({})
    property var __orderedResults: []
    property string __date: ""
    // The group whose series `__date` belongs to, which the unlink detaches.
    property string __dateGroupKey: ""
    // What the result groups were last built from, and the patient the panel was made for
    // (values reach it in place; another patient re-creates it).
    property string __resultsSignature: ""
    property string __panelKey: ""
    property bool __newData: false
    property int __deviceModel: ENUMS.ZVONE
    property var __patients: []
    // Every suggestion row has the same two text roles; fixed roles fill fast.
    property ListModel __suggestionModel: ListModel {}

    // Display configuration.
    property int __diopterPrecision: 0
    property int __axisPrecision: 0
    property int __cylinderNotation: 0
    property int __eyeNotation: 0
    property int __keratometryUnit: 0
    property int __keratometryIndex: 0
    property int __matchCurrentDevice: 0
    property int __vaNotation: 0

    // Report settings.
    property string __configStoreName: ""
    property string __configStoreAddress: ""
    property string __configStoreLogoDir: ""
    property double __configVisualExamHandle1: 1
    property double __configVisualExamHandle2: 3
    property string __configCustomMessage: ""
    property int __configCustomMessageCheck: 0
    // What the report settings' logo copy left for the settings that follow it.
    property var __reportSettingsState: ({})

    // Connection, screening and panel state.
    property bool __deviceConnected: false
    property string __softwareVersion: ""
    property bool __screeningVersionValid: false
    property bool __screeningEnabled: false
    property bool __screeningShowPopUp: false
    property bool __folded: true
    property bool __pendingReload: false
    readonly property bool __screeningBlocked: __deviceConnected && !__screeningVersionValid
    // Start-up runs its own loads; the state rules act only afterwards.
    property bool __starting: true
    // The series of the start-up's last load, whose results are read when the start-up is over.
    property var __startSeries: null
    // The one answer handler of the open reassign question.
    property var __reassignHandler: null

    width: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportWidth
                                                                : ViewportStore.viewportWidth - Sizes.sideNavBarWidth
    height: ViewportStore.screenType !== Sizes.ScreenSize.Large ? ViewportStore.viewportHeight + Sizes.itemNavBarHeight
                                                                 : ViewportStore.viewportHeight

    // The results' series and their lists, made with the rounding the result files use.
    PatientResultsController {
        id: shownRules
        source: MainController
        // What the device record holds; the page takes from it what it asked for.
        options: DisplayOptions { id: deviceRecord }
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
            __loadSeriesResults(series)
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

    // The results of the loaded series, regrouped when they or the options they are shown
    // with changed.
    function __loadSeriesResults(series) {
        const keys = PageRules.seriesKeys(series)
        // Most loads (a device state, a database update, a field of the patient) leave the
        // results as they were: their lists and the cards drawn from them stay then. The stored
        // rows are compared by the back end's fingerprint of them, read without converting them.
        const options = PageRules.groupingSignature(__groupingPage())
        const fingerprint = String(MainController.getResultsFingerprint(keys) || "")
        // A database that cannot be read gives no fingerprint: its rows are read (and compared) then.
        if (fingerprint !== "" && fingerprint + options === __resultsSignature)
            return
        if (fingerprint !== "") {
            __resultsSignature = fingerprint + options
            groupResults(keys)
            return
        }
        // Both eyes of every series in one compact answer, as loadResults would read them.
        const table = MainController.getResultsTable(keys)
        const signature = JSON.stringify(table) + options
        if (signature !== __resultsSignature) {
            __resultsSignature = signature
            groupResults(keys, table)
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

    // The series of those keys grouped by the controller, of the back end's table {keys, OD, OS}
    // if given, else of the one it reads itself (the rows never pass through JavaScript). A
    // series shown before keeps its lists: they take the new rows in place, so only a new or
    // changed result's card changes. Not while the menu holds the groups it opened with, which
    // stay as they were.
    function groupResults(keys, table) {
        const page = __groupingPage()
        const frozen = topNavBar.menu.paneOpen
        const made = table !== undefined ? shownRules.groupPatientTable(table, page, frozen)
                                         : shownRules.groupPatientResults(keys, page, frozen)
        const grouped = {}
        for (const series of made.series) {
            for (const name of ["rightResults", "leftResults", "rawRightResults", "rawLeftResults"])
                __defineList(series, made.generation, name)
            Object.defineProperty(series, "generation", { "value": made.generation })
            grouped[series.key] = series
        }
        __resultsGrouped = grouped
        __orderedResults = made.order.map(key => grouped[key])
        if (made.first !== null) {
            __date = made.first.date
            __dateGroupKey = made.first.key
        }
    }

    function __groupingPage() {
        return PageRules.groupingPage({ "diopterPrecision": __diopterPrecision, "axisPrecision": __axisPrecision,
                                        "cylinderNotation": __cylinderNotation, "keratometryIndex": __keratometryIndex },
                                      __deviceModel, Rows.subjectivePrism(__subjectiveRefraction, "OD"),
                                      Rows.subjectivePrism(__subjectiveRefraction, "OS"))
    }

    // The list `name` of a series, made by the controller when first read: a patient with many
    // series fills only those of the cards drawn, of a report or export, or of the detailed
    // results opened. Apart from groupResults, whose scope holds the series of the load.
    function __defineList(series, generation, name) {
        const key = series.key
        Object.defineProperty(series, name, {
            "enumerable": true,
            "get": () => shownRules.patientResults(generation, key, name)
        })
    }

    function __rawResults(group, right) {
        return right ? group.rawRightResults : group.rawLeftResults
    }

    // The identity of the row a position names over the groups `ordered` (of one grouping).
    function __selectionIdentity(ordered, eye, position) {
        const groups = ordered || []
        return groups.length > 0 ? shownRules.patientSelection(groups[0].generation, groups.map(g => g.key), eye,
                                                                position)
                                 : null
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
        return String(MainController.createPatient(studyId) || "")
    }

    function assignResult(studyId, patientId, serialNumber, resetIndex) {
        MainController.assignResultToPatient(studyId, patientId, serialNumber, resetIndex)
        MainController.copyPatientInfo(studyId)
        loadDatabase()
    }

    // Detaches the series the group's marker named (a minute alone may name another series);
    // a refusal is shown.
    // A Results record's header names no series: its own is the one.
    function unassignResult(date, patientId, serialNumber, resetIndex) {
        const s = PageRules.unassignSeries([patientId, serialNumber, resetIndex],
                                           [__patientId, __deviceSerialNumber, __resetIndex])
        const ok = MainController.unassignResult(date, s[0], s[1], s[2])
        loadDatabase()
        if (!ok)
            __showError(HvLanguage.translatedText.Messages.UnassignFailedMsg)
        return ok
    }

    function __idInput() {
        return patientInfoLoader.item ? patientInfoLoader.item.idTextInput : null
    }

    function __runStudyIdChange(decision) {
        let target = decision.target
        if (decision.create) {
            target = createPatient(target)
            if (Rules.isEmptyId(target)) {
                __showError(HvLanguage.translatedText.Messages.CreatePatientFailedMsg)
                return
            }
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
            if (__reassignHandler !== null)
                messages.reassign.resultReturned.disconnect(__reassignHandler)
            const handler = function (accepted) {
                messages.reassign.resultReturned.disconnect(handler)
                patientPage.__reassignHandler = null
                if (accepted)
                    patientPage.__runStudyIdChange(decision)
                patientPage.reload()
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
    // Device-linked settings

    function getPatientAgeMonths(birthdayStr) {
        return Rows.getPatientAgeMonths(birthdayStr, new Date())
    }

    // The device's record, read by the controller into `deviceRecord`: the version and the
    // screening flags, and with `units` the unit options (each kept where the record has none).
    // False, with the page's values kept, for a record that is no JSON object.
    function __readDeviceRecord(units) {
        const names = ["diopterPrecision", "axisPrecision", "cylinderNotation", "eyeNotation", "keratometryUnit",
                       "keratometryIndex", "vaNotation"]
        for (const name of names)
            deviceRecord[name] = patientPage["__" + name]
        if (!shownRules.readDeviceRecord()) {
            console.warn("[PatientPage] Unreadable device state; the page keeps its values")
            return false
        }
        __softwareVersion = shownRules.softwareVersion
        __screeningVersionValid = deviceRecord.screeningVersionValid
        if (units) {
            for (const name of names)
                patientPage["__" + name] = deviceRecord[name]
        }
        if (!__screeningVersionValid) {
            __screeningEnabled = false
            __screeningShowPopUp = false
            return true
        }
        __screeningEnabled = deviceRecord.screeningEnabled
        __screeningShowPopUp = deviceRecord.screeningShowPopUp
        MainController.setScreeningConfiguration(__screeningEnabled, __screeningShowPopUp)
        // The engine refuses an empty configuration; the device has none until it sent one.
        const cfg = shownRules.screeningConfig
        if (typeof ZvScreening !== "undefined" && Object.keys(cfg).length > 0)
            ZvScreening.takeDeviceConfig(cfg)
        return true
    }

    function loadShadowScreening() {
        if (__deviceConnected)
            __readDeviceRecord(false)
    }

    function loadShadowUnits() {
        if (__deviceConnected)
            __readDeviceRecord(true)
    }

    // ---------------------------------------------------------------------------------------
    // Report

    // Counts the reported rows of the eyes' report sequences (positions from 0; -1 none), left
    // eye first.
    function updatePdfCounterRecord(odSelected, osSelected) {
        const row = (eye, position) => {
            const identity = __selectionIdentity(__orderedResults, eye, position + 1)
            return (identity !== null ? shownRules.patientShownRow(identity) : null) || {}
        }
        __countReport(odSelected >= 0 ? row("OD", odSelected) : {}, osSelected >= 0 ? row("OS", osSelected) : {})
    }

    function __countReport(od, os) {
        for (const call of Rules.counterOrder(od, os)) {
            const r = call[1]
            MainController.updatePdfCounter(Number(r.patientId), String(r.serialNumber), Number(r.resetIndex),
                                            Rules.formatTimestamp(r.dateTime), call[0], String(r.measureMode),
                                            String(r.softwareVersion))
        }
    }

    // The row a wizard position names: mapped through the groups the wizard saw to the row's
    // identity and taken from the current groups; null when it is gone meanwhile.
    function __selectedRow(eye, position) {
        if (!(position > 0))
            return {}
        const identity = __selectionIdentity(topNavBar.menuResultsGrouped, eye, position)
        return identity !== null ? shownRules.patientShownRow(identity) : null
    }

    function __requestReport(odSelection, osSelection, useSubjRefr, componentList, pdfPath, jpgPaths, dicomPath, needPDF,
                             needJPG, needDicom, dicomWithPDF, dicomWithJPG) {
        const od = __selectedRow("OD", odSelection)
        const os = __selectedRow("OS", osSelection)
        if (od === null || os === null) {
            console.warn("[PatientPage] A chosen result is no longer stored; no report")
            topNavBar.reportStarted(0)
            return
        }
        const components = Rules.componentArray(componentList)
        const conditions = Rules.conditionArray(__eyeHealthConditions)
        __countReport(od, os)
        const args = Rules.reportArguments(PageRules.reportPage(patientRecord, {
            "ocularConditions": conditions, "selectedOD": od, "selectedOS": os, "vaNotation": __vaNotation,
            "cylinderNotation": __cylinderNotation, "components": components
        }), {
            "pdfPath": pdfPath, "jpgPaths": jpgPaths, "dicomPath": dicomPath, "useSubjRefr": useSubjRefr,
            "needPDF": needPDF, "needJPG": needJPG, "needDicom": needDicom, "dicomWithPDF": dicomWithPDF,
            "dicomWithJPG": dicomWithJPG
        })
        const jobId = MainController.generatePdfReport(...args)
        topNavBar.reportStarted(Number(jobId) || 0)
    }

    // The display options in the top bar's order (PageRules.displayOptionNames).
    readonly property var __displayNames: ["__diopterPrecision", "__axisPrecision", "__cylinderNotation", "__eyeNotation",
                                           "__keratometryUnit", "__keratometryIndex", "__matchCurrentDevice",
                                           "__vaNotation"]

    function __takeDisplay(values) {
        __displayNames.forEach((name, i) => { patientPage[name] = values[i] })
    }

    function __displayChanged(values) {
        __takeDisplay(values)
        if (values.indexOf(-1) >= 0)
            return
        MainController.setUnitDisplayConfiguration(...values)
        loadDatabase()
        if (__matchCurrentDevice === 1)
            MainController.getBluetoothStatus()
    }

    function __screeningSwitched(enabled) {
        if (__deviceConnected) {
            if (!__screeningVersionValid) {
                showScreeningVersionBlockedMsg()
                return
            }
            if (MainController.updateSettings(SHADOW_KEYS.screening_mode, enabled === true))
                __screeningEnabled = enabled === true
            else
                __showWarning(HvLanguage.translatedText.Messages.SettingNotSentMsg)
            return
        }
        MainController.setScreeningConfiguration(enabled === true, __screeningShowPopUp)
    }

    // ---------------------------------------------------------------------------------------
    // Messages

    function __showError(text) {
        messages.showFailure(Message.Type.Error, text)
    }

    function __showWarning(text) {
        messages.showFailure(Message.Type.Warning, text)
    }

    function showScreeningVersionBlockedMsg() {
        messages.screeningVersionBlocked.open()
    }

    // ---------------------------------------------------------------------------------------
    // Start-up and reactions

    Component.onCompleted: {
        MainController.getUnitDisplayOptions()
        MainController.getScreeningOptions()
        MainController.getBluetoothStatus()
        __starting = false
        if (__startSeries !== null) {
            const series = __startSeries
            __startSeries = null
            __loadSeriesResults(series)
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDatabaseUpdated() {
            patientPage.loadDatabase()
        }
        function onReadFinished(data) {
            const settings = PageRules.reportSettings(data)
            for (const name in settings)
                patientPage["__config" + name[0].toUpperCase() + name.slice(1)] = settings[name]
        }
        function onGetUnitDisplayConfigurationResults(results) {
            const page = patientPage
            page.__takeDisplay(PageRules.displayValues(results, page.__displayNames.map(name => page[name])))
            MainController.getBluetoothStatus()
            page.loadShadowScreening()
            if (page.__matchCurrentDevice === 1)
                page.loadShadowUnits()
            else
                page.loadDatabase()
        }
        function onGetScreeningConfigurationResults(results) {
            const page = patientPage
            if (page.__screeningBlocked) {
                page.__screeningEnabled = false
                page.__screeningShowPopUp = false
                return
            }
            page.__screeningEnabled = results.SCREENING_MODE === true
            page.__screeningShowPopUp = results.SCREENING_POP_UP === true
        }
        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }
        function onBluetoothStatusRetrieved(status) {
            patientPage.loadDatabase()
            patientPage.__deviceConnected = status === ENUMS.CONNECTED
        }
        function onDeviceShadowUpdated() {
            MainController.getBluetoothStatus()
        }
        function onBluetoothStatusChanged(status, name, mac, error) {
            if (status !== ENUMS.CONNECTED) {
                patientPage.__deviceConnected = false
                MainController.getScreeningOptions()
            }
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
        if (!active || __starting)
            return
        if (__matchCurrentDevice === 1)
            loadShadowUnits()
        else
            loadDatabase()
    }

    header: TopNavBarPatient {
        id: topNavBar
        objectName: "topNavBarPatient"
        serialNumber: patientPage.__deviceSerialNumber
        patientId: patientPage.__patientId
        studyId: patientPage.__studyID
        resultsGrouped: patientPage.__orderedResults
        subjectiveRefraction: patientPage.__subjectiveRefraction
        currentGlasses: patientPage.__currentGlasses
        headerSelected: patientPage.headerSelected
        configStoreName: patientPage.__configStoreName
        configStoreAddress: patientPage.__configStoreAddress
        configStoreLogoDir: patientPage.__configStoreLogoDir
        configVisualExamHandle1: patientPage.__configVisualExamHandle1
        configVisualExamHandle2: patientPage.__configVisualExamHandle2
        configCustomMessage: patientPage.__configCustomMessage
        configCustomMessageCheck: patientPage.__configCustomMessageCheck
        saveStatusPdfReport: false
        diopterPrecision: patientPage.__diopterPrecision
        axisPrecision: patientPage.__axisPrecision
        cylinderNotation: patientPage.__cylinderNotation
        eyeNotation: patientPage.__eyeNotation
        keratometryUnit: patientPage.__keratometryUnit
        keratometryIndex: patientPage.__keratometryIndex
        matchCurrentDevice: patientPage.__matchCurrentDevice
        vaNotation: patientPage.__vaNotation
        deviceModel: patientPage.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY ? 1 : 0
        deviceConnected: patientPage.__deviceConnected
        language: patientPage.language
        languageOptions: patientPage.languageOptions
        screeningEnabled: patientPage.__screeningEnabled
        screeningInteractionEnabled: patientPage.__deviceConnected ? patientPage.__screeningVersionValid : true

        onReturnBtnClicked: patientPage.backToRecords()
        onDeleteBtnClicked: patientPage.deleteBtnClicked(studyId, patientId, serialNumber, patientPage.resetIndex)
        onGeneratePdfReport: (odSelection, osSelection, useSubjRefr, componentList, pdfPath, jpgPaths, dicomPath, needPDF,
                              needJPG, needDicom, dicomWithPDF, dicomWithJPG) => patientPage.__requestReport(
                                 odSelection, osSelection, useSubjRefr, componentList, pdfPath, jpgPaths, dicomPath,
                                 needPDF, needJPG, needDicom, dicomWithPDF, dicomWithJPG)
        onReadSettings: MainController.getPdfConfig()
        onSendStoreLogoDir: storeLogoDir => {
            if (!ReportSettingsHost.answer(MainController, patientPage.__reportSettingsState,
                                           patientPage.__configStoreLogoDir, [storeLogoDir]))
                messages.logoNotCopied.open()
        }
        onSendSettings: (storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2, customMessage,
                         customMessageCheck) => ReportSettingsHost.answer(
                            MainController, patientPage.__reportSettingsState, patientPage.__configStoreLogoDir,
                            [storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2, customMessage,
                             customMessageCheck])
        onDisplayConfigurationChanged: (diopterPrecision, axisPrecision, cylinderNotation, eyeNotation, keratometryUnit,
                                        keratometryIndex, matchCurrentDevice, vaNotation) => patientPage.__displayChanged(
                                           [diopterPrecision, axisPrecision, cylinderNotation, eyeNotation,
                                            keratometryUnit, keratometryIndex, matchCurrentDevice, vaNotation])
        onLanguageSelectedChanged: newLanguageID => patientPage.languageSelectedChanged(newLanguageID)
        onExportedToTextFile: (fileName, content) => {
            if (!MainController.exportToTextFile(fileName, content)) {
                patientPage.__showError(HvLanguage.translatedText.Messages.ExportFailedMsg)
                return
            }
            messages.exported.secondaryInfo = FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg,
                                                                     fileName)
            messages.exported.open()
        }
        onSignOutBtnClicked: patientPage.signOutBtnClicked()
        onScreeningConfigurationChanged: screeningEnabled => patientPage.__screeningSwitched(screeningEnabled)
        onScreeningInteractionBlocked: patientPage.showScreeningVersionBlockedMsg()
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
                    keratometryMm: patientPage.__keratometryUnit === 0
                    eyeNotation: patientPage.__eyeNotation
                    resultsGrouped: patientPage.__orderedResults
                    patientAge: patientPage.__patientBirthday !== ""
                                ? patientPage.getPatientAgeMonths(patientPage.__patientBirthday) : 60
                    screeningEnabled: patientPage.__screeningEnabled

                    onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
                        const page = patientPage
                        const group = page.__resultsGrouped[Rows.seriesKey(patientId, serialNumber, resetIndex)]
                        if (!group)
                            return
                        const right = eye === "OD"
                        // The section keeps its own copies: this page goes when it replaces it.
                        page.detailedResultBtnPressed(page.__rawResults(group, right), eye, test,
                                                      date, right ? group.nRightTests : group.nLeftTests,
                                                      String(page.patientId), page.__deviceModel, page.__currentGlasses,
                                                      page.__subjectiveRefraction)
                    }
                    onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
                        const page = patientPage
                        if (page.__screeningBlocked) {
                            page.showScreeningVersionBlockedMsg()
                            return
                        }
                        const group = page.__resultsGrouped[Rows.seriesKey(patientId, serialNumber, resetIndex)]
                        if (!group)
                            return
                        page.screeningResultBtnPressed(eye, test, date, eye === "OD" ? group.nRightTests : group.nLeftTests,
                                                       String(page.patientId), page.__deviceModel, serialNumber,
                                                       page.__deviceConnected, page.__eyeNotation)
                    }
                    onUnassignResultBtnPressed: (date, patientId, serialNumber, resetIndex) => {
                        messages.unassign.__date = String(date || "")
                        messages.unassign.__series = [patientId, serialNumber, resetIndex]
                        messages.unassign.open()
                    }
                    onAddResultBtnClicked: addResultPopup.open()
                }
            }
        }
    }

    Component {
        id: patientInfoComponent
        PatientInfoWidget {
            studyID: patientRecord.studyID
            patientName: patientRecord.patientName
            patientBirthday: patientRecord.patientBirthday
            patientGender: patientRecord.patientGender
            patientEthnicity: patientRecord.patientEthnicity
            patientOccupation: patientRecord.patientOccupation
            patientStudentCurrentGrade: patientRecord.patientStudentCurrentGrade
            patientAcademicQualification: patientRecord.patientAcademicQualification
            patientPhone: patientRecord.patientPhone
            patientEmail: patientRecord.patientEmail
            patientAddress: patientRecord.patientAddress
            organizationName: patientRecord.organizationName
            organizationSite: patientRecord.organizationSite
            uncorrectedVa: patientRecord.uncorrectedVa
            eyeHealthConditions: patientRecord.eyeHealthConditions
            otherEyeHealthConditions: patientRecord.otherEyeHealthConditions
            correctionGiven: patientRecord.correctionGiven
            additionalComments: patientRecord.additionalComments
            subjectiveRefraction: patientRecord.subjectiveRefraction
            currentGlasses: patientRecord.currentGlasses
            eyeNotation: patientPage.__eyeNotation
            vaNotation: patientPage.__vaNotation
            folded: patientPage.__folded
            filteredPatients: patientPage.__suggestionsFor(patientPage.__patients, idTextInput.text)
            headerSelected: patientPage.headerSelected

            // Edits go to the patient the panel was made for: a field left after the page loaded
            // another patient still belongs to the one it showed.
            function write(field, value) {
                MainController.updatePatientField(field, value, patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }

            onIdUpdated: (newId, index) => patientPage.updateStudyId(newId, index)
            onBirthdayUpdated: newBirth => write("patient_birthday", newBirth)
            onGenderUpdated: newGender => write("patient_gender", newGender)
            onNameUpdated: newName => write("patient_name", newName)
            onEthnicityUpdated: ethnicity => write("patient_ethnicity", ethnicity)
            onOccupationUpdated: occupation => write("patient_occupation", occupation)
            onStudentCurrentGradeUpdated: grade => write("patient_student_current_grade", grade)
            onAcademicQualificationUpdated: qualification => write("patient_academic_qualification", qualification)
            onPhoneUpdated: phone => write("patient_phone", phone)
            onEmailUpdated: email => write("patient_email", email)
            onOrganizationNameUpdated: organizationName => write("organization_name", organizationName)
            onOrganizationSiteUpdated: organizationSite => write("organization_site", organizationSite)
            onOtherEyeConditionsUpdated: conditions => write("other_eye_health_conditions", conditions)
            onCommentsUpdated: comments => write("additional_comments", comments)
            onCorrectionGivenUpdated: given => write("correction_given", given ? "1" : "0")
            onAddressUpdated: address => {
                MainController.updatePatientAddress(address, patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }
            onVaUncorrectedUpdated: va => {
                MainController.updatePatientVaUncorrected(String(va.OD || ""), String(va.OS || ""),
                                                          String(va.Bino || ""), patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }
            onSubRefractionUpdated: model => {
                MainController.updatePatientPrescription(Rules.prescriptionArray(model), patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }
            onGlassesUpdated: model => {
                MainController.updatePatientGlasses(Rules.prescriptionArray(model), patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }
            onEyeConditionsUpdated: model => {
                MainController.updatePatientEyeConditions(Rules.conditionArray(model), patientPage.__panelKey)
                patientPage.loadDatabase(true)
            }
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
