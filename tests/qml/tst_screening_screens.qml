import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/Screening"
import "qrc:/components/Screening/ScreeningRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The screening screens: their pure rules, the guideline editor (risk-factor rows, category
// page, settings controller), the main page's mode rules, the result panes, the results page's
// routing to the controller and the device settings block, on the real ZvScreening.
Item {
    id: root
    width: 1200
    height: 900

    ListModel { id: langOptions }

    function find(item, name) {
        return Utils.deepFind(item, name)
    }

    // Every test starts from the fixture guidelines, English texts and no stored measurement.
    function resetWorld() {
        HvLanguage.updateLanguage("EN")
        if (!TestSupport.restoreScreening())
            throw new Error("the fixture guidelines did not load")
        ZvScreening.setMeasurements({})
        ZvScreening.setPatientAge(0)
        MainController.clearCalls()
        MainController.screeningOptions = {}
    }

    TestCase {
        id: rulesCase
        name: "ScreeningRules"

        function test_patterns_data() {
            return [
                { tag: "age 35", kind: "age", text: "35", complete: false },
                { tag: "age 36", kind: "age", text: "36", complete: true },
                { tag: "age 999", kind: "age", text: "999", complete: true },
                { tag: "age 1000", kind: "age", text: "1000", complete: false },
                { tag: "age leading zero", kind: "age", text: "060", complete: false },
                { tag: "cut-off 2.5", kind: "hyperopia", text: "2.5", complete: true },
                { tag: "cut-off -99.99", kind: "hyperopia", text: "-99.99", complete: true },
                { tag: "cut-off third decimal", kind: "hyperopia", text: "1.005", complete: false },
                { tag: "cut-off plus sign", kind: "hyperopia", text: "+1", complete: false },
                { tag: "cut-off third digit", kind: "hyperopia", text: "100", complete: false },
                { tag: "cut-off lone minus", kind: "hyperopia", text: "-", complete: false },
                { tag: "cut-off minus point", kind: "hyperopia", text: "-.", complete: false },
                { tag: "cut-off comma", kind: "hyperopia", text: "1,5", complete: false },
                { tag: "oblique 90", kind: "oblique_astigmatism_1", text: "90", complete: true },
                { tag: "oblique 0", kind: "oblique_astigmatism_2", text: "0", complete: true },
                { tag: "oblique 91", kind: "oblique_astigmatism_1", text: "91", complete: false },
                { tag: "oblique decimals", kind: "oblique_astigmatism_1", text: "30.5", complete: false },
                { tag: "oblique leading zero", kind: "oblique_astigmatism_1", text: "05", complete: false }
            ]
        }

        function test_patterns(data) {
            const complete = data.kind === "age" ? Rules.isCompleteAge(data.text)
                                                 : Rules.isCompleteCutoff(data.kind, data.text)
            compare(complete, data.complete)
        }

        function test_numberFormats_data() {
            return [
                { tag: "two decimals", value: 2.5, decimals: 2, expected: "2.50" },
                { tag: "negative zero kept", value: -0.004, decimals: 2, expected: "-0.00" },
                { tag: "half away from zero", value: 45.5, decimals: 0, expected: "46" },
                { tag: "negative half", value: -1.125, decimals: 2, expected: "-1.13" },
                { tag: "exact double below half", value: 1.005, decimals: 2, expected: "1.00" },
                { tag: "three decimals", value: 0.0625, decimals: 3, expected: "0.063" },
                { tag: "integer", value: 60, decimals: 0, expected: "60" }
            ]
        }

        function test_numberFormats(data) {
            compare(Rules.formatFixed(data.value, data.decimals), data.expected)
        }

        function test_valueLines() {
            const config = [{ "id": "hyperopia", "unit": "D" }, { "id": "anisometropia", "unit": "D" }]
            compare(Rules.valueText("refraction", config, { "id": "oblique_astigmatism", "value": 45.5 }), "46 \u00B0")
            compare(Rules.valueText("refraction", config, { "id": "hyperopia", "value": 2.5 }), "2.50 D")
            compare(Rules.valueText("refraction", config, { "id": "anisometropia", "value": 1 }), "1.00 D")
            compare(Rules.valueText("keratometry", config, { "id": "anisometropia", "value": 1 }), "1.000 D")
            compare(Rules.valueText("aberrometry", config, { "id": "rms_hoa", "value": 0.1 }), "0.100")
        }

        function test_selectCutoff_data() {
            return [
                { tag: "age 0 smaller magnitude", rf: { "cutoffLower": -1.5, "cutoffUpper": -1.0 }, age: 0, expected: -1.0 },
                { tag: "age 0 tie takes upper", rf: { "cutoffLower": 1.0, "cutoffUpper": -1.0 }, age: 0, expected: -1.0 },
                { tag: "age 0 lower smaller", rf: { "cutoffLower": 0.5, "cutoffUpper": 2.0 }, age: 0, expected: 0.5 },
                { tag: "below limit", rf: { "ageCutoffMonths": 48, "cutoffLower": 3, "cutoffUpper": 1 }, age: 47, expected: 3 },
                { tag: "at limit takes upper", rf: { "ageCutoffMonths": 48, "cutoffLower": 3, "cutoffUpper": 1 }, age: 48, expected: 1 },
                { tag: "no limit means 60", rf: { "cutoffLower": 3, "cutoffUpper": 1 }, age: 59, expected: 3 },
                { tag: "no limit at 60", rf: { "cutoffLower": 3, "cutoffUpper": 1 }, age: 60, expected: 1 },
                { tag: "negative age", rf: { "cutoffLower": 3, "cutoffUpper": 1 }, age: -5, expected: 3 },
                { tag: "missing cut-offs", rf: {}, age: 70, expected: 0 }
            ]
        }

        function test_selectCutoff(data) {
            compare(Rules.selectCutoff(data.rf, data.age), data.expected)
        }

        function test_cutoffLines() {
            const oblique = [{ "id": "oblique_astigmatism_1", "cutoffLower": 30, "cutoffUpper": 30, "unit": "\u00BA" },
                             { "id": "oblique_astigmatism_2", "cutoffLower": 60, "cutoffUpper": 60, "unit": "\u00BA" }]
            compare(Rules.cutoffLabel(oblique, "oblique_astigmatism", 70),
                    "30\u00BA \u2013 60\u00BA  /  120\u00BA \u2013 150\u00BA")
            compare(Rules.cutoffLabel([oblique[0]], "oblique_astigmatism", 70), "")
            compare(Rules.cutoffLabel([{ "id": "oblique_astigmatism_1", "cutoffUpper": 10 }, oblique[1]],
                                      "oblique_astigmatism", 70), "10\u00B0 \u2013 60\u00B0  /  100\u00B0 \u2013 150\u00B0")
            const k = [{ "id": "steep_cornea", "comparison": ">=", "cutoffLower": 47.2, "cutoffUpper": 47.2, "unit": "D" }]
            compare(Rules.cutoffLabel(k, "steep_cornea", 70), "\u2265 47.20 D")
            compare(Rules.cutoffLabel([{ "id": "myopia", "comparison": "<", "cutoffUpper": -1.5, "unit": "D" }], "myopia", 70),
                    "< -1.50 D")
            compare(Rules.cutoffLabel([{ "id": "myopia", "comparison": "=~", "unit": "D" }], "myopia", 70), "=~ 0.00 D")
            compare(Rules.cutoffLabel(k, "flat_cornea", 70), "")
            compare(Rules.cutoffLabel(undefined, "steep_cornea", 70), "")
            compare(Rules.unitAfterValue(k, "flat_cornea"), "")
        }

        function test_labels() {
            const texts = { "Hyperopia": "Hyperopie", "ObliqueAstigmatism": "Oblique", "Myopia": "" }
            compare(Rules.riskFactorRowLabel(texts, "hyperopia"), "Hyperopie")
            compare(Rules.riskFactorRowLabel(texts, "myopia"), "Myopia")
            compare(Rules.riskFactorRowLabel(texts, "oblique_astigmatism_2"), "Oblique 2")
            compare(Rules.riskFactorRowLabel(texts, "new_factor"), "New Factor")
            compare(Rules.riskFactorRowLabel(texts, "Hyperopia"), "Hyperopia")
            compare(Rules.formatFallback("myopia_OD"), "Myopia OD")
            compare(Rules.formatFallback("a__b_"), "A  B ")
            compare(Rules.formatFallback(""), "")
            compare(Rules.riskFactorPaneLabel(texts, "oblique_astigmatism"), "Oblique")
            compare(Rules.riskFactorPaneLabel(texts, "myopia"), "myopia")
            compare(Rules.riskFactorPaneLabel(texts, "new_factor"), "new_factor")
            compare(Rules.categoryName({ "Refraction": "Refraktion" }, "refraction"), "Refraktion")
            compare(Rules.categoryName({}, "keratometry"), "keratometry")
            compare(Rules.categoryName({}, "other_key"), "other_key")
        }

        function test_comparisons() {
            compare([">", "<=", "\u2264", ">=", "\u2265", "<", "", "=="].map(Rules.comparisonIndex), [3, 1, 1, 2, 2, 0, 0, 0])
            compare(Rules.mapComparison(">="), "\u2265")
            compare(Rules.mapComparison("<="), "\u2264")
            compare(Rules.mapComparison("~"), "~")
            compare(Rules.comparisonOfSymbol("\u2265"), ">=")
            compare(Rules.comparisonOfSymbol("<"), "<")
        }

        function test_uniqueNames_data() {
            return [
                { tag: "gap filled", names: ["Custom 1", "Custom 3"], expected: "Custom 2" },
                { tag: "case differs", names: ["custom 1"], expected: "Custom 1" },
                { tag: "none", names: [], expected: "Custom 1" },
                { tag: "run", names: ["Custom 2", "Custom 1"], expected: "Custom 3" },
                { tag: "padded name", names: [" Custom 1"], expected: "Custom 1" }
            ]
        }

        function test_uniqueNames(data) {
            compare(Rules.uniqueName(data.names.map(n => ({ "name": n })), "Custom"), data.expected)
        }

        // Stored names stay as the engine and the device know them; the built-in names and the
        // "Custom N" nobody changed show in the interface language, every other name as stored.
        function test_shownGuidelineNames_data() {
            return [
                { tag: "built-in", id: "AAPOS_ZVO", name: "AAPOS (Zenvara One)", ja: "AAPOS 基準（Zenvara One）" },
                { tag: "built-in, modified", id: "Modified_Orinda_ZVO", name: "Modified Orinda (Zenvara One)",
                  ja: "修正 Orinda（Zenvara One）" },
                { tag: "built-in renamed in the file", id: "AAPOS_ZVO", name: "Ours", ja: "Ours" },
                { tag: "built-in name on another id", id: "x_custom_1", name: "AAPOS (Zenvara One)",
                  ja: "AAPOS (Zenvara One)" },
                { tag: "new guideline", id: "refraction_custom_1", name: "Custom 12", ja: "カスタム 12" },
                { tag: "renamed", id: "refraction_custom_1", name: "Custom 1 school", ja: "Custom 1 school" },
                { tag: "no number", id: "refraction_custom_1", name: "Custom", ja: "Custom" },
                { tag: "no guideline", id: "", name: "None", ja: "なし" }
            ]
        }

        function test_shownGuidelineNames(data) {
            HvLanguage.updateLanguage("JA")
            compare(Rules.shownGuidelineName(data.id, data.name, HvLanguage.translatedText.Screening), data.ja)
            HvLanguage.updateLanguage("EN")
            const english = data.id === "" ? "None" : data.name
            compare(Rules.shownGuidelineName(data.id, data.name, HvLanguage.translatedText.Screening), english)
        }

        // "Custom 1" renamed to what a new "Custom 1" would show does not give two of one look.
        function test_uniqueNameAgainstShownNames() {
            HvLanguage.updateLanguage("ES")
            const texts = HvLanguage.translatedText.Screening
            compare(Rules.uniqueName([{ "id": "a", "name": "Personalizada 1" }], "Custom", texts), "Custom 2")
            compare(Rules.uniqueName([{ "id": "a", "name": "Custom 1" }], "Custom", texts), "Custom 2")
            compare(Rules.uniqueName([{ "id": "a", "name": "Other" }], "Custom", texts), "Custom 1")
            HvLanguage.updateLanguage("EN")
        }

        function test_chooseGuideline() {
            const list = [{ "id": "a" }, { "id": "b", "selected": true }, { "id": "c", "selected": true }]
            compare(Rules.chooseGuideline(list, false, ""), 1)
            compare(Rules.chooseGuideline(list, true, "c"), 2)
            compare(Rules.chooseGuideline(list, true, "gone"), 0)
            compare(Rules.chooseGuideline([{ "id": "a" }], false, ""), 0)
            compare(Rules.chooseGuideline([], false, ""), -1)
        }

        function test_barTexts() {
            compare(Rules.resultsTitle("Patient ID", "Device ID", "-", 7), "Device ID 0007")
            compare(Rules.resultsTitle("Patient ID", "Device ID", "-", 123456), "Device ID 123456")
            compare(Rules.resultsTitle("Patient ID", "Device ID", "", 7), "Device ID 0007")
            compare(Rules.resultsTitle("Patient ID", "Device ID", " ", 7), "Device ID 0007")
            compare(Rules.resultsTitle("Patient ID", "Device ID", "--", 7), "Patient ID --")
            compare(Rules.testLabel(1, 3, true), "3/3")
            compare(Rules.testLabel(1, 3, false), "1/3")
            compare(Rules.categoryVisible("keratometry", "N123"), false)
            compare(Rules.categoryVisible("refraction", "N123"), true)
            compare(Rules.categoryVisible("keratometry", "n123"), true)
            compare(Rules.categoryVisible("aberrometry", ""), true)
            compare(Rules.folderUrl("/home/user/Documents"), "file:///home/user/Documents")
            compare(Rules.folderUrl("C:/Users/user/Documents"), "file:///C:/Users/user/Documents")
            compare(Rules.folderUrl("C:\\Users\\u"), "file:///C:/Users/u")
        }
    }

    Component {
        id: rowComponent
        RiskFactorRowComponent {
            width: 400
        }
    }

    TestCase {
        id: rowCase
        name: "RiskFactorRow"
        when: windowShown

        function makeRow(props) {
            const values = { "id": "hyperopia", "variableKey": "finalS", "ageCutoffMonths": 60, "cutoffUpper": 1.5,
                             "cutoffLower": 2.25, "comparison": ">", "unit": "D", "isBinocular": false,
                             "active": true, "editable": true, "index": 0 }
            for (const key in props || {})
                values[key] = props[key]
            const row = createTemporaryObject(rowComponent, root, values)
            verify(row)
            waitForRendering(row)
            return row
        }

        // Click a field, type the keys, end with Enter; returns the edit box.
        function edit(row, field, keys) {
            const box = find(row, field + "Rectangle")
            mouseClick(box)
            const input = find(row, field + "Input")
            verify(input.activeFocus)
            for (const k of keys)
                keyClick(k)
            const typed = input.text
            keyClick(Qt.Key_Return)
            verify(!input.activeFocus)
            return typed
        }

        // On a narrow row the age and cut-off labels wrap whole, and the row grows to hold them.
        function test_labelsWrapWhole() {
            HvLanguage.updateLanguage("DE")
            const row = makeRow()
            row.width = 260
            waitForRendering(row)
            for (const name of ["ageLabel", "cutoffLabel"]) {
                const label = find(row, name)
                verify(!label.truncated, name)
                verify(label.lineCount >= 2, name + ": " + label.lineCount)
                verify(label.contentWidth <= label.width + 0.5, name)
                verify(label.parent.height >= label.contentHeight, name)
            }
            verify(find(row, "ageLabel").text.indexOf("Monate") >= 0)
            verify(row.height >= find(row, "parameterGrid").y + find(row, "parameterGrid").height)
            HvLanguage.updateLanguage("EN")
        }

        function test_ageField() {
            const row = makeRow()
            const spy = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "ageCutoffMonthsUpdated" })
            const refusal = find(row, "ageCutoffRectangle").refusal
            compare(edit(row, "ageCutoff", "35"), "35")
            compare(spy.count, 0)
            verify(refusal.visible)
            compare(refusal.text, HvLanguage.translatedText.Messages.NumberRefused)
            compare(find(row, "ageCutoffDisplay").text, "60")
            compare(edit(row, "ageCutoff", "36"), "36")
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 36)
            verify(!refusal.visible)
            // A fourth digit, a point or a sign is refused with the word (a fourth digit used to
            // be dropped in silence, and a point: "1.50" was stored as 150); a letter cannot be typed.
            for (const keys of ["9999", "1,50", "1.50", "0-a"]) {
                edit(row, "ageCutoff", keys)
                compare(spy.count, 1, keys)
                verify(refusal.visible, keys)
            }
            compare(edit(row, "ageCutoff", "999"), "999")
            compare(spy.signalArguments[1][0], 999)
            // The host hands the stored value over; an entry equal to it commits nothing.
            row.ageCutoffMonths = 999
            compare(find(row, "ageCutoffDisplay").text, "999")
            compare(edit(row, "ageCutoff", "999"), "999")
            compare(spy.count, 2)
            compare(edit(row, "ageCutoff", "60"), "60")
            compare(spy.count, 3)
        }

        function test_cutoffFields() {
            const row = makeRow()
            const lower = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "cutoffLowerUpdated" })
            const upper = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "cutoffUpperUpdated" })
            compare(find(row, "cutoffLowerDisplay").text, ">2.25")
            compare(find(row, "cutoffUpperDisplay").text, ">1.50")
            compare(find(row, "cutoffLowerInput").text, "2.25")
            compare(edit(row, "cutoffLower", "2.5"), "2.5")
            compare(lower.count, 1)
            compare(lower.signalArguments[0][0], 2.5)
            compare(find(row, "cutoffLowerInput").text, "2.50")
            for (const keys of ["-", ".", "-."]) {
                edit(row, "cutoffLower", keys)
                compare(lower.count, 1, keys)
            }
            // A third digit before the point and a third decimal are refused with the word (they
            // used to be dropped in silence: 123 stored as 12); a plus sign cannot be typed.
            const refusal = find(row, "cutoffUpperRectangle").refusal
            compare(edit(row, "cutoffUpper", "123"), "123")
            verify(refusal.visible)
            compare(find(row, "cutoffUpperDisplay").text, ">1.50")
            compare(edit(row, "cutoffUpper", "1.005"), "1.005")
            compare(upper.count, 0)
            compare(edit(row, "cutoffUpper", "+-1.5"), "-1.5")
            verify(!refusal.visible)
            // A comma is the decimal point, shown as one.
            compare(edit(row, "cutoffUpper", "1,25"), "1.25")
            compare(upper.count, 2)
            compare(upper.signalArguments.map(a => a[0]), [-1.5, 1.25])
            compare(find(row, "cutoffUpperInput").text, "1.25")
            compare(edit(row, "cutoffUpper", "1.50"), "1.50")
            compare(upper.count, 2)
        }

        function test_obliqueField() {
            const row = makeRow({ "id": "oblique_astigmatism_1", "cutoffUpper": 30, "cutoffLower": 30,
                                  "comparison": ">=", "unit": "\u00BA" })
            const upper = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "cutoffUpperUpdated" })
            compare(find(row, "riskFactorLabel").text, HvLanguage.translatedText.Screening.ObliqueAstigmatism + " 1")
            compare(find(row, "cutoffUpperDisplay").text, "\u226530")
            compare(edit(row, "cutoffUpper", "90"), "90")
            compare(upper.signalArguments[0][0], 90)
            compare(find(row, "cutoffUpperInput").text, "90")
            // Refused with the word, no longer cut to "9" and "4" in silence.
            compare(edit(row, "cutoffUpper", "91"), "91")
            verify(find(row, "cutoffUpperRectangle").refusal.visible)
            compare(edit(row, "cutoffUpper", "-.4"), "-.4")
            compare(edit(row, "cutoffUpper", "1,5"), "1,5")
            compare(upper.count, 1)
            compare(find(row, "cutoffUpperInput").text, "30") // the value the host holds
        }

        function test_comparisonSelector() {
            const row = makeRow({ "comparison": "<=" })
            const spy = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "comparisonUpdated" })
            const combo = find(row, "symbolCombo")
            compare(combo.currentIndex, 1)
            compare(combo.displayText, "\u2264")
            compare(find(row, "cutoffLowerDisplay").text, "\u22642.25")
            combo.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], ">=")
            // The shown symbols follow the stored comparison, not the selector.
            compare(find(row, "cutoffUpperDisplay").text, "\u22641.50")
            keyClick(Qt.Key_Up)
            compare(spy.count, 1)
            row.comparison = "\u2265"
            compare(combo.currentIndex, 2)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Down)
            compare(spy.signalArguments.map(a => a[0]), [">=", "<=", ">="])
            row.comparison = ""
            compare(combo.currentIndex, 0)
            compare(find(row, "cutoffUpperDisplay").text, "<1.50")
        }

        function test_switchDebounce() {
            const row = makeRow()
            const spy = createTemporaryObject(spyComponent, rowCase, { target: row, signalName: "activeUpdated" })
            const sw = find(row, "enableSwitch")
            mouseClick(sw)
            mouseClick(sw)
            compare(spy.count, 0)
            spy.wait(1000)
            wait(150)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], true)
            mouseClick(sw)
            spy.wait(1000)
            compare(spy.signalArguments[1][0], false)
            // The stored value comes back as the switch's state.
            row.active = false
            row.active = true
            verify(sw.checked)
        }

        function test_inactiveAndReadOnly() {
            const off = makeRow({ "active": false })
            compare(find(off, "riskFactorLabel").color, Colors.lightGray)
            compare(find(off, "parameterGrid").opacity, 0.4)
            mouseClick(find(off, "cutoffLowerRectangle"))
            verify(!find(off, "cutoffLowerInput").activeFocus)
            const spy = createTemporaryObject(spyComponent, rowCase, { target: off, signalName: "activeUpdated" })
            mouseClick(find(off, "enableSwitch"))
            spy.wait(1000)
            compare(spy.signalArguments[0][0], true)

            const builtIn = makeRow({ "editable": false })
            compare(builtIn.opacity, 0.6)
            compare(find(builtIn, "parameterGrid").opacity, 1.0)
            mouseClick(find(builtIn, "ageCutoffRectangle"))
            verify(!find(builtIn, "ageCutoffInput").activeFocus)
            const builtInSpy = createTemporaryObject(spyComponent, rowCase, { target: builtIn, signalName: "activeUpdated" })
            mouseClick(find(builtIn, "enableSwitch"))
            wait(200)
            compare(builtInSpy.count, 0)
            compare(find(builtIn, "cutoffLowerDisplay").text, ">2.25")
        }

        function test_labels() {
            compare(find(makeRow({ "id": "new_factor" }), "riskFactorLabel").text, "New Factor")
            compare(find(makeRow({ "id": "" }), "riskFactorLabel").text, "")
            compare(find(makeRow({ "unit": "\u00B5m" }), "cutoffLabel").text, "Cutoff (\u00B5m):")
            compare(find(makeRow({ "unit": "" }), "cutoffLabel").text, "Cutoff ():")
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: categoryPageComponent
        ScreeningCategoryPage {
            width: 360
            height: 450
        }
    }

    TestCase {
        id: pageCase
        name: "ScreeningCategoryPage"
        when: windowShown

        function init() {
            resetWorld()
        }

        function makePage(category) {
            const page = createTemporaryObject(categoryPageComponent, root, { "categoryKey": category })
            verify(page)
            return page
        }

        // Spies on the engine live as long as the case: a spy destroyed while still connected to
        // the engine would be called after its end.
        SignalSpy { id: selectedSpy; target: ZvScreening; signalName: "guidelineSelected" }
        SignalSpy { id: nameSpy; target: ZvScreening; signalName: "guidelineNameChanged" }
        SignalSpy { id: factorSpy; target: ZvScreening; signalName: "riskFactorChanged" }

        function engineSpy(signalName) {
            const spy = { "guidelineSelected": selectedSpy, "guidelineNameChanged": nameSpy,
                          "riskFactorChanged": factorSpy }[signalName]
            spy.clear()
            return spy
        }

        // The rows of the page: count and the row at a position.
        function rows(page) {
            const repeater = find(page, "riskFactorsRepeater")
            return { "count": repeater.count, "itemAt": i => repeater.itemAt(i) ? repeater.itemAt(i).row : null }
        }

        function openAddNew(page) {
            const combo = find(page, "guidelineCombo")
            combo.currentIndex = combo.count - 1
            const msg = find(page, "addMsg")
            verify(msg.opened || msg.visible)
            return msg
        }

        function test_emptyCategoryThenAddNew() {
            const selected = engineSpy("guidelineSelected")
            const page = makePage("aberrometry")
            const combo = find(page, "guidelineCombo")
            compare(combo.count, 1)
            compare(combo.currentIndex, -1)
            compare(find(page, "comboModel").get(0).id, "ADD_NEW")
            compare(find(page, "comboModel").get(0).name, "+ Add new")
            compare(find(page, "nameDisplay").text, "")
            compare(rows(page).count, 0)
            verify(!find(page, "deleteButton").enabled)
            compare(find(page, "deleteButton").opacity, 0.4)

            const msg = openAddNew(page)
            compare(ZvScreening.guidelinesForCategory("aberrometry").length, 0)
            mouseClick(find(msg, "okButton"))
            const list = ZvScreening.guidelinesForCategory("aberrometry")
            compare(list.length, 1)
            compare(list[0].name, "Custom 1")
            verify(/^aberrometry_custom_\d{13}$/.test(list[0].id), list[0].id)
            compare(list[0].editable, true)
            compare(ZvScreening.selectedGuidelineId("aberrometry"), list[0].id)
            compare(selected.count, 1)
            compare(combo.currentIndex, 0)
            compare(find(page, "nameDisplay").text, "Custom 1")
            compare(rows(page).count, 1)
            compare(rows(page).itemAt(0).id, "rms_hoa")
            verify(rows(page).itemAt(0).editable)
            verify(find(page, "deleteButton").enabled)
        }

        // Fault: a new guideline read "Custom 1" in every language. It shows in the language;
        // the file keeps "Custom 1", and leaving its name untouched renames nothing.
        function test_newGuidelineNameInTheLanguage() {
            HvLanguage.updateLanguage("ES")
            const page = makePage("aberrometry")
            mouseClick(find(openAddNew(page), "okButton"))
            compare(ZvScreening.guidelinesForCategory("aberrometry")[0].name, "Custom 1")
            compare(find(page, "nameDisplay").text, "Personalizada 1")
            compare(find(page, "comboModel").get(0).name, "Personalizada 1")
            compare(find(page, "guidelineComboText").text, "Personalizada 1")
            const renamed = engineSpy("guidelineNameChanged")
            mouseClick(find(page, "nameField"))
            compare(find(page, "nameInput").text, "Personalizada 1")
            keyClick(Qt.Key_Return)
            compare(renamed.count, 0)
            HvLanguage.updateLanguage("EN")
            tryVerify(() => find(page, "comboModel").get(0).name === "Custom 1")
        }

        // A guideline added beside a selected one is shown and becomes the only selected one.
        function test_addNewBesideTheSelected() {
            const page = makePage("refraction")
            mouseClick(find(openAddNew(page), "okButton"))
            const list = ZvScreening.guidelinesForCategory("refraction")
            compare(list.length, 2)
            compare(list.map(g => g.selected), [false, true])
            compare(ZvScreening.selectedGuidelineId("refraction"), list[1].id)
            compare(find(page, "nameDisplay").text, "Custom 1")
            compare(find(page, "guidelineCombo").currentIndex, 1)
            verify(find(page, "deleteButton").enabled)
        }

        function test_builtInIsReadOnly() {
            const selected = engineSpy("guidelineSelected")
            const page = makePage("refraction")
            compare(selected.count, 0) // the load shows without selecting
            compare(find(page, "guidelineCombo").currentIndex, 0)
            compare(find(page, "nameDisplay").text, "Fixture refraction")
            compare(find(page, "nameDisplay").color, Colors.lightGray)
            compare(rows(page).count, 2)
            verify(!rows(page).itemAt(0).editable)
            verify(!find(page, "deleteButton").enabled)
            mouseClick(find(page, "nameField"))
            verify(!find(page, "nameInput").activeFocus)
            compare(find(page, "categoryHeader").text, "Refraction")
        }

        // The refresh table: which engine events refresh the page and which refreshes select.
        function test_refreshTable() {
            ZvScreening.createGuideline("refraction", { "id": "r_custom_1", "name": "Mine", "selected": false,
                                                        "editable": true,
                                                        "riskFactors": ZvScreening.defaultRiskFactors("refraction") })
            ZvScreening.selectGuideline("refraction", "r_custom_1", false)
            const selected = engineSpy("guidelineSelected")
            const page = makePage("refraction")
            compare(selected.count, 0)
            compare(find(page, "nameDisplay").text, "Mine")
            const firstRow = rows(page).itemAt(0)

            // A risk-factor change: stored, the same guideline re-selected, the rows new.
            ZvScreening.updateRiskFactor("refraction", "r_custom_1", 0, "cutoffLower", 4.5)
            compare(selected.count, 1)
            compare(Array.from(selected.signalArguments[0]), ["refraction", "r_custom_1"])
            verify(rows(page).itemAt(0) !== firstRow)
            compare(rows(page).itemAt(0).cutoffLower, 4.5)

            // Events of another category leave the page alone.
            ZvScreening.createGuideline("keratometry", { "id": "k_1", "name": "K", "selected": true, "editable": true,
                                                         "riskFactors": [] })
            ZvScreening.updateGuidelineName("keratometry", "k_1", "K2")
            compare(selected.count, 1)

            // A configuration from the device refreshes without selecting.
            const config = ZvScreening.config
            config.refraction.guidelines[1].name = "From device"
            verify(ZvScreening.save(config))
            compare(selected.count, 1)
            compare(find(page, "nameDisplay").text, "From device")
            compare(find(page, "comboModel").get(1).name, "From device")

            // The user's pick selects in the engine.
            find(page, "guidelineCombo").currentIndex = 0
            compare(selected.count, 2)
            compare(ZvScreening.selectedGuidelineId("refraction"), "Fixture_Refraction")
        }

        function test_twoSelectedShowsTheApplied() {
            ZvScreening.createGuideline("refraction", { "id": "second", "name": "Second", "selected": true,
                                                        "editable": true, "riskFactors": [] })
            compare(ZvScreening.selectedGuidelineId("refraction"), "Fixture_Refraction")
            const page = makePage("refraction")
            compare(find(page, "nameDisplay").text, "Fixture refraction")
        }

        function test_uniqueNameAndRename() {
            for (const n of [1, 3])
                ZvScreening.createGuideline("refraction", { "id": "c" + n, "name": "Custom " + n, "selected": n === 3,
                                                            "editable": true, "riskFactors": [] })
            ZvScreening.createGuideline("keratometry", { "id": "k2", "name": "Custom 2", "selected": false,
                                                         "editable": true, "riskFactors": [] })
            const page = makePage("refraction")
            compare(page.generateUniqueName("Custom"), "Custom 2")
            ZvScreening.selectGuideline("refraction", "c3", false)
            find(page, "guidelineCombo").currentIndex = 2
            compare(find(page, "nameDisplay").text, "Custom 3")

            const renamed = engineSpy("guidelineNameChanged")
            const input = find(page, "nameInput")
            mouseClick(find(page, "nameField"))
            verify(input.activeFocus)
            input.text = "   Near work  "
            keyClick(Qt.Key_Return)
            compare(renamed.count, 1)
            compare(renamed.signalArguments[0][2], "Near work")
            compare(find(page, "nameDisplay").text, "Near work")
            compare(find(page, "comboModel").get(2).name, "Near work")
            for (const text of ["    ", "Near work", " Near work "]) {
                mouseClick(find(page, "nameField"))
                input.text = text
                keyClick(Qt.Key_Enter)
            }
            compare(renamed.count, 1)
        }

        function test_deleteShowsTheFirst() {
            ZvScreening.createGuideline("refraction", { "id": "gone", "name": "Gone", "selected": true,
                                                        "editable": true, "riskFactors": [] })
            ZvScreening.selectGuideline("refraction", "gone", false)
            const page = makePage("refraction")
            compare(find(page, "nameDisplay").text, "Gone")
            mouseClick(find(page, "deleteButton"))
            const msg = find(page, "deleteMsg")
            tryCompare(msg, "visible", true)
            mouseClick(find(msg, "cancelButton"))
            compare(ZvScreening.guidelinesForCategory("refraction").length, 2)
            mouseClick(find(page, "deleteButton"))
            tryCompare(msg, "visible", true)
            mouseClick(find(msg, "okButton"))
            compare(ZvScreening.guidelinesForCategory("refraction").length, 1)
            compare(find(page, "nameDisplay").text, "Fixture refraction")
            compare(ZvScreening.selectedGuidelineId("refraction"), "Fixture_Refraction")
            compare(find(page, "guidelineCombo").currentIndex, 0)
        }

        function test_addNewClosedWithoutOk() {
            const page = makePage("refraction")
            const msg = openAddNew(page)
            msg.close()
            tryCompare(msg, "visible", false)
            compare(find(page, "guidelineCombo").currentIndex, 0)
            compare(ZvScreening.guidelinesForCategory("refraction").length, 1)
        }

        function test_rowEditsReachTheEngine() {
            ZvScreening.createGuideline("refraction", { "id": "edit", "name": "Edit", "selected": true,
                                                        "editable": true,
                                                        "riskFactors": ZvScreening.defaultRiskFactors("refraction") })
            ZvScreening.selectGuideline("refraction", "edit", false)
            const page = makePage("refraction")
            waitForRendering(page)
            const row = rows(page).itemAt(1)
            compare(row.id, "myopia")
            mouseClick(find(row, "cutoffUpperRectangle"))
            for (const k of "-1.25")
                keyClick(k)
            keyClick(Qt.Key_Return)
            compare(ZvScreening.riskFactors("refraction", "edit")[1].cutoffUpper, -1.25)
            compare(rows(page).itemAt(1).cutoffUpper, -1.25)
            compare(find(rows(page).itemAt(1), "cutoffUpperDisplay").text.slice(-5), "-1.25")
            const factorChanged = engineSpy("riskFactorChanged")
            mouseClick(find(rows(page).itemAt(2), "enableSwitch"))
            factorChanged.wait(1000)
            compare(Array.from(factorChanged.signalArguments[0]).slice(2, 5), [2, "active", false])
        }

        function test_languageChangeKeepsTheSelection() {
            ZvScreening.createGuideline("refraction", { "id": "lang", "name": "Lang", "selected": true,
                                                        "editable": true, "riskFactors": [] })
            ZvScreening.selectGuideline("refraction", "lang", false)
            const page = makePage("refraction")
            const selected = engineSpy("guidelineSelected")
            HvLanguage.updateLanguage("ES")
            MainController.languageValuesSet()
            const model = find(page, "comboModel")
            compare(model.get(model.count - 1).name, "+ " + HvLanguage.translatedText.Screening.AddNew)
            verify(model.get(model.count - 1).name !== "+ Add new")
            compare(find(page, "guidelineCombo").currentIndex, 1)
            compare(selected.count, 0)
            HvLanguage.updateLanguage("EN")
        }
    }

    Component {
        id: controllerComponent
        ScreeningController {
            width: 360
            height: 450
        }
    }

    TestCase {
        id: controllerCase
        name: "ScreeningController"
        when: windowShown

        function init() {
            resetWorld()
        }

        function makeController(props) {
            const c = createTemporaryObject(controllerComponent, root, props || { "screeningEnabled": true })
            verify(c)
            waitForRendering(c)
            return c
        }

        function test_pagesAndBack() {
            const c = makeController()
            const stack = c.stackView
            compare(stack.pageIndex, 0)
            const pages = createTemporaryObject(spyComponent, controllerCase, { target: c, signalName: "changeScreeningPage" })
            const main = stack.currentItem
            verify(main.isScreeningMainPage)
            main.changeScreeningPage(5)
            compare(stack.depth, 1)
            c.backButton = false
            c.backButton = true
            compare(stack.depth, 1)

            mouseClick(find(main, "categoryRow_refraction"), 20, 10)
            compare(stack.depth, 2)
            verify(stack.currentItem.isScreeningRefractionPage)
            compare(stack.currentItem.categoryKey, "refraction")
            compare(pages.signalArguments[pages.count - 1][0], 1)
            c.backButton = false
            c.backButton = true
            tryCompare(stack, "depth", 1)
            compare(pages.signalArguments[pages.count - 1][0], 0)

            main.changeScreeningPage(2)
            compare(stack.currentItem.categoryKey, "keratometry")
            compare(stack.pageIndex, 2)
            compare(pages.signalArguments[pages.count - 1][0], 2)
            const firstVisit = stack.currentItem
            c.backButton = false
            c.backButton = true
            tryCompare(stack, "depth", 1)
            main.changeScreeningPage(3)
            compare(stack.pageIndex, 3)
            verify(stack.currentItem !== firstVisit)
        }

        function test_signalsRelayedAndCategoryToggled() {
            const c = makeController()
            const mode = createTemporaryObject(spyComponent, controllerCase, { target: c, signalName: "screeningConfigurationChanged" })
            const blocked = createTemporaryObject(spyComponent, controllerCase, { target: c, signalName: "screeningInteractionBlocked" })
            const main = c.stackView.currentItem
            main.screeningInteractionBlocked()
            compare(blocked.count, 1)
            main.screeningConfigurationChanged(false)
            compare(mode.signalArguments[0][0], false)
            const row = find(main, "categoryRow_keratometry")
            compare(row.categoryActive, false)
            mouseClick(find(row, "categorySwitch"))
            tryCompare(ZvScreening, "categoryList", ZvScreening.categoryList)
            tryVerify(() => ZvScreening.categoryActive("keratometry"), 1000)
            // The list was replaced: a new row shows the stored flag.
            verify(find(main, "categoryRow_keratometry").categoryActive)
        }

        function test_dialogs() {
            const c = makeController()
            const folder = String(c.importDialog.currentFolder)
            compare(folder, Rules.folderUrl(ZvScreening.documentsPath()))
            verify(folder.indexOf("file:////") < 0, folder)
            compare(String(c.exportDialog.currentFolder), folder)
            compare(c.importDialog.nameFilters, ["JSON files (*.json)", "All files (*)"])
            compare(c.exportDialog.nameFilters, ["JSON files (*.json)"])
            compare(c.exportDialog.defaultSuffix, "json")
            compare(c.importDialog.title, "Load Screening Settings")
            compare(c.exportDialog.title, "Save Screening Settings")
            // The controller's dialogs: saving proposes a file name, loading opens a file.
            c.exportDialog.open()
            compare(MainController.lastFileChoice.mode, "save")
            compare(MainController.lastFileChoice.name, "screening.json")
            compare(MainController.lastFileChoice.folder, folder)
            MainController.answerFileChoice("")
            c.importDialog.open()
            compare(MainController.lastFileChoice.mode, "open")
            MainController.answerFileChoice("")
            verify(!c.importDialog.opened && !c.exportDialog.opened)
        }

        function test_refusedFilesAreShown_data() {
            return [
                { tag: "missing file", action: "import", url: "file:///nonexistent/zv-screening.json", text: "Import failed: cannot open" },
                { tag: "not JSON", action: "import", url: Qt.resolvedUrl("fixtures/screening-broken.json"), text: "Import failed: JSON parse error" },
                { tag: "unwritable", action: "export", url: "file:///proc/zv-no-such/out.json", text: "Cannot write" }
            ]
        }

        function test_refusedFilesAreShown(data) {
            const c = makeController()
            const before = JSON.stringify(ZvScreening.config)
            const rows = JSON.stringify(ZvScreening.categoryList)
            const ok = data.action === "import" ? c.importFile(data.url) : c.exportFile(data.url)
            verify(!ok)
            const msg = c.errorMsg
            tryCompare(msg, "visible", true)
            verify(msg.secondaryInfo.indexOf(data.text) === 0, msg.secondaryInfo)
            compare(msg.msgType, 2)
            compare(msg.primaryInfo, HvLanguage.translatedText.Screening[data.action === "import" ? "LoadFailedMsg"
                                                                                               : "SaveFailedMsg"] || "")
            compare(JSON.stringify(ZvScreening.config), before)
            compare(JSON.stringify(ZvScreening.categoryList), rows)
            mouseClick(find(msg, "okButton"))
            tryCompare(msg, "visible", false)
        }

        // A good export says where the file went; a good import shows nothing.
        function test_goodImportAndExport() {
            HvLanguage.updateLanguage("EN")
            const c = makeController()
            const name = "zv-screening-screens-" + Date.now() + ".json"
            const url = "file:///tmp/" + name
            ZvScreening.setCategoryActive("aberrometry", true)
            const saved = JSON.stringify(ZvScreening.config)
            verify(c.exportFile(url))
            const said = find(c, "screeningSavedMsg")
            tryCompare(said, "opened", true)
            compare(said.secondaryInfo, "Exported to /tmp/" + name)
            said.okButtonClicked()
            tryCompare(said, "opened", false)
            ZvScreening.setCategoryActive("aberrometry", false)
            verify(c.importFile(url))
            compare(JSON.stringify(ZvScreening.config), saved)
            verify(!c.errorMsg.visible)
            verify(!said.opened)
        }
    }

    Component {
        id: mainPageComponent
        ScreeningMainPage {
            width: 330
            height: 340
            screeningConfig: ZvScreening.categoryList
        }
    }

    TestCase {
        id: mainCase
        name: "ScreeningMainPage"
        when: windowShown

        property var events: []

        function init() {
            resetWorld()
            events = []
        }

        // A main page wired as the settings controller wires it, logging its signals in order.
        function makePage(props) {
            const page = createTemporaryObject(mainPageComponent, root, props)
            verify(page)
            page.toggleCategoryActive.connect((category, checked) => {
                mainCase.events.push("toggle " + category + " " + checked)
                ZvScreening.setCategoryActive(category, checked)
            })
            page.screeningConfigurationChanged.connect(enabled => mainCase.events.push("mode " + enabled))
            page.screeningInteractionBlocked.connect(() => mainCase.events.push("blocked"))
            page.loadScreeningConfig.connect(() => mainCase.events.push("load"))
            page.saveScreeningConfig.connect(() => mainCase.events.push("save"))
            waitForRendering(page)
            return page
        }

        function test_ruleA_onWithNothingActive() {
            ZvScreening.setCategoryActive("refraction", false)
            verify(!ZvScreening.hasActiveCategories())
            const page = makePage({ "screeningEnabled": false })
            compare(find(page, "buttonRow").opacity, 0.4)
            mouseClick(find(page, "enableRow"))
            compare(events, ["toggle refraction true", "mode true"])
            verify(page.screeningEnabled)
            verify(ZvScreening.categoryActive("refraction"))
            compare(find(page, "buttonRow").opacity, 1.0)
            verify(find(page, "enableSwitch").checked)
        }

        function test_ruleB_lastCategoryOff() {
            const page = makePage({ "screeningEnabled": true })
            const row = find(page, "categoryRow_refraction")
            verify(row.categoryActive)
            mouseClick(find(row, "categorySwitch"))
            tryCompare(mainCase, "events", ["toggle refraction false", "mode false"], 1000)
            wait(150)
            compare(events, ["toggle refraction false", "mode false"])
            verify(!page.screeningEnabled)
            compare(find(page, "buttonRow").opacity, 0.4)
        }

        function test_ruleB_deviceConfigWithoutActive() {
            const page = makePage({ "screeningEnabled": true })
            const config = ZvScreening.config
            config.refraction.active = false
            verify(ZvScreening.save(config))
            compare(events, ["mode false"])
            verify(!page.screeningEnabled)
        }

        // Space on the focused switch asks the page, as a click does.
        function test_modeSwitchByKeyboard() {
            const page = makePage({ "screeningEnabled": true })
            const sw = find(page, "enableSwitch")
            sw.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(events, ["mode false"])
            verify(!page.screeningEnabled)
            verify(!sw.checked)
        }

        function test_rulesIdleAtCreation() {
            ZvScreening.setCategoryActive("refraction", false)
            const page = makePage({ "screeningEnabled": true })
            compare(events, [])
            verify(page.screeningEnabled)
        }

        function test_blockedInteraction() {
            const page = makePage({ "screeningEnabled": false, "interactionEnabled": false })
            mouseClick(find(page, "enableRow"))
            mouseClick(find(page, "enableSwitch"))
            compare(events, ["blocked", "blocked"])
            verify(!find(page, "enableSwitch").checked)
        }

        function test_saveAndLoad() {
            const off = makePage({ "screeningEnabled": false })
            mouseClick(find(off, "saveButton"))
            mouseClick(find(off, "loadButton"))
            compare(events, [])
            verify(!find(off, "loadMsg").visible)

            const page = makePage({ "screeningEnabled": true })
            // Save says that it saves the guidelines to a file.
            compare(find(page, "saveButton").text, "Save to file")
            mouseClick(find(page, "saveButton"))
            compare(events, ["save"])
            const msg = find(page, "loadMsg")
            mouseClick(find(page, "loadButton"))
            tryCompare(msg, "visible", true)
            mouseClick(find(msg, "cancelButton"))
            tryCompare(msg, "visible", false)
            compare(events, ["save"])
            mouseClick(find(page, "loadButton"))
            tryCompare(msg, "visible", true)
            mouseClick(find(msg, "okButton"))
            tryCompare(msg, "visible", false)
            compare(events, ["save", "load"])
        }

        function test_rowsBySerialNumber_data() {
            return [
                { tag: "base model", serial: "N2100001", visible: [true, false, false] },
                { tag: "lower-case n", serial: "n2100001", visible: [true, true, true] },
                { tag: "keratometry model", serial: "K2100001", visible: [true, true, true] },
                { tag: "none", serial: "", visible: [true, true, true] }
            ]
        }

        function test_rowsBySerialNumber(data) {
            const page = makePage({ "screeningEnabled": true, "serialNumber": data.serial })
            compare(["refraction", "keratometry", "aberrometry"].map(c => find(page, "categoryRow_" + c).visible),
                    data.visible)
        }

        function test_categoryRows() {
            const page = makePage({ "screeningEnabled": true })
            const pages = createTemporaryObject(spyComponent, mainCase, { target: page, signalName: "changeScreeningPage" })
            const refraction = find(page, "categoryRow_refraction")
            compare(find(refraction, "selectedGuideline").text, "Fixture refraction")
            compare(find(find(page, "categoryRow_aberrometry"), "selectedGuideline").text, "None")
            // Fault: "None" stayed English. The row speaks the language.
            HvLanguage.updateLanguage("DE")
            tryCompare(find(find(page, "categoryRow_aberrometry"), "selectedGuideline"), "text", "Keine")
            compare(find(refraction, "selectedGuideline").text, "Fixture refraction")
            HvLanguage.updateLanguage("EN")
            mouseClick(find(refraction, "nameArea"))
            compare(pages.signalArguments[0][0], 1)
            // An inactive category: dimmed, its name takes no click.
            const keratometry = find(page, "categoryRow_keratometry")
            compare(find(keratometry, "nameClickArea").enabled, false)
            mouseClick(find(keratometry, "nameArea"))
            compare(pages.count, 1)
            // Two clicks on a switch within 100 ms: one toggle with the state before them.
            const sw = find(keratometry, "categorySwitch")
            mouseClick(sw)
            mouseClick(sw)
            wait(200)
            compare(events, ["toggle keratometry false"])
            mouseClick(find(find(page, "categoryRow_keratometry"), "categorySwitch"))
            tryCompare(mainCase, "events", ["toggle keratometry false", "toggle keratometry true"], 1000)
        }

        function test_categoryRowsScreeningOff() {
            const page = makePage({ "screeningEnabled": false })
            const row = find(page, "categoryRow_refraction")
            compare(row.opacity, 0.4)
            verify(!row.enabled)
            const pages = createTemporaryObject(spyComponent, mainCase, { target: page, signalName: "changeScreeningPage" })
            mouseClick(find(row, "nameArea"))
            mouseClick(find(row, "categorySwitch"))
            wait(200)
            compare(pages.count, 0)
            compare(events, [])
        }
    }

    // A measurement the fixture's refraction guideline judges: hyperopia above the 1.5 D upper
    // cut-off fires, myopia above -1.0 D does not.
    function storeMeasurement(months) {
        ZvScreening.setMeasurements({ "hyperopia": 2.0, "myopia": -0.5, "astigmatism": 0.25, "measureMode": 0,
                                      "kErrorType": 0, "serialNumber": "K2100123", "finalCylinder_D": -0.5,
                                      "kAstigmatism": 3.0 })
        ZvScreening.setPatientAge(months)
    }

    Component {
        id: paneComponent
        ScreeningResultPane {
            width: 360
        }
    }

    TestCase {
        id: paneCase
        name: "ScreeningResultPane"
        when: windowShown

        function init() {
            resetWorld()
        }

        function makePane(category, props) {
            const p = props || {}
            p.screeningCategory = category
            if (p.screeningEnabled === undefined)
                p.screeningEnabled = true
            const pane = createTemporaryObject(paneComponent, root, p)
            verify(pane)
            return pane
        }

        function blocks(pane) {
            return find(pane, "riskFactorBlocks")
        }

        function test_blocksAndTexts() {
            storeMeasurement(72)
            const pane = makePane("refraction")
            compare(pane.patientAge, 72)
            compare(find(pane, "paneTitle").text, "Refraction")
            compare(blocks(pane).count, 2)
            verify(!find(pane, "noCriteriaText").visible)
            const hyperopia = blocks(pane).itemAt(0)
            compare(find(hyperopia, "blockLabel").text, "Hyperopia")
            compare(find(hyperopia, "blockLabel").color, "#ff0000")
            verify(find(hyperopia, "failIcon").visible)
            compare(find(hyperopia, "blockCutoff").text, "> 1.50 D")
            compare(find(hyperopia, "blockValue").text, "2.00 D")
            compare(find(hyperopia, "blockValue").color, "#ff0000")
            verify(find(hyperopia, "blockDivider").visible)
            const myopia = blocks(pane).itemAt(1)
            compare(find(myopia, "blockLabel").color, Colors.darkGray)
            verify(!find(myopia, "failIcon").visible)
            compare(find(myopia, "blockCutoff").text, "< -1.00 D")
            compare(find(myopia, "blockValue").text, "-0.50 D")
            verify(!find(myopia, "blockDivider").visible)
        }

        function test_inactiveFactorAndLiveEdits() {
            storeMeasurement(72)
            const pane = makePane("refraction")
            ZvScreening.updateRiskFactor("refraction", "Fixture_Refraction", 1, "active", false)
            const myopia = blocks(pane).itemAt(1)
            compare(myopia.opacity, 0.6)
            compare(find(myopia, "blockValue").text, "N/A")
            compare(find(myopia, "blockValue").color, Colors.lightGray)
            compare(find(myopia, "blockLabel").color, Colors.darkGray)
            verify(!find(myopia, "failIcon").visible)
            compare(find(myopia, "blockCutoff").text, "< -1.00 D")
            // A cut-off edit shows at once; the age stays the one read at creation.
            ZvScreening.setPatientAge(12)
            ZvScreening.updateRiskFactor("refraction", "Fixture_Refraction", 0, "cutoffUpper", 2.5)
            const hyperopia = blocks(pane).itemAt(0)
            compare(find(hyperopia, "blockCutoff").text, "> 2.50 D")
            compare(find(hyperopia, "blockLabel").color, Colors.darkGray)
            // A configuration from the device refreshes too.
            ZvScreening.setPatientAge(72)
            const config = ZvScreening.config
            config.refraction.guidelines[0].riskFactors[0].cutoffUpper = 1.75
            verify(ZvScreening.save(config))
            compare(find(blocks(pane).itemAt(0), "blockCutoff").text, "> 1.75 D")
            compare(find(blocks(pane).itemAt(0), "blockLabel").color, "#ff0000")
        }

        function test_ageZeroTakesTheSmallerMagnitude() {
            storeMeasurement(0)
            const pane = makePane("refraction")
            compare(find(blocks(pane).itemAt(0), "blockCutoff").text, "> 1.50 D")
            compare(find(blocks(pane).itemAt(1), "blockCutoff").text, "< -1.00 D")
        }

        function test_emptyStates() {
            const none = makePane("refraction")
            verify(find(none, "noCriteriaText").visible)
            compare(find(none, "noCriteriaText").text, "No screening criteria configured")
            compare(blocks(none).count, 0)
            storeMeasurement(72)
            ZvScreening.setCategoryActive("refraction", false)
            ZvScreening.setCategoryActive("refraction", true)
            compare(blocks(none).count, 2)
            // Category switched off, screening off, a model without keratometry.
            verify(find(makePane("keratometry"), "noCriteriaText").visible)
            const off = makePane("refraction", { "screeningEnabled": false })
            verify(find(off, "noCriteriaText").visible)
            compare(blocks(off).count, 0)
            off.screeningEnabled = true
            compare(blocks(off).count, 2)
            ZvScreening.setCategoryActive("keratometry", true)
            const base = makePane("keratometry", { "proModel": false })
            verify(find(base, "noCriteriaText").visible)
            const kerato = makePane("keratometry")
            compare(blocks(kerato).count, 1)
            compare(find(blocks(kerato).itemAt(0), "blockValue").text, "3.000 D")
            compare(find(makePane("aberrometry"), "noCriteriaText").visible, true)
        }
    }

    Component {
        id: resultsPageComponent
        ScreeningResultsPage {
            width: 1200
            height: 800
            eye: "OD"
            patientId: 7
            studyId: "-"
            date: "14/03/2025 10:20"
            deviceModel: true
            test: 1
            nTest: 3
            language: "EN"
            languageOptions: langOptions
            serialNumber: "K2100123"
        }
    }

    TestCase {
        id: resultsCase
        name: "ScreeningResultsPage"
        when: windowShown

        function init() {
            resetWorld()
            storeMeasurement(72)
        }

        function makePage(props) {
            const page = createTemporaryObject(resultsPageComponent, root, props)
            verify(page)
            waitForRendering(page)
            return page
        }

        function bar(page) {
            return find(page, "screeningResultsTopBar") || page.header
        }

        function test_headerTexts() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
            const device = makePage({ "isDevicePage": true, "deviceConnected": true })
            const topBar = device.header
            compare(find(topBar, "titleText").text, "Device ID 0007")
            compare(topBar.patientTest, "3/3")
            compare(topBar.screeningEnabled, true)
            compare(topBar.menu.page, ENUMS.SCREENING_RESULTS_PAGE)
            compare(topBar.menu.serialNumber, "K2100123")
            const log = makePage({ "isDevicePage": false, "studyId": "P-17" })
            compare(log.header.patientTest, "1/3")
            compare(find(log.header, "titleText").text, "Patient ID P-17")
        }

        // The title and the eye as the user reads them elsewhere: a record without a study ID
        // under its device number, the eye in the chosen notation.
        function test_headerPatientAndEye_data() {
            return [
                { tag: "no study ID, OD/OS", study: "", eye: "OD", notation: 0, title: "Device ID 0007",
                  eyeLine: "OD Test 3/3" },
                { tag: "dash, R/L", study: "-", eye: "OD", notation: 1, title: "Device ID 0007", eyeLine: "R Test 3/3" },
                { tag: "left eye R/L", study: "P-17", eye: "OS", notation: 1, title: "Patient ID P-17",
                  eyeLine: "L Test 3/3" },
                { tag: "left eye OD/OS", study: "P-17", eye: "OS", notation: 0, title: "Patient ID P-17",
                  eyeLine: "OS Test 3/3" }
            ]
        }

        function test_headerPatientAndEye(data) {
            const page = makePage({ "isDevicePage": true, "studyId": data.study, "eye": data.eye,
                                    "eyeNotation": data.notation })
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            compare(find(page.header, "titleText").text, data.title)
            compare(find(page.header, "eyeTestLine").text, data.eyeLine)
            ViewportStore.screenType = Sizes.ScreenSize.Small
        }

        function test_modeWithDevice() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": true }
            const page = makePage({ "isDevicePage": true, "deviceConnected": true })
            MainController.clearCalls()
            page.header.menu.screeningConfigurationChanged(false)
            compare(MainController.calls, ["updateSettings(screening_mode,false)"])
            verify(!page.__screeningEnabled)
            verify(!page.header.screeningEnabled)
            verify(find(find(page, "refractionPane"), "noCriteriaText").visible)
        }

        // The device did not get the new mode: the page keeps the old one and says so.
        function test_modeNotSent() {
            MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": true }
            const page = makePage({ "isDevicePage": true, "deviceConnected": true })
            MainController.settingsSent = false
            page.header.menu.screeningConfigurationChanged(false)
            MainController.settingsSent = true
            verify(page.__screeningEnabled)
            verify(page.header.screeningEnabled)
            const msg = find(page, "settingNotSentMsg")
            tryCompare(msg, "opened", true)
            compare(msg.secondaryInfo, "The setting did not reach the device.")
            msg.close()
        }

        function test_modeWithoutDevice() {
            MainController.screeningOptions = { "SCREENING_MODE": false, "SCREENING_POP_UP": true }
            const page = makePage({ "isDevicePage": false, "deviceConnected": false })
            verify(find(find(page, "refractionPane"), "noCriteriaText").visible)
            MainController.clearCalls()
            page.header.menu.screeningConfigurationChanged(true)
            compare(MainController.calls, ["setScreeningConfiguration(true,true)", "getScreeningOptions()"])
            verify(page.__screeningEnabled)
            compare(find(page, "riskFactorBlocks").count, 2)
        }

        function test_configToTheDevice_data() {
            return [{ tag: "connected", connected: true }, { tag: "not connected", connected: false }]
        }

        function test_configToTheDevice(data) {
            const page = makePage({ "isDevicePage": data.connected, "deviceConnected": data.connected })
            MainController.clearCalls()
            ZvScreening.setCategoryActive("keratometry", true)
            compare(MainController.calls.filter(c => c.startsWith("updateScreeningCfg")).length, data.connected ? 1 : 0)
            MainController.clearCalls()
            // A selection repeated from the device and a device configuration are not sent back.
            ZvScreening.selectGuideline("refraction", "Fixture_Refraction", true)
            verify(ZvScreening.save(ZvScreening.config))
            compare(MainController.calls, [])
        }

        function test_nullOptionsAndLayout() {
            MainController.screeningOptions = { "SCREENING_MODE": true }
            const page = makePage({ "isDevicePage": true, "deviceConnected": true })
            verify(page.__screeningEnabled)
            MainController.getScreeningConfigurationResults(null)
            verify(!page.__screeningEnabled)
            verify(!page.__screeningShowPopUp)
            MainController.getScreeningOptions()
            const panes = ["refractionPane", "keratometryPane", "aberrometryPane"].map(n => find(page, n))
            ViewportStore.screenType = Sizes.ScreenSize.Large
            waitForRendering(page)
            compare(panes[0].y, panes[1].y)
            verify(panes[1].x > panes[0].x + panes[0].width)
            ViewportStore.screenType = Sizes.ScreenSize.Small
            waitForRendering(page)
            verify(panes[1].y > panes[0].y + panes[0].height)
            compare(panes[0].width, panes[1].width)
            compare(find(page, "resultsScroll").contentHeight, find(page, "paneGrid").implicitHeight + Sizes.itemNavBarHeight + 20)
            const base = makePage({ "isDevicePage": true, "deviceModel": false })
            ViewportStore.screenType = Sizes.ScreenSize.Large
            waitForRendering(base)
            verify(!find(base, "keratometryPane").visible)
            compare(find(base, "refractionPane").width, find(base, "paneGrid").width)
        }

        function test_barRelaysAndScreenTypes() {
            const page = makePage({ "isDevicePage": true })
            const back = createTemporaryObject(spyComponent, resultsCase, { target: page, signalName: "returnBtnClicked" })
            const lang = createTemporaryObject(spyComponent, resultsCase, { target: page, signalName: "languageSelectedChanged" })
            const out = createTemporaryObject(spyComponent, resultsCase, { target: page, signalName: "signOutBtnClicked" })
            mouseClick(find(page.header, "backButton"))
            page.header.menu.languageSelectedChanged("DE")
            page.header.menu.signOutBtnClicked()
            compare([back.count, lang.count, out.count], [1, 1, 1])
            compare(lang.signalArguments[0][0], "DE")
            ViewportStore.screenType = Sizes.ScreenSize.Large
            const largeHeight = page.header.height
            verify(find(page.header, "eyeTestBeside").visible)
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            compare(page.header.height, largeHeight + 35)
            verify(find(page.header, "eyeTestLine").visible)
            compare(find(page.header, "eyeTestLine").text, "OD Test 3/3")
            ViewportStore.screenType = Sizes.ScreenSize.Small
        }
    }

    Component {
        id: settingsComponent
        ScreeningSettings {
            width: 400
        }
    }

    TestCase {
        id: settingsCase
        name: "ScreeningSettings"
        when: windowShown

        function init() {
            HvLanguage.updateLanguage("EN")
        }

        function test_toggles() {
            const block = createTemporaryObject(settingsComponent, root, { "screeningEnabled": false, "screeningShowPopUp": true })
            compare(block.implicitHeight, 153)
            const mode = createTemporaryObject(spyComponent, settingsCase, { target: block, signalName: "screeningEnabledUpdated" })
            const popUp = createTemporaryObject(spyComponent, settingsCase, { target: block, signalName: "screeningShowPopUpUpdated" })
            const blocked = createTemporaryObject(spyComponent, settingsCase, { target: block, signalName: "screeningInteractionBlocked" })
            const modeSwitch = find(find(block, "modeRow"), "toggleSwitch")
            const popUpSwitch = find(find(block, "popUpRow"), "toggleSwitch")
            verify(popUpSwitch.checked)
            mouseClick(modeSwitch)
            verify(modeSwitch.checked)
            mouseClick(modeSwitch)
            compare(mode.signalArguments.map(a => a[0]), [true, false])
            mouseClick(popUpSwitch)
            compare(popUp.signalArguments[0][0], false)
            block.screeningEnabled = true
            verify(modeSwitch.checked)
            compare(mode.count, 2)

            block.interactionEnabled = false
            mouseClick(modeSwitch)
            mouseClick(popUpSwitch)
            compare(blocked.count, 2)
            compare(mode.count, 2)
            compare(popUp.count, 1)
            verify(modeSwitch.checked)
            mouseClick(find(find(block, "modeRow"), "toggleLabel"))
            compare(blocked.count, 2)
            block.interactionEnabled = true
            mouseClick(modeSwitch)
            compare(mode.signalArguments[2][0], false)
        }
    }
}
