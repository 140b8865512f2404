.pragma library
.import "../../global/VersionRules.js" as VersionRules

// The technical support page's rules that need no item: field rules, the firmware gate,
// the country search, the product choice and the texts a service request sends.

// The firmware from which the device exports its logs, takes configurations and sends its
// logs with a request.
const minimumSupportFirmware = "8.0.0"

const productNames = ["Zenvara One Pro Keratometry", "Zenvara One"]

// Every character class excludes blanks and "@": one "@", and a dot with text on both sides
// after it.
const emailPattern = /^[^\s@]+@[^\s@]+\.[^\s@]+$/

function isValidEmail(text) {
    return emailPattern.test(text === undefined || text === null ? "" : String(text))
}

// A one-line field's rule: 0 optional, 1 at least one character, 2 e-mail address.
function isFieldValid(text, rule) {
    const value = text === undefined || text === null ? "" : String(text)
    if (rule > 0) {
        if (value.length < 1)
            return false
        if (rule > 1)
            return isValidEmail(value)
    }
    return true
}

// Why a one-line field stops its page: "" when it does not, "missing" for an empty required
// field, "email" for a text that is no e-mail address.
function fieldProblem(text, rule) {
    const value = text === undefined || text === null ? "" : String(text)
    if (rule > 0 && value.length < 1)
        return "missing"
    if (rule > 1 && !isValidEmail(value))
        return "email"
    return ""
}

// The invalid-input message's text: a line "<label>: <why>" for each field that stops the page
// (`problems`: { label, why } in the page's order, why "" for a field that does not, "missing",
// "email" or "choose" for a choice not made); a label's trailing " *" or ":" goes.
function invalidInputText(problems, texts) {
    const t = texts || {}
    const why = { "missing": t.InvalidFieldMissing, "email": t.InvalidFieldEmail, "choose": t.InvalidFieldNotChosen }
    const lines = []
    for (const p of problems) {
        if (p.why === "" || p.why === undefined)
            continue
        const label = String(p.label === undefined || p.label === null ? "" : p.label).replace(/\s*[*:]\s*$/, "")
        lines.push(label + ": " + (why[p.why] || ""))
    }
    return lines.join("\n")
}

function isSupportFirmware(version) {
    return VersionRules.isVersionAtLeast(version, minimumSupportFirmware)
}

// The names containing `text`, letter case ignored (accents kept apart), in their order.
function filterCountries(names, text) {
    const needle = (text === undefined || text === null ? "" : String(text)).toLowerCase()
    const out = []
    for (let i = 0; i < names.length; ++i) {
        if (String(names[i]).toLowerCase().indexOf(needle) !== -1)
            out.push(names[i])
    }
    return out
}

// The product box's row: a stored choice wins; else the serial's first letter ("K" the
// keratometry model, "N" the base model, exact case); -1 for none.
function productIndex(storedModel, serial) {
    if (storedModel === productNames[0])
        return 0
    if (storedModel === productNames[1])
        return 1
    const s = serial === undefined || serial === null ? "" : String(serial)
    if (s.startsWith("K"))
        return 0
    if (s.startsWith("N"))
        return 1
    return -1
}

// The ticked issues' labels in list order, each followed by "<br><br>".
function selectedIssuesText(issues) {
    let text = ""
    for (let i = 0; i < issues.length; ++i) {
        if (issues[i].selected === true)
            text += issues[i].label + "<br><br>"
    }
    return text
}

// The form's answers as the compact JSON object the tracker ticket is made of, its 14
// members in the order the ticket shows them.
function complainFormText(a) {
    const form = {
        "Name": a.name,
        "Email": a.email,
        "Company name": a.companyName,
        "Phone number": a.phoneNumber,
        "Address": a.address,
        "City": a.city,
        "Postal Code": a.postalCode,
        "State region": a.stateRegion,
        "Country": a.country,
        "Product Model": a.productModel,
        "Device serial": a.deviceSerial,
        "Product seller": a.productSeller,
        "Issue description": a.issueDescription,
        "Selected Issues": a.selectedIssues
    }
    for (const key in form) {
        if (form[key] === undefined || form[key] === null)
            form[key] = ""
        else
            form[key] = String(form[key])
    }
    return JSON.stringify(form)
}

// The attachments as a compact JSON array of {"path": ...}; "[]" for none.
function attachmentsText(paths) {
    const list = []
    for (let i = 0; i < paths.length; ++i)
        list.push({ "path": String(paths[i]) })
    return JSON.stringify(list)
}

// The readable form of an attachment's URL: a local file's path with its escapes decoded;
// any other text as it stands.
function displayPath(url) {
    const text = url === undefined || url === null ? "" : String(url)
    if (!text.startsWith("file:"))
        return text
    let rest = text.substring(5)
    if (rest.startsWith("//")) {
        rest = rest.substring(2)
        const slash = rest.indexOf("/")
        const host = slash === -1 ? rest : rest.substring(0, slash)
        rest = slash === -1 ? "" : rest.substring(slash)
        if (host !== "" && host !== "localhost")
            rest = "//" + host + rest
    }
    // A Windows drive path: "/C:/..." is "C:/...".
    if (/^\/[A-Za-z]:\//.test(rest))
        rest = rest.substring(1)
    try {
        return decodeURIComponent(rest)
    } catch (e) {
        return rest
    }
}

// The URL of the file the controller's default log export writes, under the application's
// local data folder (a file URL).
function deviceLogUrl(appLocalDataUrl) {
    let base = String(appLocalDataUrl)
    while (base.endsWith("/"))
        base = base.substring(0, base.length - 1)
    return base + "/deviceLogs/deviceLogs.enc"
}
