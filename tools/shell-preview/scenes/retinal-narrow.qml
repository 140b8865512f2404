import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"

// The retinal image card narrower than its tab strip: the scroll bar over the tabs, the strip
// scrolled by 120 pixels with both layers in step; before any computation (arcmin 0, no folder).
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false

    RetinalImageQuality {
        id: card
        x: 20
        y: 20
        width: Math.min(parent.width - 40, 420)
        height: 620
        popUpActive: false
        currentGlassesAvailable: true
        subjectiveGlassesAvailable: false
        arcminValue: 0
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

    function start() {
        find(card, "foregroundFlick").contentX = 120
        delay.start()
    }
    Timer { id: delay; interval: 300; onTriggered: scene.sceneReady = true }
}
