import QtQuick
import "qrc:/global"
import "qrc:/components/Screening/ScreeningRules.js" as Rules
import "screening"

// The keratometry page on a guideline just added: stored as "Custom 1", shown in the interface
// language in the selector and the name field. Taken away again when the scene goes.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    readonly property var sceneTexts: [Rules.shownGuidelineName("scene_new", "Custom 1", HvLanguage.translatedText.Screening)]

    Component.onCompleted: {
        ZvScreening.createGuideline("keratometry", { "id": "scene_new", "name": "Custom 1", "selected": true,
                                                     "editable": true,
                                                     "riskFactors": ZvScreening.defaultRiskFactors("keratometry") })
        ZvScreening.selectGuideline("keratometry", "scene_new", false)
        ZvScreening.setCategoryActive("keratometry", true)
    }
    Component.onDestruction: {
        ZvScreening.setCategoryActive("keratometry", false)
        ZvScreening.deleteGuideline("keratometry", "scene_new")
        ZvScreening.selectGuideline("keratometry", "Fixture_Keratometry", false)
    }

    // Shot once the category page has slid in.
    readonly property bool sceneReady: pane.controller.stackView.depth === 2 && !pane.controller.stackView.busy

    function start() {
        pane.controller.stackView.currentItem.changeScreeningPage(2)
    }

    ScreeningPane {
        id: pane
        screeningEnabled: true
    }
}
