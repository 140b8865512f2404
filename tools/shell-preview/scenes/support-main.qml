import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/navigation_sections"

// The Support section as it opens: the four rows and the version footer.
Item {
    id: scene

    ListModel { id: sceneLanguages }

    function start() {

    }

    SupportSection {
        id: section
        anchors.fill: parent
        language: "EN"
        languageOptions: sceneLanguages
        dataUsagePolicy: 0
    }
}
