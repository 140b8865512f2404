import QtQuick
import "../../../screens/MyDeviceSection/ConnectedPageRules.js" as Rules

// The patient panel of a page's patient record: it shows the record's values and hands every
// edit to `store` (the controller the page stores through) for the patient the panel was made
// for, `panelKey`, then says so with `stored` for the page to load again. The study ID, the fold
// and the suggestions stay the page's.
PatientInfoWidget {
    id: panel

    required property var record
    required property var store
    required property string panelKey

    signal stored

    studyID: record.studyID
    patientName: record.patientName
    patientBirthday: record.patientBirthday
    patientGender: record.patientGender
    patientEthnicity: record.patientEthnicity
    patientOccupation: record.patientOccupation
    patientStudentCurrentGrade: record.patientStudentCurrentGrade
    patientAcademicQualification: record.patientAcademicQualification
    patientPhone: record.patientPhone
    patientEmail: record.patientEmail
    patientAddress: record.patientAddress
    organizationName: record.organizationName
    organizationSite: record.organizationSite
    uncorrectedVa: record.uncorrectedVa
    eyeHealthConditions: record.eyeHealthConditions
    otherEyeHealthConditions: record.otherEyeHealthConditions
    correctionGiven: record.correctionGiven
    additionalComments: record.additionalComments
    subjectiveRefraction: record.subjectiveRefraction
    currentGlasses: record.currentGlasses

    // Edits go to the patient the panel was made for: a field left after the page loaded
    // another patient still belongs to the one it showed. A field goes by the name it has here
    // and in the record (database/PatientFields).
    function write(field, value) {
        store.updatePatientField(field, value, panelKey)
        stored()
    }

    onBirthdayUpdated: newBirth => write("patientBirthday", newBirth)
    onGenderUpdated: newGender => write("patientGender", newGender)
    onNameUpdated: newName => write("patientName", newName)
    onEthnicityUpdated: ethnicity => write("patientEthnicity", ethnicity)
    onOccupationUpdated: occupation => write("patientOccupation", occupation)
    onStudentCurrentGradeUpdated: grade => write("patientStudentCurrentGrade", grade)
    onAcademicQualificationUpdated: qualification => write("patientAcademicQualification", qualification)
    onPhoneUpdated: phone => write("patientPhone", phone)
    onEmailUpdated: email => write("patientEmail", email)
    onOrganizationNameUpdated: organizationName => write("organizationName", organizationName)
    onOrganizationSiteUpdated: organizationSite => write("organizationSite", organizationSite)
    onOtherEyeConditionsUpdated: conditions => write("otherEyeHealthConditions", conditions)
    onCommentsUpdated: comments => write("additionalComments", comments)
    onCorrectionGivenUpdated: given => write("correctionGiven", given ? "1" : "0")
    onAddressUpdated: address => {
        store.updatePatientAddress(address, panelKey)
        stored()
    }
    onVaUncorrectedUpdated: va => {
        store.updatePatientVaUncorrected(String(va.OD || ""), String(va.OS || ""), String(va.Bino || ""), panelKey)
        stored()
    }
    onSubRefractionUpdated: model => {
        store.updatePatientPrescription(Rules.prescriptionArray(model), panelKey)
        stored()
    }
    onGlassesUpdated: model => {
        store.updatePatientGlasses(Rules.prescriptionArray(model), panelKey)
        stored()
    }
    onEyeConditionsUpdated: model => {
        store.updatePatientEyeConditions(Rules.conditionArray(model), panelKey)
        stored()
    }
}
