import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global/."
import "qrc:/store/."
import "ShellTestUtils.js" as Utils

// The developer settings page against the fake controller: switches sent one call a click and
// set back by the device's state, and the update folder row's two states.
TestCase {
    id: testCase
    name: "Developer"
    when: windowShown
    width: 800
    height: 700

    function shadow(settings) {
        return JSON.stringify({ settings: Object.assign({ save_to_disk: false, serviceMode: false, showHelp: false,
                                                          modelEye: false, updateFolder: "Release" },
                                                        settings || {}) })
    }

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
    }

    function init() {
        MainController.deviceShadow = shadow()
        MainController.settingsSent = true
        MainController.clearCalls()
    }

    function cleanup() {
        ViewportStore.updateScreenType(800, 700)
    }

    function createPage() {
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DevelSettingsPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const page = createTemporaryObject(component, testCase.parent, { width: testCase.width, height: testCase.height })
        verify(page !== null)
        wait(20)
        return page
    }

    function find(item, name) {
        const found = Utils.deepFind(item, name)
        verify(found !== null, "no " + name)
        return found
    }

    function switchOf(page, row) {
        return find(find(page, row).item, "switchBtn")
    }

    function settingCalls() {
        return MainController.calls.filter(c => c.startsWith("updateSettings"))
    }

    readonly property var rows: [
        { row: "saveToDisk", key: "save_to_disk" },
        { row: "serviceMode", key: "serviceMode" },
        { row: "showHelp", key: "showHelp" },
        { row: "modelEye", key: "modelEye" },
    ]

    function test_startState() {
        const page = createPage()
        for (const r of rows)
            compare(switchOf(page, r.row).checked, false, r.row)
        const folder = find(page, "folderInput")
        compare(folder.text, "Release")
        compare(folder.enabled, false)
        compare(settingCalls(), [])
        compare(find(page, "sectionName").text, "Developer settings")
    }

    function test_clickSendsOneCall_data() {
        return rows.map(r => Object.assign({ tag: r.row }, r))
    }

    function test_clickSendsOneCall(data) {
        const page = createPage()
        const sw = switchOf(page, data.row)
        mouseClick(sw)
        compare(settingCalls(), ["updateSettings(" + data.key + ",true)"])
        verify(sw.checked)
        for (const r of rows)
            if (r.row !== data.row)
                compare(switchOf(page, r.row).checked, false, r.row)
        mouseClick(sw)
        compare(settingCalls(), ["updateSettings(" + data.key + ",true)", "updateSettings(" + data.key + ",false)"])
        compare(sw.checked, false)
    }

    function test_deviceStateDecides() {
        const page = createPage()
        const sw = switchOf(page, "serviceMode")
        mouseClick(sw)
        verify(sw.checked)
        // The next state still holds the old value: the switch goes back.
        MainController.deviceShadowUpdated()
        compare(sw.checked, false)
        // A state that turns settings on moves the switches without sending anything.
        MainController.clearCalls()
        MainController.deviceShadow = shadow({ modelEye: true, showHelp: true })
        MainController.deviceShadowUpdated()
        verify(switchOf(page, "modelEye").checked)
        verify(switchOf(page, "showHelp").checked)
        compare(settingCalls(), [])
    }

    function test_notSentTurnsBack() {
        const page = createPage()
        MainController.settingsSent = false
        const sw = switchOf(page, "serviceMode")
        mouseClick(sw)
        compare(settingCalls(), ["updateSettings(serviceMode,true)"])
        compare(sw.checked, false)
        const msg = find(page, "notSentMsg")
        verify(msg.opened)
        compare(find(msg, "secondaryText").text, HvLanguage.translatedText.Messages.SettingNotSentMsg)
        mouseClick(find(msg, "okButton"))
        tryCompare(msg, "visible", false)
        // Sent again once the controller can: the switch follows.
        MainController.settingsSent = true
        mouseClick(sw)
        verify(sw.checked)
    }

    // Opens the folder box and empties it.
    function startEditing(page) {
        const folder = find(page, "folderInput")
        mouseClick(find(page, "folderPressArea"))
        verify(folder.enabled)
        verify(folder.activeFocus)
        folder.selectAll()
        keyClick(Qt.Key_Backspace)
        compare(folder.text, "")
        return folder
    }

    function typeText(text) {
        for (const ch of text)
            keyClick(ch === " " ? Qt.Key_Space : ch)
    }

    function test_folderRefusesCharacters_data() {
        return [
            { tag: "underscore", typed: "Beta_2", shown: "Beta2" },
            { tag: "dot", typed: "Beta.2", shown: "Beta2" },
            { tag: "hyphen", typed: "Beta-2", shown: "Beta2" },
            { tag: "blank", typed: "Beta 2", shown: "Beta2" },
            { tag: "eleventh character", typed: "ABCDEFGHIJK", shown: "ABCDEFGHIJ" },
        ]
    }

    function test_folderRefusesCharacters(data) {
        const page = createPage()
        const folder = startEditing(page)
        typeText(data.typed)
        compare(folder.text, data.shown)
        keyClick(Qt.Key_Return)
        compare(settingCalls(), ["updateSettings(updateFolder,\"" + data.shown + "\")"])
        compare(folder.enabled, false)
    }

    function test_folderReturnOnEmptySendsRelease() {
        const page = createPage()
        const folder = startEditing(page)
        keyClick(Qt.Key_Return)
        compare(settingCalls(), ["updateSettings(updateFolder,\"Release\")"])
        compare(folder.text, "Release")
        compare(folder.enabled, false)
        compare(folder.activeFocus, false)
    }

    function test_folderKeypadEnterSendsOnce() {
        const page = createPage()
        const folder = startEditing(page)
        typeText("Beta2")
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        compare(settingCalls(), ["updateSettings(updateFolder,\"Beta2\")"])
        compare(folder.enabled, false)
        // The page keeps its value until the controller's state is read again.
        compare(page.__updateFolder, "Release")
        compare(folder.text, "Beta2")
    }

    function test_folderThenSwitchSendsBothOnce() {
        const page = createPage()
        const folder = startEditing(page)
        typeText("Beta2")
        mouseClick(find(page, "folderPressArea")) // a press while editing changes nothing
        verify(folder.enabled)
        compare(folder.text, "Beta2")
        mouseClick(switchOf(page, "showHelp"))
        compare(settingCalls(), ["updateSettings(updateFolder,\"Beta2\")", "updateSettings(showHelp,true)"])
        compare(folder.enabled, false)
        verify(switchOf(page, "showHelp").checked)
    }

    function test_folderIncompleteFocusLossSendsNothing() {
        const page = createPage()
        const folder = startEditing(page)
        mouseClick(switchOf(page, "modelEye"))
        compare(settingCalls(), ["updateSettings(modelEye,true)"])
        compare(folder.text, "Release")
        compare(folder.enabled, false)
        // The box opens again on the next press.
        mouseClick(find(page, "folderPressArea"))
        verify(folder.enabled)
        verify(folder.activeFocus)
    }

    function test_backAsksToClose() {
        const page = createPage()
        const closed = Qt.createQmlObject("import QtTest; SignalSpy { signalName: \"closeDevelSettingsScreen\" }",
                                          testCase)
        closed.target = page
        mouseClick(find(page, "backArea"))
        mouseClick(find(page, "sectionName"))
        compare(closed.count, 1)
    }

    function test_columnPlacement_data() {
        return [
            { tag: "medium", width: 800, centred: true },
            { tag: "large", width: 1200, centred: false },
        ]
    }

    function test_columnPlacement(data) {
        ViewportStore.updateScreenType(data.width, 700)
        const page = createPage()
        page.width = data.width
        const container = find(page, "container")
        tryVerify(() => container.width === Sizes.develSettingsColumnMaximumWidth)
        const free = data.width - 2 * Sizes.lateralPadding - container.width
        tryCompare(container, "x", data.centred ? free / 2 : 0)
    }
}
