import QtQuick
import "../../global/."
import "../Messages"
import "MenuRules.js" as Rules

// A confirmation or error message shown as a page of the menu: optional type icon, bold
// header, body and up to two full-width buttons, Ok above Cancel. It only reports its buttons;
// the menu decides what follows and removes it.
Item {
    id: root

    enum Type {
        Standard = 1,
        Error = 2,
        Warning = 4
    }
    enum Buttons {
        Ok = 1,
        Cancel = 2
    }

    property string primaryInfo: ""
    property string secondaryInfo: ""
    property int msgType: Message.Type.Standard
    property int standardButtons: Message.Buttons.Ok
    // What the texts and buttons take: more than the menu's height for the page asks for more.
    readonly property real neededHeight: column.implicitHeight

    signal okButtonClicked
    signal cancelButtonClicked

    property string __iconSource: ""
    property string __okBtnColor: "transparent"
    property string __cancelBtnColor: "transparent"
    readonly property int __iconSize: 35
    readonly property int __headerHeight: 50

    // Hosts give the type and buttons at creation only, so the look is chosen once.
    Component.onCompleted: {
        const look = Rules.messageLook(msgType, standardButtons, { "Warning": Message.Type.Warning,
                                                                    "Error": Message.Type.Error },
                                       { "Ok": Message.Buttons.Ok, "Cancel": Message.Buttons.Cancel }, Colors)
        __iconSource = look.icon
        __okBtnColor = look.ok
        __cancelBtnColor = look.cancel
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.hvWhite
    }

    Column {
        id: column
        objectName: "messageColumn"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Image {
            objectName: "typeIcon"
            visible: root.msgType !== Message.Type.Standard
            width: root.__iconSize
            height: root.__iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            sourceSize.width: root.__iconSize
            sourceSize.height: root.__iconSize
            fillMode: Image.PreserveAspectFit
            source: root.__iconSource
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "primaryText"
            visible: root.primaryInfo !== ""
            width: parent.width
            height: Math.max(root.__headerHeight, implicitHeight)
            text: root.primaryInfo
            color: Colors.slateGray
            font.pixelSize: Sizes.h2FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "secondaryText"
            visible: root.secondaryInfo !== ""
            width: parent.width
            text: root.secondaryInfo
            color: Colors.slateGray
            font.pixelSize: Sizes.h2FontSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 25 }
        StandardButton {
            objectName: "okButton"
            visible: (root.standardButtons & Message.Buttons.Ok) === Message.Buttons.Ok
            width: parent.width
            text: HvLanguage.translatedText.PatientLog.Ok
            bkgColor: root.__okBtnColor
            onClicked: root.okButtonClicked()
        }
        Item { width: 1; height: 10 }
        StandardButton {
            objectName: "cancelButton"
            visible: (root.standardButtons & Message.Buttons.Cancel) === Message.Buttons.Cancel
            width: parent.width
            text: HvLanguage.translatedText.PatientLog.Cancel
            bkgColor: root.__cancelBtnColor
            onClicked: root.cancelButtonClicked()
        }
        Item { width: 1; height: 20 }
    }
}
