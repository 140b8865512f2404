import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// A base-model device with two right-eye results (one with the fogging lens) and one left-eye
// result, tied to a patient: the unlink icon in the header.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    property var grouped: []
    // The line in the detailed-results button's place says why, whole, in every language.
    readonly property var sceneWholeTexts: ["noDetailedResultsText"]

    // Built once the scene stands: the series' lists are children of the scene.
    Component.onCompleted: grouped = Scenes.series(scene, [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:20:30", "s": "-1.30", "c": "-0.55", "a": "92", "se": "-1.55", "serialNumber": "N2100044" }),
        Scenes.row({ "goodResultNumber": 2, "dateTime": "2025-03-14 10:24:10", "s": "0.55", "c": "0", "a": "0", "se": "0.55", "isFoggingResult": true, "serialNumber": "N2100044" })
    ], [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:22:45", "s": "-2.10", "c": "-1.05", "a": "178", "se": "-2.60", "serialNumber": "N2100044" })
    ], 0)

    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: "00012"
        date: "2025-03-14 10:24:10"
        headerSelected: "Results"
        keratometry: false
        keratometryMm: false
        eyeNotation: 0
        resultsGrouped: scene.grouped
        patientAge: 60
        screeningEnabled: false
    }
}
