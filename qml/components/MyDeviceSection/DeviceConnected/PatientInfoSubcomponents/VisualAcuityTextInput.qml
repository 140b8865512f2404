import QtQuick
import QtQuick.Controls
import "../../../../global"
import "PrescriptionRules.js" as Rules
import "../../../../global/EntryRules.js" as Entry

// One visual acuity: the stored logMAR value shown in the chosen notation (decimal, logMAR,
// Snellen in feet or metres), typed in that notation and handed on as logMAR with four
// decimals. A finished edit is reported once, and only when the text changed. An entry the
// notation cannot read is refused with a word under the field: Return, Enter, Tab and Backtab
// leave the field open with the typed text; a press elsewhere puts the stored value back, the
// word going with the entry (it would stay under the next field's hint). Escape cancels. A
// comma is read as the decimal point. Tab and Backtab hand the focus on first and report
// after; a stored value that changes while the cell is open waits until it closes.
Rectangle {
    id: root

    required property string vaLogMAR
    required property int vaNotation
    property bool forceFocus: false
    property bool editable: true

    signal editingFinished(string newValue)
    signal tabPushed
    signal backtabPushed

    readonly property int __textInputFontSize: Sizes.b2FontSize
    readonly property alias input: visualAcuityInput
    property string __openedText: ""
    property bool __closing: false
    // The entry was refused: it stays in the open field, beside its word, until it is changed.
    property bool refused: false

    function logMARToDecimal(logMAR) {
        return Rules.logMARToDecimal(logMAR)
    }
    function decimalToSnellen(numeratorSnellen, decimal) {
        return Rules.decimalToSnellen(numeratorSnellen, decimal)
    }
    function logMARToSnellen(numeratorSnellen, logMAR) {
        return Rules.logMARToSnellen(numeratorSnellen, logMAR)
    }
    function snellenToDecimal(numeratorSnellen, denominatorSnellen) {
        return Rules.snellenToDecimal(numeratorSnellen, denominatorSnellen)
    }
    function snellenToLogMAR(numeratorSnellen, denominatorSnellen) {
        return Rules.snellenToLogMAR(numeratorSnellen, denominatorSnellen)
    }
    function decimalToLogMAR(decimal) {
        return Rules.decimalToLogMAR(decimal)
    }

    function __seed() {
        visualAcuityInput.text = Rules.vaShown(vaLogMAR, vaNotation)
    }

    // Opening runs twice: forcing the active focus takes only once the field holds the focus.
    function enableVisualAcuityInput(enableState) {
        if (enableState && !visualAcuityInput.enabled) {
            for (let pass = 0; pass < 2; ++pass) {
                visualAcuityInput.enabled = true
                visualAcuityInput.focus = true
                visualAcuityInput.forceActiveFocus()
            }
            __openedText = visualAcuityInput.text
        } else if (!enableState && visualAcuityInput.enabled) {
            __closing = true
            visualAcuityInput.enabled = false
            visualAcuityInput.focus = false
            forceFocus = false
            __closing = false
        }
    }

    // The end of an edit by Return, Enter, Tab or Backtab: { value } to report (null for none),
    // or { refused } for an entry the notation cannot read (another notation's "20/20" in a
    // decimal field, an incomplete number), which stays in the open field beside its word.
    function __finished() {
        const text = Entry.decimalText(visualAcuityInput.text)
        if (text === __openedText)
            return { "value": null }
        if (!Rules.vaAccepted(text, vaNotation)) {
            refused = true
            return { "refused": true }
        }
        refused = false
        return { "value": Rules.vaToLogMAR(text, vaNotation) }
    }

    function checkVisualAcuityText() {
        const end = __finished()
        if (end.refused)
            return
        enableVisualAcuityInput(false)
        if (end.value !== null)
            editingFinished(end.value)
    }

    // Tab or Backtab: the next cell opens first, then the edit is reported.
    function __move(forward) {
        const end = __finished()
        if (end.refused)
            return
        __closing = true
        if (forward)
            tabPushed()
        else
            backtabPushed()
        enableVisualAcuityInput(false)
        if (end.value !== null)
            editingFinished(end.value)
    }

    function cancel() {
        if (!visualAcuityInput.enabled)
            return
        refused = false
        enableVisualAcuityInput(false)
        __seed()
    }

    function __left() {
        const text = Entry.decimalText(visualAcuityInput.text)
        refused = false
        if (text !== __openedText && Rules.vaAccepted(text, vaNotation)) {
            enableVisualAcuityInput(false)
            editingFinished(Rules.vaToLogMAR(text, vaNotation))
            return
        }
        __seed()
        enableVisualAcuityInput(false)
    }

    color: "white"
    width: notationText.width + visualAcuityInput.width
    height: Math.max(notationText.height, visualAcuityInput.height)

    onVaLogMARChanged: {
        if (!visualAcuityInput.enabled)
            __seed()
    }
    onVaNotationChanged: {
        if (!visualAcuityInput.enabled)
            __seed()
    }
    onForceFocusChanged: {
        if (forceFocus)
            enableVisualAcuityInput(true)
    }
    Component.onCompleted: __seed()

    Text {
        id: notationText
        objectName: "notationText"
        anchors.top: parent.top
        anchors.left: parent.left
        // An empty cell reads "-", not "20/-": the prefix shows with a value or while typing.
        text: visualAcuityInput.text !== "" || visualAcuityInput.enabled ? Rules.vaPrefix(root.vaNotation) : ""
        color: Colors.slateGray
        font.pixelSize: root.__textInputFontSize
        font.underline: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    TextInput {
        id: visualAcuityInput
        objectName: "visualAcuityInput"
        anchors.top: parent.top
        anchors.left: notationText.right
        // At least wide enough for the placeholder behind a Snellen prefix.
        width: notationText.text !== "" ? Math.max(8, contentWidth) : Math.max(30, contentWidth)
        // Every character of any notation is taken, so no keystroke is dropped silently and
        // turns "20/20" into "2"; the whole entry is checked at its end.
        maximumLength: 7
        validator: RegularExpressionValidator { regularExpression: /^[-0-9.,\/０-９，．－−]*$/ }
        color: root.refused ? Colors.hvError : Colors.slateGray
        onTextEdited: {
            root.refused = false
            Entry.showDecimalPoint(visualAcuityInput)
        }
        font.pixelSize: Sizes.b2FontSize
        font.underline: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        enabled: false
        focus: false

        onActiveFocusChanged: {
            if (!activeFocus && enabled && !root.__closing)
                root.__left()
        }

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.checkVisualAcuityText()
            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                event.accepted = true
                root.__move(event.key === Qt.Key_Tab)
            } else if (event.key === Qt.Key_Escape) {
                event.accepted = true
                root.cancel()
            }
        }

        Text {
            anchors.fill: parent
            text: "-"
            visible: visualAcuityInput.text === "" && !visualAcuityInput.activeFocus
            font.pixelSize: root.__textInputFontSize
            color: Colors.lightGray
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // Under the field, so that it never covers what is typed here or in the cell beside:
    // while it is open, the notation it reads (a decimal and a logMAR value look alike; a
    // Snellen field has its prefix); after a refused entry, why it was refused.
    ToolTip {
        id: notationHint
        objectName: "notationHint"
        parent: root
        x: 0
        y: root.height + 2
        closePolicy: Popup.NoAutoClose
        // Shown and gone with the field, without fading.
        enter: null
        exit: null
        visible: text !== "" && visualAcuityInput.enabled
        text: root.refused ? Rules.vaRefusalText(root.vaNotation, HvLanguage.translatedText)
                           : Rules.vaNotationName(root.vaNotation, HvLanguage.translatedText)
        contentItem: Text {
            text: notationHint.text
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b3FontSize
            color: root.refused ? Colors.hvError : Colors.darkGray
        }
        background: Rectangle {
            color: Colors.backgroundGray
            border.width: 1
            border.color: root.refused ? Colors.hvError : Colors.lightGray
            radius: 4
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.editable
        cursorShape: enabled ? Qt.IBeamCursor : Qt.ArrowCursor
        onPressed: root.enableVisualAcuityInput(true)
    }
}
