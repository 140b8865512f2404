import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/components/Screening"
import "qrc:/components/Screening/ScreeningRules.js" as Rules
import "../qml/ShellTestUtils.js" as Utils

// The screening road on the real controller against a simulated device: connected and
// synchronised, screening switched on by the device, a result card opens its screening results,
// a custom guideline made and a cut-off edited in the screening settings (created as the menu
// pushes them) change the results at once, and the device receives the new configuration.
TestCase {
    id: testCase
    name: "E2EScreeningScreens"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    Component {
        id: controllerComponent
        ScreeningController {
            width: 360
            height: 450
        }
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function liveRow(list, mac) {
        let found = null
        tryVerify(() => {
            found = Utils.deepFind(list, "device_" + mac)
            return found !== null && found.index >= 0
        }, 10000, "no row of " + mac)
        return found
    }

    // The screening configuration the device holds now.
    function deviceConfig() {
        const reply = E2E.control({ "cmd": "getState" })
        return reply.state ? reply.state.screening_cfg : undefined
    }

    function deviceRefraction(guidelineId) {
        const cfg = deviceConfig()
        if (!cfg || !cfg.refraction)
            return null
        const list = cfg.refraction.guidelines || []
        for (const g of list) {
            if (g.id === guidelineId)
                return g
        }
        return null
    }

    // Scrolls the category page's risk-factor list until `item` shows whole.
    function scrollIntoView(item) {
        let view = item.parent
        while (view && view.objectName !== "riskFactorsView")
            view = view.parent
        verify(view !== null, "not in the risk-factor list")
        const flick = view.contentItem
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        if (top < flick.contentY || top + item.height > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(top, flick.contentHeight - flick.height))
        waitForRendering(view)
    }

    function typeInto(row, field, text, beforeReturn) {
        const box = find(row, field + "Rectangle")
        scrollIntoView(box)
        mouseClick(box)
        verify(find(row, field + "Input").activeFocus)
        for (const k of text)
            keyClick(k)
        if (beforeReturn)
            beforeReturn()
        keyClick(Qt.Key_Return)
    }

    // The last screening run of the records page that has finished.
    property int finishedRun: -1
    Connections {
        target: screeningController
        function onFinished(runId) { testCase.finishedRun = runId }
    }

    // The records page's batch marks once its latest run has finished, as the rows show them.
    function settledMarks(records) {
        tryVerify(() => records.__runId >= 0 && finishedRun === records.__runId && !records.__screeningLoading
                  && records.__myDeviceRecords.count > 0, 10000, "the records page's screening run did not finish")
        const model = records.__myDeviceRecords
        const marks = []
        for (let i = 0; i < model.count; ++i)
            marks.push(model.get(i).screeningPassed)
        return marks
    }

    // The refills of the records page that are to screen their rows, counted as each begins (the
    // page decides whether a refill screens before it asks the list for its rows).
    property var recordsPage: null
    property int screeningRefills: 0
    Connections {
        target: MainController.patientLogModel
        function onQueryStarted() {
            if (testCase.recordsPage !== null && testCase.recordsPage.__screenAfterQuery)
                ++testCase.screeningRefills
        }
    }

    // For each local change of the configuration, whether the records page began a screening
    // refill on it itself: this handler runs before the page's, the check after both. A run
    // the page started earlier may still be waiting for its rows (a device report reloads the
    // list from the database), so the page's run id says nothing here; the refill does.
    property var ownRuns: []
    Connections {
        target: ZvScreening
        function onConfigChanged(isShadow) {
            if (isShadow || testCase.recordsPage === null)
                return
            const before = testCase.screeningRefills
            Qt.callLater(() => testCase.ownRuns.push(testCase.screeningRefills > before))
        }
    }

    SignalSpy {
        id: databaseSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    function test_cutoffEditReachesResultsAndDevice() {
        HvLanguage.updateLanguage("EN")
        // The patient database as the main document prepares it at start.
        MainController.loadDatabase()
        databaseSpy.wait(10000)
        const make = (url) => {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            return createTemporaryObject(component, testCase.parent, {
                "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
                "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        }
        // The patient log's records page, under the device section that the test drives.
        const records = make("qrc:/navigation_sections/PatientLogSection.qml").currentItem
        compare(records.__title, "RecordsPage")
        const section = make("qrc:/navigation_sections/MyDeviceSection.qml")
        const discovery = section.currentItem

        // Connect the device found by the page's scan.
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        mouseClick(liveRow(find(discovery, "nearbyDevicesList"), mac))
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)

        // The device turns screening on; the page follows its state.
        E2E.control({ "cmd": "setState", "state": { "settings": Object.assign(deviceSettings(), { "screening_mode": true }) } })
        E2E.control({ "cmd": "pushShadow", "socket": "ui" })
        tryVerify(() => section.currentItem.__screeningEnabled === true, 10000, "screening not on")

        // Synchronised: the device's results are cards with their screening mark.
        let card = null
        tryVerify(() => {
            const cards = Utils.deepFindAll(section.currentItem, "resultsCard").filter(c => c.visible)
            card = cards.length > 0 ? cards[0] : null
            return card !== null && find(card, "screeningResultBtn").visible
        }, 20000, "no result card with its screening mark")
        tryVerify(() => MainController.getIsDbSynced(), 20000, "not synchronised")
        // The records page screens its series too.
        tryVerify(() => records.__screeningEnabled, 10000, "screening not on in the records page")
        // The device's one series fails the built-in guideline (myopia).
        compare(settledMarks(records), [false])

        // The card opens its screening results.
        mouseClick(find(card, "screeningResultBtn"))
        tryVerify(() => section.currentItem && Utils.typeName(section.currentItem) === "ScreeningResultsPage", 5000)
        const page = section.currentItem
        tryVerify(() => !section.busy, 5000)
        const pane = find(page, "refractionPane")
        verify(page.__screeningEnabled)
        verify(page.deviceConnected)

        // The screening settings as the menu pushes them from this page's top bar.
        const settings = createTemporaryObject(controllerComponent, testCase.parent, {
            "x": 600, "y": 200,
            "screeningEnabled": Qt.binding(() => page.__screeningEnabled),
            "serialNumber": page.serialNumber })
        settings.screeningConfigurationChanged.connect(enabled => page.header.menu.screeningConfigurationChanged(enabled))
        settings.stackView.currentItem.changeScreeningPage(1)
        tryVerify(() => settings.stackView.depth === 2 && !settings.stackView.busy, 5000)
        const category = settings.stackView.currentItem

        // A custom guideline: the pane follows it and the device receives it.
        const combo = find(category, "guidelineCombo")
        combo.currentIndex = combo.count - 1
        const addMsg = find(category, "addMsg")
        tryCompare(addMsg, "visible", true)
        mouseClick(find(addMsg, "okButton"))
        const guidelineId = ZvScreening.selectedGuidelineId("refraction")
        verify(guidelineId.indexOf("refraction_custom_") === 0, guidelineId)
        tryVerify(() => deviceRefraction(guidelineId) !== null, 10000, "the device has not received the new guideline")
        const blocks = find(pane, "riskFactorBlocks")
        compare(blocks.count, 5)
        compare(find(blocks.itemAt(0), "blockCutoff").text, "> 0.00 D")
        // Every cut-off at zero: the series fails the new guideline too.
        compare(settledMarks(records), [false])

        // Both cut-offs of hyperopia edited, in German with a decimal comma: the pane shows the
        // applied one at once.
        waitForRendering(category)
        HvLanguage.updateLanguage("DE")
        let row = find(category, "riskFactorRow0")
        compare(row.id, "hyperopia")
        typeInto(row, "cutoffUpper", "5,00")
        row = find(category, "riskFactorRow0")
        typeInto(row, "cutoffLower", "4,0")
        HvLanguage.updateLanguage("EN")
        const applied = Rules.selectCutoff({ "ageCutoffMonths": 60, "cutoffLower": 4, "cutoffUpper": 5 }, pane.patientAge)
        compare(find(find(pane, "riskFactorBlocks").itemAt(0), "blockCutoff").text,
                "> " + Rules.formatFixed(applied, 2) + " D")
        const stored = ZvScreening.riskFactors("refraction", guidelineId)[0]
        compare([stored.cutoffUpper, stored.cutoffLower], [5, 4])
        compare(settledMarks(records), [false])

        // The cut-offs of the risk factors the series triggers widened one by one: its mark in
        // the records page turns to passed with the last of them, without a reload.
        const widened = [["myopia", "-9"], ["astigmatism", "9"], ["anisometropia", "9"]]
        for (let i = 0; i < widened.length; ++i) {
            const failing = find(pane, "block_" + widened[i][0])
            verify(find(failing, "failIcon").visible, widened[i][0] + " does not fail")
            for (const field of ["cutoffUpper", "cutoffLower"]) {
                row = find(category, "riskFactorRow" + (i + 1))
                compare(row.id, widened[i][0])
                recordsPage = records
                ownRuns = []
                // The lower cut-off is entered while the list is read again from the database,
                // as after the device's report of the upper one.
                typeInto(row, field, widened[i][1], field === "cutoffLower" ? () => records.loadDatabase() : null)
                tryVerify(() => ownRuns.length > 0, 5000, "no configuration change")
                recordsPage = null
                verify(ownRuns.every(own => own), "the records page did not screen again on the edit")
            }
            verify(!find(find(pane, "block_" + widened[i][0]), "failIcon").visible, widened[i][0] + " still fails")
            compare(settledMarks(records), [i === widened.length - 1])
        }
        // The row shows it (once the rows of the earlier fills have faded out).
        const list = find(records, "recordsList")
        tryVerify(() => {
            const cells = Utils.deepFindAll(list, "screeningCell").filter(c => c.visible)
            return cells.length === 1 && cells[0].screeningPassed
        }, 5000, "the row does not show the passed mark")

        // The device holds the edited configuration ("newSettings" with its screening_cfg).
        tryVerify(() => {
            const g = deviceRefraction(guidelineId)
            return g !== null && g.riskFactors[0].cutoffUpper === 5 && g.riskFactors[0].cutoffLower === 4
                    && g.riskFactors[3].cutoffUpper === 9 && g.riskFactors[3].cutoffLower === 9
        }, 10000, "the device has not received the edited cut-offs")

        // Back on the connected page, the cards judge by the edited guideline.
        mouseClick(find(page.header, "backButton"))
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 5000)
        compare(ZvScreening.selectedGuidelineId("refraction"), guidelineId)
        compare(E2E.violations(), [])
    }

    // The settings object the simulator's profile starts with.
    function deviceSettings() {
        const reply = E2E.control({ "cmd": "getState" })
        return reply.state && reply.state.settings ? reply.state.settings : {}
    }
}
