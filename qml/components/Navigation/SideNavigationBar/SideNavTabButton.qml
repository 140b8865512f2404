import QtQuick
import QtQuick.Controls
import "../../../global/."

// One tab of the side bar: icon left, wrapped label right; marking by colour only.
TabButton {
    id: tabButton

    // The column marks by isActive; a tab never holds a checked state of its own.
    checkable: false

    required property int tabIndex
    required property bool isActive
    required property string activeIconSource
    required property string inactiveIconSource
    required property string tabLabel

    readonly property real __tabItemSize: Sizes.itemNavBarHeight
    readonly property real __tabIconSize: 0.8 * __tabItemSize
    readonly property int __tabLabelFontSize: Sizes.h3FontSize

    anchors.left: parent ? parent.left : undefined
    padding: 0

    background: Rectangle {
        color: "transparent"
    }

    contentItem: Item {
        Image {
            id: tabIcon
            objectName: "tabIcon"
            width: tabButton.__tabIconSize
            height: tabButton.__tabIconSize
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 0.2 * tabButton.__tabItemSize
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(width, height)
            source: tabButton.isActive ? tabButton.activeIconSource : tabButton.inactiveIconSource
        }
        Text {
            id: tabLabelTxt
            objectName: "tabLabelTxt"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: tabIcon.right
            anchors.leftMargin: 0.1 * tabButton.__tabItemSize
            anchors.right: parent.right
            anchors.rightMargin: 0.1 * tabButton.__tabItemSize
            text: tabButton.tabLabel
            wrapMode: Text.WordWrap
            font.pixelSize: tabButton.__tabLabelFontSize
            color: tabButton.isActive ? Colors.hvOrange : Colors.lightGray
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
