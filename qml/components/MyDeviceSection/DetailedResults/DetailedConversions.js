.pragma library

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

// Nearest integer, a half going toward +infinity (-4.5 gives -4, -0.5 a negative zero): this
// page's rounding, unlike the result cards, which take halves away from zero.
function roundHalfUp(v) {
    return Math.round(v)
}

function applyDiopterPrecision(value, diopterPrecision) {
    const v = readNumber(value)
    if (diopterPrecision === 1)
        return roundHalfUp(v * 8) / 8
    if (diopterPrecision === 2)
        return roundHalfUp(v * 100) / 100
    return roundHalfUp(v * 4) / 4
}

// The axis is cut to its whole degrees first (47.6 gives 47), then stepped.
function applyAxisPrecision(value, axisPrecision) {
    const v = Math.trunc(readNumber(value))
    if (axisPrecision === 0)
        return roundHalfUp(v)
    if (axisPrecision === 2)
        return roundHalfUp(v / 10) * 10
    return roundHalfUp(v / 5) * 5
}

function __turnAxis(a) {
    return a + 90 > 180 ? a - 90 : a + 90
}

// Transposition to plus cylinder on the unrounded values; a zero cylinder stays as it is.
function applyFinalRxCylinderNotation(s, c, a, cylinderNotation) {
    if (cylinderNotation === 1 && c !== 0)
        return { "S": s + c, "C": -c, "A": __turnAxis(a) }
    return { "S": s, "C": c, "A": a }
}

function applyKerAxisCylinderNotation(kCylinderDiopter, KCylinderAxis, cylinderNotation) {
    if (cylinderNotation === 1 && kCylinderDiopter !== 0)
        return { "KCylinderAxis": __turnAxis(KCylinderAxis), "kCylDiopter": -kCylinderDiopter }
    return { "KCylinderAxis": KCylinderAxis, "kCylDiopter": kCylinderDiopter }
}

// (n - 1) x 1000 of the keratometric index n by option; any other option is 1.3375.
function keratometricConstant(keratometryIndex) {
    switch (keratometryIndex) {
    case 0: return 331.5
    case 1: return 332
    case 2: return 336
    case 4: return 338
    default: return 337.5
    }
}

function applyKerIndexNotation(value, keratometryIndex) {
    return keratometricConstant(keratometryIndex) / readNumber(value)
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

// The displayed refraction of a row under the options, or null when the row lacks s, c or a.
function displayedRefraction(row, diopterPrecision, axisPrecision, cylinderNotation) {
    if (!row || row.s === undefined || row.c === undefined || row.a === undefined)
        return null
    const t = applyFinalRxCylinderNotation(readNumber(row.s), readNumber(row.c), readNumber(row.a),
                                           cylinderNotation)
    return { "s": applyDiopterPrecision(t.S, diopterPrecision), "c": applyDiopterPrecision(t.C, diopterPrecision),
             "a": applyAxisPrecision(t.A, axisPrecision), "se": applyDiopterPrecision(row.se, diopterPrecision) }
}

const __keratometryKeys = ["k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]

// The displayed keratometry, never rounded, or null when the row is not a keratometry one.
function displayedKeratometry(row, deviceModel, keratometryIndex, cylinderNotation) {
    if (!deviceModel || !row)
        return null
    for (const key of __keratometryKeys) {
        if (row[key] === undefined)
            return null
    }
    const k1 = applyKerIndexNotation(row.k1Mm, keratometryIndex)
    const k2 = applyKerIndexNotation(row.k2Mm, keratometryIndex)
    const t = applyKerAxisCylinderNotation(k1 - k2, readNumber(row.kCylAxis), cylinderNotation)
    return { "k1Diopter": k1, "k2Diopter": k2, "kAvgDiopter": applyKerIndexNotation(row.kAvgMm, keratometryIndex),
             "kCylDiopter": t.kCylDiopter, "kCylAxis": t.KCylinderAxis, "k1Mm": readNumber(row.k1Mm),
             "k2Mm": readNumber(row.k2Mm), "kAvgMm": readNumber(row.kAvgMm), "k1Axis": readNumber(row.k1Axis),
             "k2Axis": readNumber(row.k2Axis) }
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

// Two decimals, an exact half of the stored value away from zero, never "-0.00".
function twoDecimals(value) {
    const text = Number(value).toFixed(2)
    return text === "-0.00" ? "0.00" : text
}

// The exam diameter of the card in the body: the spot size at single precision to two decimals.
function examDiameterBody(spotSize) {
    return Number(twoDecimals(Math.fround(readNumber(spotSize))))
}

function examDiameterPopUp(spotSize) {
    return readNumber(spotSize)
}

// The four texts of the refraction card.
function refractionTexts(s, c, a, se) {
    return { "s": twoDecimals(s) + " D", "c": twoDecimals(c) + " D", "se": twoDecimals(se) + " D ",
             "a": c === 0 ? "-" : String(a) + "\u00BA" }
}

function pupilText(value) {
    return (value === 0 ? " - " : twoDecimals(value)) + " mm"
}

// An axis as the keratometry card receives it: the whole degrees, 0 for a non-finite value.
function axisInput(value) {
    const v = Number(value)
    return isFinite(v) ? Math.trunc(v) | 0 : 0
}

// The seven rows of the keratometry card: [name, valueDiopters, bar, valueMm].
function keratometryRows(k) {
    const power = v => twoDecimals(v) + " D  "
    const radius = v => " " + twoDecimals(v) + " mm"
    const axis = v => String(v) + "\u00BA"
    return [["K1", power(k.k1Diopter), "/", radius(k.k1Mm)], ["A1", axis(k.k1Axis), " ", " "],
            ["K2", power(k.k2Diopter), "/", radius(k.k2Mm)], ["A2", axis(k.k2Axis), " ", " "],
            ["Km", power(k.kAvgDiopter), "/", radius(k.kAvgMm)],
            ["KCyl", twoDecimals(k.kCylDiopter) + " D", " ", " "],
            ["ACyl", k.kCylDiopter === 0 ? "-" : axis(k.kCylAxis), " ", " "]]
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
