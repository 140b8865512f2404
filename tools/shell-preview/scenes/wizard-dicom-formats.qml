import QtQuick
import "qrc:/global"
import "SceneUtils.js" as Utils
import "wizard"

// Report wizard: PDF and DICOM ticked, the DICOM file to carry the JPG pages; the sections
// scrolled to the formats.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    property bool sceneReady: false

    function start() {
        const sections = pane.toSections()
        sections.dicomCheckBox.clicked()
        sections.jpgDicomCheckBox.clicked()
        scrollLater.start()
    }

    Timer {
        id: scrollLater
        interval: 100
        onTriggered: {
            const scroll = Utils.find(pane.wizard.stackView.currentItem, "sectionsScroll")
            scroll.contentItem.contentY = Math.max(0, scroll.contentHeight - scroll.height)
            scene.sceneReady = true
        }
    }

    WizardPane {
        id: pane
    }
}
