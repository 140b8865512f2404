import QtQuick
import "patientpage"

// The Patients record of Ana Ruiz with two series, the newer (June 2025) first.
PatientPageScene {
    headerSelected: "Patients"
    twoSeries: true
}
