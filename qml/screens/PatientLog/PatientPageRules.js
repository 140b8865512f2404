.pragma library
.import ZenvaraOne.Cpp.Extensions 1.0 as Cpp

// The decisions of the patient page of the patient log that differ from the connected page's:
// stored date-times as sort keys, the study-ID rename of a patient record, what a load groups
// and what a report, an unlink and the settings' answers carry. The page's result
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

// A study ID as the page keeps it: "-" and "" mark no patient.
function plainStudyId(id) {
    const text = __text(id)
    return text === "-" ? "" : text
}

// A series of the keratometry model among those loaded: the page then offers its units.
function anyKeratometrySeries(series) {
    return (series || []).some(s => s && s.serialNumber !== undefined && s.serialNumber !== null
                                    && Cpp.ShownResult.isKeratometryModel(String(s.serialNumber)))
}

// The keys {patientId, serialNumber, resetIndex} of the loaded series, newest first.
function seriesKeys(series) {
    const keys = []
    for (let i = series.length - 1; i >= 0; --i) {
        const s = series[i] || {}
        const serial = s.serialNumber === undefined || s.serialNumber === null ? "" : String(s.serialNumber)
        keys.push({ "patientId": Number(s.patientId), "serialNumber": serial, "resetIndex": Number(s.resetIndex) })
    }
    return keys
}

// What the results are grouped with (the controller's `page`), and the same as text, which
// tells whether a grouping made with other options must be redone.
function groupingPage(display, deviceModel, prismOD, prismOS) {
    return {
        "diopterPrecision": display.diopterPrecision, "axisPrecision": display.axisPrecision,
        "cylinderNotation": display.cylinderNotation, "keratometryIndex": display.keratometryIndex,
        "deviceModel": deviceModel, "prismOD": prismOD, "prismOS": prismOS
    }
}

function groupingSignature(page) {
    return JSON.stringify([page.diopterPrecision, page.axisPrecision, page.cylinderNotation, page.keratometryIndex,
                           page.deviceModel, page.prismOD, page.prismOS])
}

// The series an unassign detaches, [patientId, serialNumber, resetIndex]: the marker's, or the
// page's own for a Results record's header, which names none.
function unassignSeries(marked, own) {
    const serial = marked[1]
    if (serial === undefined || serial === null || String(serial) === "")
        return own
    return [Number(marked[0]), String(serial), Number(marked[2])]
}
