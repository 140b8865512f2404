import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "menu"

// The delete entry on the patients tab: "Delete this patient record?" with Ok and Cancel.
MenuScene {
    page: ENUMS.PATIENT_PAGE
    headerSelected: "Patients"
    entry: "deleteRecordEntry"
}
