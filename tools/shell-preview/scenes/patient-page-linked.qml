import QtQuick
import "patientpage"

// The Results record of a series linked to Ana Ruiz (AN-0001): her fields and the unlink button.
PatientPageScene {
    headerSelected: "Results"
    linked: true
}
