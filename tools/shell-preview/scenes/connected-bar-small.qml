import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected"

// The connected device's top bar with a long alias, 9 % battery and charging; one column
// below a Large window (two above).
Rectangle {
    color: Colors.backgroundGray

    ListModel { id: languageOptions }
    ListModel { id: emptyPrescription }

    TopNavBarConnected {
        width: parent.width
        patientId: 5
        deviceName: "Mobile screening unit of the northern district clinic"
        serialNumber: "N2100044"
        batteryLevelPercentage: 9
        chargingState: true
        studyId: "-"
        headerSelected: "Results"
        resultsGrouped: []
        configStoreName: ""
        configStoreAddress: ""
        configStoreLogoDir: ""
        configVisualExamHandle1: 1
        configVisualExamHandle2: 3
        configCustomMessage: ""
        configCustomMessageCheck: 0
        saveStatusPdfReport: false
        subjectiveRefraction: emptyPrescription
        currentGlasses: emptyPrescription
        displayOptions: DisplayOptions {
            diopterPrecision: 0; axisPrecision: 0; cylinderNotation: 0; eyeNotation: 0; keratometryUnit: 0
            keratometryIndex: 3; matchCurrentDevice: 0; vaNotation: 0
        }
        deviceModel: 0
        language: "EN"
        languageOptions: languageOptions
    }
}
