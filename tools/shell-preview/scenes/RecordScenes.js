.pragma library

// The fake controller's answers for the records page scenes: every scene sets all of them, as
// the scenes share one controller.

function result(patientId, serial, date, studyId) {
    return { "patientId": patientId, "patientName": "-", "date": date, "resetIndex": 1,
             "serialNumber": serial, "studyID": studyId || "" }
}

function patient(studyId, name, date) {
    return { "patientId": 0, "patientName": name, "date": date, "resetIndex": 0, "serialNumber": "",
             "studyID": studyId }
}

function results() {
    return [result(12, "ZV100001", "14/03/2025", "00012"), result(11, "ZV100001", "14/03/2025"),
            result(10, "ZV100001", "13/03/2025", "00010"), result(7, "N0000002", "02/03/2025", "00007"),
            result(6, "N0000002", "01/03/2025"), result(5, "ZV100001", "27/02/2025", "PEDIATRIC-2025-A"),
            result(3, "K0815", "11/02/2025", "00003"), result(1, "K0815", "10/02/2025")]
}

function patients() {
    return [patient("00012", "Lucía Fernández", "14/03/2025"), patient("00010", "Ann Lee", "13/03/2025"),
            patient("00007", "Jonathan Alexander Smith", "02/03/2025"), patient("00003", "Kim <b>Park</b>", "11/02/2025"),
            patient("00002", "Nobody", "-")]
}

// connected: the device ZV100001 is connected; screening: screening mode is on.
function setUp(controller, screeningRunner, options) {
    const o = options || {}
    controller.bluetoothStatus = o.connected ? 4 : 2
    controller.databaseStatus = o.syncing ? 0 : 1
    controller.connectedSerial = o.connected ? "ZV100001" : ""
    controller.connectedReset = 1
    controller.deviceShadow = JSON.stringify({
        "serialNumber": "ZV100001", "softwareVersion": "8.1.0",
        "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                      "keratometryUnit": 0, "keratometricIdx": 3, "va_notation": 0,
                      "screening_mode": o.screening === true, "screening_pop_up": false } })
    controller.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0,
                                      "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 0,
                                      "MatchCurrentDevice": 0, "VaNotation": 0 }
    controller.screeningOptions = { "SCREENING_MODE": o.screening === true, "SCREENING_POP_UP": false }
    controller.logResults = o.empty ? [] : results()
    controller.logPatients = o.empty ? [] : patients()
    controller.logSerialNumbers = o.empty ? [] : ["K0815", "N0000002", "ZV100001"]
    controller.quickstart = 0
    if (screeningRunner)
        screeningRunner.reset()
}

// Ends the page's current screening run, passing the rows whose index is in `passes`; the rows
// in `without` have no outcome (a patient without any result).
function finishRun(screeningRunner, passes, without) {
    const id = screeningRunner.lastRunId
    for (let i = 0; i < screeningRunner.lastRecords.length; ++i) {
        if ((without || []).indexOf(i) >= 0)
            screeningRunner.noOutcome(i, id)
        else
            screeningRunner.resultReady(i, passes.indexOf(i) >= 0, id)
    }
    screeningRunner.finished(id)
}
