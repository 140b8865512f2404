import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// A newer application version offered, with its feature lines.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {
        section.rowAction(3)
        MainController.appAvailable("4.2.0", "Faster synchronisation of results\nReports in Polish and Greek")
    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
