import QtQuick
import "../../../../global"
import "PrescriptionRules.js" as Rules

// One lens power of one eye (diopters, or prism diopters with `prism`): shown with its unit,
// typed in place, rounded to the nearest quarter when the edit ends. A finished edit is
// reported once, and only when the text changed; leaving by a press elsewhere with an
// incomplete text puts the stored value back and reports nothing, as Escape does. Tab and
// Backtab hand the focus on first and report after, so the next cell is open while the value
// is stored; a stored value that changes while the cell is open waits until it closes.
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

    // The value an edit ended by Return, Enter or Tab reports (a refused text empties the
    // cell), null when the text did not change.
    function __finished() {
        const text = Rules.normaliseComma(diopterInput.text)
        if (text === __openedText)
            return null
        const value = Rules.diopterAccepted(text) ? Rules.roundQuarter(text) : ""
        diopterInput.text = value
        return value
    }

    function checkText() {
        const value = __finished()
        enableTextInput(false)
        if (value !== null)
            editingFinished(value)
    }

    // Tab or Backtab: the next cell opens first, then the edit is reported.
    function __move(forward) {
        const value = __finished()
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
        enableTextInput(false)
        __seed()
    }

    // The focus went elsewhere: an accepted change is reported, anything else puts the stored
    // value back.
    function __left() {
        const text = Rules.normaliseComma(diopterInput.text)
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
        validator: RegularExpressionValidator { regularExpression: /^$|^-?(?:[0-9]{1,2})(?:\.[0-9]{1,2})?$/ }
        // Shown, not edited, the value is drawn by shownText, with its sign.
        color: enabled ? Colors.slateGray : "transparent"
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
