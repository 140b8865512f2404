import QtQuick
import QtQuick.Layouts
import "../../../../global"
import "PatientFormRules.js" as Rules

// Ethnicity, occupation, student grade, academic qualification, phone and e-mail of the patient
// `record`, each row naming its field's key. Its header also stands for the address section
// beside it (`addressEmpty`).
InfoSectionFrame {
    id: root

    required property var record
    required property bool addressEmpty
    // Tab runs through the rows and on to `nextRow` (the section beside).
    property Item nextRow: null
    readonly property Item firstRow: ethnicityContainer

    signal edited(string key, var value)

    function isEmptyField(myText) {
        return Rules.isEmptyField(myText)
    }

    function enableTextInput(enableState, textInput) {
        if (enableState && !textInput.enabled) {
            textInput.enabled = true
            textInput.focus = true
            textInput.forceActiveFocus()
        } else if (!enableState && textInput.enabled) {
            textInput.enabled = false
            textInput.focus = false
        }
    }

    // Read from what the rows show, so that a committed text counts before the store answers.
    function isEmpty(): bool {
        return [ethnicityContainer, occupationContainer, studentCurrentGradeContainer, academicQualificationContainer,
                phoneContainer, emailContainer].every(r => isEmptyField(r.textInput.fullText)) && addressEmpty
    }

    emptyIcon: "qrc:/assets/images/InfoLightGray.svg"
    filledIcon: "qrc:/assets/images/InfoDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.AdditionalInfo
    bodyTopMargin: 20
    bodyHeight: 240
    // The last 75 px of the grid lie below the reported height (the address header is blank).
    heightConstant: 20 - 75

    // The address section's emptiness counts here too.
    empty: isEmpty()

    GridLayout {
        anchors.fill: parent
        columns: 1
        rowSpacing: 10

        InfoRow {
            id: ethnicityContainer
            nextRow: occupationContainer
            fieldKey: "patientEthnicity"
            record: root.record
            rowName: "ethnicity"
            labelTextId: "Ethnicity"
            maximumLength: 30
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: occupationContainer
            nextRow: studentCurrentGradeContainer
            fieldKey: "patientOccupation"
            record: root.record
            rowName: "occupation"
            labelTextId: "Occupation"
            maximumLength: 30
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: studentCurrentGradeContainer
            nextRow: academicQualificationContainer
            fieldKey: "patientStudentCurrentGrade"
            record: root.record
            rowName: "studentCurrentGrade"
            labelTextId: "StudentCurrentGrade"
            maximumLength: 15
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: academicQualificationContainer
            nextRow: phoneContainer
            fieldKey: "patientAcademicQualification"
            record: root.record
            rowName: "academicQualification"
            labelTextId: "AcademicQualification"
            maximumLength: 20
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: phoneContainer
            nextRow: emailContainer
            fieldKey: "patientPhone"
            record: root.record
            rowName: "phone"
            labelTextId: "PhoneNumber"
            maximumLength: 15
            pattern: /^[+]?[0-9]*$/
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: emailContainer
            nextRow: root.nextRow
            fieldKey: "patientEmail"
            record: root.record
            rowName: "email"
            labelTextId: "Email"
            maximumLength: 35
            onEdited: (key, value) => root.edited(key, value)
        }
    }
}
