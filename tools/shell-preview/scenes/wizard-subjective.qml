import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard: the question whether the subjective refraction replaces the autorefraction.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        pane.wizard.checkSubj()
        pane.wizard.__next()
    }

    WizardPane {
        id: pane
        usableSubjective: true
    }
}
