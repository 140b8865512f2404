import QtQuick
import "../../../../global"

// The result of the subjective refraction.
PrescriptionForm {
    fieldKey: "subjectiveRefraction"
    table: record[fieldKey]
    idPrefix: "subjectiveRef"
    emptyIcon: "qrc:/assets/images/RefractionLightGray.svg"
    filledIcon: "qrc:/assets/images/RefractionDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.SubjectiveRx
}
