import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/Messages"
import "qrc:/components/Loaders"
import "qrc:/components/UI"
import "qrc:/components/HamburgerMenu"

// The common widgets and dialogs with the shipped English texts: what each dialog shows at
// each opening, what its buttons report, the security code, the search bar's signals, the
// toast, the battery symbol and the menu stand-in's entry table.
TestCase {
    id: testCase
    name: "Widgets"
    when: windowShown
    width: 800
    height: 800

    Component { id: pageComponent; Rectangle { width: 300; height: 160; color: "white" } }
    Component { id: buttonComponent; StandardButton { width: 200; text: "Go" } }
    Component { id: messageComponent; Message {} }
    Component { id: loadingComponent; LoadingIndicator {} }
    Component { id: securityComponent; BtSecurityMessage {} }
    Component { id: updateComponent; UpdateMessage {} }
    Component { id: guideComponent; QuickStartMessage { visible: false } }
    Component { id: searchComponent; SearchBarTopNavigation { width: 200; height: 30 } }
    Component { id: toastComponent; AndroidToast { text: "Press back again to exit" } }
    Component { id: batteryComponent; BatteryLevelIndicator {} }
    Component { id: hSeparatorComponent; HorizontalSeparator {} }
    Component { id: vSeparatorComponent; VerticalSeparator {} }
    Component { id: imageComponent; Image {} }
    Component { id: spyComponent; SignalSpy {} }
    ListModel { id: languageOptions }

    readonly property var texts: HvLanguage.translatedText
    // The test case itself is not shown: widgets go on the window's root item.
    readonly property Item host: parent

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
        compare(texts.Messages.RemindLater, "Remind me later") // English really loaded
    }

    // Items below `obj` by objectName; a popup is searched through its content item.
    function find(obj, name) {
        if (!obj)
            return null
        if (obj.objectName === name)
            return obj
        if (obj.children === undefined)
            return obj.contentItem !== undefined ? find(obj.contentItem, name) : null
        for (let i = 0; i < obj.children.length; ++i) {
            const found = find(obj.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, host, { target: target, signalName: signalName })
    }

    function sameColor(a, b, what) {
        verify(Qt.colorEqual(a, b), (what || "") + ": " + a + " is not " + b)
    }

    function open(component, props) {
        const popup = createTemporaryObject(component, host, props || {})
        verify(popup !== null)
        popup.open()
        tryCompare(popup, "opened", true)
        return popup
    }

    // Back into a field the way a user continues typing: focus, cursor at the end.
    function refocus(field) {
        field.forceActiveFocus()
        field.cursorPosition = field.length
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // ---- Standard button

    function test_buttonClicksAndDimming() {
        const button = createTemporaryObject(buttonComponent, host)
        const clicked = spy(button, "clicked")
        compare(button.opacity, 1)
        mousePress(button)
        compare(button.opacity, 0.6)
        mouseRelease(button)
        compare(button.opacity, 1)
        compare(clicked.count, 1)
        // Disabled only looks unavailable: the click still arrives.
        button.disabled = true
        compare(button.opacity, 0.6)
        mouseClick(button)
        compare(clicked.count, 2)
        compare(button.opacity, 0.6)
        button.disabled = false
        button.enabled = false
        mouseClick(button)
        compare(clicked.count, 2)
    }

    function test_buttonShape() {
        const button = createTemporaryObject(buttonComponent, host, { height: 40 })
        compare(button.radius, 20)
        button.height = 50
        compare(button.radius, 25)
        // The label takes fontSize.
        const label = find(button, "buttonLabel")
        compare(label.font.pixelSize, Sizes.h2FontSize)
        button.fontSize = 18
        compare(label.font.pixelSize, 18)
        // A user's own opacity replaces the pressed dimming.
        button.opacity = 1
        mousePress(button)
        compare(button.opacity, 1)
        mouseRelease(button)
    }

    // The raised look is drawn, not left to a style effect: below the fill the page darkens,
    // most at the edge and fading out; the fill's own colour is unchanged.
    function test_buttonCastsAShadow() {
        const page = createTemporaryObject(pageComponent, host)
        const button = createTemporaryObject(buttonComponent, page, { x: 40, y: 40, height: 48 })
        waitForRendering(page)
        const image = grabImage(page)
        const bg = image.pixel(button.x + 100, button.y + 100)
        const fillBottom = button.y + button.height - 6
        const below = image.pixel(button.x + 100, fillBottom + 2)
        const further = image.pixel(button.x + 100, fillBottom + 12)
        verify(Qt.colorEqual(bg, "white"), "page colour " + bg)
        verify(below.r < 0.95 && below.r > 0.6, "just below the fill " + below)
        verify(Qt.colorEqual(further, "white"), "beyond the shadow " + further)
        verify(Qt.colorEqual(image.pixel(button.x + 100, button.y + 24), Colors.hvOrange))
    }

    // ---- Message

    function test_messageLook_data() {
        const ok = Message.Buttons.Ok
        const cancel = Message.Buttons.Cancel
        return [
            { tag: "standard ok", type: Message.Type.Standard, buttons: ok, icon: "", okColor: Colors.hvOrange, cancelColor: null },
            { tag: "warning ok+cancel", type: Message.Type.Warning, buttons: ok | cancel, icon: "WarningPink", okColor: Colors.lightGray, cancelColor: Colors.hvWarning },
            { tag: "error ok", type: Message.Type.Error, buttons: ok, icon: "ErrorRed", okColor: Colors.hvError, cancelColor: null },
            { tag: "warning cancel only", type: Message.Type.Warning, buttons: cancel, icon: "WarningPink", okColor: null, cancelColor: Colors.hvWarning },
            { tag: "None shows both", type: Message.Type.Standard, buttons: Message.Buttons.None, icon: "", okColor: Colors.lightGray, cancelColor: Colors.hvOrange },
            { tag: "no button", type: Message.Type.Error, buttons: 0, icon: "ErrorRed", okColor: null, cancelColor: null },
            // Any other type is drawn as Standard.
            { tag: "bluetooth security", type: Message.Type.BluetoothSecurity, buttons: ok, icon: "", okColor: Colors.hvOrange, cancelColor: null },
            { tag: "unknown 7", type: 7, buttons: ok | cancel, icon: "", okColor: Colors.lightGray, cancelColor: Colors.hvOrange },
        ]
    }

    function test_messageLook(data) {
        const msg = open(messageComponent, { msgType: data.type, standardButtons: data.buttons,
                                             primaryInfo: "Header", secondaryInfo: "" })
        const icon = find(msg, "msgIcon")
        compare(icon.visible, data.icon !== "")
        if (data.icon !== "") {
            compare(String(icon.source), "qrc:/assets/images/" + data.icon + ".svg")
            tryCompare(icon, "status", Image.Ready)
        }
        const okBtn = find(msg, "okButton")
        const cancelBtn = find(msg, "cancelButton")
        compare(okBtn.visible, data.okColor !== null)
        compare(cancelBtn.visible, data.cancelColor !== null)
        if (data.okColor !== null)
            sameColor(okBtn.bkgColor, data.okColor, "OK")
        if (data.cancelColor !== null)
            sameColor(cancelBtn.bkgColor, data.cancelColor, "Cancel")
        compare(find(msg, "primaryText").visible, true)
        compare(find(msg, "secondaryText").visible, false)
        compare(okBtn.text, texts.PatientLog.Ok)
        compare(cancelBtn.text, texts.PatientLog.Cancel)
    }

    function test_messageChoosesAtEveryOpening() {
        const msg = open(messageComponent, { msgType: Message.Type.Error, standardButtons: Message.Buttons.Ok })
        sameColor(find(msg, "okButton").bkgColor, Colors.hvError)
        // open() on an open dialog repeats nothing.
        msg.msgType = Message.Type.Warning
        msg.standardButtons = Message.Buttons.Ok | Message.Buttons.Cancel
        msg.primaryInfo = "New header"
        msg.open()
        sameColor(find(msg, "okButton").bkgColor, Colors.hvError)
        compare(String(find(msg, "msgIcon").source), "qrc:/assets/images/ErrorRed.svg")
        compare(find(msg, "primaryText").text, "New header")
        msg.close()
        tryCompare(msg, "visible", false)
        // Reopened as another type: the choice of that moment.
        msg.msgType = Message.Type.Standard
        msg.open()
        tryCompare(msg, "opened", true)
        compare(find(msg, "msgIcon").visible, false)
        sameColor(find(msg, "okButton").bkgColor, Colors.lightGray)
        sameColor(find(msg, "cancelButton").bkgColor, Colors.hvOrange)
    }

    function test_messageOnlyReports() {
        const msg = open(messageComponent, { standardButtons: Message.Buttons.None })
        const okSpy = spy(msg, "okButtonClicked")
        const cancelSpy = spy(msg, "cancelButtonClicked")
        keyClick(Qt.Key_Escape)
        mouseClick(host, 5, 5)
        compare(msg.visible, true)
        mouseClick(find(msg, "okButton"))
        mouseClick(find(msg, "cancelButton"))
        compare(okSpy.count, 1)
        compare(cancelSpy.count, 1)
        compare(msg.visible, true)
    }

    // ---- Loading indicator

    function test_loadingIndicator() {
        const loading = open(loadingComponent, { info: texts.Messages.LoadingInd1, height: 500, botMargin: 50 })
        const cancelSpy = spy(loading, "cancelButtonClicked")
        const container = find(loading, "spinnerContainer")
        const indicator = find(loading, "indicator")
        const cancelBtn = find(loading, "cancelButton")
        compare(indicator.y, container.height / 4)
        compare(cancelBtn.y + cancelBtn.height, container.height - 50)
        compare(find(loading, "infoText").y, indicator.y + indicator.height)
        compare(find(loading, "infoText").topPadding, 20)
        keyClick(Qt.Key_Escape)
        mouseClick(host, 5, 5)
        mouseClick(cancelBtn)
        compare(cancelSpy.count, 1)
        compare(loading.visible, true)
        compare(cancelBtn.text, "Cancel")
    }

    // ---- Bluetooth security

    function test_securityCodeWithLeadingZero() {
        const dialog = open(securityComponent, { msgType: BtSecurityMessage.Type.Request })
        const okSpy = spy(dialog, "okButtonClicked")
        const field = find(dialog, "securityCode")
        const submit = find(dialog, "okButton")
        compare(submit.text, texts.Messages.Submit)
        compare(submit.opacity, 0.6)
        mouseClick(field)
        typeText("081")
        compare(submit.opacity, 0.6)
        keyClick(Qt.Key_Return)
        mouseClick(submit)
        compare(okSpy.count, 0)
        refocus(field)
        typeText("5")
        compare(field.text, "0815")
        compare(submit.opacity, 1)
        typeText("7a-")
        compare(field.text, "0815") // a fifth digit, letters and signs never arrive
        mouseClick(submit)
        compare(okSpy.count, 1)
        compare(okSpy.signalArguments[0][0], "0815")
        compare(field.text, "")
        compare(submit.opacity, 0.6)
        // Return and Enter submit too, once the field has the focus.
        refocus(field)
        typeText("1000")
        keyClick(Qt.Key_Return)
        typeText("9999")
        keyClick(Qt.Key_Enter)
        compare(okSpy.count, 3)
        compare(okSpy.signalArguments[1][0], "1000")
        compare(okSpy.signalArguments[2][0], "9999")
    }

    // The code is typed at once: the field has the focus as the dialog opens, Return submits a
    // whole code and nothing else, Escape does not close the dialog.
    function test_securityFieldFocusedReturnSubmits() {
        const dialog = open(securityComponent, { msgType: BtSecurityMessage.Type.Request })
        const okSpy = spy(dialog, "okButtonClicked")
        const field = find(dialog, "securityCode")
        tryVerify(() => field.activeFocus)
        keyClick("4")
        keyClick("3")
        keyClick(Qt.Key_Return)
        compare(okSpy.count, 0)
        keyClick(Qt.Key_Escape)
        compare(dialog.visible, true)
        keyClick("2")
        keyClick("1")
        keyClick(Qt.Key_Return)
        compare(okSpy.count, 1)
        compare(okSpy.signalArguments[0][0], "4321")
    }

    function test_securityErrorFormAndBack() {
        const dialog = open(securityComponent, { msgType: BtSecurityMessage.Type.Request })
        const okSpy = spy(dialog, "okButtonClicked")
        const cancelSpy = spy(dialog, "cancelButtonClicked")
        const field = find(dialog, "securityCode")
        mouseClick(field)
        typeText("12")
        // Closed by its owner with a partial code: it is still there next time, Submit dimmed.
        dialog.close()
        tryCompare(dialog, "visible", false)
        dialog.msgType = BtSecurityMessage.Type.Error
        dialog.open()
        tryCompare(dialog, "opened", true)
        const okBtn = find(dialog, "okButton")
        compare(find(dialog, "msgIcon").visible, true)
        compare(find(dialog, "codeContainer").visible, false)
        compare(find(dialog, "cancelButton").visible, false)
        compare(find(dialog, "subheader").text, "WRONG CODE")
        compare(okBtn.text, texts.PatientLog.Ok)
        compare(okBtn.opacity, 1)
        sameColor(okBtn.bkgColor, Colors.hvError)
        sameColor(find(dialog, "header").color, Colors.hvError)
        mouseClick(okBtn)
        compare(okSpy.count, 1)
        compare(okSpy.signalArguments[0][0], "")
        dialog.close()
        tryCompare(dialog, "visible", false)
        dialog.msgType = BtSecurityMessage.Type.Request
        dialog.open()
        tryCompare(dialog, "opened", true)
        compare(field.text, "12")
        compare(okBtn.opacity, 0.6)
        compare(find(dialog, "subheader").text, texts.Messages.BTMsg1)
        compare(find(dialog, "cancelButton").visible, true)
        sameColor(okBtn.bkgColor, Colors.hvOrange)
        sameColor(find(dialog, "cancelButton").bkgColor, Colors.lightGray)
        mouseClick(find(dialog, "cancelButton"))
        compare(cancelSpy.count, 1)
        compare(field.text, "")
        compare(okSpy.count, 1)
    }

    // ---- Search bar

    function test_searchBarSignals() {
        const bar = createTemporaryObject(searchComponent, host, { placeHolderText: "Search devices" })
        const changed = spy(bar, "searchTextChanged")
        const finished = spy(bar, "searchFinished")
        const input = find(bar, "searchBarText")
        const placeholder = find(bar, "placeholder")
        compare(placeholder.visible, true)
        mouseClick(input)
        compare(find(bar, "clearBtnContainer").visible, true)
        compare(placeholder.visible, false)
        sameColor(bar.border.color, Colors.darkGray)
        // Clearing an empty field reports nothing.
        mouseClick(find(bar, "clearButton"))
        compare(changed.count, 0)
        typeText("ab")
        compare(changed.count, 2)
        compare(changed.signalArguments[1][0], "ab")
        mouseClick(find(bar, "clearButton"))
        compare(changed.count, 3)
        compare(changed.signalArguments[2][0], "")
        compare(finished.count, 0)
        verify(input.activeFocus)
        typeText("Z")
        keyClick(Qt.Key_Return)
        verify(finished.count >= 1)
        compare(finished.signalArguments[finished.count - 1][0], "Z")
        compare(find(bar, "clearBtnContainer").visible, false)
        sameColor(bar.border.color, Colors.lightGray)
        compare(placeholder.visible, false)
        // The caller's new text replaces the typed one and is reported; an equal one is not.
        const before = changed.count
        bar.text = "ZV1"
        compare(input.text, "ZV1")
        compare(changed.count, before + 1)
        compare(changed.signalArguments[before][0], "ZV1")
        bar.text = "ZV2"
        bar.text = "ZV2"
        compare(changed.count, before + 2)
        // Typed to a value the caller then hands back: nothing new to report.
        input.forceActiveFocus()
        input.selectAll()
        typeText("ty")
        compare(changed.count, before + 4)
        bar.text = "ty"
        compare(changed.count, before + 4)
    }

    function test_searchBarSizes_data() {
        return [
            { tag: "25", height: 25, font: 12, radius: 12, cross: 7 },
            { tag: "30", height: 30, font: 15, radius: 15, cross: 9 },
        ]
    }

    function test_searchBarSizes(data) {
        const bar = createTemporaryObject(searchComponent, host, { height: data.height })
        compare(bar.__queryFontSize, data.font)
        compare(bar.radius, data.radius)
        compare(bar.__clearBtnHeight, data.cross)
        compare(find(bar, "clearBtnContainer").width, data.height)
    }

    // ---- Update dialog

    function test_updateDialog_data() {
        const T = UpdateMessage.Type
        const m = texts.Messages
        return [
            { tag: "check", type: T.Check, mandatory: false, downloading: false, ok: null, cancel: "Cancel", main: m.UpdateMsg1, panel: false, icon: false },
            { tag: "offer", type: T.Update, mandatory: false, downloading: false, ok: "Update", cancel: "Remind me later", main: m.UpdateMsg3, panel: true, icon: false },
            { tag: "offer mandatory", type: T.Update, mandatory: true, downloading: false, ok: "Update", cancel: null, main: m.UpdateMsg3, panel: true, icon: false },
            { tag: "offer downloading", type: T.Update, mandatory: false, downloading: true, ok: "Update", cancel: null, main: m.UpdateMsg3, panel: true, icon: false },
            { tag: "up to date", type: T.UpToDate, mandatory: false, downloading: false, ok: "Ok", cancel: null, main: m.UpdateMsg2, panel: false, icon: false },
            { tag: "network error", type: T.NetworkError, mandatory: true, downloading: true, ok: "Ok", cancel: null, main: m.UpdateMsg4, info: m.UpdateMsg4_2, panel: false, icon: true },
            { tag: "server error", type: T.ServerError, mandatory: false, downloading: false, ok: "Ok", cancel: null, main: m.UpdateMsg5, info: m.UpdateMsg5_2, panel: false, icon: true },
            { tag: "installing", type: T.Installing, mandatory: false, downloading: false, ok: null, cancel: "Cancel", main: m.UpdateMsg6, info: m.UpdateMsg6_2, panel: false, icon: false },
            { tag: "installing mandatory", type: T.Installing, mandatory: true, downloading: false, ok: null, cancel: null, main: m.UpdateMsg6, info: m.UpdateMsg6_2, panel: false, icon: false },
            { tag: "installing downloading", type: T.Installing, mandatory: false, downloading: true, ok: null, cancel: null, main: m.UpdateMsg6, info: m.UpdateMsg6_2, panel: false, icon: false },
        ]
    }

    function test_updateDialog(data) {
        for (const target of [UpdateMessage.Target.Firmware, UpdateMessage.Target.Companion]) {
            const dialog = open(updateComponent, { msgType: data.type, msgTarget: target, version: "8.3.1",
                                                   forceUpdateMandatory: data.mandatory, isDownloading: data.downloading })
            const okBtn = find(dialog, "okButton")
            const cancelBtn = find(dialog, "cancelButton")
            compare(okBtn.visible, data.ok !== null)
            compare(cancelBtn.visible, data.cancel !== null)
            if (data.ok !== null)
                compare(okBtn.text, data.ok)
            if (data.cancel !== null)
                compare(cancelBtn.text, data.cancel)
            compare(find(dialog, "subheader").text, data.main)
            compare(find(dialog, "info").visible, data.info !== undefined)
            if (data.info !== undefined)
                compare(find(dialog, "info").text, data.info)
            compare(find(dialog, "listViewContainer").visible, data.panel)
            compare(find(dialog, "msgIcon").visible, data.icon)
            const firmware = target === UpdateMessage.Target.Firmware
            compare(find(dialog, "header").text, firmware ? texts.Messages.UpdateMsgTitle1 : texts.Messages.UpdateMsgTitle2)
            const highlight = data.icon ? Colors.hvError : (firmware ? Colors.hvWarning : Colors.hvOrange)
            sameColor(find(dialog, "header").color, highlight, "title")
            sameColor(okBtn.bkgColor, highlight, "OK")
            sameColor(cancelBtn.bkgColor, Colors.lightGray, "Cancel")
            dialog.destroy()
        }
    }

    function test_updateFeatureRows_data() {
        return [
            { tag: "empty", features: "", rows: [""] },
            { tag: "three lines", features: "a\nb\nc", rows: ["a", "b", "c"] },
            { tag: "trailing line feed", features: "a\nb\n", rows: ["a", "b", ""] },
            { tag: "carriage return kept", features: "a\r\nb", rows: ["a\r", "b"] },
            { tag: "empty middle", features: "a\n\nb", rows: ["a", "", "b"] },
        ]
    }

    function test_updateFeatureRows(data) {
        const dialog = open(updateComponent, { msgType: UpdateMessage.Type.Update, newFeatures: data.features })
        const rows = []
        for (let i = 0; i < dialog.__newFeaturesList.count; ++i)
            rows.push(dialog.__newFeaturesList.get(i).feature)
        compare(rows, data.rows)
    }

    function test_updateFeaturesArePlainText() {
        const dialog = open(updateComponent, { msgType: UpdateMessage.Type.Update, version: "<b>9</b>",
                                               newFeatures: "<img src=\"http://127.0.0.1:9/x.png\">\n<b>bold</b>" })
        tryVerify(function () { return find(dialog, "featureText") !== null })
        const view = find(dialog, "newFeaturesView")
        compare(view.count, 2)
        const first = find(dialog, "featureText")
        compare(first.textFormat, Text.PlainText)
        compare(find(dialog, "versionText").textFormat, Text.PlainText)
        compare(find(dialog, "versionText").text, "v<b>9</b>")
        // New features while open replace the rows at once.
        dialog.newFeatures = "one"
        compare(dialog.__newFeaturesList.count, 1)
        compare(dialog.__newFeaturesList.get(0).feature, "one")
    }

    function test_updateTypeChangedWhileOpen() {
        const dialog = open(updateComponent, { msgType: UpdateMessage.Type.Update })
        dialog.msgType = UpdateMessage.Type.NetworkError
        // Bound parts follow; the allowed buttons and title colour wait for the next showing.
        compare(find(dialog, "listViewContainer").visible, false)
        compare(find(dialog, "msgIcon").visible, true)
        compare(find(dialog, "okButton").text, "Ok")
        compare(find(dialog, "cancelButton").text, "Cancel")
        compare(find(dialog, "cancelButton").visible, true)
        sameColor(find(dialog, "header").color, Colors.hvWarning)
        compare(find(dialog, "subheader").text, texts.Messages.UpdateMsg3)
        // isDownloading acts at once.
        dialog.isDownloading = true
        compare(find(dialog, "cancelButton").visible, false)
        compare(find(dialog, "okButton").visible, true)
    }

    function test_updateFeatureListScrollsWhenLong() {
        const dialog = open(updateComponent, { msgType: UpdateMessage.Type.Update, newFeatures: "a\nb" })
        const view = find(dialog, "newFeaturesView")
        const bar = find(dialog, "featuresScrollBar")
        compare(view.height, 120)
        compare(view.interactive, false)
        compare(bar.visible, false)
        dialog.newFeatures = new Array(20).fill("A feature of the new version").join("\n")
        tryVerify(function () { return view.contentHeight > view.height })
        compare(view.interactive, true)
        compare(bar.visible, true)
        compare(bar.contentItem.radius, bar.width / 2)
    }

    // ---- Quick-start guide

    function test_guideSteps_data() {
        return [
            { tag: "Windows 11", os: "Windows 11 Pro", count: 7, second: "W11QuickStartStep", picture: "bluetoothStep2W11" },
            { tag: "Windows 10", os: "Windows 10 Home", count: 6, second: "W10QuickStartStep2", picture: "bluetoothStep2W10" },
            { tag: "other", os: "Debian GNU/Linux 12", count: 6, second: "W10QuickStartStep2", picture: "bluetoothStep2W10" },
            { tag: "lower case", os: "windows 11", count: 6, second: "W10QuickStartStep2", picture: "bluetoothStep2W10" },
        ]
    }

    function test_guideSteps(data) {
        const guide = open(guideComponent, { osName: data.os })
        const list = find(guide, "pairingInstructionsList")
        compare(list.count, data.count)
        compare(list.model.get(1).step, texts.QuickStart[data.second])
        compare(list.model.get(1).source, "qrc:/assets/images/" + data.picture + ".png")
    }

    function test_guidePicturesLoad() {
        const guide = createTemporaryObject(guideComponent, host)
        const sources = []
        for (const model of [guide.__windows10, guide.__windows11]) {
            for (let i = 0; i < model.count; ++i)
                sources.push(model.get(i).source)
        }
        compare(sources.length, 13)
        for (const source of sources.concat(["qrc:/assets/images/RightArrow.svg", "qrc:/assets/images/leftArrow.svg",
                                             "qrc:/assets/images/WhiteWideTick.svg"])) {
            const image = createTemporaryObject(imageComponent, host, { source: source })
            tryCompare(image, "status", Image.Ready, 5000, source)
        }
    }

    function test_guideNavigation() {
        const guide = open(guideComponent, { osName: "Windows 10" })
        const list = find(guide, "pairingInstructionsList")
        const next = find(guide, "buttonNext")
        const previous = find(guide, "buttonPrevious")
        const progress = find(guide, "progressBar")
        compare(previous.visible, false)
        compare(progress.position, 0)
        compare(String(find(guide, "rightArrow").source), "qrc:/assets/images/RightArrow.svg")
        previous.clicked() // hidden, and never before the first step
        compare(list.currentIndex, 0)
        for (let i = 1; i < 6; ++i) {
            mouseClick(next)
            compare(list.currentIndex, i)
        }
        compare(previous.visible, true)
        compare(progress.position, 1)
        compare(String(find(guide, "rightArrow").source), "qrc:/assets/images/WhiteWideTick.svg")
        keyClick(Qt.Key_Escape)
        compare(guide.visible, true)
        mouseClick(previous)
        compare(list.currentIndex, 4)
        mouseClick(next)
        mouseClick(next) // the tick closes
        tryCompare(guide, "visible", false)
        compare(list.currentIndex, 5)
    }

    // Mirrored as the window is in a right-to-left language, the next button stands at the left
    // and both arrows point the reading direction; the last step's tick is not turned.
    function test_guideArrowsFollowTheReadingDirection_data() {
        return [{ tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true }]
    }

    function test_guideArrowsFollowTheReadingDirection(data) {
        const window = host.Window.contentItem
        window.LayoutMirroring.enabled = data.mirrored
        window.LayoutMirroring.childrenInherit = true
        try {
            const guide = open(guideComponent, { osName: "Windows 10" })
            const next = find(guide, "buttonNext"), previous = find(guide, "buttonPrevious")
            mouseClick(next)
            compare(previous.visible, true)
            compare(next.x < previous.x, data.mirrored)
            compare(find(guide, "rightArrow").mirror, data.mirrored)
            compare(find(guide, "leftArrow").mirror, data.mirrored)
            for (let i = 2; i < 6; ++i)
                mouseClick(next)
            compare(String(find(guide, "rightArrow").source), "qrc:/assets/images/WhiteWideTick.svg")
            compare(find(guide, "rightArrow").mirror, false)
        } finally {
            window.LayoutMirroring.enabled = false
        }
    }

    function test_guideButtonWidths() {
        const narrow = open(guideComponent, { width: 464 })
        compare(find(narrow, "buttonNext").width, 60)
        narrow.width = 465
        compare(find(narrow, "buttonNext").width, 120)
        compare(find(narrow, "buttonPrevious").width, 120)
    }

    function test_guideFollowsTheLanguage() {
        const guide = open(guideComponent, { osName: "Windows 11" })
        const list = find(guide, "pairingInstructionsList")
        mouseClick(find(guide, "buttonNext"))
        compare(list.currentIndex, 1)
        HvLanguage.updateLanguage("ES")
        const spanish = texts.QuickStart
        verify(spanish.W11QuickStartStep !== "" && spanish.W11QuickStartStep !== "On 'Device settings', change the Bluetooth devices discovery to 'Advanced'.")
        compare(guide.__windows11.get(1).step, spanish.W11QuickStartStep)
        compare(guide.__windows10.get(0).step, spanish.W10QuickStartStep1)
        compare(find(guide, "titleText").text, spanish.QuickStartTitle)
        compare(list.currentIndex, 0)
        HvLanguage.updateLanguage("EN")
        compare(guide.__windows11.get(1).step, texts.QuickStart.W11QuickStartStep)
    }

    // ---- Toast

    function test_toastAppearsOnceAndEndsAtZero() {
        const toast = createTemporaryObject(toastComponent, host)
        toast.__time = 2400 // 800 in, 800 shown, 800 out
        compare(toast.opacity, 0)
        compare(toast.width, find(toast, "theText").width + 20)
        compare(toast.height, find(toast, "theText").height + 20)
        compare(toast.radius, 20)
        let highest = 0
        const watch = function () { highest = Math.max(highest, toast.opacity) }
        toast.opacityChanged.connect(watch)
        for (let round = 0; round < 2; ++round) {
            const started = Date.now()
            toast.show()
            tryVerify(function () { return toast.opacity > 0.85 }, 2000)
            wait(1200 - (Date.now() - started))
            toast.show() // ignored: a restart would end 1200 ms later
            tryCompare(toast, "opacity", 0, 4000)
            verify(Date.now() - started < 3000, "the appearance was prolonged")
            compare(toast.opacity === 0, true)
        }
        verify(highest <= 0.9)
        toast.opacityChanged.disconnect(watch)
    }

    function test_toastSelfDestroying() {
        const holder = createTemporaryQmlObject("import QtQuick; Item {}", host)
        const toast = toastComponent.createObject(holder, { selfDestroying: true })
        toast.__time = 1700
        toast.show()
        compare(holder.children.length, 1)
        tryVerify(function () { return holder.children.length === 0 }, 4000)
    }

    // ---- Battery

    function test_batteryFill_data() {
        return [
            { tag: "0", level: 0, fraction: 0, warning: true },
            { tag: "14", level: 14, fraction: 0.14, warning: true },
            { tag: "15", level: 15, fraction: 0.15, warning: false },
            { tag: "100", level: 100, fraction: 1, warning: false },
            { tag: "150 clamped", level: 150, fraction: 1, warning: false },
            { tag: "-5 clamped", level: -5, fraction: 0, warning: true },
            { tag: "NaN", level: NaN, fraction: 0, warning: false },
        ]
    }

    function test_batteryFill(data) {
        const battery = createTemporaryObject(batteryComponent, host, { batteryLevelPerc: data.level, isCharging: false })
        const control = find(battery, "control")
        const fill = find(battery, "fill")
        compare(control.value, data.fraction)
        fuzzyCompare(fill.width, data.fraction * control.availableWidth, 0.001)
        sameColor(fill.color, data.warning ? Colors.hvWarning : Colors.slateGray)
        compare(find(battery, "chargingIcon").visible, false)
    }

    function test_batteryCharging() {
        const battery = createTemporaryObject(batteryComponent, host, { batteryLevelPerc: 80, isCharging: true, width: 35 })
        const control = find(battery, "control")
        compare(battery.height, 14)
        compare(control.width, 33.25)
        compare(find(battery, "tip").width, 1.75)
        compare(find(battery, "tip").height, 7)
        compare(find(battery, "chargingIcon").visible, true)
        tryCompare(find(battery, "chargingIcon"), "status", Image.Ready)
        // The fill sweeps whatever the level; a level change does not stop it.
        tryVerify(function () { return control.value > 0.05 && control.value < 0.75 }, 3000)
        battery.batteryLevelPerc = 10
        sameColor(find(battery, "fill").color, Colors.hvWarning)
        const during = control.value
        tryVerify(function () { return control.value !== during }, 1000)
        battery.batteryLevelPerc = 60
        // End of charging: straight to the level, then following it again.
        battery.isCharging = false
        compare(control.value, 0.6)
        compare(find(battery, "chargingIcon").visible, false)
        wait(100)
        compare(control.value, 0.6)
        battery.batteryLevelPerc = 40
        compare(control.value, 0.4)
    }

    // ---- Separators and scroll bar

    function test_separators() {
        const h = createTemporaryObject(hSeparatorComponent, host)
        compare(h.implicitWidth, 28)
        compare(h.implicitHeight, 21)
        h.width = 300
        compare(h.contentItem.x, 2)
        compare(h.contentItem.width, 296)
        compare(h.contentItem.y, 10)
        const v = createTemporaryObject(vSeparatorComponent, host, { separatorColor: "transparent" })
        compare(v.implicitWidth, 21)
        compare(v.implicitHeight, 44)
        v.height = 75
        compare(v.contentItem.y, 10)
        compare(v.contentItem.height, 55)
        compare(v.contentItem.x, 10)
        compare(v.contentItem.color.a, 0)
    }

    // ---- Menu

    function test_menuEntriesByPage_data() {
        // Flags in entry order: report, text, delete, export all, erase all, units, data, sign out, language, screening.
        return [
            { tag: "patient", page: ENUMS.PATIENT_PAGE, flags: "1110010111", height: 410 },
            { tag: "records", page: ENUMS.RECORDS_PAGE, flags: "0001110111", height: 355 },
            { tag: "connected", page: ENUMS.CONNECTED_PAGE, flags: "1100000111", height: 290 },
            { tag: "not connected", page: ENUMS.NOT_CONNECTED_PAGE, flags: "0000000110", height: 120 },
            { tag: "detailed", page: ENUMS.DETAILED_RESULTS_PAGE, flags: "0000010110", height: 180 },
            { tag: "support", page: ENUMS.SUPPORT_PAGE, flags: "0000000110", height: 120 },
            { tag: "login", page: ENUMS.LOGIN_PAGE, flags: "0000000010", height: 60 },
            { tag: "screening results", page: ENUMS.SCREENING_RESULTS_PAGE, flags: "0000000111", height: 180 },
            { tag: "0", page: 0, flags: "0000000110", height: 300 },
            { tag: "9", page: 9, flags: "0000000110", height: 300 },
        ]
    }

    function test_menuEntriesByPage(data) {
        const component = Qt.createComponent("qrc:/components/HamburgerMenu/HamburgerMenu.qml")
        const m = createTemporaryObject(component, host, { language: "EN", languageOptions: languageOptions,
                                                               displayOptions: MainController.displayOptions,
                                                               page: data.page, width: 400, height: 80 })
        const flags = [m.__pdfReportBtnVisible, m.__exportToTextBtnVisible, m.__deleteRecordBtnVisible,
                       m.__exportAllBtnVisible, m.__deleteAllBtnVisible, m.__unitDisplayOptionsBtnVisible,
                       m.__dataProtectionPageBtnVisible, m.__signOutBtnVisible, m.__languageBtnVisible,
                       m.__screeningBtnVisible].map(function (f) { return f ? "1" : "0" }).join("")
        compare(flags, data.flags)
        compare(m.__stackHeight, data.height)
        compare(m.__paneHeight, data.height + 110)
    }

    function test_menuDefaultsAndButton() {
        const component = Qt.createComponent("qrc:/components/HamburgerMenu/HamburgerMenu.qml")
        const menu = createTemporaryObject(component, host, { language: "EN", languageOptions: languageOptions,
                                                                  displayOptions: MainController.displayOptions,
                                                                  page: ENUMS.CONNECTED_PAGE, width: 400, height: 80 })
        compare(menu.headerSelected, "Results")
        compare(menu.screeningInteractionEnabled, true)
        compare(menu.pdfSucceeded, false)
        compare(menu.pdfError, "")
        const button = find(menu, "buttonRectangle")
        compare(button.width, 50)
        compare(button.x + button.width, 400 - Sizes.lateralPadding)
        compare(button.y + button.height, 80)
        compare(menu.paneOpen, false)
        mouseClick(find(menu, "menuButton"))
        compare(menu.paneOpen, true)
        mouseClick(find(menu, "menuButton"))
        compare(menu.paneOpen, false)
        // Hosts are driven through the menu's signals, arguments passed as declared.
        const report = spy(menu, "generatePdfReport")
        menu.generatePdfReport({ "odSelection": 1, "osSelection": 2, "pdfPath": "/tmp/r.pdf" })
        compare(report.count, 1)
        compare(report.signalArguments[0][0].pdfPath, "/tmp/r.pdf")
        compare(menu.displayOptions, MainController.displayOptions)
    }

    // ---- Platform and the window's toast

    // The window mirrors its layout while a right-to-left language is loaded, pop-ups and pages
    // through it.
    function test_windowMirrorsForRightToLeft_data() {
        return [
            { tag: "Arabic", code: "AR", mirrored: true },
            { tag: "English", code: "EN", mirrored: false },
            { tag: "German", code: "DE", mirrored: false },
            { tag: "Japanese", code: "JA", mirrored: false },
            { tag: "Danish (no locale of its code)", code: "DK", mirrored: false }
        ]
    }

    function test_windowMirrorsForRightToLeft(data) {
        MainController.loginFileExists = true
        const component = Qt.createComponent("qrc:/main.qml")
        const window = component.createObject(null, { width: 800 })
        verify(window !== null)
        try {
            HvLanguage.updateLanguage(data.code)
            compare(window.LayoutMirroring.enabled, data.mirrored)
            const stack = find(window, "stack")
            compare(stack.LayoutMirroring.enabled, data.mirrored)
            HvLanguage.updateLanguage(data.mirrored ? "EN" : "AR")
            compare(stack.LayoutMirroring.enabled, !data.mirrored)
        } finally {
            HvLanguage.updateLanguage("EN")
            window.destroy()
        }
    }

    function test_platformOsAndTheWindowToast() {
        compare(ViewportStore.platformOs, Qt.platform.os)
        MainController.loginFileExists = true
        const component = Qt.createComponent("qrc:/main.qml")
        const window = component.createObject(null, { width: 800 })
        verify(window !== null)
        try {
            compare(window.isPlatformDesktop(), true)
            const stack = find(window, "stack")
            stack.currentItem.login()
            tryVerify(function () { return stack.currentItem && stack.currentItem.androidToast !== undefined })
            const page = stack.currentItem
            tryCompare(page, "height", window.height)
            const toast = page.androidToast
            compare(toast.text, texts.PatientLog.AndroidToast)
            // Above the bottom bar below Large, above the window's bottom on Large.
            tryCompare(toast, "y", page.height - Sizes.itemNavBarHeight - 10 - toast.height)
            window.width = 1200
            tryCompare(toast, "y", page.height - 10 - toast.height)
            // Off Android a close is never held back for the toast.
            const closing = spy(window, "closing")
            window.close()
            compare(closing.count, 1)
            compare(toast.opacity, 0)
            window.visible = true
            ViewportStore.platformOs = "android"
            compare(window.isPlatformDesktop(), false)
            window.close()
            compare(window.visible, true)
            tryVerify(function () { return toast.opacity > 0 })
            window.close() // while the toast shows: the application closes
            compare(window.visible, false)
        } finally {
            ViewportStore.platformOs = Qt.platform.os
            window.destroy()
        }
    }
}
