import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// Five result series (several devices, as on the patient page), wider than
// the panel: the scroll bar under the header, the eye labels over the first group.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    function seriesOf(serial, day, nRight, nLeft) {
        const right = [], left = []
        for (let i = 0; i < nRight; ++i)
            right.push(Scenes.row({ "goodResultNumber": i + 1, "serialNumber": serial, "dateTime": day + " 09:1" + i + ":00", "s": String(-0.25 * (i + 1)) }))
        for (let i = 0; i < nLeft; ++i)
            left.push(Scenes.row({ "goodResultNumber": i + 1, "serialNumber": serial, "dateTime": day + " 09:2" + i + ":00", "s": String(0.25 * i) }))
        return Scenes.series(scene, right, left, 0)
    }
    property var grouped: []

    // Built once the scene stands: the series' lists are children of the scene.
    Component.onCompleted: grouped = [].concat(seriesOf("N1", "2025-03-14", 3, 2), seriesOf("N2", "2025-02-10", 2, 0),
                                              seriesOf("N3", "2025-01-05", 1, 2), seriesOf("N4", "2024-12-01", 1, 0),
                                              seriesOf("N5", "2024-11-20", 3, 3))

    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: "00012"
        date: "2025-03-14 10:20:30"
        headerSelected: "Patients"
        keratometry: false
        keratometryMm: false
        eyeNotation: 0
        resultsGrouped: scene.grouped
        patientAge: 60
        screeningEnabled: false
    }
}
