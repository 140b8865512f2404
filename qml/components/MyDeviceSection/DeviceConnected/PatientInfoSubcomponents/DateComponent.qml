import QtQuick
import "../../../../global"

// One numeric part of a date (day, month or year) in a small box. Closed until a press or
// forceFocus opens it, with its text selected so that typing replaces it; closing completes a
// one-character entry with a leading "0" and clears an entry the validator refuses. It owns no
// date: the user of the signals does.
Rectangle {
    id: root

    required property string placeHolder
    required property string dateHeader
    required property string dateText
    required property IntValidator dateValidator
    required property int dateMaximumLength
    property bool forceFocus: false
    // Return and Enter only report `returnPushed`, leaving the box and its text to the user
    // of the signal (the birthday menu stores the whole date or says why not).
    property bool storesOnReturn: false

    signal inputFocusChanged(bool focus)
    signal editingFinished(string newDate)
    signal tabPushed
    signal acceptableInput(bool status)
    // The user changed the text; `filled` when the change typed the box full.
    signal edited
    signal filled
    // Return or Enter, while `storesOnReturn`.
    signal returnPushed

    readonly property int __textInputWidth: 60
    readonly property int __textInputHeight: 35
    readonly property int __textInputRadius: 5
    readonly property int __textInputSpacing: 35
    readonly property int __textSpacing: 5
    readonly property int __textInputFontSize: Sizes.b3FontSize
    readonly property int __headerFontSize: 10

    readonly property alias textInput: dateTextInput

    width: __textInputWidth
    height: __textInputHeight + __textInputHeight / 2
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: __textInputSpacing

    // Opening runs twice: the first pass's focus change closes the box again at once (see
    // the focus handler), the second enables it while its focus is still set.
    function enableTextInput(enableState) {
        if (enableState) {
            if (dateTextInput.enabled)
                return
            for (let pass = 0; pass < 2; ++pass) {
                dateTextInput.enabled = true
                dateTextInput.focus = true
                dateTextInput.forceActiveFocus()
            }
            dateTextInput.selectAll()
        } else {
            if (!dateTextInput.enabled)
                return
            dateTextInput.enabled = false
            dateTextInput.focus = false
            forceFocus = false
        }
    }

    function clear() {
        dateTextInput.clear()
    }

    function __completed(text) {
        return text.length === 1 ? "0" + text : text
    }

    onForceFocusChanged: {
        if (forceFocus)
            enableTextInput(true)
    }

    onVisibleChanged: {
        acceptableInput(dateTextInput.acceptableInput)
        if (visible)
            dateTextInput.text = dateText
    }

    Rectangle {
        id: dateInputTextContainer
        objectName: "dateBox"
        width: parent.width
        height: root.__textInputHeight
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        radius: root.__textInputRadius
        border.width: 1
        border.color: dateTextInput.focus ? Colors.darkGray : Colors.lightGray

        TextInput {
            id: dateTextInput
            objectName: "dateTextInput"
            anchors.fill: parent
            maximumLength: root.dateMaximumLength
            validator: root.dateValidator
            enabled: false
            focus: false
            text: root.dateText
            color: Colors.slateGray
            selectionColor: Colors.lightGray
            selectedTextColor: Colors.darkGray
            font.pixelSize: Sizes.b3FontSize
            font.underline: false
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhDigitsOnly

            onFocusChanged: {
                if (text.length === 1)
                    text = "0" + text
                if (focus)
                    root.inputFocusChanged(focus)
                if (!acceptableInput)
                    clear()
                root.enableTextInput(false)
            }

            onEditingFinished: {
                root.editingFinished(root.__completed(text))
                root.enableTextInput(false)
            }

            onTextEdited: {
                root.edited()
                if (text.length === root.dateMaximumLength)
                    root.filled()
            }

            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && root.storesOnReturn) {
                    event.accepted = true
                    root.returnPushed()
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Tab) {
                    event.accepted = true
                    if (!acceptableInput)
                        clear()
                    root.enableTextInput(false)
                    if (event.key === Qt.Key_Tab)
                        root.tabPushed()
                }
            }

            Text {
                objectName: "datePlaceholder"
                anchors.fill: parent
                text: root.placeHolder
                textFormat: Text.PlainText
                visible: dateTextInput.text === "" && !dateTextInput.activeFocus
                font.pixelSize: root.__textInputFontSize
                color: Colors.lightGray
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: root.enableTextInput(true)
        }
    }

    Text {
        id: dateHeaderText
        text: root.dateHeader
        textFormat: Text.PlainText
        height: root.__textInputHeight / 2
        anchors.top: dateInputTextContainer.bottom
        anchors.topMargin: root.__textSpacing
        anchors.horizontalCenter: parent.horizontalCenter
        color: Colors.darkGray
        font.pixelSize: root.__headerFontSize
        font.underline: false
        horizontalAlignment: Text.AlignHCenter
    }
}
