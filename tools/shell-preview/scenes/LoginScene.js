.pragma library

// Helpers of the login scenes: items and timers by objectName, typing, stepping the set-up.

// Searches items and the non-visual objects they hold (timers, pop-ups) by objectName.
function find(obj, name) {
    if (!obj)
        return null
    if (obj.objectName === name)
        return obj
    const list = obj.data !== undefined ? obj.data : (obj.contentData !== undefined ? obj.contentData : [])
    for (let i = 0; i < list.length; ++i) {
        const found = find(list[i], name)
        if (found)
            return found
    }
    return null
}

// Types `text` into a PIN or code field (as its text change reports it).
function type(root, fieldName, text) {
    find(find(root, fieldName), "passwordField").text = text
}

// The step shown by the set-up page, or null while its stack moves.
function step(page) {
    const stack = find(page, "stackView")
    return stack && !stack.busy ? stack.currentItem : null
}

// Stops the shown notice's countdown after `ticks` ticks (16 make its button act).
function tickNotice(notice, ticks) {
    const timer = find(notice, "countdownTimer")
    timer.stop()
    for (let i = 0; i < ticks; ++i)
        timer.triggered()
}
