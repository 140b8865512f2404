import QtQuick
import "../../global/."

// A short notice that fades in, stays and fades out within five seconds, taking no input.
// Owners read `opacity`: exactly 0 means no notice is on screen.
Rectangle {
    id: root

    required property string text
    property bool selfDestroying: false

    readonly property real __fadeTime: 800
    property real __time: 5000
    property int __margin: 10

    // A call while a notice is under way neither restarts nor prolongs it.
    function show() {
        if (!anim.running)
            anim.start()
    }

    color: "black"
    opacity: 0
    width: childrenRect.width + 2 * __margin
    height: childrenRect.height + 2 * __margin
    radius: 2 * __margin
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

    Text {
        id: theText
        objectName: "theText"
        x: root.__margin
        y: root.__margin
        text: root.text
        font.pixelSize: Sizes.b3FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Sizes.fontBold.font.weight
        color: Colors.hvWhite
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    SequentialAnimation {
        id: anim
        running: false

        NumberAnimation {
            target: root
            property: "opacity"
            to: 0.9
            duration: root.__fadeTime
        }
        PauseAnimation {
            duration: root.__time - 2 * root.__fadeTime
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 0
            duration: root.__fadeTime
        }

        onRunningChanged: {
            if (!running && root.selfDestroying)
                root.destroy()
        }
    }
}
