import QtQuick
import "patient"

// The eye notation R / L: the prescription and acuity columns headed R, L and R+L.
PatientPanelScene {
    readonly property int sceneHeight: panelHeight + 40
    fields: ({ "eyeNotation": 1,
               "glassesValues": { "0:OD": "-1.25", "0:OS": "-1.00", "3:OD": "-1.25", "3:OS": "-1.00" },
               "refractionValues": { "0:OD": "0.50", "3:OD": "0.50", "6:Bino": "0.1000" } })
}
