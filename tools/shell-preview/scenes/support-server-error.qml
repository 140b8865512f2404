import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// A search that the cloud service answered with an error.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {
        section.rowAction(3)
        MainController.appServerError()
    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
