import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/Screening"
import "ScreeningScenes.js" as Scenes

// The screening results of a failing right-eye measurement of a 6-year-old: hyperopia fires
// (red, fail icon), myopia passes; keratometry judged, aberrometry without guidelines.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    ListModel { id: langOptions }

    Component.onCompleted: {
        MainController.screeningOptions = { "SCREENING_MODE": true, "SCREENING_POP_UP": false }
        ZvScreening.setCategoryActive("keratometry", true)
        ZvScreening.setMeasurements(Scenes.failingMeasurement())
        ZvScreening.setPatientAge(72)
        loader.active = true
    }
    Component.onDestruction: {
        ZvScreening.setCategoryActive("keratometry", false)
        ZvScreening.setMeasurements({})
        ZvScreening.setPatientAge(0)
        MainController.screeningOptions = {}
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ScreeningResultsPage {
            eye: "OD"
            patientId: 12
            studyId: "00012"
            date: "14/03/2025 10:20"
            deviceModel: true
            test: 1
            nTest: 3
            isDevicePage: true
            deviceConnected: true
            serialNumber: "K2100123"
            language: "EN"
            languageOptions: langOptions
        }
    }
}
