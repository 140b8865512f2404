import QtQuick
import QtQuick.Controls
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/PDFReport"
import "qrc:/components/PDFReport/ReportSettingsRules.js" as Rules
import "qrc:/components/PDFReport/RangeSliderRules.js" as SliderRules
import "qrc:/components/PDFReport/ReportSettingsHost.js" as Host
import "ShellTestUtils.js" as Utils

// The report settings screen: its pure rules, the screen with a host that answers through the
// fake controller, the logo button, the threshold range slider and the connected page's answer to
// a logo that could not be copied.
Item {
    id: root
    width: 800
    height: 800

    function repeat(ch, n) {
        let s = ""
        for (let i = 0; i < n; ++i)
            s += ch
        return s
    }

    TestCase {
        name: "ReportSettingsRules"

        function test_thresholdLength_data() {
            return [
                { tag: "9.99 takes no fifth character", text: "9.99", takes: false },
                { tag: "12.5 takes one more (12.55)", text: "12.5", takes: true },
                { tag: "10.0 reads 10 and takes a fifth (10.05)", text: "10.0", takes: true },
                { tag: "10 takes more", text: "10", takes: true },
                { tag: "12.55 is full", text: "12.55", takes: false },
                { tag: "empty", text: "", takes: true },
                { tag: "a lone point counts below 10", text: "...", takes: true }
            ]
        }

        function test_thresholdLength(data) {
            compare(Rules.thresholdTakesKey(data.text), data.takes)
        }

        function test_thresholdCut() {
            compare(Rules.cutThreshold("05.55"), "05.5")
            compare(Rules.cutThreshold("15.55"), "15.55")
            compare(Rules.cutThreshold("9.995"), "9.99")
            compare(Rules.cutThreshold(""), "")
            // 10.05 typed key by key: every step fits.
            let text = ""
            for (const ch of "10.05") {
                verify(Rules.thresholdTakesKey(text), text)
                text += ch
                compare(Rules.cutThreshold(text), text)
            }
            compare(Rules.thresholdValue(text), 10.05)
            compare(Rules.thresholdValue(""), 0)
            verify(!Rules.isFiniteThreshold("."))
            verify(Rules.isFiniteThreshold("1."))
        }

        function test_thresholdText() {
            compare([1.0, 0.75, 2.0, 0.5, 12.55, NaN].map(v => Rules.thresholdText(v)),
                    ["1", "0.75", "2", "0.5", "12.55", ""])
        }

        function test_cuts() {
            compare(Rules.cut(root.repeat("a", 100), Rules.storeNameLimit).length, 40)
            compare(Rules.cut(root.repeat("a", 100), Rules.storeAddressLimit).length, 90)
            compare(Rules.cut(root.repeat("m", 200), Rules.messageLimit).length, 100)
            // UTF-16 units: a character outside the basic plane counts twice.
            const emoji = "\uD83D\uDE00"
            compare(Rules.cut(root.repeat(emoji, 40), 70).length, 70)
            compare(Rules.cut("a\nb", 70), "a\nb")
        }

        function test_logoFileName_data() {
            return [
                { tag: "URL with a blank", dir: "file:///home/ann/my%20logos/shop%20logo.png", name: "shop logo.png" },
                { tag: "Windows URL", dir: "file:///C:/images/logo.png", name: "logo.png" },
                { tag: "local path keeps its percent", dir: "/home/ann/100%25.png", name: "100%25.png" },
                { tag: "no folder", dir: "logo.png", name: "logo.png" },
                { tag: "empty", dir: "", name: "" },
                { tag: "broken escape", dir: "file:///a/%E0.png", name: "%E0.png" }
            ]
        }

        function test_logoFileName(data) {
            compare(Rules.logoFileName(data.dir), data.name)
        }

        function test_sliderGeometry() {
            fuzzyCompare(SliderRules.handleCentre(400, 0.88), 70.4, 1e-9)
            fuzzyCompare(SliderRules.handleCentre(400, 3.734), 298.72, 1e-9)
            const bars = SliderRules.barWidths(400, 0.88, 3.734)
            fuzzyCompare(bars.good, 85.4, 1e-9)
            fuzzyCompare(bars.regular, 228.32, 1e-9)
            fuzzyCompare(bars.bad, 101.28, 1e-9)
            fuzzyCompare(SliderRules.barWidths(200, 3.03, 3.734).regular, 28.16, 1e-9)
            fuzzyCompare(SliderRules.barWidths(300, 0.16, 3.734).good, 24.6, 1e-9)
            fuzzyCompare(SliderRules.barWidths(200, 0.88, 4.457).bad, 21.72, 1e-9)
            compare(SliderRules.bandLabel(28.16, 30, "Regular"), "...")
            compare(SliderRules.bandLabel(25, 25, "Good"), "...")
            compare(SliderRules.bandLabel(25.5, 25, "Good"), "Good")
        }

        function test_sliderSnapping() {
            compare(SliderRules.snapToValidValue(0.52), 0.16)
            compare(SliderRules.snapToValidValue(0), 0.16)
            compare(SliderRules.snapToValidValue(5), 4.457)
            compare(SliderRules.snapToValidValue(3.2), 3.03)
            // Up to the second handle at 3 diopters: 2.5 at 3.03, then a rest off the scale.
            compare(SliderRules.moveFirst(3.0, 3.734), { value: 3.03, threshold: 2.5 })
            const resting = SliderRules.moveFirst(3.6, 3.734)
            fuzzyCompare(resting.value, 3.034, 1e-9)
            compare(resting.threshold, undefined)
            const second = SliderRules.moveSecond(0.9, 0.88)
            fuzzyCompare(second.value, 1.58, 1e-9)
            compare(second.threshold, undefined)
            compare(SliderRules.moveSecond(5, 0.88), { value: 4.457, threshold: 3.5 })
            compare([0.5, 1, 3.5, 0.75, 4, 0].map(t => SliderRules.positionOf(t)),
                    [0.16, 0.88, 4.457, undefined, undefined, undefined])
        }

        function test_hostAnswer() {
            MainController.clearCalls()
            MainController.logoCopied = false
            const state = {}
            verify(!Host.answer(MainController, state, "/old/logo.png", ["file:///new/a%20b.png"]))
            verify(Host.answer(MainController, state, "/old/logo.png", ["S", "A", "file:///new/a%20b.png", 1.25, 3,
                                                                        "M", 1]))
            MainController.logoCopied = true
            verify(Host.answer(MainController, state, "/old/logo.png", ["file:///new/a%20b.png"]))
            Host.answer(MainController, state, "/old/logo.png", ["S", "A", "file:///new/a%20b.png", 1.25, 3, "M", 1])
            // Settings without a logo step keep what the screen sends.
            Host.answer(MainController, state, "/old/logo.png", ["S", "A", "/kept.png", 1.25, 3, "M", 1])
            compare(MainController.calls, [
                "copyStoreLogoToLocalFolder(file:///new/a%20b.png)",
                "setPdfConfig(S,A,/old/logo.png,1.25,3,M,1)",
                "copyStoreLogoToLocalFolder(file:///new/a%20b.png)",
                "setPdfConfig(S,A,file:///new/a%20b.png,1.25,3,M,1)",
                "setPdfConfig(S,A,/kept.png,1.25,3,M,1)"
            ])
        }
    }

    // A host as the wizard is one: the screen's values bound to its own, the re-read answered
    // from the fake controller, the two saving signals answered like the pages answer them.
    Component {
        id: hostComponent

        Item {
            id: host
            width: 500
            height: 560

            property string storeName: ""
            property string storeAddress: ""
            property string storeLogoDir: ""
            property double handle1: 1
            property double handle2: 3
            property string message: ""
            property int messageCheck: 0
            property var state: ({})
            property int logoFailures: 0
            property var sent: []
            readonly property alias screen: screen

            SettingsScreen {
                id: screen
                anchors.fill: parent
                configStoreName: host.storeName
                configStoreAddress: host.storeAddress
                configStoreLogoDir: host.storeLogoDir
                configVisualExamHandle1: host.handle1
                configVisualExamHandle2: host.handle2
                configCustomMessage: host.message
                configCustomMessageCheck: host.messageCheck

                onReadSettings: {
                    host.sent.push("readSettings")
                    const data = MainController.pdfConfig
                    host.storeName = data.storeName || ""
                    host.storeAddress = data.storeAddress || ""
                    host.storeLogoDir = data.storeLogoDir || ""
                    host.handle1 = Number(data.visualExamHandle1 === undefined ? 1 : data.visualExamHandle1)
                    host.handle2 = Number(data.visualExamHandle2 === undefined ? 3 : data.visualExamHandle2)
                    host.message = data.customMessage || ""
                    host.messageCheck = Number(data.customMessageCheck || 0)
                }
                onSendStoreLogoDir: dir => {
                    host.sent.push("sendStoreLogoDir")
                    if (!Host.answer(MainController, host.state, host.storeLogoDir, [dir]))
                        ++host.logoFailures
                }
                onSendSettings: (name, address, logo, h1, h2, msg, check) => {
                    host.sent.push("sendSettings")
                    Host.answer(MainController, host.state, host.storeLogoDir, [name, address, logo, h1, h2, msg, check])
                }
                onGoBack: host.sent.push("goBack")
            }
        }
    }

    Component {
        id: buttonComponent
        Item {
            width: 300
            height: 60
            property alias button: button
            PDFSettingsButton {
                id: button
                value: "Load"
            }
        }
    }

    Component {
        id: sliderComponent
        Item {
            width: 400
            height: 60
            property double handle1Position: 1
            property double handle2Position: 3
            property alias slider: slider
            SettingsPageRangeSlider {
                id: slider
            }
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            HvLanguage.updateLanguage("EN")
            MainController.logoCopied = true
            MainController.pdfConfig = {
                "storeName": "Optica Ann", "storeAddress": "1 High Street", "storeLogoDir": "/data/logos/shop.png",
                "visualExamHandle1": 0.5, "visualExamHandle2": 3, "customMessage": "Thanks", "customMessageCheck": 1
            }
            MainController.clearCalls()
            ViewportStore.platformOs = Qt.platform.os
        }

        function cleanup() {
            ViewportStore.platformOs = Qt.platform.os
        }

        function child(item, name) {
            const found = Utils.deepFind(item, name) || findChild(item, name)
            verify(found !== null, name)
            return found
        }

        // A host with its screen; `fill` waits for the (shortened) fill.
        function createHost(fill) {
            const host = createTemporaryObject(hostComponent, root)
            verify(host !== null)
            const timer = child(host.screen, "delayTimer")
            timer.interval = 5
            if (fill !== false)
                tryVerify(() => !timer.running)
            return host
        }

        function clickOk(host) {
            mouseClick(child(host.screen, "okMouseArea"))
        }

        function test_fillAfterTheTimer() {
            const host = createTemporaryObject(hostComponent, root)
            const screen = host.screen
            const timer = child(screen, "delayTimer")
            compare(timer.interval, 100)
            verify(timer.running)
            // The re-read already brought the stored values; the inputs wait for the fill.
            compare(host.sent, ["readSettings"])
            compare(screen.configStoreName, "Optica Ann")
            compare(child(screen, "storeNameInput").text, "")
            compare(child(screen, "visualExamResultsInput").text, "")
            compare(child(screen, "messageCheckBox").checked, false)
            compare(child(screen, "fileNameText").text, "")
            timer.interval = 5
            tryCompare(child(screen, "storeNameInput"), "text", "Optica Ann")
            compare(child(screen, "storeAddressInput").text, "1 High Street")
            compare(child(screen, "visualExamResultsInput").text, "0.5")
            compare(child(screen, "customMessageInput").text, "Thanks")
            compare(child(screen, "messageCheckBox").checked, true)
            compare(child(screen, "fileNameText").text, "shop.png")
            compare(child(screen, "inputFileButton").value, "Remove")
            compare(child(screen, "okButton").opacity, 1)
            compare(screen.configVisualExamHandle2, 3)
        }

        function test_emptyStoreShowsTheDefaultMessage() {
            MainController.pdfConfig = {}
            const host = createHost()
            const screen = host.screen
            const defaultText = HvLanguage.translatedText.PatientReportMenu.IncludeMsgPH
            verify(defaultText.length > 0)
            compare(child(screen, "storeNameInput").text, "")
            compare(child(screen, "fileNameText").text, "")
            compare(child(screen, "inputFileButton").value, "Load")
            compare(screen.configCustomMessage, defaultText)
            const editor = child(screen, "customMessageInput")
            compare(editor.text, defaultText)
            compare(editor.enabled, false)
            compare(editor.opacity, 0.4)
            // Emptied, unticked, ticked again: the default text comes back.
            const box = child(screen, "messageCheckBox")
            mouseClick(box)
            compare(screen.configCustomMessageCheck, 1)
            compare(editor.enabled, true)
            editor.text = ""
            compare(screen.configCustomMessage, "")
            mouseClick(box)
            compare(screen.configCustomMessageCheck, 0)
            mouseClick(box)
            compare(screen.configCustomMessage, defaultText)
            compare(editor.text, defaultText)
        }

        // Each field takes what the report header holds, and its tool tip says how much.
        function test_textCuts() {
            const host = createHost()
            const screen = host.screen
            const address = child(screen, "storeAddressInput")
            address.text = ""
            address.insert(0, root.repeat("a", 100))
            compare(address.text.length, 90)
            compare(screen.configStoreAddress, root.repeat("a", 90))
            // One character typed in the middle of a full name stays; the last one goes.
            const name = child(screen, "storeNameInput")
            name.text = root.repeat("n", 70)
            compare(name.text.length, 40)
            name.insert(10, "X")
            compare(name.text, root.repeat("n", 10) + "X" + root.repeat("n", 29))
            compare(screen.configStoreName, name.text)
            name.text = "Line one\nLine two"
            compare(screen.configStoreName, "Line one\nLine two")
            const message = child(screen, "customMessageInput")
            message.text = ""
            message.insert(0, root.repeat("m", 200))
            compare(message.text.length, 100)
            compare(screen.configCustomMessage.length, 100)
            compare(HvLanguage.translatedText.PatientReportMenu.StoreNameTT, "Max. Characters: 40")
            compare(HvLanguage.translatedText.PatientReportMenu.StoreAddressTT, "Max. Characters: 90")
            compare(HvLanguage.translatedText.PatientReportMenu.IncludeMsgTT, "Max. Characters: 100")
        }

        function test_okGate() {
            const host = createHost()
            const screen = host.screen
            const ok = child(screen, "okButton")
            const area = child(screen, "okMouseArea")
            compare(ok.opacity, 1)
            compare(area.cursorShape, Qt.PointingHandCursor)
            // An unchanged screen saves too.
            clickOk(host)
            compare(host.sent, ["readSettings", "sendSettings", "goBack"])
            compare(MainController.calls.filter(c => c.startsWith("setPdfConfig")),
                    ["setPdfConfig(Optica Ann,1 High Street,/data/logos/shop.png,0.5,3,Thanks,1)"])
            compare(ok.opacity, 0.6)
            compare(area.cursorShape, Qt.ArrowCursor)
            clickOk(host)
            compare(host.sent.length, 3)
            // Any change opens it again: a text, the check box.
            child(screen, "storeNameInput").insert(0, "N")
            compare(ok.opacity, 1)
            clickOk(host)
            compare(ok.opacity, 0.6)
            mouseClick(child(screen, "messageCheckBox"))
            compare(ok.opacity, 1)
            clickOk(host)
            compare(MainController.calls.filter(c => c.startsWith("setPdfConfig")).pop(),
                    "setPdfConfig(NOptica Ann,1 High Street,/data/logos/shop.png,0.5,3,Thanks,0)")
        }

        function typeInto(field, text, keys) {
            field.forceActiveFocus()
            field.text = text
            field.cursorPosition = text.length
            for (const k of keys)
                keyClick(k)
        }

        function test_thresholdKeys_data() {
            return [
                { tag: "9.99 takes no fifth character", start: "9.99", keys: "9", result: "9.99" },
                { tag: "12.5 takes one more", start: "12.5", keys: "5", result: "12.55" },
                { tag: "10.05 key by key", start: "", keys: "10.05", result: "10.05" },
                { tag: "third decimal refused", start: "1.2", keys: "55", result: "1.25" },
                { tag: "comma as the point", start: "", keys: "1,5", result: "1.5" },
                { tag: "comma, twelve and a half", start: "12", keys: ",55", result: "12.55" },
                { tag: "letter refused", start: "2", keys: "a", result: "2" },
                { tag: "above 99.99 refused", start: "99.9", keys: "9", result: "99.99" }
            ]
        }

        function test_thresholdKeys(data) {
            const host = createHost()
            const field = child(host.screen, "visualExamResultsInput")
            typeInto(field, data.start, data.keys)
            compare(field.text, data.result)
            compare(host.screen.configVisualExamHandle1, Number(data.result))
        }

        // Fault: the minus keystroke was dropped in silence, so "-1" became 1. An entry the field
        // cannot read stays while it is typed and says so; the earlier threshold stays in force.
        function test_thresholdRefused() {
            const host = createHost()
            const screen = host.screen
            const field = child(screen, "visualExamResultsInput")
            const hint = child(screen, "thresholdRefusal")
            typeInto(field, "", "-1")
            compare(field.text, "-1")
            compare(screen.configVisualExamHandle1, 0.5)
            verify(hint.visible)
            compare(hint.text, HvLanguage.translatedText.Messages.NumberRefused)
            field.select(0, 1)
            keyClick(Qt.Key_Delete)
            compare(field.text, "1")
            verify(!hint.visible)
            compare(screen.configVisualExamHandle1, 1)
        }

        // Fault: a refused threshold greyed OK until it was mended, so the earlier value could
        // not be kept by leaving. Left, the field shows the value in force, the word says why,
        // and OK saves that value.
        function test_refusedThresholdKeepsTheEarlierOne_data() {
            return [{ tag: "three parts", keys: "1,2,3" }, { tag: "a lone point", keys: "." },
                    { tag: "minus", keys: "-2" }]
        }

        function test_refusedThresholdKeepsTheEarlierOne(data) {
            const host = createHost()
            const screen = host.screen
            const field = child(screen, "visualExamResultsInput")
            const hint = child(screen, "thresholdRefusal")
            const ok = child(screen, "okButton")
            typeInto(field, "", data.keys)
            verify(hint.visible)
            compare(screen.configVisualExamHandle1, 0.5)
            compare(ok.opacity, 1)
            keyClick(Qt.Key_Tab)
            verify(!field.activeFocus)
            compare(field.text, "0.5")
            verify(hint.visible)
            tryVerify(() => !hint.visible, 10000)
            clickOk(host)
            compare(host.sent, ["readSettings", "sendSettings", "goBack"])
            compare(MainController.calls.filter(c => c.startsWith("setPdfConfig")).pop(),
                    "setPdfConfig(Optica Ann,1 High Street,/data/logos/shop.png,0.5,3,Thanks,1)")
        }

        // OK straight after a refused entry saves the threshold in force.
        function test_okAfterARefusedThreshold() {
            const host = createHost()
            const field = child(host.screen, "visualExamResultsInput")
            typeInto(field, "", "1,2,")
            compare(child(host.screen, "okButton").opacity, 1)
            clickOk(host)
            compare(host.sent, ["readSettings", "sendSettings", "goBack"])
            compare(MainController.calls.filter(c => c.startsWith("setPdfConfig")).pop(),
                    "setPdfConfig(Optica Ann,1 High Street,/data/logos/shop.png,0.5,3,Thanks,1)")
        }

        function test_thresholdShortened() {
            const host = createHost()
            const field = child(host.screen, "visualExamResultsInput")
            typeInto(field, "15.55", "")
            field.select(0, 1)
            keyClick("0")
            compare(field.text, "05.5")
            compare(host.screen.configVisualExamHandle1, 5.5)
            field.text = ""
            compare(host.screen.configVisualExamHandle1, 0)
        }

        function test_removeThenBackSendsNothing() {
            const host = createHost()
            const screen = host.screen
            mouseClick(child(screen, "inputFileMouseArea"))
            compare(child(screen, "fileNameText").text, "")
            compare(child(screen, "inputFileButton").value, "Load")
            compare(screen.configStoreLogoDir, "")
            host.destroy()
            wait(0)
            compare(MainController.calls.filter(c => !c.startsWith("getPdfConfig")), [])
        }

        function test_removeThenOk() {
            const host = createHost()
            const screen = host.screen
            // The empty part of the holder beside the drawn button takes the click too.
            const button = child(screen, "inputFileButton")
            mouseClick(button, 5, button.height / 2)
            compare(screen.configStoreLogoDir, "")
            clickOk(host)
            compare(host.sent, ["readSettings", "sendStoreLogoDir", "sendSettings", "goBack"])
            compare(MainController.calls, ["copyStoreLogoToLocalFolder()",
                                           "setPdfConfig(Optica Ann,1 High Street,,0.5,3,Thanks,1)"])
        }

        function test_chosenLogo() {
            const host = createHost()
            const screen = host.screen
            const dialog = child(screen, "fileDialog")
            compare(dialog.nameFilters, ["Images (*.png *.jpg *.jpeg)"])
            mouseClick(child(screen, "inputFileMouseArea")) // Remove
            const url = TestSupport.writeLetterImages(10) + "LetterConvUncorrected.png"
            dialog.selectedFile = url
            dialog.accepted()
            compare(child(screen, "fileNameText").text, "LetterConvUncorrected.png")
            compare(child(screen, "inputFileButton").value, "Remove")
            compare(screen.configStoreLogoDir, url)
            compare(MainController.calls, [])
            clickOk(host)
            compare(MainController.calls, ["copyStoreLogoToLocalFolder(" + url + ")",
                                           "setPdfConfig(Optica Ann,1 High Street," + url + ",0.5,3,Thanks,1)"])
            // Back on the same screen: a later OK hands over the settings only.
            child(screen, "storeNameInput").insert(0, "N")
            MainController.clearCalls()
            clickOk(host)
            compare(MainController.calls.length, 1)
        }

        // The copy failed: the settings keep the logo that was stored.
        function test_logoNotCopiedKeepsTheStoredPath() {
            MainController.logoCopied = false
            const host = createHost()
            const screen = host.screen
            mouseClick(child(screen, "inputFileMouseArea"))
            const url = TestSupport.writeLetterImages(10) + "LetterConvUncorrected.png"
            child(screen, "fileDialog").selectedFile = url
            child(screen, "fileDialog").accepted()
            clickOk(host)
            compare(host.logoFailures, 1)
            compare(MainController.calls, ["copyStoreLogoToLocalFolder(" + url + ")",
                                           "setPdfConfig(Optica Ann,1 High Street,/data/logos/shop.png,0.5,3,Thanks,1)"])
        }

        function test_toolTips() {
            const host = createHost()
            const screen = host.screen
            const tip = child(screen, "thresholdTip")
            compare(tip.toolTip.delay, 200)
            compare(tip.toolTip.timeout, 5000)
            compare(tip.toolTip.width, screen.width)
            const button = child(tip, "infoButton")
            // Elsewhere than on Android a press shows nothing by itself.
            mousePress(button)
            mouseRelease(button)
            compare(screen.__showToolTipThreshold, false)
            mouseMove(button)
            tryCompare(tip.toolTip, "visible", true)
            mouseMove(screen, 1, screen.height - 1)
            tryCompare(tip.toolTip, "visible", false)
            // On Android the press sets the row's flag for the life of the screen.
            ViewportStore.platformOs = "android"
            const messageTip = child(screen, "messageTip")
            mouseClick(child(messageTip, "infoButton"))
            compare(screen.__showToolTipMessage, true)
            mouseMove(screen, 1, screen.height - 1)
            tryCompare(messageTip.toolTip, "visible", true)
        }

        function test_buttonColours_data() {
            return [
                { tag: "light", dark: false, floating: false, up: Colors.hvWhite, down: Colors.fadeGray,
                  label: Colors.darkGray, size: 14 },
                { tag: "dark", dark: true, floating: false, up: Colors.darkGray, down: Colors.hvGray,
                  label: Colors.hvWhite, size: 14 },
                { tag: "light floating", dark: false, floating: true, up: Colors.cloudGray, down: Colors.cloudGray,
                  label: Colors.darkGray, size: 18 },
                { tag: "dark floating", dark: true, floating: true, up: Colors.lightGray, down: Colors.cloudGray,
                  label: Colors.hvWhite, size: 18 }
            ]
        }

        function test_buttonColours(data) {
            const holder = createTemporaryObject(buttonComponent, root)
            const button = holder.button
            button.btnDarkMode = data.dark
            button.btnFloatingMenu = data.floating
            const drawn = child(button, "itemBtn")
            compare(drawn.width, 160)
            compare(drawn.height, 40)
            compare(drawn.x + drawn.width, holder.width)
            const fill = child(button, "itemBtnBackground")
            const label = child(button, "buttonText")
            compare(String(fill.color), String(data.up))
            compare(String(label.color), String(data.label))
            compare(label.font.pixelSize, data.size)
            mousePress(drawn)
            compare(String(fill.color), String(data.down))
            mouseRelease(drawn)
            compare(String(fill.color), String(data.up))
        }

        function test_buttonClicks() {
            const holder = createTemporaryObject(buttonComponent, root)
            spy.clear()
            spy.target = holder.button
            spy.signalName = "clicked"
            mouseClick(holder.button, 10, 30)
            compare(spy.count, 0)
            mouseClick(child(holder.button, "itemBtn"))
            compare(spy.count, 1)
            holder.button.btnWidth = 99.7
            compare(child(holder.button, "itemBtn").width, 99)
        }
    }

    TestCase {
        name: "SettingsPageRangeSlider"
        when: windowShown

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        function centre(handle) {
            return handle.x + handle.width / 2
        }

        function test_layoutAt400() {
            const holder = createTemporaryObject(sliderComponent, root)
            const control = child(holder.slider, "visualExamResultsRangeSlider")
            compare(control.first.value, 0.88)
            compare(control.second.value, 3.734)
            fuzzyCompare(centre(control.first.handle), 70.4, 1e-6)
            fuzzyCompare(centre(control.second.handle), 298.72, 1e-6)
            fuzzyCompare(child(holder.slider, "goodRxRect").width, 85.4, 1e-6)
            fuzzyCompare(child(holder.slider, "regularRxRect").width, 228.32, 1e-6)
            fuzzyCompare(child(holder.slider, "badRxRect").width, 101.28, 1e-6)
            compare(child(holder.slider, "goodText").text, "Good")
            compare(child(holder.slider, "regularText").text, "Regular")
            compare(child(holder.slider, "badText").text, "Bad")
            compare(child(holder.slider, "t1Text").text, "1")
            compare(child(holder.slider, "t2Text").text, "3")
        }

        function test_moves() {
            const holder = createTemporaryObject(sliderComponent, root)
            const slider = holder.slider
            const control = child(slider, "visualExamResultsRangeSlider")
            spy.clear()
            spy.target = slider
            spy.signalName = "handle1Value"
            control.first.value = 0.52
            control.first.moved()
            compare(control.first.value, 0.16)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 0.5)
            compare(slider.handle1Position, 0.5)
            // Up against the second handle: 2.5 at 3.03, then a rest at 3.034 that reports nothing.
            control.first.value = 3.1
            control.first.moved()
            compare(spy.count, 2)
            compare(spy.signalArguments[1][0], 2.5)
            control.first.value = 3.6
            control.first.moved()
            fuzzyCompare(control.first.value, 3.034, 1e-9)
            compare(spy.count, 2)
            compare(child(slider, "t1Text").text, "2.5")
        }

        function test_thresholdsThatAreNoPosition() {
            const holder = createTemporaryObject(sliderComponent, root)
            holder.handle1Position = 0.75
            compare(holder.slider.handle1Position, 0.75)
            compare(child(holder.slider, "visualExamResultsRangeSlider").first.value, 0.88)
            compare(child(holder.slider, "t1Text").text, "0.75")
        }

        // Both thresholds rising past the second handle's old place: each handle reaches its own.
        function test_bothRise() {
            const holder = createTemporaryObject(sliderComponent, root)
            const control = child(holder.slider, "visualExamResultsRangeSlider")
            holder.handle2Position = 2
            compare(control.second.value, 2.3)
            holder.handle1Position = 2.5
            holder.handle2Position = 3
            compare(control.first.value, 3.03)
            compare(control.second.value, 3.734)
        }

        function test_scaleMarks() {
            const holder = createTemporaryObject(sliderComponent, root)
            const scale = child(holder.slider, "metricScale")
            scale.width = 300
            const repeater = child(scale, "metricScaleRepeater")
            compare(repeater.count, 51)
            const marks = []
            for (let i = 0; i < repeater.count; ++i) {
                const mark = repeater.itemAt(i)
                if (mark.width > 0)
                    marks.push(mark.x)
            }
            compare(marks, [0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300])
        }
    }

    // The connected page as the wizard's host: a logo that could not be copied opens its message
    // and the settings keep the stored path.
    TestCase {
        name: "ConnectedPageHost"
        when: windowShown

        ListModel { id: languageOptions }

        function test_logoNotCopied() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.resetPatients()
            MainController.logoCopied = false
            MainController.pdfConfig = {
                "storeName": "Optica Ann", "storeAddress": "", "storeLogoDir": "/data/logos/shop.png",
                "visualExamHandle1": 1.25, "visualExamHandle2": 3, "customMessage": "Hi", "customMessageCheck": 1
            }
            const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, root, { "studyID": "", "prevPatientID": 0, "language": "EN",
                                                                  "languageOptions": languageOptions, "active": true })
            const bar = page.header
            bar.readSettings()
            compare(page.__configStoreLogoDir, "/data/logos/shop.png")
            MainController.clearCalls()
            const msg = Utils.deepFind(page, "logoNotCopiedMsg")
            verify(msg !== null)
            compare(msg.msgType, 2)
            compare(msg.secondaryInfo, "The logo could not be loaded.")
            bar.sendStoreLogoDir("file:///tmp/new%20logo.png")
            tryCompare(msg, "opened", true)
            bar.sendSettings("Optica Ann", "", "file:///tmp/new%20logo.png", 1.25, 3, "Hi", 1)
            compare(MainController.calls, ["copyStoreLogoToLocalFolder(file:///tmp/new%20logo.png)",
                                           "setPdfConfig(Optica Ann,,/data/logos/shop.png,1.25,3,Hi,1)"])
            msg.close()
            MainController.logoCopied = true
        }
    }
}
