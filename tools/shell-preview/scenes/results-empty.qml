import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "ResultScenes.js" as Scenes

// The panel of a device without results: one date group under the page's date with the empty card
// in each eye row, no header icon without a study ID.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function newList() {
        return listComponent.createObject(scene)
    }



    // Placed as on the connected device page: 20 px in, at most 550 wide below a large screen.
    TestResultsWidget {
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
        studyId: ""
        date: "2025-03-14 10:20:30"
        headerSelected: "Results"
        keratometry: false
        keratometryMm: false
        eyeNotation: 0
        resultsGrouped: []
        patientAge: 60
        screeningEnabled: false
    }
}
