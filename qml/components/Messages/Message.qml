import QtQuick
import QtQuick.Controls
import "../../global/."

// Placeholder of the generic notice until the messages are built: the contract's
// properties, signals and buttons, nothing of the final look.
Popup {
    id: message

    readonly property bool placeholder: true

    enum Type {
        Standard = 1,
        Error = 2,
        Warning = 4,
        BluetoothSecurity = 5
    }
    enum Buttons {
        Ok = 1,
        Cancel = 2
    }

    property int msgType: Message.Type.Standard
    property string primaryInfo: ""
    property string secondaryInfo: ""
    property int standardButtons: Message.Buttons.Ok

    signal okButtonClicked
    signal cancelButtonClicked

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // No transitions: an owner closes and reopens a dialog in one turn to show it afresh.
    enter: null
    exit: null
    width: 300
    padding: 20
    closePolicy: Popup.NoAutoClose

    Column {
        width: parent.width
        spacing: 10
        Label {
            objectName: "placeholderLabel"
            text: "Placeholder: Message"
        }
        Label {
            objectName: "primaryInfoTxt"
            width: parent.width
            visible: text.length > 0
            text: message.primaryInfo
            wrapMode: Text.WordWrap
            font.bold: true
        }
        Label {
            objectName: "secondaryInfoTxt"
            width: parent.width
            visible: text.length > 0
            text: message.secondaryInfo
            wrapMode: Text.WordWrap
        }
        Button {
            id: okButton
            objectName: "okButton"
            visible: (message.standardButtons & Message.Buttons.Ok) !== 0
            text: HvLanguage.translatedText.PatientLog.Ok
            onClicked: message.okButtonClicked()
        }
        Button {
            id: cancelButton
            objectName: "cancelButton"
            visible: (message.standardButtons & Message.Buttons.Cancel) !== 0
            text: HvLanguage.translatedText.PatientLog.Cancel
            onClicked: message.cancelButtonClicked()
        }
    }
}
