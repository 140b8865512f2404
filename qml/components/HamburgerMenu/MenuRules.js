.pragma library
.import "../PDFReport/PDFReportRules.js" as Report

// Pure rules of the top-bar menu: which entries a host page offers, the heights of the page
// stack, the checks before the report wizard, the language index and the message looks.
// Enumerations come in as arguments (`E` is the ENUMS singleton), so the rules run anywhere.

// Entry keys, in the order of the entry list.
var entryKeys = ["pdfReport", "exportToText", "deleteRecord", "exportAll", "deleteAll", "unitDisplayOptions",
                 "dataProtectionPage", "signOut", "language", "screening"]

// The entries a host page shows, keyed as `entryKeys`. Any other page value offers sign-out and
// language only; no page offers the data protection entry.
function entries(page, E) {
    function one(list) {
        return list.indexOf(page) >= 0
    }
    return {
        "pdfReport": one([E.PATIENT_PAGE, E.CONNECTED_PAGE]),
        "exportToText": one([E.PATIENT_PAGE, E.CONNECTED_PAGE]),
        "deleteRecord": page === E.PATIENT_PAGE,
        "exportAll": page === E.RECORDS_PAGE,
        "deleteAll": page === E.RECORDS_PAGE,
        "unitDisplayOptions": one([E.PATIENT_PAGE, E.RECORDS_PAGE, E.DETAILED_RESULTS_PAGE]),
        "dataProtectionPage": false,
        "signOut": page !== E.LOGIN_PAGE,
        "language": true,
        "screening": one([E.PATIENT_PAGE, E.RECORDS_PAGE, E.CONNECTED_PAGE, E.SCREENING_RESULTS_PAGE])
    }
}

// Stack height while the entry list is on top.
function initialPageHeight(page, E) {
    switch (page) {
    case E.PATIENT_PAGE: return 410
    case E.RECORDS_PAGE: return 355
    case E.CONNECTED_PAGE: return 290
    case E.NOT_CONNECTED_PAGE: return 120
    case E.DETAILED_RESULTS_PAGE: return 180
    case E.SUPPORT_PAGE: return 120
    case E.LOGIN_PAGE: return 60
    case E.SCREENING_RESULTS_PAGE: return 180
    default: return 300
    }
}

// Page markers and the stack height each kind takes when it comes on top (more when the page
// says it needs more: `neededHeight`).
var pageHeights = {
    "isPdfReportPage": 370,
    "isPdfReportErrorPage": 300,
    "isExportToTextFilePage": 415,
    "isDeteleRecordPage": 280,
    "isExportAllPage": 230,
    "isDeteleAllPage": 280,
    "isUnitDisplayOptionsPage": 500,
    "isDataProtectionPage": 450,
    "isSignOutPage": 210,
    "isLanguageSettingsPage": 380,
    "isScreeningPage": 340
}

// Stack height for the page on top, or -1 for an item that carries no known marker. The entry
// list's height depends on the host page.
function heightForPage(item, page, E) {
    if (!item)
        return -1
    if (item.isInitialPage === true)
        return initialPageHeight(page, E)
    for (var marker in pageHeights) {
        if (item[marker] === true)
            return Math.max(pageHeights[marker], Math.ceil(Number(item.neededHeight) || 0))
    }
    return -1
}

// Stack height by report wizard step; -1 (keep the height) for any other index.
function wizardHeight(index) {
    var heights = [325, 520, 370, 520, 300, 225]
    return index >= 0 && index < heights.length ? heights[index] : -1
}

// The stack height of a wizard step: its usual height, or what the step needs when that is more.
function wizardStepHeight(index, needed) {
    const usual = wizardHeight(index)
    return usual < 0 ? -1 : Math.max(usual, Math.ceil(Number(needed) || 0))
}

// Stack height by screening settings page; -1 for any other index.
function screeningHeight(index) {
    if (index === 0)
        return 340
    if (index >= 1 && index <= 3)
        return 450
    return -1
}

// The pane holds the button row, the gap and the stack, with a button's height below.
function paneHeight(stackHeight) {
    return stackHeight + 110
}

function __missing(value) {
    return value === null || value === undefined || value === "-"
}

function __row(model, index, eye) {
    if (!model || typeof model.get !== "function" || index >= model.count)
        return null
    var row = model.get(index)
    return row ? row[eye] : null
}

// One eye of the current glasses: a cylinder, axis or equivalent needs a sphere, and a cylinder
// other than "0.00" needs an axis. An empty text counts as a given value.
function glassesEyeValid(glasses, eye) {
    var sphere = __row(glasses, 0, eye)
    var cylinder = __row(glasses, 1, eye)
    var axis = __row(glasses, 2, eye)
    var equivalent = __row(glasses, 3, eye)
    if (__missing(sphere) && (!__missing(cylinder) || !__missing(axis) || !__missing(equivalent)))
        return false
    if (!__missing(cylinder) && cylinder !== "0.00" && __missing(axis))
        return false
    return true
}

// Both eyes, the left first; the right runs only when the left passes.
function glassesValid(glasses) {
    return glassesEyeValid(glasses, "OS") && glassesEyeValid(glasses, "OD")
}

// The groups in the order they come, from an array or from an object of groups.
function __groups(resultsGrouped) {
    if (resultsGrouped === null || resultsGrouped === undefined || typeof resultsGrouped !== "object")
        return []
    var out = []
    if (Array.isArray(resultsGrouped)) {
        for (var i = 0; i < resultsGrouped.length; ++i)
            out.push(resultsGrouped[i])
        return out
    }
    for (var key in resultsGrouped)
        out.push(resultsGrouped[key])
    return out
}

// The result rows of both eyes over all groups a report may take.
function totalTests(resultsGrouped) {
    var groups = __groups(resultsGrouped)
    var right = 0
    var left = 0
    for (var i = 0; i < groups.length; ++i) {
        if (!groups[i])
            continue
        right += Report.candidateRows(groups[i].rightResults).length
        left += Report.candidateRows(groups[i].leftResults).length
    }
    return { "right": right, "left": left }
}

// At least one result of either eye a report may take whose mode includes aberrometry (absent
// modes do not count).
function hasAberrometry(resultsGrouped, E) {
    var groups = __groups(resultsGrouped)
    for (var i = 0; i < groups.length; ++i) {
        if (!groups[i])
            continue
        var models = [groups[i].rightResults, groups[i].leftResults]
        for (var m = 0; m < models.length; ++m) {
            var model = models[m]
            var rows = Report.candidateRows(model)
            for (var r = 0; r < rows.length; ++r) {
                var mode = rows[r].measureMode
                if (mode !== undefined && mode !== null && mode !== E.K_MODE)
                    return true
            }
        }
    }
    return false
}

// The checks before the wizard, in order: "count", "mode", "glasses", or "" when all pass.
function reportCheck(resultsGrouped, glasses, E) {
    var glassesOk = glassesValid(glasses)
    var totals = totalTests(resultsGrouped)
    if (totals.right === 0 && totals.left === 0)
        return "count"
    if (!hasAberrometry(resultsGrouped, E))
        return "mode"
    if (!glassesOk)
        return "glasses"
    return ""
}

// Header and body of the report error page for a failed check; each body opens with a line
// break. `texts` is HvLanguage.translatedText.
function reportErrorTexts(error, texts) {
    function text(table, id) {
        var value = texts && texts[table] ? texts[table][id] : undefined
        return value === undefined || value === null ? "" : value
    }
    if (error === "count")
        return { "primary": text("Messages", "PDFErrorMsg2"), "secondary": "\n" + text("Messages", "PDFErrorMsg2_2") }
    if (error === "mode")
        return { "primary": text("Messages", "PDFErrorMsg2"),
                 "secondary": "\n" + text("PatientRecord", "MustIncludeAberrometry") }
    if (error === "glasses")
        return { "primary": text("Messages", "PDFErrorMsg1"), "secondary": "\n" + text("Messages", "PDFErrorMsg1_2") }
    return { "primary": "", "secondary": "" }
}

// The 17 interface languages in the order of every language list.
var languageCodes = ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR",
                     "DK"]

function languageIndex(code) {
    return languageCodes.indexOf(code)
}

// The row of the language whose texts show: an unknown code (the empty one of a first start, a
// system locale no row speaks) shows English.
function shownLanguageIndex(code) {
    return Math.max(0, languageIndex(code))
}

function languageCode(index) {
    return index >= 0 && index < languageCodes.length ? languageCodes[index] : "Unknown"
}

// Icon, highlight and button colours of a message block by its type and buttons. `types` and
// `buttons` are Message.Type and Message.Buttons, `colors` the Colors singleton.
function messageLook(msgType, standardButtons, types, buttons, colors) {
    var icon = ""
    var highlight = colors.hvOrange
    if (msgType === types.Warning) {
        icon = "qrc:/assets/images/WarningPink.svg"
        highlight = colors.hvWarning
    } else if (msgType === types.Error) {
        icon = "qrc:/assets/images/ErrorRed.svg"
        highlight = colors.hvError
    }
    // The lower of the shown buttons carries the highlight.
    var cancel = (standardButtons & buttons.Cancel) === buttons.Cancel
    return {
        "icon": icon,
        "ok": cancel ? colors.lightGray : highlight,
        "cancel": cancel ? highlight : "transparent",
        "showOk": (standardButtons & buttons.Ok) === buttons.Ok,
        "showCancel": cancel
    }
}
