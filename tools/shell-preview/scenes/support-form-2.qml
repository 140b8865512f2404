import QtQuick
import "support"

// The form's address page with a chosen country.
TechnicalSupportScene {
    id: scene
    filled: true
    function start() {
        scene.openForm(2)
    }
}
