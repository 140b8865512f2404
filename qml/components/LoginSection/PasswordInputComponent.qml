import QtQuick
import "../../global/."

// The masked PIN field: reports its whole text after every change and the Return and Enter
// keys. The eye icon shows the text in clear only while it is held pressed.
Rectangle {
    id: root

    signal passwordEntered(string password)
    signal enterPressed

    // The text is shown in clear (the eye is held).
    readonly property bool revealed: passwordField.echoMode === TextInput.Normal
    // The keyboard goes to this field.
    readonly property bool typing: passwordField.activeFocus
    // The field that Tab and Backtab hand the keyboard to (the PIN and its repetition); none
    // leaves the keys to the window.
    property Item tabTarget: null

    radius: 10
    color: Colors.hvWhite
    border.width: 1.5
    border.color: Colors.darkGray

    // Focus given to the component goes on to its text input.
    onActiveFocusChanged: {
        if (activeFocus)
            passwordField.forceActiveFocus()
    }

    // Empties the field (its report follows), for a PIN that was refused.
    function clear() {
        passwordField.text = ""
    }

    function __mask() {
        passwordVisulization.source = "qrc:/assets/images/EyePasswordClose.svg"
        passwordField.echoMode = TextInput.Password
    }

    TextInput {
        id: passwordField
        objectName: "passwordField"
        anchors.left: parent.left
        anchors.top: parent.top
        width: root.width - passwordVisulization.width
        height: root.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pointSize: Sizes.h1FontSize
        color: Colors.darkGray
        selectionColor: Colors.lightGray
        selectedTextColor: Colors.hvWhite
        cursorVisible: activeFocus
        clip: true
        echoMode: TextInput.Password
        focus: true
        onTextChanged: root.passwordEntered(text)
        Keys.onReturnPressed: root.enterPressed()
        Keys.onEnterPressed: root.enterPressed()
        Keys.onPressed: event => {
            if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) && root.tabTarget) {
                event.accepted = true
                root.tabTarget.forceActiveFocus()
            }
        }
    }

    Image {
        id: passwordVisulization
        objectName: "passwordVisulization"
        width: Sizes.devIconHeight * 0.8
        height: Sizes.devIconHeight * 0.8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/assets/images/EyePasswordClose.svg"
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.trunc(Sizes.devIconHeight * 0.8)
        sourceSize.height: Math.trunc(Sizes.devIconHeight * 0.8)

        MouseArea {
            objectName: "revealArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onPressed: {
                passwordVisulization.source = "qrc:/assets/images/EyePasswordOpen.svg"
                passwordField.echoMode = TextInput.Normal
            }
            // Masked again however the press ends.
            onReleased: root.__mask()
            onCanceled: root.__mask()
        }
    }

    Component.onCompleted: passwordField.forceActiveFocus()
}
