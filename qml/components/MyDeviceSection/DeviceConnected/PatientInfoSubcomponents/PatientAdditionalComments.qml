import QtQuick
import "../../../../global"
import "../../../../store"
import "../../../UI"
import "../../../../global/EntryRules.js" as Entry

// The comments on the patient of `record`: up to 255 characters in a tinted box with a live
// counter. A click opens the box; Return or leaving it commits (keypad Enter starts a new line),
// Escape cancels. Stored comments that change while the box is open wait until it closes.
InfoSectionFrame {
    id: root

    required property var record
    readonly property string fieldKey: "additionalComments"
    readonly property string comments: record[fieldKey]

    signal edited(string key, var value)

    property bool __committing: false

    function enableTextInput(enableState, textEdit) {
        if (enableState && textEdit.readOnly) {
            textEdit.readOnly = false
            textEdit.focus = true
            textEdit.forceActiveFocus()
        } else if (!enableState && !textEdit.readOnly) {
            textEdit.readOnly = true
            textEdit.focus = false
        }
    }

    function __commit() {
        if (__committing)
            return
        __committing = true
        const typed = commentsTextInput.text
        commentsTextInput.cursorPosition = 0
        enableTextInput(false, commentsTextInput)
        __committing = false
        edited(fieldKey, typed)
    }

    function __cancel() {
        if (commentsTextInput.readOnly)
            return
        __committing = true
        enableTextInput(false, commentsTextInput)
        __committing = false
        commentsTextInput.text = comments
        commentsTextInput.cursorPosition = 0
    }

    onCommentsChanged: {
        if (commentsTextInput.readOnly)
            commentsTextInput.text = comments
    }

    emptyIcon: "qrc:/assets/images/CommentsLightGray.svg"
    filledIcon: "qrc:/assets/images/CommentsDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.AdditionalComments
    bodyTopMargin: 5
    bodyHeight: ViewportStore.screenType === Sizes.ScreenSize.Large ? 85 : 185
    heightConstant: 5

    // What the box shows counts, so that committed comments count before the store answers.
    empty: commentsTextInput.text === ""

    Text {
        id: characterCounterText
        objectName: "characterCounterText"
        anchors.bottom: parent.top
        anchors.bottomMargin: 5
        anchors.right: parent.right
        text: commentsTextInput.length + "/255"
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b3FontSize
        color: Colors.lightGray
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.fadeGray
        radius: 5

        TextEdit {
            id: commentsTextInput
            objectName: "commentsTextInput"
            readonly property int maximumLength: 255
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 10
            text: root.comments
            textFormat: TextEdit.PlainText
            font.pixelSize: Sizes.b2FontSize
            color: Colors.darkGray
            wrapMode: TextEdit.Wrap
            readOnly: true
            focus: false
            clip: true
            cursorVisible: !readOnly
            selectByMouse: true
            selectByKeyboard: true
            verticalAlignment: Text.AlignTop

            function cutToLimit() {
                if (length > maximumLength) {
                    text = text.slice(0, maximumLength)
                    cursorPosition = length
                }
            }

            Component.onCompleted: cutToLimit()
            onTextChanged: {
                // What the user types or pastes loses its control and direction characters
                // (line feeds stay), and it says so.
                if (!readOnly && Entry.cleanInput(commentsTextInput, true)) {
                    commentsLeftOut.shown = false
                    commentsLeftOut.shown = true
                }
                cutToLimit()
            }

            EntryHint {
                id: commentsLeftOut
                objectName: "commentsLeftOut"
                text: HvLanguage.translatedText.Messages.ControlCharsLeftOut || ""
                seconds: 4
            }
            onActiveFocusChanged: {
                if (activeFocus)
                    cursorPosition = length
                else if (!readOnly && !root.__committing)
                    root.__commit()
            }
            Keys.onReturnPressed: event => {
                event.accepted = true
                root.__commit()
            }
            Keys.onEscapePressed: event => {
                event.accepted = true
                root.__cancel()
            }
        }

        MouseArea {
            anchors.fill: parent
            visible: !commentsTextInput.focus
            cursorShape: Qt.IBeamCursor
            onClicked: root.enableTextInput(true, commentsTextInput)
        }
    }
}
