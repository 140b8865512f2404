import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/components/HamburgerMenu"
import "qrc:/components/HamburgerMenu/MenuPageRules.js" as Rules

// The menu's pages that decide how values are shown and exported: the text of the export file,
// the option button row, the unit display options, the text export page and the patient display
// options, against the fake controller.
Item {
    id: root
    width: 400
    height: 600

    // The rows of the worked example of the export file; three values need rounding (7.766,
    // -0.836) or arrive as text ("-1.25").

    readonly property var exampleOd: ({
            "dateTime": "14/03/2025 10:22:31", "serialNumber": "K3100017",
            "measureMode": 0, "s": "-1.25", "c": -0.5, "a": 175, "se": -1.5,
            "kErrorType": 0, "k1Mm": 7.85, "k2Mm": 7.7, "kAvgMm": 7.766, "k1Diopter": 43, "k2Diopter": 43.83,
            "kAvgDiopter": 43.41, "kCylDiopter": -0.836, "k1Axis": 178, "k2Axis": 88, "kCylAxis": 178
        })
    readonly property var exampleOdOlder: ({
            "dateTime": "14/03/2025 10:20:02", "serialNumber": "K3100017",
            "measureMode": 0, "s": -1, "c": -0.25, "a": 170, "se": -1.125,
            "kErrorType": 0, "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7, "k1Diopter": 43.27, "k2Diopter": 44.41,
            "kAvgDiopter": 43.83, "kCylDiopter": -1.14, "k1Axis": 170, "k2Axis": 80, "kCylAxis": 170
        })
    readonly property var exampleOs: ({
            "dateTime": "14/03/2025 10:24:05", "serialNumber": "K3100017",
            "measureMode": 0, "s": -0.75, "c": -0.5, "a": 10, "se": -1,
            "kErrorType": 0, "k1Mm": 7.8, "k2Mm": 7.62, "kAvgMm": 7.71, "k1Diopter": 43.27, "k2Diopter": 44.29,
            "kAvgDiopter": 43.77, "kCylDiopter": -1.02, "k1Axis": 5, "k2Axis": 95, "kCylAxis": 5
        })

    Component {
        id: listModelComponent
        ListModel { dynamicRoles: true }
    }

    function listOf(rows) {
        const model = listModelComponent.createObject(root)
        for (const r of rows)
            model.append(r)
        return model
    }

    // The controller's dialog answers the page's request with the chosen file.
    function acceptDialog(dialog, url) {
        if (!dialog.opened)
            throw new Error("the dialog is not open")
        MainController.answerFileChoice(url)
        if (dialog.opened)
            throw new Error("the dialog stayed open")
    }

    // A list's delegate once the list has laid it out.
    function delegateAt(list, index) {
        layoutCheck.tryVerify(() => list.itemAtIndex(index) !== null)
        return list.itemAtIndex(index)
    }

    TestCase { id: layoutCheck; name: "LayoutWaits" }

    function group(right, left) {
        return { "rightResults": listOf(right), "leftResults": listOf(left), "nRightTests": right.length,
                 "nLeftTests": left.length }
    }

    // Before any test case starts.
    Component.onCompleted: HvLanguage.updateLanguage("EN")

    TestCase {
        name: "TextExportRules"

        function test_workedExampleIsTheGoldenFile() {
            const golden = TestSupport.readDataText("text_export_worked_example.txt")
            verify(golden !== undefined)
            const text = Rules.buildText({ "row": root.exampleOd, "label": Rules.entryLabel("Test", 2, 2, root.exampleOd.dateTime) },
                                         { "row": root.exampleOs, "label": Rules.entryLabel("Test", 1, 1, root.exampleOs.dateTime) },
                                         0, 0, HvLanguage.translatedText)
            compare(text, golden)
            compare(text.split("\n").length, 36)
        }

        function test_numbers_data() {
            return [
                { tag: "1.125", v: 1.125, e: "1.13" },
                { tag: "-1.125", v: -1.125, e: "-1.13" },
                { tag: "2.675", v: 2.675, e: "2.67" },
                { tag: "7.765", v: 7.765, e: "7.76" },
                { tag: "-0.835", v: -0.835, e: "-0.83" },
                { tag: "-0.004", v: -0.004, e: "0.00" },
                { tag: "-0.005", v: -0.005, e: "-0.01" },
                { tag: "1e-7", v: 1e-7, e: "0.00" },
                { tag: "0", v: 0, e: "0.00" },
                { tag: "-0", v: -0, e: "0.00" },
                { tag: "9.995", v: 9.995, e: "9.99" },
                { tag: "175", v: 175, e: "175.00" },
                { tag: "1e21", v: 1e21, e: "1000000000000000000000.00" },
                { tag: "text -1.25", v: "-1.25", e: "-1.25" },
                { tag: "text 2.675", v: "2.675", e: "2.67" },
                { tag: "text 1.5e-1", v: "1.5e-1", e: "0.15" },
                { tag: "text +.125", v: "+.125", e: "0.13" },
                { tag: "text padded", v: " 3 ", e: "3.00" },
                { tag: "text abc", v: "abc", e: null },
                { tag: "empty text", v: "", e: null },
                { tag: "a dot", v: ".", e: null },
                { tag: "undefined", v: undefined, e: null },
                { tag: "null", v: null, e: null },
                { tag: "NaN", v: NaN, e: null },
                { tag: "Infinity", v: Infinity, e: null },
                { tag: "true", v: true, e: null }
            ]
        }

        function test_numbers(data) {
            compare(Rules.valueLine("S", data.v, "D"), data.e === null ? "S: -" : "S: " + data.e + "D")
        }

        // A cylinder above zero carries its sign, in the refraction and the keratometry lines
        // alike; no other value does.
        function test_plusCylinderKeepsItsSign_data() {
            return [
                { tag: "plus cylinder", s: -1, c: 0.5, k: 0.84, e: ["S: -1.00D", "C: +0.50D", "C: +0.84D"] },
                { tag: "minus cylinder", s: 1.25, c: -0.5, k: -0.84, e: ["S: 1.25D", "C: -0.50D", "C: -0.84D"] },
                { tag: "no cylinder", s: 0.5, c: 0, k: 0, e: ["S: 0.50D", "C: 0.00D", "C: 0.00D"] },
                { tag: "a cylinder that rounds to zero", s: 0, c: 0.004, k: "0.001", e: ["S: 0.00D", "C: 0.00D", "C: 0.00D"] },
                { tag: "text", s: "-0.25", c: "+0.125", k: "1.5", e: ["S: -0.25D", "C: +0.13D", "C: +1.50D"] }
            ]
        }
        function test_plusCylinderKeepsItsSign(data) {
            const r = Object.assign({}, row, { "measureMode": 0, "kErrorType": 0, "s": data.s, "c": data.c,
                                               "kCylDiopter": data.k })
            const lines = Rules.buildText({ "row": r, "label": "Test 1/1\n" + r.dateTime }, null, 0, 0,
                                          HvLanguage.translatedText).split("\n")
            compare([lines[6], lines[7], lines[16]], data.e)
        }

        function test_entryLabels() {
            // One date form whichever page the rows come from: the stored one and the device's.
            compare(Rules.entryLabel("Test", 2, 3, "14/03/2025 10:22:31"), "Test 2/3\n14/03/2025 10:22")
            compare(Rules.entryLabel("Test", 2, 3, "30/12/2026 20:17"), "Test 2/3\n30/12/2026 20:17")
            compare(Rules.entryLabel("Test", 2, 3, "2026-12-30 20:17:00"), "Test 2/3\n30/12/2026 20:17")
            compare(Rules.shownLabel("Test 2/3\n14/03/2025 10:22:31"), "Test 2/3\n14/03/2025")
            // A date without a time of day stays whole.
            compare(Rules.shownLabel("Test 1/1\n14/03/2025"), "Test 1/1\n14/03/2025")
            compare(Rules.entryLabel("Test", 1, 1, undefined), "Test 1/1\n")
        }

        function test_measureModesMatchTheEnums() {
            compare([Rules.AR_K_MODE, Rules.AR_MODE, Rules.K_MODE], [ENUMS.AR_K_MODE, ENUMS.AR_MODE, ENUMS.K_MODE])
        }

        readonly property var row: ({
                "dateTime": "01/02/2025 09:00:00", "serialNumber": "K3100017", "s": -1, "c": "-0.5", "a": 90, "se": -1.25, "k1Mm": 7.8,
                "k2Mm": 7.6, "kAvgMm": 7.7, "k1Diopter": 43.27, "k2Diopter": 44.41, "kAvgDiopter": 43.83,
                "kCylDiopter": -1.14, "k1Axis": 10, "k2Axis": 100, "kCylAxis": 10
            })
        readonly property var refraction: ["S: -1.00D", "C: -0.50D", "A: 90°", "SE: -1.25D"]
        readonly property var refractionDashes: ["S: -", "C: -", "A: -", "SE: -"]
        readonly property var keratometryMm: ["k1: 7.80mm", "a1: 10°", "k2: 7.60mm", "a2: 100°", "Km: 7.70mm",
            "C: -1.14D", "A: 10°"]
        readonly property var keratometryD: ["k1: 43.27D", "a1: 10°", "k2: 44.41D", "a2: 100°", "Km: 43.83D",
            "C: -1.14D", "A: 10°"]
        readonly property var keratometryDashes: ["k1: -", "a1: -", "k2: -", "a2: -", "Km: -", "C: -", "A: -"]

        // refr: refraction lines; kera: "mm", "D", "dashes", a KeraError TextID, "empty" or
        // "none" (no keratometry part); eyes: "od", "os" or "both".
        function test_blocks_data() {
            return [
                { tag: "kerato AR_K mm OD", mode: 0, err: 0, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "mm" },
                { tag: "kerato AR_K D both", mode: 0, err: 0, unit: 1, model: 1, eyeNotation: 0, eyes: "both", refr: "values", kera: "D" },
                { tag: "kerato AR mm", mode: 1, err: 0, unit: 0, model: 1, eyeNotation: 0, eyes: "os", refr: "values", kera: "dashes" },
                { tag: "kerato K mm", mode: 2, err: 0, unit: 0, model: 1, eyeNotation: 1, eyes: "od", refr: "dashes", kera: "mm" },
                { tag: "kerato K D R/L both", mode: 2, err: 0, unit: 1, model: 1, eyeNotation: 1, eyes: "both", refr: "dashes", kera: "D" },
                { tag: "kerato AR_K error 1", mode: 0, err: 1, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError1" },
                { tag: "kerato AR error 2", mode: 1, err: 2, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError2" },
                { tag: "kerato K error 3", mode: 2, err: 3, unit: 1, model: 1, eyeNotation: 0, eyes: "os", refr: "dashes", kera: "KeraError3" },
                { tag: "kerato error 4", mode: 0, err: 4, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError2" },
                { tag: "kerato error 5", mode: 0, err: 5, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError3" },
                { tag: "kerato error 6", mode: 0, err: 6, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError3" },
                { tag: "kerato error 7", mode: 0, err: 7, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "KeraError4" },
                { tag: "kerato error 8 both", mode: 0, err: 8, unit: 0, model: 1, eyeNotation: 1, eyes: "both", refr: "values", kera: "KeraError5" },
                { tag: "kerato error 9", mode: 0, err: 9, unit: 0, model: 1, eyeNotation: 0, eyes: "od", refr: "values", kera: "empty" },
                { tag: "kerato error -1", mode: 2, err: -1, unit: 0, model: 1, eyeNotation: 0, eyes: "os", refr: "dashes", kera: "empty" },
                { tag: "base K mode", mode: 2, err: 0, unit: 0, model: 0, eyeNotation: 0, eyes: "od", refr: "dashes", kera: "none" },
                { tag: "base error 3 R/L both", mode: 0, err: 3, unit: 1, model: 0, eyeNotation: 1, eyes: "both", refr: "values", kera: "none" },
                { tag: "base AR OS", mode: 1, err: 0, unit: 0, model: 0, eyeNotation: 0, eyes: "os", refr: "values", kera: "none" }
            ]
        }

        function test_blocks(data) {
            const sep = "----------------------"
            // The row's serial number tells its model.
            const r = Object.assign({}, row, { "measureMode": data.mode, "kErrorType": data.err,
                                               "serialNumber": data.model === 1 ? "K3100017" : "N2100044" })
            const label = "Test 1/1\n" + r.dateTime
            const od = data.eyes !== "os" ? { "row": r, "label": label } : null
            const os = data.eyes !== "od" ? { "row": r, "label": label } : null
            const t = HvLanguage.translatedText
            const block = eye => {
                let lines = [sep, eye + " Test 1/1", r.dateTime, sep]
                lines = lines.concat(data.refr === "values" ? refraction : refractionDashes)
                if (data.kera !== "none") {
                    lines.push(sep)
                    if (data.kera === "mm")
                        lines = lines.concat(keratometryMm)
                    else if (data.kera === "D")
                        lines = lines.concat(keratometryD)
                    else if (data.kera === "dashes")
                        lines = lines.concat(keratometryDashes)
                    else if (data.kera === "empty")
                        lines.push("")
                    else
                        lines.push(t.PatientRecord[data.kera])
                }
                lines.push(sep)
                return lines
            }
            let expected = [sep, "Test results"]
            if (od)
                expected = expected.concat(block(data.eyeNotation === 0 ? "OD" : "R"))
            if (os)
                expected = expected.concat(block(data.eyeNotation === 0 ? "OS" : "L"))
            const text = Rules.buildText(od, os, data.eyeNotation, data.unit, t)
            compare(text, expected.join("\n"))
            verify(!text.endsWith("\n"))
        }
    }

    Component {
        id: rowComponent
        ComboBoxPrecisionPrescriptionSettings {
            width: 340
            height: 112
            titleName: "Keratometric index"
            optionNames: ["1.3315", "1.332", "1.336", "1.3375", "1.338"]
        }
    }

    TestCase {
        name: "OptionButtonRow"
        when: windowShown

        function test_fiveLabels() {
            const row = createTemporaryObject(rowComponent, root)
            const rects = [1, 2, 3, 4, 5].map(n => findChild(row, "option" + n + "Rect"))
            compare(rects.map(r => r.x), [0, 90, 180, 45, 135])
            compare(rects.map(r => r.width), [75, 75, 75, 75, 75])
            compare(rects[3].y - rects[0].y, 36)
            compare(rects[4].y, rects[3].y)
            compare(rects.map(r => r.visible), [true, true, true, true, true])
            compare(findChild(row, "option4Text").text, "1.3375")
            const title = findChild(row, "titleSection")
            compare(title.y, 10)
            compare(findChild(row, "buttonsContainer").y, title.height + 20)
        }

        function test_twoNamesAndWideLabels() {
            const row = createTemporaryObject(rowComponent, root, { "optionNames": ["Millimeters (mm)", "x", "y"] })
            const first = findChild(row, "option1Rect")
            compare(first.width, Math.max(findChild(row, "option1Text").implicitWidth + 10, 75))
            verify(first.width > 75)
            compare(findChild(row, "option2Rect").x, first.width + 15)
            row.optionNames = ["a", "b"]
            verify(!findChild(row, "option3Rect").visible)
            // Labels were assigned once.
            compare(findChild(row, "option1Text").text, "Millimeters (mm)")
        }

        // The click is reported while the old index still stands; the clicked one wins after.
        function test_clickReportsBeforeTheHighlight() {
            const row = createTemporaryObject(rowComponent, root, { "selectedIndex": 1 })
            const seen = []
            row.precisionBtnClicked.connect(i => {
                seen.push([i, row.selectedIndex])
                row.selectedIndex = 4
            })
            mouseClick(findChild(row, "option3Rect"))
            compare(seen, [[2, 1]])
            compare(row.selectedIndex, 2)
            compare(findChild(row, "option3Rect").color, Colors.darkGray)
            compare(findChild(row, "option2Rect").color, Colors.lightGray)
            mouseClick(findChild(row, "option3Rect"))
            compare(seen.length, 2)
            row.selectedIndex = -1
            verify([1, 2, 3, 4, 5].every(n => findChild(row, "option" + n + "Rect").color === Colors.lightGray))
        }
    }

    Component {
        id: unitsComponent
        UnitDisplayOptionsPopUp {
            width: 360
            height: 500
            displayOptions: MainController.displayOptions
            deviceModel: 1
            deviceConnected: true
        }
    }

    Component {
        id: displayOptionsComponent
        DisplayOptions {}
    }

    // The options as each write stored them, in the page's former report order.
    property var unitsStored: []
    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDisplayOptionSet() {
            const o = MainController.displayOptions
            root.unitsStored.push([o.diopterPrecision, o.axisPrecision, o.cylinderNotation, o.eyeNotation,
                                   o.keratometryUnit, o.keratometryIndex, o.matchCurrentDevice, o.vaNotation])
        }
    }

    TestCase {
        name: "UnitDisplayOptions"
        when: windowShown

        // The page over the controller's options, stored as given (matching: `match`).
        function openPage(properties, match) {
            MainController.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 1, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                                  "MatchCurrentDevice": match || 0, "VaNotation": 0 }
            const page = createTemporaryObject(unitsComponent, root, properties || {})
            root.unitsStored = []
            return page
        }

        function clickOption(page, section, n) {
            const s = findChild(page, section)
            const flick = findChild(page, "unitDisplayOptionsScroll")
            const rect = findChild(s, "option" + n + "Rect")
            const pos = rect.mapToItem(flick, 0, 0)
            if (pos.y < 0 || pos.y + rect.height > flick.height) {
                flick.contentY = Math.min(Math.max(0, flick.contentY + pos.y - 20), flick.contentHeight - flick.height)
                wait(0)
            }
            mouseClick(rect)
        }

        function test_openingReportsNothing() {
            const page = openPage({}, 1)
            compare(root.unitsStored.length, 0)
            // Values bound at creation are highlighted.
            compare(findChild(findChild(page, "axisPrecisionSection"), "option2Rect").color, Colors.darkGray)
            compare(findChild(findChild(page, "keratometryIndexSection"), "option4Rect").color, Colors.darkGray)
            // The option already in force while matching only ends the matching.
            clickOption(page, "diopterPrecisionSection", 1)
            compare(root.unitsStored.length, 1)
            compare(Array.from(root.unitsStored[0]), [0, 1, 0, 0, 0, 3, 0, 0])
        }

        function test_newPrecisionWhileMatching() {
            const page = openPage({}, 1)
            clickOption(page, "diopterPrecisionSection", 3)
            compare(root.unitsStored.length, 2)
            compare(Array.from(root.unitsStored[0]), [2, 1, 0, 0, 0, 3, 1, 0])
            compare(Array.from(root.unitsStored[1]), [2, 1, 0, 0, 0, 3, 0, 0])
            verify(!findChild(page, "matchCheckBox").checked)
            // Not matching: the option in force reports nothing.
            clickOption(page, "diopterPrecisionSection", 3)
            compare(root.unitsStored.length, 2)
        }

        function test_matchingTakesTheDeviceSettings_data() {
            return [
                { tag: "three differ", shadow: { "diopter_precision": 1, "axis_precision": 1, "cyl_notation": 1,
                                                 "eye_notation": 0, "keratometryUnit": 0, "keratometricIdx": 3,
                                                 "va_notation": 2 },
                  reports: [[0, 1, 0, 0, 0, 3, 1, 0], [1, 1, 0, 0, 0, 3, 1, 0], [1, 1, 1, 0, 0, 3, 1, 0],
                            [1, 1, 1, 0, 0, 3, 1, 2]] },
                { tag: "all equal", shadow: { "diopter_precision": 0, "axis_precision": 1, "cyl_notation": 0,
                                              "eye_notation": 0, "keratometryUnit": 0, "keratometricIdx": 3,
                                              "va_notation": 0 },
                  reports: [[0, 1, 0, 0, 0, 3, 1, 0]] }
            ]
        }

        function test_matchingTakesTheDeviceSettings(data) {
            MainController.deviceShadow = JSON.stringify({ "settings": data.shadow })
            const page = openPage()
            mouseClick(findChild(page, "matchCheckBox"))
            compare(root.unitsStored.length, data.reports.length)
            for (let i = 0; i < data.reports.length; ++i)
                compare(Array.from(root.unitsStored[i]), data.reports[i], "report " + i)
            verify(findChild(page, "matchCheckBox").checked)
            // Clearing the box reports once and keeps the device's values.
            mouseClick(findChild(page, "matchCheckBox"))
            compare(root.unitsStored.length, data.reports.length + 1)
            const last = data.reports[data.reports.length - 1].slice()
            last[6] = 0
            compare(Array.from(root.unitsStored[data.reports.length]), last)
            MainController.deviceShadow = "{}"
        }

        function test_noDeviceNoMatchRow() {
            MainController.deviceShadow = JSON.stringify({ "settings": { "diopter_precision": 2 } })
            const page = openPage({ "deviceConnected": false, "deviceModel": 0 }, 1)
            const match = findChild(page, "matchCurrentDeviceContainer")
            compare(match.height, 0)
            verify(!match.visible)
            // The keratometry rows take no room; the acuity row stands 10 px below the eye row.
            const eye = findChild(page, "eyeNotationSection")
            compare(findChild(page, "visualAqcuityNotationIndexSection").y, eye.y + eye.height + 10)
            compare(findChild(page, "diopterPrecisionSection").y, 20)
            page.loadShadow()
            compare(root.unitsStored.length, 0)
            clickOption(page, "axisPrecisionSection", 3)
            compare(root.unitsStored.length, 2)
            compare(Array.from(root.unitsStored[0]), [0, 2, 0, 0, 0, 3, 1, 0])
            compare(Array.from(root.unitsStored[1]), [0, 2, 0, 0, 0, 3, 0, 0])
            MainController.deviceShadow = "{}"
        }

        function test_keratometricIndexWarning() {
            const page = openPage({}, 1)
            const warning = findChild(page, "keratometryIndexWarningMsg")
            const section = findChild(page, "keratometryIndexSection")
            clickOption(page, "keratometryIndexSection", 1)
            verify(warning.opened)
            compare(warning.msgType, 4)
            compare(warning.secondaryInfo, HvLanguage.translatedText.Messages.KeratometryIdxWarningMessage)
            compare(section.selectedIndex, 0)
            warning.cancelButtonClicked()
            verify(!warning.opened)
            compare(root.unitsStored.length, 0)
            compare(section.selectedIndex, 3)
            compare(findChild(section, "option4Rect").color, Colors.darkGray)
            // Ok on another index reports it, then the end of the matching.
            clickOption(page, "keratometryIndexSection", 5)
            warning.okButtonClicked()
            verify(!warning.opened)
            compare(root.unitsStored.length, 2)
            compare(Array.from(root.unitsStored[0]), [0, 1, 0, 0, 0, 4, 1, 0])
            compare(Array.from(root.unitsStored[1]), [0, 1, 0, 0, 0, 4, 0, 0])
            // Ok on the index in force, not matching: nothing.
            clickOption(page, "keratometryIndexSection", 5)
            verify(warning.opened)
            warning.okButtonClicked()
            compare(root.unitsStored.length, 2)
        }

        // A value the options change to is highlighted and stored by nobody; -1 keeps the highlight.
        function test_hostChanges() {
            const options = createTemporaryObject(displayOptionsComponent, root, {
                "diopterPrecision": 0, "axisPrecision": 1, "cylinderNotation": 0, "eyeNotation": 0,
                "keratometryUnit": 0, "keratometryIndex": 3, "matchCurrentDevice": 0, "vaNotation": 0 })
            const page = openPage({ "displayOptions": options })
            options.vaNotation = 3
            compare(findChild(findChild(page, "visualAqcuityNotationIndexSection"), "option4Rect").color, Colors.darkGray)
            options.cylinderNotation = 1
            options.cylinderNotation = -1
            const cylRow = findChild(page, "cylinderNotationSection")
            compare(findChild(cylRow, "option2Rect").color, Colors.darkGray)
            options.eyeNotation = 7
            compare(root.unitsStored.length, 0)
            const eyeRow = findChild(page, "eyeNotationSection")
            verify([1, 2].every(n => findChild(eyeRow, "option" + n + "Rect").color === Colors.lightGray))
        }
    }

    Component {
        id: exportComponent
        ExportToTextFileMenu {
            width: 360
            height: 415
            keratometryUnit: 0
            eyeNotation: 0
        }
    }

    SignalSpy { id: exportSpy; signalName: "exportedToTextFile" }

    TestCase {
        name: "ExportToTextFile"
        when: windowShown

        function openPage(groups, properties) {
            const p = Object.assign({ "resultsGrouped": groups }, properties || {})
            const page = createTemporaryObject(exportComponent, root, p)
            exportSpy.clear()
            exportSpy.target = page
            return page
        }

        function entries(page, od) {
            const list = od ? page.__rightTestsSelection : page.__leftTestsSelection
            const out = []
            for (let i = 0; i < list.count; ++i)
                out.push([list.get(i).text.split("\n")[0], list.get(i).checked])
            return out
        }

        function test_twoGroupsWithTwoOdTestsEach() {
            const newer = root.group([Object.assign({}, root.exampleOd), Object.assign({}, root.exampleOdOlder)], [])
            const older = root.group([{ "dateTime": "01/01/2024 08:00:00", "s": 1 }, { "dateTime": "01/01/2024 07:00:00", "s": 2 }],
                                     [root.exampleOs])
            const page = openPage([newer, older])
            compare(entries(page, true), [["Test 2/2", true], ["Test 1/2", false], ["Test 2/2", false], ["Test 1/2", false]])
            compare(entries(page, false), [["Test 1/1", true]])
            const list = findChild(page, "odOptionsList")
            tryCompare(list, "count", 4)
            // Shown without the time of day.
            compare(findChild(root.delegateAt(list, 2), "entryText").text, "Test 2/2\n01/01/2024")
            verify(!findChild(page, "generateBtn").disabled)
        }

        function test_workedExampleAndTheDialog() {
            const page = openPage([root.group([root.exampleOd, root.exampleOdOlder], [root.exampleOs])])
            const dialog = findChild(page, "exportTextFileDialog")
            mouseClick(findChild(page, "generateBtn"))
            verify(dialog.opened)
            // Titled, in the Documents folder, proposing a name of its own.
            const request = MainController.lastFileChoice
            compare(request.mode, "save")
            compare(request.title, HvLanguage.translatedText.PatientRecord.ExportToText)
            verify(request.title !== "")
            compare(request.folder, "")
            compare(request.name, "results.txt")
            compare(request.suffix, "txt")
            compare(request.filters, ["Text files (*.txt)"])
            compare(page.__content, TestSupport.readDataText("text_export_worked_example.txt"))
            // The dialog's URL goes upward unchanged.
            root.acceptDialog(dialog, "file:///tmp/my%20exports/od%C3%A9.txt")
            compare(exportSpy.count, 1)
            compare(Array.from(exportSpy.signalArguments[0])[0], "file:///tmp/my%20exports/od%C3%A9.txt")
            compare(Array.from(exportSpy.signalArguments[0])[1], page.__content)
            compare(page.fileNameText, "file:///tmp/my%20exports/od%C3%A9.txt")
            compare(decodeURIComponent(page.fileNameText), "file:///tmp/my exports/od\u00e9.txt")
        }

        function test_cancelThenExportAgainBuildsAfresh() {
            const page = openPage([root.group([root.exampleOd], [root.exampleOs, root.exampleOdOlder])])
            const dialog = findChild(page, "exportTextFileDialog")
            mouseClick(findChild(page, "generateBtn"))
            const first = page.__content
            dialog.reject()
            compare(exportSpy.count, 0)
            const osList = findChild(page, "osOptionsList")
            tryCompare(osList, "count", 2)
            mouseClick(findChild(root.delegateAt(osList, 1), "entryCheckBox"))
            compare(entries(page, false), [["Test 2/2", false], ["Test 1/2", true]])
            // Clearing the only OD tick leaves OD without one.
            mouseClick(findChild(root.delegateAt(findChild(page, "odOptionsList"), 0), "entryCheckBox"))
            compare(entries(page, true), [["Test 1/1", false]])
            mouseClick(findChild(page, "generateBtn"))
            verify(page.__content !== first)
            compare(page.__content.split("Test results").length, 2)
            verify(page.__content.indexOf("OS Test 1/2\n14/03/2025 10:20") > 0)
            verify(page.__content.indexOf("OD Test") < 0)
            root.acceptDialog(dialog, "file:///tmp/again.txt")
            compare(exportSpy.count, 1)
            compare(Array.from(exportSpy.signalArguments[0])[1], page.__content)
        }

        function test_nothingToExport_data() {
            return [
                { tag: "unset", groups: undefined },
                { tag: "empty", groups: [] },
                { tag: "groups without tests", groups: "empty groups" }
            ]
        }

        function test_nothingToExport(data) {
            const groups = data.groups === "empty groups" ? [root.group([], [])] : data.groups
            const page = openPage(groups)
            compare(page.__rightTestsSelection.count, 0)
            compare(page.__leftTestsSelection.count, 0)
            const btn = findChild(page, "generateBtn")
            verify(btn.disabled)
            mouseClick(btn)
            verify(!findChild(page, "exportTextFileDialog").opened)
            compare(page.__content, "")
        }

        function test_eyeNotationAndUntickedEyes() {
            const base = row => Object.assign({}, row, { "serialNumber": "N2100044" })
            const page = openPage([root.group([base(root.exampleOd)], [base(root.exampleOs)])], { "eyeNotation": 1 })
            compare(findChild(page, "odTitle").text, "R")
            compare(findChild(page, "osTitle").text, "L")
            const odBox = findChild(root.delegateAt(findChild(page, "odOptionsList"), 0), "entryCheckBox")
            const osBox = findChild(root.delegateAt(findChild(page, "osOptionsList"), 0), "entryCheckBox")
            mouseClick(odBox)
            verify(!findChild(page, "generateBtn").disabled)
            mouseClick(osBox)
            verify(findChild(page, "generateBtn").disabled)
            mouseClick(osBox)
            mouseClick(findChild(page, "generateBtn"))
            const lines = page.__content.split("\n")
            compare(lines.slice(0, 4), ["----------------------", "Test results", "----------------------", "L Test 1/1"])
            compare(lines.length, 11)
            findChild(page, "exportTextFileDialog").reject()
        }
    }
}
