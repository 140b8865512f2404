import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// The connectivity check in front of the technical support page failed.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {
        MainController.connectivityAnswer = 0
        section.rowAction(4)
    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
