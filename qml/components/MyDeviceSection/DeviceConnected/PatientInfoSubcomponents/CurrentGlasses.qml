import QtQuick
import "../../../../global"

// The prescription of the glasses the patient wears.
PrescriptionForm {
    fieldKey: "currentGlasses"
    table: record[fieldKey]
    idPrefix: "curGlasses"
    emptyIcon: "qrc:/assets/images/GlassesLightGray.svg"
    filledIcon: "qrc:/assets/images/GlassesDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.CurrentGlasses
}
