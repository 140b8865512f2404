.pragma library
.import "../../components/PDFReport/PDFReportRules.js" as Report

// The decisions of the connected device page that need no page: time stamps for the patient
// database, the study-ID suggestions, the study-ID change rule and the report request's
// arguments. List functions take anything with count and get()
// (list models) and return plain values; the page turns them into list models.

// The study ID of the suggestion row that creates a patient (the panel shows its label in the
// interface language).
var createPatientRow = "Create patient"

function __text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// "", "-" and "--" (what the study-ID input shows without an ID) all mean no study ID.
function isEmptyId(id) {
    const text = __text(id).trim()
    return text === "" || text === "-" || text === "--"
}

// A device time stamp "yyyy-MM-dd HH:mm:ss" as the patient database keeps it, "dd/MM/yyyy HH:mm".
// Anything that is no text, or empty, comes back unchanged; a date without a time keeps only
// the turned date, so the counter call is still made (and matches nothing).
function formatTimestamp(timestamp) {
    if (typeof timestamp !== "string" || timestamp.length === 0)
        return timestamp
    const blank = timestamp.indexOf(" ")
    const date = (blank < 0 ? timestamp : timestamp.slice(0, blank)).split("-")
    const time = blank < 0 ? [] : timestamp.slice(blank + 1).split(":")
    if (date.length !== 3)
        return timestamp
    const day = date[2] + "/" + date[1] + "/" + date[0]
    if (time.length < 2)
        return day
    return day + " " + time[0] + ":" + time[1]
}

// The suggestion rows for the typed text: the create row first, then every patient whose
// study ID or name holds the text (ignoring case), in the given order (newest first).
// The rows are shared between calls over the same list and frozen.
function filterPatients(patients, text) {
    const needle = __text(text).toLowerCase()
    const rows = [{ "StudyId": createPatientRow, "PatientName": "" }]
    const index = __patientIndex(Array.isArray(patients) ? patients : [])
    for (let i = 0; i < index.rows.length; ++i) {
        if (needle.length === 0 || index.ids[i].indexOf(needle) >= 0 || index.names[i].indexOf(needle) >= 0)
            rows.push(index.rows[i])
    }
    return rows
}

// The suggestion rows of the patient list last filtered and their lower-case texts, so a
// keystroke only searches: the page hands the same list on every keystroke until it reloads
// the patients (a new list).
var __indexed = null
var __index = null

function __patientIndex(list) {
    if (list === __indexed && __index.rows.length === list.length)
        return __index
    const index = { "rows": [], "ids": [], "names": [] }
    for (let i = 0; i < list.length; ++i) {
        const p = list[i] || {}
        const row = Object.freeze({ "StudyId": __text(p.StudyId), "PatientName": __text(p.PatientName) })
        index.rows.push(row)
        index.ids.push(row.StudyId.toLowerCase())
        index.names.push(row.PatientName.toLowerCase())
    }
    __indexed = list
    __index = index
    return index
}

// What a study-ID edit does, before anything is stored. `index` -1: editing finished with
// `typed`; 0: the create row; n >= 1: the known patient `newId`. `exists(id)` asks the database.
// Answers {action, text}: "keep" (put `text` back into the input, store nothing), "empty"
// (empty-ID message), "change" or "ask" (reassign question first) with `target` (the ID to
// tie, "" for a generated one) and `create` (make the patient).
function studyIdDecision(current, typed, newId, index, exists) {
    const chosen = index >= 1 ? __text(newId) : __text(typed)
    const typedText = __text(typed)
    const currentEmpty = isEmptyId(current)
    let changes
    if (index >= 1)
        changes = chosen !== __text(current)
    else
        changes = isEmptyId(typedText) || typedText !== __text(current)
    if (!changes)
        return { "action": "keep", "text": chosen }
    if (index >= 1 ? chosen.length === 0 : (index === -1 && isEmptyId(typedText)))
        return { "action": "empty", "text": chosen }
    // A new ID ended with Return (or by leaving the input) does what the create row does.
    let target = chosen
    let create = false
    if (index <= 0) {
        if (isEmptyId(typedText)) {
            target = ""
            create = true
        } else if (!exists(typedText)) {
            create = true
        }
    }
    return { "action": currentEmpty ? "change" : "ask", "text": chosen, "target": target, "create": create }
}

// The rows of a prescription model as the update calls take them: {OD, OS, Bino} each, "" for
// a missing value.
function prescriptionArray(model) {
    const rows = []
    for (let i = 0; model && i < model.count; ++i) {
        const row = model.get(i)
        rows.push({ "OD": __text(row.OD), "OS": __text(row.OS), "Bino": __text(row.Bino) })
    }
    return rows
}

function conditionArray(model) {
    const rows = []
    for (let i = 0; model && i < model.count; ++i) {
        const row = model.get(i)
        rows.push({ "key": __text(row.key), "checked": row.checked === true })
    }
    return rows
}

// The wizard's 1-based positions, counted over the groups it saw when it opened, as the row
// identities (eye, dateTime, resultNumber) they stood for; null for no choice or a position
// beyond the lists.
function selectionIdentity(resultsGrouped, eye, position) {
    if (!(position > 0))
        return null
    let n = position
    const groups = Array.isArray(resultsGrouped) ? resultsGrouped : []
    for (const group of groups) {
        // The positions count the rows the wizard offered.
        const rows = Report.candidateRows(eye === "OS" ? group.leftResults : group.rightResults)
        if (n <= rows.length) {
            const row = rows[n - 1]
            return { "eye": eye, "dateTime": __text(row.dateTime), "resultNumber": row.resultNumber }
        }
        n -= rows.length
    }
    return null
}

// The index in `list` of the row with that identity, -1 when it is gone.
function findRow(list, identity) {
    if (!identity || !list)
        return -1
    for (let i = 0; i < list.count; ++i) {
        const row = list.get(i)
        if (__text(row.dateTime) === identity.dateTime && row.resultNumber === identity.resultNumber)
            return i
    }
    return -1
}

// The fields of the record held as list models, each with the rows it is written as.
const __rowFields = { "eyeHealthConditions": conditionArray, "subjectiveRefraction": prescriptionArray,
                      "currentGlasses": prescriptionArray }

// A field's value with a list model (or an array) as its plain rows; any other value as it is.
function __plain(key, value) {
    const convert = __rowFields[key]
    return convert === undefined || Array.isArray(value) ? value : convert(value)
}

// A field's value as MainController.updatePatientField takes it under its key: the conditions
// and the prescriptions as plain rows, the flag as "1" or "0", the texts and the maps as they are.
function writtenValue(key, value) {
    if (typeof value === "boolean")
        return value ? "1" : "0"
    return __plain(key, value)
}

// The patient record a report request carries: the page's patient fields (patientFields form)
// by the same names, the conditions and the two prescriptions (list models or arrays) as plain rows.
function reportPatient(fields) {
    const patient = {}
    for (const key in fields)
        patient[key] = __plain(key, fields[key])
    for (const key in __rowFields)
        patient[key] = __plain(key, fields[key])
    return patient
}

// The request map of MainController.generatePdfReport: the patient record, the two chosen rows
// ({} for none), the VA and cylinder notations and the wizard's choice (its sections by key, the
// subjective refraction switch and the outputs) by the choice's own names.
function reportRequest(patientFields, selectedOD, selectedOS, vaNotation, cylinderNotation, choice) {
    const request = { "patient": reportPatient(patientFields), "selectedOD": selectedOD, "selectedOS": selectedOS,
                      "vaNotation": vaNotation, "cylinderNotation": cylinderNotation }
    for (const key in choice) {
        if (key !== "odSelection" && key !== "osSelection")
            request[key] = choice[key]
    }
    return request
}

// The counter calls of a request, left eye first: [eye, row] pairs of the chosen rows.
function counterOrder(selectedOD, selectedOS) {
    const calls = []
    if (selectedOS && Object.keys(selectedOS).length > 0)
        calls.push(["OS", selectedOS])
    if (selectedOD && Object.keys(selectedOD).length > 0)
        calls.push(["OD", selectedOD])
    return calls
}

// Top bar: two columns on a Large screen, one otherwise; one column adds a 25 px line.
function barColumns(screenType, largeType) {
    return screenType === largeType ? 2 : 1
}

function barHeight(columns, minHeight) {
    return columns === 2 ? minHeight : minHeight + 25
}

// ---------------------------------------------------------------------------------------------
// Device record

var __textFields = ["s", "c", "a", "se", "spotSize"]
var __numberDefaults = ["kErrorType", "k1Mm", "k2Mm", "k1Diopter", "k2Diopter", "k1Axis", "k2Axis", "kAvgMm",
                        "kAvgDiopter", "kCylDiopter", "kCylAxis", "kPupilSize", "kPupilSizeMax", "kPupilSizeMin",
                        "kPupilSizeSTD", "distance", "measureMode"]
for (let z = 3; z <= 20; ++z)
    __textFields.push("zk" + z)

// Completes a row in place: absent measurement fields take their defaults, the text fields
// become decimal text ("0" for absent or null).
function normalizeResultEntry(entry) {
    for (const key of __numberDefaults) {
        if (!(key in entry))
            entry[key] = 0
    }
    if (!("softwareVersion" in entry))
        entry.softwareVersion = ""
    if (!("isFoggingResult" in entry))
        entry.isFoggingResult = false
    for (const key of __textFields) {
        const value = entry[key]
        entry[key] = value === undefined || value === null ? "0" : String(value)
    }
    return entry
}

// Whether two JSON values hold the same content, whatever the order of their members: the
// device and the application's file list a configuration's members in different orders.
function sameJson(a, b) {
    if (a === b)
        return true
    if (a === null || b === null || typeof a !== "object" || typeof b !== "object")
        return false
    if (Array.isArray(a) !== Array.isArray(b))
        return false
    if (Array.isArray(a))
        return a.length === b.length && a.every((value, i) => sameJson(value, b[i]))
    const keys = Object.keys(a)
    if (keys.length !== Object.keys(b).length)
        return false
    return keys.every(key => Object.prototype.hasOwnProperty.call(b, key) && sameJson(a[key], b[key]))
}

// Below this firmware the device answers no database requests: its results cannot be copied.
const copyFirmwareVersion = "8.1.0"

function tooOldToCopy(softwareVersion, isVersionAtLeast) {
    const version = String(softwareVersion || "")
    return version.length > 0 && version !== "0.0.0" && !isVersionAtLeast(version, copyFirmwareVersion)
}

// The device's results are copied (its firmware is known and answers database requests).
function copiesResults(softwareVersion, isVersionAtLeast) {
    const version = String(softwareVersion || "")
    return version.length > 0 && version !== "0.0.0" && isVersionAtLeast(version, copyFirmwareVersion)
}
