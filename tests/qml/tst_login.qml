import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/store/."
import "qrc:/screens/LoginPage/LoginRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The login section and its pages against the fake controller, English texts loaded. The
// countdowns are driven tick by tick (their timers stopped) where the count matters.
TestCase {
    id: testCase
    name: "Login"
    when: windowShown
    width: 900
    height: 900

    ListModel { id: languageOptions }

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
    }

    function init() {
        MainController.loginFileExists = true
        MainController.correctPin = "1234"
        MainController.recoveryCode = "0123456789AB"
        MainController.lockRemaining = 0
        MainController.lastLoginText = ""
        MainController.clearCalls()
    }

    function create(url, properties) {
        const component = Qt.createComponent(url)
        compare(component.status, Component.Ready, component.errorString())
        const all = Object.assign({ language: "EN", languageOptions: languageOptions,
                                    width: testCase.width, height: testCase.height }, properties || {})
        const item = createTemporaryObject(component, testCase.parent, all)
        verify(item !== null)
        return item
    }

    function section() {
        return create("qrc:/navigation_sections/LoginSection.qml")
    }

    function find(item, name) {
        const found = Utils.deepFind(item, name)
        verify(found !== null, "no " + name)
        return found
    }

    function count(prefix) {
        return MainController.calls.filter(c => c.startsWith(prefix)).length
    }

    // Types into a PIN or code field as the user would: the field's text, reported by its signal.
    function type(field, text) {
        find(field, "passwordField").text = text
    }

    // One tick of a stopped countdown timer.
    function tick(timer, times) {
        timer.stop()
        for (let i = 0; i < (times || 1); ++i)
            timer.triggered()
    }

    function closeMessage(msg) {
        verify(msg.opened)
        mouseClick(find(msg, "okButton"))
        tryCompare(msg, "visible", false)
    }

    // The set-up page's current step.
    function step(page) {
        return find(page, "stackView").currentItem
    }

    function passNotice(page) {
        const notice = step(page)
        tick(find(notice, "countdownTimer"), 16)
        mouseClick(find(notice, "understoodBtn"))
    }

    // Past the shown notice to the step after it.
    function next(page) {
        passNotice(page)
        return step(page)
    }

    function test_rules_data() {
        return [
            { tag: "three letters", a: "abc", b: "abc", outcome: "short" },
            { tag: "three letters in blanks", a: " abc ", b: " abc ", outcome: "short" },
            { tag: "second empty", a: "abcd", b: "", outcome: "short" },
            { tag: "letter case", a: "abcd", b: "abcD", outcome: "mismatch" },
            { tag: "leading blank", a: " abcd", b: "abcd", outcome: "mismatch" },
            { tag: "trailing no-break space", a: "abcd\u00a0", b: "abcd", outcome: "mismatch" },
            { tag: "equal", a: "abcd", b: "abcd", outcome: "ok" },
            { tag: "equal with blanks", a: " ab cd ", b: " ab cd ", outcome: "ok" },
        ]
    }

    function test_rules(data) {
        compare(Rules.pinStepOutcome(data.a, data.b), data.outcome)
        compare(Rules.pinStepLongEnough(data.a, data.b), data.outcome !== "short")
    }

    function test_firstStartAsksOnceAndShowsTheFirstNotice() {
        MainController.loginFileExists = false
        const s = section()
        compare(count("checkifLoginFileExists"), 1)
        compare(s.currentItem.__title, "ResetLoginCodePage")
        compare(step(s.currentItem).objectName, "instrucctionPage1")
        compare(count("generatePUK"), 0)
    }

    function test_startWithALoginShowsTheLoginPage() {
        const s = section()
        compare(count("checkifLoginFileExists"), 1)
        compare(s.currentItem.__title, "LoginPage")
        verify(find(s.currentItem, "passwordField").activeFocus)
        compare(find(s.currentItem, "lockOutCounterText").visible, false)
    }

    function test_noticeActsFromTheSixteenthTick() {
        const page = create("qrc:/screens/LoginPage/ResetLoginCodePage.qml")
        const notice = step(page)
        const timer = find(notice, "countdownTimer")
        const button = find(notice, "understoodBtn")
        const number = find(notice, "countDownText")
        verify(timer.running)
        compare(number.text, "15")
        tick(timer, 15)
        compare(number.text, "0")
        verify(number.visible)
        compare(String(button.bkgColor), String(Colors.lightGray))
        mouseClick(button)
        compare(step(page), notice)
        tick(timer)
        compare(number.visible, false)
        compare(String(button.bkgColor), String(Colors.hvOrange))
        mouseClick(button)
        compare(step(page).objectName, "introduceCodePage")
    }

    function test_pinStep_data() {
        return [
            { tag: "too short", a: "abc", b: "abc", color: "hvGray", message: "", puk: 0 },
            { tag: "letter case", a: "abcd", b: "abcD", color: "hvOrange", message: "mismatchMsg", puk: 0 },
            { tag: "leading blank", a: " abcd", b: "abcd", color: "hvOrange", message: "mismatchMsg", puk: 0 },
            { tag: "not saved", a: "abcd", b: "abcd", code: "", color: "hvOrange", message: "notSavedMsg", puk: 1 },
            { tag: "stored", a: "abcd", b: "abcd", color: "hvOrange", message: "", puk: 1, next: true },
        ]
    }

    function test_pinStep(data) {
        if (data.code !== undefined)
            MainController.recoveryCode = data.code
        const page = create("qrc:/screens/LoginPage/ResetLoginCodePage.qml")
        const pinStep = next(page)
        compare(pinStep.objectName, "introduceCodePage")
        verify(find(find(pinStep, "passwordInput"), "passwordField").activeFocus)
        type(find(pinStep, "passwordInput"), data.a)
        type(find(pinStep, "retypePasswordInput"), data.b)
        const ok = find(pinStep, "okBtn")
        compare(String(ok.bkgColor), String(Colors[data.color]))
        MainController.clearCalls()
        mouseClick(ok)
        compare(count("generatePUK"), data.puk)
        for (const name of ["mismatchMsg", "notSavedMsg"])
            compare(find(page, name).opened, name === data.message, name)
        if (data.puk)
            compare(MainController.lastLoginText, data.a) // the first entry as typed
        if (data.next) {
            const notice = step(page)
            compare(notice.objectName, "instrucctionPage2")
            compare(find(notice, "recoveryCodePaneContainer").text, "0123456789AB")
            compare(find(notice, "passwordText").text, "0123456789AB")
            // Shown read-only: no editable input and no claim on the focus.
            compare(find(notice, "passwordField").visible, false)
            compare(find(notice, "passwordField").activeFocus, false)
            compare(find(notice, "passwordText").activeFocus, false)
            compare(count("generatePUK"), 1) // the notice itself does not store
            // The code reaches the clipboard by its copy button and by Ctrl+C.
            const copyBtn = find(notice, "copyBtn")
            verify(copyBtn.visible)
            compare(copyBtn.Accessible.name, "Copy to clipboard")
            TestSupport.setClipboardText("")
            mouseClick(copyBtn)
            compare(TestSupport.clipboardText(), "0123456789AB")
            TestSupport.setClipboardText("")
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(TestSupport.clipboardText(), "0123456789AB")
            compare(find(notice, "passwordText").text, "0123456789AB")
            const finished = signalSpy(page, "finishedProcess")
            mouseClick(find(notice, "understoodBtn"))
            compare(finished.count, 0)
            tick(find(notice, "countdownTimer"), 16)
            mouseClick(find(notice, "understoodBtn"))
            compare(finished.count, 1)
            return
        }
        if (data.message)
            closeMessage(find(page, data.message))
        compare(step(page), pinStep)
    }

    // A keyboard user types the PIN, Tab, its repetition, Return-free OK: the keys after Tab
    // land in the repetition, Backtab goes back to the first field.
    function test_tabToTheRepetition() {
        const page = create("qrc:/screens/LoginPage/ResetLoginCodePage.qml")
        const pinStep = next(page)
        const first = find(find(pinStep, "passwordInput"), "passwordField")
        const second = find(find(pinStep, "retypePasswordInput"), "passwordField")
        verify(first.activeFocus)
        keySequence("a,b,c,d")
        keyClick(Qt.Key_Tab)
        verify(second.activeFocus)
        keySequence("a,b,c,d")
        compare([first.text, second.text], ["abcd", "abcd"])
        compare(String(find(pinStep, "okBtn").bkgColor), String(Colors.hvOrange))
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(first.activeFocus)
        keyClick(Qt.Key_E)
        compare([first.text, second.text], ["abcde", "abcd"])
    }

    function test_backClearsTheEntries() {
        const page = create("qrc:/screens/LoginPage/ResetLoginCodePage.qml")
        let pinStep = next(page)
        type(find(pinStep, "passwordInput"), "abcd")
        type(find(pinStep, "retypePasswordInput"), "abcd")
        mouseClick(find(pinStep, "backBtn"))
        const notice = step(page)
        compare(notice.objectName, "instrucctionPage1")
        compare(find(notice, "countDownText").text, "15") // a fresh notice
        pinStep = next(page)
        const ok = find(pinStep, "okBtn")
        compare(String(ok.bkgColor), String(Colors.hvGray))
        mouseClick(ok)
        compare(count("generatePUK"), 0)
        compare(find(page, "mismatchMsg").opened, false)
        compare(step(page), pinStep)
    }

    function signalSpy(target, name) {
        const spy = Qt.createQmlObject("import QtTest; SignalSpy {}", testCase)
        spy.target = target
        spy.signalName = name
        return spy
    }

    function test_refusalsThenTheControllersLock() {
        const page = create("qrc:/screens/LoginPage/LoginPage.qml")
        const login = signalSpy(page, "login")
        const msg = find(page, "loginErrorMsg")
        const button = find(page, "loginButton")
        const text = find(page, "lockOutCounterText")
        type(find(page, "passwordInput"), "9999")
        for (let i = 0; i < 3; ++i) {
            mouseClick(button)
            closeMessage(msg)
        }
        compare(count("checkPIN"), 3)
        MainController.lockRemaining = 30 // the controller locks at the fourth refusal
        mouseClick(button)
        compare(msg.opened, false)
        verify(text.visible)
        compare(text.text, "Try again in 30 seconds")
        compare(button.enabled, false)
        compare(String(button.bkgColor), String(Colors.lightGray))
        compare(find(page, "passwordField").text, "")
        // Locked: neither the button nor Enter asks again, even with the right PIN.
        type(find(page, "passwordInput"), "1234")
        MainController.clearCalls()
        mouseClick(button)
        find(page, "passwordField").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(count("checkPIN"), 0)
        const timer = find(page, "lockoutTimer")
        verify(timer.running)
        tick(timer, 30)
        compare(text.text, "Try again in 0 seconds")
        MainController.lockRemaining = 0
        tick(timer)
        compare(text.visible, false)
        verify(button.enabled)
        compare(String(button.bkgColor), String(Colors.darkGray))
        keyClick(Qt.Key_Return)
        compare(login.count, 1)
    }

    // After "wrong PIN" and OK the field is empty: the right PIN typed then is read alone, not
    // appended to the refused one.
    function test_refusedPinIsEmptied() {
        const page = create("qrc:/screens/LoginPage/LoginPage.qml")
        const login = signalSpy(page, "login")
        const input = find(page, "passwordField")
        mouseClick(input)
        for (const c of "9999")
            keyClick(c)
        keyClick(Qt.Key_Return)
        closeMessage(find(page, "loginErrorMsg"))
        compare(input.text, "")
        tryVerify(() => input.activeFocus)
        for (const c of "1234")
            keyClick(c)
        keyClick(Qt.Key_Return)
        compare(login.count, 1)
        compare(count("checkPIN"), 2)
    }

    function test_aPageCreatedDuringALockShowsIt_data() {
        return [
            { tag: "login page", url: "qrc:/screens/LoginPage/LoginPage.qml", button: "loginButton" },
            { tag: "recovery page", url: "qrc:/screens/LoginPage/RecoveryPage.qml", button: "okBtn" },
        ]
    }

    function test_aPageCreatedDuringALockShowsIt(data) {
        MainController.lockRemaining = 12
        const page = create(data.url)
        const text = find(page, "lockOutCounterText")
        verify(text.visible)
        compare(text.text, "Try again in 12 seconds")
        compare(find(page, data.button).enabled, false)
        compare(String(find(page, data.button).bkgColor), String(Colors.lightGray))
        tick(find(page, "lockoutTimer"), 2)
        compare(text.text, "Try again in 10 seconds")
    }

    function test_lockSurvivesForgotPasswordAndBack() {
        const s = section()
        MainController.lockRemaining = 25
        mouseClick(find(s.currentItem, "forgotPasswordArea"))
        compare(s.currentItem.__title, "RecoveryPage")
        verify(find(s.currentItem, "lockOutCounterText").visible)
        mouseClick(find(s.currentItem, "backBtn"))
        compare(s.currentItem.__title, "LoginPage")
        compare(find(s.currentItem, "lockOutCounterText").text, "Try again in 25 seconds")
    }

    function test_recoveryCodePassedOnUnchanged() {
        const page = create("qrc:/screens/LoginPage/RecoveryPage.qml")
        const accepted = signalSpy(page, "okButtonClicked")
        const field = find(page, "recoveryCodeInput")
        verify(find(field, "passwordField").activeFocus)
        keyClick(Qt.Key_Return) // Enter checks nothing
        compare(count("checkPUK"), 0)
        type(field, "0123456789ab")
        mouseClick(find(page, "okBtn"))
        const msg = find(page, "recoveryErrorMsg")
        closeMessage(msg)
        type(field, "  0123456789AB ")
        mouseClick(find(page, "okBtn"))
        compare(MainController.lastLoginText, "  0123456789AB ")
        compare(accepted.count, 1)
        compare(msg.opened, false)
    }

    function test_recoveryLeadsToTheSetUp() {
        const s = section()
        mouseClick(find(s.currentItem, "forgotPasswordArea"))
        type(find(s.currentItem, "recoveryCodeInput"), "0123456789AB")
        mouseClick(find(s.currentItem, "okBtn"))
        compare(s.currentItem.__title, "ResetLoginCodePage")
        const page = s.currentItem
        const pinStep = next(page)
        type(find(pinStep, "passwordInput"), "5678")
        type(find(pinStep, "retypePasswordInput"), "5678")
        mouseClick(find(pinStep, "okBtn"))
        passNotice(page)
        compare(s.currentItem.__title, "LoginPage")
        const login = signalSpy(s, "login")
        type(find(s.currentItem, "passwordInput"), "5678")
        mouseClick(find(s.currentItem, "loginButton"))
        compare(login.count, 1)
    }

    // Closing a message gives the keyboard back to the field the user was typing in: typing
    // and Return go on without a click into it.
    function test_focusReturnsAfterAMessage_data() {
        return [
            { tag: "login", url: "qrc:/screens/LoginPage/LoginPage.qml", field: "passwordInput",
              button: "loginButton", msg: "loginErrorMsg" },
            { tag: "recovery", url: "qrc:/screens/LoginPage/RecoveryPage.qml", field: "recoveryCodeInput",
              button: "okBtn", msg: "recoveryErrorMsg" },
            { tag: "PIN set-up, first field", url: "qrc:/screens/LoginPage/ResetLoginCodePage.qml",
              field: "passwordInput", button: "okBtn", msg: "mismatchMsg" },
            { tag: "PIN set-up, second field", url: "qrc:/screens/LoginPage/ResetLoginCodePage.qml",
              field: "retypePasswordInput", button: "okBtn", msg: "mismatchMsg" },
        ]
    }

    function test_focusReturnsAfterAMessage(data) {
        const page = create(data.url)
        const setUp = data.msg === "mismatchMsg"
        const scope = setUp ? next(page) : page
        if (setUp) {
            type(find(scope, "passwordInput"), "abcd")
            type(find(scope, "retypePasswordInput"), "abcx")
        } else {
            type(find(scope, data.field), "9999")
        }
        const input = find(find(scope, data.field), "passwordField")
        mouseClick(input)
        verify(input.activeFocus)
        mouseClick(find(scope, data.button))
        const msg = find(page, data.msg)
        verify(msg.opened)
        closeMessage(msg)
        tryVerify(() => input.activeFocus)
        // A refused PIN is gone; the other fields keep what was typed, to be mended.
        const typed = input.text
        if (data.tag === "login")
            compare(typed, "")
        keyClick(Qt.Key_Backspace)
        keyClick("7")
        compare(input.text.length, Math.max(typed.length, 1))
        verify(input.text.indexOf("7") >= 0, input.text)
        if (data.tag === "login") {
            MainController.correctPin = input.text
            const login = signalSpy(page, "login")
            keyClick(Qt.Key_Return)
            compare(login.count, 1)
        }
    }

    function test_eyeRevealsOnlyWhilePressed() {
        const page = create("qrc:/screens/LoginPage/LoginPage.qml")
        const input = find(page, "passwordInput")
        const field = find(input, "passwordField")
        const eye = find(input, "passwordVisulization")
        compare(field.echoMode, TextInput.Password)
        mousePress(eye)
        compare(field.echoMode, TextInput.Normal)
        mouseRelease(eye)
        compare(field.echoMode, TextInput.Password)
        // Dragged off and released elsewhere: masked all the same.
        mousePress(eye)
        mouseMove(page, 10, 10)
        mouseRelease(page, 10, 10)
        compare(field.echoMode, TextInput.Password)
    }

    function test_languageChoiceIsRelayed() {
        const s = section()
        const relayed = signalSpy(s, "languageSelectedChanged")
        // Before the first frame the menu is not made; its button stands in and makes it.
        const bar = s.currentItem.header
        compare(bar.menu, null)
        const standIn = find(bar, "menuButtonStandIn")
        verify(standIn.visible)
        mouseClick(standIn)
        const menu = find(s.currentItem, "hamburgerMenu")
        verify(bar.menu === menu)
        verify(menu.paneOpen)
        compare(menu.page, ENUMS.LOGIN_PAGE)
        compare(standIn.visible, false)
        menu.languageSelectedChanged("DE")
        compare(relayed.count, 1)
        compare(relayed.signalArguments[0][0], "DE")
        compare(s.currentItem.__title, "LoginPage")
    }

    function test_menuMadeOnceTheFirstFrameShows() {
        const page = create("qrc:/screens/LoginPage/ResetLoginCodePage.qml")
        compare(page.header.menu, null)
        ViewportStore.firstFrameShown = true
        try {
            tryVerify(() => page.header.menu !== null)
            compare(page.header.menu.paneOpen, false)
            compare(page.header.menu.language, "EN")
            // A page made afterwards makes its menu at once, and relays its language choice.
            const later = create("qrc:/screens/LoginPage/LoginPage.qml")
            const relayed = signalSpy(later.header, "languageSelectedChanged")
            tryVerify(() => later.header.menu !== null)
            later.header.menu.languageSelectedChanged("FR")
            compare(relayed.count, 1)
            compare(relayed.signalArguments[0][0], "FR")
        } finally {
            ViewportStore.firstFrameShown = false
        }
    }

    function test_cardWidthBounds_data() {
        return [
            { tag: "narrow", width: 300, card: 300 },
            { tag: "middle", width: 660, card: 0.8 * (660 - 2 * 20) },
            { tag: "wide", width: 1200, card: 600 },
        ]
    }

    function test_cardWidthBounds(data) {
        const page = create("qrc:/screens/LoginPage/RecoveryPage.qml", { width: data.width })
        compare(find(page, "paneContainer").width, data.card)
        compare(find(page, "paneContainer").height, Sizes.loginPopUpMinimumHeight)
    }
}
