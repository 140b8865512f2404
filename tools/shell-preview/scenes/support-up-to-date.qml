import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// The answer of a search when the application is current.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {
        section.rowAction(3)
        MainController.appAvailable("upToDate", "")
    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
