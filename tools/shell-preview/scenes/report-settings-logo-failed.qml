import QtQuick
import "qrc:/global"
import "reportsettings"

// A logo that could not be copied: after OK the host's error message; the stored logo stays.
Rectangle {
    color: Colors.backgroundGray
    readonly property bool sceneReady: pane.logoMessage.opened

    function start() {
        pane.screen.__logoButtonClicked()
        pane.screen.__logoChosen("file:///home/ann/Pictures/new%20logo.png")
        pane.screen.__okClicked()
    }

    ReportSettingsPane {
        id: pane
        logoCopied: false
        stored: ({ "storeName": "Optica Ann", "storeLogoDir": "/home/ann/logos/shop.png", "visualExamHandle1": 1 })
    }
}
