import QtQuick
import "patient"

// The unfolded panel of a patient with nothing but a study ID: every form's header light, every
// value a grey "-" or "--".
PatientPanelScene {
    readonly property int sceneHeight: panelHeight + 40
    fields: ({ "patientName": "", "patientBirthday": "", "patientGender": "" })
}
