.pragma library
.import "../../../global/VersionRules.js" as VersionRules
.import ZenvaraOne.Cpp.Extensions 1.0 as Cpp

// What the results panel's cards read of a result row: the value texts and copy text of a card,
// the subjective prism the screening takes, the series key, dates and ages. The rows themselves
// are grouped, ordered, stepped by the display options and given their screening metrics in C++
// (the results' controller, with the rounding the files use).

// ---------------------------------------------------------------------------------------------
// Reading values

// One object for every call: a literal in the function would make a new one at each, and the
// cards and the rules call this for every value of every row.
var __decimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/

// A decimal number from a number or its text; NaN for anything else (empty text, null, words).
function toNumber(value) {
    if (typeof value === "number")
        return value
    if (typeof value !== "string")
        return NaN
    const text = value.trim()
    if (!__decimal.test(text))
        return NaN
    return parseFloat(text)
}

function __int(value) {
    if (typeof value === "number")
        return Math.trunc(value)
    return parseInt(value, 10)
}

// The row at `index` as a plain object of its fields.
function rowObject(list, index) {
    const row = list.get(index)
    const copy = {}
    for (const key in row) {
        const value = row[key]
        if (typeof value !== "function" && key !== "objectName")
            copy[key] = value
    }
    return copy
}

// ---------------------------------------------------------------------------------------------
// Screening input of a series

// The subjective prism of an eye: row 5 of the 8-row prescription model; 0 when it is no number.
function subjectivePrism(subjectiveRefraction, eye) {
    if (!subjectiveRefraction || subjectiveRefraction.count <= 5)
        return 0
    const value = toNumber(subjectiveRefraction.get(5)[eye])
    return isNaN(value) ? 0 : value
}

// ---------------------------------------------------------------------------------------------
// Result series

function seriesKey(patientId, serialNumber, resetIndex) {
    return String(patientId) + "_" + String(serialNumber) + "_" + String(resetIndex)
}

// "yyyy-MM-dd HH:mm[:ss]" to "dd/MM/yyyy HH:mm[:ss]"; other text comes back unchanged.
function convertToDisplay(isoStr) {
    const text = isoStr === undefined || isoStr === null ? "" : String(isoStr)
    const blank = text.indexOf(" ")
    const date = blank < 0 ? text : text.slice(0, blank)
    const parts = date.split("-")
    if (parts.length !== 3)
        return text
    return parts[2] + "/" + parts[1] + "/" + parts[0] + (blank < 0 ? "" : " " + text.slice(blank + 1))
}

// The months the screening evaluates with, by the back end's one age rule: whole calendar
// months reached on `today` (a month counts once its day is reached); a missing, unreadable,
// non-existent or future birthday, or an age under one month, is an unknown age, 60 months.
// The birthday is "dd/MM/yyyy" as the patient form writes it, or an ISO date.
function getPatientAgeMonths(birthdayStr, today) {
    const unknown = 60
    const now = today instanceof Date ? today : new Date()
    const text = (birthdayStr === undefined || birthdayStr === null) ? "" : String(birthdayStr).trim()
    let day, month, year
    const iso = text.match(/^(\d{4})-(\d{2})-(\d{2})$/)
    if (iso) {
        year = parseInt(iso[1], 10); month = parseInt(iso[2], 10); day = parseInt(iso[3], 10)
    } else {
        const parts = text.split("/").map(function (p) { return p.trim() })
        if (parts.length !== 3 || !parts.every(function (p) { return /^[+-]?\d+$/.test(p) }))
            return unknown
        day = parseInt(parts[0], 10); month = parseInt(parts[1], 10); year = parseInt(parts[2], 10)
    }
    const born = new Date(2000, 0, 1)
    born.setFullYear(year, month - 1, day)
    if (year === 0 || born.getFullYear() !== year || born.getMonth() !== month - 1 || born.getDate() !== day)
        return unknown
    const ty = now.getFullYear(), tm = now.getMonth() + 1, td = now.getDate()
    if (year > ty || (year === ty && (month > tm || (month === tm && day > td))))
        return unknown
    let months = (ty - year) * 12 + (tm - month)
    if (td < day)
        --months
    return months >= 1 ? months : unknown
}

// ---------------------------------------------------------------------------------------------
// Result cards

// Width of a date group holding n cards in its wider row; a series without valid results is
// as wide as one card, the empty card it draws.
function groupWidth(nRightTests, nLeftTests, cardWidth) {
    const n = Math.max(__int(nRightTests) || 0, __int(nLeftTests) || 0, 1)
    return n * (cardWidth + 15) + n * (-5) + 30
}

// The fields of a card (or of any row-like object) that the result's description reads.
var __describedKeys = ["serialNumber", "measureMode", "kErrorType", "s", "c", "a", "se", "k1Mm", "k2Mm", "kAvgMm",
                       "k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]

// What the card's result shows and how each value reads (the C++ ShownResult, as every page and
// file has it); the card's values are already stepped by the display options.
function described(card) {
    const row = {}
    for (const key of __describedKeys) {
        const value = card[key]
        if (value !== undefined && value !== null)
            row[key] = value
    }
    return Cpp.ShownResult.describe(row, { "keratometryUnit": card.keratometryMm ? 0 : 1 })
}

function eyeLabel(eye, eyeNotation, texts) {
    if (eyeNotation === 0)
        return texts.PatientRecord[eye] || ""
    return eye === "OD" ? texts.Settings.R : texts.Settings.L
}

// The cards an eye's row shows: its valid results, then its failed measurements.
function cardCount(nTests, failed) {
    return (__int(nTests) || 0) + (Array.isArray(failed) ? failed.length : 0)
}

// The card title in its three parts: the eye label, the word for a test and the count.
function cardTitleParts(eye, test, nTests, eyeNotation, texts) {
    return { "eye": eyeLabel(eye, eyeNotation, texts), "word": texts.PatientRecord.Test, "count": test + "/" + nTests }
}

// The title of those parts with `word` in place of theirs (the word shortened to make room).
function joinCardTitle(parts, word) {
    return parts.eye + " " + word + " " + parts.count
}

function cardTitle(eye, test, nTests, eyeNotation, texts) {
    const parts = cardTitleParts(eye, test, nTests, eyeNotation, texts)
    return joinCardTitle(parts, parts.word)
}

// "HH:mm" of a date "<date> HH:mm:ss"; "" without a time.
function timeText(date) {
    const piece = String(date === undefined || date === null ? "" : date).split(" ")[1]
    if (piece === undefined)
        return ""
    return piece.split(":").slice(0, 2).join(":")
}

// The date part of a date-time, shown as it stands.
function dateText(date) {
    const text = String(date === undefined || date === null ? "" : date)
    const blank = text.indexOf(" ")
    return blank < 0 ? text : text.slice(0, blank)
}

// The text key of a keratometry error code; "" for a code without a text.
function keratometryErrorKey(code) {
    const keys = { 1: "KeraError1", 2: "KeraError2", 3: "KeraError3", 4: "KeraError2",
                   5: "KeraError3", 6: "KeraError3", 7: "KeraError4", 8: "KeraError5" }
    return keys[code] || ""
}

function keratometryErrorText(code, texts) {
    const key = keratometryErrorKey(code)
    return key === "" ? "" : (texts.PatientRecord[key] || "")
}

// The card's value lines: four refraction lines, then seven keratometry lines; each
// { key, value }, the value "-" for what the result does not have.
function cardLines(card, texts) {
    const t = texts.PatientRecord
    const v = described(card).texts
    return [
        { "key": t.Sph, "value": v.s }, { "key": t.Cyl, "value": v.c }, { "key": t.Axis, "value": v.a },
        { "key": t.SE, "value": v.se }, { "key": t.K1, "value": v.k1 }, { "key": t.A1, "value": v.a1 },
        { "key": t.K2, "value": v.k2 }, { "key": t.A2, "value": v.a2 }, { "key": t.Kmean, "value": v.km },
        { "key": t.Cyl, "value": v.kc }, { "key": t.Axis, "value": v.ka }
    ]
}

// The copy text of a card as lines: title, date, refraction, then on a card that shows
// keratometry its lines or the error text; each value as the card reads it.
function copyLines(card, texts, keratometryErrorMessage) {
    const rule = "----------------------"
    const cardValues = cardLines(card, texts)
    const line = function (i) { return cardValues[i].key + ": " + cardValues[i].value }
    const lines = [rule, cardTitle(card.eye, card.test, card.nTests, card.eyeNotation, texts), String(card.date),
                   line(0), line(1), line(2), line(3), rule]
    if (card.keratometry !== true)
        return lines
    if (card.kErrorType !== 0) {
        lines.push(keratometryErrorMessage === undefined ? "" : String(keratometryErrorMessage))
    } else {
        for (let i = 4; i < cardValues.length; ++i)
            lines.push(line(i))
    }
    lines.push(rule)
    return lines
}

function copyText(card, texts, keratometryErrorMessage) {
    return copyLines(card, texts, keratometryErrorMessage).join("\n")
}

// The detailed results exist for the keratometry model's measurements (serial numbers
// beginning with "K") taken with software 6.0.0 or later.
function isVersionValid(softwareVersion) {
    return VersionRules.isVersionAtLeast(softwareVersion, "6.0.0")
}

function isKeratometryModel(serialNumber) {
    return Cpp.ShownResult.isKeratometryModel(serialNumber === undefined || serialNumber === null ? "" : String(serialNumber))
}

function showsDetailedResults(serialNumber, versionValid) {
    return versionValid === true && isKeratometryModel(serialNumber)
}

// What a card without the detailed-results button says in its place: the model has none
// (no "K" serial number), or its software is older than 6.0.0. Beside the screening button
// (`narrow`) only a few words fit: that there are none.
function noDetailedResultsText(serialNumber, versionValid, texts, narrow) {
    if (showsDetailedResults(serialNumber, versionValid))
        return ""
    const record = texts || {}
    if (narrow === true && record.NoDetailedResultsShort)
        return record.NoDetailedResultsShort
    return (isKeratometryModel(serialNumber) ? record.NoDetailedResultsSoftware : record.NoDetailedResultsModel) || ""
}

// Screening shows on a card only when it is switched on, the result can be screened and some
// active category has an active risk factor.
function screeningShown(card) {
    return card.screeningEnabled === true && card.screeningAvailable === true
        && card.hasActiveCategories === true && card.hasActiveRiskFactors === true
}

// Red only for a result that failed its evaluation while screening shows.
function borderColor(card) {
    const result = card.screeningResult
    if (!screeningShown(card) || result === undefined || result === null)
        return "transparent"
    return result.passed === false ? "red" : "transparent"
}

function screeningPassed(card) {
    const result = card.screeningResult
    return screeningShown(card) && result !== undefined && result !== null && result.passed === true
}
