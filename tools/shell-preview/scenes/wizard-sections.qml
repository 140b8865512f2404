import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard: the sections of the report (all available, Keratometry unticked) and the formats.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.toSections()
        pane.wizard.componentList.setProperty(2, "checked", false)
    }

    WizardPane {
        id: pane
    }
}
