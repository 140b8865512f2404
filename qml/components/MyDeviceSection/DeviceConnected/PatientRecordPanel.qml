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
    // another patient still belongs to the one it showed.
    function write(field, value) {
        store.updatePatientField(field, value, panelKey)
        stored()
    }

    onBirthdayUpdated: newBirth => write("patient_birthday", newBirth)
    onGenderUpdated: newGender => write("patient_gender", newGender)
    onNameUpdated: newName => write("patient_name", newName)
    onEthnicityUpdated: ethnicity => write("patient_ethnicity", ethnicity)
    onOccupationUpdated: occupation => write("patient_occupation", occupation)
    onStudentCurrentGradeUpdated: grade => write("patient_student_current_grade", grade)
    onAcademicQualificationUpdated: qualification => write("patient_academic_qualification", qualification)
    onPhoneUpdated: phone => write("patient_phone", phone)
    onEmailUpdated: email => write("patient_email", email)
    onOrganizationNameUpdated: organizationName => write("organization_name", organizationName)
    onOrganizationSiteUpdated: organizationSite => write("organization_site", organizationSite)
    onOtherEyeConditionsUpdated: conditions => write("other_eye_health_conditions", conditions)
    onCommentsUpdated: comments => write("additional_comments", comments)
    onCorrectionGivenUpdated: given => write("correction_given", given ? "1" : "0")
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
