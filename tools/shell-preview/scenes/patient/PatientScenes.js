.pragma library

// The patient panel's inputs for the scenes, as the connected page hands them in.

const conditionKeys = ["Cataracts", "CornealInflammation", "CornealOpacity", "DryEye", "Glaucoma", "HighIOP",
                       "Keratoconus", "Presbyopia", "Pterygium", "Strabismus"]

// Eight prescription rows; `values` maps "row:role" (such as "0:OD") to a stored text.
function prescription(newList, values) {
    const model = newList()
    for (let i = 0; i < 8; ++i)
        model.append(i >= 6 ? { "OD": "-", "OS": "-", "Bino": "-" } : { "OD": "-", "OS": "-", "Bino": "" })
    for (const key in values || {}) {
        const parts = key.split(":")
        const change = {}
        change[parts[1]] = values[key]
        model.set(Number(parts[0]), change)
    }
    return model
}

function conditions(newList, checkedKeys) {
    const model = newList()
    for (const key of conditionKeys)
        model.append({ "key": key, "checked": (checkedKeys || []).indexOf(key) >= 0 })
    return model
}

function patients(newList, rows) {
    const model = newList()
    model.append({ "StudyId": "Create patient", "PatientName": "" })
    for (const row of rows || [])
        model.append(row)
    return model
}

// The inputs of PatientInfoWidget that are no patient field.
const panelOwnInputs = ["eyeNotation", "vaNotation", "cylinderNotation", "folded", "filteredPatients",
                        "headerSelected"]

// Every required input of PatientInfoWidget, the patient's fields in its `record`; `fields`
// overrides some, its `checkedConditions` lists the ticked condition keys and its
// `glassesValues` and `refractionValues` fill the two prescriptions.
function panelInputs(newList, fields) {
    const record = {
        "studyID": "00012", "patientName": "Ana Ruiz", "patientBirthday": "07/11/2001", "patientGender": "Female",
        "patientEthnicity": "", "patientOccupation": "", "patientStudentCurrentGrade": "",
        "patientAcademicQualification": "", "patientPhone": "", "patientEmail": "",
        "patientAddress": { "AddressLine1": "", "AddressLine2": "", "PostalCode": "", "City": "", "Country": "" },
        "organizationName": "", "organizationSite": "",
        "uncorrectedVa": { "OD": "", "OS": "", "Bino": "" },
        "eyeHealthConditions": conditions(newList, []), "otherEyeHealthConditions": "", "correctionGiven": false,
        "additionalComments": "", "subjectiveRefraction": prescription(newList), "currentGlasses": prescription(newList)
    }
    const inputs = { "record": record, "eyeNotation": 0, "vaNotation": 1, "folded": false,
                     "filteredPatients": patients(newList, []), "headerSelected": "Results" }
    for (const key in fields || {}) {
        if (key === "checkedConditions")
            record.eyeHealthConditions = conditions(newList, fields[key])
        else if (key === "glassesValues")
            record.currentGlasses = prescription(newList, fields[key])
        else if (key === "refractionValues")
            record.subjectiveRefraction = prescription(newList, fields[key])
        else if (panelOwnInputs.indexOf(key) >= 0)
            inputs[key] = fields[key]
        else
            record[key] = fields[key]
    }
    return inputs
}
