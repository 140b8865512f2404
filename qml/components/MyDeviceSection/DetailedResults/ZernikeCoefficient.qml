import QtQuick
import "../../../global/."

// Stand-in of the Zernike coefficient chart until it is built: its interface, drawing only its
// title over an empty surface.
Item {
    id: root

    readonly property bool placeholder: true

    required property bool popUpActive
    required property int aberrationsMode
    required property var zernikeCoefficients

    signal mode(int status)
    signal popUpClicked

    Text {
        id: title
        text: HvLanguage.translatedText.DetailedResults.ZernikeCoefs
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: Colors.slateGray
    }
    Rectangle {
        anchors.top: title.bottom
        anchors.topMargin: 7
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        radius: 20
        color: Colors.background
        Text {
            anchors.centerIn: parent
            color: Colors.lightGray
            font.pixelSize: Sizes.b2FontSize
            text: "Placeholder: ZernikeCoefficient"
        }
    }
}
