import QtQuick
import QtQuick.Layouts
import "../../../../global"
import "PatientFormRules.js" as Rules

// The postal address and the organisation of the patient `record`, each row naming its field's
// key. Address rows write their entry into the record's own address map and report that map; the
// header strip is blank (the section beside it stands for both).
InfoSectionFrame {
    id: root

    required property var record
    // Tab runs through the rows and on to `nextRow` (the section beside).
    property Item nextRow: null
    readonly property Item firstRow: addressLine1Container

    signal edited(string key, var value)

    // ";" separates the parts of the stored address text, so the address rows refuse it.
    readonly property var __addressPattern: /^[^;]*$/

    function isEmptyField(myText) {
        return Rules.isEmptyField(myText)
    }

    function isEmptyVar(myVar) {
        if (!myVar)
            return true
        return Object.keys(myVar).every(k => myVar[k] === null || isEmptyField(myVar[k]))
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
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i]
            if (row.textInput !== undefined && !isEmptyField(row.textInput.fullText))
                return false
        }
        return true
    }

    titleStrip: false
    bodyTopMargin: 20
    bodyHeight: 240
    heightConstant: 20

    empty: isEmpty()

    GridLayout {
        id: rows
        anchors.fill: parent
        columns: 1
        rowSpacing: 10

        InfoRow {
            id: addressLine1Container
            nextRow: addressLine2Container
            fieldKey: "patientAddress"
            part: "AddressLine1"
            record: root.record
            rowName: "addressLine1"
            labelTextId: "AddressLine1"
            maximumLength: 35
            pattern: root.__addressPattern
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: addressLine2Container
            nextRow: postalCodeContainer
            fieldKey: "patientAddress"
            part: "AddressLine2"
            record: root.record
            rowName: "addressLine2"
            labelTextId: "AddressLine2"
            maximumLength: 35
            pattern: root.__addressPattern
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: postalCodeContainer
            nextRow: cityContainer
            fieldKey: "patientAddress"
            part: "PostalCode"
            record: root.record
            rowName: "postalCode"
            labelTextId: "PostalCode"
            maximumLength: 15
            pattern: /^[0-9]*$/
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: cityContainer
            nextRow: countryContainer
            fieldKey: "patientAddress"
            part: "City"
            record: root.record
            rowName: "city"
            labelTextId: "City"
            maximumLength: 20
            pattern: root.__addressPattern
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: countryContainer
            nextRow: organizationNameContainer
            fieldKey: "patientAddress"
            part: "Country"
            record: root.record
            rowName: "country"
            labelTextId: "Country"
            maximumLength: 15
            pattern: root.__addressPattern
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: organizationNameContainer
            nextRow: organizationSiteContainer
            fieldKey: "organizationName"
            record: root.record
            rowName: "organizationName"
            labelTextId: "OrganizationName"
            maximumLength: 15
            onEdited: (key, value) => root.edited(key, value)
        }
        InfoRow {
            id: organizationSiteContainer
            nextRow: root.nextRow
            fieldKey: "organizationSite"
            record: root.record
            rowName: "organizationSite"
            labelTextId: "OrganizationSite"
            maximumLength: 15
            onEdited: (key, value) => root.edited(key, value)
        }
    }
}
