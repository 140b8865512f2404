import QtQuick
import "patientpage"

// The study-ID field of an unlinked Results record with "an" typed: "Create patient" first,
// then the matching patients.
PatientPageScene {
    id: scene
    headerSelected: "Results"
    property bool sceneReady: false

    function start() {
        focusTimer.start()
    }

    // The window takes the focus once shown; the field asks for it after that.
    Timer {
        id: focusTimer
        interval: 100
        onTriggered: {
            // As a click on the field does: it is enabled and takes the focus.
            const input = scene.page.__idInput()
            input.enabled = true
            input.forceActiveFocus()
            input.text = "an"
            scene.sceneReady = true
        }
    }
}
