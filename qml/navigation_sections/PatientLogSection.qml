import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../global/."
import "../screens/PatientLog"
import "../screens/MyDeviceSection"
import "../components/Loaders"
import "../components/Screening"
import "../components/PatientLogSection/RecordRules.js" as RecordRules

// The Patient log section: the records page with the patient page and the result pages
// above it. What must outlive a page's re-creation is kept here and handed back in.
StackView {
    id: patientLogSection
    objectName: "patientLogSection"

    required property bool backPressed
    required property bool refresh
    required property string language
    required property ListModel languageOptions
    required property bool active
    required property int dataUsagePolicy

    signal stackRoot(bool state)
    signal sendQuickstarter(int value)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    property string __filter: ""
    property int __patientIndex: 0
    property string __headerSelected: "Results"
    property string __studyID: ""
    property int __patientId: 0
    property string __serialNumber: ""
    property int __resetIndex: 0
    // The controller's status and the time of the last finished copy (kept across sessions) until
    // the first status report; the header's text follows them, the copy's cause and the language.
    property int __dbStatus: MainController.databaseStatus
    property string __lastSync: MainController.dbLastSync()
    readonly property string __statusText: RecordRules.statusText(__dbStatus === ENUMS.DB_ERROR, __dbStatus === ENUMS.SYNCING,
                                                                   __lastSync, MainController.syncProgress,
                                                                   MainController.databaseProblem, HvLanguage.translatedText)
    property ListModel __result: ListModel {}
    property ListModel __currentGlasses: ListModel {}
    property ListModel __subjectiveRefracion: ListModel {}
    property string __eye: ""
    property int __eyeNotation: 0
    property string __date: ""
    property int __test: -1
    property int __nTest: -1
    property int __deviceModel: -1
    property bool __deviceConnected: false

    initialItem: recordsScreen

    onDepthChanged: {
        if (depth === 2)
            stackRoot(false)
        else if (depth === 1)
            stackRoot(true)
    }

    // While frames are still missing the header counts the copy instead of naming a finished one:
    // results and frames copied of announced while it runs, what is left once it stopped (the
    // connection's results while the device is connected, the stored ones of any device else).
    readonly property string __copyStatus: __copyTextFor(MainController.syncProgress,
                                                         MainController.bluetoothStatus === ENUMS.CONNECTED,
                                                         HvLanguage.translatedText.PatientLog)

    // Records of the device that the copy refused (a value their columns cannot hold).
    readonly property string __refusedText: RecordRules.refusedRecordsText(
        (MainController.syncProgress || {}).recordsRefused, HvLanguage.translatedText.PatientLog)

    function __copyTextFor(progress, connected, texts) {
        const p = progress || {}
        const lacking = Number(p.resultsLackingFrames || 0)
        if (!texts)
            return ""
        if (p.copying === true)
            return lacking > 0 ? texts.Syncing + " " + Number(p.resultsCopied || 0) + "/" + Number(p.resultsAnnounced || 0)
                                 + " " + texts.SyncResults + " · " + Number(p.framesCopied || 0) + "/"
                                 + Number(p.framesAnnounced || 0) + " " + texts.SyncFrames
                               : ""
        return RecordRules.lackingFramesText(connected ? lacking : p.resultsLackingStored, connected, texts)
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

    function __backTo(component) {
        if (depth > 1)
            pop()
        __replaceTop(component)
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

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDbStatusChanged(status, lastSync) {
            patientLogSection.__lastSync = lastSync
            patientLogSection.__dbStatus = status
        }
    }

    Component {
        id: recordsScreen
        RecordsPage {
            filter: patientLogSection.__filter
            statusText: patientLogSection.__copyStatus !== "" && patientLogSection.__dbStatus !== ENUMS.DB_ERROR
                        ? patientLogSection.__copyStatus : patientLogSection.__statusText
            lastSync: patientLogSection.__copyStatus !== "" ? "" : patientLogSection.__lastSync
            refusedText: patientLogSection.__refusedText
            lastIdSelected: patientLogSection.__patientIndex
            lastHeaderSelected: patientLogSection.__headerSelected
            dataUsagePolicy: patientLogSection.dataUsagePolicy
            language: patientLogSection.language
            languageOptions: patientLogSection.languageOptions
            active: patientLogSection.active

            onRecordSelected: (studyID, recordId, patientIndex, serialNumber, resetIndex, headerSelected) => {
                patientLogSection.__studyID = studyID
                patientLogSection.__patientId = recordId
                patientLogSection.__patientIndex = patientIndex
                patientLogSection.__serialNumber = serialNumber
                patientLogSection.__resetIndex = resetIndex
                patientLogSection.__headerSelected = headerSelected
                patientLogSection.push(patientScreen)
            }
            onSendQuickstart: quickStartValue => patientLogSection.sendQuickstarter(quickStartValue)
            onFilterApplied: newfilter => patientLogSection.__filter = newfilter
            onDeleteRecord: (patientId, serialNumber, resetIndex) => MainController.dbDeleteRecord(patientId, serialNumber, resetIndex)
            onDeletePatient: studyId => MainController.dbDeletePatient(studyId)
            onLanguageSelectedChanged: newLanguageID => patientLogSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: patientLogSection.signOutBtnClicked()
        }
    }

    Component {
        id: patientScreen
        PatientPage {
            id: patientPage
            headerSelected: patientLogSection.__headerSelected
            patientId: patientLogSection.__patientId
            studyID: patientLogSection.__studyID
            serialNumber: patientLogSection.__serialNumber
            resetIndex: patientLogSection.__resetIndex
            language: patientLogSection.language
            languageOptions: patientLogSection.languageOptions
            active: patientLogSection.active

            onBackToRecords: patientLogSection.__backTo(recordsScreen)
            onDeleteBtnClicked: (studyId, patientId, serialNumber, resetIndex) => {
                // The tab the page was opened from decides what goes, not the page's content.
                const header = patientLogSection.__headerSelected
                patientLogSection.__backTo(recordsScreen)
                if (header === "Results")
                    MainController.dbDeleteRecord(patientId, serialNumber, resetIndex)
                else if (header === "Patients")
                    MainController.dbDeletePatient(studyId)
            }
            onDetailedResultBtnPressed: (results, eye, test, date, nTest, patientId, deviceModel, currentGlasses, subjectiveRefraction) => {
                const index = results.count - test
                if (index >= 0 && index < results.count) {
                    const row = results.get(index)
                    if (patientLogSection.__result.count === 0)
                        patientLogSection.__result.append(row)
                    else
                        patientLogSection.__result.set(0, row)
                }
                patientLogSection.__eye = eye
                patientLogSection.__test = test
                patientLogSection.__date = date
                patientLogSection.__nTest = nTest
                patientLogSection.__patientId = Number(patientId)
                patientLogSection.__deviceModel = deviceModel
                patientLogSection.__copyModel(patientLogSection.__currentGlasses, currentGlasses)
                patientLogSection.__copyModel(patientLogSection.__subjectiveRefracion, subjectiveRefraction)
                patientLogSection.__openDetailedResults()
            }
            onScreeningResultBtnPressed: (eye, test, date, nTest, patientId, deviceModel, serialNumber, deviceConnected, eyeNotation) => {
                patientLogSection.__eyeNotation = eyeNotation || 0
                patientLogSection.__eye = eye
                patientLogSection.__test = test
                patientLogSection.__date = date
                patientLogSection.__nTest = nTest
                patientLogSection.__patientId = Number(patientId)
                patientLogSection.__deviceModel = deviceModel
                patientLogSection.__serialNumber = serialNumber
                patientLogSection.__deviceConnected = deviceConnected
                patientLogSection.__replaceTop(screeningResultsPage)
            }
            onLanguageSelectedChanged: newLanguageID => patientLogSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: patientLogSection.signOutBtnClicked()

            // The patient page answers a back request by going back to the records; a page
            // already taken off the stack (still alive during its transition) does not.
            Connections {
                target: patientLogSection
                function onBackPressedChanged() {
                    if (patientLogSection.find(function (item) { return item === patientPage }) !== null)
                        patientLogSection.__backTo(recordsScreen)
                }
            }
        }
    }

    Component {
        id: detailedResultsPage
        DetailedResults {
            result: patientLogSection.__result
            eye: patientLogSection.__eye
            test: patientLogSection.__test
            date: patientLogSection.__date
            nTest: patientLogSection.__nTest
            patientId: patientLogSection.__patientId
            studyId: patientLogSection.__studyID
            deviceModel: patientLogSection.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
            currentGlasses: patientLogSection.__currentGlasses
            subjectiveRefraction: patientLogSection.__subjectiveRefracion
            zernikesFromShadow: false
            isDevicePage: false
            language: patientLogSection.language
            languageOptions: patientLogSection.languageOptions
            onReturnBtnClicked: patientLogSection.__backTo(patientScreen)
            onLanguageSelectedChanged: newLanguageID => patientLogSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: patientLogSection.signOutBtnClicked()
        }
    }

    Component {
        id: screeningResultsPage
        ScreeningResultsPage {
            eye: patientLogSection.__eye
            test: patientLogSection.__test
            date: patientLogSection.__date
            nTest: patientLogSection.__nTest
            patientId: patientLogSection.__patientId
            studyId: patientLogSection.__studyID
            eyeNotation: patientLogSection.__eyeNotation
            deviceModel: patientLogSection.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
            serialNumber: patientLogSection.__serialNumber
            deviceConnected: patientLogSection.__deviceConnected
            isDevicePage: false
            language: patientLogSection.language
            languageOptions: patientLogSection.languageOptions
            onReturnBtnClicked: patientLogSection.__backTo(patientScreen)
            onLanguageSelectedChanged: newLanguageID => patientLogSection.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: patientLogSection.signOutBtnClicked()
        }
    }

    PageComing {
        id: detailedResultsComing
        objectName: "detailedResultsComing"
        info: HvLanguage.translatedText.DetailedResults.Opening || ""
    }
}
