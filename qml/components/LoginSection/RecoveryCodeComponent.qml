import QtQuick
import "../../global/."

// The framed recovery code: typed in (editable) or shown selectable but unchangeable
// (readOnlyMode). Only the editable form takes the keyboard focus; Enter submits nothing.
Rectangle {
    id: root

    property bool readOnlyMode: false
    property string text: ""
    property int fontSize: Sizes.h2FontSize

    signal passwordEntered(string password)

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
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pointSize: root.fontSize
        color: Colors.darkGray
        text: root.text
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: false
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.WrapAnywhere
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
