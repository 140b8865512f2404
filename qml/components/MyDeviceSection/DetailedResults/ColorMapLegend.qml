import QtQuick
import "qrc:/global"
import "WavefrontRules.js" as Rules

// The colour scale of the wavefront map: the gradient on the left, nine values from the maximum
// at the top through 0.0 to the minimum at the bottom, the unit in a strip across the top.
Item {
    id: root

    required property double maximumValue
    required property double minimumValue

    readonly property var __labels: Rules.legendLabels(root.maximumValue, root.minimumValue)

    Rectangle {
        id: colorMapPane
        anchors.fill: parent
        color: Colors.cloudGray
        border.width: 0

        Image {
            id: colorMapImage
            width: parent.width * 2 / 5
            height: parent.height
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/assets/images/ParulaColorMapGradient.png"
            sourceSize.width: 34
            sourceSize.height: 646
        }

        Rectangle {
            id: valuesContainerRect
            width: parent.width * 3 / 5
            height: parent.height
            anchors.left: colorMapImage.right
            anchors.verticalCenter: parent.verticalCenter
            color: Colors.cloudGray

            Repeater {
                id: valueLabels
                model: 9

                Text {
                    required property int index
                    objectName: "legendLabel" + index
                    y: (index + 0.5) / 9 * valuesContainerRect.height
                    // Full column width, centred text; a wider value ("-0.05") takes a smaller size
                    // rather than spilling over the colour bar.
                    x: 0
                    width: valuesContainerRect.width
                    text: root.__labels[index]
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b4FontSize
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Rectangle {
            id: unitHeaderContainer
            width: parent.width
            height: unitText.height + 5
            anchors.right: valuesContainerRect.right
            anchors.top: parent.top
            color: Colors.cloudGray

            Text {
                id: unitText
                anchors.left: parent.left
                anchors.top: parent.top
                text: "[µm]"
                color: Colors.slateGray
                font.pixelSize: Sizes.b4FontSize
                font.bold: false
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
