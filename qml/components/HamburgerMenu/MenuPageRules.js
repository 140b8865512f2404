.pragma library
.import ZenvaraOne.Cpp.Extensions 1.0 as Cpp

// Pure rules of the menu's pages: the entry labels of the export page, the text of the export
// file and the flags of the patient display options.

// ProjectEnums::MeasureMode, as the result rows carry it.
var AR_K_MODE = 0
var AR_MODE = 1
var K_MODE = 2

var SEPARATOR = "----------------------"
// The degree sign of every axis, as the cards and the report write it.
var DEGREE = "\u00B0"

// The entry label of a test: "Test j/n", a line feed and the row's date and time, written alike
// from the device's rows and the stored ones (ShownResult.dateText).
function entryLabel(testText, number, count, dateTime) {
    return testText + " " + number + "/" + count + "\n"
        + (dateTime === undefined || dateTime === null ? "" : Cpp.ShownResult.dateText(String(dateTime)))
}

// What the list shows of an entry label: the date line without its time of day.
function shownLabel(label) {
    const text = String(label)
    const lineEnd = text.indexOf("\n")
    if (lineEnd < 0)
        return text
    const dateLine = text.substring(lineEnd + 1)
    const blank = dateLine.lastIndexOf(" ")
    return text.substring(0, lineEnd + 1) + (blank < 0 ? dateLine : dateLine.substring(0, blank))
}

// A value as a number: a finite number, or numeric text read as a decimal number; NaN for
// anything else (empty text, words, null).
function __number(value) {
    if (typeof value === "number")
        return value
    if (typeof value !== "string")
        return NaN
    const text = value.trim()
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text))
        return NaN
    return Number(text)
}

// "Label: <number><unit>" with two decimals (ValueText), or "Label: -" for a value the row does
// not hold as a number. A `signed` value above zero carries its "+" (a plus cylinder reads
// "C: +0.50D").
function valueLine(label, value, unit, signed) {
    const number = __number(value)
    if (!isFinite(number))
        return label + ": -"
    // Axes are whole degrees.
    if (unit === DEGREE)
        return label + ": " + Math.trunc(number) + unit
    return label + ": " + Cpp.ValueText.format(number, 2, signed === true, unit)
}

function __text(texts, table, id) {
    const t = texts && texts[table] ? texts[table][id] : undefined
    return t === undefined || t === null ? "" : String(t)
}

// The message line of a keratometry error code; "" for a code the device does not name.
function keraErrorText(code, texts) {
    switch (code) {
    case 1: return __text(texts, "PatientRecord", "KeraError1")
    case 2:
    case 4: return __text(texts, "PatientRecord", "KeraError2")
    case 3:
    case 5:
    case 6: return __text(texts, "PatientRecord", "KeraError3")
    case 7: return __text(texts, "PatientRecord", "KeraError4")
    case 8: return __text(texts, "PatientRecord", "KeraError5")
    default: return ""
    }
}

// The row's fields the description reads, as a plain object (a list's row is none).
function __plain(row) {
    const copy = {}
    for (const key of ["serialNumber", "measureMode", "kErrorType", "s", "c", "a", "se", "k1Mm", "k2Mm", "kAvgMm",
                       "k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]) {
        const value = row[key]
        if (value !== undefined && value !== null)
            copy[key] = value
    }
    return copy
}

// One line per quantity [TextID, key of the description, unit, signed]; "-" for one the result
// does not have (an axis beside a zero cylinder among them).
function __lines(described, texts, rows) {
    return rows.map(r => {
        const label = __text(texts, "PatientRecord", r[0])
        return described.present[r[1]] ? valueLine(label, described.numbers[r[1]], r[2], r[3]) : label + ": -"
    })
}

// The lines of one eye: its label lines between separators, then what the result has
// (ShownResult): the refraction, and for the keratometry model its keratometry or its error.
function eyeBlock(eyeLabel, entry, row, keratometryUnit, texts) {
    let lines = [SEPARATOR]
    lines = lines.concat((eyeLabel + " " + entry).split("\n"))
    lines.push(SEPARATOR)
    const mm = keratometryUnit === 0
    const described = Cpp.ShownResult.describe(__plain(row), { "keratometryUnit": mm ? 0 : 1 })
    lines = lines.concat(__lines(described, texts, [["Sph", "s", "D", false], ["Cyl", "c", "D", true],
                                                    ["Axis", "a", DEGREE, false], ["SE", "se", "D", false]]))
    if (described.keratometryModel) {
        lines.push(SEPARATOR)
        if (described.keratometryError !== 0)
            lines.push(keraErrorText(described.keratometryError, texts))
        else
            lines = lines.concat(__lines(described, texts, [
                ["K1", "k1", mm ? "mm" : "D", false], ["A1", "a1", DEGREE, false], ["K2", "k2", mm ? "mm" : "D", false],
                ["A2", "a2", DEGREE, false], ["Kmean", "km", mm ? "mm" : "D", false], ["Cyl", "kc", "D", true],
                ["Axis", "ka", DEGREE, false]]))
    }
    lines.push(SEPARATOR)
    return lines
}

// The whole file: `od` and `os` are the chosen tests ({ row, label }) or null, each row with its
// serialNumber, which tells its model; `texts` is HvLanguage.translatedText. Lines are joined by
// line feeds, none after the last.
function buildText(od, os, eyeNotation, keratometryUnit, texts) {
    let lines = [SEPARATOR, __text(texts, "PatientRecord", "TestResults")]
    if (od)
        lines = lines.concat(eyeBlock(eyeNotation === 0 ? __text(texts, "PatientRecord", "OD")
                                                        : __text(texts, "Settings", "R"),
                                      od.label, od.row, keratometryUnit, texts))
    if (os)
        lines = lines.concat(eyeBlock(eyeNotation === 0 ? __text(texts, "PatientRecord", "OS")
                                                        : __text(texts, "Settings", "L"),
                                      os.label, os.row, keratometryUnit, texts))
    return lines.join("\n")
}
