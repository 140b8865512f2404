import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// A user-started update check waiting for its answer.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {
        section.rowAction(3)
    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
