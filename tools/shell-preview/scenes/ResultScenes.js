.pragma library
.import "qrc:/components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// Helpers of the results panel scenes: device rows as the connected page loads them, turned
// into ordered result series by the page's own functions.

// A good result row of the device record loader; `fields` overrides the defaults.
function row(fields) {
    const r = {
        "display": true, "resultNumber": 1, "goodResultNumber": 1, "s": "-1.25", "c": "-0.5", "a": "90",
        "se": "-1.5", "dateTime": "2025-03-14 10:20:30", "kErrorType": 0, "k1Mm": 7.85, "k2Mm": 7.62,
        "kAvgMm": 7.73, "k1Diopter": 43.0, "k2Diopter": 44.3, "kAvgDiopter": 43.65, "kCylDiopter": -1.3,
        "kCylAxis": 95, "k1Axis": 5, "k2Axis": 95, "kPupilSize": 4.1, "spotSize": "4.2", "distance": 0,
        "measureMode": 0, "softwareVersion": "8.1.0", "isFoggingResult": false, "serialNumber": "K2100123",
        "patientId": 12, "resetIndex": 3, "screeningAvailable": true
    }
    for (let j = 3; j <= 20; ++j)
        r["zk" + j] = "0"
    for (const key in fields)
        r[key] = fields[key]
    return r
}

function __list(createListModel, rows) {
    const list = createListModel()
    for (const r of rows)
        list.append(r)
    return list
}

// The ordered series of the given raw rows (one series per serial number here), with the unit
// display options of a device at their defaults (0.25 D, 1°, minus cylinder, index 1.3375).
function series(createListModel, rightRows, leftRows, deviceModel, patientId) {
    const grouped = Rows.groupResults(__list(createListModel, leftRows), __list(createListModel, rightRows), {
        "patientId": patientId === undefined ? 12 : patientId, "resetIndex": 3,
        "options": { "cylinderNotation": 0, "diopterPrecision": 0, "axisPrecision": 0, "keratometryIndex": 3,
                     "deviceModel": deviceModel === undefined ? 0 : deviceModel },
        "subjectiveRefraction": null,
        "createListModel": createListModel
    })
    return Rows.orderResults(grouped)
}
