import QtQuick
import QtTest
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"

// The retinal image card of a result without subjective refraction or current glasses: their
// tabs hollow and refused; Autorefraction chosen with a click.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false

    RetinalImageQuality {
        id: card
        x: 20
        y: 20
        width: parent.width - 40
        height: 480
        popUpActive: false
        currentGlassesAvailable: false
        subjectiveGlassesAvailable: false
        arcminValue: -60
        imageFolder: Qt.resolvedUrl("letters/detailedResults/")
        imageSerial: 1
    }

    function find(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (c.objectName === name)
                return c
            const found = find(c, name)
            if (found)
                return found
        }
        return null
    }

    TestEvent { id: events }

    function start() {
        events.mouseClick(find(card, "foregroundAutoCorrMouseArea"), 75, 15, Qt.LeftButton, Qt.NoModifier, -1)
        events.mouseClick(find(card, "foregroundSubCorrMouseArea"), 75, 15, Qt.LeftButton, Qt.NoModifier, -1)
        delay.start()
    }
    Timer { id: delay; interval: 300; onTriggered: scene.sceneReady = true }
}
