import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents"
import "patient/PatientScenes.js" as Scenes

// One prescription's acuity in the four notations: decimal, logMAR, Snellen in feet and in
// metres (the stored logMAR values are the same in each).
Rectangle {
    id: scene
    color: Colors.hvWhite
    readonly property int sceneHeight: flow.height + 40

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function newList() {
        return listComponent.createObject(scene)
    }

    property ListModel table: Scenes.prescription(newList, { "6:OD": "0.0969", "6:OS": "0.3010", "6:Bino": "0.0000",
                                                             "7:OD": "-0.1000", "7:OS": "2.0000", "7:Bino": "0.5000" })

    Flow {
        id: flow
        x: 20
        y: 20
        width: scene.width - 40
        spacing: 20

        Repeater {
            model: 4
            SubjectiveRefraction {
                required property int index
                width: 260
                record: ({ "subjectiveRefraction": scene.table })
                eyeNotation: 0
                vaNotation: index
            }
        }
    }
}
