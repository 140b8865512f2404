import QtQuick
import "patient"

// The patient panel folded: the study-ID row alone below a large screen; the whole top row
// on a large one.
PatientPanelScene {
    fields: ({ "folded": true })
}
