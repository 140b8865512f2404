import QtQuick
import "../../global/."

// The framed recovery code: typed in (editable) or shown selectable but unchangeable
// (readOnlyMode), with a copy button and Ctrl+C to put it on the clipboard. Only the editable
// form takes the keyboard focus at start; Enter submits nothing.
Rectangle {
    id: root

    property bool readOnlyMode: false
    property string text: ""
    property int fontSize: Sizes.h2FontSize

    signal passwordEntered(string password)

    // The shown code on the clipboard: the selected part when there is one, else all of it.
    function copyCode() {
        if (passwordText.selectedText !== "") {
            passwordText.copy()
            return
        }
        passwordText.selectAll()
        passwordText.copy()
        passwordText.deselect()
    }

    // The keyboard goes to this field.
    readonly property bool typing: passwordField.activeFocus

    // Focus given to the editable component goes on to its text input.
    onActiveFocusChanged: {
        if (activeFocus && !readOnlyMode)
            passwordField.forceActiveFocus()
    }

    radius: 10
    color: Colors.hvWhite
    border.width: 1.5
    border.color: Colors.darkGray

    TextEdit {
        id: passwordText
        objectName: "passwordText"
        visible: root.readOnlyMode
        anchors.fill: parent
        anchors.margins: 10
        // Room for the copy button on both sides keeps the code centred in the frame.
        anchors.leftMargin: 10 + copyBtn.width
        anchors.rightMargin: 10 + copyBtn.width
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pointSize: root.fontSize
        color: Colors.darkGray
        text: root.text
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.WrapAnywhere
    }

    // Ctrl+C wherever the focus is while the code is shown; the notice holds no other text.
    Shortcut {
        sequences: [StandardKey.Copy]
        enabled: root.readOnlyMode && root.visible
        onActivated: root.copyCode()
    }

    // The copy button brings the Qt Quick Controls, made only where the code is shown: the first
    // screen (the editable code or a notice not yet shown) is drawn before they are loaded.
    Loader {
        id: copyBtn
        active: root.readOnlyMode
        width: active ? 40 : 0
        height: 40
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        source: "RecoveryCodeCopyButton.qml"
        onLoaded: item.clicked.connect(root.copyCode)
    }

    TextInput {
        id: passwordField
        objectName: "passwordField"
        visible: !root.readOnlyMode
        enabled: !root.readOnlyMode
        anchors.fill: parent
        anchors.margins: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pointSize: Sizes.h1FontSize
        color: Colors.darkGray
        selectionColor: Colors.lightGray
        selectedTextColor: Colors.hvWhite
        clip: true
        focus: !root.readOnlyMode
        onTextChanged: root.passwordEntered(text)
        // The owner's button is the only way to act on the code.
        Keys.onReturnPressed: event => event.accepted = true
        Keys.onEnterPressed: event => event.accepted = true
    }

    Component.onCompleted: {
        if (!readOnlyMode)
            passwordField.forceActiveFocus()
    }
}
