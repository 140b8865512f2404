import QtQuick
import QtQuick.Layouts
import "../../../../global"
import "PatientFormRules.js" as Rules

// Ethnicity, occupation, student grade, academic qualification, phone and e-mail. Its header
// also stands for the address section beside it (`addressEmpty`).
InfoSectionFrame {
    id: root

    required property string ethnicity
    required property string occupation
    required property string studentCurrentGrade
    required property string academicQualification
    required property string phone
    required property string email
    required property bool addressEmpty
    // Tab runs through the rows and on to `nextRow` (the section beside).
    property Item nextRow: null
    readonly property Item firstRow: ethnicityContainer

    signal ethnicityUpdated(string ethnicity)
    signal occupationUpdated(string occupation)
    signal studentCurrentGradeUpdated(string studentCurrentGrade)
    signal academicQualificationUpdated(string academicQualification)
    signal phoneUpdated(string phone)
    signal emailUpdated(string email)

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

    // The values stay bound to the panel's: a committed text is only reported.
    function __committed(name, value) {
        root[name + "Updated"](value === null ? "" : value)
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
            rowName: "ethnicity"
            labelTextId: "Ethnicity"
            value: root.ethnicity
            maximumLength: 30
            onCommitted: v => root.__committed("ethnicity", v)
        }
        InfoRow {
            id: occupationContainer
            nextRow: studentCurrentGradeContainer
            rowName: "occupation"
            labelTextId: "Occupation"
            value: root.occupation
            maximumLength: 30
            onCommitted: v => root.__committed("occupation", v)
        }
        InfoRow {
            id: studentCurrentGradeContainer
            nextRow: academicQualificationContainer
            rowName: "studentCurrentGrade"
            labelTextId: "StudentCurrentGrade"
            value: root.studentCurrentGrade
            maximumLength: 15
            onCommitted: v => root.__committed("studentCurrentGrade", v)
        }
        InfoRow {
            id: academicQualificationContainer
            nextRow: phoneContainer
            rowName: "academicQualification"
            labelTextId: "AcademicQualification"
            value: root.academicQualification
            maximumLength: 20
            onCommitted: v => root.__committed("academicQualification", v)
        }
        InfoRow {
            id: phoneContainer
            nextRow: emailContainer
            rowName: "phone"
            labelTextId: "PhoneNumber"
            value: root.phone
            maximumLength: 15
            pattern: /^[+]?[0-9]*$/
            onCommitted: v => root.__committed("phone", v)
        }
        InfoRow {
            id: emailContainer
            nextRow: root.nextRow
            rowName: "email"
            labelTextId: "Email"
            value: root.email
            maximumLength: 35
            onCommitted: v => root.__committed("email", v)
        }
    }
}
