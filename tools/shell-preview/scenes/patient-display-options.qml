import QtQuick
import "qrc:/global"
import "menu"

// The patient display options page (no menu entry opens it), with four of its nine rows ticked.
MenuPageFrame {
    id: scene

    ListModel {
        id: options
        ListElement { key: "Ethnicity"; checked: true }
        ListElement { key: "Occupation"; checked: false }
        ListElement { key: "PhoneNumber"; checked: true }
        ListElement { key: "Email"; checked: false }
        ListElement { key: "AcademicQualification"; checked: false }
        ListElement { key: "UncorrectedVisualAcuity"; checked: true }
        ListElement { key: "OcularConditions"; checked: false }
        ListElement { key: "AdditionalInfo"; checked: true }
        ListElement { key: "CorrectionGiven"; checked: false }
    }

    source: "qrc:/components/HamburgerMenu/PatientDisplayOptionsMenu.qml"
    pageHeight: 500
    properties: ({ "patientDisplayOptions": options })
}
