import QtQuick
import QtQuick.Layouts
import "../../../../global"
import "PatientFormRules.js" as Rules
import "../../../UI"
import "../../../../global/EntryRules.js" as Entry

// One labelled value of the additional-information and address sections: cut to 14
// characters at rest, edited in place on a click, committed by Return, Enter or leaving it,
// cancelled by Escape. The row shows the field `fieldKey` (database/PatientFields) of `record`,
// or its entry `part` (the address), and commits once per edit: `edited` carries the field as
// the record holds it. A stored value that changes while the row is open waits until it closes.
Rectangle {
    id: row

    required property string fieldKey
    property string part: ""
    property var record: null
    // Its items are found by this name.
    required property string rowName
    required property string labelTextId
    property var value: {
        const field = record ? record[fieldKey] : undefined
        return part === "" ? field : (field ? field[part] : undefined)
    }
    property int maximumLength: 30
    // The pattern every text of the row must match; null for none.
    property var pattern: null

    // The committed text, null for an empty marker.
    signal committed(var newValue)
    // The same edit under the field's key: its text ("" for an empty marker), or the record's
    // own map of parts with the part written into it.
    signal edited(string key, var value)

    readonly property alias textInput: input
    // The row that Tab opens next (the sections chain their rows into one cycle).
    property Item nextRow: null
    property bool __committing: false

    Layout.fillWidth: true
    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
    Layout.preferredHeight: childrenRect.height
    Layout.minimumHeight: childrenRect.height

    function open() {
        if (!input.enabled) {
            input.enabled = true
            input.focus = true
            input.forceActiveFocus()
        }
    }

    function close() {
        if (input.enabled) {
            input.enabled = false
            input.focus = false
        }
    }

    // Escape: the stored value comes back, nothing is reported.
    function cancel() {
        if (!input.enabled)
            return
        __committing = true
        close()
        __committing = false
        input.__showCommitted = false
        input.text = input.displayText
    }

    function __matches(text) {
        return pattern === null || pattern.test(text)
    }

    function commit() {
        if (__committing)
            return
        __committing = true
        input.__committedText = input.text
        input.__showCommitted = true
        input.cursorPosition = 0
        close()
        __committing = false
        const typed = Rules.isEmptyMarker(input.fullText) ? null : input.fullText
        committed(typed)
        if (part === "") {
            edited(fieldKey, typed === null ? "" : typed)
        } else if (record && record[fieldKey]) {
            record[fieldKey][part] = typed
            edited(fieldKey, record[fieldKey])
        }
    }

    Text {
        id: header
        objectName: row.rowName + "Header"
        width: row.width / 2
        height: implicitHeight
        anchors.top: parent.top
        anchors.left: parent.left
        text: HvLanguage.translatedText.PatientRecord[row.labelTextId] || ""
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: Rules.isEmptyMarker(input.text) ? Colors.lightGray : Colors.darkGray
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignBottom
    }

    TextInput {
        id: input
        objectName: row.rowName + "TextInput"
        // A stored marker opens as an empty field (typing would otherwise start after a "-").
        readonly property string storedText: row.value === null || row.value === undefined
                                             || Rules.isEmptyMarker(String(row.value)) ? "" : String(row.value)
        // What the row shows: the stored text, or the one committed until the store answers.
        property string __committedText: ""
        property bool __showCommitted: false
        readonly property string fullText: __showCommitted ? __committedText : storedText
        readonly property int sizeText: 14
        readonly property string displayText: Rules.displayText(fullText, activeFocus || enabled, sizeText)

        function restoreDisplay() {
            if (input && !input.activeFocus)
                input.text = input.displayText
        }

        width: row.width / 2
        height: header.height
        anchors.top: parent.top
        anchors.left: header.right
        anchors.leftMargin: 10
        font.pixelSize: Sizes.b2FontSize
        color: Rules.isEmptyMarker(fullText) ? Colors.lightGray : Colors.darkGray
        text: displayText
        maximumLength: row.maximumLength
        validator: row.pattern !== null ? patternValidator : null
        enabled: false
        focus: false
        clip: true
        verticalAlignment: Text.AlignBottom

        onStoredTextChanged: {
            if (enabled)
                return
            __showCommitted = false
            Qt.callLater(restoreDisplay)
        }

        // Control and direction characters are left out as they come, and it says so.
        onTextEdited: {
            if (Entry.cleanInput(input)) {
                leftOutHint.shown = false
                leftOutHint.shown = true
            }
        }

        EntryHint {
            id: leftOutHint
            objectName: row.rowName + "LeftOut"
            text: HvLanguage.translatedText.Messages.ControlCharsLeftOut || ""
            seconds: 4
        }

        RegularExpressionValidator {
            id: patternValidator
            regularExpression: row.pattern !== null ? row.pattern : /.*/
        }

        onActiveFocusChanged: {
            if (activeFocus) {
                text = fullText.slice(0, maximumLength)
                cursorPosition = text.length
                return
            }
            if (enabled && !row.__committing) {
                // Left by a press elsewhere: a text that the row refuses (a stored value its
                // pattern does not take) puts the stored value back and reports nothing.
                if (row.__matches(text))
                    row.commit()
                else
                    row.close()
            }
            Qt.callLater(restoreDisplay)
        }

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                if (row.__matches(text))
                    row.commit()
            } else if (event.key === Qt.Key_Escape) {
                event.accepted = true
                row.cancel()
            } else if (event.key === Qt.Key_Tab && row.nextRow) {
                // The next row opens first: leaving this one commits it as a press elsewhere
                // does, while the panel keeps a field with the focus.
                event.accepted = true
                row.nextRow.open()
            }
        }
    }

    MouseArea {
        anchors.fill: input
        cursorShape: Qt.IBeamCursor
        onClicked: row.open()
    }
}
