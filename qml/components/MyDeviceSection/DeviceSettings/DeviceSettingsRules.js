.pragma library
.import "../../../global/VersionRules.js" as VersionRules

// The pure rules of the device settings page and its sections: option texts, the language
// table, version gates, the settings search, the menu height and the row button's colour.
// Texts come in as the current `HvLanguage.translatedText` (`t`).

const UNKNOWN = "Unknown"

// Device language codes by menu position; any other position sends "EN".
const LANGUAGE_CODES = ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL",
                        "TR", "DK"]
// The names shown, each in its own language (the same in every interface language).
const LANGUAGE_NAMES = ["English", "Español", "Nederlands", "Français", "Deutsch", "Italiano", "Norsk",
                        "Português", "Svenska", "中文 (简体)", "中文 (繁體)", "日本語", "العربية", "Polski",
                        "Ελληνικά", "Türkçe", "Dansk"]
const KERATOMETRIC_INDEXES = ["1.3315", "1.332", "1.336", "1.3375", "1.338"]

function __text(t, table, id) {
    const v = t && t[table] ? t[table][id] : undefined
    return (v === undefined || v === null) ? "" : String(v)
}

// The entry `index` of `list`, "Unknown" outside it (also for a non-integer index).
function optionText(list, index) {
    if (typeof index !== "number" || !Number.isInteger(index) || index < 0 || index >= list.length)
        return UNKNOWN
    return list[index]
}

function languageCode(index) {
    if (typeof index !== "number" || !Number.isInteger(index) || index < 0 || index >= LANGUAGE_CODES.length)
        return "EN"
    return LANGUAGE_CODES[index]
}

// The shown name of a device language code, compared exactly.
function languageName(code) {
    const i = LANGUAGE_CODES.indexOf(code)
    return i < 0 ? UNKNOWN : LANGUAGE_NAMES[i]
}

function languageNames() {
    return LANGUAGE_NAMES.slice()
}

function screenTimeoutOptions(t) {
    const minutes = __text(t, "Settings", "Timeout_2")
    return [__text(t, "Settings", "Timeout_3"), __text(t, "Settings", "Timeout_1"), "2 " + minutes, "5 " + minutes]
}

function shutdownTimeOptions(t) {
    const minutes = __text(t, "Settings", "Timeout_2")
    return ["5 " + minutes, "15 " + minutes, "30 " + minutes, __text(t, "Settings", "Timeout_4")]
}

// A timeout row's text: its option for an index, else a device value that is a whole number of
// minutes as that many minutes ("10 minutes"); anything else is "Unknown".
function timeoutText(t, options, value) {
    if (typeof value === "number" && Number.isInteger(value) && value >= 0 && value < options.length)
        return options[value]
    if (typeof value === "number" && Number.isInteger(value) && value > 0)
        return value + " " + __text(t, "Settings", "Timeout_2")
    return UNKNOWN
}

function cylinderNotationOptions(t) {
    return [__text(t, "Settings", "CylinderNotation_Minus"), __text(t, "Settings", "CylinderNotation_Plus")]
}

function diopterPrecisionOptions(t) {
    return [__text(t, "Settings", "DiopterPrecision_025"), __text(t, "Settings", "DiopterPrecision_0125"),
            __text(t, "Settings", "DiopterPrecision_001")]
}

function axisPrecisionOptions(t) {
    return [__text(t, "Settings", "AxisPrecision_1"), __text(t, "Settings", "AxisPrecision_5"),
            __text(t, "Settings", "AxisPrecision_10")]
}

function eyeNotationOptions(t) {
    return [__text(t, "PatientRecord", "OD") + " / " + __text(t, "PatientRecord", "OS"),
            __text(t, "Settings", "R") + " / " + __text(t, "Settings", "L")]
}

// The eye notation's button text: the R / L form carries one trailing blank, its option none.
function eyeNotationText(t, index) {
    const text = optionText(eyeNotationOptions(t), index)
    return index === 1 ? text + " " : text
}

function keratometryUnitOptions(t) {
    return [__text(t, "Settings", "Millimeters") + " (mm)", __text(t, "PatientReportMenu", "Diopters") + " (D)"]
}

function keratometricIndexOptions() {
    return KERATOMETRIC_INDEXES.slice()
}

function vaNotationOptions(t) {
    return [__text(t, "PatientRecord", "Decimal"), __text(t, "PatientRecord", "LogMAR"),
            __text(t, "PatientRecord", "SnellenFt"), __text(t, "PatientRecord", "SnellenM")]
}

// The visual-acuity row has no "Unknown": anything but 0 to 2 reads as Snellen (meters).
function vaNotationText(t, index) {
    const options = vaNotationOptions(t)
    return (index === 0 || index === 1 || index === 2) ? options[index] : options[3]
}

// The version shown: the first run of digits and dots, "" when the text holds none.
function shownVersion(version) {
    const text = (version === undefined || version === null) ? "" : String(version)
    const found = text.match(/[0-9.]+/)
    return found ? found[0] : ""
}

// Whether `version` (already shown form) is `minimum` or later; an empty version shuts the gate.
function versionGate(version, minimum) {
    if (shownVersion(version) === "")
        return false
    return VersionRules.isVersionAtLeast(version, minimum)
}

function screeningAllowed(version) {
    return versionGate(version, "8.0.0")
}

function foggingAllowed(version) {
    return versionGate(version, "8.1.0")
}

// Positions (in `sections`, lists of lower-case keywords) whose keywords begin with the query.
function searchMatches(query, sections) {
    const q = String(query === undefined || query === null ? "" : query).toLowerCase()
    const found = []
    for (let i = 0; i < sections.length; ++i) {
        const words = sections[i] || []
        for (let j = 0; j < words.length; ++j) {
            if (String(words[j]).startsWith(q)) {
                found.push(i)
                break
            }
        }
    }
    return found
}

// The floating menu's height for n options: five rows at most, the rest scroll.
function menuHeight(n) {
    const rows = Math.max(0, Math.min(n, 5))
    return 90 + 35 * rows + 10 * (rows + 1) + 20
}

function __pad(n) {
    return (n < 10 ? "0" : "") + n
}

// "yyyy-MM-dd hh:mm" of a local date, ASCII digits whatever the system locale.
function localTimeText(date) {
    return date.getFullYear() + "-" + __pad(date.getMonth() + 1) + "-" + __pad(date.getDate()) + " "
            + __pad(date.getHours()) + ":" + __pad(date.getMinutes())
}

function batteryText(level) {
    return level + " %"
}

// The device reports its free storage in megabytes; from 1024 on it reads as gigabytes.
function memoryText(mb) {
    const n = Number(mb)
    const value = isFinite(n) && n > 0 ? n : 0
    if (value >= 1024)
        return (value / 1024).toFixed(2) + " GB"
    return Math.round(value) + " MB"
}

// The row button's background: the first matching row of (down, dark, floating).
function buttonColor(down, dark, floating, colors) {
    if (!down && dark && !floating)
        return colors.darkGray
    if (!down && dark && floating)
        return colors.lightGray
    if (!down && !dark && !floating)
        return colors.hvWhite
    if (down && !dark && !floating)
        return colors.fadeGray
    if (down && dark && !floating)
        return colors.hvGray
    return colors.cloudGray
}
