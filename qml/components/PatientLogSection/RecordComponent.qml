import QtQuick
import "../../global/."

// One cell of a records row: a text elided to the column's width (`elideMode`: a serial keeps
// its distinguishing end), or none for the row's screening icon, with the whole text as a tool
// tip. The cell has no pointer handling of its own: its row's one area reports a press, a click,
// a press-and-hold or a hover to the cell under the pointer (a list makes rows as it scrolls, and
// an area and a handler a cell made them several times heavier).
Item {
    id: root

    // The text goes straight to the shown text item: a string property of a QML item holds a
    // JavaScript string, and each row a scroll rebinds would make one per cell and property.
    property alias componentText: cellText.text
    // The tip's text when it is not the cell's own.
    property string tooltipText: ""
    required property color textColor
    property int elideMode: Text.ElideRight
    property int fontSize: Sizes.b1FontSize
    // The cell's column is shown; a hidden cell is not laid out.
    property bool shown: true
    // The cell shows no text: its user puts the screening icon for `screeningPassed` in it.
    property bool screeningEnabled: false
    property bool screeningPassed: false

    signal clicked
    signal longPressed
    signal pressed
    signal released

    // The tip is made at the first hover: a list row would otherwise make one pop-up per cell
    // as it scrolls in.
    property var __tip: null

    // Opens or closes the tip; an empty cell has nothing to tell. Set on each entry: a tip
    // closed by its time-out opens again on the next.
    function tipText() {
        return tooltipText !== "" ? tooltipText : componentText
    }

    function showTip(shown) {
        const open = shown && tipText().trim().length > 0
        if (open && !__tip)
            __tip = Qt.createComponent("CellToolTip.qml").createObject(root, {
                "text": Qt.binding(() => root.tipText())
            })
        if (__tip)
            __tip.visible = open
    }

    // Closes the tip (a list reuses the row for another).
    function closeTip() {
        if (__tip)
            __tip.visible = false
    }

    visible: shown
    height: parent ? parent.height : 0

    Text {
        id: cellText
        objectName: "cellText"
        anchors.fill: parent
        visible: !root.screeningEnabled
        textFormat: Text.PlainText
        color: root.textColor
        font.pixelSize: root.fontSize
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: root.elideMode
    }
}
