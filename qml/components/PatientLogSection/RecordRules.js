.pragma library

// Rules of the patient log's records list that need no item: row keys, the cutting of cell
// texts, the column widths, the typed date fields and the selection over a list of rows.

// Key of a result series: patient number, serial number and reset index ("12|K0815|3").
function recordKey(patientId, serialNumber, resetIndex) {
    return String(patientId) + "|" + String(serialNumber) + "|" + String(resetIndex)
}

// A row of the records model; `unnamed` stands in for a missing name (arrived records show "-").
function modelRow(record, textColor, unnamed, hidden) {
    return {
        "patientId": Number(record.patientId) || 0,
        "patientName": record.patientName ? String(record.patientName) : (unnamed || ""),
        "date": record.date ? String(record.date) : "",
        "resetIndex": Number(record.resetIndex) || 0,
        "serialNumber": record.serialNumber ? String(record.serialNumber) : "",
        "studyID": record.studyID ? String(record.studyID) : "",
        "textColor": textColor,
        "checked": false,
        "screeningPassed": false,
        "hidden": hidden === true
    }
}

// The model rows of one query answer, coloured by `isConnected`. Built here rather than in the
// page: a library function's global lookups skip the QML scopes.
function modelRows(records, connectedColor, otherColor, hidden) {
    const n = records ? records.length : 0
    const rows = new Array(n)
    for (let i = 0; i < n; ++i) {
        const r = records[i]
        rows[i] = modelRow(r, r.isConnected === true ? connectedColor : otherColor, "", hidden)
    }
    return rows
}

// The set of the rows' record keys ({key: true}).
function keySet(rows) {
    const keys = {}
    const n = rows ? rows.length : 0
    for (let i = 0; i < n; ++i)
        keys[recordKey(rows[i].patientId, rows[i].serialNumber, rows[i].resetIndex)] = true
    return keys
}

// What a screening run knows a row by: the series on the Results tab, the study ID on the
// Patients tab (every patient row shares the series key there).
function runKey(row, resultsTab) {
    if (!row)
        return ""
    return resultsTab ? recordKey(row.patientId, row.serialNumber, row.resetIndex) : String(row.studyID)
}

// Character limits of cut texts: [sizeText3, sizeText4].
function sizeText3(large) { return large ? 26 : 10 }
function sizeText4(large) { return large ? 16 : 7 }

function __text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// A text longer than `limit` characters becomes its first `limit` characters and "...".
function cutText(value, limit) {
    const text = __text(value)
    return text.length > limit ? text.substring(0, limit) + "..." : text
}

// A date longer than `limit` characters keeps `limit` - 2 of them before the "...".
function cutDate(value, limit) {
    const text = __text(value)
    return text.length > limit ? text.substring(0, Math.max(0, limit - 2)) + "..." : text
}

// The device's patient number, at least four digits ("0007").
function deviceIdText(patientId) {
    let text = __text(patientId)
    while (text.length < 4)
        text = "0" + text
    return text
}

// The Log's columns, left to right, the one description its header, its rows and their widths
// read. A column shows where each of its flags that is given holds: `patients` (the Patients
// tab), `screening` (screening on), `popUp` (a row of the add-result dialog). Its row cell is
// "<key>Cell", its header cell "<key>Header" with the caption `caption` (group and text of the
// language database); `addsPatient`: the caption is the add-patient button.
const columns = [
    { "key": "serial", "patients": false, "screening": false, "caption": ["PatientLog", "SerialNo"] },
    { "key": "patientStudy", "patients": true, "caption": ["PatientLog", "Patient"], "addsPatient": true },
    { "key": "deviceId", "patients": false, "caption": ["PatientLog", "DeviceID"] },
    { "key": "screening", "screening": true, "caption": ["Screening", "Screening"] },
    { "key": "name", "patients": true, "caption": ["PatientLog", "Name"] },
    { "key": "date", "caption": ["PatientLog", "Date"] },
    { "key": "resultStudy", "patients": false, "popUp": false, "caption": ["PatientLog", "Patient"] }
]

function columnShown(column, patientsTab, screeningEnabled, popUp) {
    const holds = (flag, value) => flag === undefined || flag === (value === true)
    return holds(column.patients, patientsTab) && holds(column.screening, screeningEnabled)
        && holds(column.popUp, popUp)
}

// The shown columns by key (true), for a row's cells.
function shownColumns(patientsTab, screeningEnabled, popUp) {
    const shown = {}
    for (const c of columns) {
        if (columnShown(c, patientsTab, screeningEnabled, popUp))
            shown[c.key] = true
    }
    return shown
}

function columnCount(patientsTab, screeningEnabled, popUp) {
    return Object.keys(shownColumns(patientsTab, screeningEnabled, popUp)).length
}

function columnCaption(column, texts) {
    return texts[column.caption[0]][column.caption[1]]
}

// Width of one column: the width less the check column, shared by the columns.
function columnWidth(width, checkWidth, patientsTab, screeningEnabled, popUp) {
    return Math.max(0, width - checkWidth) / columnCount(patientsTab, screeningEnabled, popUp)
}

// The digits of a typed date (at most 8) and the text the field shows for them.
function formatDateDigits(text) {
    const digits = __text(text).replace(/[^0-9]/g, "").substring(0, 8)
    let formatted = digits
    if (digits.length > 6)
        formatted = digits.substring(0, 4) + "-" + digits.substring(4, 6) + "-" + digits.substring(6)
    else if (digits.length > 4)
        formatted = digits.substring(0, 4) + "-" + digits.substring(4)
    return { "digits": digits, "formatted": formatted }
}

function isLeapYear(year) {
    return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0
}

// A "yyyy-MM-dd" date of the calendar; any four-digit year.
function isValidDate(dateStr) {
    const text = __text(dateStr)
    if (text.length !== 10)
        return false
    const parts = text.split("-")
    if (parts.length !== 3)
        return false
    for (const p of parts) {
        if (!/^[0-9]+$/.test(p))
            return false
    }
    const year = parseInt(parts[0], 10), month = parseInt(parts[1], 10), day = parseInt(parts[2], 10)
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false
    const lengths = [31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    return day <= lengths[month - 1]
}

// A date typed day first, as the rows show it ("15/01/2024", "15.01.2024", "1-2-2024"): the
// day and month of one or two digits, the year of four.
const __dayFirstPattern = /^([0-9]{1,2})[\/.\-]([0-9]{1,2})[\/.\-]([0-9]{4})$/

// An entry is read day first once one or two digits are followed by a separator; otherwise its
// digits are the field's own year-first form.
function __isDayFirst(text) {
    return /^[0-9]{1,2}[\/.\-]/.test(text)
}

function __twoDigits(text) {
    return text.length < 2 ? "0" + text : text
}

// The "yyyy-MM-dd" form of a whole day-first date, "" when the text is none.
function dayFirstDate(text) {
    const m = __dayFirstPattern.exec(__text(text))
    if (!m)
        return ""
    const iso = m[3] + "-" + __twoDigits(m[2]) + "-" + __twoDigits(m[1])
    return isValidDate(iso) ? iso : ""
}

// One edit of a date field: the text to show and the bound it applies, `undefined` when the
// entry is partial or no date (the bound then keeps its value). A day-first entry stays as
// typed (digits and separators, at most 10); digits alone are shown as "yyyy-MM-dd".
function dateEdit(text) {
    const t = __text(text).trim()
    if (__isDayFirst(t)) {
        const kept = t.replace(/[^0-9\/.\-]/g, "").substring(0, 10)
        const iso = dayFirstDate(kept)
        return { "text": kept, "bound": iso !== "" ? iso : undefined }
    }
    const f = formatDateDigits(t)
    let bound = undefined
    if (f.digits.length === 0)
        bound = ""
    else if (f.digits.length === 8 && isValidDate(f.formatted))
        bound = f.formatted
    return { "text": f.formatted, "bound": bound }
}

// A field's warning state while it is typed in: a whole entry that is no date.
function dateWarning(text) {
    const t = __text(text)
    if (__isDayFirst(t))
        return (__dayFirstPattern.test(t) || t.length >= 10) && dayFirstDate(t) === ""
    return t.length === 10 && !isValidDate(t)
}

// Once the edit ends (Return, the focus gone): an entry left that names no date is refused.
function dateRefused(text) {
    const t = __text(text)
    return t.trim() !== "" && dateEdit(t).bound === undefined
}

// Whether a check-box click with these modifiers extends a range from the anchor.
function isRangeClick(modifiers, anchor, index, shiftFlag) {
    return (modifiers & shiftFlag) !== 0 && anchor >= 0 && anchor !== index
}

// Whether any of the four filters differs from its neutral value.
function hasFilter(snFilter, dateFrom, dateTo, passFilter) {
    return snFilter !== "" || dateFrom !== "" || dateTo !== "" || passFilter !== "all"
}

// The row's visibility under a pass filter.
function hiddenByPassFilter(passFilter, passed) {
    if (passFilter === "pass")
        return !passed
    if (passFilter === "fail")
        return passed
    return false
}

function passFilterFromIndex(index) {
    return index === 0 ? "all" : (index === 1 ? "pass" : "fail")
}

function passFilterIndex(filter) {
    return filter === "all" ? 0 : (filter === "pass" ? 1 : 2)
}

// The serial combo's entry for a serial filter (0: "All", also for a serial no longer offered).
function serialIndex(serialNumbers, snFilter) {
    if (snFilter === "")
        return 0
    return 1 + serialNumbers.indexOf(snFilter)
}

// The half width of compact row 1 and the date width of compact row 2.
function halfWidth(width) {
    return Math.floor((width - 10) / 2)
}

function dateWidth(width, hasReset, resetWidth) {
    return hasReset ? Math.floor((width - 2 * 10 - resetWidth) / 2) : Math.floor((width - 10) / 2)
}

// The header's line on the device's records that could not be stored: "" when there are none.
// `texts` is the PatientLog table (RecordsRefusedOne, RecordsRefused, each with %1).
function refusedRecordsText(count, texts) {
    const n = Number(count) || 0
    if (!(n > 0) || !texts)
        return ""
    const text = n === 1 ? texts.RecordsRefusedOne : texts.RecordsRefused
    return text ? String(text).replace("%1", String(n)) : ""
}

// The results still lacking frames, once no copy runs: while the device is connected its copy
// tries again by itself, otherwise the next connection resumes it. The count in the singular for
// one. `texts` is the PatientLog table.
function lackingFramesText(count, connected, texts) {
    const n = Number(count) || 0
    if (!(n > 0) || !texts)
        return ""
    const text = connected ? (n === 1 ? texts.SyncLackingRetryOne : texts.SyncLackingRetry)
                           : (n === 1 ? texts.SyncLackingOne : texts.SyncLacking)
    return text ? String(text).replace("%1", String(n)) : ""
}

// The header's copy status: the database error (named when the disk is full or another program
// holds the database), a copy running, none finished yet, or the last one. `progress` is
// MainController.syncProgress, `problem` MainController.databaseProblem, `texts`
// HvLanguage.translatedText.
function statusText(error, syncing, lastSync, progress, problem, texts) {
    if (!texts)
        return ""
    const messages = texts.Messages || {}
    const log = texts.PatientLog || {}
    if (error) {
        if (progress && progress.diskFull === true && messages.SyncDiskFullMsg)
            return messages.SyncDiskFullMsg
        if (problem && problem.cause === "inUse" && messages.DbInUseMsg)
            return messages.DbInUseMsg
        return messages.SyncingWarning1 || ""
    }
    if (syncing)
        return log.Syncing || ""
    return String(lastSync || "").length === 0 ? log.NoSyncedYet || "" : log.LastSync || ""
}

// What an empty records list says: that its rows are still being read, that nothing matches the
// search or filters, or that the log holds nothing yet. `texts` is the PatientLog table.
function emptyListText(reading, filtered, texts) {
    if (!texts)
        return ""
    if (reading)
        return texts.LoadingRecords || ""
    return filtered ? texts.NoMatchingRecords : texts.NoRecords
}

// The list's position after Page Up (direction -1) or Page Down (+1): a view's height less a row,
// so that the row at the edge stays in sight, within the list's ends.
function pageScrollY(direction, contentY, originY, contentHeight, height, rowHeight) {
    const step = Math.max(rowHeight, height - rowHeight)
    const last = originY + Math.max(0, contentHeight - height)
    return Math.min(last, Math.max(originY, contentY + direction * step))
}
