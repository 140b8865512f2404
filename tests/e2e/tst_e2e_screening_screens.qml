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

    function typeInto(row, field, text) {
        mouseClick(find(row, field + "Rectangle"))
        verify(find(row, field + "Input").activeFocus)
        for (const k of text)
            keyClick(k)
        keyClick(Qt.Key_Return)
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
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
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

        // Both cut-offs of hyperopia edited: the pane shows the applied one at once.
        waitForRendering(category)
        let row = find(category, "riskFactorRow0")
        compare(row.id, "hyperopia")
        typeInto(row, "cutoffUpper", "5")
        row = find(category, "riskFactorRow0")
        typeInto(row, "cutoffLower", "4")
        const applied = Rules.selectCutoff({ "ageCutoffMonths": 60, "cutoffLower": 4, "cutoffUpper": 5 }, pane.patientAge)
        compare(find(find(pane, "riskFactorBlocks").itemAt(0), "blockCutoff").text,
                "> " + Rules.formatFixed(applied, 2) + " D")
        const stored = ZvScreening.riskFactors("refraction", guidelineId)[0]
        compare([stored.cutoffUpper, stored.cutoffLower], [5, 4])

        // The device holds the edited configuration ("newSettings" with its screening_cfg).
        tryVerify(() => {
            const g = deviceRefraction(guidelineId)
            return g !== null && g.riskFactors[0].cutoffUpper === 5 && g.riskFactors[0].cutoffLower === 4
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
