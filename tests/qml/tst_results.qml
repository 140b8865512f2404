import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/global/VersionRules.js" as VersionRules
import "qrc:/components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The result rows of the test results panel: rounding, ordering, series and screening
// metrics, ages, card value texts and copy text, and the shared version rule.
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

    // --- rounding of one value ----------------------------------------------------------------

    function test_diopterSteps_data() {
        return [
            { tag: "0.25: 0.125 up", v: 0.125, p: 0, out: 0.25 },
            { tag: "0.25: -0.125 away from zero", v: -0.125, p: 0, out: -0.25 },
            { tag: "0.25: 1.125", v: 1.125, p: 0, out: 1.25 },
            { tag: "0.25: -0.0625 to zero", v: -0.0625, p: 0, out: 0 },
            { tag: "0.25: text", v: "-1.30", p: 0, out: -1.25 },
            { tag: "0.125: -0.0625", v: -0.0625, p: 1, out: -0.125 },
            { tag: "0.01: 0.125", v: 0.125, p: 2, out: 0.13 },
            { tag: "0.01: -0.125", v: -0.125, p: 2, out: -0.13 },
            { tag: "0.01: decimal half 2.675", v: "2.675", p: 2, out: 2.68 },
            { tag: "0.01: decimal half -2.675", v: -2.675, p: 2, out: -2.68 },
            { tag: "unknown precision -1 is 0.25", v: 0.3, p: -1, out: 0.25 },
            { tag: "unknown precision 7 is 0.25", v: 0.13, p: 7, out: 0.25 },
        ]
    }

    function test_diopterSteps(data) {
        compare(Rows.applyDiopterPrecision(data.v, data.p), data.out)
    }

    function test_roundAwayFromZero() {
        const cases = [[0.5, 1], [-0.5, -1], [2.5, 3], [-2.5, -3], [0.49999999999999994, 0], [1.4, 1], [-1.6, -2]]
        for (const c of cases)
            compare(Rows.roundAwayFromZero(c[0]), c[1], "x = " + c[0])
    }

    function test_axisSteps_data() {
        return [
            { tag: "5: 92", v: 92, p: 1, out: 90 },
            { tag: "5: 93", v: 93, p: 1, out: 95 },
            { tag: "5: 88", v: 88, p: 1, out: 90 },
            { tag: "5: 87.9 truncated first", v: "87.9", p: 1, out: 85 },
            { tag: "5: 92.5 truncated first", v: 92.5, p: 1, out: 90 },
            { tag: "5: 178 no wrap", v: 178, p: 1, out: 180 },
            { tag: "5: 2 to 0", v: 2, p: 1, out: 0 },
            { tag: "10: 95 half up", v: 95, p: 2, out: 100 },
            { tag: "10: 175", v: 175, p: 2, out: 180 },
            { tag: "10: 4", v: 4, p: 2, out: 0 },
            { tag: "10: 5", v: 5, p: 2, out: 10 },
            { tag: "1: 92.7", v: 92.7, p: 0, out: 92 },
            { tag: "unknown -1 is 5", v: 93, p: -1, out: 95 },
        ]
    }

    function test_axisSteps(data) {
        compare(Rows.applyAxisPrecision(data.v, data.p), data.out)
    }

    function test_plusCylinder_data() {
        return [
            { tag: "90 to 180", s: -1, c: -0.5, a: 90, n: 1, out: { S: -1.5, C: 0.5, A: 180 } },
            { tag: "0 to 90", s: -1, c: -0.5, a: 0, n: 1, out: { S: -1.5, C: 0.5, A: 90 } },
            { tag: "180 to 90", s: -1, c: -0.5, a: 180, n: 1, out: { S: -1.5, C: 0.5, A: 90 } },
            { tag: "91 to 1", s: -1, c: -0.5, a: 91, n: 1, out: { S: -1.5, C: 0.5, A: 1 } },
            { tag: "no cylinder keeps all", s: -1, c: 0, a: 37, n: 1, out: { S: -1, C: 0, A: 37 } },
            { tag: "minus cylinder keeps all", s: -1, c: -0.5, a: 90, n: 0, out: { S: -1, C: -0.5, A: 90 } },
            { tag: "unknown notation keeps all", s: -1, c: -0.5, a: 90, n: -1, out: { S: -1, C: -0.5, A: 90 } },
        ]
    }

    function test_plusCylinder(data) {
        const rx = Rows.applyFinalRxCylinderNotation(data.s, data.c, data.a, data.n)
        compare(rx.S, data.out.S)
        compare(rx.C, data.out.C)
        compare(rx.A, data.out.A)
    }

    function test_keratometry() {
        fuzzyCompare(Rows.applyKerIndexNotation(7.5, 3), 45, 1e-12)
        fuzzyCompare(Rows.applyKerIndexNotation(7.5, 0), 44.2, 1e-12)
        fuzzyCompare(Rows.applyKerIndexNotation(7.5, 4), 338 / 7.5, 1e-12)
        fuzzyCompare(Rows.applyKerIndexNotation(7.5, -1), 45, 1e-12)
        const k = Rows.applyKerAxisCylinderNotation(-1.2, 90, 1)
        compare(k.kCylDiopter, 1.2)
        compare(k.KCylinderAxis, 180)
        const kept = Rows.applyKerAxisCylinderNotation(-1.2, 90, 0)
        compare(kept.kCylDiopter, -1.2)
        compare(kept.KCylinderAxis, 90)
    }

    // --- row lists ----------------------------------------------------------------------------

    function test_filterSortCount() {
        const rows = list([
            { "goodResultNumber": 3, "display": true, "tag": "a" },
            { "goodResultNumber": 5, "display": true, "tag": "b" },
            { "goodResultNumber": 9, "display": false, "tag": "hidden" },
            { "goodResultNumber": 5, "tag": "no display" },
            { "goodResultNumber": 1, "display": true, "tag": "d" },
        ])
        const same = Rows.sortResults(Rows.filterResults(rows))
        verify(same === rows)
        compare(field(rows, "tag"), ["b", "no display", "a", "d"])
        compare(Rows.getNTests(rows), 3)

        const empty = list([])
        compare(Rows.getNTests(Rows.sortResults(Rows.filterResults(empty))), 0)
        compare(empty.count, 0)
    }

    function test_rowWithoutNumberKeepsItsPlace() {
        const rows = list([
            { "goodResultNumber": 2, "tag": "a" },
            { "goodResultNumber": NaN, "tag": "none" },
            { "tag": "absent" },
            { "goodResultNumber": 4, "tag": "b" },
        ])
        Rows.sortResults(rows)
        compare(field(rows, "tag"), ["b", "a", "none", "absent"])
    }

    function test_displayConfigurationTexts() {
        const rows = list([
            row({ "s": "-1.00", "c": "-0.50", "a": "90", "se": "-1.25" }),
            row({ "s": "-0.0625", "c": "0", "a": "92.7", "se": "0.125" }),
            row({ "s": "abc", "c": "-0.25", "a": "10", "se": "" }),
        ])
        Rows.setDisplayConfiguration(rows, { "cylinderNotation": 1, "diopterPrecision": 0, "axisPrecision": 0,
                                             "keratometryIndex": 3, "deviceModel": 0 })
        compare(field(rows, "s"), ["-1.5", "0", "NaN"])
        compare(field(rows, "c"), ["0.5", "0", "0.25"])
        compare(field(rows, "a"), ["180", "92", "100"])
        // The spherical equivalent is stepped from the device's value, not recomputed.
        compare(field(rows, "se"), ["-1.25", "0.25", "NaN"])
        // Model 0 keeps the device's keratometry.
        compare(rows.get(0).k1Diopter, 43.27)
        compare(rows.get(0).kCylDiopter, -1.14)
    }

    function test_displayConfigurationKeratometry() {
        const rows = list([row({ "k1Mm": 7.5, "k2Mm": 7.4, "kAvgMm": 7.45, "kCylAxis": 90, "k1Axis": 3, "k2Axis": 93 })])
        Rows.setDisplayConfiguration(rows, { "cylinderNotation": 1, "diopterPrecision": 2, "axisPrecision": 2,
                                             "keratometryIndex": 3, "deviceModel": 1 })
        const r = rows.get(0)
        fuzzyCompare(r.k1Diopter, 45, 1e-9)
        fuzzyCompare(r.k2Diopter, 337.5 / 7.4, 1e-9)
        // The mean power is that of the mean radius, unstepped.
        fuzzyCompare(r.kAvgDiopter, 337.5 / 7.45, 1e-9)
        // K1 - K2 is negative; plus cylinder turns it and its axis.
        fuzzyCompare(r.kCylDiopter, -(45 - 337.5 / 7.4), 1e-9)
        compare(r.kCylAxis, 180)
        compare(r.k1Axis, 3)
        compare(r.k2Axis, 93)
    }

    // --- series and metrics -------------------------------------------------------------------

    function prescription(od, os) {
        const rows = list([])
        for (let i = 0; i < 8; ++i)
            rows.append({ "OD": i === 5 ? od : "-", "OS": i === 5 ? os : "-" })
        return rows
    }

    function group(left, right, options, prism) {
        return Rows.groupResults(list(left), list(right), {
            "patientId": 7, "resetIndex": 2, "options": options || minusCylinder,
            "subjectiveRefraction": prism || prescription("-", "-"),
            "createListModel": function () { return list([]) }
        })
    }

    function only(grouped) {
        const keys = Object.keys(grouped)
        compare(keys.length, 1)
        return grouped[keys[0]]
    }

    function test_seriesOfARecord() {
        compare(Object.keys(group([], [])).length, 0)
        compare(Rows.orderResults({}).length, 0)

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

    function test_orderNewestFirst() {
        const ordered = Rows.orderResults({
            "a": { "sortKey": "2024-12-31 23:59:59" },
            "b": { "sortKey": "2025-01-02 08:00:00" },
            "c": { "sortKey": Rows.sortKeyOf("01/01/2025 12:00") }
        })
        compare(ordered.map(function (s) { return s.sortKey }),
                ["2025-01-02 08:00:00", "2025-01-01 12:00", "2024-12-31 23:59:59"])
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
            "s": -1.25, "c": -0.5, "a": 90, "se": -1.5, "measureMode": 0, "keratometry": false,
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

    function test_cardValues_data() {
        const dashes = ["-", "-", "-", "-", "-", "-", "-"]
        return [
            { tag: "refraction and keratometry, diopters", fields: {},
              out: ["-1.25 D", "-0.50 D", "90º", "-1.50 D", "+43.27 D", "180º", "+44.41 D", "90º", "+43.84 D", "+1.14 D", "90º"] },
            { tag: "millimetres", fields: { "keratometryMm": true, "s": 1.5, "se": 0 },
              out: ["+1.50 D", "-0.50 D", "90º", "0.00 D", "+7.80 mm", "180º", "+7.60 mm", "90º", "+7.70 mm", "+1.14 D", "90º"] },
            { tag: "keratometry only", fields: { "measureMode": 2 },
              out: ["-", "-", "-", "-", "+43.27 D", "180º", "+44.41 D", "90º", "+43.84 D", "+1.14 D", "90º"] },
            { tag: "refraction only, no cylinder", fields: { "measureMode": 1, "c": 0, "s": -0.25 },
              out: ["-0.25 D", "0.00 D", "-", "-1.50 D"].concat(dashes) },
            { tag: "no corneal cylinder dashes its axis", fields: { "kCylDiopter": 0, "k1Mm": -1 },
              out: ["-1.25 D", "-0.50 D", "90º", "-1.50 D", "43.27 D", "180º", "+44.41 D", "90º", "+43.84 D", "0.00 D", "-"] },
            { tag: "no number reads as a dash", fields: { "s": NaN, "a": NaN, "k1Diopter": Infinity },
              out: ["-", "-0.50 D", "-", "-1.50 D", "-", "180º", "+44.41 D", "90º", "+43.84 D", "+1.14 D", "90º"] },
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

    function test_copyLines_data() {
        const rule = "----------------------"
        const head = [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -1.25D", "C: -0.50D", "A: 90.00º", "SE: -1.50D", rule]
        return [
            { tag: "refraction card", fields: {}, out: head },
            { tag: "refraction card in keratometry mode keeps numbers", fields: { "measureMode": 2 }, out: head },
            { tag: "keratometry card, refraction only", fields: { "keratometry": true, "measureMode": 1 },
              out: head.concat(["k1: -", "a1: -", "k2: -", "a2: -", "Km: -", "C: -", "A: -", rule]) },
            { tag: "keratometry card, keratometry only, mm", fields: { "keratometry": true, "measureMode": 2, "keratometryMm": true },
              out: [rule, "OD Test 2/3", "2025-03-14 10:20:30", "S: -", "C: -", "A: -", "SE: -", rule,
                    "k1: 7.80mm", "a1: 180º", "k2: 7.60mm", "a2: 90º", "Km: 7.70mm", "C: 1.14D", "A: 90º", rule] },
            { tag: "keratometry error", fields: { "keratometry": true, "kErrorType": 7 }, error: "Too close.",
              out: head.concat(["Too close.", rule]) },
            { tag: "no plus sign, zero cylinder axis", fields: { "s": 0.5, "c": 0, "eyeNotation": 1, "eye": "OS" },
              out: [rule, "L Test 2/3", "2025-03-14 10:20:30", "S: 0.50D", "C: 0.00D", "A: 90.00º", "SE: -1.50D", rule] },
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
