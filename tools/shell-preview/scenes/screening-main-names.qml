import QtQuick
import "qrc:/global"
import "qrc:/components/Screening/ScreeningRules.js" as Rules
import "screening"

// Screening settings, main page: the built-in Modified Orinda guideline in force for refraction,
// a new guideline still named "Custom 1" for keratometry and none for aberrometry, each shown
// in the interface language while the file keeps the stored names (the built-in one is a copy,
// editable, so that it can be taken away again when the scene goes).
Rectangle {
    id: scene
    color: Colors.backgroundGray

    readonly property var sceneTexts: [Rules.shownGuidelineName("Modified_Orinda_ZVO", "Modified Orinda (Zenvara One)",
                                                                HvLanguage.translatedText.Screening),
                                       Rules.shownGuidelineName("scene_custom", "Custom 1",
                                                                HvLanguage.translatedText.Screening),
                                       HvLanguage.translatedText.Screening.NoGuideline]

    Component.onCompleted: {
        ZvScreening.createGuideline("refraction", { "id": "Modified_Orinda_ZVO", "name": "Modified Orinda (Zenvara One)",
                                                    "selected": true, "editable": true,
                                                    "riskFactors": ZvScreening.defaultRiskFactors("refraction") })
        ZvScreening.selectGuideline("refraction", "Modified_Orinda_ZVO", false)
        ZvScreening.createGuideline("keratometry", { "id": "scene_custom", "name": "Custom 1", "selected": true,
                                                     "editable": true,
                                                     "riskFactors": ZvScreening.defaultRiskFactors("keratometry") })
        ZvScreening.selectGuideline("keratometry", "scene_custom", false)
        ZvScreening.setCategoryActive("keratometry", true)
    }
    Component.onDestruction: {
        ZvScreening.setCategoryActive("keratometry", false)
        ZvScreening.deleteGuideline("keratometry", "scene_custom")
        ZvScreening.selectGuideline("keratometry", "Fixture_Keratometry", false)
        ZvScreening.deleteGuideline("refraction", "Modified_Orinda_ZVO")
        ZvScreening.selectGuideline("refraction", "Fixture_Refraction", false)
    }

    ScreeningPane {
        screeningEnabled: true
    }
}
