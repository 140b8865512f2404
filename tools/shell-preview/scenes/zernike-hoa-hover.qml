import QtQuick
import QtTest
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "MapScenes.js" as MapScenes

// The Zernike card in mode 3 (HOA): the third- and fourth-order bars over their bands, the
// pointer resting on z12 with its value.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false

    ZernikeCoefficient {
        id: card
        x: 20
        y: 20
        width: Math.min(parent.width - 40, 720)
        height: 420
        popUpActive: false
        aberrationsMode: 3
        zernikeCoefficients: MapScenes.zernikeTerms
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
        delay.start()
    }
    Timer {
        id: delay
        interval: 300
        onTriggered: {
            const band = scene.find(card, "hoaBand6")
            events.mouseMove(band, band.width / 2, band.height / 2, -1, Qt.NoButton)
            scene.sceneReady = true
        }
    }
}
