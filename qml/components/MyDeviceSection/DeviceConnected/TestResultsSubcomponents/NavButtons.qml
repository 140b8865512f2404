import QtQuick
import QtQuick.Controls.Basic

// The paging arrows of one row of result cards: back at the left end, forward at the right
// end. It keeps no index and only reports clicks; its user decides what they do.
Rectangle {
    id: navButtons

    readonly property int __btnHeight: 15

    signal leftPressed
    signal rightPressed

    color: "transparent"
    width: parent ? parent.width : 0
    anchors.left: parent ? parent.left : undefined
    height: childrenRect.height

    component ArrowButton: Button {
        id: arrow
        required property url restSource
        required property url downSource

        width: navButtons.__btnHeight
        height: navButtons.__btnHeight
        padding: 0
        hoverEnabled: false
        background: Rectangle {
            color: "transparent"
        }
        contentItem: Image {
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(arrow.width * 0.8, arrow.height * 0.8)
            source: arrow.down ? arrow.downSource : arrow.restSource
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    ArrowButton {
        id: returnBtn
        objectName: "returnBtn"
        anchors.left: parent.left
        anchors.top: parent.top
        restSource: "qrc:/assets/images/ReturnArrowGray.svg"
        downSource: "qrc:/assets/images/ReturnArrowOrange.svg"
        onClicked: navButtons.leftPressed()
    }

    ArrowButton {
        id: forwardBtn
        objectName: "forwardBtn"
        anchors.right: parent.right
        anchors.top: parent.top
        restSource: "qrc:/assets/images/ForwardArrowGray.svg"
        downSource: "qrc:/assets/images/ForwardArrowOrange.svg"
        onClicked: navButtons.rightPressed()
    }
}
