import QtQuick
import "patientpage"

// The Results record of a series that belongs to no patient: "-" placeholders, two right-eye
// and one left-eye result.
PatientPageScene {
    headerSelected: "Results"
}
