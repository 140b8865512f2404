import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected"
import "ConnectedPageRules.js" as Rules

// The connected page's patient panel: it shows the page's patient record and writes each edit
// through the results controller, then has the page reload the patient. The study-ID edits and
// the focus handling stay with the page.
PatientInfoWidget {
    id: panel

    required property Item page
    required property PatientRecord record
    required property PatientResultsController results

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
    eyeNotation: page.__eyeNotation
    vaNotation: page.__vaNotation
    folded: page.__folded
    filteredPatients: page.__suggestionsFor(page.__patients, idTextInput.text)
    headerSelected: page.__headerSelected

    // Edits go to the patient the panel was made for: a field left after the page loaded
    // another patient still belongs to the one it showed.
    function write(field, value) {
        results.updatePatientField(field, value, page.__panelKey)
        page.loadDatabase(true)
    }

    onBirthdayUpdated: newBirthday => write("patient_birthday", newBirthday)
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
        results.updatePatientAddress(address, page.__panelKey)
        page.loadDatabase(true)
    }
    onVaUncorrectedUpdated: va => {
        results.updatePatientVaUncorrected(String(va.OD || ""), String(va.OS || ""), String(va.Bino || ""),
                                           page.__panelKey)
        page.loadDatabase(true)
    }
    onSubRefractionUpdated: model => {
        results.updatePatientPrescription(Rules.prescriptionArray(model), page.__panelKey)
        page.loadDatabase(true)
    }
    onGlassesUpdated: model => {
        results.updatePatientGlasses(Rules.prescriptionArray(model), page.__panelKey)
        page.loadDatabase(true)
    }
    onEyeConditionsUpdated: model => {
        results.updatePatientEyeConditions(Rules.conditionArray(model), page.__panelKey)
        page.loadDatabase(true)
    }
    onFoldWidget: newFoldedState => page.__folded = newFoldedState
}
