.pragma library
.import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The decisions of the patient page of the patient log that differ from the connected page's:
// stored date-times as sort keys, the numbering and rounding of stored result rows, the result
// series of any number of device patients (keyed by each row's own series) and the study-ID
// rename of a patient record. The rest comes from ResultRows.js and ConnectedPageRules.js.
// Rows are plain objects; the page turns them into list models.

function __text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// "dd/MM/yyyy HH:mm[:ss]" as "yyyy-MM-dd HH:mm[:ss]": every piece copied as it stands, so the
// fixed-width stored form sorts by time as text.
function convertToIso(datetimeStr) {
    const pieces = __text(datetimeStr).split(" ")
    const date = pieces[0].split("/")
    const time = pieces.length > 1 ? pieces[1] : ""
    return __text(date[2]) + "-" + __text(date[1]) + "-" + __text(date[0]) + " " + time
}

// The reverse of convertToIso.
function convertToDisplay(isoStr) {
    const pieces = __text(isoStr).split(" ")
    const date = pieces[0].split("-")
    const time = pieces.length > 1 ? pieces[1] : ""
    return __text(date[2]) + "/" + __text(date[1]) + "/" + __text(date[0]) + " " + time
}

// A row list over a plain array with the list-model calls of the shared rules; `get` returns
// the row itself, so the rules change it in place.
function RowList(rows) {
    this.rows = rows
    this.count = rows.length
}
RowList.prototype.get = function (index) { return this.rows[index] }
RowList.prototype.setProperty = function (index, name, value) { this.rows[index][name] = value }
RowList.prototype.move = function (from, to, n) {
    const moved = this.rows.splice(from, n)
    this.rows.splice(to, 0, ...moved)
}

// Numbers the rows of one series, newest (first) n down to oldest 1: the cards count the
// stored results without the device's gaps, and the section finds a result's unrounded copy
// at position n - goodResultNumber of the raw list.
function filterResults(results) {
    const n = results.count
    for (let i = 0; i < n; ++i) {
        if (results.get(i).goodResultNumber !== n - i)
            results.setProperty(i, "goodResultNumber", n - i)
    }
    return results
}

function __has(row, key) {
    return row[key] !== undefined && row[key] !== null && row[key] !== ""
}

var __keratometryKeys = ["k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]

// The display options { cylinderNotation, diopterPrecision, axisPrecision, keratometryIndex,
// deviceModel } applied to every row of the lists, by `rules` (the page's
// PatientResultsController: shownRefractions, shownKeratometries) in one call for all rows.
// Keratometry only on the keratometry model; a row lacking a value keeps that part.
function showRows(lists, options, rules) {
    const o = options || {}
    const stepping = { "diopterPrecision": o.diopterPrecision, "axisPrecision": o.axisPrecision,
                       "cylinderNotation": o.cylinderNotation, "keratometryIndex": o.keratometryIndex }
    const refracted = []
    const refraction = []
    const measured = []
    const radii = []
    for (const list of lists) {
        for (let i = 0; i < list.count; ++i) {
            const row = list.get(i)
            if (__has(row, "s") && __has(row, "c") && __has(row, "a")) {
                refracted.push(row)
                refraction.push(Rows.toNumber(row.s), Rows.toNumber(row.c), Rows.toNumber(row.a),
                                Rows.toNumber(row.se))
            }
            if (o.deviceModel !== 0 && __keratometryKeys.every(key => __has(row, key))) {
                measured.push(row)
                radii.push(Rows.toNumber(row.k1Mm), Rows.toNumber(row.k2Mm), Rows.toNumber(row.kAvgMm),
                           Rows.toNumber(row.kCylAxis))
            }
        }
    }
    if (refracted.length > 0) {
        const shown = rules.shownRefractions(refraction, stepping)
        for (let i = 0; i < refracted.length; ++i) {
            const row = refracted[i]
            row.s = shown[4 * i]
            row.c = shown[4 * i + 1]
            row.a = shown[4 * i + 2]
            row.se = shown[4 * i + 3]
        }
    }
    if (measured.length > 0) {
        const shown = rules.shownKeratometries(radii, stepping)
        for (let i = 0; i < measured.length; ++i) {
            const row = measured[i]
            row.k1Diopter = shown[5 * i]
            row.k2Diopter = shown[5 * i + 1]
            row.kAvgDiopter = shown[5 * i + 2]
            row.kCylDiopter = shown[5 * i + 3]
            row.kCylAxis = shown[5 * i + 4]
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Rows of the back end's compact table (getResultsTable)

// The measurement keys as the back end orders them. Rows of exactly these keys are made and
// copied by one object literal each, many times faster than a key at a time.
var __measurementKeyText = "a,anisometropia,anisometropiaAvailable,astigmatism,c,dateTime,display,goodResultNumber,hyperopia,isFoggingResult,k1Axis,k1Diopter,k1Mm,k2Axis,k2Diopter,k2Mm,kAnisometropia,kAnisometropiaAvailable,kAstigmatism,kAvgDiopter,kAvgMm,kCylAxis,kCylDiopter,kErrorType,kPupilSize,kPupilSizeMax,kPupilSizeMin,kPupilSizeSTD,measureMode,myopia,patientId,resetIndex,rmshoa,rmshoaAvailable,s,screeningAvailable,se,serialNumber,softwareVersion,spotSize,strabismus,zk0,zk1,zk10,zk11,zk12,zk13,zk14,zk15,zk16,zk17,zk18,zk19,zk2,zk20,zk3,zk4,zk5,zk6,zk7,zk8,zk9"

function __measurementRow(v, i) {
    return {
        "a": v[i],
        "anisometropia": v[i + 1],
        "anisometropiaAvailable": v[i + 2],
        "astigmatism": v[i + 3],
        "c": v[i + 4],
        "dateTime": v[i + 5],
        "display": v[i + 6],
        "goodResultNumber": v[i + 7],
        "hyperopia": v[i + 8],
        "isFoggingResult": v[i + 9],
        "k1Axis": v[i + 10],
        "k1Diopter": v[i + 11],
        "k1Mm": v[i + 12],
        "k2Axis": v[i + 13],
        "k2Diopter": v[i + 14],
        "k2Mm": v[i + 15],
        "kAnisometropia": v[i + 16],
        "kAnisometropiaAvailable": v[i + 17],
        "kAstigmatism": v[i + 18],
        "kAvgDiopter": v[i + 19],
        "kAvgMm": v[i + 20],
        "kCylAxis": v[i + 21],
        "kCylDiopter": v[i + 22],
        "kErrorType": v[i + 23],
        "kPupilSize": v[i + 24],
        "kPupilSizeMax": v[i + 25],
        "kPupilSizeMin": v[i + 26],
        "kPupilSizeSTD": v[i + 27],
        "measureMode": v[i + 28],
        "myopia": v[i + 29],
        "patientId": v[i + 30],
        "resetIndex": v[i + 31],
        "rmshoa": v[i + 32],
        "rmshoaAvailable": v[i + 33],
        "s": v[i + 34],
        "screeningAvailable": v[i + 35],
        "se": v[i + 36],
        "serialNumber": v[i + 37],
        "softwareVersion": v[i + 38],
        "spotSize": v[i + 39],
        "strabismus": v[i + 40],
        "zk0": v[i + 41],
        "zk1": v[i + 42],
        "zk10": v[i + 43],
        "zk11": v[i + 44],
        "zk12": v[i + 45],
        "zk13": v[i + 46],
        "zk14": v[i + 47],
        "zk15": v[i + 48],
        "zk16": v[i + 49],
        "zk17": v[i + 50],
        "zk18": v[i + 51],
        "zk19": v[i + 52],
        "zk2": v[i + 53],
        "zk20": v[i + 54],
        "zk3": v[i + 55],
        "zk4": v[i + 56],
        "zk5": v[i + 57],
        "zk6": v[i + 58],
        "zk7": v[i + 59],
        "zk8": v[i + 60],
        "zk9": v[i + 61]
    }
}

function __measurementCopy(r) {
    return {
        "a": r.a,
        "anisometropia": r.anisometropia,
        "anisometropiaAvailable": r.anisometropiaAvailable,
        "astigmatism": r.astigmatism,
        "c": r.c,
        "dateTime": r.dateTime,
        "display": r.display,
        "goodResultNumber": r.goodResultNumber,
        "hyperopia": r.hyperopia,
        "isFoggingResult": r.isFoggingResult,
        "k1Axis": r.k1Axis,
        "k1Diopter": r.k1Diopter,
        "k1Mm": r.k1Mm,
        "k2Axis": r.k2Axis,
        "k2Diopter": r.k2Diopter,
        "k2Mm": r.k2Mm,
        "kAnisometropia": r.kAnisometropia,
        "kAnisometropiaAvailable": r.kAnisometropiaAvailable,
        "kAstigmatism": r.kAstigmatism,
        "kAvgDiopter": r.kAvgDiopter,
        "kAvgMm": r.kAvgMm,
        "kCylAxis": r.kCylAxis,
        "kCylDiopter": r.kCylDiopter,
        "kErrorType": r.kErrorType,
        "kPupilSize": r.kPupilSize,
        "kPupilSizeMax": r.kPupilSizeMax,
        "kPupilSizeMin": r.kPupilSizeMin,
        "kPupilSizeSTD": r.kPupilSizeSTD,
        "measureMode": r.measureMode,
        "myopia": r.myopia,
        "patientId": r.patientId,
        "resetIndex": r.resetIndex,
        "rmshoa": r.rmshoa,
        "rmshoaAvailable": r.rmshoaAvailable,
        "s": r.s,
        "screeningAvailable": r.screeningAvailable,
        "se": r.se,
        "serialNumber": r.serialNumber,
        "softwareVersion": r.softwareVersion,
        "spotSize": r.spotSize,
        "strabismus": r.strabismus,
        "zk0": r.zk0,
        "zk1": r.zk1,
        "zk10": r.zk10,
        "zk11": r.zk11,
        "zk12": r.zk12,
        "zk13": r.zk13,
        "zk14": r.zk14,
        "zk15": r.zk15,
        "zk16": r.zk16,
        "zk17": r.zk17,
        "zk18": r.zk18,
        "zk19": r.zk19,
        "zk2": r.zk2,
        "zk20": r.zk20,
        "zk3": r.zk3,
        "zk4": r.zk4,
        "zk5": r.zk5,
        "zk6": r.zk6,
        "zk7": r.zk7,
        "zk8": r.zk8,
        "zk9": r.zk9
    }
}

function __keysOf(table) {
    const keys = table ? table.keys : undefined
    const out = []
    for (let k = 0; keys && k < keys.length; ++k)
        out.push(String(keys[k]))
    return out
}

// One eye's rows ("OD" or "OS") of a table { keys, OD, OS } as plain objects, in its order: the
// objects getResultsForEye's maps give, key for key and in the same key order. [] for an empty
// or unreadable table.
function rowsOfTable(table, eye) {
    const keys = __keysOf(table)
    const values = table ? table[eye] : undefined
    const rows = []
    const width = keys.length
    if (width === 0 || !values)
        return rows
    const n = values.length
    if (keys.join(",") === __measurementKeyText) {
        for (let i = 0; i + width <= n; i += width)
            rows.push(__measurementRow(values, i))
        return rows
    }
    for (let i = 0; i + width <= n; i += width) {
        const row = {}
        for (let k = 0; k < width; ++k)
            row[keys[k]] = values[i + k]
        rows.push(row)
    }
    return rows
}

// The copy of a row that groupResults makes for rows of a table with these keys (as
// Object.assign({}, row) makes it); null for other keys, which Object.assign copies then.
function rowCopierOf(table) {
    return __keysOf(table).join(",") === __measurementKeyText ? __measurementCopy : null
}

// The group key of a row: "7_A12_0".
function groupKey(row) {
    return Rows.seriesKey(__text(row.patientId), __text(row.serialNumber), __text(row.resetIndex))
}

// The result series of the page's two row lists (plain arrays, left eye walked first): an
// object from group key to group in creation order. Each group holds the processed rows
// (`rightRows`, `leftRows`: numbered, ordered, rounded, with the screening metrics), copies of
// the rows as loaded (`rawRightRows`, `rawLeftRows`), the counts and the date and sort key of
// the row that created it. `options` holds the display options of showRows, the rules that
// apply them (`rules`) and the subjective prisms `prismOD` and `prismOS`, and may hold
// `copyRow`, a function that copies a row as Object.assign({}, row) does (rowCopierOf).
function groupResults(leftRows, rightRows, options) {
    const o = options || {}
    const copy = typeof o.copyRow === "function" ? o.copyRow : (row => Object.assign({}, row))
    const grouped = {}
    const take = function (rows, eye) {
        for (const source of rows || []) {
            const key = groupKey(source)
            let group = grouped[key]
            if (group === undefined) {
                group = {
                    "date": __text(source.dateTime),
                    "patientId": __text(source.patientId),
                    "serialNumber": __text(source.serialNumber),
                    "resetIndex": __text(source.resetIndex),
                    "sortKey": convertToIso(source.dateTime),
                    "rightRows": [], "leftRows": [], "rawRightRows": [], "rawLeftRows": [],
                    "nRightTests": 0, "nLeftTests": 0
                }
                grouped[key] = group
            }
            const right = eye === "OD"
            ;(right ? group.rightRows : group.leftRows).push(copy(source))
            ;(right ? group.rawRightRows : group.rawLeftRows).push(copy(source))
        }
    }
    take(leftRows, "OS")
    take(rightRows, "OD")

    const lists = []
    for (const key in grouped) {
        const group = grouped[key]
        const right = new RowList(group.rightRows)
        const left = new RowList(group.leftRows)
        lists.push(Rows.sortResults(filterResults(right)), Rows.sortResults(filterResults(left)))
    }
    showRows(lists, o, o.rules)
    for (const key in grouped) {
        const group = grouped[key]
        const right = new RowList(group.rightRows)
        const left = new RowList(group.leftRows)
        group.nRightTests = Rows.getNTests(right)
        group.nLeftTests = Rows.getNTests(left)
        Rows.calculateHyperopia(left, o.cylinderNotation)
        Rows.calculateHyperopia(right, o.cylinderNotation)
        Rows.calculateMyopia(left, o.cylinderNotation)
        Rows.calculateMyopia(right, o.cylinderNotation)
        Rows.calculateAstigmatism(left)
        Rows.calculateAstigmatism(right)
        Rows.calculateAnisometropia(left, right)
        Rows.calculateStrabismus(left, o.prismOS)
        Rows.calculateStrabismus(right, o.prismOD)
        Rows.calculatekAstigmatism(left)
        Rows.calculatekAstigmatism(right)
        Rows.calculatekAnisometropia(left, right)
        Rows.calculateRmsHoa(left)
        Rows.calculateRmsHoa(right)
        group.rightRows = right.rows
        group.leftRows = left.rows
    }
    return grouped
}

// The groups newest series first; series of the same second by their group key, so the order
// (and with it the wizard's numbering) does not depend on the order of loading.
function orderResults(resultsGrouped) {
    const groups = []
    for (const key in resultsGrouped || {})
        groups.push({ "key": key, "group": resultsGrouped[key] })
    groups.sort(function (x, y) {
        if (x.group.sortKey !== y.group.sortKey)
            return x.group.sortKey < y.group.sortKey ? 1 : -1
        return x.key < y.key ? -1 : (x.key > y.key ? 1 : 0)
    })
    return groups.map(entry => entry.group)
}

// The page's date after a load: the first right-eye row of the first group in creation order,
// else its first left-eye row; null without a group. `key` names that group.
function firstGroupDate(resultsGrouped) {
    for (const key in resultsGrouped || {}) {
        const group = resultsGrouped[key]
        const rows = group.rightRows.length > 0 ? group.rightRows : group.leftRows
        return { "key": key, "date": rows.length > 0 ? __text(rows[0].dateTime) : group.date }
    }
    return null
}

// The wizard's 1-based position over an eye's report sequence of `ordered` (the groups as it
// saw them, newest first, each group's rows in list order) as the identity of that row: its
// series, eye, dateTime and goodResultNumber; null for no choice or a position past the end.
// Lists are list models or arrays.
function selectionIdentity(ordered, eye, position) {
    if (!(position > 0))
        return null
    let n = position
    for (const group of Array.isArray(ordered) ? ordered : []) {
        const list = eye === "OS" ? group.leftResults : group.rightResults
        const count = list ? (Array.isArray(list) ? list.length : list.count) : 0
        if (n <= count) {
            const row = Array.isArray(list) ? list[n - 1] : list.get(n - 1)
            return { "eye": eye, "key": groupKey(row), "dateTime": __text(row.dateTime),
                     "goodResultNumber": row.goodResultNumber }
        }
        n -= count
    }
    return null
}

// The row of `resultsGrouped` (group key to group with `rightRows` and `leftRows`) that has
// that identity, or null when it is gone.
function findRow(resultsGrouped, identity) {
    if (!identity)
        return null
    const group = (resultsGrouped || {})[identity.key]
    if (!group)
        return null
    for (const row of identity.eye === "OS" ? group.leftRows : group.rightRows) {
        if (__text(row.dateTime) === identity.dateTime && row.goodResultNumber === identity.goodResultNumber)
            return row
    }
    return null
}

// A rename of the open patient (Patients tab): "same" (nothing), "duplicate" (another patient
// has the ID), "empty" (no ID) or "rename". The duplicate test comes first.
function renameDecision(currentId, newId, exists, isEmptyId) {
    if (__text(newId) === __text(currentId))
        return "same"
    if (exists(__text(newId)))
        return "duplicate"
    if (isEmptyId(newId))
        return "empty"
    return "rename"
}
