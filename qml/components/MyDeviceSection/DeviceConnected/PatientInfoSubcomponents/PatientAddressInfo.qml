import QtQuick
import QtQuick.Layouts
import "../../../../global"
import "PatientFormRules.js" as Rules

// The postal address and the organisation. Address rows write into the page's own address
// object and report that object; the header strip is blank (the section beside it stands for
// both).
InfoSectionFrame {
    id: root

    required property var address
    required property string organizationName
    required property string organizationSite
    // Tab runs through the rows and on to `nextRow` (the section beside).
    property Item nextRow: null
    readonly property Item firstRow: addressLine1Container

    signal addressUpdated(var address)
    signal organizationNameUpdated(string organizationName)
    signal organizationSiteUpdated(string organizationSite)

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

    function __addressCommitted(key, value) {
        address[key] = value
        root.addressUpdated(address)
    }

    function __field(key) {
        return address && address[key] !== undefined && address[key] !== null ? address[key] : ""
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
            rowName: "addressLine1"
            labelTextId: "AddressLine1"
            value: root.__field("AddressLine1")
            maximumLength: 35
            pattern: root.__addressPattern
            onCommitted: v => root.__addressCommitted("AddressLine1", v)
        }
        InfoRow {
            id: addressLine2Container
            nextRow: postalCodeContainer
            rowName: "addressLine2"
            labelTextId: "AddressLine2"
            value: root.__field("AddressLine2")
            maximumLength: 35
            pattern: root.__addressPattern
            onCommitted: v => root.__addressCommitted("AddressLine2", v)
        }
        InfoRow {
            id: postalCodeContainer
            nextRow: cityContainer
            rowName: "postalCode"
            labelTextId: "PostalCode"
            value: root.__field("PostalCode")
            maximumLength: 15
            pattern: /^[0-9]*$/
            onCommitted: v => root.__addressCommitted("PostalCode", v)
        }
        InfoRow {
            id: cityContainer
            nextRow: countryContainer
            rowName: "city"
            labelTextId: "City"
            value: root.__field("City")
            maximumLength: 20
            pattern: root.__addressPattern
            onCommitted: v => root.__addressCommitted("City", v)
        }
        InfoRow {
            id: countryContainer
            nextRow: organizationNameContainer
            rowName: "country"
            labelTextId: "Country"
            value: root.__field("Country")
            maximumLength: 15
            pattern: root.__addressPattern
            onCommitted: v => root.__addressCommitted("Country", v)
        }
        InfoRow {
            id: organizationNameContainer
            nextRow: organizationSiteContainer
            rowName: "organizationName"
            labelTextId: "OrganizationName"
            value: root.organizationName
            maximumLength: 15
            onCommitted: v => root.organizationNameUpdated(v === null ? "" : v)
        }
        InfoRow {
            id: organizationSiteContainer
            nextRow: root.nextRow
            rowName: "organizationSite"
            labelTextId: "OrganizationSite"
            value: root.organizationSite
            maximumLength: 15
            onCommitted: v => root.organizationSiteUpdated(v === null ? "" : v)
        }
    }
}
