import QtQuick
import "../../../../global"

// The prescription of the glasses the patient wears.
PrescriptionForm {
    id: root

    required property ListModel currentGlasses
    // The table edits are written into: the one given, never a copy.
    readonly property ListModel __newGlasses: currentGlasses

    signal glassesUpdated(ListModel newGlasses)

    table: currentGlasses
    idPrefix: "curGlasses"
    emptyIcon: "qrc:/assets/images/GlassesLightGray.svg"
    filledIcon: "qrc:/assets/images/GlassesDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.CurrentGlasses
    onTableUpdated: glassesUpdated(__newGlasses)
}
