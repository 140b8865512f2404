.pragma library

// Rules of the prescription forms and their value fields that need no item: reading and
// rounding diopters, the spherical equivalent, the visual-acuity notations and what each
// field accepts.

// The number a text starts with (leading blanks, sign, fraction and exponent read as the
// usual floating-point reading does); 0 when it starts with none.
function parseValue(value) {
    const n = parseFloat(String(value === undefined || value === null ? "" : value))
    return isNaN(n) ? 0 : n
}

// The diopter field's own reading: "-" when the text starts with no number.
function parseDiopter(value) {
    const n = parseFloat(String(value === undefined || value === null ? "" : value))
    return isNaN(n) ? "-" : n
}

function isMissing(value) {
    return value === "" || value === "-" || value === undefined || value === null
}

// The first comma becomes a point (a value handed in may carry one; typed entries are read by
// global/EntryRules.js).
function normaliseComma(text) {
    return String(text).replace(",", ".")
}

// Halves away from zero: 2.5 gives 3, -2.5 gives -3.
function roundAwayFromZero(x) {
    return x >= 0 ? Math.floor(x + 0.5) : Math.ceil(x - 0.5)
}

// Fixed-point text without a minus sign on zero.
function __fixed(x, decimals) {
    const text = x.toFixed(decimals)
    return Number(text) === 0 ? (0).toFixed(decimals) : text
}

// A stored power as the field shows it: a positive one with its sign, as the result cards
// and the report write it ("+1.00"); zero, negative, "" and "-" as they are.
function shownDiopter(text) {
    const value = String(text === undefined || text === null ? "" : text)
    const n = parseFloat(normaliseComma(value))
    return !isNaN(n) && n > 0 && value.charAt(0) !== "+" ? "+" + value : value
}

// The largest quarter the diopter field can hold: its pattern takes two integer digits.
const diopterLimit = 99.75

// A finished diopter or prism text: the nearest quarter (an exact half toward +infinity),
// kept within the field's range, with two decimals; "" and "-" stay as they are.
function roundQuarter(text) {
    if (text === "" || text === "-")
        return text
    const n = parseDiopter(text)
    if (n === "-")
        return text
    let q = Math.floor(n * 4 + 0.5) / 4
    q = Math.max(-diopterLimit, Math.min(diopterLimit, q))
    return __fixed(q, 2)
}

// Accepted diopter texts: "", or a sign, one or two digits and up to two decimals.
const diopterPattern = /^$|^-?(?:[0-9]{1,2})(?:\.[0-9]{1,2})?$/

function diopterAccepted(text) {
    return diopterPattern.test(String(text))
}

// Accepted axis texts: "", or 0 to 180 without a leading zero.
const axisPattern = /^$|^([1-9]?[0-9]|1[0-7][0-9]|180)$/

function axisAccepted(text) {
    return axisPattern.test(String(text))
}

// The text reads as the number zero ("0.00", "-0").
function readsZero(text) {
    const n = parseFloat(String(text))
    return !isNaN(n) && n === 0
}

// Sphere plus half the cylinder to the nearest quarter, halves away from zero; "" when the
// eye has neither.
function computeSE(sphere, cylinder) {
    if (isMissing(sphere) && isMissing(cylinder))
        return ""
    const se = parseValue(sphere) + parseValue(cylinder) / 2
    return __fixed(roundAwayFromZero(se * 4) / 4, 2)
}

// True when every row holds "-" under OD and under OS (Bino is not looked at).
function isEmptyTable(model) {
    if (!model)
        return true
    for (let i = 0; i < model.count; ++i) {
        const row = model.get(i)
        if (row.OD !== "-" || row.OS !== "-")
            return false
    }
    return true
}

// Whether a typed cylinder is written in the other notation than the one the results follow
// (0 minus cylinder, 1 plus cylinder): a plus cylinder beside minus-cylinder results, or the
// other way round. The prescriptions are kept as typed, so only then does the page need to say
// so. `tables` are prescription tables (row 1 the cylinder, one role per eye).
function cylinderNotationDiffers(cylinderNotation, tables) {
    const plus = cylinderNotation === 1
    for (const model of tables || []) {
        if (!model || model.count < 2)
            continue
        const row = model.get(1)
        for (const eye of ["OD", "OS"]) {
            const n = parseFloat(normaliseComma(row[eye] === undefined || row[eye] === null ? "" : row[eye]))
            if (!isNaN(n) && n !== 0 && (n > 0) !== plus)
                return true
        }
    }
    return false
}

// What a cell of a table shows: "" for no rows or "-", else the stored text.
function cellValue(model, row, role) {
    if (!model || model.count <= row)
        return ""
    const value = model.get(row)[role]
    if (value === undefined || value === null || value === "-")
        return ""
    return String(value)
}

// ---- Visual acuity

const Notation = { "Decimal": 0, "LogMAR": 1, "SnellenFeet": 2, "SnellenMetres": 3 }

function __notation(vaNotation) {
    return vaNotation === 0 || vaNotation === 1 || vaNotation === 2 ? vaNotation : 3
}

// Text of x with `decimals` decimals, an exact half away from zero; a negative value keeps
// its sign even where it shows as zero, an exact zero has none.
function formatDecimals(x, decimals) {
    const p = Math.pow(10, decimals)
    const a = Math.abs(x)
    const scaled = Number((a * p).toPrecision(12))
    const text = (Math.floor(scaled + 0.5) / p).toFixed(decimals)
    return x < 0 ? "-" + text : text
}

function logMARToDecimal(logMAR) {
    return Math.pow(10, -logMAR)
}

function decimalToSnellen(numeratorSnellen, decimal) {
    return decimal > 0 ? numeratorSnellen / decimal : null
}

function logMARToSnellen(numeratorSnellen, logMAR) {
    return decimalToSnellen(numeratorSnellen, logMARToDecimal(logMAR))
}

function snellenToDecimal(numeratorSnellen, denominatorSnellen) {
    return denominatorSnellen !== 0 ? numeratorSnellen / denominatorSnellen : null
}

function snellenToLogMAR(numeratorSnellen, denominatorSnellen) {
    const decimal = snellenToDecimal(numeratorSnellen, denominatorSnellen)
    return decimal !== null && decimal > 0 ? -Math.log10(decimal) : null
}

function decimalToLogMAR(decimal) {
    return decimal > 0 ? -Math.log10(decimal) : null
}

// The prefix before the value: "20/" in feet, "6/" in metres.
function vaPrefix(vaNotation) {
    const n = __notation(vaNotation)
    return n === 2 ? "20/" : (n === 3 ? "6/" : "")
}

// The notation's name beside a decimal or logMAR field while it is typed in, which the value
// alone does not tell apart; the Snellen fields show their prefix instead.
function vaNotationName(vaNotation, texts) {
    const n = __notation(vaNotation)
    const record = texts && texts.PatientRecord ? texts.PatientRecord : {}
    return n === 0 ? (record.Decimal || "") : (n === 1 ? (record.LogMAR || "") : "")
}

// Why an acuity entry was refused: the range its notation reads.
function vaRefusalText(vaNotation, texts) {
    const record = texts && texts.PatientRecord ? texts.PatientRecord : {}
    const keys = ["VaRefusedDecimal", "VaRefusedLogMAR", "VaRefusedFeet", "VaRefusedMetres"]
    return record[keys[__notation(vaNotation)]] || ""
}

// What the field shows for a stored logMAR value.
function vaShown(vaLogMAR, vaNotation) {
    if (isMissing(vaLogMAR))
        return ""
    const l = parseFloat(String(vaLogMAR))
    if (isNaN(l))
        return ""
    switch (__notation(vaNotation)) {
    case 0:
        return formatDecimals(logMARToDecimal(l), 2)
    case 1:
        return formatDecimals(l, 2)
    case 2:
        return formatDecimals(logMARToSnellen(20, l), 0)
    default:
        return formatDecimals(logMARToSnellen(6, l), 0)
    }
}

// Patterns of the notations; the metres rule as a pattern of the same kind.
const vaPatterns = [
    /^$|^(?:0(?:\.(?:0[1-9]|[1-9]\d?)?)|1(?:\.(?:\d{0,2})?)?|2(?:\.(?:0{0,2})?)?)$/,
    /^$|^(?:-0(?:\.(?:30?)?)?|-0(?:\.(?:[0-2]\d?)?)?|0(?:\.(?:\d{0,2})?)?|1(?:\.(?:\d{0,2})?)?|2(?:\.(?:0{0,2})?)?)$/,
    /^$|^(?:1[0-9]|[2-9][0-9]|[1-9][0-9]{2}|1[0-9]{3}|2000)$/,
    /^$|^(?:[3-9]|[1-9][0-9]|[1-5][0-9]{2}|600)$/
]

// The validator's pattern of a notation, as text for a RegularExpressionValidator.
function vaPatternSource(vaNotation) {
    return vaPatterns[__notation(vaNotation)].source
}

// A whole accepted entry: its pattern matches, and a decimal entry is above 0 ("0." is not
// an acuity; its logMAR would be infinite).
function vaAccepted(text, vaNotation) {
    const n = __notation(vaNotation)
    const t = String(text)
    if (!vaPatterns[n].test(t))
        return false
    return n !== 0 || t === "" || parseFloat(t) > 0
}

// An accepted entry as the logMAR text handed on (four decimals), "" for an empty one.
function vaToLogMAR(text, vaNotation) {
    const t = String(text)
    if (t === "")
        return ""
    const x = parseFloat(t)
    let l
    switch (__notation(vaNotation)) {
    case 0:
        l = decimalToLogMAR(x)
        break
    case 1:
        l = x
        break
    case 2:
        l = snellenToLogMAR(20, x)
        break
    default:
        l = snellenToLogMAR(6, x)
    }
    if (l === null || isNaN(l) || !isFinite(l))
        return ""
    return l === 0 ? "0.0000" : formatDecimals(l, 4)
}
