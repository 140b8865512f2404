import QtQuick
import QtQuick.Controls
import "../../global/."

// A 1-pixel light-grey line between the sections of a page or a card, with room above and
// below; owners stretch it.
ToolSeparator {
    id: root

    orientation: Qt.Horizontal
    padding: 2
    // Each side set, so that no style's own side paddings take their place.
    leftPadding: 2
    rightPadding: 2
    topPadding: 10
    bottomPadding: 10

    contentItem: Rectangle {
        objectName: "line"
        implicitWidth: 24
        implicitHeight: 1
        height: 1
        color: Colors.lightGray
    }
}
