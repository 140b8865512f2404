import QtQuick
import "patient"

// Every form filled: the prescriptions with their units (D, the prism's delta and the axis'
// degree sign), the additional information, the address and a comment.
PatientPanelScene {
    readonly property int sceneHeight: panelHeight + 40
    fields: ({
        "patientEthnicity": "Basque", "patientOccupation": "Teacher", "patientStudentCurrentGrade": "",
        "patientAcademicQualification": "Master's degree", "patientPhone": "+34600111222",
        "patientEmail": "ana.ruiz@example.org",
        "patientAddress": { "AddressLine1": "Calle Mayor 12", "AddressLine2": "Flat 2 Block B", "PostalCode": "01001",
                            "City": "Vitoria-Gasteiz", "Country": "Spain" },
        "organizationName": "Clinic North", "organizationSite": "Room 4",
        "additionalComments": "Second visit; reports tired eyes when reading.",
        "uncorrectedVa": { "OD": "0.3000", "OS": "0.2000", "Bino": "0.1000" },
        "glassesValues": { "0:OD": "-1.25", "1:OD": "-0.75", "2:OD": "90", "3:OD": "-1.75", "4:OD": "1.50", "5:OD": "0.50",
                           "0:OS": "-1.00", "3:OS": "-1.00", "6:OD": "0.1000", "7:Bino": "0.0000" },
        "refractionValues": { "0:OD": "-1.50", "1:OD": "-0.50", "2:OD": "85", "3:OD": "-1.75",
                              "0:OS": "-1.25", "1:OS": "-0.25", "2:OS": "100", "3:OS": "-1.50",
                              "6:OD": "0.1000", "6:OS": "0.1000", "6:Bino": "0.0000",
                              "7:OD": "0.0000", "7:OS": "0.1000", "7:Bino": "-0.1000" }
    })
}
