import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "DeviceSettingsRules.js" as Rules

// A rounded push button of the settings rows and of the floating menu. Its text is the name
// `value` of the context it is created in (a row's Loader, a menu delegate's model role).
Rectangle {
    id: root

    property bool btnDarkMode: false
    property bool btnFloatingMenu: false
    // The option in use, marked in the highlight colour while not pressed.
    property bool btnCurrent: false
    property int btnWidth: 160
    property int btnHeight: 40
    property int btnRadius: 12

    signal clicked

    width: parent ? parent.width : btnWidth
    height: parent ? parent.height : btnHeight
    color: "transparent"

    RoundButton {
        id: itemBtn
        objectName: "itemBtn"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.btnWidth
        height: root.btnHeight
        radius: root.btnRadius
        padding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        Material.elevation: 2
        Material.background: __fill
        text: ""

        readonly property color __fill: root.btnCurrent && !itemBtn.down
                                        ? Colors.hvOrange
                                        : Rules.buttonColor(itemBtn.down, root.btnDarkMode, root.btnFloatingMenu, Colors)

        // Drawn here: the style's fill lives in its shadow layer, which offscreen drawing can drop;
        // the light look keeps a faint edge, so that it shows on a white page without its shadow.
        background: Rectangle {
            anchors.fill: parent
            radius: root.btnRadius
            color: itemBtn.__fill
            border.width: root.btnDarkMode ? 0 : 1
            border.color: Colors.cloudGray
        }

        contentItem: Item {}

        Text {
            id: buttonText
            objectName: "buttonText"
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            text: value
            color: root.btnDarkMode ? Colors.hvWhite : Colors.darkGray
            font.pixelSize: root.btnFloatingMenu ? Sizes.h3FontSize : Sizes.b2FontSize
            font.bold: root.btnFloatingMenu
            wrapMode: Text.NoWrap
            elide: Text.ElideNone
            textFormat: Text.PlainText
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        onClicked: root.clicked()
    }
}
