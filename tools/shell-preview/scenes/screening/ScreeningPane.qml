import QtQuick
import "qrc:/global"
import "qrc:/components/Screening"
import "../ScreeningScenes.js" as Scenes

// The screening settings as the top-bar menu holds them: a white pane under the menu button,
// its stack 340 high on the main page and 450 on a category page, and as wide as the menu's
// stack (the pane's left padding and the stack's right margin taken off).
Rectangle {
    id: pane
    property bool screeningEnabled: true
    property string serialNumber: ""
    readonly property alias controller: controller

    width: Scenes.paneWidth(parent ? parent.width : 360)
    height: (controller.stackView.pageIndex > 0 ? 450 : 340) + 30
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 10
    y: 20
    radius: 20
    color: Colors.hvWhite
    border.color: Colors.cloudGray

    ScreeningController {
        id: controller
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.bottomMargin: 10
        anchors.leftMargin: 12
        anchors.rightMargin: Sizes.lateralPadding
        screeningEnabled: pane.screeningEnabled
        serialNumber: pane.serialNumber
    }
}
