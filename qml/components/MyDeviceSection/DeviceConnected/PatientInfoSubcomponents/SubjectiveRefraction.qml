import QtQuick
import "../../../../global"

// The result of the subjective refraction.
PrescriptionForm {
    id: root

    required property ListModel subjectiveRefraction
    // The table edits are written into: the one given, never a copy.
    readonly property ListModel __newPrescription: subjectiveRefraction

    signal subRefractionUpdated(ListModel newPrescription)

    table: subjectiveRefraction
    idPrefix: "subjectiveRef"
    emptyIcon: "qrc:/assets/images/RefractionLightGray.svg"
    filledIcon: "qrc:/assets/images/RefractionDarkGray.svg"
    title: HvLanguage.translatedText.PatientRecord.SubjectiveRx
    onTableUpdated: subRefractionUpdated(__newPrescription)
}
