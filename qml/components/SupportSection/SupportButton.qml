import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../global/."

// The button of an action row: 140 x 40 at the right of a transparent 160-wide root. Its
// caption is the unqualified `value` of the Loader that shows the row.
Rectangle {
    id: root

    readonly property int __btnWidth: 140
    readonly property int __btnHeight: 40
    readonly property int __btnRadius: 12

    signal clicked

    color: "transparent"
    width: __btnWidth + 20
    height: parent ? parent.height : __btnHeight

    RoundButton {
        id: itemBtn
        objectName: "itemBtn"
        width: root.__btnWidth
        height: root.__btnHeight
        radius: root.__btnRadius
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        Material.background: itemBtn.down ? Colors.fadeGray : Colors.hvWhite
        Material.elevation: 2
        // Drawn here, not by the style: the style's fill lives in the elevation layer, which
        // offscreen drawing leaves out.
        background: Rectangle {
            anchors.fill: parent
            radius: root.__btnRadius
            color: itemBtn.down ? Colors.fadeGray : Colors.hvWhite
            border.color: Colors.lightGray
            border.width: 1
        }
        onClicked: root.clicked()

        Text {
            id: buttonText
            objectName: "buttonText"
            text: typeof value === "string" ? value : ""
            anchors.horizontalCenter: parent.horizontalCenter
            height: root.__btnHeight
            verticalAlignment: Text.AlignVCenter
            color: Colors.darkGray
            font.pixelSize: Sizes.b2FontSize
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
