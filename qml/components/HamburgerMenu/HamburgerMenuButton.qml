import QtQuick
import "../../global/."

// One entry of the menu's entry list: its text on the left, its icon on the right. Pressing
// darkens both; a click goes to the menu, which decides what follows.
Item {
    id: root

    required property string iconUp
    required property string iconDown
    required property string buttonText

    signal clicked

    readonly property int __leftMargin: 20
    property bool __pressed: false

    width: parent ? parent.width : implicitWidth
    height: Sizes.topNavBarButtonSize

    Text {
        id: label
        objectName: "entryText"
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        anchors.right: icon.left
        anchors.rightMargin: root.__leftMargin / 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.buttonText
        color: root.__pressed ? Colors.slateGray : Colors.darkGray
        font.pixelSize: Sizes.b1FontSize
        wrapMode: Text.WordWrap
        clip: true
    }

    Image {
        id: icon
        objectName: "entryIcon"
        width: Sizes.topNavBarButtonSize
        height: Sizes.topNavBarButtonSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        sourceSize.width: Sizes.topNavBarButtonSize
        sourceSize.height: Sizes.topNavBarButtonSize
        fillMode: Image.PreserveAspectFit
        // Read once the entry shows: a closed menu, as every top bar has one, loads no icons.
        source: !root.visible ? "" : root.__pressed ? root.iconDown : root.iconUp
    }

    MouseArea {
        objectName: "entryArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: root.__pressed = true
        // The resting look is back before the menu hears of the click.
        onReleased: root.__pressed = false
        onCanceled: root.__pressed = false
        onClicked: root.clicked()
    }
}
