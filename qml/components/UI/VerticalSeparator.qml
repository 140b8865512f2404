import QtQuick
import QtQuick.Controls
import "../../global/."

// A 1-pixel vertical line between columns, with room on every side. A transparent
// separatorColor keeps the space and hides the line.
ToolSeparator {
    id: root

    property alias separatorColor: separatorRect.color

    orientation: Qt.Vertical
    topPadding: 10
    bottomPadding: 10
    leftPadding: 10
    rightPadding: 10

    contentItem: Rectangle {
        id: separatorRect
        objectName: "line"
        implicitWidth: 1
        implicitHeight: 24
        color: Colors.lightGray
    }
}
