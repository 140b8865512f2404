import QtQuick
import QtQuick.Controls.Basic
import "../../global/."

// The device's battery as a small symbol: outlined body, fill by level (warning colour
// below 15 %), tip for the positive pole; while charging a bolt over a fill that sweeps
// from empty to full every 3 s. A level outside 0-100 draws clamped.
Item {
    id: root

    required property real batteryLevelPerc
    required property bool isCharging

    readonly property real __progressBarWidth: width * 0.95
    readonly property real __endTipWidth: width * 0.05
    readonly property int __lowLevelThreshold: 15

    function __levelFraction() {
        const level = Number(batteryLevelPerc)
        if (!isFinite(level))
            return 0
        return Math.max(0, Math.min(100, level)) / 100
    }

    width: 40
    height: width / 2.5

    // Back to the level at once; from here on the fill follows it again.
    onIsChargingChanged: {
        if (!isCharging) {
            animation.stop()
            control.value = Qt.binding(function () { return root.__levelFraction() })
        }
    }

    ProgressBar {
        id: control
        objectName: "control"
        anchors.left: parent.left
        width: root.__progressBarWidth
        height: root.height
        padding: 2
        value: root.__levelFraction()

        background: Rectangle {
            color: "transparent"
            border.width: 1
            border.color: Colors.slateGray
        }

        contentItem: Item {
            Rectangle {
                id: fill
                objectName: "fill"
                width: control.visualPosition * parent.width
                height: parent.height
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                color: root.batteryLevelPerc < root.__lowLevelThreshold ? Colors.hvWarning : Colors.slateGray
            }
            Image {
                objectName: "chargingIcon"
                anchors.centerIn: parent
                width: parent.width
                height: parent.height
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.round(parent.width)
                sourceSize.height: Math.round(parent.height)
                source: "qrc:/assets/images/ChargingIconWhite.svg"
                visible: root.isCharging
            }
        }

        PropertyAnimation {
            id: animation
            target: control
            property: "value"
            from: 0
            to: 1
            duration: 3000
            loops: Animation.Infinite
            running: root.isCharging
        }
    }

    Rectangle {
        id: tip
        objectName: "tip"
        width: root.__endTipWidth
        height: 4 * root.__endTipWidth
        anchors.left: control.right
        anchors.verticalCenter: control.verticalCenter
        color: Colors.slateGray
    }
}
