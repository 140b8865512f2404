import QtQuick
import "support"

// The advanced actions open: log export and configuration import under the toggle.
TechnicalSupportScene {
    id: scene
    function start() {
        scene.page.__advancedSettingsVisible = true
    }
}
