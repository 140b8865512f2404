import QtQuick
import QtQuick.Controls
import "qrc:/global"
import "qrc:/components/PDFReport"

// The threshold range slider, placed on no screen: 1 and 3 D on a wide slider, 2.5 and 3 D on a
// 200-pixel one whose middle band is too narrow for its word.
Rectangle {
    id: root
    color: Colors.hvWhite

    Column {
        x: 30
        y: 60
        spacing: 80

        Item {
            width: Math.min(400, root.width - 60)
            height: 40
            property double handle1Position: 1
            property double handle2Position: 3
            SettingsPageRangeSlider {}
        }

        Item {
            width: 200
            height: 40
            property double handle1Position: 2.5
            property double handle2Position: 3
            SettingsPageRangeSlider {}
        }
    }
}
