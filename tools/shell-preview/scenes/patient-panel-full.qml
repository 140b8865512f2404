import QtQuick
import "patient"

// The unfolded panel of a patient with every basic and ocular value: the long study ID and
// name cut with "...", ticked conditions, a correction given.
PatientPanelScene {
    id: scene
    readonly property int sceneHeight: panelHeight + 40
    fields: ({ "studyID": "STUDY-2025-000123", "patientName": "Maximiliana Fernández-Castellanos",
               "patientBirthday": "29/02/2000", "patientGender": "Other",
               "uncorrectedVa": { "OD": "0.1000", "OS": "0.3000", "Bino": "" },
               "otherEyeHealthConditions": "Amblyopia since childhood", "correctionGiven": true,
               "checkedConditions": ["DryEye", "Presbyopia"] })
}
