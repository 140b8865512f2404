import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/Screening"

// The screening results page with screening off: every pane shows its empty state. A result
// of the base model without a study ID: refraction only, titled by the device id.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    ListModel { id: langOptions }

    Component.onCompleted: MainController.screeningOptions = { "SCREENING_MODE": false, "SCREENING_POP_UP": false }
    Component.onDestruction: MainController.screeningOptions = {}

    ScreeningResultsPage {
        anchors.fill: parent
        eye: "OS"
        patientId: 7
        studyId: "-"
        date: "02/01/2025 09:05"
        deviceModel: false
        test: 2
        nTest: 2
        isDevicePage: false
        serialNumber: "N2100001"
        language: "EN"
        languageOptions: langOptions
    }
}
