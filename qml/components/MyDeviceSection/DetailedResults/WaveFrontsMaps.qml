import QtQuick
import "../../../global/."

// Stand-in of the wavefront map card until it is built: its interface (properties, signals and
// functions), drawing only its title over an empty surface.
Item {
    id: root

    readonly property bool placeholder: true

    property int aberrationsMode: 0
    property ListModel lOAhOAResults: null
    property ListModel lOAResults: null
    property ListModel hOAResults: null
    property double axisVM: 0
    property double axisVM_LOA: 0
    property double axisVM_HOA: 0
    property bool popUpActive: false
    required property real examDiameter

    signal mode(int status)
    signal popUpClicked
    signal surfaceLoaded

    function forceModelUpdate(index) {
        surfaceLoaded()
    }

    function updateWavefront() {
        surfaceLoaded()
    }

    Text {
        id: title
        text: HvLanguage.translatedText.DetailedResults.WavefrontMaps
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: Colors.slateGray
    }
    Rectangle {
        anchors.top: title.bottom
        anchors.topMargin: 32
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        radius: 20
        color: Colors.background
        Text {
            anchors.centerIn: parent
            color: Colors.lightGray
            font.pixelSize: Sizes.b2FontSize
            text: "Placeholder: WaveFrontsMaps"
        }
    }
}
