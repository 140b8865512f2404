import QtQuick
import "../../../global/."

// Stand-in of the retinal image quality view until it is built: its interface, drawing only
// its title over an empty surface. imageFolder is the folder of the page's own answer ("" while
// there is none) and imageSerial the id of that answer.
Item {
    id: root

    readonly property bool placeholder: true

    required property bool popUpActive
    required property bool currentGlassesAvailable
    required property bool subjectiveGlassesAvailable
    required property int arcminValue
    property url imageFolder: ""
    property int imageSerial: 0

    signal popUpClicked

    Text {
        id: title
        text: HvLanguage.translatedText.DetailedResults.RetinalImageQuality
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
            text: "Placeholder: RetinalImageQuality"
        }
    }
}
