import QtQuick
import "qrc:/global"
import "patient"
import "SceneUtils.js" as Utils

// The date-of-birth menu refusing 31 April: the word under the boxes, the menu still open.
PatientPanelScene {
    id: scene
    fields: ({ "patientBirthday": "31/04/2001" })
    readonly property var sceneTexts: [HvLanguage.translatedText.PatientRecord.BirthdayImpossible]

    function start() {
        const menu = Utils.find(scene.panel, "basicInfo").birthdayMenu
        menu.open()
        menu.store()
    }
}
