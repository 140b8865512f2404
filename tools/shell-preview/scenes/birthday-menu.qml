import QtQuick
import "patient"
import "SceneUtils.js" as Utils

// The date-of-birth menu opened on a stored birthday.
PatientPanelScene {
    id: scene
    fields: ({ "patientBirthday": "07/11/2001" })

    function start() {
        Utils.find(scene.panel, "basicInfo").birthdayMenu.open()
    }
}
