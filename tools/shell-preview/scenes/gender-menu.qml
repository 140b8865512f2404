import QtQuick
import "patient"
import "SceneUtils.js" as Utils

// The gender menu of a female patient: her option highlighted.
PatientPanelScene {
    id: scene
    fields: ({ "patientGender": "Female" })

    function start() {
        Utils.find(scene.panel, "basicInfo").genderMenu.open()
    }
}
