import QtQuick
import "../../../../global"

// The frame of the additional-information, address and comments sections: an icon box and a
// title strip at the top, the body a fixed margin below, hidden while folded; the header is
// light grey while `empty`.
Item {
    id: root

    required property bool folded
    // Light and dark icon, "" for none.
    property string emptyIcon: ""
    property string filledIcon: ""
    property string title: ""
    property bool titleStrip: true
    property int bodyTopMargin: 20
    property int bodyHeight: 240
    // Added to icon box + body: what the section reports as its height.
    property int heightConstant: 20
    property bool empty: true
    default property alias body: container.data
    readonly property alias container: container
    readonly property alias headerTextContainer: headerTextContainer

    readonly property int __devIconHeight: Sizes.devIconHeight

    visible: !folded
    implicitHeight: headerIconContainer.height + container.height + heightConstant
    height: implicitHeight

    Rectangle {
        id: headerIconContainer
        width: root.__devIconHeight
        height: root.__devIconHeight
        anchors.left: parent.left
        anchors.top: parent.top
        color: "transparent"

        Image {
            objectName: "headerIcon"
            visible: root.emptyIcon !== ""
            width: root.__devIconHeight * 0.8
            height: width
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.floor(root.__devIconHeight * 0.8), Math.floor(root.__devIconHeight * 0.8))
            source: root.emptyIcon === "" ? "" : (root.empty ? root.emptyIcon : root.filledIcon)
        }
    }

    Rectangle {
        id: headerTextContainer
        width: parent.width - (root.titleStrip ? headerIconContainer.width : 0)
        height: root.__devIconHeight
        anchors.top: parent.top
        anchors.left: root.titleStrip ? headerIconContainer.right : parent.left
        color: root.titleStrip ? "white" : "transparent"

        Text {
            id: headerText
            objectName: "headerText"
            visible: root.titleStrip
            anchors.fill: parent
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            color: root.empty ? Colors.lightGray : Colors.darkGray
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: container
        width: parent.width
        height: root.bodyHeight
        anchors.top: headerTextContainer.bottom
        anchors.topMargin: root.bodyTopMargin
    }
}
