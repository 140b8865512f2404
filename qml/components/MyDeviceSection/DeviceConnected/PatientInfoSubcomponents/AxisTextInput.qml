import QtQuick
import "../../../../global"
import "PrescriptionRules.js" as Rules
import "../../../../global/EntryRules.js" as Entry
import "../../../UI"

// The cylinder axis of one eye, 0 to 180 degrees as typed. A finished edit is reported once,
// and only when the text changed. An entry the field cannot read ("1.5", "181") is refused
// with a word under it: Return, Enter, Tab and Backtab leave the field open with the typed
// text; a press elsewhere puts the stored value back and reports nothing, as Escape does, the
// word going with the entry. Tab and Backtab hand the focus on
// first and report after; a stored value that changes while the cell is open waits.
Rectangle {
    id: root

    required property string axisValue
    property bool forceFocus: false

    signal editingFinished(string newDate)
    signal tabPushed
    signal backtabPushed

    readonly property int __textInputFontSize: Sizes.b2FontSize
    readonly property alias input: axisInput
    property string __openedText: ""
    property bool __closing: false
    property bool refused: false

    function clear() {
        axisInput.clear()
    }

    function enableTextInput(enableState) {
        if (enableState && !axisInput.enabled) {
            axisInput.enabled = true
            axisInput.focus = true
            axisInput.forceActiveFocus()
            __openedText = axisInput.text
        } else if (!enableState && axisInput.enabled) {
            __closing = true
            axisInput.enabled = false
            axisInput.focus = false
            forceFocus = false
            __closing = false
        }
    }

    function __seed() {
        axisInput.text = axisValue
    }

    // The value to report, null when the text did not change, undefined for a refused entry.
    function __finished() {
        const text = Entry.decimalText(axisInput.text)
        if (text === __openedText)
            return null
        refused = !Rules.axisAccepted(text)
        return refused ? undefined : text
    }

    function __check() {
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

    function __left() {
        refused = false
        const text = Entry.decimalText(axisInput.text)
        if (text !== __openedText && Rules.axisAccepted(text)) {
            enableTextInput(false)
            editingFinished(text)
            return
        }
        enableTextInput(false)
        __seed()
    }

    function cancel() {
        if (!axisInput.enabled)
            return
        refused = false
        enableTextInput(false)
        __seed()
    }

    width: axisInput.text !== "" ? axisInput.width + unitText.width : axisInput.width
    height: childrenRect.height

    onForceFocusChanged: {
        if (forceFocus)
            enableTextInput(true)
    }
    onAxisValueChanged: {
        if (!axisInput.enabled)
            __seed()
    }
    Component.onCompleted: __seed()

    TextInput {
        id: axisInput
        objectName: "axisInput"
        width: 40
        anchors.top: parent.top
        anchors.left: parent.left
        maximumLength: 6
        // Every character a number can hold is taken; the whole entry is read at its end.
        validator: RegularExpressionValidator { regularExpression: Entry.NUMBER_CHARACTERS }
        color: root.refused ? Colors.hvError : Colors.slateGray
        onTextEdited: root.refused = false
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
                root.__check()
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
            visible: axisInput.text === "" && !axisInput.activeFocus
            font.pixelSize: root.__textInputFontSize
            color: Colors.lightGray
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    EntryHint {
        objectName: "refusalHint"
        shown: root.refused && axisInput.enabled
        text: HvLanguage.translatedText.Messages.NumberRefused || ""
        // A press on the word ends the edit as a press elsewhere does.
        onPressed: root.cancel()
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: root.enableTextInput(true)
    }

    Text {
        id: unitText
        objectName: "unitText"
        anchors.top: parent.top
        anchors.left: axisInput.right
        height: axisInput.height
        text: qsTr("\u00B0")
        visible: axisInput.text !== ""
        color: Colors.slateGray
        font.pixelSize: root.__textInputFontSize
        font.underline: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
