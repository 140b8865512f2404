import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "patient/PatientScenes.js" as Scenes

// The suggestion list for the typed text "an": three rows, and six rows (five shown, with
// its scroll bar).
Rectangle {
    id: scene
    color: Colors.hvWhite

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function newList() {
        return listComponent.createObject(scene)
    }

    property ListModel three: Scenes.patients(newList, [{ "StudyId": "AN-0001", "PatientName": "Ana Ruiz" },
                                                        { "StudyId": "00045", "PatientName": "Jan Berg" }])
    property ListModel six: Scenes.patients(newList, [{ "StudyId": "AN-0001", "PatientName": "Ana Ruiz" },
                                                      { "StudyId": "00045", "PatientName": "Jan Berg" },
                                                      { "StudyId": "PLAN-7", "PatientName": "" },
                                                      { "StudyId": "00051", "PatientName": "Anouk de Vries" },
                                                      { "StudyId": "00052", "PatientName": "Hannah <i>Lee</i>" }])

    Row {
        x: 20
        y: 20
        spacing: 20

        AutoCompleteWidget {
            width: Math.min(300, (scene.width - 60) / 2)
            searchText: "an"
            filteredModel: scene.three
        }
        AutoCompleteWidget {
            width: Math.min(300, (scene.width - 60) / 2)
            searchText: "an"
            filteredModel: scene.six
        }
    }
}
