import QtQuick
import "support"

// A log export under way: the overlay with its percentage and Cancel.
TechnicalSupportScene {
    id: scene
    function start() {
        scene.page.__advancedSettingsVisible = true
        scene.page.__loadingPageEnabled = true
        scene.page.__technicalSupportProgressPercent = 42
    }
}
