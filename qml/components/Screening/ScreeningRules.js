.pragma library

// Pure rules of the screening screens: entry patterns, labels, number formats, cut-off choice
// and the names of new guidelines. The documents bind to these; the tests call them directly.

// Complete entries of the editor's fields, anchored over the whole text, read when an edit
// ends (the fields take every character of a number while typing; global/EntryRules.js).
var AGE_PATTERN = /^(3[6-9]|[4-9]\d|[1-9]\d{2})$/
var CUTOFF_PATTERN = /^-?\d{0,2}(\.\d{0,2})?$/
var OBLIQUE_PATTERN = /^([0-9]|[1-8][0-9]|90)$/

var OBLIQUE_IDS = ["oblique_astigmatism_1", "oblique_astigmatism_2"]

function isObliqueId(id) {
    return OBLIQUE_IDS.indexOf(id) >= 0
}

function cutoffPattern(id) {
    return isObliqueId(id) ? OBLIQUE_PATTERN : CUTOFF_PATTERN
}

// Texts that may be committed when editing ends.
function isCompleteAge(text) {
    return AGE_PATTERN.test(String(text))
}

// A cut-off text is complete when it matches its pattern and holds a digit ("", "-", "." and
// "-." match the pattern but name no number).
function isCompleteCutoff(id, text) {
    const t = String(text)
    return cutoffPattern(id).test(t) && /\d/.test(t)
}

// Fixed decimals, halves away from zero judged on the exact double (1.005 -> "1.00"), a point
// as separator, no grouping, and the minus sign of a negative value that rounds to zero kept
// (-0.004 -> "-0.00"). Number.prototype.toFixed does exactly this for |x| < 1e21.
function formatFixed(value, decimals) {
    const x = Number(value)
    if (!isFinite(x))
        return String(x)
    return x.toFixed(decimals)
}

// The shortest decimal form of a stored cut-off (2.25, -1.5, 0) for the edit box.
function shortestForm(value) {
    const x = Number(value)
    return isFinite(x) ? String(x) : ""
}

// Comparison texts and their symbols.
var SYMBOLS = ["<", "\u2264", "\u2265", ">"]

function comparisonIndex(comparison) {
    for (let i = 0; i < SYMBOLS.length; ++i) {
        const s = SYMBOLS[i]
        if (s === comparison || (s === "\u2265" && comparison === ">=") || (s === "\u2264" && comparison === "<="))
            return i
    }
    return 0
}

function symbolOf(comparison) {
    return SYMBOLS[comparisonIndex(comparison)]
}

function comparisonOfSymbol(symbol) {
    if (symbol === "\u2265")
        return ">="
    if (symbol === "\u2264")
        return "<="
    return symbol
}

// The results pane's symbol of an operator; any other text stays as it is.
function mapComparison(op) {
    if (op === ">=")
        return "\u2265"
    if (op === "<=")
        return "\u2264"
    return op
}

// Label of an id that no text names: "new_factor" -> "New Factor" (pieces split at "_", first
// character upper-cased, the rest unchanged, joined with one blank).
function formatFallback(text) {
    const t = text === undefined || text === null ? "" : String(text)
    if (t.length === 0)
        return ""
    return t.split("_").map(p => p.length ? p.charAt(0).toUpperCase() + p.slice(1) : p).join(" ")
}

var RISK_FACTOR_KEYS = {
    "hyperopia": "Hyperopia",
    "myopia": "Myopia",
    "astigmatism": "Astigmatism",
    "anisometropia": "Anisometropia",
    "strabismus": "Strabismus",
    "flat_cornea": "FlatCornea",
    "steep_cornea": "SteepCornea",
    "corneal_astigmatism": "CornealAstigmatism",
    "rms_hoa": "HoaRms"
}

function __text(texts, key) {
    if (!texts || !key)
        return undefined
    return texts[key]
}

// Label of an editor row: the Screening text of the id, the two oblique sub-factors numbered,
// else the fallback form of the id.
function riskFactorRowLabel(texts, id) {
    if (id === "oblique_astigmatism_1" || id === "oblique_astigmatism_2") {
        const base = __text(texts, "ObliqueAstigmatism")
        return (base === undefined || base === null ? "" : base) + " " + id.charAt(id.length - 1)
    }
    const t = Object.prototype.hasOwnProperty.call(RISK_FACTOR_KEYS, id) ? __text(texts, RISK_FACTOR_KEYS[id])
                                                                        : undefined
    if (t !== undefined && t !== null && t !== "")
        return t
    return formatFallback(id)
}

// Label of a results pane block: the merged "oblique_astigmatism" entry included; an id
// without a text shows as itself.
function riskFactorPaneLabel(texts, id) {
    let key = RISK_FACTOR_KEYS[id]
    if (id === "oblique_astigmatism")
        key = "ObliqueAstigmatism"
    const t = Object.prototype.hasOwnProperty.call(RISK_FACTOR_KEYS, id) || id === "oblique_astigmatism"
            ? __text(texts, key) : undefined
    if (t !== undefined && t !== null && t !== "")
        return t
    return id === undefined || id === null ? "" : String(id)
}

var CATEGORY_KEYS = {
    "refraction": "Refraction",
    "keratometry": "Keratometry",
    "aberrometry": "Aberrometry"
}

// A category's name; the key itself outside the table or while its text is missing.
function categoryName(texts, category) {
    const t = Object.prototype.hasOwnProperty.call(CATEGORY_KEYS, category) ? __text(texts, CATEGORY_KEYS[category])
                                                                          : undefined
    if (t === undefined || t === null)
        return category === undefined || category === null ? "" : String(category)
    return t
}

function categoryToolTip(texts, category) {
    const key = CATEGORY_KEYS[category]
    if (!Object.prototype.hasOwnProperty.call(CATEGORY_KEYS, category))
        return ""
    const t = __text(texts, key + "ToolTip")
    return t === undefined || t === null ? "" : t
}

// The cut-off applied to a patient: below the age limit the lower one, at it and above the
// upper one; age 0 (unknown) takes the one of smaller magnitude, the upper one on a tie.
function selectCutoff(rf, patientAge) {
    const r = rf || {}
    const limit = r.ageCutoffMonths === undefined || r.ageCutoffMonths === null ? 60 : Number(r.ageCutoffMonths)
    const lower = r.cutoffLower === undefined || r.cutoffLower === null ? 0 : Number(r.cutoffLower)
    const upper = r.cutoffUpper === undefined || r.cutoffUpper === null ? 0 : Number(r.cutoffUpper)
    if (patientAge === 0)
        return Math.abs(lower) < Math.abs(upper) ? lower : upper
    return patientAge < limit ? lower : upper
}

// Decimals of a shown value by risk-factor id and category.
function getDecimals(category, id) {
    if (id === "oblique_astigmatism")
        return 0
    if (id === "anisometropia")
        return category === "keratometry" ? 3 : 2
    if (["hyperopia", "myopia", "astigmatism", "strabismus"].indexOf(id) >= 0)
        return 2
    return 3
}

function __firstEntry(config, id) {
    for (let i = 0; i < config.length; ++i) {
        if (config[i] && config[i].id === id)
            return config[i]
    }
    return null
}

function __lastEntry(config, id) {
    let found = null
    for (let i = 0; i < config.length; ++i) {
        if (config[i] && config[i].id === id)
            found = config[i]
    }
    return found
}

// The comparison line of a results block under the guideline's entries `config`.
function cutoffLabel(config, id, patientAge) {
    if (!config)
        return ""
    if (id === "oblique_astigmatism") {
        const first = __lastEntry(config, "oblique_astigmatism_1")
        const second = __lastEntry(config, "oblique_astigmatism_2")
        if (!first || !second)
            return ""
        const c1 = selectCutoff(first, patientAge)
        const c2 = selectCutoff(second, patientAge)
        const unit = first.unit === undefined || first.unit === null || first.unit === "" ? "\u00B0" : first.unit
        const deg = v => formatFixed(v, 0) + unit
        return deg(c1) + " \u2013 " + deg(c2) + "  /  " + deg(c1 + 90) + " \u2013 " + deg(c2 + 90)
    }
    const entry = __firstEntry(config, id)
    if (!entry)
        return ""
    return mapComparison(entry.comparison) + " " + formatFixed(selectCutoff(entry, patientAge), 2) + " "
            + (entry.unit === undefined || entry.unit === null ? "" : entry.unit)
}

// The unit written after a shown value, with its leading blank.
function unitAfterValue(config, id) {
    if (id === "oblique_astigmatism")
        return " \u00B0"
    if (!config)
        return ""
    const entry = __firstEntry(config, id)
    if (!entry)
        return ""
    return " " + (entry.unit === undefined || entry.unit === null ? "" : entry.unit)
}

function valueText(category, config, entry) {
    const id = entry ? entry.id : ""
    return formatFixed(entry ? entry.value : 0, getDecimals(category, id)) + unitAfterValue(config, id)
}

// The built-in guidelines by id: the name the engine stores and the text that shows it.
var BUILT_IN_NAMES = {
    "AAPOS_ZVO": ["AAPOS (Zenvara One)", "GuidelineAapos"],
    "Modified_Orinda_ZVO": ["Modified Orinda (Zenvara One)", "GuidelineModifiedOrinda"],
    "Rabinowitz_ZVO": ["Rabinowitz (Zenvara One)", "GuidelineRabinowitz"]
}

// The name a guideline shows in the interface language. The stored names stay as the engine
// and the device know them: a built-in guideline's own name and a new guideline's "Custom N",
// as long as nobody changed them, show as the screen's texts (`texts`: the Screening table);
// every other name shows as stored. No guideline (an empty id) reads `NoGuideline`.
function shownGuidelineName(id, name, texts) {
    const t = texts || {}
    const stored = name === undefined || name === null ? "" : String(name)
    const key = id === undefined || id === null ? "" : String(id)
    if (key === "")
        return t.NoGuideline || ""
    const builtIn = BUILT_IN_NAMES[key]
    if (builtIn && stored === builtIn[0] && t[builtIn[1]])
        return t[builtIn[1]]
    const custom = /^Custom ([1-9][0-9]*)$/.exec(stored)
    if (custom && t.CustomGuideline)
        return String(t.CustomGuideline).replace("%1", custom[1])
    return stored
}

// "Custom N" with the smallest N from 1 that no guideline of the list carries (exact,
// case-sensitive comparison of the whole name), nor shows in the interface language (a
// "Custom 1" renamed to its translation keeps the next one from showing the same).
function uniqueName(guidelines, base, texts) {
    const list = guidelines || []
    const names = list.map(g => g ? g.name : undefined)
    const shown = texts ? list.map(g => g ? shownGuidelineName(g.id, g.name, texts) : undefined) : []
    const taken = n => {
        const name = base + " " + n
        if (names.indexOf(name) >= 0)
            return true
        const look = texts ? shownGuidelineName("new", name, texts) : name
        return shown.indexOf(look) >= 0 || names.indexOf(look) >= 0
    }
    let n = 1
    while (taken(n))
        ++n
    return base + " " + n
}

function newGuidelineId(category, nowMs) {
    return category + "_custom_" + Math.floor(nowMs)
}

// Position of the guideline to show after a refresh: the remembered id when the selection is
// kept, else the first one flagged selected (the one the engine applies); the first one when
// nothing matched; -1 for an empty list.
function chooseGuideline(guidelines, preserveSelection, rememberedId) {
    const list = guidelines || []
    let chosen = -1
    for (let i = 0; i < list.length; ++i) {
        const g = list[i] || {}
        if (preserveSelection ? g.id === rememberedId : g.selected === true) {
            chosen = i
            break
        }
    }
    if (chosen < 0 && list.length > 0)
        chosen = 0
    return chosen
}

// Category rows shown for a device: a serial number starting with "N" (base model) has the
// refraction row only.
function categoryVisible(category, serialNumber) {
    const s = serialNumber === undefined || serialNumber === null ? "" : String(serialNumber)
    if (s.length > 0 && s.charAt(0) === "N")
        return category === "refraction"
    return true
}

// The results top bar's title: the study ID, or the zero-padded device id when there is none.
// A record without a patient (study ID "-" or none) is named by its device number.
function resultsTitle(patientText, deviceText, studyID, patientID) {
    const id = studyID === undefined || studyID === null ? "" : String(studyID)
    if (id === "-" || id.trim() === "") {
        let digits = String(patientID)
        while (digits.length < 4)
            digits = "0" + digits
        return deviceText + " " + digits
    }
    return patientText + " " + studyID
}

// The eye in the user's notation: OD/OS (0) or R/L (any other).
function eyeText(eye, eyeNotation, texts) {
    if (eyeNotation === 0)
        return (texts.PatientRecord && texts.PatientRecord[eye]) || String(eye)
    return eye === "OD" ? texts.Settings.R : texts.Settings.L
}

function testLabel(test, nTest, isDevicePage) {
    const n = isDevicePage ? nTest - test + 1 : test
    return n + "/" + nTest
}

// The start folder of the file dialogs: a file URL without a doubled slash on platforms
// whose paths begin with "/".
function folderUrl(path) {
    const p = path === undefined || path === null ? "" : String(path).replace(/\\/g, "/")
    if (p.charAt(0) === "/")
        return "file://" + p
    return "file:///" + p
}
