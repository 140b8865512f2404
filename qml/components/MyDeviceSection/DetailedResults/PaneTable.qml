import QtQuick
import QtQuick.Layouts
import "../../../global/."
import "../../UI"

// The two-by-two table of the refraction and pupil-size cards: labels and right-aligned values
// on each side of a centred vertical line.
Item {
    id: table

    required property var leftLabels
    required property var leftValues
    required property var rightLabels
    required property var rightValues
    property var leftValueNames: []
    property var rightValueNames: []

    component Cell: Text {
        Layout.fillHeight: true
        Layout.fillWidth: true
        font.pixelSize: Sizes.b1FontSize
        // One line as tall as a Latin one whatever the script: the CJK fallback font's own
        // line is half as tall again and would stand out of the narrow rows.
        lineHeightMode: Text.FixedHeight
        lineHeight: Sizes.b1FontSize + 1
        color: Colors.darkGray
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
    }

    ColumnLayout {
        id: columnNames
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.top: parent.top
        height: parent.height
        spacing: 10
        Repeater {
            model: table.leftLabels
            Cell { text: modelData }
        }
    }

    ColumnLayout {
        id: columnDiopters
        anchors.right: verticalSeparator.left
        anchors.rightMargin: 5
        anchors.top: parent.top
        height: parent.height
        spacing: 10
        Repeater {
            model: table.leftValues.length
            Cell {
                objectName: table.leftValueNames[index] || ""
                text: table.leftValues[index]
                horizontalAlignment: Text.AlignRight
            }
        }
    }

    VerticalSeparator {
        id: verticalSeparator
        height: 75
        anchors.centerIn: parent
    }

    ColumnLayout {
        id: columnNames2
        anchors.left: verticalSeparator.right
        anchors.leftMargin: 5
        anchors.top: parent.top
        height: parent.height
        spacing: 10
        Repeater {
            model: table.rightLabels
            Cell { text: modelData }
        }
    }

    ColumnLayout {
        id: columnDiopters2
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.top: parent.top
        height: parent.height
        spacing: 10
        Repeater {
            model: table.rightValues.length
            Cell {
                objectName: table.rightValueNames[index] || ""
                text: table.rightValues[index]
                horizontalAlignment: Text.AlignRight
            }
        }
    }
}
