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
