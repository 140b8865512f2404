.pragma library

// Helpers shared by the window-shell tests.

// The document name of a page in a stack ("DeviceSettingsPage" for a
// DeviceSettingsPage_QMLTYPE_12(0x...)).
function typeName(item) {
    if (!item)
        return ""
    const text = String(item)
    const cut = text.search(/_QML|\(/)
    return cut > 0 ? text.substring(0, cut) : text
}

// Names of a StackView's pages, bottom first.
function stackNames(stack) {
    const names = []
    for (let i = 0; i < stack.depth; ++i)
        names.push(typeName(stack.get(i)))
    return names
}

// Searches items and the non-visual objects they hold (the pop-ups) by objectName.
function deepFind(obj, name) {
    if (!obj)
        return null
    if (obj.objectName === name)
        return obj
    const list = obj.data !== undefined ? obj.data : (obj.contentData !== undefined ? obj.contentData : [])
    for (let i = 0; i < list.length; ++i) {
        const found = deepFind(list[i], name)
        if (found)
            return found
    }
    return null
}

// Every item of that objectName under `obj`, in the visual tree (delegates included).
function deepFindAll(obj, name, found) {
    const all = found || []
    if (!obj)
        return all
    if (obj.objectName === name)
        all.push(obj)
    const list = obj.children !== undefined ? obj.children : []
    for (let i = 0; i < list.length; ++i)
        deepFindAll(list[i], name, all)
    return all
}
