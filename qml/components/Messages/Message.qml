import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../global/."

// The generic modal message: optional type icon, bold header, body text and OK / Cancel.
// It only reports the buttons; its owner does the work and calls close(). Icon and button
// colours are chosen at every opening, from the properties of that moment.
Popup {
    id: root

    enum Type {
        Standard = 1,
        Error = 2,
        Warning = 4,
        BluetoothSecurity = 5
    }
    // Bit flags; None shows both buttons.
    enum Buttons {
        Ok = 1,
        Cancel = 2,
        None = 3
    }

    property string primaryInfo: ""
    property string secondaryInfo: ""
    property int msgType: Message.Type.Standard
    property int standardButtons: Message.Buttons.Ok

    signal okButtonClicked
    signal cancelButtonClicked

    readonly property int __windowWidth: 300
    readonly property int __cornerRadius: 25
    readonly property int __contentPadding: 20
    readonly property int __iconSize: 35
    readonly property int __headerHeight: 50
    property string __iconSource: ""
    property string __okBtnColor: "transparent"
    property string __cancelBtnColor: "transparent"

    // Only Warning and Error have an icon; every other type is drawn as Standard.
    function __hasIcon(type) {
        return type === Message.Type.Warning || type === Message.Type.Error
    }

    function __chooseLook() {
        let highlight = Colors.hvOrange
        __iconSource = ""
        if (msgType === Message.Type.Warning) {
            __iconSource = "qrc:/assets/images/WarningPink.svg"
            highlight = Colors.hvWarning
        } else if (msgType === Message.Type.Error) {
            __iconSource = "qrc:/assets/images/ErrorRed.svg"
            highlight = Colors.hvError
        }
        // The lower of the shown buttons carries the colour of the type.
        if ((standardButtons & Message.Buttons.Cancel) !== 0) {
            __okBtnColor = Colors.lightGray
            __cancelBtnColor = highlight
        } else {
            __okBtnColor = highlight
        }
    }

    width: __windowWidth
    anchors.centerIn: Overlay.overlay
    padding: __contentPadding
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    // No transitions: owners close and reopen a dialog in one turn to show it afresh.
    enter: null
    exit: null

    onAboutToShow: __chooseLook()

    background: Rectangle {
        color: Colors.hvWhite
        radius: root.__cornerRadius
    }

    Column {
        id: msgContainer
        objectName: "msgContainer"
        width: parent.width

        Image {
            id: msgIcon
            objectName: "msgIcon"
            width: root.__iconSize
            height: root.__iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize.width: root.__iconSize
            sourceSize.height: root.__iconSize
            source: root.__iconSource
            visible: root.__hasIcon(root.msgType)
        }
        Item {
            width: parent.width
            height: 10
        }
        Text {
            id: primaryText
            objectName: "primaryText"
            width: parent.width
            height: Math.max(root.__headerHeight, implicitHeight)
            visible: root.primaryInfo.length > 0
            text: root.primaryInfo
            wrapMode: Text.WordWrap
            color: Colors.slateGray
            font.pixelSize: Sizes.h2FontSize
            font.bold: true
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            id: secondaryText
            objectName: "secondaryText"
            width: parent.width
            visible: root.secondaryInfo.length > 0
            text: root.secondaryInfo
            // A file path is one long word: it breaks where it must rather than run out of the box.
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: Colors.slateGray
            font.pixelSize: Sizes.h2FontSize
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            width: parent.width
            height: 25
        }
        StandardButton {
            id: okBtn
            objectName: "okButton"
            width: parent.width
            visible: (root.standardButtons & Message.Buttons.Ok) !== 0
            text: HvLanguage.translatedText.PatientLog.Ok
            bkgColor: root.__okBtnColor
            onClicked: root.okButtonClicked()
        }
        Item {
            width: parent.width
            height: 10
        }
        StandardButton {
            id: cancelBtn
            objectName: "cancelButton"
            width: parent.width
            visible: (root.standardButtons & Message.Buttons.Cancel) !== 0
            text: HvLanguage.translatedText.PatientLog.Cancel
            bkgColor: root.__cancelBtnColor
            onClicked: root.cancelButtonClicked()
        }
        Item {
            width: parent.width
            height: 20
        }
    }
}
