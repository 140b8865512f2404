import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/global/VersionRules.js" as VersionRules
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "qrc:/components/MyDeviceSection/DeviceConnected/TestResultsSubcomponents"
import "qrc:/components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The test results panel: its rows as the results' controller groups them (series, screening
// metrics), ages, card texts, the shared version rule, and its components against the fake
// controller and the real ZvScreening on the fixture guidelines.
Item {
    width: 1000
    height: 900

    // What the panel cases show (a test case itself is not visible).
    Item {
        id: stage
        anchors.fill: parent
    }
    // A stage that mirrors as the window does in a right-to-left language.
    Item {
        id: mirroredStage
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
    }

TestCase {
    id: testCase
    name: "ResultRows"

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function list(rows) {
        const model = listComponent.createObject(testCase)
        for (const row of rows || [])
            model.append(row)
        return model
    }

    function field(model, name) {
        const values = []
        for (let i = 0; i < model.count; ++i)
            values.push(model.get(i)[name])
        return values
    }

    // A good row as the device record loader writes it (numbers for keratometry, text for the rest).
    function row(fields) {
        const r = {
            "display": true, "goodResultNumber": 1, "s": "0", "c": "0", "a": "0", "se": "0",
            "dateTime": "2025-03-14 10:20:30", "kErrorType": 0, "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7,
            "k1Diopter": 43.27, "k2Diopter": 44.41, "kAvgDiopter": 43.83, "kCylDiopter": -1.14, "kCylAxis": 90,
            "k1Axis": 180, "k2Axis": 90, "spotSize": "4", "measureMode": 0, "softwareVersion": "8.1.0",
            "serialNumber": "K100", "patientId": 7, "resetIndex": 2, "screeningAvailable": true
        }
        for (let j = 3; j <= 20; ++j)
            r["zk" + j] = "0"
        for (const key in fields)
            r[key] = fields[key]
        return r
    }

    readonly property var minusCylinder: ({ "cylinderNotation": 0, "diopterPrecision": 0, "axisPrecision": 0,
                                            "keratometryIndex": 3, "deviceModel": 1 })

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
    }

    // --- the shared version rule --------------------------------------------------------------

    function test_versionRule_data() {
        return [
            { tag: "8 vs 8.0.0", v: "8", min: "8.0.0", atLeast: true },
            { tag: "8.0.0.1", v: "8.0.0.1", min: "8.0.0", atLeast: true },
            { tag: "rc8.1.2", v: "rc8.1.2", min: "8.0.0", atLeast: true },
            { tag: "8.0.0-rc1", v: "8.0.0-rc1", min: "8.0.0", atLeast: true },
            { tag: "7.99.99", v: "7.99.99", min: "8.0.0", atLeast: false },
            { tag: "7.9.9-rc10", v: "7.9.9-rc10", min: "8.0.0", atLeast: false },
            { tag: "6 vs 6.0.0", v: "6", min: "6.0.0", atLeast: true },
            { tag: "6.0.0-beta", v: "6.0.0-beta", min: "6.0.0", atLeast: true },
            { tag: "10.0 numeric", v: "10.0", min: "6.0.0", atLeast: true },
            { tag: "5.12.3", v: "5.12.3", min: "6.0.0", atLeast: false },
            { tag: "empty", v: "", min: "6.0.0", atLeast: false },
            { tag: "missing", v: undefined, min: "6.0.0", atLeast: false },
        ]
    }

    function test_versionRule(data) {
        compare(VersionRules.isVersionAtLeast(data.v, data.min), data.atLeast)
        compare(VersionRules.isVersionLowerThan(data.v, data.min), !data.atLeast)
    }

    // --- series and metrics -------------------------------------------------------------------

    function prescription(od, os) {
        const rows = list([])
        for (let i = 0; i < 8; ++i)
            rows.append({ "OD": i === 5 ? od : "-", "OS": i === 5 ? os : "-" })
        return rows
    }

    // The series of both eyes' rows as the connected page's controller groups them, by key, each
    // with its raw lists.
    function group(left, right, options, prism) {
        const o = options || minusCylinder
        comparedOptions.cylinderNotation = o.cylinderNotation
        comparedOptions.diopterPrecision = o.diopterPrecision
        comparedOptions.axisPrecision = o.axisPrecision
        comparedOptions.keratometryIndex = o.keratometryIndex
        comparedController.deviceModel = o.deviceModel
        const p = prism || prescription("-", "-")
        comparedController.groupResults(left, right, { "patientId": 7, "resetIndex": 2,
                                                       "prismOD": Rows.subjectivePrism(p, "OD"),
                                                       "prismOS": Rows.subjectivePrism(p, "OS") }, false)
        const grouped = {}
        for (const series of comparedController.orderedResults) {
            series.rawRightResults = comparedController.rawResults(series.key, "OD")
            series.rawLeftResults = comparedController.rawResults(series.key, "OS")
            grouped[series.key] = series
        }
        return grouped
    }

    function only(grouped) {
        const keys = Object.keys(grouped)
        compare(keys.length, 1)
        return grouped[keys[0]]
    }

    function test_seriesOfARecord() {
        compare(Object.keys(group([], [])).length, 0)

        const grouped = group(
            [row({ "goodResultNumber": 1, "dateTime": "2025-03-14 09:00:00", "display": false })],
            [row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:00:00" }),
             row({ "goodResultNumber": 2, "dateTime": "2025-03-14 11:00:00" })])
        compare(Object.keys(grouped), ["7_K100_2"])
        const series = grouped["7_K100_2"]
        // The series takes its date from the first left-eye row in device order, shown or not.
        compare(series.date, "2025-03-14 09:00:00")
        compare(series.sortKey, series.date)
        compare(series.patientId, "7")
        compare(series.resetIndex, "2")
        compare(series.serialNumber, "K100")
        compare(series.nLeftTests, 0)
        compare(series.nRightTests, 2)
        compare(series.leftResults.count, 0)
        compare(series.rawLeftResults.count, 1)
        compare(field(series.rightResults, "dateTime"), ["2025-03-14 11:00:00", "2025-03-14 10:00:00"])
        compare(field(series.rawRightResults, "dateTime"), ["2025-03-14 10:00:00", "2025-03-14 11:00:00"])
    }

    function test_refractionMetrics_data() {
        return [
            { tag: "minus cylinder", notation: 0, od: { s: "-1.00", c: "-0.50" }, os: { s: "-2.00", c: "-1.00" } },
            { tag: "plus cylinder", notation: 1, od: { s: "-1.00", c: "-0.50" }, os: { s: "-2.00", c: "-1.00" } },
        ]
    }

    function test_refractionMetrics(data) {
        const options = Object.assign({}, minusCylinder, { "cylinderNotation": data.notation })
        const series = only(group([row(data.os)], [row(data.od)], options))
        const od = series.rightResults.get(0)
        const os = series.leftResults.get(0)
        compare(od.anisometropia, 1.5)
        compare(os.anisometropia, 1.5)
        compare(od.anisometropiaAvailable, true)
        compare(od.hyperopia, -1)
        compare(od.myopia, -1.5)
        compare(od.astigmatism, 0.5)
        compare(os.myopia, -3)
    }

    function test_pairRules() {
        // Three shown OD rows and one OS row: only the newest pair gets a value.
        let series = only(group([row({ "goodResultNumber": 1, "s": "1" })],
                                [row({ "goodResultNumber": 1 }), row({ "goodResultNumber": 3, "s": "-1" }),
                                 row({ "goodResultNumber": 2 })]))
        compare(field(series.rightResults, "goodResultNumber"), [3, 2, 1])
        compare(field(series.rightResults, "anisometropia"), [2, 0, 0])
        compare(field(series.rightResults, "anisometropiaAvailable"), [true, false, false])

        // A keratometry-only row has no refraction: -1 for the pair, 0 for its own metrics.
        series = only(group([row({ "measureMode": 2, "s": "3", "c": "-1", "spotSize": "5" })],
                            [row({ "s": "1" })]))
        const os = series.leftResults.get(0)
        compare(os.anisometropia, -1)
        compare(os.anisometropiaAvailable, false)
        compare(series.rightResults.get(0).anisometropia, -1)
        compare([os.hyperopia, os.myopia, os.astigmatism, os.rmshoa, os.rmshoaAvailable], [0, 0, 0, 0, false])
        // ... but keratometry, which it has, from the radii at the selected index.
        fuzzyCompare(os.kAstigmatism, Math.abs(337.5 / 7.8 - 337.5 / 7.6), 1e-9)
        fuzzyCompare(os.kAnisometropia, 0, 1e-9)
        compare(os.kAnisometropiaAvailable, true)

        // A refraction-only row or a keratometry error: no corneal astigmatism, no corneal pair.
        for (const noKerato of [{ "measureMode": 1 }, { "kErrorType": 3 }]) {
            series = only(group([row(noKerato)], [row({})]))
            compare(series.leftResults.get(0).kAstigmatism, 0)
            compare(series.rightResults.get(0).kAnisometropia, -1)
            compare(series.rightResults.get(0).kAnisometropiaAvailable, false)
        }

        // A value that reads as no number makes the pair -1, not NaN.
        series = only(group([row({ "s": "x" })], [row({})]))
        compare(series.rightResults.get(0).anisometropia, -1)
        compare(series.leftResults.get(0).hyperopia, 0)
    }

    function test_strabismus() {
        const series = only(group([row({}), row({ "goodResultNumber": 2 })], [row({})], minusCylinder,
                                  prescription("2", "-")))
        compare(field(series.rightResults, "strabismus"), [2])
        compare(field(series.leftResults, "strabismus"), [0, 0])
    }

    function test_rmsAtThreeMillimetres_data() {
        return [
            { tag: "2.9 mm not available", pupil: "2.9", rms: 0, available: false },
            { tag: "3.0 mm unscaled", pupil: "3.0", rms: Math.sqrt(0.1 * 0.1 + 0.2 * 0.2 + 0.05 * 0.05), available: true },
            // Order 3 becomes (a3 - 0.75 * sqrt(24) * a5) / 8, order 4 a4 / 16.
            { tag: "6.0 mm rescaled", pupil: "6.0",
              rms: Math.sqrt(Math.pow((0.1 - 0.75 * Math.sqrt(24) * 0.04) / 8, 2) + Math.pow(0.2 / 16, 2)
                             + Math.pow(0.05 / 8, 2)), available: true },
            { tag: "no number", pupil: "", rms: 0, available: false },
        ]
    }

    function test_rmsAtThreeMillimetres(data) {
        // zk6 (3, -3) with its order-5 partner zk16 (5, -3); zk12 (4, 0); zk8 (3, 1) alone;
        // zk2 (order 1) takes no part.
        const r = row({ "spotSize": data.pupil, "zk6": "0.1", "zk16": "0.04", "zk12": "0.2", "zk8": "0.05",
                        "zk2": "9" })
        const series = only(group([], [r]))
        const out = series.rightResults.get(0)
        fuzzyCompare(out.rmshoa, data.rms, 1e-12)
        compare(out.rmshoaAvailable, data.available)
    }

    // --- the results' controller the series are grouped by -----------------------------------

    DisplayOptions {
        id: comparedOptions
    }

    PatientResultsController {
        id: comparedController
        options: comparedOptions
    }

    // The page's lists have fixed roles and rows of mixed keys: the rules still read a missing
    // `display` or `goodResultNumber` as absent (shown, not counted, left in place), and every
    // list reads one value type a field.
    function test_seriesInListsOfFixedRoles() {
        const bare = function (fields, drop) {
            const r = row(fields)
            for (const key of drop)
                delete r[key]
            return r
        }
        const right = [
            bare({ "tag": "no number" }, ["goodResultNumber"]),
            row({ "goodResultNumber": 3, "s": "-1", "tag": "a", "note": 2 }),
            row({ "goodResultNumber": 9, "display": false, "tag": "hidden" }),
            bare({ "goodResultNumber": 5, "tag": "no display" }, ["display"]),
            row({ "goodResultNumber": 4, "tag": "b", "note": "x" }),
            { "display": true, "resultNumber": 7, "errorType": 2, "dateTime": "2025-03-14 10:20:30",
              "serialNumber": "K100", "tag": "error" }
        ]
        const series = only(group(right.slice(0, 1), right))
        // The failed measurement holds no values: kept apart from the results, not counted.
        compare(field(series.rightResults, "tag"), ["no number", "no display", "b", "a"])
        compare(series.nRightTests, 3)
        compare(series.rightFailed, [{ "failed": true, "resultNumber": 7, "errorType": 2,
                                       "dateTime": "2025-03-14 10:20:30" }])
        compare(series.leftFailed, [])
        compare(series.rawRightResults.count, 6)
        compare(field(series.rawRightResults, "tag"), right.map(r => r.tag))
        // Numbers and texts in one field become text; a field a row lacks reads its type's empty value.
        compare(field(series.rightResults, "note"), ["", "", "x", "2"])
        compare(series.rightResults.get(1).display, false)
        compare(series.rightResults.get(0).goodResultNumber, 0)
        compare(series.leftResults.get(0).anisometropia, 0)
        compare(field(series.rightResults, "anisometropiaAvailable"), [true, false, false, false])
    }

    function test_allRowsHidden() {
        const series = only(group([row({ "display": false })], [row({ "display": false })]))
        compare(series.rightResults.count + series.leftResults.count, 0)
        compare(series.nRightTests + series.nLeftTests, 0)
        compare(series.rawRightResults.count + series.rawLeftResults.count, 2)
        compare(series.rawRightResults.get(0).s, "0")
    }

    // --- dates and ages -----------------------------------------------------------------------

    function test_convertToDisplay() {
        compare(Rows.convertToDisplay("2025-03-14 10:20"), "14/03/2025 10:20")
        compare(Rows.convertToDisplay("2025-03-14 10:20:30"), "14/03/2025 10:20:30")
        compare(Rows.convertToDisplay("2025-03-14"), "14/03/2025")
        compare(Rows.convertToDisplay("14/03/2025 10:20"), "14/03/2025 10:20")
    }

    function test_patientAge_data() {
        return [
            { tag: "day before the 5th birthday", birthday: "15/06/2020", today: [2025, 6, 14], months: 59 },
            { tag: "on the 5th birthday", birthday: "15/06/2020", today: [2025, 6, 15], months: 60 },
            { tag: "a month on", birthday: "15/06/2020", today: [2025, 7, 15], months: 61 },
            { tag: "ISO birthday", birthday: "2020-06-15", today: [2025, 8, 20], months: 62 },
            { tag: "29 February", birthday: "29/02/2020", today: [2021, 2, 28], months: 11 },
            { tag: "blanks around", birthday: " 01/01/2015 ", today: [2025, 1, 1], months: 120 },
            { tag: "empty is unknown", birthday: "", today: [2025, 1, 1], months: 60 },
            { tag: "missing is unknown", birthday: undefined, today: [2025, 1, 1], months: 60 },
            { tag: "future is unknown", birthday: "01/01/2026", today: [2025, 1, 1], months: 60 },
            { tag: "tomorrow is unknown", birthday: "02/01/2025", today: [2025, 1, 1], months: 60 },
            { tag: "no such day is unknown", birthday: "31/04/2020", today: [2025, 1, 1], months: 60 },
            { tag: "two parts is unknown", birthday: "06/2020", today: [2025, 1, 1], months: 60 },
            { tag: "letters are unknown", birthday: "aa/bb/cccc", today: [2025, 1, 1], months: 60 },
            { tag: "trailing letters are unknown", birthday: "15/06/2020x", today: [2025, 1, 1], months: 60 },
            { tag: "under a month is unknown", birthday: "20/12/2024", today: [2025, 1, 1], months: 60 },
        ]
    }

    function test_patientAge(data) {
        const today = new Date(data.today[0], data.today[1] - 1, data.today[2], 12, 0, 0)
        compare(Rows.getPatientAgeMonths(data.birthday, today), data.months)
    }

    // --- card texts ---------------------------------------------------------------------------

    function card(fields) {
        const c = {
            "eye": "OD", "test": 2, "nTests": 3, "date": "2025-03-14 10:20:30", "eyeNotation": 0,
            "serialNumber": "K3100017", "s": -1.25, "c": -0.5, "a": 90, "se": -1.5, "measureMode": 0, "keratometry": false,
            "keratometryMm": false, "kErrorType": 0, "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7,
            "k1Diopter": 43.27, "k2Diopter": 44.41, "kAvgDiopter": 43.836, "kCylDiopter": 1.14,
            "k1Axis": 180, "k2Axis": 90, "kCylAxis": 90
        }
        for (const key in fields)
            c[key] = fields[key]
        return c
    }

    function values(lines) {
        return lines.map(function (l) { return l.value })
    }

    // The texts of the result's description: signed powers, unsigned corneal powers and radii,
    // whole degrees with the degree sign, "-" for what the result does not have.
    function test_cardValues_data() {
        const dashes = ["-", "-", "-", "-", "-", "-", "-"]
        return [
            { tag: "refraction and keratometry, diopters", fields: {},
              out: ["-1.25 D", "-0.50 D", "90°", "-1.50 D", "43.27 D", "180°", "44.41 D", "90°", "43.84 D", "+1.14 D", "90°"] },
            { tag: "millimetres", fields: { "keratometryMm": true, "s": 1.5, "se": 0 },
              out: ["+1.50 D", "-0.50 D", "90°", "0.00 D", "7.80 mm", "180°", "7.60 mm", "90°", "7.70 mm", "+1.14 D", "90°"] },
            { tag: "keratometry only", fields: { "measureMode": 2 },
              out: ["-", "-", "-", "-", "43.27 D", "180°", "44.41 D", "90°", "43.84 D", "+1.14 D", "90°"] },
            { tag: "refraction only, no cylinder", fields: { "measureMode": 1, "c": 0, "s": -0.25 },
              out: ["-0.25 D", "0.00 D", "-", "-1.50 D"].concat(dashes) },
            { tag: "keratometry error", fields: { "kErrorType": 3 },
              out: ["-1.25 D", "-0.50 D", "90°", "-1.50 D"].concat(dashes) },
            { tag: "base model", fields: { "serialNumber": "N2100044" },
              out: ["-1.25 D", "-0.50 D", "90°", "-1.50 D"].concat(dashes) },
            { tag: "neither prefix", fields: { "serialNumber": "ZV1-SIM-0810" },
              out: ["-1.25 D", "-0.50 D", "90°", "-1.50 D"].concat(dashes) },
            { tag: "no corneal cylinder dashes its axis", fields: { "kCylDiopter": 0, "k1Mm": -1 },
              out: ["-1.25 D", "-0.50 D", "90°", "-1.50 D", "43.27 D", "180°", "44.41 D", "90°", "43.84 D", "0.00 D", "-"] },
            { tag: "a cylinder that reads zero has no axis", fields: { "c": -0.004 },
              out: ["-1.25 D", "0.00 D", "-", "-1.50 D", "43.27 D", "180°", "44.41 D", "90°", "43.84 D", "+1.14 D", "90°"] },
            { tag: "no number reads as a dash", fields: { "s": NaN, "a": NaN, "k1Diopter": Infinity },
              out: ["-", "-0.50 D", "-", "-1.50 D", "-", "180°", "44.41 D", "90°", "43.84 D", "+1.14 D", "90°"] },
        ]
    }

    function test_cardValues(data) {
        const lines = Rows.cardLines(card(data.fields), HvLanguage.translatedText)
        compare(lines.map(function (l) { return l.key }), ["S", "C", "A", "SE", "k1", "a1", "k2", "a2", "Km", "C", "A"])
        compare(values(lines), data.out)
    }

    function test_cardTitleAndTime() {
        const texts = HvLanguage.translatedText
        compare(Rows.cardTitle("OD", 2, 5, 0, texts), "OD Test 2/5")
        compare(Rows.cardTitle("OS", 1, 3, 1, texts), "L Test 1/3")
        compare(Rows.cardTitle("OD", 1, 2, 1, texts), "R Test 1/2")
        compare(Rows.timeText("2024-05-06 14:03:59"), "14:03")
        compare(Rows.timeText("2024-05-06"), "")
        compare(Rows.dateText("2024-05-06 14:03:59"), "2024-05-06")
        compare(Rows.dateText("06/05/2024 14:03"), "06/05/2024")
        compare(Rows.keratometryErrorText(4, texts), texts.PatientRecord.KeraError2)
        compare(Rows.keratometryErrorText(9, texts), "")
        compare(Rows.groupWidth(1, 0, 150), 190)
        compare(Rows.groupWidth(2, 3, 150), 510)
        compare(Rows.groupWidth(0, 0, 150), 190)
    }

    // The copy holds the card's own texts, line by line.
    function test_copyLines_data() {
        const rule = "----------------------"
        const head = [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -1.25 D", "C: -0.50 D", "A: 90°", "SE: -1.50 D", rule]
        return [
            { tag: "refraction card", fields: {}, out: head },
            { tag: "keratometry only has no refraction", fields: { "measureMode": 2 },
              out: [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -", "C: -", "A: -", "SE: -", rule] },
            { tag: "keratometry card, refraction only", fields: { "keratometry": true, "measureMode": 1 },
              out: head.concat(["k1: -", "a1: -", "k2: -", "a2: -", "Km: -", "C: -", "A: -", rule]) },
            { tag: "keratometry card, keratometry only, mm", fields: { "keratometry": true, "measureMode": 2, "keratometryMm": true },
              out: [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -", "C: -", "A: -", "SE: -", rule,
                    "k1: 7.80 mm", "a1: 180°", "k2: 7.60 mm", "a2: 90°", "Km: 7.70 mm", "C: +1.14 D", "A: 90°", rule] },
            { tag: "keratometry error", fields: { "keratometry": true, "kErrorType": 7 }, error: "Too close.",
              out: head.concat(["Too close.", rule]) },
            { tag: "zero cylinder has no axis", fields: { "s": 0.5, "c": 0, "eyeNotation": 1, "eye": "OS" },
              out: [rule, "L Test 2/3", "2025-03-14 10:20:30", "S: +0.50 D", "C: 0.00 D", "A: -", "SE: -1.50 D", rule] },
            { tag: "no number", fields: { "s": NaN }, out: head.slice(0, 3).concat(["S: -"]).concat(head.slice(4)) },
        ]
    }

    function test_copyLines(data) {
        compare(Rows.copyLines(card(data.fields), HvLanguage.translatedText, data.error), data.out)
    }

    function test_cardRules() {
        const flags = { "screeningEnabled": true, "screeningAvailable": true, "hasActiveCategories": true,
                        "hasActiveRiskFactors": true, "screeningResult": { "passed": false } }
        compare(Rows.borderColor(flags), "red")
        for (const off of ["screeningEnabled", "screeningAvailable", "hasActiveCategories", "hasActiveRiskFactors"]) {
            const changed = Object.assign({}, flags)
            changed[off] = false
            compare(Rows.borderColor(changed), "transparent", off)
        }
        compare(Rows.borderColor(Object.assign({}, flags, { "screeningResult": { "passed": true } })), "transparent")
        compare(Rows.borderColor(Object.assign({}, flags, { "screeningResult": undefined })), "transparent")

        compare(Rows.showsDetailedResults("K123", true), true)
        compare(Rows.showsDetailedResults("K123", false), false)
        compare(Rows.showsDetailedResults("k123", true), false)
        compare(Rows.showsDetailedResults("N123", true), false)
        compare(Rows.showsDetailedResults("", true), false)
        compare(Rows.isVersionValid(undefined), false)
    }
}

TestCase {
    id: panelCase
    name: "ResultsPanel"
    when: windowShown

    Component {
        id: rowsComponent
        ListModel { dynamicRoles: true }
    }
    Component {
        id: cardComponent
        ResultsCard {}
    }
    Component {
        id: resultListComponent
        ResultListModel {}
    }
    Component {
        id: holderComponent
        Item {
            width: 300
            height: 20
            y: 400
        }
    }
    Component {
        id: dateTestComponent
        DateTest {}
    }
    Component {
        id: widgetComponent
        TestResultsWidget {}
    }
    Component {
        id: navComponent
        Item {
            property alias strip: strip
            width: 200
            height: 50
            NavButtons { id: strip }
        }
    }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    property var created: []

    function make(component, properties) {
        const object = component.createObject(stage, properties || {})
        verify(object !== null, "created")
        created.push(object)
        return object
    }

    function models(rows) {
        const m = rowsComponent.createObject(panelCase)
        for (const r of rows || [])
            m.append(r)
        return m
    }

    function init() {
        HvLanguage.updateLanguage("EN")
        verify(typeof ZvScreening !== "undefined", "ZvScreening is published")
        verify(TestSupport.restoreScreening())
    }

    function cleanup() {
        for (const object of created)
            object.destroy()
        created = []
        for (const s of [spy, spy2]) {
            s.clear()
            s.signalName = ""
            s.target = null
        }
    }

    function findAll(item, name, found) {
        found = found || []
        if (!item)
            return found
        if (item.objectName === name)
            found.push(item)
        const children = item.children || []
        let hasContent = false
        for (let i = 0; i < children.length; ++i) {
            hasContent = hasContent || children[i] === item.contentItem
            findAll(children[i], name, found)
        }
        // A control's content item is not always among its children.
        if (item.contentItem && item.contentItem !== item && !hasContent)
            findAll(item.contentItem, name, found)
        return found
    }

    function child(item, name) {
        const found = findAll(item, name)
        verify(found.length > 0, "no " + name)
        return found[0]
    }

    function args(signalSpy, i) {
        return Array.prototype.slice.call(signalSpy.signalArguments[i])
    }

    function lineValue(card, name) {
        return child(child(card, name), "value").text
    }

    readonly property var cardDefaults: ({
        "headerSelected": "Results", "date": "2025-03-14 10:20:30", "test": 2, "nTests": 3, "eye": "OD",
        "s": -1.25, "c": -0.5, "se": -1.5, "a": 90, "eyeNotation": 0, "softwareVersion": "8.1.0",
        "keratometry": false, "keratometryMm": false, "folded": true, "measureMode": 0,
        "patientId": "7", "serialNumber": "K100", "resetIndex": "2",
        "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7, "k1Diopter": 43.27, "k2Diopter": 44.41, "kAvgDiopter": 43.836,
        "kCylDiopter": 1.14, "k1Axis": 180, "k2Axis": 90, "kCylAxis": 90
    })

    function card(fields) {
        const properties = Object.assign({}, cardDefaults, fields || {})
        const c = make(cardComponent, properties)
        c.x = 20
        c.y = 20
        return c
    }

    // --- the card -----------------------------------------------------------------------------

    function test_cardLayout_data() {
        return [
            { tag: "refraction card", fields: {}, height: 160, block: 80, strip: 40, kerato: false, error: false },
            { tag: "keratometry card", fields: { "keratometry": true }, height: 300, block: 244, strip: 16, kerato: true, error: false },
            { tag: "keratometry error", fields: { "keratometry": true, "kErrorType": 7 }, height: 300, block: 244, strip: 16,
              kerato: false, error: true, message: "The eye is too close to the camera. Make sure to move the device away." },
            { tag: "error code 4 reads as 2", fields: { "keratometry": true, "kErrorType": 4 }, height: 300, block: 244, strip: 16,
              kerato: false, error: true, message: "Unfocused eye. Keep the device still and make sure the patient does not move during the measurement" },
            { tag: "error code without text", fields: { "keratometry": true, "kErrorType": 9 }, height: 300, block: 244, strip: 16,
              kerato: false, error: true, message: "" },
            { tag: "no keratometry ignores the error", fields: { "kErrorType": 7 }, height: 160, block: 80, strip: 40, kerato: false, error: false },
        ]
    }

    function test_cardLayout(data) {
        const c = card(data.fields)
        compare(c.contentHeight, data.height)
        compare(child(c, "resultsContainer").height, data.block)
        compare(child(c, "actionStrip").height, data.strip)
        compare(child(c, "k1Result").visible, data.kerato)
        // A keratometry line that does not show is not made.
        compare(child(c, "kCylAResult").item !== null, data.kerato)
        compare(child(c, "horSpacer").visible, data.fields.keratometry === true)
        compare(child(c, "keraErrorContainer").visible, data.error)
        if (data.error) {
            compare(child(c, "keraErrorContainer").height, 143)
            compare(child(c, "keraErrorMsg").text, data.message)
            // A language chosen while the card shows reaches its message.
            HvLanguage.updateLanguage("DE")
            try {
                compare(child(c, "keraErrorMsg").text, data.message === "" ? ""
                        : Rows.keratometryErrorText(data.fields.kErrorType, HvLanguage.translatedText))
                verify(data.message === "" || child(c, "keraErrorMsg").text !== data.message, "German")
            } finally {
                HvLanguage.updateLanguage("EN")
            }
        }
        // Hidden lines keep their places.
        compare(child(c, "k1Result").y, 101)
        compare(child(c, "testText").text, "OD Test 2/3")
        compare(child(c, "timeText").text, "10:20")
    }

    // A title too long for the card's header shortens its word; the eye and the count stay whole,
    // and the copy keeps the whole title.
    function test_cardTitleKeepsCount_data() {
        return [
            { tag: "English", language: "EN", fields: {}, shortened: false },
            { tag: "English with the fogging mark", language: "EN", fields: { "isFoggingResult": true }, shortened: false },
            { tag: "Greek", language: "EL", fields: {}, shortened: true },
            { tag: "Greek with the fogging mark", language: "EL", fields: { "isFoggingResult": true }, shortened: true },
            { tag: "Greek, R and L, two-digit count", language: "EL", fields: { "eyeNotation": 1, "test": 12, "nTests": 12 },
              shortened: true },
            { tag: "German with the fogging mark", language: "DE", fields: { "isFoggingResult": true }, shortened: true },
        ]
    }

    function test_cardTitleKeepsCount(data) {
        HvLanguage.updateLanguage(data.language)
        try {
            const c = card(data.fields)
            const title = child(c, "testText")
            const t = HvLanguage.translatedText
            const eye = Rows.eyeLabel(c.eye, c.eyeNotation, t)
            const count = c.test + "/" + c.nTests
            const whole = eye + " " + t.PatientRecord.Test + " " + count
            verify(!title.truncated, title.text)
            verify(title.text.startsWith(eye + " "), title.text)
            verify(title.text.endsWith(" " + count), title.text)
            compare(title.text !== whole, data.shortened, title.text)
            if (data.shortened)
                verify(title.text.indexOf("\u2026") > 0, title.text)
            // The title ends before the time.
            verify(title.x + title.contentWidth <= child(c, "timeText").x, title.text)
            compare(Rows.copyLines(c, t, "")[1], whole)
        } finally {
            HvLanguage.updateLanguage("EN")
        }
    }

    function test_cardLinesByMeasureMode() {
        let c = card({ "keratometry": true, "measureMode": ENUMS.K_MODE, "keratometryMm": true })
        compare(lineValue(c, "sResult"), "-")
        compare(lineValue(c, "seResult"), "-")
        compare(lineValue(c, "k1Result"), "7.80 mm")
        compare(lineValue(c, "kCylDResult"), "+1.14 D")
        c = card({ "keratometry": true, "measureMode": ENUMS.AR_MODE, "c": 0, "s": Number.NaN })
        compare(lineValue(c, "sResult"), "-")
        compare(lineValue(c, "cResult"), "0.00 D")
        compare(lineValue(c, "aResult"), "-")
        compare(lineValue(c, "k1Result"), "-")
        compare(lineValue(c, "kCylAResult"), "-")
        c = card({ "s": 1.5, "eyeNotation": 1, "eye": "OS" })
        compare(lineValue(c, "sResult"), "+1.50 D")
        compare(lineValue(c, "aResult"), "90\u00B0")
        compare(child(c, "testText").text, "L Test 2/3")
    }

    function test_copyText_data() {
        const rule = "----------------------"
        const head = [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -1.25 D", "C: -0.50 D", "A: 90\u00B0", "SE: -1.50 D", rule]
        return [
            { tag: "refraction card", fields: {}, lines: head },
            { tag: "keratometry card", fields: { "keratometry": true },
              lines: head.concat(["k1: 43.27 D", "a1: 180\u00B0", "k2: 44.41 D", "a2: 90\u00B0", "Km: 43.84 D", "C: +1.14 D", "A: 90\u00B0", rule]) },
            { tag: "keratometry error", fields: { "keratometry": true, "kErrorType": 7 },
              lines: head.concat(["The eye is too close to the camera. Make sure to move the device away.", rule]) },
        ]
    }

    function test_copyText(data) {
        const c = card(data.fields)
        TestSupport.setClipboardText("before")
        mouseClick(child(c, "copyBtn"))
        const text = TestSupport.clipboardText()
        compare(text.split("\n"), data.lines)
        compare(text.charAt(text.length - 1), "-", "no line break after the last line")
        mouseClick(child(c, "copyBtn"))
        compare(TestSupport.clipboardText(), text, "a second copy holds the same text")
    }

    // The fixture's refraction guideline: hyperopia above 3.0 D under 60 months, above 1.5 D from 60.
    function screenedCard(fields, hyperopia) {
        return card(Object.assign({
            "screeningEnabled": true, "screeningAvailable": true, "patientAge": 60,
            "resultRow": { "s": "2", "c": "0", "hyperopia": hyperopia, "myopia": 0, "measureMode": 0, "serialNumber": "K100" }
        }, fields))
    }

    function test_borderAndScreeningButton() {
        const failing = screenedCard({}, 2)
        verify(failing.hasActiveCategories)
        verify(failing.hasActiveRiskFactors)
        compare(failing.screeningResult.passed, false)
        compare(child(failing, "cardBackground").border.color, Qt.color("red"))
        verify(child(failing, "screeningResultBtn").visible)
        compare(String(child(failing, "screeningResultBtn").iconSource), "qrc:/assets/images/ScreenFailOrange.svg")

        // Under 60 months the lower cut-off holds and the result passes.
        failing.patientAge = 30
        compare(failing.screeningResult.passed, true)
        compare(child(failing, "cardBackground").border.color, Qt.color("transparent"))
        compare(String(child(failing, "screeningResultBtn").iconSource), "qrc:/assets/images/ScreenPassLightGray.svg")

        for (const off of ["screeningEnabled", "screeningAvailable"]) {
            const fields = {}
            fields[off] = false
            const c = screenedCard(fields, 2)
            compare(c.screeningResult.passed, false, "every result is evaluated")
            compare(child(c, "cardBackground").border.color, Qt.color("transparent"), off)
            verify(!child(c, "screeningResultBtn").visible, off)
        }
    }

    function test_configurationChangeReadsTheFlagsAgain() {
        const c = screenedCard({}, 2)
        compare(child(c, "cardBackground").border.color, Qt.color("red"))
        ZvScreening.setCategoryActive("refraction", false)
        verify(!c.hasActiveCategories)
        compare(c.screeningResult.passed, true)
        compare(child(c, "cardBackground").border.color, Qt.color("transparent"))
        verify(!child(c, "screeningResultBtn").visible)
        ZvScreening.setCategoryActive("refraction", true)
        verify(c.hasActiveCategories)
        compare(child(c, "cardBackground").border.color, Qt.color("red"))
    }

    // A card without the button says why in its place.
    function test_detailedResultsButton_data() {
        const model = "No detailed results for this model"
        const software = "Detailed results from software 6.0.0"
        return [
            { tag: "K, 6.0.0", serial: "K1", version: "6.0.0", shown: true, word: "" },
            { tag: "K, 10.0", serial: "K1", version: "10.0", shown: true, word: "" },
            { tag: "K, 5.12.3", serial: "K1", version: "5.12.3", shown: false, word: software },
            { tag: "K, no version", serial: "K1", version: "", shown: false, word: software },
            { tag: "N, 8.1.0", serial: "N1", version: "8.1.0", shown: false, word: model },
            { tag: "k, 8.1.0", serial: "k1", version: "8.1.0", shown: false, word: model },
            { tag: "no serial", serial: "", version: "8.1.0", shown: false, word: model },
        ]
    }

    function test_detailedResultsButton(data) {
        const c = card({ "serialNumber": data.serial, "softwareVersion": data.version })
        compare(child(c, "detailedResultBtn").visible, data.shown)
        const word = child(c, "noDetailedResultsText")
        compare(word.visible, data.word !== "")
        if (data.word !== "") {
            compare(word.text, data.word)
            verify(!word.truncated, "cut: " + word.text)
            verify(word.x + word.width <= child(c, "copyBtn").x)
        }
    }

    // Fault: the base model's line was cut short (Spanish, and beside the screening button in
    // every language). It shows whole; beside the screening button in its short form.
    function test_noDetailedResultsLineWhole_data() {
        const rows = []
        for (const language of ["EN", "ES", "DE", "JA", "PL", "EL"]) {
            rows.push({ tag: language, language: language, screening: false })
            rows.push({ tag: language + " beside screening", language: language, screening: true })
        }
        return rows
    }

    function test_noDetailedResultsLineWhole(data) {
        HvLanguage.updateLanguage(data.language)
        const texts = HvLanguage.translatedText.PatientRecord
        const c = data.screening
                ? screenedCard({ "serialNumber": "N2100044", "softwareVersion": "8.1.0" }, 2)
                : card({ "serialNumber": "N2100044", "softwareVersion": "8.1.0" })
        compare(child(c, "screeningResultBtn").visible, data.screening)
        const word = child(c, "noDetailedResultsText")
        compare(word.text, data.screening ? texts.NoDetailedResultsShort : texts.NoDetailedResultsModel)
        verify(!word.truncated, "cut: " + word.text)
        HvLanguage.updateLanguage("EN")
    }

    function test_cardActions() {
        const row = { "s": "2", "hyperopia": 2, "measureMode": 0, "serialNumber": "K100", "goodResultNumber": 2 }
        const c = screenedCard({ "resultRow": row, "patientAge": 0 }, 2)
        c.resultRow = row
        ZvScreening.setMeasurements({})
        ZvScreening.setPatientAge(99)
        let seen = null
        c.screeningResultBtnPressed.connect(function () {
            seen = { "measurements": ZvScreening.getMeasurements(), "age": ZvScreening.getPatientAge() }
        })
        spy.target = c
        spy.signalName = "screeningResultBtnPressed"
        mouseClick(child(c, "screeningResultBtn"))
        compare(spy.count, 1)
        compare(args(spy, 0), ["OD", 2, "2025-03-14 10:20:30", "7", "K100", "2"])
        verify(seen !== null)
        compare(seen.measurements.hyperopia, 2)
        compare(seen.measurements.goodResultNumber, 2)
        compare(seen.age, 0, "a card given no age hands over 0")

        spy2.target = c
        spy2.signalName = "detailedResultBtnPressed"
        mouseClick(child(c, "detailedResultBtn"))
        compare(args(spy2, 0), ["OD", 2, "2025-03-14 10:20:30", "7", "K100", "2"])

        // The body folds; the buttons do not reach it.
        spy.clear()
        spy.signalName = "foldedUpdated"
        mouseClick(child(c, "copyBtn"))
        compare(spy.count, 0)
        mouseClick(c, 30, 60)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], false)
    }

    // --- paging arrows and the date group ----------------------------------------------------

    function test_navButtons() {
        const holder = make(navComponent)
        const strip = holder.strip
        compare(strip.height, 15)
        const back = child(strip, "returnBtn")
        const forward = child(strip, "forwardBtn")
        compare([back.x, back.width], [0, 15])
        compare([forward.x, forward.width], [185, 15])
        spy.target = strip
        spy.signalName = "leftPressed"
        mousePress(back)
        compare(String(back.contentItem.source), "qrc:/assets/images/ReturnArrowOrange.svg")
        mouseRelease(back)
        compare(spy.count, 1)
        compare(String(back.contentItem.source), "qrc:/assets/images/ReturnArrowGray.svg")
        // A press dragged off the arrow emits nothing.
        spy2.target = strip
        spy2.signalName = "rightPressed"
        mousePress(forward)
        mouseMove(holder, 100, 40)
        mouseRelease(holder, 100, 40)
        compare(spy2.count, 0)
    }

    function seriesRows(n, fields) {
        const rows = []
        for (let i = 0; i < n; ++i)
            rows.push(Object.assign({ "display": true, "goodResultNumber": n - i, "s": "-1", "c": "-0.5", "a": "90",
                                      "se": "-1.25", "dateTime": "2025-03-1" + (i + 1) + " 10:0" + i + ":00",
                                      "kErrorType": 0, "measureMode": 0, "softwareVersion": "8.1.0",
                                      "serialNumber": "K100", "patientId": 7, "resetIndex": 2,
                                      "screeningAvailable": true }, fields || {}))
        return models(rows)
    }

    function groupProperties(right, left, extra) {
        return Object.assign({
            "headerSelected": "Results", "rightResults": right, "leftResults": left,
            "nRightTests": right.count, "nLeftTests": left.count, "date": "2025-03-14 10:20:30",
            "newShadow": false, "keratometry": false, "keratometryMm": false, "eyeNotation": 0,
            "patientAge": 60, "screeningEnabled": false
        }, extra || {})
    }

    // A group in a 300-px box, narrower than three cards.
    function makeGroup(right, left, extra) {
        const holder = make(holderComponent)
        const group = dateTestComponent.createObject(holder, groupProperties(right, left, extra))
        verify(group !== null)
        return { "holder": holder, "group": group }
    }

    // The controller's result list reads in a date group as a list model does: the same cards
    // and values; and a changed value reaches the card drawn for it, which stays.
    function test_dateGroupOfEitherList_data() {
        return [{ tag: "list model", cpp: false }, { tag: "controller's list", cpp: true }]
    }

    function test_dateGroupOfEitherList(data) {
        const asList = function (model) {
            if (!data.cpp)
                return model
            const rows = []
            for (let i = 0; i < model.count; ++i)
                rows.push(Rows.rowObject(model, i))
            const list = resultListComponent.createObject(panelCase)
            list.fill(rows)
            created.push(list)
            return list
        }
        const right = asList(seriesRows(2, { "s": "-1.25" }))
        const left = asList(seriesRows(1))
        const g = makeGroup(right, left).group
        const od = child(g, "viewOD")
        tryVerify(() => findAll(od, "resultsCard").length === 2, 2000)
        const first = findAll(od, "resultsCard")[0]
        compare(child(first, "testText").text, "OD Test 2/2")
        compare(lineValue(first, "sResult"), "-1.25 D")
        compare(lineValue(first, "cResult"), "-0.50 D")
        compare(findAll(child(g, "viewOS"), "resultsCard").length, 1)

        if (data.cpp) {
            const rows = []
            for (let i = 0; i < right.count; ++i)
                rows.push(Object.assign(right.get(i), i === 0 ? { "s": "-2" } : {}))
            verify(right.update(rows))
        } else {
            right.setProperty(0, "s", "-2")
        }
        compare(findAll(od, "resultsCard")[0], first)
        compare(lineValue(first, "sResult"), "-2.00 D")
    }

    function test_carouselPaging() {
        // Three cards need 485 px; the holder's group is 300 wide.
        const g = makeGroup(seriesRows(3), seriesRows(1)).group
        const od = child(g, "viewOD")
        verify(g.__interactiveOD)
        verify(!g.__interactiveOS)
        verify(child(g, "pageIndicatorOD").visible)
        compare(child(g, "pageIndicatorOD").count, 3)
        verify(!child(g, "pageIndicatorOS").visible)
        verify(child(g, "navBtnsOD").visible)
        verify(!child(g, "navBtnsOS").visible)
        const arrows = child(g, "navBtnsOD")
        arrows.leftPressed()
        compare(od.currentIndex, 0)
        arrows.rightPressed()
        arrows.rightPressed()
        arrows.rightPressed()
        compare(od.currentIndex, 2)
        compare(child(g, "pageIndicatorOD").currentIndex, 2)
        g.newShadow = !g.newShadow
        compare(od.currentIndex, 0)
        arrows.rightPressed()
        g.rightResults.remove(0)
        tryCompare(od, "currentIndex", 0, 1000, "a change of the item count returns to the first card")
    }

    // A failed measurement shows as a card of its own after the eye's results: the eye, the time
    // and the word for it, no values; it is no valid result and needs no empty card.
    function test_failedCards() {
        const failedRight = [{ "failed": true, "resultNumber": 3, "errorType": 1, "dateTime": "2025-03-14 10:25:00" }]
        const failedLeft = [{ "failed": true, "resultNumber": 1, "errorType": 1, "dateTime": "2025-03-14 10:21:00" }]
        const g = makeGroup(seriesRows(1), seriesRows(0), { "rightFailed": failedRight, "leftFailed": failedLeft }).group
        const od = child(g, "viewOD")
        const os = child(g, "viewOS")
        compare(od.count, 2)
        compare(os.count, 1)
        verify(!child(g, "emptyCardOD").visible)
        verify(!child(g, "emptyCardOS").visible)
        compare(g.nLeftTests, 0)
        compare(findAll(od, "resultsCard").length, 1)
        tryVerify(() => findAll(os, "failedCard").length === 1, 2000)
        compare(findAll(os, "resultsCard").length, 0)
        const card = findAll(os, "failedCard")[0]
        compare(child(card, "failedCardTitle").text, "OS")
        compare(child(card, "failedCardText").text, "Failed measurement")
        compare(child(card, "failedCardTime").text, "10:21")
        compare(Rows.cardCount(1, failedRight), 2)
        compare(Rows.cardCount(0, undefined), 0)
    }

    function test_dateGroupUnlink_data() {
        return [
            { tag: "results context", header: "Results", right: 1, left: 1, unlink: false },
            { tag: "patients context", header: "Patients", right: 0, left: 1, unlink: true },
            { tag: "patients context, no valid result", header: "Patients", right: 0, left: 0, unlink: false },
        ]
    }

    function test_dateGroupUnlink(data) {
        const g = makeGroup(seriesRows(data.right), seriesRows(data.left),
                            { "headerSelected": data.header, "date": "14/03/2025 10:20" }).group
        compare(child(g, "unassignIcon").visible, data.unlink)
        compare(child(g, "emptyCardOD").visible, data.right === 0)
        compare(child(g, "emptyCardOS").visible, data.left === 0)
        compare(child(g, "dateText").text, "14/03/2025")
        spy.target = g
        spy.signalName = "unassignResultBtnPressed"
        mouseClick(child(g, "unassignResultBtn"))
        compare(spy.count, data.unlink ? 1 : 0)
        if (data.unlink)
            compare(spy.signalArguments[0][0], "14/03/2025 10:20")
    }

    // --- the widget ---------------------------------------------------------------------------

    function series(nRight, nLeft, date, serial) {
        const rows = function (n, eye) {
            const r = []
            for (let i = 0; i < n; ++i)
                r.push({ "display": true, "goodResultNumber": i + 1, "s": "-1", "c": "-0.5", "a": "90", "se": "-1.25",
                         "dateTime": date, "kErrorType": 0, "measureMode": 0, "softwareVersion": "8.1.0",
                         "serialNumber": serial || "K100", "patientId": 7, "resetIndex": 2,
                         "screeningAvailable": true, "k1Mm": 7.8, "k2Mm": 7.6, "kAvgMm": 7.7 })
            return models(r)
        }
        const right = rows(nRight)
        const left = rows(nLeft)
        return { "date": date, "sortKey": date, "patientId": "7", "serialNumber": serial || "K100", "resetIndex": "2",
                 "rightResults": right, "leftResults": left, "nRightTests": nRight, "nLeftTests": nLeft }
    }

    function widget(grouped, extra) {
        return make(widgetComponent, Object.assign({
            "width": 800, "studyId": "", "date": "2025-03-14 10:20:30", "headerSelected": "Results",
            "keratometry": false, "keratometryMm": false, "eyeNotation": 0, "resultsGrouped": grouped,
            "patientAge": 60, "screeningEnabled": false
        }, extra || {}))
    }

    function groups(w) {
        return findAll(w, "dateTest").filter(function (g) { return g.parent.visible })
    }

    function test_groupWidths() {
        const four = [series(1, 0, "2025-03-03 10:00:00"), series(2, 1, "2025-03-02 10:00:00"),
                      series(2, 3, "2025-03-01 10:00:00"), series(0, 0, "2025-02-28 10:00:00")]
        const w = widget(four, { "width": 1300 })
        const shown = groups(w)
        compare(shown.length, 4)
        compare(shown.map(function (g) { return g.width }), [190, 350, 510, 190])
        // Each group stands in its slot of the row (through the loader that makes it).
        compare(shown.map(function (g) { return g.parent.parent.x }), [0, 190, 540, 1050])
        verify(!child(w, "emptyGroup").visible)
        compare(shown[0].height, 20)

        // A group is made once it comes into view, and stays.
        const narrow = widget(four)
        compare(groups(narrow).length, 3)
        child(narrow, "dateScroll").contentX = 300
        compare(groups(narrow).length, 4)
        child(narrow, "dateScroll").contentX = 0
        compare(groups(narrow).length, 4)
    }

    // In a group wider than the view, a card is made once it comes into view, and stays.
    function test_cardsMadeInView() {
        const w = widget([series(10, 4, "2025-03-03 10:00:00")])
        const loaders = findAll(w, "cardLoader")
        compare(loaders.length, 14)
        const scroll = child(w, "dateScroll")
        const inView = function (l) {
            const x = l.parent.mapToItem(scroll, 0, 0).x
            return x < scroll.width && x + l.parent.width > 0
        }
        verify(loaders.some(function (l) { return !inView(l) }), "the group is wider than the view")
        for (const l of loaders)
            compare(l.item !== null, inView(l), "card " + l.parent.index)
        const before = findAll(w, "resultsCard").length
        scroll.contentX = scroll.contentWidth - scroll.width
        for (const l of loaders) {
            if (inView(l))
                verify(l.item !== null, "card " + l.parent.index + " made in view")
        }
        compare(findAll(w, "resultsCard").length, 14, "every card made once seen")
        verify(before < 14)
    }

    function test_emptyPanel() {
        const w = widget([])
        const shown = groups(w)
        compare(shown.length, 1)
        compare(shown[0].width, 190)
        verify(child(shown[0], "emptyCardOD").visible)
        verify(child(shown[0], "emptyCardOS").visible)
        compare(child(shown[0], "dateText").text, "2025-03-14")
        verify(!child(w, "dateScrollBar").visible)
        w.width = 189
        verify(child(w, "dateScrollBar").visible)
    }

    function test_heightsAndLabels() {
        const w = widget([])
        compare(w.implicitHeight, 560)
        compare(child(w, "odText").text, "OD")
        compare(child(w, "osText").text, "OS")
        w.keratometry = true
        compare(w.implicitHeight, 840)
        w.eyeNotation = 1
        compare(child(w, "odText").text, "R")
        compare(child(w, "osText").text, "L")
    }

    // Mirrored, the header's title moves to the right; the time line keeps its groups in order
    // from the left, the eye labels at its left end and its scroll bar running as it does.
    function test_rightToLeftTimeline() {
        const four = [series(1, 0, "2025-03-03 10:00:00"), series(2, 1, "2025-03-02 10:00:00"),
                      series(2, 3, "2025-03-01 10:00:00"), series(0, 0, "2025-02-28 10:00:00")]
        const plain = widget(four, { "width": 600 })
        const mirrored = widget(four, { "width": 600, "parent": mirroredStage })
        const title = child(mirrored, "titleText")
        compare(title.mapToItem(mirrored, 0, 0).x + title.width, mirrored.width)
        const at = function (w, item) { return item.mapToItem(w, 0, 0).x }
        compare(groups(mirrored).map(function (g) { return at(mirrored, g) }),
                groups(plain).map(function (g) { return at(plain, g) }))
        compare(groups(mirrored).map(function (g) { return child(g, "dateText").text }),
                ["2025-03-03", "2025-03-02", "2025-03-01"])
        for (const name of ["odText", "osText"])
            compare(at(mirrored, child(mirrored, name)), 0, name)
        for (const w of [plain, mirrored])
            child(w, "dateScroll").contentX = 200
        const handle = function (w) { return child(w, "dateScrollBar").contentItem }
        verify(at(plain, handle(plain)) > 0)
        compare(at(mirrored, handle(mirrored)), at(plain, handle(plain)))
    }

    function test_timelineScrollBar() {
        // Three groups of 190: 570 wide.
        const three = [series(1, 1, "2025-03-03 10:00:00"), series(1, 1, "2025-03-02 10:00:00"),
                       series(1, 1, "2025-03-01 10:00:00")]
        const w = widget(three, { "width": 570 })
        const bar = child(w, "dateScrollBar")
        const flick = child(w, "dateScroll")
        verify(!bar.visible)
        verify(!flick.interactive)
        w.width = 569
        verify(bar.visible)
        verify(flick.interactive)

        w.width = 300
        const odLabel = child(w, "odText")
        const labelX = odLabel.mapToItem(w, 0, 0).x
        // Dragging the bar moves the timeline by position x content width.
        mousePress(bar, 20, 2)
        mouseMove(bar, 120, 2)
        verify(bar.active)
        mouseRelease(bar, 120, 2)
        verify(flick.contentX > 0)
        fuzzyCompare(flick.contentX, bar.position * flick.contentWidth, 0.5)
        // Moving the timeline moves the bar.
        flick.contentX = 135
        fuzzyCompare(bar.position, 135 / 570, 1e-6)
        compare(odLabel.mapToItem(w, 0, 0).x, labelX)
    }

    function test_headerIcon_data() {
        return [
            { tag: "patients, no study id", header: "Patients", study: "", shown: true, add: 1, unlink: 0 },
            { tag: "results, no study id", header: "Results", study: "", shown: false, add: 0, unlink: 0 },
            { tag: "results, study id", header: "Results", study: "00012", shown: true, add: 0, unlink: 1 },
        ]
    }

    function test_headerIcon(data) {
        const w = widget([], { "headerSelected": data.header, "studyId": data.study, "date": "2025-03-14 10:20:30" })
        const icon = child(w, "headerIcon")
        compare(icon.visible, data.shown)
        spy.target = w
        spy.signalName = "addResultBtnClicked"
        spy2.target = w
        spy2.signalName = "unassignResultBtnPressed"
        mouseClick(child(w, "titleText"), child(w, "titleText").width + 8 + icon.width / 2, child(w, "titleText").height / 2)
        compare(spy.count, data.add)
        compare(spy2.count, data.unlink)
        if (data.unlink)
            compare(spy2.signalArguments[0][0], "2025-03-14 10:20:30")
    }

    function test_relayedCardActions() {
        const w = widget([series(1, 1, "2025-03-03 10:00:00", "K1"), series(1, 1, "2025-03-02 10:00:00", "K2"),
                          series(2, 1, "2025-03-01 10:00:00", "K3")], { "width": 1200, "screeningEnabled": true })
        const third = groups(w)[2]
        const cards = findAll(child(third, "viewOD"), "resultsCard")
        compare(cards.length, 2)
        const target = cards.filter(function (c) { return c.test === 2 })[0]
        spy.target = w
        spy.signalName = "detailedResultBtnPressed"
        mouseClick(child(target, "detailedResultBtn"))
        compare(spy.count, 1)
        compare(args(spy, 0), ["OD", 2, "2025-03-01 10:00:00", "7", "K3", "2"])
        spy2.target = w
        spy2.signalName = "screeningResultBtnPressed"
        const osCard = findAll(child(third, "viewOS"), "resultsCard")[0]
        verify(child(osCard, "screeningResultBtn").visible)
        mouseClick(child(osCard, "screeningResultBtn"))
        compare(args(spy2, 0), ["OS", 1, "2025-03-01 10:00:00", "7", "K3", "2"])
        compare(ZvScreening.getMeasurements().serialNumber, "K3")
    }
}
}
