import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../../../global/."
import "../../../store/."

// The frame of the detailed results cards: a bold title, an info button right after it with
// its tooltip, and below them the elevated, rounded white surface that holds the card's
// content (the frame's children go onto it).
Item {
    id: frame

    required property string title
    required property string tooltipText
    property bool tooltipBold: false
    // The objectNames of the title and the surface, as the card names them.
    property string titleName: "title"
    property string surfaceName: "surface"

    default property alias content: surface.contentData
    readonly property alias surface: surface
    readonly property alias titleItem: titleText
    readonly property alias toolTip: toolTip

    property bool __showToolTip: false

    Text {
        id: titleText
        objectName: frame.titleName
        anchors.left: parent.left
        y: 0
        text: frame.title
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        font.bold: false
        verticalAlignment: Text.AlignVCenter
        color: Colors.slateGray
    }

    Item {
        id: infoLogoContainer
        width: infoBttn.width
        height: infoBttn.height
        anchors.left: titleText.right
        anchors.verticalCenter: titleText.verticalCenter

        Button {
            id: infoBttn
            objectName: "infoBttn"
            width: 0.4 * Sizes.devIconHeight
            height: width
            anchors.centerIn: parent
            padding: 0
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            background: Rectangle {
                width: infoBttn.width
                height: infoBttn.height
                anchors.centerIn: parent
                color: "transparent"
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
            }
            contentItem: Item {}
            onPressed: frame.__showToolTip = ViewportStore.platformOs === "android"

            Image {
                id: infoLogo
                width: 0.25 * Sizes.devIconHeight
                height: width
                anchors.centerIn: parent
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/assets/images/InfoIconDb.svg"
                fillMode: Image.PreserveAspectFit
                opacity: 0.6
            }
        }

        Item {
            id: toolTipCenter
            width: infoBttn.width
            height: infoBttn.height
            anchors.left: parent.left
            anchors.top: parent.bottom
            anchors.topMargin: parent.height / 3

            ToolTip {
                id: toolTip
                objectName: "toolTip"
                x: (toolTipCenter.width - width) / 2
                y: (toolTipCenter.height - height) / 2
                // Long texts wrap instead of running past the window.
                width: Math.min(implicitWidth, 340)
                delay: 200
                timeout: 5000
                visible: hover.hovered || frame.__showToolTip
                contentItem: Text {
                    text: frame.tooltipText
                    font.pixelSize: Sizes.b3FontSize
                    font.bold: frame.tooltipBold
                    wrapMode: Text.WordWrap
                    color: Colors.slateGray
                }
                background: Rectangle {
                    color: Colors.backgroundGray
                    border.color: Colors.darkGray
                    radius: 10
                }
            }
        }
    }

    Pane {
        id: surface
        objectName: frame.surfaceName

        property int radius: 20

        width: frame.width
        height: frame.height - titleText.height - 7
        anchors.left: parent.left
        anchors.top: titleText.bottom
        anchors.topMargin: 7
        Material.elevation: 4
        Material.background: Colors.background
        background: Rectangle {
            color: surface.Material.backgroundColor
            radius: surface.radius
            layer.enabled: surface.enabled && surface.Material.elevation > 0
            layer.effect: ElevationEffect {
                elevation: surface.Material.elevation
            }
        }
    }
}
