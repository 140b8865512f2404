.pragma library

// Rows and prescriptions of the detailed results scenes.

function zernikeTerms() {
    const values = [0.05, -0.42, 0.12, 0.03, -0.02, 0.01, 0.04, 0.06, -0.01, 0.02, 0.0, 0.01, -0.03, 0.02, 0.0,
                    0.01, 0.0, -0.01]
    const terms = {}
    for (let i = 3; i <= 20; ++i)
        terms["zk" + i] = values[i - 3]
    return terms
}

// A stored result of the keratometry model; `fields` override.
function row(fields) {
    return Object.assign({ "s": -1.30, "c": -0.55, "a": 92, "se": -1.58, "spotSize": 4.1, "measureMode": 0,
                           "kErrorType": 0, "k1Mm": 7.80, "k2Mm": 7.52, "kAvgMm": 7.66, "k1Axis": 178.4,
                           "k2Axis": 88.4, "kCylAxis": 178.4, "k1Diopter": 43.27, "k2Diopter": 44.88,
                           "kAvgDiopter": 44.06, "kCylDiopter": -1.61, "kPupilSize": 4.256, "kPupilSizeMax": 4.61,
                           "kPupilSizeMin": 3.98, "kPupilSizeSTD": 0.12 }, zernikeTerms(), fields || {})
}

// Eight prescription rows; `od` and `os` give the first values of each eye.
function prescription(model, od, os) {
    for (let i = 0; i < 8; ++i) {
        const r = { "OD": od && i < od.length ? od[i] : "-", "OS": os && i < os.length ? os[i] : "-" }
        if (i >= 6)
            r.Bino = "-"
        model.append(r)
    }
    return model
}

function options(fields) {
    return Object.assign({ "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0, "EyeNotation": 0,
                           "KeratometryUnit": 0, "KeratometryIndex": 3, "MatchCurrentDevice": 0, "VaNotation": 0 },
                         fields || {})
}
