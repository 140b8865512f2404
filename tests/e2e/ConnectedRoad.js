.pragma library

// Reads the result cards of the connected page as a user sees them.

var __lineNames = ["sResult", "cResult", "aResult", "seResult", "k1Result", "a1Result", "k2Result", "a2Result",
                   "kAvgDResult", "kCylDResult", "kCylAResult"]

// The cards of one eye's row ("viewOD", "viewOS") in the order the row shows them: each with its
// title, the value texts of its visible lines by name and its keratometry error text ("" when
// none shows).
function cards(page, utils, view) {
    const rows = utils.deepFindAll(page, view)
    if (rows.length === 0)
        return []
    const out = []
    for (const card of utils.deepFindAll(rows[0], "resultsCard")) {
        const title = utils.deepFindAll(card, "testText")
        const values = {}
        for (const name of __lineNames) {
            const line = utils.deepFindAll(card, name)
            if (line.length > 0 && line[0].visible) {
                const value = utils.deepFindAll(line[0], "value")
                values[name] = value.length > 0 ? String(value[0].text) : ""
            }
        }
        const error = utils.deepFindAll(card, "keraErrorContainer")
        const message = utils.deepFindAll(card, "keraErrorMsg")
        out.push({ "x": card.mapToItem(rows[0], 0, 0).x, "title": title.length > 0 ? String(title[0].text) : "",
                   "values": values,
                   "keraError": error.length > 0 && error[0].visible && message.length > 0 ? String(message[0].text) : "" })
    }
    out.sort((a, b) => a.x - b.x)
    return out
}

function cardTitles(page, utils, view) {
    return cards(page, utils, view).map(c => c.title)
}

// The eye and text of the failed-measurement cards of one eye's row, in the order the row shows them.
function failedCardTitles(page, utils, view) {
    const rows = utils.deepFindAll(page, view)
    if (rows.length === 0)
        return []
    const cards = utils.deepFindAll(rows[0], "failedCard").map(card => ({
        "x": card.mapToItem(rows[0], 0, 0).x,
        "title": ["failedCardTitle", "failedCardText"].map(name => utils.deepFindAll(card, name)
                                                                        .map(t => String(t.text))[0] || "").join(" ") }))
    cards.sort((a, b) => a.x - b.x)
    return cards.map(c => c.title)
}
