import QtQuick
import "support"

// The service request form on its first page, name and e-mail filled in.
TechnicalSupportScene {
    id: scene
    filled: true
    function start() {
        scene.openForm(1)
    }
}
