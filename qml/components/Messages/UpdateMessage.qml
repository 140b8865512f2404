import QtQuick
import QtQuick.Controls
import "../../global/."

// Placeholder of the update dialog until the messages are built. The buttons follow the
// type rules and are settled when the dialog is about to show, as the real one does.
Popup {
    id: updateMessage

    readonly property bool placeholder: true

    enum Type {
        Check = 1,
        Update = 2,
        UpToDate = 3,
        NetworkError = 4,
        ServerError = 5,
        Installing = 6
    }
    enum Target {
        Firmware = 1,
        Companion = 2
    }

    property int msgType: UpdateMessage.Type.Check
    property int msgTarget: UpdateMessage.Target.Firmware
    property string version: ""
    property string newFeatures: ""
    property bool forceUpdateMandatory: false
    property bool isDownloading: false

    // What the open dialog shows; settled in onAboutToShow only.
    property int __shownType: msgType
    property bool __okShown: false
    property bool __cancelShown: false
    property string __cancelText: ""

    signal okButtonClicked
    signal cancelButtonClicked

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // No transitions: an owner closes and reopens a dialog in one turn to show it afresh.
    enter: null
    exit: null
    width: 320
    padding: 20
    closePolicy: Popup.NoAutoClose

    onAboutToShow: {
        __shownType = msgType
        switch (msgType) {
        case UpdateMessage.Type.Check:
            __okShown = false
            __cancelShown = true
            __cancelText = HvLanguage.translatedText.PatientLog.Cancel
            break
        case UpdateMessage.Type.Update:
            __okShown = true
            __cancelShown = !forceUpdateMandatory
            __cancelText = "Remind me later"
            break
        case UpdateMessage.Type.Installing:
            __okShown = false
            __cancelShown = !forceUpdateMandatory
            __cancelText = HvLanguage.translatedText.PatientLog.Cancel
            break
        default:
            __okShown = true
            __cancelShown = false
            break
        }
    }

    Column {
        width: parent.width
        spacing: 10
        Label {
            objectName: "placeholderLabel"
            text: "Placeholder: UpdateMessage"
        }
        Label {
            objectName: "versionTxt"
            visible: updateMessage.__shownType === UpdateMessage.Type.Update
            text: updateMessage.version
        }
        Repeater {
            model: updateMessage.__shownType === UpdateMessage.Type.Update
                   ? updateMessage.newFeatures.split("\n").filter(function (f) { return f.length > 0 }) : []
            Label {
                required property string modelData
                text: modelData
            }
        }
        Button {
            id: okButton
            objectName: "okButton"
            visible: updateMessage.__okShown
            text: updateMessage.__shownType === UpdateMessage.Type.Update ? "Update" : HvLanguage.translatedText.PatientLog.Ok
            onClicked: updateMessage.okButtonClicked()
        }
        Button {
            id: cancelButton
            objectName: "cancelButton"
            visible: updateMessage.__cancelShown && !updateMessage.isDownloading
            text: updateMessage.__cancelText
            onClicked: updateMessage.cancelButtonClicked()
        }
    }
}
