.pragma library

// What the user types into the forms, read the same way by every field: numbers with a comma
// for their decimal point, and texts without the control characters that would make them show
// something other than they hold.

// ---- Numbers

// The characters a number field takes while it is typed in. The whole entry is read when it
// ends, so no keystroke is dropped in silence: "1,5,0" is refused there, never kept as 1.50.
// Full-width digits, signs and separators of a Japanese or Chinese input method count as theirs
// (written as characters: the validators hand the pattern to PCRE, which reads no \u escapes).
var NUMBER_CHARACTERS = /^[-0-9.,０-９，．－−]*$/

// The text with full-width digits, signs and separators and the minus sign U+2212 as ASCII.
function __asciiNumber(t) {
    let out = ""
    for (let i = 0; i < t.length; ++i) {
        const c = t.charCodeAt(i)
        if (c >= 0xFF10 && c <= 0xFF19)
            out += String.fromCharCode(0x30 + c - 0xFF10)
        else if (c === 0xFF0C)
            out += ","
        else if (c === 0xFF0E)
            out += "."
        else if (c === 0xFF0D || c === 0x2212)
            out += "-"
        else
            out += t[i]
    }
    return out
}

// The text with a comma read as the decimal point: German, French, Polish, ... keyboards give
// a comma, in every interface language. Only a text with a single separator changes; "1,5,0"
// stays as typed, for the field to refuse.
function decimalText(text) {
    const t = __asciiNumber(text === undefined || text === null ? "" : String(text))
    return /^[^.,]*,[^.,]*$/.test(t) ? t.replace(",", ".") : t
}

// The entry as `pattern` (anchored over the whole text) reads it: the text with its decimal
// comma as a point, or null when the field cannot read it.
function readNumber(text, pattern) {
    const t = decimalText(text)
    return pattern.test(t) ? t : null
}

// After a keystroke: a decimal comma becomes the point in the field itself (and a full-width
// character its ASCII one, of the same length), the cursor kept.
function showDecimalPoint(input) {
    const t = decimalText(input.text)
    if (t === input.text)
        return
    const cursor = input.cursorPosition
    input.text = t
    input.cursorPosition = cursor
}

// ---- Texts

// Control characters (C0, DEL, C1) and the format characters (Unicode category Cf: the
// direction marks, embeddings, overrides and isolates, the zero-width space, U+FEFF, ...): a name
// holding U+202E shows "Rita exe.pdf" for "Rita" U+202E "fdp.exe", one holding U+200B reads as a
// name it does not match. The zero-width joiner and non-joiner stay: they shape scripts.
// A multi-line field keeps its line feeds.
const __formatRanges = [
    [0x00AD, 0x00AD], [0x0600, 0x0605], [0x061C, 0x061C], [0x06DD, 0x06DD], [0x070F, 0x070F],
    [0x0890, 0x0891], [0x08E2, 0x08E2], [0x180E, 0x180E], [0x200B, 0x200B], [0x200E, 0x200F],
    [0x202A, 0x202E], [0x2060, 0x2064], [0x2066, 0x206F], [0xFEFF, 0xFEFF], [0xFFF9, 0xFFFB],
    [0x110BD, 0x110BD], [0x110CD, 0x110CD], [0x13430, 0x1343F], [0x1BCA0, 0x1BCA3],
    [0x1D173, 0x1D17A], [0xE0001, 0xE0001], [0xE0020, 0xE007F]
]

function __isLeftOut(code, keepLineFeeds) {
    if (code === 0x0A && keepLineFeeds)
        return false
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return true
    return __formatRanges.some(range => code >= range[0] && code <= range[1])
}

function cleanText(text, keepLineFeeds) {
    const t = text === undefined || text === null ? "" : String(text)
    let out = ""
    // By code point: the tag characters lie beyond U+FFFF.
    for (const c of t) {
        if (!__isLeftOut(c.codePointAt(0), keepLineFeeds === true))
            out += c
    }
    return out
}

// After a keystroke or a paste: what cleanText leaves out goes from the field, the cursor
// staying behind what was typed. True when something was left out, for the field's word.
function cleanInput(input, keepLineFeeds) {
    const t = String(input.text)
    const clean = cleanText(t, keepLineFeeds)
    if (clean === t)
        return false
    const cursor = cleanText(t.slice(0, input.cursorPosition), keepLineFeeds).length
    input.text = clean
    input.cursorPosition = Math.min(clean.length, cursor)
    return true
}
