import QtQuick
import "support"

// The form's last page: product, serial, seller, one ticked issue and an attachment.
TechnicalSupportScene {
    id: scene
    filled: true
    function start() {
        scene.openForm(3)
    }
}
