import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "MapScenes.js" as MapScenes

// Scene: needs OpenGL
// The wavefront card in mode 3 (HOA), turned to look down on the map with a synthetic surface of defocus, astigmatism,
// coma towards 90 degrees and spherical aberration.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false

    ListModel { id: all }
    ListModel { id: loa }
    ListModel { id: hoa }
    property real maxAll: 0
    property real maxLoa: 0
    property real maxHoa: 0

    WaveFrontsMaps {
        id: card
        x: 20
        y: 20
        width: Math.min(parent.width - 40, 720)
        height: 560
        aberrationsMode: 3
        lOAhOAResults: all
        lOAResults: loa
        hOAResults: hoa
        axisVM: scene.maxAll
        axisVM_LOA: scene.maxLoa
        axisVM_HOA: scene.maxHoa
        popUpActive: false
        examDiameter: 4.5
    }

    function start() {
        const s = MapScenes.surfaces()
        all.append(s.all)
        card.forceModelUpdate(0)
        loa.append(s.loa)
        card.forceModelUpdate(1)
        hoa.append(s.hoa)
        card.forceModelUpdate(2)
        maxLoa = s.maxLoa
        maxHoa = s.maxHoa
        maxAll = s.maxAll
        // Seen from above: the coma lobe at the label 90 shows the angles run counter-clockwise.
        findSlider(card, "verticalSlider").value = 90
        ready.start()
    }
    function findSlider(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (c.objectName === name)
                return c
            const found = findSlider(c, name)
            if (found)
                return found
        }
        return null
    }
    Timer { id: ready; interval: 800; onTriggered: scene.sceneReady = true }
}
