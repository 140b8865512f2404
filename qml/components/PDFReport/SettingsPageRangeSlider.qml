import QtQuick
import QtQuick.Controls
import "../../global/."
import "RangeSliderRules.js" as Rules

// Two result thresholds on one scale: green below the first ("Good"), orange between them
// ("Regular"), red above the second ("Bad"). A handle snaps to the seven valid positions and
// reports the threshold it rests on; the owner stores what the signals report.
Item {
    id: root

    property double handle1Position: parent && parent.handle1Position !== undefined ? parent.handle1Position : 0
    property double handle2Position: parent && parent.handle2Position !== undefined ? parent.handle2Position : 0

    signal handle1Value(double value)
    signal handle2Value(double value)

    readonly property double __SlideBarHeight: 4
    readonly property int __tickWidth: 1
    readonly property int __LabelsFontSize: 8
    readonly property var __VisualExamValidValues: Rules.validValues
    readonly property var __VisualExamValueMapping: Rules.valueMapping

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    function snapToValidValue(value) {
        return Rules.snapToValidValue(value)
    }

    // Both handles from the two thresholds; a threshold that is none of the seven leaves its
    // handle. The control keeps the first at or below the second, so a rising second goes first.
    function __placeHandles() {
        const first = Rules.positionOf(root.handle1Position)
        const second = Rules.positionOf(root.handle2Position)
        if (Rules.placeSecondFirst(second, visualExamResultsRangeSlider.second.value)) {
            visualExamResultsRangeSlider.second.value = second
            if (first !== undefined)
                visualExamResultsRangeSlider.first.value = first
            return
        }
        if (first !== undefined)
            visualExamResultsRangeSlider.first.value = first
        if (second !== undefined)
            visualExamResultsRangeSlider.second.value = second
    }

    Component.onCompleted: __placeHandles()
    onHandle1PositionChanged: __placeHandles()
    onHandle2PositionChanged: __placeHandles()

    RangeSlider {
        id: visualExamResultsRangeSlider
        objectName: "visualExamResultsRangeSlider"
        x: 0
        y: 0
        width: root.width
        from: 0
        to: Rules.range
        first.value: 0.88
        second.value: 3.734

        readonly property real minSeparation: Rules.minSeparation

        first.onMoved: {
            const moved = Rules.moveFirst(first.value, second.value)
            first.value = moved.value
            if (moved.threshold === undefined)
                return
            root.handle1Position = moved.threshold
            root.handle1Value(root.handle1Position)
        }
        second.onMoved: {
            const moved = Rules.moveSecond(second.value, first.value)
            second.value = moved.value
            if (moved.threshold === undefined)
                return
            root.handle2Position = moved.threshold
            root.handle2Value(root.handle2Position)
        }

        Item {
            id: metricScale
            objectName: "metricScale"
            parent: visualExamResultsRangeSlider.background
            width: parent ? parent.width : 0
            height: 8
            y: 12

            property int spacing: 5

            Repeater {
                objectName: "metricScaleRepeater"
                model: Math.max(0, Math.floor(metricScale.width / (metricScale.spacing + root.__tickWidth)) + 1)
                delegate: Rectangle {
                    required property int index
                    x: index * (metricScale.spacing + root.__tickWidth)
                    width: index % 5 === 0 ? root.__tickWidth + 1 : 0
                    height: index % 5 === 0 ? 8 : 0
                    y: metricScale.height - height
                    color: Colors.slateGray
                }
            }
        }

        Rectangle {
            id: goodRxRect
            objectName: "goodRxRect"
            anchors.left: parent.left
            anchors.leftMargin: -15
            anchors.verticalCenter: parent.verticalCenter
            width: visualExamResultsRangeSlider.first.value * visualExamResultsRangeSlider.width / Rules.range
                   - anchors.leftMargin
            height: root.__SlideBarHeight
            color: "green"
            onWidthChanged: goodText.text = Rules.bandLabel(width, goodText.width, "Good")

            Text {
                id: goodText
                objectName: "goodText"
                width: 25
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.top
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Sizes.b4FontSize
            }
        }

        Rectangle {
            id: regularRxRect
            objectName: "regularRxRect"
            anchors.left: goodRxRect.right
            anchors.verticalCenter: parent.verticalCenter
            width: (visualExamResultsRangeSlider.second.value - visualExamResultsRangeSlider.first.value)
                   * visualExamResultsRangeSlider.width / Rules.range
            height: root.__SlideBarHeight
            color: "orange"
            onWidthChanged: regularText.text = Rules.bandLabel(width, regularText.width, "Regular")

            Text {
                id: regularText
                objectName: "regularText"
                // Room for the whole word, so a bar wide enough shows it uncut.
                width: Math.max(30, Math.ceil(regularWord.advanceWidth))
                TextMetrics {
                    id: regularWord
                    font: regularText.font
                    text: "Regular"
                }
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.top
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Sizes.b4FontSize
            }
        }

        Rectangle {
            id: badRxRect
            objectName: "badRxRect"
            anchors.left: regularRxRect.right
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: root.__SlideBarHeight
            color: "red"
            onWidthChanged: badText.text = Rules.bandLabel(width, badText.width, "Bad")

            Text {
                id: badText
                objectName: "badText"
                width: 25
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.top
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Sizes.b4FontSize
            }
        }

        first.handle: Rectangle {
            id: firstHandle
            objectName: "firstHandle"
            x: visualExamResultsRangeSlider.width * (visualExamResultsRangeSlider.first.value
                                                      - visualExamResultsRangeSlider.from)
               / (visualExamResultsRangeSlider.to - visualExamResultsRangeSlider.from) - width / 2
            y: visualExamResultsRangeSlider.height / 2 - height / 2
            width: 10
            height: 10
            radius: 5
            border.color: "black"
            color: "orange"

            ThresholdLabel {
                objectName: "t1RectContainer"
                tint: "orange"
                value: root.handle1Position
                textName: "t1Text"
                fontSize: root.__LabelsFontSize
            }
        }

        second.handle: Rectangle {
            id: secondHandle
            objectName: "secondHandle"
            x: visualExamResultsRangeSlider.width * (visualExamResultsRangeSlider.second.value
                                                      - visualExamResultsRangeSlider.from)
               / (visualExamResultsRangeSlider.to - visualExamResultsRangeSlider.from) - width / 2
            y: visualExamResultsRangeSlider.height / 2 - height / 2
            width: 10
            height: 10
            radius: 5
            border.color: "black"
            color: "red"

            ThresholdLabel {
                objectName: "t2RectContainer"
                tint: "red"
                value: root.handle2Position
                textName: "t2Text"
                fontSize: root.__LabelsFontSize
            }
        }
    }

    // The threshold under a handle: a box in the handle's colour with a tip towards it.
    component ThresholdLabel: Rectangle {
        id: label

        property color tint
        property double value
        property string textName
        property int fontSize: 8

        x: -5
        y: 30
        width: 20
        height: 20
        radius: 3
        antialiasing: true
        color: tint

        Rectangle {
            width: 8
            height: 8
            rotation: 45
            radius: 1
            antialiasing: true
            color: label.tint
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.top
        }

        Rectangle {
            width: parent.width - 4
            height: parent.height - 4
            anchors.centerIn: parent
            radius: 2
            color: "white"

            Text {
                objectName: label.textName
                anchors.centerIn: parent
                text: String(label.value)
                font.pixelSize: label.fontSize
            }
        }
    }
}
