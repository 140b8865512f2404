import QtQuick
import "patientpage"

// A linked Results record asked to change its patient to 00045: the confirmation.
PatientPageScene {
    id: scene
    headerSelected: "Results"
    linked: true

    function start() {
        page.updateStudyId("00045", 2)
    }
}
