.pragma library

// Pure rules of the report wizard: which measurements and sections can be chosen, the labels,
// the proposed file names and the order of the save dialogs.

// The report sections in the order the wizard lists them; everything else finds a section by its
// key (the report reads the same keys).
var sectionKeys = ["PatientReportMenu.PatientInfo", "PatientReportMenu.Refraction", "PatientReportMenu.Keratometry",
                   "PatientReportMenu.VisualAc", "DetailedResults.WavefrontMaps", "DetailedResults.ZernikeCoefs",
                   "Screening.Screening"]
var refractionSection = "PatientReportMenu.Refraction"

// The ticks of a section list (a list model or an array of rows {key, checked}) as the report
// request's sections: section key -> ticked.
function sectionChoice(rows) {
    const sections = {}
    const count = rows ? (rows.count !== undefined ? rows.count : rows.length) : 0
    for (let i = 0; i < count; ++i) {
        const row = rows.get ? rows.get(i) : rows[i]
        sections[String(row.key)] = row.checked === true
    }
    return sections
}

// The wizard's choice: the measurement positions chosen (1-based, 0 for none), the subjective
// refraction switch, the sections by key and the outputs of the last step (its page total aside).
function reportChoice(odSelection, osSelection, useSubjRefr, sections, outputs) {
    const choice = { "odSelection": odSelection, "osSelection": osSelection, "useSubjRefr": useSubjRefr === true,
                     "sections": sections }
    for (const key in outputs) {
        if (key !== "pageCount")
            choice[key] = outputs[key]
    }
    return choice
}

// A prescription value that was not entered (an untouched form field stores an empty text).
function isMissing(value) {
    return value === null || value === undefined || String(value).trim() === "" || String(value).trim() === "-"
}

// Whether the subjective refraction can replace the autorefraction: a sphere for at least one
// of `eyes` (both when not given: the eyes whose measurement was chosen), and an axis for every
// cylinder other than "0.00". Values compare as texts, so a bare 0 cylinder needs an axis too.
// `rows`: the first three rows (sphere, cylinder, axis) as {OD, OS}.
function checkSubj(rows, eyes) {
    if (!rows || rows.length < 3)
        return false
    const sphere = rows[0] || {}
    const cylinder = rows[1] || {}
    const axis = rows[2] || {}
    const asked = eyes === undefined || eyes === null ? ["OD", "OS"] : eyes
    if (!asked.some(eye => !isMissing(sphere[eye])))
        return false
    for (const eye of ["OD", "OS"]) {
        if (!isMissing(cylinder[eye]) && cylinder[eye] !== "0.00" && isMissing(axis[eye]))
            return false
    }
    return true
}

// Whether a result row may go into a report or an export: the copied results only. A record the
// copy refused (its row marked "notCopied") shows on the device page as not copied and is
// offered nowhere, so none of its values is printed.
function isCandidate(row) {
    return row !== undefined && row !== null && row.notCopied !== true
}

// The candidate rows among the first `n` rows of `rows` (a list model or an array), in order;
// all of them when `n` is undefined.
function candidateRows(rows, n) {
    const out = []
    if (!rows)
        return out
    const count = rows.count !== undefined ? rows.count : (rows.length || 0)
    const limit = n === undefined ? count : Math.min(count, Number(n) || 0)
    for (let i = 0; i < limit; ++i) {
        const row = rows.get ? rows.get(i) : rows[i]
        if (isCandidate(row))
            out.push(row)
    }
    return out
}

// The label of a measurement row: "Test k/n", a line break and the date and time.
function measurementText(testWord, k, n, dateTime) {
    return (testWord || "") + " " + k + "/" + n + "\n" + (dateTime === undefined || dateTime === null ? "" : dateTime)
}

// The row label as the selection step shows it: the text without its last word (the time).
function rowLabel(text) {
    const parts = String(text === undefined || text === null ? "" : text).split(" ")
    parts.pop()
    return parts.join(" ")
}

// The 1-based position of the last ticked row, 0 when none is ticked.
function lastChecked(checkedList) {
    let position = 0
    for (let i = 0; i < checkedList.length; ++i) {
        if (checkedList[i])
            position = i + 1
    }
    return position
}

// Next goes on only while a measurement of either eye is ticked.
function nextOpen(odChecked, osChecked) {
    return odChecked.some(c => c) || osChecked.some(c => c)
}

function __mode(item) {
    return Number(item.measureMode)
}

// Which sections the chosen measurements (null when an eye has none), the study ID and the
// screening switch allow: section key -> allowed.
function availability(od, os, studyId, screeningEnabled, useSubjRefr) {
    const eyes = [od, os].filter(item => item !== null && item !== undefined)
    const any = test => eyes.some(test)
    const refraction = any(item => __mode(item) !== 2)
    // Keratometry and aberrometry come from the keratometry model alone ("K" serial numbers).
    const keratometryModel = item => {
        const serial = item.serialNumber === undefined || item.serialNumber === null ? "" : String(item.serialNumber)
        return serial.length > 0 && serial.charAt(0) === "K"
    }
    const keratometry = any(item => keratometryModel(item) && __mode(item) !== 1 && Number(item.kErrorType) === 0)
    const aberrometry = any(item => keratometryModel(item) && __mode(item) !== 2)
    const patientInfo = ["", "-", "--"].indexOf(studyId === undefined || studyId === null ? "" : String(studyId)) < 0
    const screening = !!screeningEnabled && !useSubjRefr
    return {
        "PatientReportMenu.PatientInfo": patientInfo,
        "PatientReportMenu.Refraction": refraction,
        "PatientReportMenu.Keratometry": keratometry,
        "PatientReportMenu.VisualAc": refraction,
        "DetailedResults.WavefrontMaps": aberrometry,
        "DetailedResults.ZernikeCoefs": aberrometry,
        "Screening.Screening": screening
    }
}

// The section's label from the translation tables; the key's last segment while that text is
// missing or empty.
function sectionLabel(translatedText, key) {
    if (key === undefined || key === null || key === "")
        return ""
    const segments = String(key).split(".")
    let value = translatedText
    for (const segment of segments) {
        if (value !== undefined && value !== null && typeof value === "object" && value[segment] !== undefined)
            value = value[segment]
        else
            value = undefined
    }
    if (typeof value === "string" && value.length > 0)
        return value
    return segments[segments.length - 1]
}

// The study ID as it can stand in a file name: reserved and control characters, the leading run
// of dots and blanks (a hidden file once the save dialog trims the name) and the trailing one
// become "_". Blanks are every character a trim takes away: the Unicode spaces, U+FEFF, U+0085.
function fileSafeStudyId(studyId) {
    let text = studyId === undefined || studyId === null ? "" : String(studyId)
    text = text.replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, "_")
    text = text.replace(/^[.\s\u0085]+/, run => "_".repeat(run.length))
    return text.replace(/[.\s\u0085]+$/, run => "_".repeat(run.length))
}

// What a disk takes for one file name, in UTF-8 bytes, and for a whole path.
var maxFileNameBytes = 255
var maxPathBytes = 4095
// Room every proposed name keeps after its base name: "_page_", a page number and ".jpg".
var __endingBytes = "_page_9999.jpg".length

function utf8Length(text) {
    let bytes = 0
    for (const c of String(text)) {
        const code = c.codePointAt(0)
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4
    }
    return bytes
}

// The text cut to at most `maxBytes` UTF-8 bytes, never inside a character.
function cutToBytes(text, maxBytes) {
    let out = ""
    let bytes = 0
    for (const c of String(text)) {
        const size = utf8Length(c)
        if (bytes + size > maxBytes)
            break
        out += c
        bytes += size
    }
    return out
}

// A file name as a message shows it: a very long one keeps its start and its end.
function shownFileName(urlOrPath) {
    const name = fileName(urlOrPath)
    const chars = Array.from(name)
    return chars.length <= 60 ? name : chars.slice(0, 40).join("") + "…" + chars.slice(-16).join("")
}

// A chosen file (URL or path) the disk would refuse: a name longer than it takes, or a path.
function nameRefused(urlOrPath) {
    const text = String(urlOrPath === undefined || urlOrPath === null ? "" : urlOrPath)
    let path = text
    try {
        path = text.indexOf("://") > 0 ? decodeURIComponent(text.replace(/^file:\/\//, "")) : text
    } catch (e) {
        path = text
    }
    return utf8Length(fileName(urlOrPath)) > maxFileNameBytes || utf8Length(path) > maxPathBytes
}

function __two(n) {
    return (n < 10 ? "0" : "") + n
}

// Base name of every proposed file: study ID, "_" and the date as MM-DD-YYYY.
// Whose report it is, for its file names: the study ID, or for a record without a patient
// (study ID "-" or none) the device's patient number as the results pages name it.
function reportOwner(studyId, deviceText, patientId) {
    const id = studyId === undefined || studyId === null ? "" : String(studyId)
    if (id !== "-" && id.trim() !== "")
        return id
    let digits = String(Number(patientId) || 0)
    while (digits.length < 4)
        digits = "0" + digits
    return String(deviceText || "") + " " + digits
}

// A long study ID is cut so that every name made of the base name fits on a disk.
function baseName(studyId, date) {
    const day = "_" + __two(date.getMonth() + 1) + "-" + __two(date.getDate()) + "-" + date.getFullYear()
    const id = studyId === undefined || studyId === null ? "" : String(studyId)
    return fileSafeStudyId(cutToBytes(id, maxFileNameBytes - __endingBytes - utf8Length(day))) + day
}

// The JPG page files in a chosen folder (a URL or a path), page 1 first.
function jpgPagePaths(folder, base, count) {
    const text = String(folder === undefined || folder === null ? "" : folder)
    const isUrl = /^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(text) && text.indexOf("://") > 0
    const paths = []
    for (let page = 1; page <= count; ++page) {
        const name = base + "_page_" + page + ".jpg"
        paths.push(text + "/" + (isUrl ? encodeURIComponent(name) : name))
    }
    return paths
}

// The last segment of a URL or path, for showing a file name.
function fileName(urlOrPath) {
    const text = String(urlOrPath === undefined || urlOrPath === null ? "" : urlOrPath)
    const name = text.slice(text.lastIndexOf("/") + 1)
    try {
        return text.indexOf("://") > 0 ? decodeURIComponent(name) : name
    } catch (e) {
        return name
    }
}

// The section ticks of a new report by key: what can be shown, as the last report had it (ticked
// when that report did not offer the section). Refraction is always part of the report.
function sectionTicks(available, remembered) {
    const ticks = {}
    const last = remembered && typeof remembered === "object" ? remembered : {}
    for (const key of sectionKeys)
        ticks[key] = !!available[key] && (key === refractionSection || last[key] !== false)
    return ticks
}

// What a generated report keeps for the next one: the ticks of the sections it offered (those it
// could not show keep their earlier tick) and its five format boxes.
function keptChoices(earlier, sections, formats) {
    const kept = {}
    const before = earlier && earlier.sections ? earlier.sections : {}
    for (const key in before)
        kept[key] = before[key]
    for (const s of sections) {
        if (s.valid)
            kept[s.key] = !!s.checked
    }
    return { "sections": kept, "formats": formats }
}

// The name the JPG pages start with: the chosen PDF's name without its ".pdf", else `fallback`.
function pageBaseName(pdfUrlOrPath, fallback) {
    const name = cutToBytes(fileName(pdfUrlOrPath).replace(/\.pdf$/i, ""), maxFileNameBytes - __endingBytes)
    return name.trim() !== "" ? name : String(fallback)
}

// The destinations a save chain asks for, in order: "pdf", "jpgFolder" or "jpgPages", "dicom".
// On macOS and Android the PDF destination comes first whatever is checked, and the JPG
// destinations are asked also for a DICOM file that carries the pages.
function chainSteps(platformOs, pdf, jpg, dicom, jpgInDicom) {
    const steps = []
    if (platformOs === "android" || platformOs === "osx") {
        steps.push("pdf")
        if (jpg || (dicom && jpgInDicom))
            steps.push(platformOs === "android" ? "jpgPages" : "jpgFolder")
    } else {
        if (pdf)
            steps.push("pdf")
        if (jpg)
            steps.push("jpgFolder")
    }
    if (dicom)
        steps.push("dicom")
    return steps
}

// A copy of a list model's row (or of any object) as a plain object.
function plain(row) {
    const out = {}
    if (row === undefined || row === null)
        return out
    for (const key of Object.keys(row))
        out[key] = row[key]
    return out
}

// The file URL of a local folder, where the dialogs start.
function folderUrl(path) {
    const p = path === undefined || path === null ? "" : String(path).replace(/\\/g, "/")
    if (p.charAt(0) === "/")
        return "file://" + p
    return "file:///" + p
}

// The causes of a DICOM step that stopped before writing, as the application words them.
var __dicomCauses = [
    { "prefix": "The report's PDF was not written, so no DICOM file was made", "id": "ReportDicomNoPdf" },
    { "prefix": "The report's JPG pages were not written, so no DICOM file was made", "id": "ReportDicomNoJpg" },
    { "prefix": "No eye measurement data available", "id": "ReportDicomNoData" }
]

// The tagged lines of a report job's outcome, each with the text that says it and whether it
// tells of a file on disk; the captured values fill %1, %2, ... in order.
var __outcomeLines = [
    { "re": /^\[PDF\] PDF file saved: (.+)$/, "id": "ReportPdfSaved", "saved": true },
    { "re": /^\[PDF\] JPG pages saved: (\d+) of (\d+); not saved: page (.+?) \((.*)\)$/, "id": "ReportJpgPartlySaved",
      "savedCount": true },
    { "re": /^\[PDF\] JPG pages saved: (\d+) of (\d+)$/, "id": "ReportJpgSaved", "savedCount": true },
    { "re": /^\[PDF\] Cannot save the PDF file: (.*) \((.*)\)$/, "id": "ReportPdfNotSaved" },
    { "re": /^\[PDF\] Cannot (?:create|start drawing|finish) the PDF file: (.*)$/, "id": "ReportPdfNotCreated" },
    { "re": /^\[PDF\] (?:The PDF file was not written|The report could not be written|Cannot start page \d+ of the PDF file)$/,
      "id": "ReportPdfNotWritten" },
    { "re": /^\[PDF\] (?:No JPG output paths provided|Not enough output paths provided: .*)$/, "id": "ReportJpgNoPaths" },
    { "re": /^\[DICOM\] DICOM file saved$/, "id": "ReportDicomSaved", "saved": true },
    { "re": /^\[DICOM\] The DICOM file could not be written$/, "id": "ReportDicomNotSaved" },
    { "re": /^\[DICOM\] The DICOM file could not be written: (.+)$/, "id": "ReportDicomNotSavedCause", "dicomCause": true }
]

// The causes a writer names in English, each said in the interface language.
var __causes = { "The disk is full": "DiskFullMsg" }

function __fill(text, values) {
    return text.replace(/%(\d)/g, function (whole, n) {
        var v = values[Number(n) - 1]
        return v === undefined ? whole : v
    })
}

// One line of the outcome in the interface language: { "text", "saved" }. A line the rules do
// not know, or a text the language lacks, shows as it came.
function outcomeLine(line, messages) {
    function text(id) {
        var value = messages ? messages[id] : undefined
        return typeof value === "string" && value.length > 0 ? value : ""
    }
    for (var i = 0; i < __outcomeLines.length; ++i) {
        var rule = __outcomeLines[i]
        var m = rule.re.exec(line)
        if (!m)
            continue
        var values = m.slice(1)
        var id = rule.id
        if (rule.dicomCause) {
            for (var c = 0; c < __dicomCauses.length; ++c) {
                if (values[0].indexOf(__dicomCauses[c].prefix) === 0) {
                    id = __dicomCauses[c].id
                    break
                }
            }
            // The writer's own preamble says no more than the line's text does.
            values[0] = values[0].replace(/^\[ERROR\] There was an error trying to generate DICOM: /, "")
        }
        for (var v = 0; v < values.length; ++v) {
            var cause = __causes.hasOwnProperty(values[v]) ? text(__causes[values[v]]) : ""
            if (cause)
                values[v] = cause
        }
        var saved = rule.saved === true || (rule.savedCount === true && Number(values[0]) > 0)
        var shown = text(id)
        return { "text": shown ? __fill(shown, values) : line, "saved": saved }
    }
    return { "text": line, "saved": false }
}

// The end page of a failed report job from the job's error (tagged lines, one a line):
// { "heading", "text" }. A job that left some of its files on disk says it was partly saved,
// not that nothing was made. `texts` is HvLanguage.translatedText.
function reportOutcome(error, texts) {
    var messages = texts ? texts.Messages : undefined
    var lines = String(error || "").split("\n")
    var shown = []
    var partly = false
    for (var i = 0; i < lines.length; ++i) {
        if (lines[i].length === 0)
            continue
        var l = outcomeLine(lines[i], messages)
        partly = partly || l.saved
        shown.push(l.text)
    }
    var heading = messages ? messages[partly ? "ReportPartlySavedMsg" : "PDFFailedMsg"] : undefined
    return { "heading": heading === undefined || heading === null ? "" : heading, "text": shown.join("\n"),
             "partlySaved": partly }
}
