import QtQuick
import QtQuick.Controls.Basic
import "../../global/."

// The vertical scroll bar of every list and page: a slate-grey handle on a pale track. The
// handle has no states, so it looks the same idle, hovered or dragged.
ScrollBar {
    id: scrollBar

    policy: ScrollBar.AsNeeded
    width: 6
    height: parent ? parent.height : 0

    // A plain child, under the handle, not the control's background.
    Rectangle {
        id: background
        anchors.fill: parent
        z: -1
        opacity: 0.5
    }

    contentItem: Rectangle {
        objectName: "handle"
        width: scrollBar.width
        radius: scrollBar.width / 2
        color: Colors.slateGray
    }
}
