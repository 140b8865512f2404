import QtQuick
import "qrc:/global"
import "screening"

// The refraction page on a custom guideline: editable name, rows (one factor off) and Delete.
// The guideline is taken away again when the scene goes.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    Component.onCompleted: {
        const factors = ZvScreening.defaultRiskFactors("refraction")
        const values = [[1.5, 3.0, ">"], [-1.0, -3.0, "<"], [1.5, 2.0, ">="], [1.0, 1.5, ">="], [2.0, 2.0, ">"]]
        for (let i = 0; i < factors.length; ++i) {
            factors[i].cutoffUpper = values[i][0]
            factors[i].cutoffLower = values[i][1]
            factors[i].comparison = values[i][2]
        }
        factors[4].active = false
        ZvScreening.createGuideline("refraction", { "id": "scene_custom", "name": "School 2025", "selected": true,
                                                    "editable": true, "riskFactors": factors })
        ZvScreening.selectGuideline("refraction", "scene_custom", false)
    }
    Component.onDestruction: {
        ZvScreening.deleteGuideline("refraction", "scene_custom")
        ZvScreening.selectGuideline("refraction", "Fixture_Refraction", false)
    }

    // Shot once the category page has slid in.
    readonly property bool sceneReady: pane.controller.stackView.depth === 2 && !pane.controller.stackView.busy

    function start() {
        pane.controller.stackView.currentItem.changeScreeningPage(1)
    }

    ScreeningPane {
        id: pane
        screeningEnabled: true
    }
}
