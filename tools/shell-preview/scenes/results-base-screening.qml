import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// Screening on beside a base-model device: its cards say in few words, beside the screening
// button, that there are no detailed results, whole in every language. The right eye fails
// (hyperopia above 1.5 D), the left eye passes.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    property var grouped: []
    readonly property var sceneWholeTexts: ["noDetailedResultsText"]
    readonly property var sceneTexts: [HvLanguage.translatedText.PatientRecord.NoDetailedResultsShort]

    // Built once the scene stands: the series' lists are children of the scene.
    Component.onCompleted: grouped = Scenes.series(scene, [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:20:30", "s": "2.00", "c": "-0.25", "a": "180", "se": "1.87", "serialNumber": "N2100044" })
    ], [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:21:15", "s": "0.50", "c": "-0.25", "a": "5", "se": "0.37", "serialNumber": "N2100044" })
    ], 0)

    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: "00012"
        date: "2025-03-14 10:20:30"
        headerSelected: "Results"
        keratometry: false
        keratometryMm: false
        eyeNotation: 0
        resultsGrouped: scene.grouped
        patientAge: 60
        screeningEnabled: true
    }
}
