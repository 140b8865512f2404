import QtQuick
import QtQuick.Layouts
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientFormRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The patient information panel: the forms' pure rules, then the panel, its basic and
// eye-health forms and their menus offscreen, and the record panel a page hosts (the record's
// values shown, the edits handed to its store).
Item {
    id: root
    width: 1300
    height: 2600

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
        name: "PatientFormRules"

        function test_highlightMatch_data() {
            return [
                { tag: "every occurrence in its own case", text: "xAByab", search: "ab", index: 1,
                  out: "x<b>AB</b>y<b>ab</b>" },
                { tag: "period is literal", text: "1a.b2 axb", search: "a.b", index: 2, out: "1<b>a.b</b>2 axb" },
                { tag: "leading parenthesis", text: "x(1", search: "(", index: 1, out: "x<b>(</b>1" },
                { tag: "create row all bold", text: "Create patient", search: "zz", index: 0, out: "<b>Create patient</b>" },
                { tag: "empty search", text: "Ana", search: "", index: 3, out: "Ana" },
                { tag: "empty text", text: "", search: "a", index: 1, out: "" },
                { tag: "tags stay literal", text: "<img src=x>Bo", search: "bo", index: 1,
                  out: "&lt;img src=x&gt;<b>Bo</b>" },
                { tag: "markup in the search", text: "a<b>c", search: "<b>", index: 1, out: "a<b>&lt;b&gt;</b>c" },
                { tag: "ampersand and quote", text: "R&D \"x\"", search: "d", index: 1, out: "R&amp;<b>D</b> &quot;x&quot;" }
            ]
        }

        function test_highlightMatch(data) {
            compare(Rules.highlightMatch(data.text, data.search, data.index), data.out)
        }

        function test_getAge_data() {
            return [
                { tag: "day before", birthday: "15/06/2000", today: new Date(2024, 5, 14), age: 23 },
                { tag: "birthday", birthday: "15/06/2000", today: new Date(2024, 5, 15), age: 24 },
                { tag: "leap day, before", birthday: "29/02/2000", today: new Date(2023, 1, 28), age: 22 },
                { tag: "leap day, after", birthday: "29/02/2000", today: new Date(2023, 2, 1), age: 23 },
                { tag: "month 13 carries", birthday: "05/13/2000", today: new Date(2024, 0, 4), age: 22 },
                { tag: "month 13 carries, day", birthday: "05/13/2000", today: new Date(2024, 0, 5), age: 23 },
                { tag: "two-digit year", birthday: "01/02/85", today: new Date(2024, 5, 1), age: 39 },
                { tag: "two-digit 05", birthday: "01/02/05", today: new Date(2024, 5, 1), age: 119 },
                { tag: "one-digit parts", birthday: "1/2/1990", today: new Date(2024, 5, 1), age: 34 },
                { tag: "today", birthday: "01/06/2024", today: new Date(2024, 5, 1), age: 0 },
                { tag: "next year", birthday: "25/12/2025", today: new Date(2025, 5, 1), age: -1 },
                { tag: "future", birthday: "25/12/2027", today: new Date(2025, 5, 1), age: -3 },
                { tag: "two parts", birthday: "05/1990", today: new Date(2024, 5, 1), age: -1 },
                { tag: "four parts", birthday: "01/02/1990/9", today: new Date(2024, 5, 1), age: -1 },
                { tag: "marker", birthday: "-", today: new Date(2024, 5, 1), age: -1 },
                { tag: "no digits", birthday: "aa/bb/cccc", today: new Date(2024, 5, 1), age: 0 },
                { tag: "trailing text ignored", birthday: " 07x/11/2001y", today: new Date(2024, 10, 7), age: 23 }
            ]
        }

        function test_getAge(data) {
            compare(Rules.getAge(data.birthday, data.today), data.age)
        }

        function test_ageText() {
            compare(Rules.ageText("", new Date(2024, 5, 1)), "(--)")
            compare(Rules.ageText("07/11/2001", new Date(2024, 10, 6)), "(22)")
            compare(Rules.ageText("aa/bb/cccc", new Date(2024, 10, 6)), "(0)")
            compare(Rules.ageText("-", new Date(2024, 10, 6)), "(-1)")
        }

        function test_getDaysInMonth() {
            const days = []
            for (let m = 1; m <= 12; ++m)
                days.push(Rules.getDaysInMonth(m, 2023))
            compare(days, [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31])
            compare([2000, 2024, 1900, 2023, 2100].map(y => Rules.getDaysInMonth(2, y)), [29, 29, 28, 28, 28])
        }

        function test_displayText_data() {
            return [
                { tag: "marker", text: "-", editing: false, size: 9, out: "--" },
                { tag: "empty while editing", text: "", editing: true, size: 9, out: "--" },
                { tag: "cut", text: "ABCDEFGHIJ", editing: false, size: 9, out: "ABCDEFGHI..." },
                { tag: "exact", text: "ABCDEFGHI", editing: false, size: 9, out: "ABCDEFGHI" },
                { tag: "whole while editing", text: "ABCDEFGHIJ", editing: true, size: 9, out: "ABCDEFGHIJ" },
                { tag: "three dashes are a value", text: "---", editing: false, size: 9, out: "---" }
            ]
        }

        function test_displayText(data) {
            compare(Rules.displayText(data.text, data.editing, data.size), data.out)
        }

        function test_emptiness() {
            verify(Rules.isEmptyVar({}))
            verify(Rules.isEmptyVar({ "OD": "", "OS": "-", "Bino": "--" }))
            verify(!Rules.isEmptyVar({ "OD": "", "OS": "0.3000", "Bino": "" }))
            verify(!Rules.isEmptyField(null))
            verify(!Rules.isEmptyField(" "))
            verify(Rules.isEmptyModel(list([])))
            verify(Rules.isEmptyModel(list([{ "key": "DryEye", "checked": false }])))
            verify(!Rules.isEmptyModel(list([{ "key": "DryEye", "checked": false }, { "key": "Glaucoma", "checked": true }])))
            const va = { "OD": "-", "OS": "-", "Bino": "-" }
            verify(Rules.isEmptyEyeHealth(va, list([]), "", false))
            verify(!Rules.isEmptyEyeHealth(va, list([]), "", true))
            verify(!Rules.isEmptyEyeHealth(va, list([]), "x", false))
        }

        function test_birthdayEntry_data() {
            const today = new Date(2026, 11, 27)
            return [
                { tag: "complete", d: "12", m: "05", y: "1990", out: { date: ["12", "05", "1990"] } },
                { tag: "none", d: "", m: "", y: "", out: { date: ["", "", ""] } },
                { tag: "day only", d: "12", m: "", y: "", out: { refusal: "incomplete" } },
                { tag: "no year", d: "12", m: "05", y: "", out: { refusal: "incomplete" } },
                { tag: "31 April", d: "31", m: "04", y: "2001", out: { refusal: "impossible" } },
                { tag: "day 0", d: "00", m: "04", y: "2001", out: { refusal: "impossible" } },
                { tag: "month 13", d: "01", m: "13", y: "2001", out: { refusal: "impossible" } },
                { tag: "1899", d: "01", m: "01", y: "1899", out: { refusal: "impossible" } },
                { tag: "not a number", d: "-", m: "01", y: "2001", out: { refusal: "impossible" } },
                { tag: "29 Feb 2000", d: "29", m: "02", y: "2000", out: { date: ["29", "02", "2000"] } },
                { tag: "29 Feb 2024", d: "29", m: "02", y: "2024", out: { date: ["29", "02", "2024"] } },
                { tag: "29 Feb 1900", d: "29", m: "02", y: "1900", out: { refusal: "impossible" } },
                { tag: "29 Feb 2023", d: "29", m: "02", y: "2023", out: { refusal: "impossible" } },
                { tag: "today", d: "27", m: "12", y: "2026", out: { date: ["27", "12", "2026"] } },
                { tag: "tomorrow", d: "28", m: "12", y: "2026", out: { refusal: "future" } },
                { tag: "next year", d: "01", m: "01", y: "2027", out: { refusal: "future" } },
                { tag: "untouched parts as given", d: "1", m: "5", y: "1990", out: { date: ["1", "5", "1990"] } }
            ].map(c => Object.assign(c, { today: today }))
        }

        function test_birthdayEntry(data) {
            compare(Rules.birthdayEntry(data.d, data.m, data.y, data.today), data.out)
        }

        function test_genderText() {
            const table = { "Male": "Masculino", "Female": "Femenino", "Other": "Otro" }
            compare(Rules.genderText("", table, "Select"), "Select")
            compare(Rules.genderText("Female", table, "Select"), "Femenino")
            compare(Rules.genderText("male", table, "Select"), "male")
            compare(Rules.genderText("toString", table, "Select"), "toString")
        }
    }

    // ---------------------------------------------------------------------------------------

    Component {
        id: panelComponent
        PatientInfoWidget {
            width: 1200
        }
    }

    Component {
        id: dateComponent
        Item {
            property alias input: box
            width: 100
            height: 120
            DateComponent {
                id: box
                placeHolder: "DD"
                dateHeader: "Day"
                dateText: "07"
                dateValidator: IntValidator { bottom: 1; top: 31 }
                dateMaximumLength: 2
            }
        }
    }

    Component {
        id: focusScopeComponent
        FocusScope {
            width: 100
            height: 120
            focus: true
        }
    }

    TestCase {
        id: panelCase
        name: "PatientInfoWidget"
        when: windowShown

        readonly property var conditionKeys: ["Cataracts", "CornealInflammation", "CornealOpacity", "DryEye", "Glaucoma",
                                              "HighIOP", "Keratoconus", "Presbyopia", "Pterygium", "Strabismus"]

        function prescription() {
            const rows = []
            for (let i = 0; i < 8; ++i)
                rows.push(i >= 6 ? { "OD": "-", "OS": "-", "Bino": "-" } : { "OD": "-", "OS": "-", "Bino": "" })
            return list(rows)
        }

        function conditions(checkedKeys) {
            return list(conditionKeys.map(k => ({ "key": k, "checked": (checkedKeys || []).indexOf(k) >= 0 })))
        }

        // The inputs of the panel that are no field of its record.
        readonly property var ownInputs: ["eyeNotation", "vaNotation", "cylinderNotation", "folded", "filteredPatients",
                                          "headerSelected", "width"]

        // A panel on a record of these fields (and its own inputs among them).
        function makePanel(props) {
            const p = Object.assign({
                "studyID": "P-1", "patientBirthday": "", "patientGender": "", "patientName": "",
                "patientEthnicity": "", "patientOccupation": "", "patientStudentCurrentGrade": "",
                "patientAcademicQualification": "", "patientPhone": "", "patientEmail": "",
                "patientAddress": { "AddressLine1": "", "AddressLine2": "", "PostalCode": "", "City": "", "Country": "" },
                "organizationName": "", "organizationSite": "",
                "uncorrectedVa": { "OD": "", "OS": "", "Bino": "" },
                "eyeHealthConditions": conditions([]), "otherEyeHealthConditions": "", "correctionGiven": false,
                "additionalComments": "", "eyeNotation": 0, "vaNotation": 1,
                "subjectiveRefraction": prescription(), "currentGlasses": prescription(),
                "folded": false, "filteredPatients": list([]), "headerSelected": "Results"
            }, props || {})
            // Outlives the panel, as the page's record does.
            const record = recordComponent.createObject(root)
            const inputs = { "record": record }
            for (const key in p) {
                if (ownInputs.indexOf(key) >= 0)
                    inputs[key] = p[key]
                else
                    record[key] = p[key]
            }
            const panel = createTemporaryObject(panelComponent, root, inputs)
            verify(panel !== null)
            return panel
        }

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        // Delegates, scroll bars and a popup's content: through the visual tree, once the
        // views have made their delegates.
        function findVisual(item, name) {
            tryVerify(() => Utils.deepFindAll(item, name).length > 0, 2000, "no " + name)
            return Utils.deepFindAll(item, name)[0]
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, panelCase, { "target": target, "signalName": signalName })
        }

        function fieldEdits(target, key) {
            return createTemporaryObject(editSpyComponent, panelCase, { "target": target, "key": key })
        }

        // The study ID leaves by its own signal, every other field through `edited` by its key.
        function reportSpy(target, name) {
            return name === "idUpdated" ? spy(target, name) : fieldEdits(target, name)
        }

        function args(s, i) {
            return Array.prototype.slice.call(s.signalArguments[i === undefined ? 0 : i])
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function init() {
            HvLanguage.updateLanguage("EN")
            ViewportStore.screenType = Sizes.ScreenSize.Large
        }

        function cleanup() {
            ViewportStore.screenType = Sizes.ScreenSize.Small
        }

        // A prescription table whose cylinder row holds `od` and `os`.
        function withCylinder(od, os) {
            const table = prescription()
            table.set(1, { "OD": od, "OS": os })
            return table
        }

        // The results beside the panel follow the chosen notation; its header says that the
        // typed prescriptions are shown as typed, in each language, beside its title.
        function test_headerSaysPrescriptionsAsTyped_data() {
            return [{ tag: "EN", language: "EN", text: "Prescriptions as typed, not converted to the chosen notation" },
                    { tag: "DE", language: "DE", text: "Verordnungen wie eingegeben, nicht in die gewählte Schreibweise umgerechnet" },
                    { tag: "JA", language: "JA", text: "処方は入力どおりで、選択した表記には変換されません" }]
        }

        function test_headerSaysPrescriptionsAsTyped(data) {
            HvLanguage.updateLanguage(data.language)
            const panel = makePanel({ "width": 1000, "cylinderNotation": 1, "currentGlasses": withCylinder("-1.00", "-") })
            const note = find(panel, "prescriptionNotationNote")
            compare(note.text, data.text)
            verify(note.visible && note.width > 0)
            HvLanguage.updateLanguage("EN")
        }

        // Fault: the note showed only once the panel was unfolded, and the page opens it folded.
        // It shows, folded or not, while a typed cylinder is in the other notation than the
        // results, and only then.
        function test_notationNoteWhileTheNotationsDiffer_data() {
            return [
                { tag: "minus typed, plus results", notation: 1, glasses: ["-1.00", "-"], refraction: ["-", "-"], shown: true },
                { tag: "plus typed, minus results", notation: 0, glasses: ["-", "-"], refraction: ["-", "+0.75"], shown: true },
                { tag: "minus typed, minus results", notation: 0, glasses: ["-1.00", "-0.50"], refraction: ["-", "-"], shown: false },
                { tag: "plus typed, plus results", notation: 1, glasses: ["-", "0.50"], refraction: ["-", "-"], shown: false },
                { tag: "no cylinder", notation: 1, glasses: ["-", "-"], refraction: ["0.00", "-"], shown: false }
            ]
        }

        function test_notationNoteWhileTheNotationsDiffer(data) {
            const panel = makePanel({ "cylinderNotation": data.notation, "folded": true,
                                      "currentGlasses": withCylinder(data.glasses[0], data.glasses[1]),
                                      "subjectiveRefraction": withCylinder(data.refraction[0], data.refraction[1]) })
            const note = find(panel, "prescriptionNotationNote")
            compare(note.visible, data.shown)
            panel.folded = false
            compare(note.visible, data.shown)
            // The other notation chosen turns it round; a typed change follows at once.
            panel.cylinderNotation = 1 - data.notation
            const typed = data.glasses.concat(data.refraction).some(v => parseFloat(v) !== 0 && !isNaN(parseFloat(v)))
            compare(note.visible, typed && !data.shown)
            panel.record.currentGlasses.set(1, { "OD": "-2.00" })
            panel.record.subjectiveRefraction.set(1, { "OD": "2.00" })
            verify(note.visible)
        }

        // Every form's edit leaves the panel under the same key with the same value, the study ID
        // by its own signal.
        function test_relayTable() {
            const panel = makePanel()
            const va = { "OD": "0.1000", "OS": "", "Bino": "" }
            const address = { "AddressLine1": "Main St 1" }
            const model = list([{ "OD": "1" }])
            const table = [
                ["basicInfo", "patientGender", "Female"],
                ["basicInfo", "patientBirthday", "07/11/2001"],
                ["basicInfo", "patientName", "Ana"],
                ["subjectiveRefractionForm", "subjectiveRefraction", model],
                ["currentGlassesForm", "currentGlasses", model],
                ["additionalInfoForm", "patientEthnicity", "e"],
                ["additionalInfoForm", "patientOccupation", "o"],
                ["additionalInfoForm", "patientStudentCurrentGrade", "g"],
                ["additionalInfoForm", "patientAcademicQualification", "q"],
                ["additionalInfoForm", "patientPhone", "+34"],
                ["additionalInfoForm", "patientEmail", "a@b.c"],
                ["addressInfoForm", "patientAddress", address],
                ["addressInfoForm", "organizationName", "Org"],
                ["addressInfoForm", "organizationSite", "Site"],
                ["eyesHealthForm", "uncorrectedVa", va],
                ["eyesHealthForm", "eyeHealthConditions", panel.record.eyeHealthConditions],
                ["eyesHealthForm", "otherEyeHealthConditions", "other"],
                ["eyesHealthForm", "correctionGiven", true],
                ["commentsForm", "additionalComments", "note"]
            ]
            const edited = spy(panel, "edited")
            for (const [form, key, value] of table) {
                const before = edited.count
                find(panel, form).edited(key, value)
                compare(edited.count, before + 1, key)
                compare(args(edited, before), [key, value], key)
            }
            const ids = spy(panel, "idUpdated")
            find(panel, "basicInfo").idUpdated("P-2", 3)
            compare(args(ids), ["P-2", 3])
            compare(edited.count, table.length)
            // The basic form's blocked click is answered by the warning, not relayed.
            find(panel, "basicInfo").emptyStudyId()
            verify(find(panel, "patientInfoBlockedMsg").opened)
        }

        function test_blocking_data() {
            return [
                { tag: "empty", id: "", blocked: true },
                { tag: "dash", id: "-", blocked: true },
                { tag: "two dashes", id: "--", blocked: true },
                { tag: "three dashes", id: "---", blocked: false },
                { tag: "blank", id: " ", blocked: false }
            ]
        }

        // Without a study ID a click on a form opens the warning and reaches no field.
        function test_blocking(data) {
            const panel = makePanel({ "studyID": data.id })
            const msg = find(panel, "patientInfoBlockedMsg")
            const overlays = Utils.deepFindAll(panel, "blockingOverlay")
            compare(overlays.length, 6)
            for (const overlay of overlays)
                compare(overlay.visible, data.blocked)
            const eyes = find(panel, "eyesHealthForm")
            const other = find(eyes, "otherConditionsTextInput")
            const edits = fieldEdits(panel, "otherEyeHealthConditions")
            mouseClick(other)
            compare(msg.opened, data.blocked)
            compare(other.activeFocus, !data.blocked)
            // The basic form's own rows are guarded the same way; the ID row is not.
            const name = find(panel, "nameTextInput")
            mouseClick(find(panel, "nameTextContainer"))
            compare(name.activeFocus, !data.blocked)
            if (data.blocked) {
                msg.close()
                tryCompare(msg, "visible", false)
                mouseClick(find(panel, "genderTextContainer"))
                verify(msg.opened)
                verify(!find(panel, "genderFloatingMenu").opened)
                msg.close()
                tryCompare(msg, "visible", false)
                const id = find(panel, "idTextInput")
                mouseClick(id)
                verify(id.activeFocus)
            }
            // Unblocked, the other conditions field was open and finished when the name took over.
            compare(edits.count, data.blocked ? 0 : 1)
        }

        function test_heights_data() {
            return [
                { tag: "other, folded", large: false, folded: true, content: 80, basic: 60, rows: [60, 60, 60] },
                { tag: "other, unfolded", large: false, folded: false, content: 2270, basic: 303, rows: [1005, 905, 300] },
                { tag: "Large, folded", large: true, folded: true, content: 350, basic: 330, rows: [330, 330, 190] },
                { tag: "Large, unfolded", large: true, folded: false, content: 910, basic: 330, rows: [330, 330, 190] }
            ]
        }

        function test_heights(data) {
            ViewportStore.screenType = data.large ? Sizes.ScreenSize.Large : Sizes.ScreenSize.Medium
            const panel = makePanel({ "folded": data.folded, "width": data.large ? 1200 : 500 })
            const pane = find(panel, "patientInfoPane")
            compare(pane.contentHeight, data.content)
            compare(panel.height, Sizes.widgetHeaderHeight + pane.height)
            compare(find(panel, "basicInfo").implicitHeight, data.basic)
            compare(["topRow", "middleRow", "bottomRow"].map(n => find(panel, n).Layout.minimumHeight), data.rows)
            compare(find(panel, "subjectiveRefractionForm").visible, data.large || !data.folded)
            compare(find(panel, "eyesHealthForm").visible, !data.folded)
            compare(find(panel, "unfoldChevron").rotation, data.folded ? 270 : 90)
            // A change of screen type switches at once.
            ViewportStore.screenType = data.large ? Sizes.ScreenSize.Medium : Sizes.ScreenSize.Large
            compare(pane.contentHeight, data.large ? (data.folded ? 80 : 2270) : (data.folded ? 350 : 910))
        }

        // Large, unfolded: the middle row spans the comments' maximum width, forms side by side.
        function test_largeRows() {
            const panel = makePanel()
            waitForRendering(panel)
            const middle = find(panel, "middleRow")
            const info = find(panel, "additionalInfoForm")
            const eyes = find(panel, "eyesHealthForm")
            verify(eyes.x > info.x + info.width)
            compare(info.y, eyes.y)
            compare(middle.gridWidth, Math.trunc(eyes.x + eyes.width - info.x))
            verify(find(panel, "commentsForm").width <= middle.gridWidth)
        }

        // The fold indicator asks for the other state and takes the focus out of the panel.
        function test_foldIndicator() {
            const panel = makePanel()
            const fold = spy(panel, "foldWidget")
            const ids = spy(panel, "idUpdated")
            const id = find(panel, "idTextInput")
            mouseClick(id)
            verify(panel.hasInputFocus)
            mouseClick(find(panel, "unfoldIndicator"))
            compare(fold.count, 1)
            compare(args(fold), [true])
            verify(!id.activeFocus)
            verify(!panel.hasInputFocus)
            compare(panel.folded, false) // the page decides
            compare(ids.count, 1) // leaving the field finished its edit
        }

        // A click on the ID of the folded panel (not Large) unfolds it and opens the ID for editing.
        function test_foldedIdClick() {
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            const panel = makePanel({ "folded": true, "width": 500 })
            const fold = spy(panel, "foldWidget")
            const id = find(panel, "idTextInput")
            mouseClick(find(panel, "idEditArea"))
            compare(fold.count, 1)
            compare(args(fold), [false])
            panel.folded = false
            tryVerify(() => id.activeFocus)
            compare(id.text, "P-1")
        }

        // A new panel holds no field's focus even when its pane takes the window's focus.
        function test_hasInputFocusOnNewPanel() {
            const panel = makePanel()
            verify(!panel.hasInputFocus)
            find(panel, "patientInfoPane").forceActiveFocus()
            verify(!panel.hasInputFocus)
            const other = find(panel, "otherConditionsTextInput")
            mouseClick(other)
            verify(panel.hasInputFocus)
            keyClick(Qt.Key_Return)
            verify(!panel.hasInputFocus)
            mouseClick(find(panel, "genderTextContainer"))
            const menu = find(panel, "genderFloatingMenu")
            tryCompare(menu, "opened", true)
            verify(panel.hasInputFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            verify(!panel.hasInputFocus)
        }

        // Typed: reported once with -1 before it is kept. Picked: reported once with its index
        // and not again when the field is left; the next typed edit reports -1 again.
        function test_studyIdCommit() {
            const patients = list([{ "StudyId": "Create patient", "PatientName": "" },
                                   { "StudyId": "AB-1", "PatientName": "Ana" },
                                   { "StudyId": "AB-2", "PatientName": "Bo" }])
            const panel = makePanel({ "studyID": "-", "filteredPatients": patients })
            const ids = spy(panel, "idUpdated")
            const id = find(panel, "idTextInput")
            compare(id.text, "--")
            mouseClick(id)
            compare(id.text, "")
            typeText("AB")
            keyClick(Qt.Key_Return)
            compare(ids.count, 1)
            compare(args(ids), ["AB", -1])
            verify(!id.activeFocus)

            mouseClick(id)
            const suggestions = find(panel, "suggestionList")
            verify(suggestions.visible)
            compare(suggestions.height, 120)
            mouseClick(findVisual(suggestions, "suggestionRow2"))
            compare(ids.count, 2)
            compare(args(ids, 1), ["AB-2", 2])
            verify(id.activeFocus) // the click leaves the focus in the field
            id.focus = false
            compare(ids.count, 2)
            mouseClick(id)
            keyClick(Qt.Key_Return)
            compare(ids.count, 3)
            compare(args(ids, 2), ["AB", -1])
        }

        function test_suggestionList() {
            const rows = [{ "StudyId": "Create patient", "PatientName": "" }]
            for (let i = 1; i <= 5; ++i)
                rows.push({ "StudyId": "ID-" + i, "PatientName": "<b>N" + i + "</b>" })
            const panel = makePanel({ "filteredPatients": list(rows) })
            const id = find(panel, "idTextInput")
            const suggestions = find(panel, "suggestionList")
            verify(!suggestions.visible)
            compare(suggestions.height, 0)
            mouseClick(id)
            verify(suggestions.visible)
            compare(suggestions.height, 200)
            verify(findVisual(suggestions, "suggestionScrollBar").visible)
            // Typed markup is drawn as text.
            const name = findVisual(findVisual(suggestions, "suggestionRow1"), "suggestionName")
            compare(name.textFormat, Text.StyledText)
            compare(name.text, "&lt;b&gt;N1&lt;/b&gt;")
            id.focus = false

            // The create row reads in the interface language; its study ID stays the fixed mark.
            const create = findVisual(suggestions, "suggestionRow0")
            compare(findVisual(create, "createRowText").text, HvLanguage.translatedText.PatientLog.AddPatient)
            HvLanguage.updateLanguage("DE")
            compare(findVisual(create, "createRowText").text, "Patient anlegen")
            HvLanguage.updateLanguage("EN")
            compare(create.studyId, "Create patient")
            id.focus = false

            const patientsSide = makePanel({ "filteredPatients": list(rows), "headerSelected": "Patients" })
            mouseClick(find(patientsSide, "idTextInput"))
            verify(!find(patientsSide, "suggestionList").visible)
        }

        function test_cuts_data() {
            return [
                { tag: "Large", large: true, id: "ABCDEFGHIJ", idShown: "ABCDEFGHI...", name: "ABCDEFGHIJKLMNOPQ",
                  nameShown: "ABCDEFGHIJKLMNOP..." },
                { tag: "other", large: false, id: "ABCDEFGHIJ", idShown: "ABCDEFGHIJ", name: "ABCDEFGHIJKLMNOPQRSTUVW",
                  nameShown: "ABCDEFGHIJKLMNOPQRSTUV..." }
            ]
        }

        function test_cuts(data) {
            ViewportStore.screenType = data.large ? Sizes.ScreenSize.Large : Sizes.ScreenSize.Medium
            const panel = makePanel({ "studyID": data.id, "patientName": data.name, "width": data.large ? 1200 : 500 })
            const id = find(panel, "idTextInput")
            const name = find(panel, "nameTextInput")
            compare(id.text, data.idShown)
            compare(name.text, data.nameShown)
            mouseClick(name)
            compare(name.text, data.name)
            keyClick(Qt.Key_Return)
            tryCompare(name, "text", data.nameShown)
        }

        // Names are reported after they are kept, every marker as "-"; one report per edit.
        function test_nameCommit_data() {
            return [
                { tag: "cleared", typed: "", out: "-" },
                { tag: "two dashes", typed: "--", out: "-" },
                { tag: "value", typed: "Ana R", out: "Ana R" }
            ]
        }

        function test_nameCommit(data) {
            const panel = makePanel({ "patientName": "Old" })
            const names = fieldEdits(panel, "patientName")
            const name = find(panel, "nameTextInput")
            mouseClick(name)
            name.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            compare(names.count, 1)
            compare(args(names), [data.out])
            tryCompare(name, "text", data.out === "-" ? "--" : data.out)
        }

        // Fault: a name holding U+202E showed "Rita exe.pdf" for "Rita" U+202E "fdp.exe", and a
        // study ID took NUL and control characters. Typed or pasted, they are left out, with a word.
        function test_controlCharactersLeftOut_data() {
            return [
                { tag: "name, override", field: "nameTextInput", hint: "nameLeftOut", signal: "patientName",
                  pasted: "\u202Efdp.exe", out: "Ritafdp.exe" },
                { tag: "name, isolates and marks", field: "nameTextInput", hint: "nameLeftOut",
                  signal: "patientName", pasted: "\u2066\u200F Lee\u2069", out: "Rita Lee" },
                { tag: "ID, NUL and controls", field: "idTextInput", hint: "idLeftOut", signal: "idUpdated",
                  pasted: "\u0000-7\t\u001B", out: "Rita-7" }
            ]
        }

        function test_controlCharactersLeftOut(data) {
            const panel = makePanel({ "studyID": "P-1", "patientName": "Old" })
            const reports = reportSpy(panel, data.signal)
            const input = find(panel, data.field)
            const hint = find(panel, data.hint)
            mouseClick(input)
            input.selectAll()
            keyClick(Qt.Key_Delete)
            typeText("Rita")
            verify(!hint.visible)
            input.insert(input.cursorPosition, data.pasted)
            compare(input.text, data.out)
            compare(input.cursorPosition, data.out.length)
            verify(hint.visible)
            compare(hint.text, HvLanguage.translatedText.Messages.ControlCharsLeftOut)
            keyClick(Qt.Key_Return)
            compare(reports.count, 1)
            compare(args(reports)[0], data.out)
        }

        // A stored value over 100 characters is cut as its field takes the focus.
        function test_longNameCut() {
            const longName = "x".repeat(120)
            const panel = makePanel({ "patientName": longName })
            const names = fieldEdits(panel, "patientName")
            const name = find(panel, "nameTextInput")
            mouseClick(name)
            compare(name.text.length, 100)
            keyClick(Qt.Key_Return)
            compare(args(names), ["x".repeat(100)])
        }

        function test_birthdayRow() {
            const panel = makePanel({ "patientBirthday": "aa/bb/cccc" })
            compare(find(panel, "dayText").text, "aa")
            compare(find(panel, "ageText").text, "(0)")
            const empty = makePanel({ "patientBirthday": "" })
            compare(find(empty, "dayText").text, "DD")
            compare(find(empty, "ageText").text, "(--)")
            const partial = makePanel({ "patientBirthday": "-" })
            compare(find(partial, "dayText").text, "-")
            compare(find(partial, "monthText").text, "")
            compare(find(partial, "ageText").text, "(-1)")
            compare(find(partial, "bdayFloatingMenu").day, "-")
            const gender = makePanel({ "patientGender": "male" })
            compare(find(gender, "genderText").text, "male")
            compare(find(gender, "genderText").textFormat, Text.PlainText)
        }

        // 15.201: a press on a closed box holding 07 reports focus, the value, focus again.
        function test_dateComponentOrder() {
            const host = createTemporaryObject(focusScopeComponent, root)
            host.forceActiveFocus()
            const holder = createTemporaryObject(dateComponent, host)
            const box = holder.input
            const events = []
            box.inputFocusChanged.connect(f => events.push("focus:" + f))
            box.editingFinished.connect(v => events.push("finished:" + v))
            mousePress(find(box, "dateBox"))
            mouseRelease(find(box, "dateBox"))
            compare(events, ["focus:true", "finished:07", "focus:true"])
            const input = find(box, "dateTextInput")
            verify(input.activeFocus)
            compare(box.forceFocus, false)

            events.length = 0
            input.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick("5")
            keyClick(Qt.Key_Return)
            compare(events, ["finished:05"])
            verify(!input.enabled)
            compare(input.text, "05")

            events.length = 0
            const tabs = spy(box, "tabPushed")
            box.forceFocus = true
            verify(input.activeFocus)
            events.length = 0
            input.selectAll()
            keyClick(Qt.Key_Delete)
            typeText("32")
            keyClick(Qt.Key_Tab)
            compare(events.filter(e => e.startsWith("finished")), [])
            compare(input.text, "")
            compare(tabs.count, 1)
        }

        function closeMenu(menu) {
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
        }

        function openBirthdayMenu(panel) {
            const menu = find(panel, "bdayFloatingMenu")
            mouseClick(find(panel, "bdayTextContainer"))
            tryCompare(menu, "opened", true)
            return menu
        }

        // Fault: the birthday menu's boxes read "DD", "MM", "YYYY" in every language while the
        // panel beside them said "AAAA".
        function test_birthdayMenuPlaceholdersFollowTheLanguage_data() {
            return [{ tag: "EN", language: "EN", shown: ["DD", "MM", "YYYY"] },
                    { tag: "ES", language: "ES", shown: ["DD", "MM", "AAAA"] },
                    { tag: "DE", language: "DE", shown: ["TT", "MM", "JJJJ"] },
                    { tag: "JA", language: "JA", shown: ["日", "月", "年"] }]
        }

        function test_birthdayMenuPlaceholdersFollowTheLanguage(data) {
            HvLanguage.updateLanguage(data.language)
            const panel = makePanel({ "patientBirthday": "" })
            const menu = openBirthdayMenu(panel)
            compare([menu.dayInput, menu.monthInput, menu.yearInput].map(box => box.placeHolder), data.shown)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            HvLanguage.updateLanguage("EN")
        }

        // One key or click a step: the menu opens with the keyboard in the day box, a full box
        // hands on to the next; OK, Return or a press outside store, Escape cancels; a date
        // that cannot be stored is refused with a word and the menu stays open.
        function test_birthdayMenu_data() {
            const now = new Date()
            const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1)
            const pad = n => (n < 10 ? "0" : "") + n
            const digits = text => text.split("")
            const impossible = "This date does not exist."
            const future = "The date of birth cannot be in the future."
            return [
                { tag: "typed full moves on", given: "", keys: digits("07042001"), end: "Return", out: ["07/04/2001"] },
                { tag: "one digit, Tab", given: "", keys: ["7", "Tab", "4", "Tab"].concat(digits("2001")), end: "Return",
                  out: ["07/04/2001"] },
                { tag: "untouched, OK", given: "12/05/1990", keys: [], end: "ok", out: ["12/05/1990"] },
                { tag: "none given, OK", given: "", keys: [], end: "ok", out: [""] },
                { tag: "typed over the given", given: "12/05/1990", keys: digits("0102"), end: "ok", out: ["01/02/1990"] },
                { tag: "press outside stores", given: "", keys: digits("01012000"), end: "outside", out: ["01/01/2000"] },
                { tag: "Escape cancels", given: "12/05/1990", keys: digits("0102"), end: "Escape", out: [] },
                { tag: "all cleared", given: "12/05/1990", keys: ["Delete", "Tab", "Delete", "Tab", "Delete"], end: "Return",
                  out: [""] },
                { tag: "31 April", given: "", keys: digits("31042001"), end: "Return", out: [], word: impossible },
                { tag: "29 February 2023", given: "", keys: digits("29022023"), end: "ok", out: [], word: impossible },
                { tag: "1899", given: "", keys: digits("01011899"), end: "Return", out: [], word: impossible },
                { tag: "no year", given: "", keys: digits("0101"), end: "outside", out: [],
                  word: "Enter the day, the month and the year." },
                { tag: "next year", given: "", keys: digits("0101" + (now.getFullYear() + 1)), end: "Return", out: [],
                  word: future },
                { tag: "a day after today", given: "", skip: tomorrow.getFullYear() !== now.getFullYear(),
                  keys: digits(pad(tomorrow.getDate()) + pad(tomorrow.getMonth() + 1) + tomorrow.getFullYear()),
                  end: "ok", out: [], word: future }
            ]
        }

        function test_birthdayMenu(data) {
            if (data.skip)
                skip("no later day this year")
            const panel = makePanel({ "patientBirthday": data.given })
            const births = fieldEdits(panel, "patientBirthday")
            const menu = openBirthdayMenu(panel)
            verify(find(menu.dayInput, "dateTextInput").activeFocus, "the day box takes the keyboard")
            for (const key of data.keys) {
                if (key === "Tab")
                    keyClick(Qt.Key_Tab)
                else if (key === "Delete")
                    keyClick(Qt.Key_Delete)
                else
                    keyClick(key)
            }
            if (data.end === "Return")
                keyClick(Qt.Key_Return)
            else if (data.end === "Escape")
                keyClick(Qt.Key_Escape)
            else if (data.end === "ok")
                mouseClick(findVisual(menu.contentItem, "birthdayOkBtn"))
            else {
                mouseClick(root, 5, 5)
                wait(0) // the menu decides once the press has gone through
            }
            compare(births.count, data.out.length)
            for (let i = 0; i < data.out.length; ++i)
                compare(args(births, i), [data.out[i]])
            const word = findVisual(menu.contentItem, "birthdayRefusal")
            if (data.word) {
                verify(menu.opened, "a refused date keeps the menu open")
                verify(word.visible)
                compare(word.text, data.word)
                // Escape then leaves the stored birthday as it was.
                keyClick(Qt.Key_Escape)
                compare(births.count, 0)
            } else {
                verify(!word.visible)
            }
            tryCompare(menu, "visible", false)
        }

        // Tab hands the keyboard on to the next field: keys typed after it land there, and the
        // field left is stored once.
        function test_tabToTheNextField_data() {
            return [
                { tag: "patient's own ID to name", from: "idTextInput", signal: "idUpdated", typed: "", to: "nameTextInput",
                  args: ["P-1", -1] },
                { tag: "name to birthday", from: "nameTextContainer", signal: "patientName", typed: "Ana", to: "day" },
                { tag: "ethnicity to occupation", from: "ethnicityTextInput", signal: "patientEthnicity", typed: "e",
                  to: "occupationTextInput" },
                { tag: "e-mail to the address", from: "emailTextInput", signal: "patientEmail", typed: "a@b.c",
                  to: "addressLine1TextInput" },
                { tag: "postal code to city", from: "postalCodeTextInput", signal: "patientAddress", typed: "123",
                  to: "cityTextInput" },
                { tag: "organisation site back to ethnicity", from: "organizationSiteTextInput",
                  signal: "organizationSite", typed: "S", to: "ethnicityTextInput" }
            ]
        }

        function test_tabToTheNextField(data) {
            const panel = makePanel()
            const edits = reportSpy(panel, data.signal)
            mouseClick(find(panel, data.from))
            typeText(data.typed)
            keyClick(Qt.Key_Tab)
            keyClick("7")
            compare(edits.count, 1)
            if (data.signal !== "patientAddress")
                compare(args(edits), data.args || [data.typed])
            if (data.to === "day") {
                const menu = find(panel, "bdayFloatingMenu")
                verify(menu.visible)
                compare(find(menu.dayInput, "dateTextInput").text, "7")
                keyClick(Qt.Key_Escape)
                tryCompare(menu, "visible", false)
            } else {
                const next = find(panel, data.to)
                verify(next.activeFocus)
                compare(next.text, "7")
            }
        }

        function test_genderMenu() {
            const panel = makePanel({ "patientGender": "Female" })
            const genders = fieldEdits(panel, "patientGender")
            mouseClick(find(panel, "genderTextContainer"))
            const menu = find(panel, "genderFloatingMenu")
            tryCompare(menu, "opened", true)
            compare(menu.height, 255)
            compare(menu.width, 300)
            mouseClick(findVisual(menu.contentItem, "genderOption_Female"))
            tryCompare(menu, "visible", false)
            compare(args(genders), [""])
            mouseClick(find(panel, "genderTextContainer"))
            tryCompare(menu, "opened", true)
            mouseClick(findVisual(menu.contentItem, "genderOption_Male"))
            compare(args(genders, 1), ["Male"])
            tryCompare(menu, "visible", false)
            mouseClick(find(panel, "genderTextContainer"))
            tryCompare(menu, "opened", true)
            closeMenu(menu)
            compare(genders.count, 2)

            HvLanguage.updateLanguage("ES")
            compare(menu.__optionsList.get(0).translatedText, HvLanguage.translatedText.PatientRecord.Male)
            compare(menu.__optionsList.get(0).value, "Male")
            verify(menu.__optionsList.get(0).translatedText !== "Male")
        }

        // VA edits are written into the page's object, then reported; Tab runs OD, OS, Bino, OD.
        function test_vaCells() {
            const va = { "OD": "-", "OS": "", "Bino": "0.1000" }
            const panel = makePanel()
            // Assigned as the page's binding does: the object itself, not a copy.
            panel.record.uncorrectedVa = va
            const eyes = find(panel, "eyesHealthForm")
            compare(find(eyes, "vaOD").vaLogMAR, "")
            compare(find(eyes, "vaBino").vaLogMAR, "0.1000")
            const edits = fieldEdits(panel, "uncorrectedVa")
            let received = null
            panel.edited.connect((key, v) => received = v)
            find(eyes, "vaOS").editingFinished("0.3000")
            compare(edits.count, 1)
            // Written into the page's own object, which is what goes out.
            compare(va, { "OD": "-", "OS": "0.3000", "Bino": "0.1000" })
            compare(received, va)
            verify(!eyes.empty)

            const od = find(eyes, "vaOD")
            const os = find(eyes, "vaOS")
            const bino = find(eyes, "vaBino")
            od.tabPushed()
            verify(find(os, "visualAcuityInput").activeFocus)
            bino.tabPushed()
            verify(find(od, "visualAcuityInput").activeFocus)

            const emptyVa = { "OD": "-", "OS": "-", "Bino": "-" }
            const fresh = makePanel({ "uncorrectedVa": emptyVa })
            const freshEyes = find(fresh, "eyesHealthForm")
            verify(freshEyes.empty)
            compare(find(freshEyes, "eyeHeaderIcon").source, "qrc:/assets/images/EyeLightGray.svg")
            find(freshEyes, "vaOD").editingFinished("0.2000")
            verify(!freshEyes.empty)
            compare(find(freshEyes, "eyeHeaderIcon").source, "qrc:/assets/images/EyeDarkGray.svg")
            find(freshEyes, "vaOD").editingFinished("")
            verify(freshEyes.empty)
        }

        function test_eyeNotation() {
            const panel = makePanel({ "eyeNotation": 1 })
            compare(["odHeader", "osHeader", "binoHeader"].map(n => find(panel, n).text), ["R", "L", "R+L"])
        }

        // Every close of the conditions popup reports the same model, ticks as left.
        function test_conditionsPopup() {
            const model = conditions([])
            const panel = makePanel({ "eyeHealthConditions": model })
            const eyes = find(panel, "eyesHealthForm")
            const updates = fieldEdits(panel, "eyeHealthConditions")
            const button = find(eyes, "eyeConditionsButton")
            mouseClick(button)
            const popup = eyes.conditionsPopup
            tryCompare(popup, "opened", true)
            compare(popup.height, 200)
            compare(popup.width, button.width + 80)
            verify(findVisual(popup.contentItem, "eyeConditionsScrollBar").visible)
            const box = findVisual(popup.contentItem, "conditionBox_Cataracts")
            mouseClick(box)
            verify(model.get(0).checked)
            mouseClick(box)
            verify(!model.get(0).checked)
            mouseClick(box)
            compare(updates.count, 0)
            closeMenu(popup)
            compare(updates.count, 1)
            verify(args(updates)[0] === model)
            verify(model.get(0).checked)
            verify(!eyes.empty)

            mouseClick(button)
            tryCompare(popup, "opened", true)
            closeMenu(popup)
            compare(updates.count, 2)

            const none = makePanel({ "eyeHealthConditions": list([]) })
            const noneEyes = find(none, "eyesHealthForm")
            mouseClick(find(noneEyes, "eyeConditionsButton"))
            tryCompare(noneEyes.conditionsPopup, "opened", true)
            compare(noneEyes.conditionsPopup.height, 0)
        }

        // The button lists the chosen conditions, in list order, and asks to select when none is.
        function test_conditionsListedOnTheirButton_data() {
            return [
                { tag: "none", ticked: [], shown: "Select" },
                { tag: "one", ticked: ["Glaucoma"], shown: "Glaucoma" },
                { tag: "two in list order", ticked: ["Glaucoma", "Cataracts"], shown: "Cataracts, Glaucoma" }
            ]
        }

        function test_conditionsListedOnTheirButton(data) {
            const model = conditions(data.ticked)
            const panel = makePanel({ "eyeHealthConditions": model })
            const eyes = find(panel, "eyesHealthForm")
            const text = find(eyes, "eyeConditionsButtonText")
            const texts = HvLanguage.translatedText.PatientRecord
            const named = data.shown.split(", ").map(k => k === "Select" ? texts.Select : texts[k]).join(", ")
            compare(text.text, named)
            // A tick in the list shows on the button at once.
            mouseClick(find(eyes, "eyeConditionsButton"))
            tryCompare(eyes.conditionsPopup, "opened", true)
            mouseClick(findVisual(eyes.conditionsPopup.contentItem, "conditionBox_Cataracts"))
            closeMenu(eyes.conditionsPopup)
            const after = []
            for (let i = 0; i < model.count; ++i) {
                if (model.get(i).checked)
                    after.push(texts[model.get(i).key])
            }
            compare(text.text, after.length > 0 ? after.join(", ") : texts.Select)
        }

        // A button near the window's bottom edge opens its list upwards, inside the window.
        function test_conditionsPopupStaysInTheWindow() {
            const panel = makePanel({ "eyeHealthConditions": conditions([]) })
            const eyes = find(panel, "eyesHealthForm")
            const button = find(eyes, "eyeConditionsButton")
            panel.y = root.height - 30 - button.mapToItem(root, 0, 0).y - button.height
            compare(button.mapToItem(root, 0, button.height).y, root.height - 30)
            mouseClick(button)
            const popup = eyes.conditionsPopup
            tryCompare(popup, "opened", true)
            compare(popup.height, 200)
            const top = popup.background.mapToItem(root, 0, 0).y
            verify(top + popup.height <= root.height, "list ends at " + (top + popup.height))
            verify(top >= 0)
            closeMenu(popup)
        }

        function test_otherConditions_data() {
            return [
                { tag: "marker", stored: "abc", typed: "--", out: "", shown: "--" },
                { tag: "long", stored: "", typed: "ABCDEFGHIJKLMNOPQRST", out: "ABCDEFGHIJKLMNOPQRST", shown: "ABCDEFGHIJKLMN..." },
                { tag: "blanks", stored: "", typed: "  ", out: "  ", shown: "  " }
            ]
        }

        function test_otherConditions(data) {
            const panel = makePanel({ "otherEyeHealthConditions": data.stored })
            const eyes = find(panel, "eyesHealthForm")
            const updates = fieldEdits(panel, "otherEyeHealthConditions")
            const field = find(eyes, "otherConditionsTextInput")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            compare(updates.count, 1)
            compare(args(updates), [data.out])
            tryCompare(field, "text", data.shown)
        }

        function test_otherConditionsLongStored() {
            const panel = makePanel({ "otherEyeHealthConditions": "y".repeat(40) })
            const updates = fieldEdits(panel, "otherEyeHealthConditions")
            const field = find(panel, "otherConditionsTextInput")
            mouseClick(field)
            compare(field.text.length, 30)
            field.focus = false
            compare(args(updates), ["y".repeat(30)])
        }

        // Correction given: only a click that differs from the stored value is reported.
        function test_correctionGiven() {
            const panel = makePanel({ "uncorrectedVa": { "OD": "-", "OS": "-", "Bino": "-" } })
            const eyes = find(panel, "eyesHealthForm")
            const updates = fieldEdits(panel, "correctionGiven")
            const box = find(eyes, "correctionGivenCheckBox")
            verify(eyes.empty)
            mouseClick(box)
            compare(updates.count, 1)
            compare(args(updates), [true])
            verify(!eyes.empty)
            mouseClick(box)
            compare(updates.count, 1)
            panel.record.correctionGiven = true
            compare(updates.count, 1)
        }
    }

    // ---------------------------------------------------------------------------------------

    Component {
        id: recordComponent
        PatientRecord {
            makeList: rows => root.list(rows)
        }
    }

    Component {
        id: recordPanelComponent
        PatientRecordPanel {
            width: 1200
        }
    }

    // Takes the panel's edits as the controller's writers would, and notes each call.
    QtObject {
        id: recordingStore
        property var calls: []
        function note(call) {
            calls = calls.concat([call])
            return true
        }
        // The value as a text: a text as it is, any other value as its JSON.
        function updatePatientField(field, value, key) {
            return note(["updatePatientField", field, typeof value === "string" ? value : JSON.stringify(value), key])
        }
    }

    TestCase {
        id: recordPanelCase
        name: "PatientRecordPanel"
        when: windowShown

        function makeRecordPanel() {
            // Outlives the panel, as the page's record does.
            const record = recordComponent.createObject(root)
            const rows = []
            for (let i = 0; i < 8; ++i)
                rows.push({ "OD": "-", "OS": "-", "Bino": i >= 6 ? "-" : "" })
            record.subjectiveRefraction = list(rows)
            record.currentGlasses = list(rows)
            record.patientAddress = { "AddressLine1": "", "AddressLine2": "", "PostalCode": "", "City": "", "Country": "" }
            record.uncorrectedVa = { "OD": "", "OS": "", "Bino": "" }
            const panel = createTemporaryObject(recordPanelComponent, root, {
                "record": record, "store": recordingStore, "panelKey": "P-1", "eyeNotation": 0, "vaNotation": 1,
                "folded": false, "filteredPatients": list([]), "headerSelected": "Results" })
            verify(panel !== null)
            return panel
        }

        function init() {
            HvLanguage.updateLanguage("EN")
            recordingStore.calls = []
        }

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        // load() takes each field of the controller's patient under its own name, the lists of
        // rows as new models, and hands back the models it replaced; no ID loads no patient.
        function test_recordLoadsThePatient() {
            MainController.resetPatients()
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana", "patient_gender": "F",
                                            "patient_address": "Main 1;;;Oslo;Norway", "correction_given": "1",
                                            "eye_health_conditions": "DryEye", "glasses_va_far_bino": "0.9",
                                            "uncorrected_va_left": "0.5", "additional_comments": "Seen" })
            const record = createTemporaryObject(recordComponent, root)
            const before = [record.eyeHealthConditions, record.subjectiveRefraction, record.currentGlasses]
            const replaced = record.load("P-1")
            compare(replaced.length, 3)
            for (const model of before)
                verify(replaced.indexOf(model) >= 0)
            const p = MainController.getPatient("P-1")
            compare(Object.keys(p).length, 20)
            for (const key of Object.keys(p)) {
                if (!Array.isArray(p[key])) {
                    compare(record[key], p[key], key)
                    continue
                }
                compare(record[key].count, p[key].length, key)
                for (let i = 0; i < p[key].length; ++i) {
                    for (const cell of Object.keys(p[key][i]))
                        compare(record[key].get(i)[cell], p[key][i][cell], key + " " + i + " " + cell)
                }
            }
            compare(record.patient, p)
            compare(record.studyID, "P-1")
            compare(record.patientName, "Ana")
            compare(record.patientGender, "F")
            compare(record.additionalComments, "Seen")
            compare(record.patientAddress.City, "Oslo")
            compare(record.uncorrectedVa, { "OD": "-", "OS": "0.5", "Bino": "-" })
            compare(record.correctionGiven, true)
            compare(record.currentGlasses.get(7).Bino, "0.9")
            compare(record.subjectiveRefraction.get(0).OD, "-")
            compare(record.eyeHealthConditions.count, 10)
            compare(record.eyeHealthConditions.get(3).key, "DryEye")
            compare(record.eyeHealthConditions.get(3).checked, true)

            for (const id of ["", "-"]) {
                record.load(id)
                compare(record.studyID, "-")
                compare(record.patientName, "")
                compare(record.patientAddress.City, "-")
                compare(record.correctionGiven, false)
                compare(record.eyeHealthConditions.count, 0)
                compare(record.currentGlasses.count, 8)
            }

            // What a report carries: every field by the controller's name, as edited in place,
            // also before any patient was loaded.
            record.load("P-1")
            record.patientName = "Ana B"
            record.currentGlasses.setProperty(0, "OD", "-1")
            const fields = record.fields()
            compare(Object.keys(fields).sort(), Object.keys(p).sort())
            compare(fields.patientName, "Ana B")
            verify(fields.currentGlasses === record.currentGlasses)
            const fresh = createTemporaryObject(recordComponent, root)
            compare(Object.keys(fresh.fields()).sort(), Object.keys(p).sort())
        }

        // The forms show the record itself, its values as they change in place.
        function test_showsTheRecord() {
            const panel = makeRecordPanel()
            for (const form of ["basicInfo", "subjectiveRefractionForm", "currentGlassesForm", "additionalInfoForm",
                                "addressInfoForm", "eyesHealthForm", "commentsForm"])
                verify(find(panel, form).record === panel.record, form)
            for (const [field, input] of [["studyID", "idTextInput"], ["patientName", "nameTextInput"],
                                          ["patientOccupation", "occupationTextInput"],
                                          ["organizationSite", "organizationSiteTextInput"],
                                          ["otherEyeHealthConditions", "otherConditionsTextInput"],
                                          ["additionalComments", "commentsTextInput"]]) {
                panel.record[field] = "x" + field.length
                tryCompare(find(panel, input), "text", "x" + field.length, 5000, field)
            }
            panel.record.correctionGiven = true
            verify(find(panel, "correctionGivenCheckBox").checked)
            panel.record.patientAddress = { "AddressLine1": "", "AddressLine2": "", "PostalCode": "", "City": "Oslo",
                                            "Country": "" }
            tryCompare(find(panel, "cityTextInput"), "text", "Oslo")
            verify(find(panel, "eyesHealthForm").eyeConditions === panel.record.eyeHealthConditions)
            verify(find(panel, "currentGlassesForm").table === panel.record.currentGlasses)
        }

        // Every edit reaches the store's one write under its field's key, in the form the
        // controller takes it, for the panel's patient, and each says it was stored once; a key
        // changed after the panel was made is the one used.
        function test_editsReachTheStore() {
            const panel = makeRecordPanel()
            const model = list([{ "OD": "1", "OS": "2", "Bino": "" }])
            const conditions = list([{ "key": "DryEye", "checked": true }])
            const prescription = "[{\"OD\":\"1\",\"OS\":\"2\",\"Bino\":\"\"}]"
            const table = [
                ["patientBirthday", "07/11/2001", "07/11/2001"],
                ["patientGender", "Female", "Female"],
                ["patientName", "Ana", "Ana"],
                ["patientEthnicity", "e", "e"],
                ["patientOccupation", "o", "o"],
                ["patientStudentCurrentGrade", "g", "g"],
                ["patientAcademicQualification", "q", "q"],
                ["patientPhone", "+34", "+34"],
                ["patientEmail", "a@b.c", "a@b.c"],
                ["organizationName", "Org", "Org"],
                ["organizationSite", "Site", "Site"],
                ["otherEyeHealthConditions", "other", "other"],
                ["additionalComments", "note", "note"],
                ["correctionGiven", true, "1"],
                ["correctionGiven", false, "0"],
                ["patientAddress", { "AddressLine1": "Main St 1" }, "{\"AddressLine1\":\"Main St 1\"}"],
                ["uncorrectedVa", { "OD": "0.1000" }, "{\"OD\":\"0.1000\"}"],
                ["subjectiveRefraction", model, prescription],
                ["currentGlasses", model, prescription],
                ["eyeHealthConditions", conditions, "[{\"key\":\"DryEye\",\"checked\":true}]"]
            ]
            const stored = createTemporaryObject(spyComponent, recordPanelCase, { "target": panel, "signalName": "stored" })
            panel.panelKey = "P-7"
            for (const [key, value, written] of table) {
                recordingStore.calls = []
                const before = stored.count
                panel.edited(key, value)
                compare(recordingStore.calls, [["updatePatientField", key, written, "P-7"]], key)
                compare(stored.count, before + 1, key)
            }
        }

        // The study ID and the fold are the page's: they reach no store.
        function test_idAndFoldStayThePages() {
            const panel = makeRecordPanel()
            panel.idUpdated("P-2", 0)
            panel.foldWidget(true)
            compare(recordingStore.calls, [])
        }
    }
}
