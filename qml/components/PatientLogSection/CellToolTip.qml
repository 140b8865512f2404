import QtQuick
import QtQuick.Controls
import "../../global/."

// The tool tip of a records cell: its whole text, made when the cell is first hovered.
ToolTip {
    id: tip
    objectName: "cellToolTip"
    visible: false
    delay: 400
    timeout: 5000
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b3FontSize
    }
    background: Rectangle {
        color: Colors.backgroundGray
        border.color: Colors.darkGray
        border.width: 1
        radius: 10
    }
}
