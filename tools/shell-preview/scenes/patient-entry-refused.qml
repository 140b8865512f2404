import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents"
import "patient/PatientScenes.js" as Scenes
import "SceneUtils.js" as Utils

// A sphere the field cannot read ("1,5,0"), ended by Return: the typed text stays in the open
// cell with the word under it, and the stored value is kept.
Rectangle {
    id: scene
    color: Colors.hvWhite
    readonly property int sceneHeight: form.height + 40
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.NumberRefused]

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    property ListModel table: Scenes.prescription(() => listComponent.createObject(scene), { "0:OD": "-1.25" })

    SubjectiveRefraction {
        id: form
        x: 20
        y: 20
        width: 300
        record: ({ "subjectiveRefraction": scene.table })
        eyeNotation: 0
        vaNotation: 0
    }

    function start() {
        const sphere = Utils.find(form, "sOD")
        sphere.forceFocus = true
        sphere.input.text = "1.5,0"
        sphere.checkText()
    }
}
