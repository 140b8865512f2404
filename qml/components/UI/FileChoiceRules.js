.pragma library

// The place a file dialog chose, as the user reads it: a file URL as its local path, anything
// else as it stands.
function shownPath(url) {
    const text = String(url === undefined || url === null ? "" : url)
    const match = /^file:\/\/(localhost)?(\/.*)$/i.exec(text)
    if (!match)
        return text
    let path = match[2]
    try {
        path = decodeURIComponent(path)
    } catch (e) {
        // A malformed escape: shown as it came.
    }
    // "file:///C:/..." is a Windows drive path.
    return /^\/[A-Za-z]:\//.test(path) ? path.substring(1) : path
}

// "Exported to …" with the place filled in ("%1" of the text).
function exportedText(template, url) {
    return String(template === undefined || template === null ? "" : template).replace("%1", shownPath(url))
}

// A file dialog's name filter: the language's words for the kind of file, then the patterns
// the dialog matches ("Archivos PDF (*.pdf)"). The patterns never come from a text, so a
// translation cannot change which files the dialog lists; brackets in the words would.
function nameFilter(words, patterns) {
    const label = String(words === undefined || words === null ? "" : words).replace(/[()]/g, "").trim()
    return (label === "" ? "" : label + " ") + "(" + patterns + ")"
}
