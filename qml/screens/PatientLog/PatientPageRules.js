.pragma library

// The decisions of the patient page of the patient log that differ from the connected page's:
// stored date-times as sort keys and the study-ID rename of a patient record. The page's result
// series come from its PatientResultsController, the rest from ResultRows.js and
// ConnectedPageRules.js.

function __text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// "dd/MM/yyyy HH:mm[:ss]" as "yyyy-MM-dd HH:mm[:ss]": every piece copied as it stands, so the
// fixed-width stored form sorts by time as text.
function convertToIso(datetimeStr) {
    const pieces = __text(datetimeStr).split(" ")
    const date = pieces[0].split("/")
    const time = pieces.length > 1 ? pieces[1] : ""
    return __text(date[2]) + "-" + __text(date[1]) + "-" + __text(date[0]) + " " + time
}

// The reverse of convertToIso.
function convertToDisplay(isoStr) {
    const pieces = __text(isoStr).split(" ")
    const date = pieces[0].split("-")
    const time = pieces.length > 1 ? pieces[1] : ""
    return __text(date[2]) + "/" + __text(date[1]) + "/" + __text(date[0]) + " " + time
}

// A rename of the open patient (Patients tab): "same" (nothing), "duplicate" (another patient
// has the ID), "empty" (no ID) or "rename". The duplicate test comes first.
function renameDecision(currentId, newId, exists, isEmptyId) {
    if (__text(newId) === __text(currentId))
        return "same"
    if (exists(__text(newId)))
        return "duplicate"
    if (isEmptyId(newId))
        return "empty"
    return "rename"
}
