import QtQuick
import "../../../../global"
import "PrescriptionRules.js" as Rules
import "../../../../global/EntryRules.js" as Entry
import "../../../UI"

// One lens power of one eye (diopters, or prism diopters with `prism`): shown with its unit,
// typed in place (a comma for the decimal point), rounded to the nearest quarter when the edit
// ends. A finished edit is reported once, and only when the text changed. An entry the field
// cannot read is refused with a word under it: Return, Enter, Tab and Backtab leave the field
// open with the typed text; a press elsewhere puts the stored value back and reports nothing,
// as Escape does, the word going with the entry. Tab and Backtab hand the focus on first and
// report after, so the next cell is open while the value is stored; a stored value that
// changes while the cell is open waits until it closes.
Rectangle {
    id: root

    required property string diopterValue
    property bool forceFocus: false
    property bool editable: true
    property bool prism: false

    signal editingFinished(string newValue)
    signal tabPushed
    signal backtabPushed

    readonly property int __textInputFontSize: Sizes.b2FontSize
    readonly property alias input: diopterInput
    property string __openedText: ""
    property bool __closing: false
    // The entry was refused: it stays in the open field, beside its word, until it is changed.
    property bool refused: false

    function parseValue(value) {
        return Rules.parseDiopter(value)
    }

    function __seed() {
        diopterInput.text = (diopterValue === "" || diopterValue === "-") ? "" : diopterValue
    }

    function enableTextInput(enableState) {
        if (enableState && !diopterInput.enabled) {
            diopterInput.enabled = true
            diopterInput.focus = true
            diopterInput.forceActiveFocus()
            __openedText = diopterInput.text
        } else if (!enableState && diopterInput.enabled) {
            __closing = true
            diopterInput.enabled = false
            diopterInput.focus = false
            forceFocus = false
            __closing = false
        }
    }

    // The end of an edit by Return, Enter or Tab: the value to report, null when the text did
    // not change, undefined for an entry the field cannot read (refused, the field stays open).
    function __finished() {
        const text = Entry.decimalText(diopterInput.text)
        if (text === __openedText)
            return null
        if (!Rules.diopterAccepted(text)) {
            refused = true
            return undefined
        }
        refused = false
        const value = Rules.roundQuarter(text)
        diopterInput.text = value
        return value
    }

    function checkText() {
        const value = __finished()
        if (value === undefined)
            return
        enableTextInput(false)
        if (value !== null)
            editingFinished(value)
    }

    // Tab or Backtab: the next cell opens first, then the edit is reported.
    function __move(forward) {
        const value = __finished()
        if (value === undefined)
            return
        __closing = true
        if (forward)
            tabPushed()
        else
            backtabPushed()
        enableTextInput(false)
        if (value !== null)
            editingFinished(value)
    }

    function cancel() {
        if (!diopterInput.enabled)
            return
        refused = false
        enableTextInput(false)
        __seed()
    }

    // The focus went elsewhere: an accepted change is reported, anything else puts the stored
    // value back.
    function __left() {
        refused = false
        const text = Entry.decimalText(diopterInput.text)
        if (text !== __openedText && Rules.diopterAccepted(text)) {
            const value = Rules.roundQuarter(text)
            diopterInput.text = value
            enableTextInput(false)
            editingFinished(value)
            return
        }
        __seed()
        enableTextInput(false)
    }

    width: diopterInput.text !== "" ? diopterInput.width + unitText.width : diopterInput.width
    height: childrenRect.height

    onDiopterValueChanged: {
        if (!diopterInput.enabled)
            __seed()
    }
    onForceFocusChanged: {
        if (forceFocus)
            enableTextInput(true)
    }
    Component.onCompleted: __seed()

    TextInput {
        id: diopterInput
        objectName: "diopterInput"
        width: 40
        anchors.top: parent.top
        anchors.left: parent.left
        maximumLength: 6
        // Every character a number can hold is taken; the whole entry is read at its end.
        validator: RegularExpressionValidator { regularExpression: Entry.NUMBER_CHARACTERS }
        // Shown, not edited, the value is drawn by shownText, with its sign.
        color: !enabled ? "transparent" : root.refused ? Colors.hvError : Colors.slateGray
        onTextEdited: {
            root.refused = false
            Entry.showDecimalPoint(diopterInput)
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
                root.checkText()
            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                event.accepted = true
                root.__move(event.key === Qt.Key_Tab)
            } else if (event.key === Qt.Key_Escape) {
                event.accepted = true
                root.cancel()
            }
        }

        Text {
            id: shownText
            objectName: "shownText"
            anchors.fill: parent
            text: Rules.shownDiopter(diopterInput.text)
            visible: !diopterInput.enabled && diopterInput.text !== ""
            color: Colors.slateGray
            font: diopterInput.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            anchors.fill: parent
            text: "-"
            visible: diopterInput.text === "" && !diopterInput.activeFocus
            font.pixelSize: root.__textInputFontSize
            color: Colors.lightGray
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    EntryHint {
        objectName: "refusalHint"
        shown: root.refused && diopterInput.enabled
        text: HvLanguage.translatedText.Messages.NumberRefused || ""
        // A press on the word ends the edit as a press elsewhere does.
        onPressed: root.cancel()
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.editable
        cursorShape: enabled ? Qt.IBeamCursor : Qt.ArrowCursor
        onPressed: root.enableTextInput(true)
    }

    Text {
        id: unitText
        objectName: "unitText"
        anchors.top: parent.top
        anchors.left: diopterInput.right
        height: diopterInput.height
        text: root.prism ? qsTr(" \u0394") : qsTr(" D")
        visible: diopterInput.text !== ""
        color: Colors.slateGray
        font.pixelSize: root.__textInputFontSize
        font.underline: false
        font.family: "Arial"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
