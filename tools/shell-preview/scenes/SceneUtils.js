.pragma library

// Helpers of the scene documents.

// The first item named `name` below `item` (a popup is searched through its content item).
function find(item, name) {
    if (!item)
        return null
    if (item.objectName === name)
        return item
    if (item.contentItem !== undefined && item.children === undefined)
        return find(item.contentItem, name)
    const children = item.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = find(children[i], name)
        if (found)
            return found
    }
    return null
}
