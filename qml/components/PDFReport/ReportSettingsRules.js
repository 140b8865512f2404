.pragma library
.import "../../global/EntryRules.js" as Entry

// The pure rules of the report settings screen: the length cuts of its texts, the threshold
// field's length and value, and the logo's file name.

// As many characters as the report header holds at its smallest text size, wide letters and
// ideographs included; the tool tips of the fields name these numbers.
var storeNameLimit = 40
var storeAddressLimit = 90
var messageLimit = 100

// The first `limit` UTF-16 units of `text`: a paste or a keystroke past the limit keeps the start.
function cut(text, limit) {
    const s = String(text)
    return s.length > limit ? s.substring(0, limit) : s
}

// Four characters take every threshold below 10 (9.99), five those from 10 on (10.05, 99.99).
// An empty text and one that reads as no number count as below 10.
function thresholdMaxLength(text) {
    const s = Entry.decimalText(text)
    const n = Number(s)
    return s.length > 0 && isFinite(n) && n >= 10 ? 5 : 4
}

// The text the field keeps: cut to its length until the cut text fits its own length
// (05.55 reads below 10 and so keeps 05.5).
function cutThreshold(text) {
    let s = String(text)
    while (s.length > thresholdMaxLength(s))
        s = s.substring(0, thresholdMaxLength(s))
    return s
}

// Whether one more character fits the field's length after `text`.
function thresholdTakesKey(text) {
    return String(text).length < thresholdMaxLength(text)
}

// The threshold of the field's text (the engine's conversion: "" gives 0, "." no number).
function thresholdValue(text) {
    return Number(String(text))
}

// What the threshold field takes: up to two digits before and two after the point, a decimal
// comma read as the point; incomplete ones ("", "5.") as the engine converts them.
var THRESHOLD_PATTERN = /^\d{0,2}(\.\d{0,2})?$/

// The threshold of a typed text, null for one the field cannot read ("-0,25", "1,5,0").
function thresholdEntry(text) {
    const t = Entry.readNumber(text, THRESHOLD_PATTERN)
    return t === null ? null : thresholdValue(t)
}

function isFiniteThreshold(text) {
    return isFinite(thresholdValue(text))
}

// A stored threshold as the field shows it, in its shortest form (2.0 as 2, 0.75 as 0.75).
function thresholdText(value) {
    const n = Number(value)
    return isFinite(n) ? String(n) : ""
}

// The name shown for a logo: the last segment of its path or URL, a URL's escapes decoded.
function logoFileName(dir) {
    const s = String(dir === undefined || dir === null ? "" : dir)
    const name = s.substring(s.lastIndexOf("/") + 1)
    if (!/^file:/i.test(s))
        return name
    try {
        return decodeURIComponent(name)
    } catch (e) {
        return name
    }
}
