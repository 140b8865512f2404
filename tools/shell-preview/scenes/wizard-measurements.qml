import QtQuick
import "qrc:/global"
import "wizard"

// Report wizard, first step: two right-eye and one left-eye measurements, the first of each ticked.
Rectangle {
    color: Colors.backgroundGray
    WizardPane {}
}
