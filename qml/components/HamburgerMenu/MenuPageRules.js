.pragma library
.import ZenvaraOne.Cpp.Extensions 1.0 as Cpp

// Pure rules of the menu's pages: the entry labels of the export page, the text of the export
// file and the flags of the patient display options.

// ProjectEnums::MeasureMode, as the result rows carry it.
var AR_K_MODE = 0
var AR_MODE = 1
var K_MODE = 2

var SEPARATOR = "----------------------"
// The axis unit is the masculine ordinal indicator (U+00BA), not the degree sign.
var DEGREE = "\u00BA"

// The entry label of a test: "Test j/n", a line feed and the row's date and time.
function entryLabel(testText, number, count, dateTime) {
    return testText + " " + number + "/" + count + "\n" + (dateTime === undefined || dateTime === null ? "" : dateTime)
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
        return label + ": " + Math.round(Number(value)) + unit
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

function __refractionLines(row, texts, withValues) {
    const rows = [["Sph", "s", "D"], ["Cyl", "c", "D"], ["Axis", "a", DEGREE], ["SE", "se", "D"]]
    return rows.map(r => withValues ? valueLine(__text(texts, "PatientRecord", r[0]), row[r[1]], r[2], r[0] === "Cyl")
                                    : __text(texts, "PatientRecord", r[0]) + ": -")
}

function __keratometryLines(row, texts, keratometryUnit, withValues) {
    const mm = keratometryUnit === 0
    const rows = [["K1", mm ? "k1Mm" : "k1Diopter", mm ? "mm" : "D"], ["A1", "k1Axis", DEGREE],
                  ["K2", mm ? "k2Mm" : "k2Diopter", mm ? "mm" : "D"], ["A2", "k2Axis", DEGREE],
                  ["Kmean", mm ? "kAvgMm" : "kAvgDiopter", mm ? "mm" : "D"], ["Cyl", "kCylDiopter", "D"],
                  ["Axis", "kCylAxis", DEGREE]]
    return rows.map(r => withValues ? valueLine(__text(texts, "PatientRecord", r[0]), row[r[1]], r[2], r[0] === "Cyl")
                                    : __text(texts, "PatientRecord", r[0]) + ": -")
}

// The lines of one eye: its label lines between separators, then the values by model and mode.
function eyeBlock(eyeLabel, entry, row, deviceModel, keratometryUnit, texts) {
    let lines = [SEPARATOR]
    lines = lines.concat((eyeLabel + " " + entry).split("\n"))
    lines.push(SEPARATOR)
    const mode = Number(row.measureMode) || 0
    if (deviceModel === 1) {
        lines = lines.concat(__refractionLines(row, texts, mode !== K_MODE))
        lines.push(SEPARATOR)
        const error = Number(row.kErrorType) || 0
        if (error !== 0)
            lines.push(keraErrorText(error, texts))
        else
            lines = lines.concat(__keratometryLines(row, texts, keratometryUnit, mode !== AR_MODE))
    } else {
        lines = lines.concat(__refractionLines(row, texts, true))
    }
    lines.push(SEPARATOR)
    return lines
}

// The whole file: `od` and `os` are the chosen tests ({ row, label }) or null; `texts` is
// HvLanguage.translatedText. Lines are joined by line feeds, none after the last.
function buildText(od, os, eyeNotation, deviceModel, keratometryUnit, texts) {
    let lines = [SEPARATOR, __text(texts, "PatientRecord", "TestResults")]
    if (od)
        lines = lines.concat(eyeBlock(eyeNotation === 0 ? __text(texts, "PatientRecord", "OD")
                                                        : __text(texts, "Settings", "R"),
                                      od.label, od.row, deviceModel, keratometryUnit, texts))
    if (os)
        lines = lines.concat(eyeBlock(eyeNotation === 0 ? __text(texts, "PatientRecord", "OS")
                                                        : __text(texts, "Settings", "L"),
                                      os.label, os.row, deviceModel, keratometryUnit, texts))
    return lines.join("\n")
}
