import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "MapScenes.js" as MapScenes

// Scene: needs OpenGL
// The wavefront card in mode 1 (LOA + HOA) with a synthetic surface of defocus, astigmatism,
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
        aberrationsMode: 1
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
        ready.start()
    }
    Timer { id: ready; interval: 800; onTriggered: scene.sceneReady = true }
}
