import QtQuick
import "support"

// The country list open on the address page, searched for "an".
TechnicalSupportScene {
    id: scene
    filled: true
    function start() {
        scene.openForm(2)
        openLater.start()
    }

    // Once page 2 stands still: scrolled to its country box, the list open and searched.
    Timer {
        id: openLater
        interval: 500
        onTriggered: {
            const flick = scene.find("flickablePage2")
            flick.contentY = Math.max(0, flick.contentHeight - flick.height)
            const combo = scene.find("countryComboBox")
            combo.popup.open()
            // The search field is the first item of the pop-up's column.
            combo.popup.contentItem.children[0].text = "an"
        }
    }
}
