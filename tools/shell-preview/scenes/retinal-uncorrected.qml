import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"

// The retinal image card after a computation (arcmin -60) with every correction available,
// Uncorrected selected; the letter images are a real answer of the imaging job (letters/).
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false
    Timer { running: true; interval: 400; onTriggered: scene.sceneReady = true }

    RetinalImageQuality {
        id: card
        x: 20
        y: 20
        width: parent.width - 40
        height: 480
        popUpActive: false
        currentGlassesAvailable: true
        subjectiveGlassesAvailable: true
        arcminValue: -60
        imageFolder: Qt.resolvedUrl("letters/detailedResults/")
        imageSerial: 1
    }
}
