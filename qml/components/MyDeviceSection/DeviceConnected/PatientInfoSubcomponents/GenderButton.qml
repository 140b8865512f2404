import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../../global"

// One option of the gender menu: a rounded button with the option's translated text, dark
// while it is the patient's current gender.
Rectangle {
    id: root

    property bool highlighted: parent ? parent.highlighted === true : false
    property int btnWidth: 160
    property int btnHeight: 40
    property int btnRadius: 12
    // The option's shown text (the menu hands in the row's translatedText role).
    property string label: ""

    signal clicked

    color: "transparent"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    RoundButton {
        id: itemBtn
        objectName: "genderOptionButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.btnWidth
        height: root.btnHeight
        radius: root.btnRadius
        text: ""
        Material.background: root.highlighted ? Colors.slateGray : (down ? Colors.cloudGray : Colors.lightGray)
        Material.elevation: 2
        background: Rectangle {
            anchors.fill: parent
            radius: itemBtn.radius
            color: itemBtn.Material.background
        }
        onClicked: root.clicked()

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        Text {
            id: buttonText
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.label
            textFormat: Text.PlainText
            font.pixelSize: Sizes.h3FontSize
            font.bold: true
            color: Colors.hvWhite
        }
    }
}
