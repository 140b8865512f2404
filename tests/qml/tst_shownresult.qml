import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "qrc:/components/HamburgerMenu/MenuPageRules.js" as Export
import "qrc:/components/MyDeviceSection/DetailedResults/DetailedConversions.js" as Conv

// The table of results the C++ outputs are checked against (data/shown_results.json), against the
// outputs drawn in QML: a card's lines, its copy text, the text export from the device page and
// from the record page, and the detailed results page. Each gives each result the presence and the
// text the one description gives it.
TestCase {
    id: testCase
    name: "ShownResultTable"

    PatientResultsController { id: shownRules }

    readonly property var keys: ["s", "c", "a", "se", "k1", "a1", "k2", "a2", "km", "kc", "ka"]

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
    }

    // The row as the page holds it: stepped by the page's own rules when the case gives options.
    function pageRow(fixture) {
        const row = Object.assign({}, fixture.row)
        if (fixture.options) {
            const v = shownRules.shownRefractions([row.s, row.c, row.a, row.se], fixture.options)
            row.s = v[0]; row.c = v[1]; row.a = v[2]; row.se = v[3]
        }
        return row
    }

    // A card's properties of that row: the keratometry block shows for the keratometry model.
    function card(fixture) {
        return Object.assign(pageRow(fixture), { "eye": "OD", "test": 1, "nTests": 1, "date": fixture.row.dateTime,
                                                 "eyeNotation": 0, "keratometryMm": true,
                                                 "keratometry": Rows.isKeratometryModel(fixture.row.serialNumber) })
    }

    // The text export writes a value without the blank before its unit and signs only cylinders.
    function compact(text) {
        return text.replace(/ /g, "").replace(/^\+/, "")
    }

    function test_outputs_data() {
        const table = JSON.parse(TestSupport.readDataText("shown_results.json"))
        verify(table.cases.length >= 8)
        return table.cases.map(c => ({ "tag": c.tag, "fixture": c }))
    }

    function test_outputs(data) {
        const f = data.fixture
        const t = HvLanguage.translatedText
        const c = card(f)
        const expected = keys.map(k => f.texts[k])

        // The card and its copy.
        compare(Rows.cardLines(c, t).map(l => l.value), expected)
        const copy = Rows.copyLines(c, t, "error")
        const labels = Rows.cardLines(c, t).map(l => l.key)
        compare(copy.slice(3, 7), [0, 1, 2, 3].map(i => labels[i] + ": " + expected[i]))
        if (f.keratometry)
            compare(copy.slice(8, 15), [4, 5, 6, 7, 8, 9, 10].map(i => labels[i] + ": " + expected[i]))
        else if (f.keratometryModel)
            verify(copy.indexOf(labels[4] + ": " + expected[4]) >= 0 || copy.indexOf("error") >= 0)
        else
            compare(copy.length, 8, "no keratometry part for the base model")

        // The text export, from the device page's row (device date form) and from the record
        // page's (stored form): one file.
        const deviceRow = Object.assign({}, c, { "dateTime": "2026-12-30 20:17:00" })
        const storedRow = Object.assign({}, c, { "dateTime": "30/12/2026 20:17" })
        const fromDevice = Export.buildText({ "row": deviceRow, "label": Export.entryLabel("Test", 1, 1, deviceRow.dateTime) },
                                            null, 0, 0, t)
        const fromRecord = Export.buildText({ "row": storedRow, "label": Export.entryLabel("Test", 1, 1, storedRow.dateTime) },
                                            null, 0, 0, t)
        compare(fromDevice, fromRecord)
        const lines = fromDevice.split("\n")
        compare(lines[4], "30/12/2026 20:17")
        const value = line => line.substring(line.indexOf(": ") + 2)
        compare(lines.slice(6, 10).map(value), expected.slice(0, 4).map(compact))
        if (f.keratometry)
            compare(lines.slice(11, 18).map(value), expected.slice(4).map(compact))
        else if (!f.keratometryModel)
            compare(lines.length, 11, "no keratometry part for the base model")

        // The detailed results page.
        const refraction = Conv.refractionTexts(c.s, c.c, c.a, c.se)
        if (f.texts.s !== "-")
            compare([refraction.s, refraction.c, refraction.a], [f.texts.s, f.texts.c, f.texts.a])
        if (f.keratometry) {
            const rows = Conv.keratometryRows(c)
            compare([rows[1][1], rows[3][1], rows[6][1]], [f.texts.a1, f.texts.a2, f.texts.ka])
            compare(rows[0][3], " " + f.texts.k1)
        }
    }
}
