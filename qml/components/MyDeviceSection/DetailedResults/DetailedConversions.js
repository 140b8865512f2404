.pragma library
.import ZenvaraOne.Cpp.Extensions 1.0 as Cpp

// Display rules of the detailed results page: unit conversions, the texts of its cards, the
// grid table, and what the page sends with a detailed-results request.

// A number or a decimal text read as a number: the number at the start of a text, NaN when
// it does not start with one.
function readNumber(value) {
    if (typeof value === "number")
        return value
    if (value === undefined || value === null)
        return NaN
    return parseFloat(String(value))
}

// The date part as year-month-day; a text that fits neither order comes back unchanged.
function formatPatientDate(dateStr) {
    if (dateStr === undefined || dateStr === null || dateStr === "")
        return ""
    const text = String(dateStr)
    const blank = text.indexOf(" ")
    const datePart = blank >= 0 ? text.substring(0, blank) : text
    const separator = datePart.indexOf("/") >= 0 ? "/" : "-"
    const parts = datePart.split(separator)
    if (parts.length !== 3)
        return text
    if (parts[2].length === 4)
        return parts[2] + "-" + parts[1] + "-" + parts[0]
    if (parts[0].length === 4)
        return parts.join("-")
    return text
}

// s, c, a, se of a row as numbers, for the controller's shownRefractions; null when the row
// lacks s, c or a.
function refractionValues(row) {
    if (!row || row.s === undefined || row.c === undefined || row.a === undefined)
        return null
    return [readNumber(row.s), readNumber(row.c), readNumber(row.a), readNumber(row.se)]
}

const __keratometryKeys = ["k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]

// k1Mm, k2Mm, kAvgMm, kCylAxis of a keratometry row as numbers, for the controller's
// shownKeratometries; null off the keratometry model or for a row that is not a keratometry one.
function keratometryValues(row, deviceModel) {
    if (!deviceModel || !row)
        return null
    for (const key of __keratometryKeys) {
        if (row[key] === undefined)
            return null
    }
    return [readNumber(row.k1Mm), readNumber(row.k2Mm), readNumber(row.kAvgMm), readNumber(row.kCylAxis)]
}

// The Zernike terms of a request: piston and tilts as 0, then zk3 .. zk20 of the first row that
// has zk3, as the row holds them; always 21 entries (a missing term is 0), so that the chart's
// RMS stays a number for a result without terms.
function zernikeTerms(rows) {
    const terms = [0, 0, 0]
    for (const row of rows) {
        if (!row || row.zk3 === undefined)
            continue
        for (let i = 3; i <= 20; ++i)
            terms.push(row["zk" + i] === undefined ? 0 : row["zk" + i])
        break
    }
    while (terms.length < 21)
        terms.push(0)
    return terms
}

// This eye's values of a prescription model's first `count - drop` rows.
function prescriptionValues(rows, eye, drop) {
    const values = []
    for (let i = 0; i < rows.length - drop; ++i)
        values.push(rows[i][eye])
    return values
}

// A correction counts when its sphere is entered, or its cylinder is entered and not zero.
function correctionAvailable(values) {
    const entered = v => v !== undefined && v !== null && v !== "-" && String(v) !== ""
    if (values.length > 0 && entered(values[0]))
        return true
    return values.length > 1 && entered(values[1]) && readNumber(values[1]) !== 0
}

// Grid counts by measure mode and screen type: [upper columns, upper rows, patient columns,
// patient rows]; a mode other than 1 and 2 is laid out as 0.
function gridCounts(measureMode, large) {
    if (measureMode === 1)
        return large ? [2, 1, 1, 1] : [1, 2, 1, 2]
    if (measureMode === 2)
        return large ? [1, 1, 2, 1] : [1, 1, 1, 2]
    return large ? [2, 1, 2, 4] : [1, 2, 1, 5]
}

function contentHeight(measureMode, large) {
    if (measureMode === 2)
        return 400
    return large ? 890 : 2235
}

// A value as the page writes it: two decimals (ValueText), with `plus` a "+" before one above
// zero, then `unit`. A value that is no number keeps its name (NaN, Infinity).
function valueText(value, plus, unit) {
    const n = Number(value)
    if (isFinite(n))
        return Cpp.ValueText.format(n, 2, plus, unit)
    return (plus && n > 0 ? "+" : "") + String(n) + unit
}

// The exam diameter of the card in the body: the spot size at single precision to two decimals.
function examDiameterBody(spotSize) {
    return Number(valueText(Math.fround(readNumber(spotSize)), false, ""))
}

function examDiameterPopUp(spotSize) {
    return readNumber(spotSize)
}

// The four texts of the refraction card: the powers signed, as the result cards and the report
// write them; no axis beside a cylinder that shows as zero.
function refractionTexts(s, c, a, se) {
    return { "s": valueText(s, true, " D"), "c": valueText(c, true, " D"), "se": valueText(se, true, " D "),
             "a": Cpp.ShownResult.axisBeside(a, c) }
}

function pupilText(value) {
    return value === 0 ? " -  mm" : valueText(value, false, " mm")
}

// An axis as the keratometry card receives it: the whole degrees, 0 for a non-finite value.
function axisInput(value) {
    const v = Number(value)
    return isFinite(v) ? Math.trunc(v) | 0 : 0
}

// The seven rows of the keratometry card: [name, valueDiopters, bar, valueMm].
function keratometryRows(k) {
    const power = v => valueText(v, false, " D  ")
    const radius = v => " " + valueText(v, false, " mm")
    const axis = v => Cpp.ShownResult.axisText(v)
    return [["K1", power(k.k1Diopter), "/", radius(k.k1Mm)], ["A1", axis(k.k1Axis), " ", " "],
            ["K2", power(k.k2Diopter), "/", radius(k.k2Mm)], ["A2", axis(k.k2Axis), " ", " "],
            ["Km", power(k.kAvgDiopter), "/", radius(k.kAvgMm)],
            ["KCyl", valueText(k.kCylDiopter, false, " D"), " ", " "],
            ["ACyl", Cpp.ShownResult.axisBeside(k.kCylAxis, k.kCylDiopter), " ", " "]]
}

// The header of the top bar: a study ID, or the record number when there is none ("" or "-").
function headerText(patientLabel, deviceLabel, studyID, patientID) {
    if (studyID !== "-" && studyID !== "" && studyID !== undefined && studyID !== null)
        return patientLabel + " " + studyID
    const digits = String(patientID)
    return deviceLabel + " " + (digits.length < 4 ? "0000".substring(digits.length) + digits : digits)
}

function testText(number, nTest) {
    return String(number) + "/" + String(nTest)
}

// The number of the result's card: counted from the newest on the device page.
function testNumber(test, nTest, isDevicePage) {
    return isDevicePage ? nTest - test + 1 : test
}
