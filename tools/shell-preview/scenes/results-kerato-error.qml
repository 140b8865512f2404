import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// A keratometry device in millimetres whose right eye failed keratometry (too close to the camera)
// and whose left eye carries an error code without a text: the error areas, one of them empty.
Rectangle {
    id: scene
    color: Colors.backgroundGray
    readonly property int sceneHeight: 920

    property var grouped: []

    // Built once the scene stands: the series' lists are children of the scene.
    Component.onCompleted: grouped = Scenes.series(scene, [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:20:30", "kErrorType": 7 }),
        Scenes.row({ "goodResultNumber": 2, "dateTime": "2025-03-14 10:22:30" })
    ], [
        Scenes.row({ "goodResultNumber": 1, "dateTime": "2025-03-14 10:21:40", "kErrorType": 9 })
    ], 1)

    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: ""
        date: "2025-03-14 10:21:40"
        headerSelected: "Results"
        keratometry: true
        keratometryMm: true
        eyeNotation: 1
        resultsGrouped: scene.grouped
        patientAge: 60
        screeningEnabled: false
    }
}
