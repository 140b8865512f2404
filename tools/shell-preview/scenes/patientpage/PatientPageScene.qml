import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/screens/PatientLog"

// A patient page over the fake controller's patient database: series of a base-model device
// (N2100044, patient 5) and, with `twoSeries`, a later one of patient 6; `linked` ties the
// shown series to patient AN-0001 (Ana Ruiz), `unassigned` stores a free series for the
// add-result dialog.
Item {
    id: scene

    property string headerSelected: "Results"
    property bool linked: false
    property bool twoSeries: false
    property bool unassigned: false
    readonly property alias page: loader.item
    signal pageReady

    ListModel { id: sceneLanguages }

    function store(patientId, eye, number, datetime, s, c, a, se) {
        MainController.addFakeResult({ "device_serial_number": "N2100044", "patient_id": patientId, "reset_index": 1,
                                       "eye": eye, "measurement_number": number, "datetime": datetime,
                                       "measure_mode": 1, "softwareVersion": "8.1.0", "sphere": s, "cylinder": c,
                                       "axis": a, "se": se, "pupil": 4.1 })
    }

    Component.onCompleted: {
        MainController.bluetoothStatus = 0
        MainController.deviceShadow = "{}"
        MainController.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0,
                                              "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                              "MatchCurrentDevice": 0, "VaNotation": 0 }
        MainController.screeningOptions = { "SCREENING_MODE": false, "SCREENING_POP_UP": false }
        MainController.resetPatients()
        store(5, "OD", 1, "14/03/2025 10:20", -1.3, -0.55, 92, -1.55)
        store(5, "OD", 2, "14/03/2025 10:24", 0.5, 0, 0, 0.5)
        store(5, "OS", 3, "14/03/2025 10:22", -2.1, -1.05, 178, -2.6)
        if (twoSeries) {
            store(6, "OD", 1, "02/06/2025 09:10", -1.1, -0.5, 88, -1.35)
            store(6, "OS", 2, "02/06/2025 09:12", -2.0, -0.75, 175, -2.4)
        }
        if (unassigned) {
            MainController.addFakeResult({ "device_serial_number": "N2100051", "patient_id": 12, "reset_index": 0,
                                           "eye": "OD", "measurement_number": 1, "datetime": "20/05/2025 15:40" })
            MainController.addFakeResult({ "device_serial_number": "K3300007", "patient_id": 3, "reset_index": 2,
                                           "eye": "OS", "measurement_number": 1, "datetime": "21/05/2025 11:05" })
        }
        MainController.addFakePatient({ "study_ID": "AN-0001", "patient_name": "Ana Ruiz",
                                        "patient_birthday": "15/03/2016", "patient_gender": "F" })
        MainController.addFakePatient({ "study_ID": "00045", "patient_name": "Jan Berg" })
        MainController.addFakePatient({ "study_ID": "PLAN-7", "patient_name": "" })
        if (linked || headerSelected === "Patients") {
            MainController.tieSeries("AN-0001", 5, "N2100044", 1)
            if (twoSeries)
                MainController.tieSeries("AN-0001", 6, "N2100044", 1)
        }
        loader.active = true
        pageReady()
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            PatientPage {
                headerSelected: scene.headerSelected
                studyID: scene.headerSelected === "Patients" ? "AN-0001" : ""
                patientId: 5
                serialNumber: "N2100044"
                resetIndex: 1
                language: "EN"
                languageOptions: sceneLanguages
                active: true
            }
        }
    }
}
