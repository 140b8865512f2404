import QtQuick
import "patient"
import "SceneUtils.js" as Utils

// A result without a patient: every form but the study ID covered, the warning a click on
// them opens.
PatientPanelScene {
    id: scene
    fields: ({ "studyID": "", "patientName": "", "patientBirthday": "", "patientGender": "" })
    readonly property int sceneHeight: panelHeight + 40

    function start() {
        // A blocked row reports its click; the panel answers with its warning.
        Utils.find(scene.panel, "basicInfo").emptyStudyId()
    }
}
