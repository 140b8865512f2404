import QtQuick
import QtQuick.Controls

// Placeholder of the Bluetooth pairing guide until the messages are built. Its owner binds
// `visible`; the last slide's confirmation closes it.
Popup {
    id: quickStartMessage

    readonly property bool placeholder: true
    property string osName: ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // No transitions: an owner closes and reopens a dialog in one turn to show it afresh.
    enter: null
    exit: null
    padding: 20
    closePolicy: Popup.NoAutoClose

    Column {
        spacing: 10
        Label {
            objectName: "placeholderLabel"
            text: "Placeholder: QuickStartMessage"
        }
        Label {
            text: quickStartMessage.osName.indexOf("Windows 11") >= 0 ? "Windows 11" : "Windows 10"
        }
        Button {
            id: doneButton
            objectName: "doneButton"
            text: "OK"
            onClicked: quickStartMessage.close()
        }
    }
}
