import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// A keratometry device, keratometry in diopters: right-eye results in the three measure modes
// (refraction and keratometry, refraction only, keratometry only) and one left-eye result.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    readonly property int sceneHeight: 920

    property var grouped: []

    // Built once the scene stands: the series' lists are children of the scene.
    Component.onCompleted: grouped = Scenes.series(scene, [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:20:30" }),
        Scenes.row({ "goodResultNumber": 2, "dateTime": "2025-03-14 10:23:00", "measureMode": 1 }),
        Scenes.row({ "goodResultNumber": 3, "dateTime": "2025-03-14 10:26:00", "measureMode": 2 })
    ], [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:21:40", "s": "-0.80", "c": "-0.30", "a": "15", "se": "-0.95", "k1Mm": 7.70, "k2Mm": 7.55, "kAvgMm": 7.62, "kCylAxis": 10 })
    ], 1)

    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: ""
        date: "2025-03-14 10:26:00"
        headerSelected: "Results"
        keratometry: true
        keratometryMm: false
        eyeNotation: 0
        resultsGrouped: scene.grouped
        patientAge: 60
        screeningEnabled: false
    }
}
