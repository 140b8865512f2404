import QtQuick
import "patientpage"
import "SceneUtils.js" as SceneUtils

// The add-result dialog of Ana Ruiz's Patients record: two unassigned series, newest first.
PatientPageScene {
    id: scene
    headerSelected: "Patients"
    unassigned: true

    function start() {
        SceneUtils.find(page, "testResults").addResultBtnClicked()
    }
}
