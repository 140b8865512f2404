import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The login road on the real controller and a fresh data folder: the first start sets a PIN
// through the set-up screens, a new window asks for it, and the controller's lock-out after
// four refusals outlives the pages and the controller.
TestCase {
    id: testCase
    name: "E2ELogin"
    when: windowShown

    property var window: null

    function openWindow() {
        const component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { width: 900, height: 900 })
        verify(window !== null)
        window.visible = true
        tryCompare(window, "active", true)
        return section()
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
    }

    function section() {
        const stack = find(window, "stack")
        const s = stack.currentItem
        compare(Utils.typeName(s), "LoginSection")
        return s
    }

    function find(root, name) {
        let found = null
        tryVerify(() => (found = Utils.deepFind(root, name)) !== null, 5000, "no " + name)
        return found
    }

    function step(page) {
        const stack = find(page, "stackView")
        return stack.currentItem
    }

    function passNotice(page, name) {
        const notice = step(page)
        compare(notice.objectName, name)
        find(notice, "countdownTimer").interval = 1
        const button = find(notice, "understoodBtn")
        tryCompare(button, "counterTriggered", true)
        mouseClick(button)
    }

    // Typing into a field of the application window (key events of the test go to its own
    // window): the field's text, which the field reports as after a key.
    function typeInto(root, fieldName, text) {
        const field = find(find(root, fieldName), "passwordField")
        mouseClick(field)
        field.text = text
    }

    function test_1_firstStartSetsThePin() {
        verify(!MainController.checkifLoginFileExists())
        const s = openWindow()
        const page = s.currentItem
        compare(page.__title, "ResetLoginCodePage")
        const notice = step(page)
        compare(notice.objectName, "instrucctionPage1")
        compare(find(notice, "countDownText").text, "15")
        passNotice(page, "instrucctionPage1")

        const pinStep = step(page)
        compare(pinStep.objectName, "introduceCodePage")
        typeInto(pinStep, "passwordInput", "2468")
        typeInto(pinStep, "retypePasswordInput", "2468")
        mouseClick(find(pinStep, "okBtn"))
        const second = step(page)
        compare(second.objectName, "instrucctionPage2")
        verify(MainController.checkifLoginFileExists())
        verify(/^[0-9A-F]{12}$/.test(find(second, "recoveryCodePaneContainer").text))
        passNotice(page, "instrucctionPage2")
        compare(s.currentItem.__title, "LoginPage")
    }

    function test_2_newWindowAsksForThePinAndLocks() {
        let s = openWindow()
        let page = s.currentItem
        compare(page.__title, "LoginPage")
        const msg = find(page, "loginErrorMsg")
        const button = find(page, "loginButton")
        typeInto(page, "passwordInput", "1357")
        for (let i = 0; i < 3; ++i) {
            mouseClick(button)
            tryCompare(msg, "opened", true)
            mouseClick(find(msg, "okButton"))
            tryCompare(msg, "visible", false)
        }
        mouseClick(button)
        const lock = find(page, "lockOutCounterText")
        verify(lock.visible)
        verify(/^Try again in (29|30) seconds$/.test(lock.text), lock.text)
        compare(msg.opened, false)
        compare(button.enabled, false)

        // "Forgot password?" and Back: both pages show the lock the controller keeps.
        mouseClick(find(page, "forgotPasswordArea"))
        page = s.currentItem
        compare(page.__title, "RecoveryPage")
        verify(find(page, "lockOutCounterText").visible)
        compare(find(page, "okBtn").enabled, false)
        mouseClick(find(page, "backBtn"))
        page = s.currentItem
        compare(page.__title, "LoginPage")
        verify(find(page, "lockOutCounterText").visible)
        compare(find(page, "loginButton").enabled, false)

        // The right PIN is refused untested while the lock lasts, in this controller and in a new one.
        verify(!MainController.checkPIN("2468"))
        verify(E2E.lockSecondsOfANewController() > 0)
        verify(MainController.loginLockRemainingSeconds() > 0)
    }
}
