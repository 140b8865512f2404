import QtQuick
import QtTest
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PrescriptionRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The additional-information, address and comments sections, the prescription forms and
// their value fields: the pure rules, then the components offscreen.
Item {
    id: root
    width: 1000
    height: 900

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: editSpyComponent
        FieldEditSpy {}
    }

    function list(rows) {
        const model = listComponent.createObject(root)
        for (const row of rows || [])
            model.append(row)
        return model
    }

    TestCase {
        name: "PrescriptionRules"

        function test_roundQuarter_data() {
            return [
                { tag: "1.13", v: "1.13", out: "1.25" }, { tag: "1.12", v: "1.12", out: "1.00" },
                { tag: "0.13", v: "0.13", out: "0.25" }, { tag: "-0.13", v: "-0.13", out: "-0.25" },
                { tag: "-1.12", v: "-1.12", out: "-1.00" }, { tag: "-0.12 no minus zero", v: "-0.12", out: "0.00" },
                { tag: "2", v: "2", out: "2.00" }, { tag: "05", v: "05", out: "5.00" }, { tag: "-0", v: "-0", out: "0.00" },
                { tag: "half up 0.125", v: "0.125", out: "0.25" }, { tag: "half up -0.125", v: "-0.125", out: "0.00" },
                { tag: "half up 0.375", v: "0.375", out: "0.50" }, { tag: "half up -0.375", v: "-0.375", out: "-0.25" },
                { tag: "99.88 clamped", v: "99.88", out: "99.75" }, { tag: "-99.99 clamped", v: "-99.99", out: "-99.75" },
                { tag: "empty", v: "", out: "" }, { tag: "marker", v: "-", out: "-" }
            ]
        }

        function test_roundQuarter(data) {
            compare(Rules.roundQuarter(data.v), data.out)
        }

        function test_diopterAccepted() {
            for (const ok of ["", "1", "05", "-00.5", "-99.99", "12.5"])
                verify(Rules.diopterAccepted(ok), ok)
            for (const refused of ["+1", ".5", "1,5", "123", "1.234", "-", "12.", "a"])
                verify(!Rules.diopterAccepted(refused), refused)
            compare(Rules.normaliseComma("1,25,5"), "1.25,5")
        }

        function test_axisAccepted() {
            for (const ok of ["", "0", "9", "45", "100", "179", "180"])
                verify(Rules.axisAccepted(ok), ok)
            for (const refused of ["00", "05", "181", "200", "-5", "4.5"])
                verify(!Rules.axisAccepted(refused), refused)
        }

        function test_parseValue() {
            compare([Rules.parseValue("1e2"), Rules.parseValue(".5"), Rules.parseValue("-"), Rules.parseValue(""),
                     Rules.parseValue(" 2x")], [100, 0.5, 0, 0, 2])
            compare(Rules.parseDiopter("-"), "-")
            compare([Rules.roundAwayFromZero(2.5), Rules.roundAwayFromZero(-2.5), Rules.roundAwayFromZero(2.49)], [3, -3, 2])
        }

        function test_computeSE_data() {
            return [
                { tag: "-1.25 -0.75", s: "-1.25", c: "-0.75", se: "-1.75" },
                { tag: "1.25 0.75", s: "1.25", c: "0.75", se: "1.75" },
                { tag: "-1.00 -0.25", s: "-1.00", c: "-0.25", se: "-1.25" },
                { tag: "1.00 -0.25", s: "1.00", c: "-0.25", se: "1.00" },
                { tag: "-1.00 0.25", s: "-1.00", c: "0.25", se: "-1.00" },
                { tag: "no minus zero", s: "0.25", c: "-0.50", se: "0.00" },
                { tag: "sphere missing", s: "-", c: "-1.00", se: "-0.50" },
                { tag: "cylinder cleared", s: "-2.00", c: "", se: "-2.00" },
                { tag: "stored unrounded", s: "-1.13", c: "-", se: "-1.25" },
                { tag: "neither", s: "", c: "-", se: "" },
                { tag: "not a number", s: "abc", c: "-", se: "0.00" }
            ]
        }

        function test_computeSE(data) {
            compare(Rules.computeSE(data.s, data.c), data.se)
        }

        function test_vaEntry_data() {
            return [
                { tag: "decimal 1", n: 0, t: "1", out: "0.0000" }, { tag: "decimal 1.", n: 0, t: "1.", out: "0.0000" },
                { tag: "decimal 1.00", n: 0, t: "1.00", out: "0.0000" }, { tag: "decimal 2", n: 0, t: "2", out: "-0.3010" },
                { tag: "decimal 0.8", n: 0, t: "0.8", out: "0.0969" }, { tag: "decimal 0.5", n: 0, t: "0.5", out: "0.3010" },
                { tag: "decimal 0.01", n: 0, t: "0.01", out: "2.0000" },
                { tag: "logMAR -0.3", n: 1, t: "-0.3", out: "-0.3000" }, { tag: "logMAR -0", n: 1, t: "-0", out: "0.0000" },
                { tag: "logMAR -0.00", n: 1, t: "-0.00", out: "0.0000" }, { tag: "logMAR 1.", n: 1, t: "1.", out: "1.0000" },
                { tag: "feet 20", n: 2, t: "20", out: "0.0000" }, { tag: "feet 40", n: 2, t: "40", out: "0.3010" },
                { tag: "feet 10", n: 2, t: "10", out: "-0.3010" }, { tag: "feet 2000", n: 2, t: "2000", out: "2.0000" },
                { tag: "metres 6", n: 3, t: "6", out: "0.0000" }, { tag: "metres 12", n: 3, t: "12", out: "0.3010" },
                { tag: "metres 3", n: 3, t: "3", out: "-0.3010" }, { tag: "metres 600", n: 3, t: "600", out: "2.0000" },
                { tag: "other notation is metres", n: 7, t: "6", out: "0.0000" },
                { tag: "empty", n: 0, t: "", out: "" }
            ]
        }

        function test_vaEntry(data) {
            verify(Rules.vaAccepted(data.t, data.n))
            compare(Rules.vaToLogMAR(data.t, data.n), data.out)
        }

        function test_vaShown_data() {
            return [
                { tag: "0.0969", l: "0.0969", out: ["0.80", "0.10", "25", "7"] },
                { tag: "2.0000", l: "2.0000", out: ["0.01", "2.00", "2000", "600"] },
                { tag: "-0.3010", l: "-0.3010", out: ["2.00", "-0.30", "10", "3"] },
                { tag: "above 2", l: "2.2214", out: ["0.01", "2.22", "3330", "999"] },
                { tag: "none", l: "-", out: ["", "", "", ""] },
                { tag: "cleared", l: "", out: ["", "", "", ""] }
            ]
        }

        function test_vaShown(data) {
            compare([0, 1, 2, 3].map(n => Rules.vaShown(data.l, n)), data.out)
            compare(Rules.vaShown("0.1250", 1), "0.13")
            compare(Rules.formatDecimals(-0.004, 2), "-0.00")
            compare([0, 1, 2, 3].map(Rules.vaPrefix), ["", "", "20/", "6/"])
        }

        function test_vaRefused_data() {
            return [
                { tag: "decimal 0. (infinite logMAR)", n: 0, t: "0." }, { tag: "decimal 0.00", n: 0, t: "0.00" },
                { tag: "decimal 0", n: 0, t: "0" }, { tag: "decimal 2.5", n: 0, t: "2.5" }, { tag: "decimal 3", n: 0, t: "3" },
                { tag: "logMAR -0.31", n: 1, t: "-0.31" }, { tag: "logMAR -0.4", n: 1, t: "-0.4" }, { tag: "logMAR -", n: 1, t: "-" },
                { tag: "logMAR 2.01", n: 1, t: "2.01" }, { tag: "feet 5", n: 2, t: "5" }, { tag: "feet 2001", n: 2, t: "2001" },
                { tag: "feet 05", n: 2, t: "05" }, { tag: "metres 1", n: 3, t: "1" }, { tag: "metres 601", n: 3, t: "601" },
                { tag: "metres 0", n: 3, t: "0" }
            ]
        }

        function test_vaRefused(data) {
            verify(!Rules.vaAccepted(data.t, data.n))
            compare(Rules.vaToLogMAR("0.", 0), "")
        }

        function test_isEmptyTable() {
            verify(Rules.isEmptyTable(list([])))
            verify(Rules.isEmptyTable(list([{ "OD": "-", "OS": "-", "Bino": "0.1000" }])))
            verify(!Rules.isEmptyTable(list([{ "OD": "-", "OS": "" }])))
            compare(Rules.cellValue(list([]), 0, "OD"), "")
            compare(Rules.cellValue(list([{ "OD": "-", "OS": "1.00" }]), 0, "OS"), "1.00")
        }

        // A positive power is shown with its sign, as the result cards and the report write it.
        function test_shownDiopter_data() {
            return [
                { tag: "positive", stored: "1.00", shown: "+1.00" },
                { tag: "positive with a comma", stored: "0,25", shown: "+0,25" },
                { tag: "signed already", stored: "+2.50", shown: "+2.50" },
                { tag: "negative", stored: "-0.75", shown: "-0.75" },
                { tag: "zero", stored: "0.00", shown: "0.00" },
                { tag: "empty", stored: "", shown: "" },
                { tag: "placeholder", stored: "-", shown: "-" }
            ]
        }

        function test_shownDiopter(data) {
            compare(Rules.shownDiopter(data.stored), data.shown)
        }
    }

    // ---------------------------------------------------------------------------------------

    Component {
        id: glassesComponent
        CurrentGlasses {
            width: 300
            eyeNotation: 0
            vaNotation: 1
        }
    }

    Component {
        id: refractionComponent
        SubjectiveRefraction {
            width: 300
            eyeNotation: 0
            vaNotation: 1
        }
    }

    Component {
        id: additionalComponent
        PatientAdditionalInfo {
            width: 300
            folded: false
        }
    }

    Component {
        id: addressComponent
        PatientAddressInfo {
            width: 300
            folded: false
        }
    }

    Component {
        id: commentsComponent
        PatientAdditionalComments {
            width: 300
            folded: false
        }
    }

    Component {
        id: diopterComponent
        DiopterTextInput {}
    }

    Component {
        id: axisComponent
        AxisTextInput {}
    }

    Component {
        id: vaComponent
        VisualAcuityTextInput {}
    }

    Component {
        id: focusTarget
        TextInput {
            width: 50
            height: 20
        }
    }

    TestCase {
        id: formsCase
        name: "PatientForms"
        when: windowShown

        function prescription(values) {
            const rows = []
            for (let i = 0; i < 8; ++i)
                rows.push(i >= 6 ? { "OD": "-", "OS": "-", "Bino": "-" } : { "OD": "-", "OS": "-", "Bino": "" })
            for (const key in values || {}) {
                const [row, role] = key.split(":")
                rows[Number(row)][role] = values[key]
            }
            return list(rows)
        }

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        function fieldEdits(target, key) {
            return createTemporaryObject(editSpyComponent, formsCase, { "target": target, "key": key })
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, formsCase, { "target": target, "signalName": signalName })
        }

        function args(s, i) {
            return Array.prototype.slice.call(s.signalArguments[i === undefined ? 0 : i])
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function clearAndType(input, text) {
            input.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(text)
        }

        function init() {
            HvLanguage.updateLanguage("EN")
            ViewportStore.screenType = Sizes.ScreenSize.Large
        }

        function cleanup() {
            ViewportStore.screenType = Sizes.ScreenSize.Small
        }

        // ---- Value fields: one report per finished edit, none without typing.

        function test_diopterSequence_data() {
            return [
                { tag: "Return rounds", stored: "", typed: "1.13", key: Qt.Key_Return, reports: ["1.25"], shown: "1.25" },
                { tag: "Enter, never -0.00", stored: "", typed: "-0.12", key: Qt.Key_Enter, reports: ["0.00"], shown: "0.00" },
                { tag: "comma by Return", stored: "", typed: "1,13", key: Qt.Key_Return, reports: ["1.25"], shown: "1.25" },
                { tag: "unchanged", stored: "1.10", typed: null, key: Qt.Key_Return, reports: [], shown: "1.10" },
                { tag: "end of range", stored: "", typed: "99.99", key: Qt.Key_Return, reports: ["99.75"], shown: "99.75" }
            ]
        }

        function test_diopterSequence(data) {
            const field = createTemporaryObject(diopterComponent, root, { "diopterValue": data.stored })
            const reports = spy(field, "editingFinished")
            mouseClick(field)
            verify(field.input.activeFocus)
            if (data.typed !== null)
                clearAndType(field.input, data.typed)
            keyClick(data.key)
            compare(reports.count, data.reports.length)
            for (let i = 0; i < data.reports.length; ++i)
                compare(args(reports, i), [data.reports[i]])
            compare(field.input.text, data.shown)
            verify(!field.input.enabled)
        }

        // Fault: an entry the field could not read emptied the cell on Return, the stored value
        // lost in silence. It is refused with a word, the typed text kept in the open field.
        function test_diopterRefusedByReturn() {
            const field = createTemporaryObject(diopterComponent, root, { "diopterValue": "1.00" })
            const reports = spy(field, "editingFinished")
            const tabs = spy(field, "tabPushed")
            mouseClick(field)
            clearAndType(field.input, "12.")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Tab)
            compare(reports.count, 0)
            compare(tabs.count, 0)
            verify(field.input.activeFocus)
            compare(field.input.text, "12.")
            const hint = find(field, "refusalHint")
            verify(hint.visible)
            compare(hint.text, HvLanguage.translatedText.Messages.NumberRefused)
            typeText("5")
            verify(!hint.visible)
            keyClick(Qt.Key_Return)
            compare(args(reports), ["12.50"])
        }

        // Fault: a field left by a press elsewhere with an incomplete text stayed enabled and
        // dead. It puts the stored value back, closes and reports nothing.
        function test_diopterLeftIncomplete() {
            const field = createTemporaryObject(diopterComponent, root, { "diopterValue": "-1.50" })
            const other = createTemporaryObject(focusTarget, root, { "x": 200 })
            const reports = spy(field, "editingFinished")
            mouseClick(field)
            clearAndType(field.input, "-")
            other.forceActiveFocus()
            compare(reports.count, 0)
            compare(field.input.text, "-1.50")
            verify(!field.input.enabled)
            mouseClick(field)
            verify(field.input.activeFocus)
            // An accepted change left the same way is reported once.
            clearAndType(field.input, "2")
            other.forceActiveFocus()
            compare(reports.count, 1)
            compare(args(reports), ["2.00"])
        }

        function test_diopterUnits() {
            const field = createTemporaryObject(diopterComponent, root, { "diopterValue": "1,25", "prism": true })
            compare(find(field, "unitText").text, " \u0394")
            compare(field.input.text, "1,25")
            const plain = createTemporaryObject(diopterComponent, root, { "diopterValue": "-" })
            compare(plain.width, 40)
            verify(!find(plain, "unitText").visible)
            const locked = createTemporaryObject(diopterComponent, root, { "diopterValue": "", "editable": false })
            mouseClick(locked)
            verify(!locked.input.enabled)
            locked.forceFocus = true
            verify(locked.input.activeFocus)
        }

        // Shown, a positive power reads "+1.00 D"; typed, the field holds the number alone.
        function test_diopterShownSigned() {
            const field = createTemporaryObject(diopterComponent, root, { "diopterValue": "1.00" })
            const shown = find(field, "shownText")
            verify(shown.visible)
            compare(shown.text, "+1.00")
            compare(field.input.color, Qt.rgba(0, 0, 0, 0))
            mouseClick(field)
            verify(field.input.activeFocus)
            verify(!shown.visible)
            compare(field.input.text, "1.00")
            compare(field.input.color, Colors.slateGray)
            clearAndType(field.input, "2.1")
            keyClick(Qt.Key_Return)
            verify(shown.visible)
            compare(shown.text, "+2.00")
            const negative = createTemporaryObject(diopterComponent, root, { "diopterValue": "-0.50" })
            compare(find(negative, "shownText").text, "-0.50")
            const empty = createTemporaryObject(diopterComponent, root, { "diopterValue": "-" })
            verify(!find(empty, "shownText").visible)
        }

        // Fault: a keystroke the axis could not take was dropped in silence, so "181" was stored
        // as 18 and "-4.5" as 45. The whole entry is read at its end; one it cannot read is
        // refused with a word and stays in the open field.
        function test_axisEntries_data() {
            return [
                { tag: "180", typed: "180", accepted: true },
                { tag: "0", typed: "0", accepted: true },
                { tag: "no digit after 0", typed: "05", accepted: false },
                { tag: "181 refused", typed: "181", accepted: false },
                { tag: "200 refused", typed: "200", accepted: false },
                { tag: "no sign or point", typed: "-4.5", accepted: false }
            ]
        }

        function test_axisEntries(data) {
            const field = createTemporaryObject(axisComponent, root, { "axisValue": "" })
            const reports = spy(field, "editingFinished")
            mouseClick(field)
            typeText(data.typed)
            compare(field.input.text, data.typed)
            keyClick(Qt.Key_Return)
            compare(reports.count, data.accepted ? 1 : 0)
            compare(field.refused, !data.accepted)
            compare(find(field, "refusalHint").visible, !data.accepted)
            if (data.accepted) {
                compare(args(reports), [data.typed])
                compare(find(field, "unitText").text, "\u00B0")
                return
            }
            verify(field.input.activeFocus)
            // A press on the word, which lies over the cell below, ends the edit as a press
            // elsewhere does, rather than being lost.
            const word = find(field, "refusalHint")
            mouseClick(word.contentItem)
            verify(!field.input.enabled)
            verify(!word.visible)
            compare(reports.count, 0)
            mouseClick(field)
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            verify(field.refused)
            // Left by a press elsewhere, the entry and its word go; the stored value is back.
            const other = createTemporaryObject(focusTarget, root, { "x": 200 })
            mouseClick(other)
            verify(!field.input.enabled)
            compare(field.input.text, "")
            verify(!find(field, "refusalHint").visible)
            compare(reports.count, 0)
        }

        // VA: entry in the notation, handed on as logMAR once; an untouched field reports nothing
        // (it used to move 0.3000 to 0.3010); an entry the notation cannot read is refused with
        // a word: nothing is handed on, Tab stays in the field with the typed text (it used to
        // put the stored value back in silence and move on).
        function test_vaSequence_data() {
            const decimal = "Not a decimal acuity: type 0.01 to 2.00"
            return [
                { tag: "decimal entry", stored: "", n: 0, typed: "0.5", reports: ["0.3010"], shown: "0.50" },
                { tag: "feet entry", stored: "", n: 2, typed: "40", reports: ["0.3010"], shown: "40" },
                { tag: "untouched", stored: "0.3000", n: 0, typed: null, reports: [], shown: "0.50" },
                { tag: "zero point", stored: "", n: 0, typed: "0.", reports: [], word: decimal },
                { tag: "incomplete metres", stored: "", n: 3, typed: "2", reports: [],
                  word: "Not a Snellen acuity: type 3 to 600 after 6/" },
                // Snellen typed into a decimal field is never read as 2.00.
                { tag: "20/20 in decimal", stored: "0.0969", n: 0, typed: "20/20", reports: [], word: decimal },
                { tag: "20/20 in logMAR", stored: "", n: 1, typed: "20/20", reports: [],
                  word: "Not a logMAR acuity: type -0.30 to 2.00" },
                { tag: "20 in feet", stored: "", n: 2, typed: "20", reports: ["0.0000"], shown: "20" }
            ]
        }

        function test_vaSequence(data) {
            const field = createTemporaryObject(vaComponent, root, { "vaLogMAR": data.stored, "vaNotation": data.n })
            const reports = spy(field, "editingFinished")
            const tabs = spy(field, "tabPushed")
            const hint = find(field, "notationHint")
            mouseClick(field)
            verify(field.input.activeFocus)
            if (data.typed !== null)
                clearAndType(field.input, data.typed)
            keyClick(Qt.Key_Tab)
            compare(reports.count, data.reports.length)
            for (let i = 0; i < data.reports.length; ++i)
                compare(args(reports, i), [data.reports[i]])
            compare(field.refused, data.word !== undefined)
            if (data.word !== undefined) {
                compare(tabs.count, 0)
                verify(field.input.activeFocus)
                compare(field.input.text, data.typed)
                verify(hint.visible)
                compare(hint.text, data.word)
                // Escape gives the stored value back and the word goes.
                keyClick(Qt.Key_Escape)
                verify(!field.input.enabled)
                verify(!hint.visible)
                compare(reports.count, 0)
                return
            }
            compare(tabs.count, 1)
            verify(!field.input.enabled)
            if (data.reports.length === 0)
                compare(field.input.text, data.shown)
        }

        // Left by a press elsewhere, a refused entry gives the stored value back, and its word
        // goes with it: it used to stay on screen under the next field's hint.
        function test_vaRefusedThenLeft() {
            const field = createTemporaryObject(vaComponent, root, { "vaLogMAR": "0.0969", "vaNotation": 0 })
            const next = createTemporaryObject(vaComponent, root, { "vaLogMAR": "", "vaNotation": 0, "x": 200 })
            const reports = spy(field, "editingFinished")
            const hint = find(field, "notationHint")
            mouseClick(field)
            clearAndType(field.input, "20/20")
            keyClick(Qt.Key_Return)
            verify(hint.visible)
            compare(hint.text, "Not a decimal acuity: type 0.01 to 2.00")
            mouseClick(next)
            verify(next.input.activeFocus)
            verify(!field.input.enabled)
            compare(field.input.text, "0.80")
            verify(!field.refused)
            verify(!hint.visible)
            compare(reports.count, 0)
            // The next field shows its own hint alone.
            const nextHint = find(next, "notationHint")
            verify(nextHint.visible)
            compare(nextHint.text, "Decimal")
        }

        function test_vaStoredShown() {
            const field = createTemporaryObject(vaComponent, root, { "vaLogMAR": "0.0969", "vaNotation": 2 })
            compare(find(field, "notationText").text, "20/")
            compare(field.input.text, "25")
            field.vaNotation = 0
            compare(field.input.text, "0.80")
            compare(find(field, "notationText").text, "")
            field.vaLogMAR = "-"
            compare(field.input.text, "")
        }

        // A decimal or logMAR entry looks the same ("1.00"): while typing, the field names the
        // notation it takes; a Snellen field has its prefix.
        function test_vaNotationHint_data() {
            return [
                { tag: "decimal", n: 0, hint: "Decimal" },
                { tag: "logMAR", n: 1, hint: "LogMAR" },
                { tag: "feet", n: 2, hint: "" },
                { tag: "metres", n: 3, hint: "" }
            ]
        }

        function test_vaNotationHint(data) {
            const field = createTemporaryObject(vaComponent, root, { "vaLogMAR": "", "vaNotation": data.n })
            const hint = find(field, "notationHint")
            verify(!hint.visible)
            mouseClick(field)
            verify(field.input.activeFocus)
            compare(hint.visible, data.hint !== "")
            compare(hint.text, data.hint)
            // Under the row, never beside the typed text (nor over the cell next to it).
            if (data.hint !== "") {
                typeText("1.0")
                verify(hint.y >= field.height, "hint at " + hint.y + " in a field " + field.height + " high")
            }
            keyClick(Qt.Key_Return)
            verify(!hint.visible)
        }

        // ---- Prescription form

        function test_formWritesInPlace() {
            const table = prescription({ "6:Bino": "0.1000" })
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": table } })
            const updates = fieldEdits(form, "currentGlasses")
            compare(find(form, "headerIcon").source, "qrc:/assets/images/GlassesLightGray.svg")
            const sOD = find(form, "sOD")
            mouseClick(sOD)
            typeText("-1.25")
            keyClick(Qt.Key_Tab)
            compare(updates.count, 1)
            verify(args(updates)[0] === table)
            compare(table.get(0).OD, "-1.25")
            compare(table.get(0).OS, "-")
            compare(table.get(3).OD, "-1.25")
            compare(table.get(3).OS, "") // the other eye's equivalent is rewritten too
            const cOD = find(form, "cOD")
            verify(cOD.input.activeFocus)
            typeText("-0.75")
            keyClick(Qt.Key_Return)
            compare(updates.count, 2)
            compare(table.get(3).OD, "-1.75")
            compare(find(form, "eOD").input.text, "-1.75")
            compare(find(form, "headerIcon").source, "qrc:/assets/images/GlassesDarkGray.svg")
            compare(table.get(6).Bino, "0.1000")
        }

        // A positive power of a typed prescription reads as on the cards and in the report.
        function test_formShowsSignedPowers_data() {
            return [
                { tag: "current glasses", component: glassesComponent, table: "currentGlasses" },
                { tag: "subjective refraction", component: refractionComponent, table: "subjectiveRefraction" }
            ]
        }

        function test_formShowsSignedPowers(data) {
            const record = {}
            record[data.table] = prescription({ "0:OD": "1.00", "1:OD": "-0.50", "4:OS": "2.25" })
            const form = createTemporaryObject(data.component, root, { "record": record })
            compare(find(find(form, "sOD"), "shownText").text, "+1.00")
            compare(find(find(form, "cOD"), "shownText").text, "-0.50")
            compare(find(find(form, "additionOS"), "shownText").text, "+2.25")
        }

        function test_cylinderZeroClearsAxis() {
            const table = prescription({ "0:OD": "-1.00", "1:OD": "-0.50", "2:OD": "90" })
            const form = createTemporaryObject(refractionComponent, root, { "record": { "subjectiveRefraction": table } })
            const updates = fieldEdits(form, "subjectiveRefraction")
            const cOD = find(form, "cOD")
            mouseClick(cOD)
            clearAndType(cOD.input, "0.1")
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare(table.get(1).OD, "0.00")
            compare(table.get(2).OD, "")
            compare(find(form, "aOD").input.text, "")
        }

        // Fault: an axis refused for a missing cylinder left the stored axis in the table.
        function test_axisWithoutCylinder() {
            const table = prescription({ "2:OS": "45" })
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": table } })
            const updates = fieldEdits(form, "currentGlasses")
            const aOS = find(form, "aOS")
            compare(aOS.input.text, "45")
            mouseClick(aOS)
            clearAndType(aOS.input, "90")
            keyClick(Qt.Key_Return)
            compare(aOS.input.text, "")
            compare(table.get(2).OS, "")
            compare(updates.count, 1)
            // With nothing stored, a refused axis hands nothing on.
            mouseClick(aOS)
            typeText("30")
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare(table.get(2).OS, "")
        }

        // Fault: after a refused axis the click on Addition, whose cell lies under the word,
        // only closed the axis; the typing that followed went nowhere. The click that ends the
        // refused entry also opens the cell it was aimed at.
        function test_clickAfterARefusedAxisLands() {
            HvLanguage.updateLanguage("DE")
            const table = prescription({ "1:OD": "-1.00", "2:OD": "45" })
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": table } })
            const updates = fieldEdits(form, "currentGlasses")
            const aOD = find(form, "aOD"), additionOD = find(form, "additionOD")
            mouseClick(aOD)
            clearAndType(aOD.input, "90,5")
            keyClick(Qt.Key_Return)
            const word = find(aOD, "refusalHint")
            verify(word.visible)
            // The word hangs over the top of the Addition cell: a click there meets the word first.
            const aim = additionOD.mapToItem(null, additionOD.width / 2, 3)
            const box = word.contentItem.mapToItem(null, 0, 0)
            verify(aim.x >= box.x && aim.x <= box.x + word.contentItem.width
                   && aim.y >= box.y && aim.y <= box.y + word.contentItem.height,
                   "the word does not cover the Addition cell")
            mouseClick(additionOD, additionOD.width / 2, 3)
            verify(!aOD.input.enabled)
            compare(aOD.input.text, "45")
            verify(!word.visible)
            verify(additionOD.input.activeFocus)
            typeText("1,5")
            keyClick(Qt.Key_Return)
            compare(table.get(4).OD, "1.50")
            compare(table.get(2).OD, "45")
            compare(updates.count, 1)
            HvLanguage.updateLanguage("EN")
        }

        function test_tabCycles() {
            const table = prescription({ "1:OD": "-1.00", "1:OS": "-1.00" })
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": table } })
            const order = ["sOD", "cOD", "aOD", "additionOD", "prismOD", "sOD"]
            mouseClick(find(form, order[0]))
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(find(form, order[i]).input.activeFocus, order[i])
            }
            keyClick(Qt.Key_Return)
            const va = ["vaNearOD", "vaNearOS", "vaNearBino", "vaFarOD", "vaFarOS", "vaFarBino", "vaNearOD"]
            mouseClick(find(form, va[0]))
            for (let i = 1; i < va.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(find(form, va[i]).input.activeFocus, va[i])
            }
            keyClick(Qt.Key_Return)
            mouseClick(find(form, "eOD"))
            verify(!find(form, "eOD").input.enabled)
        }

        function test_vaCellAndLabels() {
            const table = prescription()
            const form = createTemporaryObject(refractionComponent, root, { "record": { "subjectiveRefraction": table }, "eyeNotation": 1 })
            compare(["odHeader", "osHeader", "odHeader2", "osHeader2", "binoHeader"].map(n => find(form, n).text),
                    ["R", "L", "R", "L", "R+L"])
            compare(find(form, "vaNearHeader").textFormat, Text.RichText)
            const updates = fieldEdits(form, "subjectiveRefraction")
            mouseClick(find(form, "vaNearBino"))
            typeText("0.3")
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare([table.get(6).OD, table.get(6).OS, table.get(6).Bino, table.get(7).Bino], ["-", "-", "0.3000", "-"])
        }

        // A table handed to a living form is the one its next edit writes.
        function test_newTable() {
            const first = prescription()
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": first } })
            const second = prescription({ "0:OS": "2.00" })
            form.record = { "currentGlasses": second }
            compare(find(form, "sOS").input.text, "2.00")
            const updates = fieldEdits(form, "currentGlasses")
            mouseClick(find(form, "cOS"))
            typeText("-1")
            keyClick(Qt.Key_Return)
            verify(args(updates)[0] === second)
            compare(second.get(3).OS, "1.50")
            compare(first.get(1).OS, "-")
        }

        // ---- Sections

        function test_additionalInfoRows() {
            const section = createTemporaryObject(additionalComponent, root, { "record": {
                "patientEthnicity": "", "patientOccupation": "-", "patientStudentCurrentGrade": "--",
                "patientAcademicQualification": "", "patientPhone": "", "patientEmail": "averyverylongaddress@example.org" },
                "addressEmpty": true })
            verify(!section.empty)
            const email = find(section, "emailTextInput")
            compare(email.text, "averyverylonga...")
            compare(find(section, "occupationTextInput").text, "--")
            const phone = find(section, "phoneTextInput")
            const order = []
            section.edited.connect((key, v) => order.push("emit:" + v + ":" + section.empty))
            mouseClick(phone)
            typeText("+34a 6-1")
            compare(phone.text, "+3461")
            keyClick(Qt.Key_Return)
            compare(order, ["emit:+3461:false"])
            tryCompare(phone, "text", "+3461")

            const mail = fieldEdits(section, "patientEmail")
            mouseClick(email)
            email.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
            compare(args(mail), [""])
            verify(!section.empty) // the phone still holds a value
        }

        function test_additionalInfoAddressEmpty() {
            const section = createTemporaryObject(additionalComponent, root, { "record": {
                "patientEthnicity": "", "patientOccupation": "", "patientStudentCurrentGrade": "",
                "patientAcademicQualification": "", "patientPhone": "", "patientEmail": "" }, "addressEmpty": true })
            verify(section.empty)
            section.addressEmpty = false
            verify(!section.empty)
            compare(find(section, "headerIcon").source, "qrc:/assets/images/InfoDarkGray.svg")
        }

        // Fault: a stored value that the row's pattern refuses left the field dead on a press
        // elsewhere; it now shows the stored value again and reports nothing.
        function test_rowStoredValueRefused() {
            const section = createTemporaryObject(additionalComponent, root, { "record": {
                "patientEthnicity": "", "patientOccupation": "", "patientStudentCurrentGrade": "",
                "patientAcademicQualification": "", "patientPhone": "12 34", "patientEmail": "" }, "addressEmpty": true })
            const updates = fieldEdits(section, "patientPhone")
            const phone = find(section, "phoneTextInput")
            mouseClick(phone)
            keyClick(Qt.Key_Return)
            verify(phone.enabled) // Return waits for a text the pattern takes
            mouseClick(find(section, "emailTextInput"))
            compare(updates.count, 0)
            verify(!phone.enabled)
            tryCompare(phone, "text", "12 34")
        }

        function test_addressRows() {
            const address = { "AddressLine1": "Main St 1", "AddressLine2": "", "PostalCode": "", "City": "", "Country": "" }
            const record = { "patientAddress": address, "organizationName": "", "organizationSite": "" }
            const section = createTemporaryObject(addressComponent, root, { "record": record })
            verify(!section.empty)
            // Assigned as the panel's binding does: the page's record itself, not a copy.
            section.record = record
            const updates = fieldEdits(section, "patientAddress")
            let emitted = null
            section.edited.connect((key, a) => emitted = a)
            const line2 = find(section, "addressLine2TextInput")
            mouseClick(line2)
            typeText("Flat 2; Block B")
            compare(line2.text, "Flat 2 Block B")
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare(emitted, address)
            compare(address.AddressLine2, "Flat 2 Block B")
            compare(address.AddressLine1, "Main St 1")

            const postal = find(section, "postalCodeTextInput")
            mouseClick(postal)
            typeText("0a1-234")
            keyClick(Qt.Key_Return)
            compare(address.PostalCode, "01234")

            const line1 = find(section, "addressLine1TextInput")
            mouseClick(line1)
            line1.selectAll()
            keyClick(Qt.Key_Delete)
            typeText("--")
            keyClick(Qt.Key_Return)
            compare(address.AddressLine1, null)
            compare(updates.count, 3)
        }

        function test_comments() {
            const section = createTemporaryObject(commentsComponent, root, { "record": { "additionalComments": "x".repeat(300) } })
            const edit = find(section, "commentsTextInput")
            compare(edit.length, 255)
            compare(find(section, "characterCounterText").text, "255/255")
            const updates = fieldEdits(section, "additionalComments")
            mouseClick(edit)
            verify(edit.activeFocus)
            compare(edit.cursorPosition, 255)
            edit.cursorPosition = 0
            keyClick("a")
            compare(edit.length, 255)
            compare(edit.text[0], "a")
            compare(edit.cursorPosition, 255)
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare(args(updates)[0].length, 255)
            verify(args(updates)[0].indexOf("\n") < 0)

            const dash = createTemporaryObject(commentsComponent, root, { "record": { "additionalComments": "-" } })
            verify(!dash.empty)
            const shortEdit = find(dash, "commentsTextInput")
            const shortUpdates = fieldEdits(dash, "additionalComments")
            mouseClick(shortEdit)
            keyClick(Qt.Key_Enter)
            typeText("b")
            compare(shortEdit.text, "-\nb")
            compare(shortUpdates.count, 0)
            keyClick(Qt.Key_Return)
            compare(args(shortUpdates), ["-\nb"])
            compare(shortUpdates.count, 1)

            // Pasted control and direction characters are left out with a word; line feeds stay.
            const pasted = createTemporaryObject(commentsComponent, root, { "record": { "additionalComments": "" } })
            const pastedEdit = find(pasted, "commentsTextInput")
            const pastedUpdates = fieldEdits(pasted, "additionalComments")
            mouseClick(pastedEdit)
            pastedEdit.insert(0, "Rita\u202Efdp\nexe\u0007")
            compare(pastedEdit.text, "Ritafdp\nexe")
            verify(find(pasted, "commentsLeftOut").visible)
            keyClick(Qt.Key_Return)
            compare(args(pastedUpdates), ["Ritafdp\nexe"])
        }

        function test_sectionHeights() {
            const info = createTemporaryObject(additionalComponent, root, { "record": {
                "patientEthnicity": "", "patientOccupation": "", "patientStudentCurrentGrade": "",
                "patientAcademicQualification": "", "patientPhone": "", "patientEmail": "" }, "addressEmpty": true })
            const address = createTemporaryObject(addressComponent, root, { "record": {
                "patientAddress": {}, "organizationName": "", "organizationSite": "" } })
            const comments = createTemporaryObject(commentsComponent, root, { "record": { "additionalComments": "" } })
            const form = createTemporaryObject(glassesComponent, root, { "record": { "currentGlasses": prescription() } })
            compare([info.height, address.height, comments.height, form.height], [245, 320, 150, 320])
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            compare(comments.height, 250)
            verify(address.empty)
        }
    }
}
