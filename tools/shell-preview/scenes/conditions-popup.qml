import QtQuick
import "patient"
import "SceneUtils.js" as Utils

// The ocular conditions list open over its button, two conditions ticked, the list scrolling.
PatientPanelScene {
    id: scene
    readonly property int sceneHeight: panelHeight + 40

    function start() {
        const conditions = scene.panel.record.eyeHealthConditions
        conditions.setProperty(0, "checked", true)
        conditions.setProperty(4, "checked", true)
        Utils.find(scene.panel, "eyesHealthForm").conditionsPopup.open()
    }
}
