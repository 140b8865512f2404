import QtQuick
import "qrc:/global"

// Base of the menu page scenes: a page of the top-bar menu in a pane of the menu's width at the
// right of the window, below a bar of the top bar's height, as the menu shows its pages.
Rectangle {
    id: frame
    color: Colors.backgroundGray

    // The page document and its properties; the pane is as high as the menu makes it for the page.
    property string source: ""
    property var properties: ({})
    property int pageHeight: 500
    readonly property var page: loader.item

    Rectangle {
        width: parent.width
        height: Sizes.topNavBarButtonSize + 20
        color: Colors.hvWhite
    }

    Rectangle {
        id: pane
        anchors.right: parent.right
        anchors.rightMargin: Sizes.lateralPadding
        y: Sizes.topNavBarButtonSize + 20
        width: Math.min(360, frame.width - 2 * Sizes.lateralPadding)
        height: frame.pageHeight + 2 * Sizes.topNavBarButtonSize
        radius: 25
        color: Colors.background

        Loader {
            id: loader
            y: Sizes.topNavBarButtonSize
            width: parent.width
            height: frame.pageHeight
        }
    }

    // Once the scene document has set its values.
    Component.onCompleted: Qt.callLater(() => loader.setSource(frame.source, frame.properties))
}
