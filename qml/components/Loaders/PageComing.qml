import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion
import "../../global/."

// The card of a page that takes long to build: `run(build)` shows it and calls `build` once the
// card is on screen (the build holds the window until it returns), then closes it.
Popup {
    id: root

    property string info: ""

    // The build waiting for the card's first frame.
    property var __build: null
    readonly property var __window: contentItem ? contentItem.Window.window : null

    function run(build) {
        __build = build
        open()
        // A window that draws no frame (hidden, minimised) builds all the same.
        fallback.restart()
    }

    function __buildNow() {
        const build = __build
        if (build === null)
            return
        __build = null
        fallback.stop()
        build()
        close()
    }

    width: 300
    height: 200
    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    enter: null
    exit: null

    background: Rectangle {
        color: Colors.hvWhite
        radius: 25
    }

    Connections {
        target: root.__window
        enabled: root.__build !== null && root.opened
        // Once here the card has been drawn: the build may hold the window now.
        function onFrameSwapped() {
            Qt.callLater(root.__buildNow)
        }
    }

    Timer {
        id: fallback
        interval: 250
        onTriggered: root.__buildNow()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.8
        spacing: 20

        BusyIndicator {
            objectName: "pageComingIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60
            running: root.visible
        }
        Text {
            objectName: "pageComingText"
            width: parent.width
            text: root.info
            textFormat: Text.PlainText
            color: Colors.slateGray
            font.pixelSize: Sizes.h3FontSize
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
