.pragma library
.import "../../../global/VersionRules.js" as VersionRules

// The result rows of a device record as the results panel shows them: filtering, ordering and
// display rounding of a row list, the screening metrics, the lists of fixed roles a page keeps
// of its series, and the value texts and copy text of a result card. The list functions work on
// list models (count, get, setProperty, move, remove, append) and change them in place; the rest
// take plain values. The rules read a field that a row lacks as undefined (a missing `display` or
// `goodResultNumber` is neither false nor 0), so a page runs them on plain rows and makes lists
// of fixed roles only at the end, each filled in one append. The connected page's series are
// grouped in C++ (the results' controller).

// ---------------------------------------------------------------------------------------------
// Reading values

// One object for every call: a literal in the function would make a new one at each, and the
// cards and the rules call this for every value of every row.
var __decimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/

// A decimal number from a number or its text; NaN for anything else (empty text, null, words).
function toNumber(value) {
    if (typeof value === "number")
        return value
    if (typeof value !== "string")
        return NaN
    const text = value.trim()
    if (!__decimal.test(text))
        return NaN
    return parseFloat(text)
}

function __int(value) {
    if (typeof value === "number")
        return Math.trunc(value)
    return parseInt(value, 10)
}

// The text form a row keeps: the shortest decimal, no plus sign, 0 for a negative zero.
function decimalText(n) {
    return n === 0 ? "0" : String(n)
}

// The row at `index` as a plain object of its fields.
function rowObject(list, index) {
    const row = list.get(index)
    const copy = {}
    for (const key in row) {
        const value = row[key]
        if (typeof value !== "function" && key !== "objectName")
            copy[key] = value
    }
    return copy
}

// ---------------------------------------------------------------------------------------------
// Filtering, ordering and rounding of one row list

// A failed measurement: the device sends a non-zero `errorType` and no values.
function isFailed(row) {
    const code = Number(row ? row.errorType : 0)
    return isFinite(code) && code !== 0
}

// Drops the rows that the device marks as not to be shown (`display` exactly false) and the
// failed measurements, which hold no result to show, count, screen, report or export.
function filterResults(results) {
    if (!results)
        return results
    for (let i = results.count - 1; i >= 0; --i) {
        const row = results.get(i)
        if (row.display === false || isFailed(row))
            results.remove(i)
    }
    return results
}

// Newest good result first (`goodResultNumber` from largest to smallest); equal numbers keep
// the device's order and a row without a number compares false with every row, so it stays put.
function sortResults(results) {
    if (!results)
        return results
    for (let i = 0; i < results.count; ++i) {
        const key = results.get(i).goodResultNumber
        for (let j = 0; j < i; ++j) {
            if (results.get(j).goodResultNumber < key) {
                results.move(i, j, 1)
                break
            }
        }
    }
    return results
}

// The number of rows shown as valid results (`display` exactly true).
function getNTests(resultsList) {
    if (!resultsList)
        return 0
    let n = 0
    for (let i = 0; i < resultsList.count; ++i) {
        if (resultsList.get(i).display === true)
            ++n
    }
    return n
}

// Plus cylinder (notation 1) transposes a non-zero cylinder; every other notation keeps the
// device's minus cylinder.
function applyFinalRxCylinderNotation(s, c, a, cylinderNotation) {
    if (cylinderNotation === 1 && c !== 0)
        return { "S": s + c, "C": -c, "A": (a + 90 > 180) ? a - 90 : a + 90 }
    return { "S": s, "C": c, "A": a }
}

// Half away from zero: 0.5 gives 1, -2.5 gives -3.
function roundAwayFromZero(x) {
    if (isNaN(x) || !isFinite(x))
        return x
    const magnitude = Math.abs(x)
    let whole = Math.floor(magnitude)
    if (magnitude - whole >= 0.5)
        whole += 1
    return x < 0 ? -whole : whole
}

// Steps of 0.25 D (precision 0 and any unknown value), 0.125 D (1) or 0.01 D (2).
function applyDiopterPrecision(value, diopterPrecision) {
    const q = diopterPrecision === 1 ? 8 : (diopterPrecision === 2 ? 100 : 4)
    let scaled = toNumber(value) * q
    // Decimal halves such as 2.675 at 0.01 D lie a rounding error off the half in binary.
    const halves = Math.round(scaled * 2)
    if (Math.abs(scaled * 2 - halves) < 1e-9)
        scaled = halves / 2
    return roundAwayFromZero(scaled) / q
}

// The axis truncated to whole degrees, then stepped by 1° (0), 10° (2) or 5° (1 and any
// unknown value); a value half-way goes to the larger multiple and nothing wraps at 180.
function applyAxisPrecision(value, axisPrecision) {
    const whole = Math.trunc(toNumber(value))
    if (axisPrecision === 0)
        return whole
    const step = axisPrecision === 2 ? 10 : 5
    return Math.floor(whole / step + 0.5) * step
}

function applyKerAxisCylinderNotation(kCylinderDiopter, KCylinderAxis, cylinderNotation) {
    if (cylinderNotation === 1 && kCylinderDiopter !== 0) {
        return {
            "KCylinderAxis": (KCylinderAxis + 90 > 180) ? KCylinderAxis - 90 : KCylinderAxis + 90,
            "kCylDiopter": -kCylinderDiopter
        }
    }
    return { "KCylinderAxis": KCylinderAxis, "kCylDiopter": kCylinderDiopter }
}

// Corneal power in D of a radius in mm for the keratometric indices 1.3315, 1.332, 1.336,
// 1.3375 (3 and any unknown value) and 1.338.
function applyKerIndexNotation(value, keratometryIndex) {
    const constants = [331.5, 332, 336, 337.5, 338]
    const n = constants[keratometryIndex] !== undefined ? constants[keratometryIndex] : 337.5
    return n / value
}

// Applies the unit display options { cylinderNotation, diopterPrecision, axisPrecision,
// keratometryIndex, deviceModel } to every row. Keratometry is recomputed from the radii only
// on a keratometry device (model not 0) and is not stepped, as on the device's own display.
function setDisplayConfiguration(results, options) {
    if (!results)
        return results
    const o = options || {}
    for (let i = 0; i < results.count; ++i) {
        const row = results.get(i)
        const rx = applyFinalRxCylinderNotation(toNumber(row.s), toNumber(row.c), toNumber(row.a),
                                                o.cylinderNotation)
        results.setProperty(i, "s", decimalText(applyDiopterPrecision(rx.S, o.diopterPrecision)))
        results.setProperty(i, "c", decimalText(applyDiopterPrecision(rx.C, o.diopterPrecision)))
        results.setProperty(i, "a", decimalText(applyAxisPrecision(rx.A, o.axisPrecision)))
        results.setProperty(i, "se", decimalText(applyDiopterPrecision(row.se, o.diopterPrecision)))
        if (o.deviceModel !== 0) {
            const k1 = applyKerIndexNotation(toNumber(row.k1Mm), o.keratometryIndex)
            const k2 = applyKerIndexNotation(toNumber(row.k2Mm), o.keratometryIndex)
            const kAvg = applyKerIndexNotation(toNumber(row.kAvgMm), o.keratometryIndex)
            const k = applyKerAxisCylinderNotation(k1 - k2, toNumber(row.kCylAxis), o.cylinderNotation)
            const k1Axis = row.k1Axis
            const k2Axis = row.k2Axis
            results.setProperty(i, "k1Diopter", k1)
            results.setProperty(i, "k2Diopter", k2)
            results.setProperty(i, "kAvgDiopter", kAvg)
            results.setProperty(i, "kCylDiopter", k.kCylDiopter)
            results.setProperty(i, "kCylAxis", k.KCylinderAxis)
            results.setProperty(i, "k1Axis", k1Axis)
            results.setProperty(i, "k2Axis", k2Axis)
        }
    }
    return results
}

// ---------------------------------------------------------------------------------------------
// Screening metrics of a series

function hasRefraction(row) {
    return __int(row.measureMode) !== 2
}

function hasKeratometry(row) {
    return __int(row.measureMode) !== 1 && __int(row.kErrorType) === 0
}

function __eachRow(results, compute) {
    if (!results)
        return
    for (let i = 0; i < results.count; ++i)
        compute(results.get(i), i)
}

function __refractionMetric(results, field, compute) {
    __eachRow(results, function (row, i) {
        let value = 0
        if (hasRefraction(row)) {
            const s = toNumber(row.s)
            const c = toNumber(row.c)
            value = (isNaN(s) || isNaN(c)) ? 0 : compute(s, c)
        }
        results.setProperty(i, field, value)
    })
}

// The more positive principal meridian: S in minus cylinder, S + C in plus cylinder.
function calculateHyperopia(results, cylinderNotation) {
    __refractionMetric(results, "hyperopia", function (s, c) {
        return cylinderNotation === 0 ? s : s + c
    })
}

// The more negative principal meridian.
function calculateMyopia(results, cylinderNotation) {
    __refractionMetric(results, "myopia", function (s, c) {
        return cylinderNotation === 0 ? s + c : s
    })
}

function calculateAstigmatism(results) {
    __eachRow(results, function (row, i) {
        const c = toNumber(row.c)
        results.setProperty(i, "astigmatism", (hasRefraction(row) && !isNaN(c)) ? Math.abs(c) : 0)
    })
}

function calculatekAstigmatism(results) {
    __eachRow(results, function (row, i) {
        const k = toNumber(row.kCylDiopter)
        results.setProperty(i, "kAstigmatism", (hasKeratometry(row) && !isNaN(k)) ? Math.abs(k) : 0)
    })
}

// Rows pair by position, newest with newest; rows beyond the shorter list keep 0 and false,
// a pair without the data gets -1 and false.
function __pairMetric(leftResults, rightResults, field, flag, compute) {
    const reset = function (list) {
        __eachRow(list, function (row, i) {
            list.setProperty(i, field, 0)
            list.setProperty(i, flag, false)
        })
    }
    reset(leftResults)
    reset(rightResults)
    if (!leftResults || !rightResults)
        return
    const pairs = Math.min(leftResults.count, rightResults.count)
    for (let p = 0; p < pairs; ++p) {
        let value = compute(rightResults.get(p), leftResults.get(p))
        if (isNaN(value))
            value = -1
        for (const list of [rightResults, leftResults]) {
            list.setProperty(p, field, value)
            list.setProperty(p, flag, value !== -1)
        }
    }
}

function calculateAnisometropia(leftResults, rightResults) {
    __pairMetric(leftResults, rightResults, "anisometropia", "anisometropiaAvailable", function (od, os) {
        if (!hasRefraction(od) || !hasRefraction(os))
            return -1
        const sOd = toNumber(od.s), cOd = toNumber(od.c)
        const sOs = toNumber(os.s), cOs = toNumber(os.c)
        return Math.max(Math.abs((sOd + cOd) - (sOs + cOs)), Math.abs(sOd - sOs))
    })
}

function calculatekAnisometropia(leftResults, rightResults) {
    __pairMetric(leftResults, rightResults, "kAnisometropia", "kAnisometropiaAvailable", function (od, os) {
        if (!hasKeratometry(od) || !hasKeratometry(os))
            return -1
        return Math.abs(toNumber(od.kAvgDiopter) - toNumber(os.kAvgDiopter))
    })
}

// The subjective prism of an eye: row 5 of the 8-row prescription model; 0 when it is no number.
function subjectivePrism(subjectiveRefraction, eye) {
    if (!subjectiveRefraction || subjectiveRefraction.count <= 5)
        return 0
    const value = toNumber(subjectiveRefraction.get(5)[eye])
    return isNaN(value) ? 0 : value
}

function calculateStrabismus(results, prism) {
    const value = isNaN(toNumber(prism)) ? 0 : toNumber(prism)
    __eachRow(results, function (row, i) {
        results.setProperty(i, "strabismus", value)
    })
}

function __factorial(k) {
    let f = 1
    for (let i = 2; i <= k; ++i)
        f *= i
    return f
}

// Coefficient of order n, frequency m in the OSA single index; 0 outside indices 0 to 20.
function __coefficient(a, n, m) {
    const index = (n * (n + 2) + m) / 2
    return (index >= 0 && index <= 20) ? a[index] : 0
}

// The coefficient (n, m) rescaled from the measured pupil to the target one (ratio epsilon).
function __rescaled(a, epsilon, n, m) {
    const highestOrder = 5
    let sum = 0
    for (let s = 1; s <= Math.floor((highestOrder - n) / 2); ++s) {
        let y = 0
        for (let t = 0; t <= s; ++t) {
            let product = 1
            for (let k = 0; k <= s - 2; ++k)
                product *= n + t + k + 2
            const sign = (s + t) % 2 === 0 ? 1 : -1
            y += sign / (__factorial(s - t) * __factorial(t)) * product * Math.pow(epsilon, 2 * t)
        }
        sum += Math.sqrt((n + 2 * s + 1) * (n + 1)) * y * __coefficient(a, n + 2 * s, m)
    }
    return Math.pow(epsilon, n) * (__coefficient(a, n, m) + sum)
}

// RMS of the Zernike orders 3 and 4 at a 3 mm pupil, in the coefficients' unit (µm); null
// when the row has no refraction or its pupil is under 3 mm or no number.
// __rescaled's sums written out for these orders with its operations in its order (so every
// value is the same to the bit): order 3 takes order 5 of its frequency into it with the
// factor sqrt(6 * 4) * (eps^2 - 1), order 4 has no order beyond 5 to take.
function rmsHoa3mm(row) {
    if (!hasRefraction(row))
        return null
    const pupil = toNumber(row.spotSize)
    if (isNaN(pupil) || pupil < 3.0)
        return null
    const z = function (key) {
        const value = row[key]
        return value === undefined || value === null ? 0 : toNumber(value)
    }
    const epsilon = (3.0 / 2) / (pupil / 2)
    const y = -1 + Math.pow(epsilon, 2)
    const third = Math.pow(epsilon, 3)
    const fourth = Math.pow(epsilon, 4)
    const order3 = function (a3, a5) {
        return third * (a3 + (0 + Math.sqrt(24) * y * a5))
    }
    const b6 = order3(z("zk6"), z("zk16"))
    const b7 = order3(z("zk7"), z("zk17"))
    const b8 = order3(z("zk8"), z("zk18"))
    const b9 = order3(z("zk9"), z("zk19"))
    const b10 = fourth * (z("zk10") + 0)
    const b11 = fourth * (z("zk11") + 0)
    const b12 = fourth * (z("zk12") + 0)
    const b13 = fourth * (z("zk13") + 0)
    const b14 = fourth * (z("zk14") + 0)
    let sumSquares = 0
    sumSquares += b6 * b6
    sumSquares += b7 * b7
    sumSquares += b8 * b8
    sumSquares += b9 * b9
    sumSquares += b10 * b10
    sumSquares += b11 * b11
    sumSquares += b12 * b12
    sumSquares += b13 * b13
    sumSquares += b14 * b14
    const rms = Math.sqrt(sumSquares)
    return isNaN(rms) ? null : rms
}

function calculateRmsHoa(results) {
    __eachRow(results, function (row, i) {
        const rms = rmsHoa3mm(row)
        results.setProperty(i, "rmshoa", rms === null ? 0 : rms)
        results.setProperty(i, "rmshoaAvailable", rms !== null)
    })
}

// ---------------------------------------------------------------------------------------------
// Result series

function seriesKey(patientId, serialNumber, resetIndex) {
    return String(patientId) + "_" + String(serialNumber) + "_" + String(resetIndex)
}

// The rows with one key set and one type a key, as a list model of fixed roles needs (it fixes
// a role's type at its first value and has no undefined): a row lacking a key gets "", 0, false
// or {} after the others' type, and a key holding numbers and texts or other mixtures becomes
// text in every row. A key no row holds a value for is left out, so it still reads undefined.
function completeRows(rows) {
    return __completeRows(rows, __kindsOf(rows))
}

// The type of each key over the rows, as completeRows gives it its rows; with `start`, the
// types of rows before these (a copy is changed).
function __kindsOf(rows, start) {
    const kinds = start ? Object.assign({}, start) : {}
    for (const row of rows) {
        for (const key in row) {
            // A value's kind, none for an empty one; written out, as this runs for every field
            // of every row of a load.
            const value = row[key]
            if (value === undefined || value === null)
                continue
            let kind = typeof value
            if (kind === "object")
                kind = Array.isArray(value) ? "array" : "object"
            if (kinds[key] === undefined)
                kinds[key] = kind
            else if (kinds[key] !== kind)
                kinds[key] = "mixed"
        }
    }
    return kinds
}

function __completeRows(rows, kinds) {
    const defaults = { "string": "", "number": 0, "boolean": false, "object": null, "array": null, "mixed": "" }
    const out = []
    for (const row of rows) {
        const complete = {}
        for (const key in kinds) {
            const kind = kinds[key]
            const value = row[key]
            if (value === undefined || value === null) {
                if (kind === "object")
                    complete[key] = {}
                else if (kind === "array")
                    complete[key] = []
                else
                    complete[key] = defaults[kind]
            } else {
                complete[key] = kind === "mixed" ? String(value) : value
            }
        }
        out.push(complete)
    }
    return out
}

// A new list model of `createListModel` holding the rows, filled in one append.
function listOf(rows, createListModel) {
    return __listOfComplete(completeRows(rows), createListModel)
}

function __listOfComplete(complete, createListModel) {
    const model = createListModel()
    if (complete.length > 0)
        model.append(complete)
    return model
}

// What a row of a result list is to its views: the same device result (number and time).
function __identity(row) {
    return String(row.resultNumber) + "|" + String(row.dateTime)
}

// Whether no text shows twice.
function __unique(ids) {
    const seen = {}
    for (const id of ids) {
        if (seen[id] === true)
            return false
        seen[id] = true
    }
    return true
}

function __sameValue(x, y) {
    if (typeof x === "object" || typeof y === "object")
        return JSON.stringify(x) === JSON.stringify(y)
    return x === y || (x !== x && y !== y)
}

// Whether two plain rows hold the same values in the fields `keys`. Equal values are taken
// without a call: rows are compared field by field at every load.
function __sameFields(x, y, keys) {
    for (const key of keys) {
        const a = x[key]
        const b = y[key]
        if (a !== b && !__sameValue(a, b))
            return false
    }
    return true
}

// Whether two plain rows hold the same keys and values.
function __sameRow(x, y) {
    let n = 0
    for (const key in x) {
        if (!(key in y))
            return false
        const a = x[key]
        const b = y[key]
        if (a !== b && !__sameValue(a, b))
            return false
        ++n
    }
    return n === Object.keys(y).length
}

// Brings `list`, a list model holding `shown` (the complete rows, __completeRows with the types
// `kinds`, of the plain rows `before`) to the plain rows `rows`, whose types are `rowKinds`
// (__kindsOf), in place: a row of the same result is updated (its changed fields only), a new
// one is inserted where it stands and a row gone is removed, so the views of the list keep what
// stays. `bases` (optional) maps a row to the row of `before` it was copied from and `baseFields`
// names the only fields such a copy can differ in, so it is compared on those alone. Answers the
// complete rows the list holds then, an unchanged row the same object as before; null, with
// the list unchanged, when the rows take other keys or types than the list holds or a result
// shows twice: they need a new list then.
function updateList(list, before, shown, kinds, rows, rowKinds, bases, baseFields) {
    if (!list || !before || !shown || list.count !== before.length || shown.length !== before.length
            || !__sameRow(rowKinds, kinds))
        return null
    const wanted = rows.map(__identity)
    const held = before.map(__identity)
    if (!__unique(wanted) || !__unique(held))
        return null
    const oldRows = before.slice()
    const old = shown.slice()
    const keep = {}
    for (const id of wanted)
        keep[id] = true
    for (let i = held.length - 1; i >= 0; --i) {
        if (keep[held[i]] !== true) {
            list.remove(i, 1)
            held.splice(i, 1)
            oldRows.splice(i, 1)
            old.splice(i, 1)
        }
    }
    const allFields = Object.keys(kinds)
    let defaults = null
    const complete = []
    for (let i = 0; i < rows.length; ++i) {
        const at = held.indexOf(wanted[i], i)
        if (at < 0) {
            const row = __completeRows([rows[i]], kinds)[0]
            list.insert(i, row)
            held.splice(i, 0, wanted[i])
            oldRows.splice(i, 0, rows[i])
            old.splice(i, 0, row)
            complete.push(row)
            continue
        }
        if (at !== i) {
            list.move(at, i, 1)
            held.splice(i, 0, held.splice(at, 1)[0])
            oldRows.splice(i, 0, oldRows.splice(at, 1)[0])
            old.splice(i, 0, old.splice(at, 1)[0])
        }
        const based = bases !== undefined && bases !== null && bases.get(rows[i]) === oldRows[i]
        if (based ? __sameFields(oldRows[i], rows[i], baseFields) : __sameRow(oldRows[i], rows[i])) {
            complete.push(old[i])
            continue
        }
        // The complete row differs from the one held in the fields whose plain values differ.
        const changed = {}
        for (const key of based ? baseFields : allFields) {
            const value = rows[i][key]
            const was = oldRows[i][key]
            if (was !== value && !__sameValue(was, value)) {
                if (value === undefined || value === null) {
                    if (defaults === null)
                        defaults = __completeRows([{}], kinds)[0]
                    changed[key] = defaults[key]
                } else {
                    changed[key] = kinds[key] === "mixed" ? String(value) : value
                }
            }
        }
        list.set(i, changed)
        complete.push(Object.assign({}, old[i], changed))
    }
    return complete
}

// A list of plain rows as a page holds it to update it later: { list, shown, kinds }, the new
// list model of `createListModel`, the complete rows it holds and their types.
function heldListOf(rows, createListModel) {
    const kinds = __kindsOf(rows)
    const shown = __completeRows(rows, kinds)
    return { "list": __listOfComplete(shown, createListModel), "shown": shown, "kinds": kinds }
}

// `held` (heldListOf), made of the plain rows `before`, brought to the plain rows `rows` in
// place (updateList): the same list in a new { list, shown, kinds }, or null when the rows need
// a new list.
function updateHeldList(held, before, rows) {
    if (!held || !held.list)
        return null
    const kinds = __kindsOf(rows)
    const shown = updateList(held.list, before, held.shown, held.kinds, rows, kinds)
    return shown === null ? null : { "list": held.list, "shown": shown, "kinds": kinds }
}

// The series newest first (sortKey from last to first in text order).
function orderResults(resultsGrouped) {
    const series = []
    for (const key in resultsGrouped || {})
        series.push(resultsGrouped[key])
    series.sort(function (x, y) {
        return x.sortKey < y.sortKey ? 1 : (x.sortKey > y.sortKey ? -1 : 0)
    })
    return series
}

// "yyyy-MM-dd HH:mm[:ss]" to "dd/MM/yyyy HH:mm[:ss]"; other text comes back unchanged.
function convertToDisplay(isoStr) {
    const text = isoStr === undefined || isoStr === null ? "" : String(isoStr)
    const blank = text.indexOf(" ")
    const date = blank < 0 ? text : text.slice(0, blank)
    const parts = date.split("-")
    if (parts.length !== 3)
        return text
    return parts[2] + "/" + parts[1] + "/" + parts[0] + (blank < 0 ? "" : " " + text.slice(blank + 1))
}

// The months the screening evaluates with, by the back end's one age rule: whole calendar
// months reached on `today` (a month counts once its day is reached); a missing, unreadable,
// non-existent or future birthday, or an age under one month, is an unknown age, 60 months.
// The birthday is "dd/MM/yyyy" as the patient form writes it, or an ISO date.
function getPatientAgeMonths(birthdayStr, today) {
    const unknown = 60
    const now = today instanceof Date ? today : new Date()
    const text = (birthdayStr === undefined || birthdayStr === null) ? "" : String(birthdayStr).trim()
    let day, month, year
    const iso = text.match(/^(\d{4})-(\d{2})-(\d{2})$/)
    if (iso) {
        year = parseInt(iso[1], 10); month = parseInt(iso[2], 10); day = parseInt(iso[3], 10)
    } else {
        const parts = text.split("/").map(function (p) { return p.trim() })
        if (parts.length !== 3 || !parts.every(function (p) { return /^[+-]?\d+$/.test(p) }))
            return unknown
        day = parseInt(parts[0], 10); month = parseInt(parts[1], 10); year = parseInt(parts[2], 10)
    }
    const born = new Date(2000, 0, 1)
    born.setFullYear(year, month - 1, day)
    if (year === 0 || born.getFullYear() !== year || born.getMonth() !== month - 1 || born.getDate() !== day)
        return unknown
    const ty = now.getFullYear(), tm = now.getMonth() + 1, td = now.getDate()
    if (year > ty || (year === ty && (month > tm || (month === tm && day > td))))
        return unknown
    let months = (ty - year) * 12 + (tm - month)
    if (td < day)
        --months
    return months >= 1 ? months : unknown
}

// ---------------------------------------------------------------------------------------------
// Result cards

// Width of a date group holding n cards in its wider row; a series without valid results is
// as wide as one card, the empty card it draws.
function groupWidth(nRightTests, nLeftTests, cardWidth) {
    const n = Math.max(__int(nRightTests) || 0, __int(nLeftTests) || 0, 1)
    return n * (cardWidth + 15) + n * (-5) + 30
}

// Two decimals, the point in every language, ties away from zero; null for no number.
function twoDecimals(value) {
    const n = toNumber(value)
    if (!isFinite(n))
        return null
    const text = n.toFixed(2)
    return text === "-0.00" ? "0.00" : text
}

// A card value: two decimals, "+" when the tested value is above 0, the unit after a blank.
function cardNumber(value, unit, signValue) {
    const text = twoDecimals(value)
    if (text === null)
        return "-"
    const plus = toNumber(signValue) > 0 && text.charAt(0) !== "-" ? "+" : ""
    return plus + text + " " + unit
}

// An axis: whole degrees followed by the degree mark º (U+00BA).
function cardAxis(value) {
    const n = toNumber(value)
    if (!isFinite(n))
        return "-"
    return decimalText(Math.trunc(n)) + "\u00BA"
}

function eyeLabel(eye, eyeNotation, texts) {
    if (eyeNotation === 0)
        return texts.PatientRecord[eye] || ""
    return eye === "OD" ? texts.Settings.R : texts.Settings.L
}

// The cards an eye's row shows: its valid results, then its failed measurements.
function cardCount(nTests, failed) {
    return (__int(nTests) || 0) + (Array.isArray(failed) ? failed.length : 0)
}

// The card title in its three parts: the eye label, the word for a test and the count.
function cardTitleParts(eye, test, nTests, eyeNotation, texts) {
    return { "eye": eyeLabel(eye, eyeNotation, texts), "word": texts.PatientRecord.Test, "count": test + "/" + nTests }
}

// The title of those parts with `word` in place of theirs (the word shortened to make room).
function joinCardTitle(parts, word) {
    return parts.eye + " " + word + " " + parts.count
}

function cardTitle(eye, test, nTests, eyeNotation, texts) {
    const parts = cardTitleParts(eye, test, nTests, eyeNotation, texts)
    return joinCardTitle(parts, parts.word)
}

// "HH:mm" of a date "<date> HH:mm:ss"; "" without a time.
function timeText(date) {
    const piece = String(date === undefined || date === null ? "" : date).split(" ")[1]
    if (piece === undefined)
        return ""
    return piece.split(":").slice(0, 2).join(":")
}

// The date part of a date-time, shown as it stands.
function dateText(date) {
    const text = String(date === undefined || date === null ? "" : date)
    const blank = text.indexOf(" ")
    return blank < 0 ? text : text.slice(0, blank)
}

// The text key of a keratometry error code; "" for a code without a text.
function keratometryErrorKey(code) {
    const keys = { 1: "KeraError1", 2: "KeraError2", 3: "KeraError3", 4: "KeraError2",
                   5: "KeraError3", 6: "KeraError3", 7: "KeraError4", 8: "KeraError5" }
    return keys[code] || ""
}

function keratometryErrorText(code, texts) {
    const key = keratometryErrorKey(code)
    return key === "" ? "" : (texts.PatientRecord[key] || "")
}

// The card's value lines: four refraction lines, then seven keratometry lines; each
// { key, value }. `card` carries the card's properties; measure modes 1 (refraction only) and
// 2 (keratometry only) dash what was not measured.
function cardLines(card, texts) {
    const t = texts.PatientRecord
    const noRefraction = card.measureMode === 2
    const noKeratometry = card.measureMode === 1
    const dash = function (off, text) { return off ? "-" : text }
    const kerato = function (mm, diopter, unitMm) {
        return unitMm ? cardNumber(mm, "mm", mm) : cardNumber(diopter, "D", mm)
    }
    return [
        { "key": t.Sph, "value": dash(noRefraction, cardNumber(card.s, "D", card.s)) },
        { "key": t.Cyl, "value": dash(noRefraction, cardNumber(card.c, "D", card.c)) },
        { "key": t.Axis, "value": dash(noRefraction || toNumber(card.c) === 0, cardAxis(card.a)) },
        { "key": t.SE, "value": dash(noRefraction, cardNumber(card.se, "D", card.se)) },
        { "key": t.K1, "value": dash(noKeratometry, kerato(card.k1Mm, card.k1Diopter, card.keratometryMm)) },
        { "key": t.A1, "value": dash(noKeratometry, cardAxis(card.k1Axis)) },
        { "key": t.K2, "value": dash(noKeratometry, kerato(card.k2Mm, card.k2Diopter, card.keratometryMm)) },
        { "key": t.A2, "value": dash(noKeratometry, cardAxis(card.k2Axis)) },
        { "key": t.Kmean, "value": dash(noKeratometry, kerato(card.kAvgMm, card.kAvgDiopter, card.keratometryMm)) },
        { "key": t.Cyl, "value": dash(noKeratometry, cardNumber(card.kCylDiopter, "D", card.kCylDiopter)) },
        { "key": t.Axis, "value": dash(noKeratometry || toNumber(card.kCylDiopter) === 0, cardAxis(card.kCylAxis)) }
    ]
}

// The copy text of a card as lines (13.106): title, date, refraction, then on a keratometry
// card the keratometry lines or the error text. No plus signs, units without a blank.
function copyLines(card, texts, keratometryErrorMessage) {
    const t = texts.PatientRecord
    const rule = "----------------------"
    const decimals = function (value, unit) {
        const text = twoDecimals(value)
        return text === null ? "-" : text + unit
    }
    const axis = function (value) {
        const n = toNumber(value)
        return isFinite(n) ? decimalText(Math.trunc(n)) + "\u00BA" : "-"
    }
    const line = function (key, off, text) { return key + ": " + (off ? "-" : text) }
    const noRefraction = card.keratometry === true && card.measureMode === 2
    const lines = [
        rule,
        cardTitle(card.eye, card.test, card.nTests, card.eyeNotation, texts),
        String(card.date),
        line(t.Sph, noRefraction, decimals(card.s, "D")),
        line(t.Cyl, noRefraction, decimals(card.c, "D")),
        line(t.Axis, noRefraction, decimals(card.a, "\u00BA")),
        line(t.SE, noRefraction, decimals(card.se, "D")),
        rule
    ]
    if (card.keratometry !== true)
        return lines
    if (card.kErrorType !== 0) {
        lines.push(keratometryErrorMessage === undefined ? "" : String(keratometryErrorMessage))
    } else {
        const off = card.measureMode === 1
        const k = function (mm, diopter) {
            return card.keratometryMm ? decimals(mm, "mm") : decimals(diopter, "D")
        }
        lines.push(line(t.K1, off, k(card.k1Mm, card.k1Diopter)))
        lines.push(line(t.A1, off, axis(card.k1Axis)))
        lines.push(line(t.K2, off, k(card.k2Mm, card.k2Diopter)))
        lines.push(line(t.A2, off, axis(card.k2Axis)))
        lines.push(line(t.Kmean, off, k(card.kAvgMm, card.kAvgDiopter)))
        lines.push(line(t.Cyl, off, decimals(card.kCylDiopter, "D")))
        lines.push(line(t.Axis, off, axis(card.kCylAxis)))
    }
    lines.push(rule)
    return lines
}

function copyText(card, texts, keratometryErrorMessage) {
    return copyLines(card, texts, keratometryErrorMessage).join("\n")
}

// The detailed results exist for the keratometry model's measurements (serial numbers
// beginning with "K") taken with software 6.0.0 or later.
function isVersionValid(softwareVersion) {
    return VersionRules.isVersionAtLeast(softwareVersion, "6.0.0")
}

function showsDetailedResults(serialNumber, versionValid) {
    return versionValid === true && String(serialNumber === undefined || serialNumber === null ? "" : serialNumber).charAt(0) === "K"
}

// What a card without the detailed-results button says in its place: the model has none
// (no "K" serial number), or its software is older than 6.0.0.
function noDetailedResultsText(serialNumber, versionValid, texts) {
    if (showsDetailedResults(serialNumber, versionValid))
        return ""
    const keratometryModel = String(serialNumber === undefined || serialNumber === null ? "" : serialNumber).charAt(0) === "K"
    const record = texts || {}
    return (keratometryModel ? record.NoDetailedResultsSoftware : record.NoDetailedResultsModel) || ""
}

// Screening shows on a card only when it is switched on, the result can be screened and some
// active category has an active risk factor.
function screeningShown(card) {
    return card.screeningEnabled === true && card.screeningAvailable === true
        && card.hasActiveCategories === true && card.hasActiveRiskFactors === true
}

// Red only for a result that failed its evaluation while screening shows.
function borderColor(card) {
    const result = card.screeningResult
    if (!screeningShown(card) || result === undefined || result === null)
        return "transparent"
    return result.passed === false ? "red" : "transparent"
}

function screeningPassed(card) {
    const result = card.screeningResult
    return screeningShown(card) && result !== undefined && result !== null && result.passed === true
}
