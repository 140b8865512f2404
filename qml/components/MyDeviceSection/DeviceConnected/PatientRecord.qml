import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../screens/MyDeviceSection/ConnectedPageRules.js" as Rules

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

    // Reads the patient of `studyId` through the controller (none for an empty ID or marker).
    // Returns the list models it replaced.
    function load(studyId) {
        const replaced = [eyeHealthConditions, subjectiveRefraction, currentGlasses]
        const p = (studyId !== "" && studyId !== "-") ? MainController.getPatient(studyId) : ({})
        const f = Rules.patientFields(p || {})
        studyID = f.studyID
        patientName = f.patientName
        patientBirthday = f.patientBirthday
        patientGender = f.patientGender
        patientEthnicity = f.patientEthnicity
        patientOccupation = f.patientOccupation
        patientStudentCurrentGrade = f.patientStudentCurrentGrade
        patientAcademicQualification = f.patientAcademicQualification
        patientPhone = f.patientPhone
        patientEmail = f.patientEmail
        patientAddress = f.patientAddress
        organizationName = f.organizationName
        organizationSite = f.organizationSite
        uncorrectedVa = f.uncorrectedVa
        eyeHealthConditions = makeList(f.eyeHealthConditions)
        otherEyeHealthConditions = f.otherEyeHealthConditions
        correctionGiven = f.correctionGiven
        additionalComments = f.additionalComments
        subjectiveRefraction = makeList(f.subjectiveRefraction)
        currentGlasses = makeList(f.currentGlasses)
        return replaced
    }
}
