import QtQuick
import "../../global/."

// One tab of the records page: a label over an underline, orange while active; it reports a
// press and leaves the choice to its owner.
Rectangle {
    id: root

    required property bool active
    required property string text
    required enabled

    signal clicked

    readonly property color __stateColor: active ? Colors.hvOrange : (enabled ? Colors.darkGray : Colors.lightGray)

    width: parent ? parent.width / 2 : 0
    height: parent ? parent.height : 0
    anchors.top: parent ? parent.top : undefined
    color: "transparent"

    Text {
        id: label
        objectName: "tabLabel"
        width: Math.max(0, root.width - 20)
        height: root.height
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        text: root.text
        textFormat: Text.PlainText
        color: root.__stateColor
        font.pixelSize: Sizes.b1FontSize
        verticalAlignment: Text.AlignBottom
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.NoWrap
        clip: true
    }

    Rectangle {
        id: underline
        objectName: "tabUnderline"
        width: label.width
        height: 2
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        color: root.__stateColor
    }

    MouseArea {
        objectName: "tabArea"
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: root.clicked()
    }
}
