import QtQuick
import QtQuick.Controls
import "../../global"

// A word in the error colour under a field (over it with `above`, where a list opens below):
// why its entry was refused, or that characters were left out of it. Set `shown`; with
// `seconds` above 0 it goes by itself after that time.
ToolTip {
    id: hint

    property bool shown: false
    property int seconds: 0
    property bool above: false

    x: 0
    y: above ? -implicitHeight - 2 : (parent ? parent.height + 2 : 0)
    closePolicy: Popup.NoAutoClose
    // Shown and gone with its field, without fading.
    enter: null
    exit: null
    visible: shown && text !== ""
    contentItem: Text {
        text: hint.text
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b3FontSize
        color: Colors.hvError
    }
    background: Rectangle {
        color: Colors.backgroundGray
        border.width: 1
        border.color: Colors.hvError
        radius: 4
    }

    Timer {
        interval: hint.seconds * 1000
        running: hint.shown && hint.seconds > 0
        onTriggered: hint.shown = false
    }
}
