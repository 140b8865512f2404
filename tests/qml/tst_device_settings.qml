import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceSettings"
import "qrc:/screens/MyDeviceSection"
import "qrc:/components/MyDeviceSection/DeviceSettings/DeviceSettingsRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The device settings page and its sections: the pure rules, the sections on their own, and
// the page against the fake controller, whose log names the overload each call took.
Item {
    id: root
    width: 800
    height: 900

    function shadow(fields, settings) {
        const record = {
            "serialNumber": "N2100081", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
            "availableMemory": 3.5, "battery": { "batteryLevel": 85, "isCharging": false },
            "settings": { "language": "EN", "screen_timeout": 1, "shutdown_time": 2, "eye_notation": 0,
                          "cyl_notation": 0, "diopter_precision": 0, "axis_precision": 0, "keratometryUnit": 0,
                          "keratometricIdx": 3, "va_notation": 0, "usageReminder": false,
                          "measurementTips": true, "foggingLensSuggestion": false, "detailedResults": false,
                          "screening_mode": false, "screening_pop_up": false }
        }
        for (const key in fields || {})
            record[key] = fields[key]
        for (const key in settings || {})
            record.settings[key] = settings[key]
        return JSON.stringify(record)
    }

    TestCase {
        name: "DeviceSettingsRules"

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function test_gates_data() {
            return [
                { tag: "8.0", version: "8.0", screening: true, fogging: false },
                { tag: "8.0.0", version: "8.0.0", screening: true, fogging: false },
                { tag: "8.1", version: "8.1", screening: true, fogging: true },
                { tag: "7.10.3", version: "7.10.3", screening: false, fogging: false },
                { tag: "7.9.9", version: "7.9.9", screening: false, fogging: false },
                { tag: "10.0.0", version: "10.0.0", screening: true, fogging: true },
                { tag: "letter and build note", version: "V8.1.0-b2", screening: true, fogging: true },
                { tag: "empty", version: "", screening: false, fogging: false },
                { tag: "no digits", version: "unknown", screening: false, fogging: false }
            ]
        }

        function test_gates(data) {
            compare(Rules.screeningAllowed(data.version), data.screening)
            compare(Rules.foggingAllowed(data.version), data.fogging)
        }

        function test_shownVersion() {
            compare(Rules.shownVersion("V8.1.0-b2"), "8.1.0")
            compare(Rules.shownVersion(""), "")
            compare(Rules.shownVersion(undefined), "")
            compare(Rules.shownVersion("8.0 build 12"), "8.0")
        }

        function test_menuHeight() {
            compare([0, 1, 2, 3, 4, 5, 6, 17].map(n => Rules.menuHeight(n)), [120, 165, 210, 255, 300, 345, 345, 345])
        }

        function test_languages() {
            compare(Rules.languageCode(0), "EN")
            compare(Rules.languageCode(10), "ZHT")
            compare(Rules.languageCode(16), "DK")
            compare(Rules.languageCode(17), "EN")
            compare(Rules.languageCode(-1), "EN")
            compare(Rules.languageName("ZHT"), "中文 (繁體)")
            compare(Rules.languageName("ZH"), "中文 (简体)")
            compare(Rules.languageName("DK"), "Dansk")
            for (const code of ["da", "DA", ""])
                compare(Rules.languageName(code), "Unknown", code)
            compare(Rules.languageNames().length, 17)
        }

        function test_optionTexts() {
            const t = HvLanguage.translatedText
            compare(Rules.optionText(Rules.screenTimeoutOptions(t), 4), "Unknown")
            compare(Rules.optionText(Rules.screenTimeoutOptions(t), -1), "Unknown")
            compare(Rules.optionText(Rules.screenTimeoutOptions(t), 2), "2 minutes")
            compare(Rules.optionText(Rules.shutdownTimeOptions(t), 0), "5 minutes")
            compare(Rules.optionText(Rules.shutdownTimeOptions(t), 4), "Unknown")
            compare(Rules.optionText(Rules.keratometricIndexOptions(), 3), "1.3375")
            compare(Rules.optionText(Rules.keratometricIndexOptions(), 5), "Unknown")
            compare(Rules.optionText(Rules.cylinderNotationOptions(t), 2), "Unknown")
            compare(Rules.vaNotationText(t, 3), "Snellen (meters)")
            compare(Rules.vaNotationText(t, 9), "Snellen (meters)")
            compare(Rules.vaNotationText(t, 2), "Snellen (feet)")
            compare(Rules.eyeNotationText(t, 1), "R / L ")
            compare(Rules.eyeNotationOptions(t)[1], "R / L")
        }

        function test_localTime() {
            compare(Rules.localTimeText(new Date(2024, 2, 5, 14, 7, 59)), "2024-03-05 14:07")
            compare(Rules.localTimeText(new Date(2024, 11, 31, 0, 0)), "2024-12-31 00:00")
        }

        function test_searchMatches() {
            const sections = [["general settings", "screen timeout"], ["measurement settings"], ["eye notation"],
                              ["erase data"]]
            compare(Rules.searchMatches("scr", sections), [0])
            compare(Rules.searchMatches("time", sections), [])
            compare(Rules.searchMatches("E", sections), [2, 3])
            compare(Rules.searchMatches("", sections), [0, 1, 2, 3])
        }

        function test_buttonColor() {
            const c = { darkGray: "d", lightGray: "l", hvWhite: "w", fadeGray: "f", hvGray: "g", cloudGray: "c" }
            compare([[false, true, false], [false, true, true], [false, false, false], [true, false, false],
                     [true, true, false], [true, true, true], [false, false, true], [true, false, true]]
                    .map(r => Rules.buttonColor(r[0], r[1], r[2], c)), ["d", "l", "w", "f", "g", "c", "c", "c"])
        }
    }

    SignalSpy { id: spyA }
    SignalSpy { id: spyB }

    Component {
        id: prescriptionComponent
        PrescriptionDisplaySettings {
            width: 500
            cylinderNotation: 0
            diopterPrecision: 0
            axisPrecision: 0
            eyeNotation: 1
            deviceModel: 1
            keratometricIdx: 3
        }
    }

    Component {
        id: measurementComponent
        MeasurementSettings {
            width: 500
            usageReminder: false
            measurementTips: true
            foggingLensSuggestions: false
            detailedResults: false
            deviceModel: 0
            foggingSuggestionsAvailable: false
        }
    }

    Component {
        id: stateComponent
        DeviceStateSettings {
            width: 500
            alias: "Bench unit"
            serialNumber: "N2100081"
            batteryLevel: 100
            availableMemory: 0
            softwareVersion: "8.1.0"
        }
    }

    Component {
        id: listComponent
        ListModel {}
    }

    TestCase {
        id: sectionsCase
        name: "DeviceSettingsSections"
        when: windowShown

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function rowButton(section, rowName) {
            const row = Utils.deepFind(section, rowName)
            verify(row, rowName)
            return Utils.deepFindAll(row.item, "itemBtn")[0]
        }

        // Option i of an open menu, once the list has laid it out.
        function option(menu, i) {
            let found = null
            tryVerify(() => (found = Utils.deepFindAll(menu.contentItem, "optionBtn" + i)[0]) !== undefined, 2000,
                      "no option " + i)
            return found
        }

        function menuOf(section) {
            return Utils.deepFind(section, "floatingMenu")
        }

        function test_menuHeightsAndChoice() {
            const section = createTemporaryObject(prescriptionComponent, root)
            const menu = menuOf(section)
            const model = createTemporaryObject(listComponent, root)
            for (let n = 0; n <= 6; ++n) {
                model.clear()
                for (let i = 0; i < n; ++i)
                    model.append({ "value": "Option " + i })
                section.showMenu(model, "Title", 3)
                tryCompare(menu, "opened", true)
                compare(menu.implicitHeight, Rules.menuHeight(n), "n = " + n)
                compare(Utils.deepFind(menu.contentItem, "optionsView").interactive, n > 5)
                menu.close()
                tryCompare(menu, "visible", false)
            }
        }

        function test_prescriptionRowsAndTexts() {
            const section = createTemporaryObject(prescriptionComponent, root)
            compare(section.implicitHeight, 8 * ViewportStore.settingsOptHeight)
            compare(section.words.length, 8)
            compare(Utils.deepFind(section, "eyeNotationMenu").value, "R / L ")
            compare(Utils.deepFind(section, "keratometricIdxMenu").value, "1.3375")
            section.deviceModel = 0
            compare(section.implicitHeight, 6 * ViewportStore.settingsOptHeight)
            compare(section.words.length, 6)
            compare(Utils.deepFind(section, "keratometricIdxMenu").item, null)
            compare(Utils.deepFind(section, "vaNotationMenu").y, Utils.deepFind(section, "eyeNotationMenu").y
                    + ViewportStore.settingsOptHeight)
            section.vaNotation = 9
            compare(Utils.deepFind(section, "vaNotationMenu").value, "Snellen (meters)")
        }

        // The row opens the menu; choosing "0.01 D" reports its position; the row keeps its text.
        function test_diopterChoiceByClick() {
            const section = createTemporaryObject(prescriptionComponent, root)
            spyA.target = section
            spyA.signalName = "diopterPrecisionUpdated"
            spyA.clear()
            mouseClick(rowButton(section, "diopterPrecisionMenu"))
            const menu = menuOf(section)
            tryCompare(menu, "opened", true)
            compare(menu.title, "Diopter precision")
            const choice = option(menu, 2)
            compare(Utils.deepFindAll(choice, "buttonText")[0].text, "0.01 D")
            mouseClick(Utils.deepFindAll(choice, "itemBtn")[0])
            compare(spyA.count, 1)
            compare(spyA.signalArguments[0][0], 2)
            tryCompare(menu, "visible", false)
            compare(Utils.deepFind(section, "diopterPrecisionMenu").value, "0.25 D")
        }

        // A chooser marks the value in use, and none when the device's value is none of its choices.
        function test_menuMarksTheCurrentValue_data() {
            return [
                { tag: "diopter 0.25 D", row: "diopterPrecisionMenu", props: { "diopterPrecision": 0 }, marked: 0 },
                { tag: "diopter 0.01 D", row: "diopterPrecisionMenu", props: { "diopterPrecision": 2 }, marked: 2 },
                { tag: "cylinder plus", row: "cylinderNotationMenu", props: { "cylinderNotation": 1 }, marked: 1 },
                { tag: "cylinder unknown", row: "cylinderNotationMenu", props: { "cylinderNotation": 7 }, marked: -1 }
            ]
        }

        function test_menuMarksTheCurrentValue(data) {
            const section = createTemporaryObject(prescriptionComponent, root, data.props)
            mouseClick(rowButton(section, data.row))
            const menu = menuOf(section)
            tryCompare(menu, "opened", true)
            const count = menu.optionsList.count
            verify(count >= 2)
            for (let i = 0; i < count; ++i)
                compare(option(menu, i).btnCurrent, i === data.marked, "option " + i)
            menu.close()
            tryCompare(menu, "visible", false)
        }

        // The index row warns first: Cancel sends nothing; Ok opens the five indexes.
        function test_keratometricIndexWarning() {
            const section = createTemporaryObject(prescriptionComponent, root)
            spyA.target = section
            spyA.signalName = "keratometricIdxUpdated"
            spyA.clear()
            const warning = Utils.deepFind(section, "keratometryIndexWarningMsg")
            const menu = menuOf(section)
            mouseClick(rowButton(section, "keratometricIdxMenu"))
            tryCompare(warning, "opened", true)
            compare(menu.visible, false)
            compare(warning.secondaryInfo, HvLanguage.translatedText.Messages.KeratometryIdxWarningMessage)
            warning.cancelButtonClicked()
            tryCompare(warning, "visible", false)
            compare(menu.visible, false)
            compare(spyA.count, 0)

            mouseClick(rowButton(section, "keratometricIdxMenu"))
            tryCompare(warning, "opened", true)
            warning.okButtonClicked()
            tryCompare(menu, "opened", true)
            compare(menu.title, "Keratometric index")
            compare(menu.optionsList.count, 5)
            mouseClick(Utils.deepFindAll(option(menu, 3), "itemBtn")[0])
            compare(spyA.count, 1)
            compare(spyA.signalArguments[0][0], 3)
        }

        function test_measurementRows() {
            const section = createTemporaryObject(measurementComponent, root)
            const h = ViewportStore.settingsOptHeight
            const table = [[0, false, 3], [0, true, 4], [1, false, 4], [1, true, 5], [2, true, 4]]
            for (const [model, fogging, rows] of table) {
                section.deviceModel = model
                section.foggingSuggestionsAvailable = fogging
                compare(section.implicitHeight, rows * h, "model " + model + ", fogging " + fogging)
            }
            section.deviceModel = 1
            section.foggingSuggestionsAvailable = false
            compare(Utils.deepFind(section, "detailedResultsMenu").y, Utils.deepFind(section, "measurementTipsMenu").y + h)
        }

        // A flip reports the new state once; a value from the device moves the switch silently.
        function test_measurementFlip() {
            const section = createTemporaryObject(measurementComponent, root)
            spyA.target = section
            spyA.signalName = "usageReminderUpdated"
            spyA.clear()
            const toggle = Utils.deepFindAll(Utils.deepFind(section, "usageReminderMenu").item, "switchBtn")[0]
            mouseClick(toggle)
            compare(toggle.checked, true)
            compare(spyA.count, 1)
            compare(spyA.signalArguments[0][0], true)
            section.usageReminder = true
            section.usageReminder = false
            compare(toggle.checked, false)
            compare(spyA.count, 1)
        }

        function test_stateRows() {
            const section = createTemporaryObject(stateComponent, root)
            compare(section.implicitHeight, 200)
            const value = name => Utils.deepFind(section, name).value
            compare(value("battLevelInfo"), "100 %")
            compare(value("memoryInfo"), "0 MB")
            // Megabytes as the device reports them.
            section.availableMemory = 2048.5
            compare(value("memoryInfo"), "2.00 GB")
            section.availableMemory = 3.5
            compare(value("memoryInfo"), "4 MB")
            section.availableMemory = 1023.4
            compare(value("memoryInfo"), "1023 MB")
            compare(value("softwareInfo"), "8.1.0")
        }

        // Editing starts with the pencil; Enter reports a text, also an unchanged one; an empty
        // text is refused silently and the field shows the alias again.
        function test_alias() {
            const section = createTemporaryObject(stateComponent, root)
            spyA.target = section
            spyA.signalName = "aliasUpdated"
            spyA.clear()
            const field = Utils.deepFindAll(section, "aliasTextInput")[0]
            compare(field.enabled, false)
            mouseClick(Utils.deepFindAll(section, "changeAliasBtn")[0])
            compare(field.enabled, true)
            verify(field.activeFocus)
            keyClick(Qt.Key_Return)
            compare(spyA.count, 1)
            compare(spyA.signalArguments[0][0], "Bench unit")
            compare(field.enabled, false)

            mouseClick(Utils.deepFindAll(section, "changeAliasBtn")[0])
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Return)
            compare(spyA.count, 1)
            compare(field.text, "Bench unit")

            mouseClick(Utils.deepFindAll(section, "changeAliasBtn")[0])
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Enter)
            compare(spyA.count, 2)
            compare(spyA.signalArguments[1][0], "x")
        }

        // The hold (shortened here) emits once while still pressed; a release just before it
        // emits nothing and the next press counts the whole time again.
        function test_developerPress() {
            const section = createTemporaryObject(stateComponent, root)
            const timer = Utils.deepFind(section, "pressAndHoldTimer")
            timer.interval = 300
            spyA.target = section
            spyA.signalName = "openDeveloperSettings"
            spyA.clear()
            const icon = Utils.deepFindAll(section, "iconContainer")[0]
            mousePress(icon, 55, 5)
            wait(200)
            mouseRelease(icon, 55, 5)
            wait(200)
            compare(spyA.count, 0)
            mousePress(icon, 10, 30)
            wait(200)
            compare(spyA.count, 0)
            spyA.wait(1000)
            compare(spyA.count, 1)
            wait(400)
            mouseRelease(icon, 10, 30)
            compare(spyA.count, 1)
        }

        // However the press ends before the hold is reached, the hold does not complete later.
        function test_developerHoldEndsWithThePress_data() {
            return [{ tag: "release" }, { tag: "drag off the icon" }, { tag: "press cancelled" }]
        }

        function test_developerHoldEndsWithThePress(data) {
            const section = createTemporaryObject(stateComponent, root)
            const timer = Utils.deepFind(section, "pressAndHoldTimer")
            const area = Utils.deepFind(section, "iconArea")
            timer.interval = 300
            spyA.target = section
            spyA.signalName = "openDeveloperSettings"
            spyA.clear()
            const icon = Utils.deepFindAll(section, "iconContainer")[0]
            mousePress(icon, 10, 30)
            verify(timer.running)
            wait(100)
            if (data.tag === "release") {
                mouseRelease(icon, 10, 30)
            } else if (data.tag === "drag off the icon") {
                mouseMove(icon, icon.width + 200, 30)
            } else {
                // Another item takes the press away (as a window that loses it does).
                area.visible = false
                area.visible = true
            }
            verify(!timer.running)
            wait(500)
            compare(spyA.count, 0)
            if (data.tag === "drag off the icon")
                mouseRelease(icon, icon.width + 200, 30)
        }
    }

    Component {
        id: pageComponent
        Item {
            width: 800
            height: 900
            property alias page: thePage
            DeviceSettingsPage {
                id: thePage
                height: 900
            }
        }
    }

    TestCase {
        id: pageCase
        name: "DeviceSettingsPage"
        when: windowShown

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function init() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceShadow = shadow()
            MainController.alias = "Bench unit"
            MainController.dbSynced = true
            MainController.clearCalls()
        }

        function createPage() {
            const holder = createTemporaryObject(pageComponent, root)
            verify(holder)
            return holder.page
        }

        function find(page, name) {
            const found = Utils.deepFind(page, name)
            verify(found, name)
            return found
        }

        function sent() {
            return MainController.calls.filter(c => c.startsWith("updateSettings") || c.startsWith("restoreSettings")
                                               || c.startsWith("setAlias"))
        }

        function test_startOrder() {
            const page = createPage()
            const order = MainController.calls.filter(c => /^(getAlias|getIsDbSynced)/.test(c))
            compare(order, ["getAlias()", "getIsDbSynced()"])
            compare(page.__deviceSerialNumber, "N2100081")
            compare(page.__batteryLevel, 85)
            compare(page.__alias, "Bench unit")
            compare(page.__softwareVersion, "8.1.0")
            compare(page.__screeningVersionValid, true)
            compare(page.__foggingSuggestionsVersionValid, true)
        }

        // Each section signal becomes one call; the overload (and so the JSON type) follows the
        // value's type: numbers bare, flags true/false, texts quoted.
        function test_signalToCall_data() {
            return [
                { tag: "screen timeout", section: "basicSettingsOptions", signal: "screenTimeoutUpdated", arg: 3,
                  call: "updateSettings(screen_timeout,3)" },
                { tag: "shutdown time", section: "basicSettingsOptions", signal: "shutdownTimeUpdated", arg: 0,
                  call: "updateSettings(shutdown_time,0)" },
                { tag: "language 16", section: "basicSettingsOptions", signal: "languageUpdated", arg: 16,
                  call: "updateSettings(language,\"DK\")" },
                { tag: "language 17", section: "basicSettingsOptions", signal: "languageUpdated", arg: 17,
                  call: "updateSettings(language,\"EN\")" },
                { tag: "usage reminder", section: "measurementSettingsOptions", signal: "usageReminderUpdated",
                  arg: true, call: "updateSettings(usageReminder,true)" },
                { tag: "measurement tips", section: "measurementSettingsOptions", signal: "measurementTipsUpdated",
                  arg: false, call: "updateSettings(measurementTips,false)" },
                { tag: "fogging", section: "measurementSettingsOptions", signal: "foggingLensSuggestionsUpdated",
                  arg: true, call: "updateSettings(foggingLensSuggestion,true)" },
                { tag: "detailed results", section: "measurementSettingsOptions", signal: "detailedResultsUpdated",
                  arg: true, call: "updateSettings(detailedResults,true)" },
                { tag: "cylinder", section: "prescriptionOptions", signal: "cylinderNotationUpdated", arg: 1,
                  call: "updateSettings(cyl_notation,1)" },
                { tag: "diopter", section: "prescriptionOptions", signal: "diopterPrecisionUpdated", arg: 2,
                  call: "updateSettings(diopter_precision,2)" },
                { tag: "axis", section: "prescriptionOptions", signal: "axisPrecisionUpdated", arg: 1,
                  call: "updateSettings(axis_precision,1)" },
                { tag: "eye", section: "prescriptionOptions", signal: "eyeNotationUpdated", arg: 1,
                  call: "updateSettings(eye_notation,1)" },
                { tag: "kerato unit", section: "prescriptionOptions", signal: "keratometryUnitUpdated", arg: 1,
                  call: "updateSettings(keratometryUnit,1)" },
                { tag: "kerato index", section: "prescriptionOptions", signal: "keratometricIdxUpdated", arg: 4,
                  call: "updateSettings(keratometricIdx,4)" },
                { tag: "va", section: "prescriptionOptions", signal: "vaNotationUpdated", arg: 2,
                  call: "updateSettings(va_notation,2)" },
                { tag: "screening mode", section: "screeningSettingsOptions", signal: "screeningEnabledUpdated",
                  arg: true, call: "updateSettings(screening_mode,true)" },
                { tag: "screening pop-up", section: "screeningSettingsOptions", signal: "screeningShowPopUpUpdated",
                  arg: true, call: "updateSettings(screening_pop_up,true)" },
                { tag: "erase", section: "advancedSettingsOptions", signal: "eraseData", arg: undefined,
                  call: "updateSettings(eraseData,true)" },
                { tag: "reset", section: "advancedSettingsOptions", signal: "restoreSettings", arg: undefined,
                  call: "restoreSettings()" },
                { tag: "reset from general", section: "basicSettingsOptions", signal: "restoreSettings",
                  arg: undefined, call: "restoreSettings()" },
                { tag: "erase from general", section: "basicSettingsOptions", signal: "eraseData", arg: undefined,
                  call: "updateSettings(eraseData,true)" }
            ]
        }

        function test_signalToCall(data) {
            const page = createPage()
            MainController.clearCalls()
            const section = find(page, data.section)
            if (data.arg === undefined)
                section[data.signal]()
            else
                section[data.signal](data.arg)
            compare(sent(), [data.call])
        }

        function test_syncSendsLocalTime() {
            const page = createPage()
            MainController.clearCalls()
            const before = Rules.localTimeText(new Date())
            find(page, "basicSettingsOptions").sync()
            const after = Rules.localTimeText(new Date())
            const calls = sent()
            compare(calls.length, 1)
            verify(calls[0] === "updateSettings(localTime,\"" + before + "\")"
                   || calls[0] === "updateSettings(localTime,\"" + after + "\")", calls[0])
            verify(/^updateSettings\(localTime,"\d{4}-\d\d-\d\d \d\d:\d\d"\)$/.test(calls[0]))
        }

        function test_firmwareRowAndDeveloperSignal() {
            const page = createPage()
            spyA.target = page
            spyA.signalName = "showMsgs"
            spyA.clear()
            find(page, "firmwareManagementOptions").showUpdateMsg()
            compare(spyA.count, 1)
            spyB.target = page
            spyB.signalName = "openDeveloperSettings"
            spyB.clear()
            find(page, "basicInfo").openDeveloperSettings()
            compare(spyB.count, 1)
        }

        function test_screeningRefusedBelow800() {
            MainController.deviceShadow = shadow({ "softwareVersion": "7.9.9" }, { "screening_mode": true })
            const page = createPage()
            MainController.clearCalls()
            compare(page.__screeningVersionValid, false)
            const section = find(page, "screeningSettingsOptions")
            compare(section.interactionEnabled, false)
            const blocked = find(page, "screeningVersionBlockedMsg")
            section.screeningEnabledUpdated(false)
            tryCompare(blocked, "opened", true)
            compare(sent(), [])
            blocked.okButtonClicked()
            tryCompare(blocked, "visible", false)
            section.screeningInteractionBlocked()
            tryCompare(blocked, "opened", true)
            compare(sent(), [])
            compare(page.__screeningEnabled, true)
        }

        // A SYNCED status after a copy cut short still finds the controller's flag false: the
        // erase and the reset stay refused until the flag is true.
        function test_eraseAndResetNeedSyncedDatabase() {
            MainController.dbSynced = false
            const page = createPage()
            MainController.clearCalls()
            const warning = find(page, "syncingMsg")
            const advanced = find(page, "advancedSettingsOptions")
            for (const status of [ENUMS.SYNCING, ENUMS.SYNCED]) {
                MainController.dbStatusChanged(status, "2026-12-27 07:00")
                advanced.eraseData()
                tryCompare(warning, "opened", true)
                warning.okButtonClicked()
                tryCompare(warning, "visible", false)
                advanced.restoreSettings()
                tryCompare(warning, "opened", true)
                warning.okButtonClicked()
                tryCompare(warning, "visible", false)
            }
            compare(sent(), [])
            MainController.dbSynced = true
            MainController.dbStatusChanged(ENUMS.SYNCED, "2026-12-27 07:05")
            advanced.eraseData()
            advanced.restoreSettings()
            compare(sent(), ["updateSettings(eraseData,true)", "restoreSettings()"])
            compare(warning.visible, false)
        }

        // Firmware below 8.1.0 never copies its database: the erase and the reset are refused
        // with the firmware's message, whatever the copy's flag; from 8.1.0 on the flag decides.
        function test_eraseAndResetRefusalReason_data() {
            return [
                { tag: "8.0.9 never copied", version: "8.0.9", synced: false, shown: "destructiveVersionBlockedMsg" },
                { tag: "7.9.9", version: "7.9.9", synced: false, shown: "destructiveVersionBlockedMsg" },
                { tag: "8.0.9 flag set", version: "8.0.9", synced: true, shown: "destructiveVersionBlockedMsg" },
                { tag: "8.1.0 copying", version: "8.1.0", synced: false, shown: "syncingMsg" }
            ]
        }

        function test_eraseAndResetRefusalReason(data) {
            MainController.deviceShadow = shadow({ "softwareVersion": data.version })
            MainController.dbSynced = data.synced
            const page = createPage()
            MainController.clearCalls()
            const other = data.shown === "syncingMsg" ? "destructiveVersionBlockedMsg" : "syncingMsg"
            const shown = find(page, data.shown)
            const advanced = find(page, "advancedSettingsOptions")
            for (const action of ["eraseData", "restoreSettings"]) {
                advanced[action]()
                tryCompare(shown, "opened", true)
                compare(find(page, other).visible, false)
                shown.okButtonClicked()
                tryCompare(shown, "visible", false)
            }
            compare(sent(), [])
            if (data.shown === "destructiveVersionBlockedMsg") {
                compare(shown.primaryInfo, "Invalid device firmware version")
                compare(shown.secondaryInfo,
                        "Please update the firmware of your device to the latest version to use this functionality")
            }
        }

        // The row shows a new value only with the device's next state.
        function test_valueFollowsDeviceState() {
            const page = createPage()
            const row = find(page, "diopterPrecisionMenu")
            compare(row.value, "0.25 D")
            find(page, "prescriptionOptions").diopterPrecisionUpdated(2)
            compare(row.value, "0.25 D")
            MainController.deviceShadow = shadow({}, { "diopter_precision": 2 })
            MainController.deviceShadowUpdated()
            compare(row.value, "0.01 D")
        }

        // A flipped switch takes the reported value again with every device state, also when
        // that value did not change.
        function test_switchReturnsToReportedValue() {
            const page = createPage()
            const toggle = Utils.deepFindAll(find(page, "usageReminderMenu").item, "switchBtn")[0]
            toggle.toggle()
            toggle.clicked()
            compare(toggle.checked, true)
            compare(sent(), ["updateSettings(usageReminder,true)"])
            MainController.deviceShadowUpdated()
            compare(toggle.checked, false)
        }

        // A change the link did not take is announced and its switch set back.
        function test_refusedChangeWarnsAndRestores() {
            const page = createPage()
            const answer = MainController.updateSettings("probe", 0)
            if (typeof answer !== "boolean")
                skip("this controller's updateSettings answers nothing")
            MainController.settingsSent = false
            const toggle = Utils.deepFindAll(find(page, "usageReminderMenu").item, "switchBtn")[0]
            toggle.toggle()
            toggle.clicked()
            tryCompare(find(page, "settingNotSentMsg"), "opened", true)
            compare(toggle.checked, false)
            MainController.settingsSent = true
        }

        function test_versionShownAndGates_data() {
            return [
                { tag: "letter and note", version: "V8.1.0-b2", shown: "8.1.0", screening: true, fogging: true },
                { tag: "8.0", version: "8.0", shown: "8.0", screening: true, fogging: false },
                { tag: "empty", version: "", shown: "", screening: false, fogging: false }
            ]
        }

        function test_versionShownAndGates(data) {
            MainController.deviceShadow = shadow({ "softwareVersion": data.version })
            const page = createPage()
            compare(find(page, "softwareInfo").value, data.shown)
            compare(page.__screeningVersionValid, data.screening)
            compare(find(page, "foggingSuggestionsMenu").visible, data.fogging)
        }

        function test_unreadableStateKeepsValues() {
            const page = createPage()
            ignoreWarning(/deviceShadow is no JSON object/)
            MainController.deviceShadow = "{ not json"
            MainController.deviceShadowUpdated()
            compare(page.__deviceSerialNumber, "N2100081")
            compare(find(page, "screenTimeoutMenu").value, "1 minute")
        }

        // A timeout that is none of the choices shows as the minutes it is; a value that names
        // nothing reads "Unknown".
        function test_outOfTableValues_data() {
            return [
                { tag: "shutdown 10", settings: { "shutdown_time": 10 }, row: "shutdownTimeMenu", shown: "10 minutes" },
                { tag: "screen 4", settings: { "screen_timeout": 4 }, row: "screenTimeoutMenu", shown: "4 minutes" },
                { tag: "screen -1", settings: { "screen_timeout": -1 }, row: "screenTimeoutMenu", shown: "Unknown" },
                { tag: "screen index", settings: { "screen_timeout": 3 }, row: "screenTimeoutMenu", shown: "5 minutes" },
                { tag: "language", settings: { "language": "da" }, row: "languageMenu", shown: "Unknown" },
                { tag: "cylinder", settings: { "cyl_notation": 2 }, row: "cylinderNotationMenu", shown: "Unknown" }
            ]
        }

        function test_outOfTableValues(data) {
            MainController.deviceShadow = shadow({}, data.settings)
            const page = createPage()
            compare(find(page, data.row).value, data.shown)
        }

        function test_aliasThroughController() {
            const page = createPage()
            MainController.clearCalls()
            find(page, "basicInfo").aliasUpdated("Clinic 2")
            compare(sent(), ["setAlias(Clinic 2)"])
            compare(page.__alias, "Clinic 2")
            compare(Utils.deepFindAll(find(page, "basicInfo"), "aliasTextInput")[0].text, "Clinic 2")
        }

        function scrollY(page) {
            return find(page, "scroll").contentItem.contentY
        }

        function sectionTop(page, name) {
            const flick = find(page, "scroll").contentItem
            return find(page, name).mapToItem(flick.contentItem, 0, 0).y
        }

        // A single match scrolls its section's top to the view's top; none or several leave the view.
        function test_search_data() {
            return [
                { tag: "m", model: 0, query: "m", section: "measurementSettingsOptions" },
                { tag: "k on the keratometry model", model: 1, query: "k", section: "prescriptionOptions" },
                { tag: "k on the base model", model: 0, query: "k", section: "" },
                { tag: "restore", model: 0, query: "restore", section: "advancedSettingsOptions" },
                { tag: "update", model: 0, query: "update", section: "firmwareManagementOptions" },
                { tag: "update on the keratometry model", model: 1, query: "update",
                  section: "firmwareManagementOptions" },
                { tag: "e (two sections)", model: 0, query: "e", section: "" },
                { tag: "Screen", model: 1, query: "Screen", section: "basicSettingsOptions" },
                { tag: "screening", model: 0, query: "screening", section: "" },
                { tag: "empty", model: 0, query: "", section: "" }
            ]
        }

        function test_search(data) {
            MainController.deviceShadow = shadow({ "deviceModel": data.model })
            const page = createPage()
            compare(page.header.height, 150)
            const flick = find(page, "scroll").contentItem
            flick.contentY = 37
            page.searchSettings(data.query)
            if (data.section === "") {
                compare(scrollY(page), 37)
                return
            }
            const top = sectionTop(page, data.section)
            compare(scrollY(page), Math.max(0, Math.min(top, flick.contentHeight - flick.height)))
            if (top <= flick.contentHeight - flick.height)
                compare(scrollY(page), top)
        }

        // Three columns in a window lower than they are scroll, with their bar, and lay out once.
        function test_threeColumnsScroll() {
            ViewportStore.updateScreenType(1300, 640)
            const page = createPage()
            page.height = 640 - page.header.height
            compare(page.__nColumns, 3)
            const scroll = find(page, "scroll")
            const flick = scroll.contentItem
            verify(flick.contentHeight > flick.height, flick.contentHeight + " in " + flick.height)
            const bar = find(page, "pageScrollBar")
            tryVerify(() => bar.size < 1, 1000, "bar size " + bar.size)
            verify(bar.visible)
            mouseWheel(scroll, scroll.width / 2, scroll.height / 2, 0, -240)
            tryVerify(() => flick.contentY > 0)
            ViewportStore.updateScreenType(800, 900)
        }

        function test_gridHeights() {
            const page = createPage()
            const grid = find(page, "scroll").contentItem.contentHeight
            compare(grid, 1600 + Sizes.itemNavBarHeight + 40)
            MainController.deviceShadow = shadow({ "deviceModel": 1 })
            MainController.deviceShadowUpdated()
            compare(find(page, "scroll").contentItem.contentHeight, 1650 + Sizes.itemNavBarHeight + 40)
        }
    }
}
