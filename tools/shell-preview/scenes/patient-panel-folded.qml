import QtQuick
import "qrc:/global"
import "patient"

// The patient panel folded: the study-ID row alone below a large screen; the whole top row
// on a large one. Its glasses are typed in minus cylinder beside plus-cylinder results, which
// the header says, folded too.
PatientPanelScene {
    readonly property var sceneTexts: [HvLanguage.translatedText.PatientRecord.PrescriptionAsTyped]
    fields: ({ "folded": true, "cylinderNotation": 1, "glassesValues": { "0:OD": "-1.00", "1:OD": "-0.75", "2:OD": "90" } })
}
