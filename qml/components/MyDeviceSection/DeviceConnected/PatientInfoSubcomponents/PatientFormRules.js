.pragma library

// Rules of the patient panel's forms that need no item: empty markers, the shortened text of
// a click-to-edit field, the age, the calendar and the markup of the suggestion rows.

// "", "-" and "--" mean "no value"; the comparison is strict, so "---" or a blank is a value.
function isEmptyMarker(value) {
    return value === "" || value === "-" || value === "--"
}

// What a click-to-edit field shows: "--" for a marker, the whole text while it is edited,
// else its first `sizeText` characters followed by "..." when it is longer.
function displayText(fullText, editing, sizeText) {
    if (isEmptyMarker(fullText))
        return "--"
    const text = String(fullText === undefined || fullText === null ? "" : fullText)
    if (editing)
        return text
    return text.length > sizeText ? text.slice(0, sizeText) + "..." : text
}

function isEmptyField(value) {
    return isEmptyMarker(value)
}

// Every own value of the object is a marker; an object without keys is empty.
function isEmptyVar(object) {
    if (object === null || object === undefined)
        return true
    for (const key of Object.keys(object)) {
        if (!isEmptyField(object[key]))
            return false
    }
    return true
}

// No element of the conditions model is ticked.
function isEmptyModel(model) {
    if (!model)
        return true
    for (let i = 0; i < model.count; ++i) {
        if (model.get(i).checked === true)
            return false
    }
    return true
}

function isEmptyEyeHealth(vaUncorrected, conditions, otherConditions, correctionGiven) {
    return isEmptyVar(vaUncorrected) && isEmptyModel(conditions) && isEmptyField(otherConditions) && !correctionGiven
}

// The parts of a stored birthday as the row shows them: day, month and year, "" for a
// missing part.
function birthdayParts(birthday) {
    if (birthday === "" || birthday === undefined || birthday === null)
        return ["", "", ""]
    const parts = String(birthday).split("/")
    return [parts[0] || "", parts.length > 1 ? parts[1] : "", parts.length > 2 ? parts[2] : ""]
}

// The whole years from a "day/month/year" text to `today`: -1 unless there are exactly three
// parts, 0 when a part has no leading digits. Years 0 to 99 stand for 1900 to 1999 and
// out-of-range days and months carry over, as the calendar date does.
function getAge(birthday, today) {
    const parts = String(birthday === undefined || birthday === null ? "" : birthday).split("/")
    if (parts.length !== 3)
        return -1
    const day = parseInt(parts[0], 10)
    const month = parseInt(parts[1], 10)
    const year = parseInt(parts[2], 10)
    if (isNaN(day) || isNaN(month) || isNaN(year))
        return 0
    const birth = new Date(year, month - 1, day)
    let age = today.getFullYear() - birth.getFullYear()
    const m = today.getMonth() - birth.getMonth()
    if (m < 0 || (m === 0 && today.getDate() < birth.getDate()))
        age -= 1
    return age
}

function ageText(birthday, today) {
    return "(" + (birthday === "" ? "--" : String(getAge(birthday, today))) + ")"
}

// Days of a month of the Gregorian calendar.
function getDaysInMonth(month, year) {
    if (month === 4 || month === 6 || month === 9 || month === 11)
        return 30
    if (month === 2)
        return ((year % 4 === 0 && year % 100 !== 0) || year % 400 === 0) ? 29 : 28
    return 31
}

// What the birthday menu stores from the texts of its three boxes: { date: [d, m, y] } with the
// parts as typed (an untouched given part stays as it was), three empty texts when every box
// is empty, else { refusal } naming why the date is refused: "incomplete" (a part missing),
// "impossible" (a part out of range or a day the month lacks, or a year before 1900) or
// "future" (after today).
function birthdayEntry(day, month, year, today) {
    const parts = [day, month, year].map(p => (p === undefined || p === null ? "" : String(p)))
    const filled = parts.filter(p => p !== "").length
    if (filled === 0)
        return { "date": ["", "", ""] }
    if (filled !== 3)
        return { "refusal": "incomplete" }
    if (!parts.every(p => /^[0-9]+$/.test(p)))
        return { "refusal": "impossible" }
    const d = parseInt(parts[0], 10)
    const m = parseInt(parts[1], 10)
    const y = parseInt(parts[2], 10)
    if (m < 1 || m > 12 || y < 1900 || d < 1 || d > getDaysInMonth(m, y))
        return { "refusal": "impossible" }
    const todayKey = today.getFullYear() * 10000 + (today.getMonth() + 1) * 100 + today.getDate()
    if (y * 10000 + m * 100 + d > todayKey)
        return { "refusal": "future" }
    return { "date": parts }
}

// The word the birthday menu shows for a refusal of birthdayEntry; "" for none.
function birthdayRefusalText(refusal, texts) {
    const keys = { "incomplete": "BirthdayIncomplete", "impossible": "BirthdayImpossible", "future": "BirthdayInFuture" }
    return keys[refusal] !== undefined && texts ? texts[keys[refusal]] || "" : ""
}

// The birthday text the form reports for a date of the menu: "" when a part is missing.
function joinBirthday(day, month, year) {
    if (day === "" || month === "" || year === "")
        return ""
    return day + "/" + month + "/" + year
}

// The shown gender: its translation when the value is a text of the table, else the stored
// text itself; the placeholder when there is none.
function genderText(gender, table, placeholder) {
    if (gender === "")
        return placeholder
    if (table && Object.prototype.hasOwnProperty.call(table, gender) && typeof table[gender] === "string")
        return table[gender]
    return gender
}

function escapeHtml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
}

// Styled-text markup of one suggestion row text: every occurrence of `search` (ignoring case)
// in bold, the whole text in bold for the create row (index 0). Matching runs on the raw text
// and every segment is escaped, so typed tags stay literal.
function highlightMatch(text, search, index) {
    if (text === undefined || text === null || text === "")
        return text
    const raw = String(text)
    if (index === 0)
        return "<b>" + escapeHtml(raw) + "</b>"
    if (search === undefined || search === null || search === "")
        return escapeHtml(raw)
    const needle = String(search).toLowerCase()
    const haystack = raw.toLowerCase()
    // Lower-casing keeps the length of the texts people type; where it does not, fall back to
    // a case-sensitive scan on the raw text so that offsets stay right.
    const folded = haystack.length === raw.length && needle.length === String(search).length
    const source = folded ? haystack : raw
    const wanted = folded ? needle : String(search)
    let result = ""
    let from = 0
    for (;;) {
        const at = source.indexOf(wanted, from)
        if (at < 0)
            break
        result += escapeHtml(raw.slice(from, at)) + "<b>" + escapeHtml(raw.slice(at, at + wanted.length)) + "</b>"
        from = at + wanted.length
    }
    return result + escapeHtml(raw.slice(from))
}

// The text of the ocular conditions button: the ticked conditions' names in list order, or the
// "Select" prompt when none is ticked.
function chosenConditionsText(rows, texts) {
    const names = []
    for (const row of rows || []) {
        if (row && row.checked) {
            const name = texts ? texts[row.key] : ""
            names.push(name ? String(name) : String(row.key))
        }
    }
    return names.length > 0 ? names.join(", ") : String(texts && texts.Select ? texts.Select : "")
}
