import QtQuick
import QtQuick.Controls
import "../../global/."
import "../../store/."
import "../Messages"
import "PDFReportRules.js" as Rules

// The patient report wizard: measurements, subjective refraction, sections and formats, the
// report settings, then a loading and an end screen. It owns the wizard's lists and decides the
// next screen; the steps only edit the lists and report their buttons. The request goes to the
// host; the host tells the end of the job through pdfFinished (outcome in pdfSucceeded and
// pdfError).
Item {
    id: root

    required property string studyId
    required property int patientId
    required property string serialNumber
    required property var resultsGrouped
    required property ListModel subjectiveRefraction
    required property bool pdfReportSavedStatus
    required property string configStoreName
    required property string configStoreAddress
    required property string configStoreLogoDir
    required property double configVisualExamHandle1
    required property double configVisualExamHandle2
    required property string configCustomMessage
    required property int configCustomMessageCheck
    required property bool saveStatusPdfReport
    required property bool pdfFinished
    property bool userBackButton: false
    property bool screeningEnabled: false
    property bool pdfSucceeded: false
    property string pdfError: ""
    property int eyeNotation: 0

    signal closeScreen
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal readSettings
    // The report chosen: { odSelection, osSelection (1-based positions over the groups shown, 0
    // for none), useSubjRefr, sections (section key -> ticked), and the outputs of
    // CustomizationScreen.generatePdfReport }.
    signal generatePdfReport(var choice)
    signal changeScreen(int index)
    signal incrementComponentHeigth(int extraHeigth)

    property int __odSelection: 0
    property int __osSelection: 0
    property bool __subjRefrAvailable: false
    property bool __useSubjRefr: false
    property int __prevIndex: 0
    readonly property int __contentPadding: 15
    property int __topMargin: 30
    readonly property alias stackView: stackView
    // The height the shown step needs to show whole (0: the step does not say); the menu grows
    // its pane to it.
    readonly property real neededHeight: stackView.currentItem && stackView.currentItem.neededHeight !== undefined
                                         ? Math.ceil(stackView.currentItem.neededHeight) : 0

    ListModel {
        id: __rightTestsSelection
    }
    ListModel {
        id: __leftTestsSelection
    }
    ListModel {
        id: __rightResults
        dynamicRoles: true
    }
    ListModel {
        id: __leftResults
        dynamicRoles: true
    }
    ListModel {
        id: __componentList
    }
    readonly property alias rightTestsSelection: __rightTestsSelection
    readonly property alias leftTestsSelection: __leftTestsSelection
    readonly property alias componentList: __componentList
    // The rows behind the two lists, as the wizard saw them when it opened.
    readonly property alias rightResults: __rightResults
    readonly property alias leftResults: __leftResults

    function __row(model, position) {
        return position > 0 && position <= model.count ? Rules.plain(model.get(position - 1)) : null
    }

    function populateResultsList() {
        __rightTestsSelection.clear()
        __leftTestsSelection.clear()
        __rightResults.clear()
        __leftResults.clear()
        const groups = resultsGrouped || {}
        const testWord = HvLanguage.translatedText.PatientRecord.Test
        for (const name of Object.keys(groups)) {
            const group = groups[name]
            if (!group)
                continue
            for (const eye of [{ "n": group.nRightTests, "rows": group.rightResults, "selection": __rightTestsSelection,
                                 "results": __rightResults },
                               { "n": group.nLeftTests, "rows": group.leftResults, "selection": __leftTestsSelection,
                                 "results": __leftResults }]) {
                const rows = Rules.candidateRows(eye.rows, Number(eye.n) || 0)
                const n = rows.length
                for (let k = 0; k < n; ++k) {
                    const row = Rules.plain(rows[k])
                    eye.selection.append({ "checked": eye.selection.count === 0,
                                           "text": Rules.measurementText(testWord, n - k, n, row.dateTime),
                                           "valid": true })
                    eye.results.append(row)
                }
            }
        }
    }

    function checkSubj(eyes) {
        const rows = []
        for (let i = 0; subjectiveRefraction && i < Math.min(3, subjectiveRefraction.count); ++i)
            rows.push(subjectiveRefraction.get(i))
        __subjRefrAvailable = Rules.checkSubj(rows, eyes)
    }

    function populate__componentList() {
        __componentList.clear()
        const available = Rules.availability(__row(__rightResults, __odSelection), __row(__leftResults, __osSelection),
                                             studyId, screeningEnabled, __useSubjRefr)
        const ticks = Rules.sectionTicks(available, (ViewportStore.reportChoices || {}).sections)
        for (const key of Rules.sectionKeys)
            __componentList.append({ "key": key, "checked": ticks[key], "visible": true, "valid": available[key] })
    }

    function initComponent() {
        populateResultsList()
        checkSubj()
        stackView.push(measurementsComponent)
        readSettings()
    }

    function __next() {
        const checkedOf = model => {
            const list = []
            for (let i = 0; i < model.count; ++i)
                list.push(!!model.get(i).checked)
            return list
        }
        __odSelection = Rules.lastChecked(checkedOf(__rightTestsSelection))
        __osSelection = Rules.lastChecked(checkedOf(__leftTestsSelection))
        // Asked only for an eye that has both a chosen measurement and an entered subjective sphere.
        const eyes = []
        if (__odSelection > 0)
            eyes.push("OD")
        if (__osSelection > 0)
            eyes.push("OS")
        checkSubj(eyes)
        if (!__subjRefrAvailable)
            __useSubjRefr = false
        if (__subjRefrAvailable) {
            stackView.push(subjectiveComponent)
        } else {
            populate__componentList()
            stackView.push(customizationComponent)
        }
    }

    function __answerSubj(useSubj) {
        __useSubjRefr = useSubj
        populate__componentList()
        stackView.push(customizationComponent)
    }

    function __openSettings(from) {
        __prevIndex = from
        stackView.push(settingsComponent)
    }

    function __backFromSettings() {
        if (__prevIndex === 0)
            stackView.push(subjectiveComponent)
        else if (__prevIndex === 1)
            stackView.push(measurementsComponent)
        else
            stackView.push(customizationComponent)
    }

    function __screenIndex(item) {
        if (item.isSubjetiveSelectionPage === true)
            return 0
        if (item.isMeasurementsSelectionPage === true)
            return 2
        if (item.isCustomizationScreenPage === true)
            return 1
        if (item.isSettingsScreenPage === true)
            return 3
        if (item.isLoadingScreenPage === true)
            return 4
        if (item.isReadyScreenPage === true)
            return 5
        return stackView.indexScreen
    }

    Component.onCompleted: initComponent()

    // True from an accepted request to the end of its report: a new request is refused before its
    // save dialogs open, as a choice made meanwhile would have no report to go to.
    property bool __reportRunning: false

    onPdfFinishedChanged: {
        if (!pdfFinished)
            return
        root.__reportRunning = false
        if (root.pdfSucceeded) {
            stackView.clear()
            stackView.push(readyComponent, { "succeeded": true, "errorText": "" })
            return
        }
        // A failed output keeps the last step under the message, with every choice made, so that
        // OK goes back to it and the user can try again.
        const step = stackView.find(item => item.isCustomizationScreenPage === true)
        if (step)
            stackView.pop(step)
        stackView.push(readyComponent, { "succeeded": false, "errorText": root.pdfError })
    }

    onUserBackButtonChanged: {
        if (!userBackButton || !stackView.currentItem)
            return
        if (stackView.currentItem.isMeasurementsSelectionPage === true ||
            stackView.currentItem.isReadyScreenPage === true)
            return
        if (stackView.depth > 1)
            stackView.pop()
    }

    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            root.populate__componentList()
        }
    }

    StackView {
        id: stackView
        objectName: "stackView"
        property int indexScreen: -1
        anchors.fill: parent
        anchors.leftMargin: root.__contentPadding
        anchors.rightMargin: root.__contentPadding
        initialItem: measurementsComponent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        replaceEnter: null
        replaceExit: null

        onCurrentItemChanged: {
            if (currentItem)
                indexScreen = root.__screenIndex(currentItem)
            root.changeScreen(indexScreen)
        }
    }

    Component {
        id: measurementsComponent
        MeasurementsSelectionScreen {
            readonly property bool isMeasurementsSelectionPage: true
            studyId: root.studyId
            useSubjRefr: root.__useSubjRefr
            subjRefrAvailable: root.__subjRefrAvailable
            rightTestsSelection: __rightTestsSelection
            leftTestsSelection: __leftTestsSelection
            eyeNotation: root.eyeNotation
            onNextButtonClicked: root.__next()
            onGoToSettingsScreen: root.__openSettings(1)
        }
    }

    Component {
        id: subjectiveComponent
        SubjetiveSelectionPage {
            readonly property bool isSubjetiveSelectionPage: true
            onYesButtonClicked: root.__answerSubj(true)
            onNoButtonClicked: root.__answerSubj(false)
            onGoToSettingsScreen: root.__openSettings(0)
        }
    }

    Component {
        id: customizationComponent
        CustomizationScreen {
            readonly property bool isCustomizationScreenPage: true
            patientId: root.patientId
            studyId: root.studyId
            componentList: __componentList
            odSelection: root.__odSelection
            osSelection: root.__osSelection
            selectedResultOD: root.__row(__rightResults, root.__odSelection) || ({})
            selectedResultOS: root.__row(__leftResults, root.__osSelection) || ({})
            onGeneratePdfReport: outputs => {
                root.generatePdfReport(Rules.reportChoice(root.__odSelection, root.__osSelection, root.__useSubjRefr,
                                                          Rules.sectionChoice(__componentList), outputs))
                // A refused request ends the job at once, from inside the call: the end screen
                // is already shown then.
                if (!stackView.currentItem || stackView.currentItem.isReadyScreenPage !== true) {
                    root.__reportRunning = true
                    stackView.push(loadingComponent)
                }
            }
            reportRunning: root.__reportRunning
            onReportRefused: stackView.push(readyComponent, {
                                                "succeeded": false,
                                                "errorText": HvLanguage.translatedText.Messages.ReportInProgress || ""
                                            })
            onGoToSettingsScreen: root.__openSettings(2)
            onIncrementComponentHeigth: extraHeigth => root.incrementComponentHeigth(extraHeigth)
        }
    }

    Component {
        id: settingsComponent
        SettingsScreen {
            readonly property bool isSettingsScreenPage: true
            configStoreName: root.configStoreName
            configStoreAddress: root.configStoreAddress
            configStoreLogoDir: root.configStoreLogoDir
            configVisualExamHandle1: root.configVisualExamHandle1
            configVisualExamHandle2: root.configVisualExamHandle2
            configCustomMessage: root.configCustomMessage
            configCustomMessageCheck: root.configCustomMessageCheck
            onGoBack: root.__backFromSettings()
            onSendSettings: (StoreName, StoreAddress, StoreLogoDir, visualAcuityHandle1, visualAcuityHandle2,
                             customMessage, customMessageCheck) => root.sendSettings(StoreName, StoreAddress,
                                                                                    StoreLogoDir, visualAcuityHandle1,
                                                                                    visualAcuityHandle2, customMessage,
                                                                                    customMessageCheck)
            onSendStoreLogoDir: StoreLogoDir => root.sendStoreLogoDir(StoreLogoDir)
            onReadSettings: root.readSettings()
        }
    }

    Component {
        id: loadingComponent
        Item {
            id: loadingPdfScreen
            readonly property bool isLoadingScreenPage: true
            // Centred on its text: twice the taller of what stands above and below it.
            readonly property real neededHeight: loadingText.height + 2 * Math.max(60 + root.__topMargin,
                                                                                 30 + cancelBtn.height + 15
                                                                                 + cancelHint.height) + 10
            objectName: "loadingPdfScreen"
            BusyIndicator {
                width: 60
                height: 60
                running: true
                anchors.horizontalCenter: loadingText.horizontalCenter
                anchors.bottom: loadingText.top
                anchors.bottomMargin: root.__topMargin
            }
            Text {
                id: loadingText
                anchors.centerIn: parent
                width: parent.width
                text: HvLanguage.translatedText.Messages.LoadingInd2
                textFormat: Text.PlainText
                color: Colors.slateGray
                font.pixelSize: Sizes.h3FontSize
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            StandardButton {
                id: cancelBtn
                objectName: "cancelBtn"
                width: 260
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: loadingText.bottom
                anchors.topMargin: 30
                text: HvLanguage.translatedText.PatientLog.Cancel
                bkgColor: Colors.lightGray
                // The report goes on; the user may change the sections meanwhile.
                onClicked: stackView.push(customizationComponent)
            }
            Text {
                id: cancelHint
                objectName: "cancelHintText"
                anchors.top: cancelBtn.bottom
                anchors.topMargin: 15
                width: parent.width
                text: HvLanguage.translatedText.Messages.ReportCancelHint
                textFormat: Text.PlainText
                color: Colors.darkGray
                font.pixelSize: Sizes.b2FontSize
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    // The end of the job: ready, or the failure with the job's message.
    Component {
        id: readyComponent
        Item {
            id: pdfScreenReady
            readonly property bool isReadyScreenPage: true
            property bool succeeded: true
            property string errorText: ""
            // The job's tagged lines in the interface language, under a heading that fits them.
            readonly property var outcome: Rules.reportOutcome(errorText, HvLanguage.translatedText)
            // Centred on its button: twice the texts above it (a long failure message).
            readonly property real neededHeight: okButton.height + 2 * (30 + readyTexts.height) + 10
            objectName: "pdfScreenReady"
            Column {
                id: readyTexts
                width: parent.width
                anchors.bottom: okButton.top
                anchors.bottomMargin: 30
                spacing: 10
                Text {
                    objectName: "readyText"
                    width: parent.width
                    text: pdfScreenReady.succeeded ? HvLanguage.translatedText.Messages.PDFReadyMsg
                                                   : pdfScreenReady.outcome.heading
                    textFormat: Text.PlainText
                    color: Colors.slateGray
                    font.pixelSize: Sizes.h3FontSize
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    objectName: "errorText"
                    width: parent.width
                    visible: !pdfScreenReady.succeeded && text.length > 0
                    text: pdfScreenReady.outcome.text
                    textFormat: Text.PlainText
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b2FontSize
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            StandardButton {
                id: okButton
                objectName: "okBtn"
                width: 260
                anchors.centerIn: parent
                text: HvLanguage.translatedText.PatientLog.Ok
                bkgColor: Colors.lightGray
                onClicked: {
                    if (!pdfScreenReady.succeeded && stackView.depth > 1)
                        stackView.pop()
                    else
                        root.closeScreen()
                }
            }
        }
    }
}
