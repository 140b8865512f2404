.pragma library

// Helpers of the results panel scenes: device rows as the connected page loads them, turned
// into ordered result series as the page's controller groups them.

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

// The ordered series of the given raw rows (one series per serial number here), grouped by the
// results' controller as on the connected page, with the unit display options of a device at
// their defaults (0.25 D, 1°, minus cylinder, index 1.3375). The controller is a child of
// `owner`, which keeps it and its lists.
function series(owner, rightRows, leftRows, deviceModel, patientId) {
    const controller = Qt.createQmlObject(
        "import ZenvaraOne.Cpp.Extensions 1.0\n"
        + "PatientResultsController { options: DisplayOptions { cylinderNotation: 0; diopterPrecision: 0; "
        + "axisPrecision: 0; keratometryIndex: 3 } }", owner, "ResultScenes")
    controller.deviceModel = deviceModel === undefined ? 0 : deviceModel
    controller.groupResults(leftRows, rightRows, { "patientId": patientId === undefined ? 12 : patientId,
                                                   "resetIndex": 3, "prismOD": 0, "prismOS": 0 }, false)
    return Array.from(controller.orderedResults)
}
