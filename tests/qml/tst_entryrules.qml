import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/Screening"
import "qrc:/components/PDFReport"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents"
import "qrc:/global/EntryRules.js" as Entry
import "ShellTestUtils.js" as Utils

// What the user types, read alike by every field: a comma is the decimal point in every
// language, what a field cannot read is refused with a word and the earlier value stays, and
// control and direction characters are left out of the texts with a word.
Item {
    id: root
    width: 1000
    height: 800

    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: rowComponent
        RiskFactorRowComponent {
            width: 400
        }
    }
    Component {
        id: settingsComponent
        SettingsScreen {
            width: 500
            height: 560
            configStoreName: ""
            configStoreAddress: ""
            configStoreLogoDir: ""
            configVisualExamHandle1: 1
            configVisualExamHandle2: 3
            configCustomMessage: ""
            configCustomMessageCheck: 0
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
        id: pressTarget
        MouseArea {
            property int presses: 0
            width: 300
            height: 100
            onPressed: ++presses
        }
    }
    Component {
        id: infoRowComponent
        InfoRow {
            width: 300
            fieldKey: "patientOccupation"
            rowName: "occupation"
            labelTextId: "Occupation"
            value: "-"
        }
    }

    TestCase {
        id: entryCase
        name: "EntryRules"
        when: windowShown

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, entryCase, { "target": target, "signalName": signalName })
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function cleanup() {
            HvLanguage.updateLanguage("EN")
        }

        // ---- The rules themselves.

        function test_decimalText_data() {
            return [
                { tag: "comma", text: "1,50", expected: "1.50" },
                { tag: "point", text: "1.50", expected: "1.50" },
                { tag: "two commas stay", text: "1,5,0", expected: "1,5,0" },
                { tag: "comma and point stay", text: "1,5.0", expected: "1,5.0" },
                { tag: "negative", text: "-0,25", expected: "-0.25" },
                { tag: "leading comma", text: ",5", expected: ".5" },
                { tag: "full-width", text: "\uFF11\uFF0C\uFF15", expected: "1.5" },
                { tag: "minus sign", text: "\u22120.25", expected: "-0.25" },
                { tag: "empty", text: "", expected: "" }
            ]
        }

        function test_decimalText(data) {
            compare(Entry.decimalText(data.text), data.expected)
        }

        // The same table as the controller's (tests/base/tst_entrytext.cpp).
        function test_cleanText_data() {
            return [
                { tag: "plain", text: "Rita Ölmez 李", keep: false, expected: "Rita Ölmez 李" },
                { tag: "right-to-left override", text: "Rita\u202Efdp.exe", keep: false, expected: "Ritafdp.exe" },
                { tag: "embeddings and pop", text: "\u202A\u202B\u202C\u202DA", keep: false, expected: "A" },
                { tag: "marks", text: "\u200EA\u200F", keep: false, expected: "A" },
                { tag: "isolates", text: "\u2066A\u2067\u2068\u2069", keep: false, expected: "A" },
                { tag: "NUL and C0", text: "A\u0000B\u0001\u001F", keep: false, expected: "AB" },
                { tag: "DEL and C1", text: "A\u007F\u0085\u009FB", keep: false, expected: "AB" },
                { tag: "tab and carriage return", text: "A\tB\r", keep: false, expected: "AB" },
                { tag: "line feed out", text: "A\nB", keep: false, expected: "AB" },
                { tag: "line feed kept", text: "A\nB\r", keep: true, expected: "A\nB" },
                { tag: "right-to-left letters", text: "سارة \u05E9\u200D", keep: false, expected: "سارة \u05E9\u200D" },
                { tag: "zero-width space and byte order mark", text: "Zero\u200BWidth\uFEFF", keep: false,
                  expected: "ZeroWidth" },
                { tag: "soft hyphen, word joiner, Arabic letter mark", text: "A\u00ADB\u2060C\u061CD", keep: false,
                  expected: "ABCD" },
                { tag: "tag characters beyond U+FFFF", text: "A\uDB40\uDC01\uDB40\uDC41B", keep: false,
                  expected: "AB" },
                { tag: "non-joiner stays", text: "\u0645\u06CC\u200C\u062E", keep: false,
                  expected: "\u0645\u06CC\u200C\u062E" },
                { tag: "emoji beyond U+FFFF stays", text: "A\uD83D\uDE00", keep: false, expected: "A\uD83D\uDE00" },
                { tag: "empty", text: "", keep: false, expected: "" }
            ]
        }

        function test_cleanText(data) {
            compare(Entry.cleanText(data.text, data.keep), data.expected)
        }

        // ---- Every number field the user types into, with the four entries.

        // Each field: how to make it, its earlier value, and what it holds after an entry
        // (value reported or shown; refused: the earlier value and the word).
        readonly property var fields: ({
            "screening cut-off": { "accept": { "1,50": 1.5, "1.50": 1.5, "-0,25": -0.25 }, "earlier": 2.25 },
            "screening age band": { "accept": {}, "earlier": 60 },
            "oblique cut-off": { "accept": {}, "earlier": 30 },
            "visual-exam cut-off": { "accept": { "1,50": 1.5, "1.50": 1.5 }, "earlier": 1 },
            "sphere": { "accept": { "1,50": "1.50", "1.50": "1.50", "-0,25": "-0.25" }, "earlier": "2.00" },
            "prism": { "accept": { "1,50": "1.50", "1.50": "1.50", "-0,25": "-0.25" }, "earlier": "2.00" },
            "axis": { "accept": {}, "earlier": "90" },
            "decimal acuity": { "accept": { "1,50": "-0.1761", "1.50": "-0.1761" }, "earlier": "0.0000" },
            "logMAR acuity": { "accept": { "1,50": "1.5000", "1.50": "1.5000", "-0,25": "-0.2500" },
                               "earlier": "0.0000" }
        })

        function test_numberFields_data() {
            const rows = []
            const languages = ["EN", "DE", "JA"]
            let i = 0
            for (const field in fields) {
                for (const typed of ["1,50", "1.50", "1,5,0", "-0,25"]) {
                    const accepted = fields[field].accept[typed]
                    rows.push({ "tag": field + " " + typed + " " + languages[i % 3], "field": field, "typed": typed,
                                "language": languages[i % 3], "expected": accepted === undefined ? null : accepted,
                                "earlier": fields[field].earlier })
                    ++i
                }
            }
            return rows
        }

        function test_numberFields(data) {
            HvLanguage.updateLanguage(data.language)
            const word = HvLanguage.translatedText.Messages.NumberRefused
            verify(word !== undefined && word !== "")
            const f = data.field
            if (f.startsWith("screening") || f === "oblique cut-off") {
                const oblique = f === "oblique cut-off"
                const row = createTemporaryObject(rowComponent, root, {
                    "id": oblique ? "oblique_astigmatism_1" : "hyperopia", "variableKey": "finalS",
                    "ageCutoffMonths": 60, "cutoffUpper": 1.5, "cutoffLower": oblique ? 30 : 2.25,
                    "comparison": ">", "unit": "D", "isBinocular": false, "active": true, "editable": true,
                    "index": 0 })
                waitForRendering(row)
                const name = f === "screening age band" ? "ageCutoff" : "cutoffLower"
                const reports = spy(row, name === "ageCutoff" ? "ageCutoffMonthsUpdated" : "cutoffLowerUpdated")
                mouseClick(find(row, name + "Rectangle"))
                const input = find(row, name + "Input")
                verify(input.activeFocus)
                typeText(data.typed)
                keyClick(Qt.Key_Return)
                verify(!input.activeFocus)
                const hint = find(row, name + "Rectangle").refusal
                if (data.expected === null) {
                    compare(reports.count, 0)
                    verify(hint.visible)
                    compare(hint.text, word)
                    compare(input.text, String(data.earlier))
                } else {
                    compare(reports.count, 1)
                    compare(reports.signalArguments[0][0], data.expected)
                    verify(!hint.visible)
                    compare(input.text, data.expected.toFixed(2))
                }
            } else if (f === "visual-exam cut-off") {
                const screen = createTemporaryObject(settingsComponent, root)
                const timer = find(screen, "delayTimer")
                tryVerify(() => !timer.running)
                const input = find(screen, "visualExamResultsInput")
                compare(input.text, "1")
                input.forceActiveFocus()
                input.selectAll()
                keyClick(Qt.Key_Delete)
                typeText(data.typed)
                const hint = find(screen, "thresholdRefusal")
                if (data.expected === null) {
                    // Nothing the field cannot read is saved: the earlier threshold stays in
                    // force and OK saves it.
                    compare(screen.configVisualExamHandle1, data.earlier)
                    verify(hint.visible)
                    compare(hint.text, word)
                    compare(find(screen, "okButton").opacity, 1)
                } else {
                    compare(screen.configVisualExamHandle1, data.expected)
                    compare(input.text, "1.50")
                    verify(!hint.visible)
                }
            } else {
                let field
                if (f === "sphere" || f === "prism")
                    field = createTemporaryObject(diopterComponent, root, { "diopterValue": data.earlier,
                                                                           "prism": f === "prism" })
                else if (f === "axis")
                    field = createTemporaryObject(axisComponent, root, { "axisValue": data.earlier })
                else
                    field = createTemporaryObject(vaComponent, root, { "vaLogMAR": data.earlier,
                                                                       "vaNotation": f === "decimal acuity" ? 0 : 1 })
                const reports = spy(field, "editingFinished")
                mouseClick(field)
                verify(field.input.activeFocus)
                field.input.selectAll()
                keyClick(Qt.Key_Delete)
                typeText(data.typed)
                keyClick(Qt.Key_Return)
                const hint = Utils.deepFind(field, "refusalHint") || find(field, "notationHint")
                if (data.expected === null) {
                    // Refused with the word; the typed text stays for correction, nothing stored.
                    compare(reports.count, 0)
                    verify(field.refused)
                    verify(field.input.activeFocus)
                    // A single comma shows as the point as it is typed; the axis takes none.
                    const shown = { "1,50": "1.50", "1.50": "1.50", "1,5,0": "1.5,0", "-0,25": "-0.25" }
                    compare(field.input.text, f === "axis" ? data.typed : shown[data.typed])
                    verify(hint.visible)
                    if (!f.endsWith("acuity"))
                        compare(hint.text, word)
                    // Escape gives the earlier value back, and the word goes with the entry.
                    keyClick(Qt.Key_Escape)
                    verify(!hint.visible)
                    compare(reports.count, 0)
                } else {
                    compare(reports.count, 1)
                    compare(reports.signalArguments[0][0], data.expected)
                    verify(!field.input.enabled)
                    verify(!hint.visible)
                }
            }
        }

        // ---- Texts typed or pasted into the forms.

        function test_textLeftOut() {
            const row = createTemporaryObject(infoRowComponent, root)
            const committed = spy(row, "committed")
            row.open()
            const input = row.textInput
            verify(input.activeFocus)
            typeText("Rita")
            // A paste: insert() is an edit, as the clipboard's text is.
            input.insert(input.cursorPosition, "\u202Efdp.exe")
            compare(input.text, "Ritafdp.exe")
            compare(input.cursorPosition, input.text.length)
            const hint = find(row, "occupationLeftOut")
            verify(hint.visible)
            compare(hint.text, HvLanguage.translatedText.Messages.ControlCharsLeftOut)
            keyClick(Qt.Key_Return)
            compare(committed.count, 1)
            compare(committed.signalArguments[0][0], "Ritafdp.exe")
            // The word goes at the next press elsewhere, which reaches what lies under it.
            verify(hint.visible)
            const below = createTemporaryObject(pressTarget, root, { "y": row.height })
            mousePress(below, 10, 10)
            mouseRelease(below, 10, 10)
            compare(below.presses, 1)
            verify(!hint.visible)
        }
    }
}
