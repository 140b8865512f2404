import QtQuick
import "../../../global/."

// One settings row: the setting's name at the left and its value button flush right. Both
// texts are the names `key` and `value` of the Loader that creates the row.
Rectangle {
    id: root

    property bool btnDarkMode: false

    signal clicked

    readonly property int __btnWidth: 140
    readonly property int __btnHeight: 34
    readonly property int __btnRadius: 12
    readonly property int __shadowRadius: 3

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: "transparent"

    Text {
        id: textLoader
        objectName: "keyText"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - root.__btnWidth - 2 * root.__shadowRadius
        height: root.height
        text: key
        font.pixelSize: Sizes.b2FontSize
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }

    SettingsButton {
        id: settingsBtn
        objectName: "settingsBtn"
        btnDarkMode: root.btnDarkMode
        btnWidth: root.__btnWidth
        btnHeight: root.__btnHeight
        btnRadius: root.__btnRadius
        onClicked: root.clicked()
    }
}
