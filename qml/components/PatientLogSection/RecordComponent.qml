import QtQuick
import "../../global/."
import "../../store/."

// One cell of a records row: a text elided to the column's width (`elideMode`: a serial keeps
// its distinguishing end), or none for the row's screening icon, with the whole text as a tool
// tip. Pointer actions become signals for the row; press, release and press-and-hold only on
// Android.
Rectangle {
    id: root

    required property string componentText
    required property string tooltipText
    required property var textColor
    property int elideMode: Text.ElideRight
    // The cell shows no text: its user puts the screening icon for `screeningPassed` in it.
    property bool screeningEnabled: false
    property bool screeningPassed: false

    signal clicked
    signal longPressed
    signal pressed
    signal released

    readonly property bool __android: ViewportStore.platformOs === "android"
    // The tip is made at the first hover: a list row would otherwise make one pop-up per cell
    // as it scrolls in.
    property var __tip: null

    // Closes the tip (a list reuses the row for another).
    function closeTip() {
        if (__tip)
            __tip.visible = false
    }

    color: "transparent"
    height: parent ? parent.height : 0

    Text {
        id: cellText
        objectName: "cellText"
        anchors.fill: parent
        visible: !root.screeningEnabled
        text: root.componentText
        textFormat: Text.PlainText
        color: root.textColor
        font.pixelSize: root.__android ? Sizes.b2FontSize : Sizes.b1FontSize
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        elide: root.elideMode
    }

    MouseArea {
        id: area
        objectName: "cellArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: {
            if (root.__android)
                root.pressed()
        }
        onPressAndHold: {
            if (root.__android)
                root.longPressed()
        }
        onReleased: {
            if (root.__android)
                root.released()
        }
        onCanceled: {
            if (root.__android)
                root.released()
        }
        onClicked: root.clicked()
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
        // Set on each change: a tip closed by its time-out opens again on the next entry.
        // An empty cell has nothing to tell: no tip.
        onHoveredChanged: {
            const shown = hovered && String(root.tooltipText).trim().length > 0
            if (shown && !root.__tip)
                root.__tip = Qt.createComponent("CellToolTip.qml").createObject(root, {
                    "text": Qt.binding(() => root.tooltipText)
                })
            if (root.__tip)
                root.__tip.visible = shown
        }
    }
}
