import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "MapScenes.js" as MapScenes

// The Zernike card in mode 1: the LOA terms z3..z5 with their RMS and the zero line.
Rectangle {
    color: Colors.backgroundGray
    property bool sceneReady: false

    ZernikeCoefficient {
        x: 20
        y: 20
        width: Math.min(parent.width - 40, 720)
        height: 420
        popUpActive: false
        aberrationsMode: 1
        zernikeCoefficients: MapScenes.zernikeTerms
    }
    Timer { running: true; interval: 300; onTriggered: parent.sceneReady = true }
}
