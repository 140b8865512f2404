import QtQuick
import "../../global/."
import "../UI"

// The filled, pill-shaped button of the dialogs and forms. `disabled` only changes the look
// and the cursor: clicks still arrive, and the user of the button decides what they do.
// Plain Qt Quick with the metrics of the style's round button (a 48-pixel cell, the fill 6
// pixels in, the text 12), so the login pages show before the style's controls are loaded.
Item {
    id: root

    property string text: ""
    property string bkgColor: Colors.hvOrange
    property int fontSize: Sizes.h2FontSize
    property bool disabled: false
    property real radius: height / 2
    readonly property bool pressed: mouse.pressed || __spaceDown
    property bool down: pressed

    property bool __spaceDown: false
    readonly property int __inset: 6
    readonly property int __padding: 12

    signal clicked

    // A word wider than the pill (a long translation in a fixed-width button) takes the label to
    // a smaller size instead of running out of it; lines still break between words.
    readonly property int __labelSize: {
        const room = width - 2 * __padding
        // Read so that the size follows the metrics' font (their function is no dependency).
        const measured = fullSize.font.pixelSize === fontSize && fullSize.font.family !== ""
        let widest = 0
        for (const word of text.split(/\s+/))
            widest = Math.max(widest, fullSize.advanceWidth(word))
        if (!measured || room <= 0 || widest <= room)
            return fontSize
        // Widths do not scale exactly with the size: a pixel to spare keeps the word on one line.
        return Math.max(Math.min(fontSize, 10), Math.floor(fontSize * (room - 2) / widest))
    }

    FontMetrics {
        id: fullSize
        font.pixelSize: root.fontSize
    }

    // The text's own width at the full size, line by line: the label's would follow its size,
    // which follows the width.
    readonly property real __fullWidth: {
        if (fullSize.font.pixelSize !== fontSize)
            return 0
        let widest = 0
        for (const line of text.split("\n"))
            widest = Math.max(widest, fullSize.advanceWidth(line))
        return Math.ceil(widest)
    }

    implicitWidth: Math.max(__fullWidth + 2 * __padding, 48)
    implicitHeight: Math.max(label.implicitHeight + 2 * __padding, 48)
    opacity: (down || disabled) ? 0.6 : 1
    activeFocusOnTab: true

    // Space presses the focused button, as it does the style's buttons.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            __spaceDown = true
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && __spaceDown) {
            __spaceDown = false
            event.accepted = true
            root.clicked()
        }
    }
    onActiveFocusChanged: if (!activeFocus)
                              __spaceDown = false

    ElevationShadow {
        x: fill.x
        y: fill.y
        width: fill.width
        height: fill.height
        radius: fill.radius
        elevation: 2
    }

    Rectangle {
        id: fill
        x: root.__inset
        y: root.__inset
        width: root.width - 2 * root.__inset
        height: root.height - 2 * root.__inset
        radius: root.radius
        color: root.bkgColor
    }

    Text {
        id: label
        objectName: "buttonLabel"
        x: root.__padding
        y: root.__padding
        width: root.width - 2 * root.__padding
        height: root.height - 2 * root.__padding
        text: root.text
        color: Colors.hvWhite
        font.pixelSize: root.__labelSize
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: root.disabled ? Qt.ForbiddenCursor : Qt.PointingHandCursor
        // A press takes the focus, as with the style's buttons.
        onPressed: root.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.clicked()
    }
}
