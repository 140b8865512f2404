import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0

// The patient record a page shows in its patient panel, one for both pages that host it: the
// panel binds to its values, which load() replaces in place, so the panel and an open field stay
// (PatientPanelRules.js says when a page makes the panel anew). The page owns the list models:
// `makeList` makes one from rows, and load() hands back the ones it replaced for the page to
// destroy once nothing shows them.
QtObject {
    id: record

    required property var makeList

    property string studyID: ""
    property string patientName: ""
    property string patientBirthday: ""
    property string patientGender: ""
    property string patientEthnicity: ""
    property string patientOccupation: ""
    property string patientStudentCurrentGrade: ""
    property string patientAcademicQualification: ""
    property string patientPhone: ""
    property string patientEmail: ""
    property string organizationName: ""
    property string organizationSite: ""
    property string otherEyeHealthConditions: ""
    property string additionalComments: ""
    property var patientAddress: ({})
    property var uncorrectedVa: ({})
    property bool correctionGiven: false
    property ListModel eyeHealthConditions: makeList ? makeList([]) : null
    property ListModel subjectiveRefraction: makeList ? makeList([]) : null
    property ListModel currentGlasses: makeList ? makeList([]) : null

    // The patient's fields as the controller hands them, keyed as the properties above
    // (database/PatientFields), as last loaded.
    property var patient: ({})

    // Reads the patient of `studyId` through the controller (none for an empty ID or marker):
    // each field of its map replaces the property of that name, a list of rows by a list model.
    // Returns the list models it replaced.
    function load(studyId) {
        const p = MainController.getPatient(studyId) || {}
        const replaced = []
        for (const key of Object.keys(p)) {
            const value = p[key]
            if (Array.isArray(value)) {
                replaced.push(record[key])
                record[key] = makeList(value)
            } else {
                record[key] = value
            }
        }
        patient = p
        return replaced
    }

    // Each field of the record by its name, as a report request carries the patient: the names
    // are the controller's (no patient loaded yet: those of its empty patient).
    function fields() {
        const names = Object.keys(Object.keys(patient).length > 0 ? patient : (MainController.getPatient("") || {}))
        const f = {}
        for (const key of names)
            f[key] = record[key]
        return f
    }
}
