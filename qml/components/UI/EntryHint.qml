import QtQuick
import QtQuick.Controls
import "../../global"

// A word in the error colour under a field (over it with `above`, where a list opens below):
// why its entry was refused, or that characters were left out of it. Set `shown`. With
// `seconds` above 0 it goes by itself after that time or at the next press elsewhere, which
// reaches what it was meant for. A press on the word itself, which lies over the field below,
// says `pressed`, for the field to end its edit as a press elsewhere would, and then reaches
// what lies under the word as well: the word stands in the way of no field.
ToolTip {
    id: hint

    signal pressed

    property bool shown: false
    property int seconds: 0
    property bool above: false
    // Wider words wrap, so that the word stays beside its field in a narrow panel.
    property real maximumWidth: 280

    // A pop-up opens only in a window: a word shown before its field stands in one waits.
    readonly property bool __inWindow: parent !== null && parent.Window.window !== null

    function __follow() {
        if (shown && text !== "" && __inWindow)
            open()
        else
            close()
    }

    x: 0
    y: above ? -implicitHeight - 2 : (parent ? parent.height + 2 : 0)
    width: Math.min(implicitWidth, maximumWidth)
    closePolicy: seconds > 0 ? Popup.CloseOnPressOutside : Popup.NoAutoClose
    // Shown and gone with its field, without fading.
    enter: null
    exit: null
    contentItem: Text {
        text: hint.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Sizes.b3FontSize
        color: Colors.hvError

        MouseArea {
            anchors.fill: parent
            anchors.margins: -hint.padding
            onPressed: mouse => {
                if (hint.seconds > 0)
                    hint.shown = false
                hint.pressed()
                // Not taken: the press goes on to what lies under the word.
                mouse.accepted = false
            }
        }
    }
    background: Rectangle {
        color: Colors.backgroundGray
        border.width: 1
        border.color: Colors.hvError
        radius: 4
    }

    // The pop-up's own item would keep every press on the word from what lies under it: it
    // holds no point of the window.
    property Item __noPoint: Item {}

    onShownChanged: __follow()
    onTextChanged: __follow()
    on__InWindowChanged: __follow()
    Component.onCompleted: {
        contentItem.parent.containmentMask = __noPoint
        __follow()
    }
    onClosed: {
        if (shown)
            shown = false
    }

    Timer {
        interval: hint.seconds * 1000
        running: hint.shown && hint.seconds > 0
        onTriggered: hint.shown = false
    }
}
