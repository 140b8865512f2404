import QtQuick
import "qrc:/global"
import "qrc:/components/Screening"
import "SceneUtils.js" as Utils

// A cut-off the field cannot read ("1,5,0"): the edit has ended, the earlier cut-off shows and
// the word under the field says why.
Rectangle {
    id: scene
    color: Colors.hvWhite
    readonly property int sceneHeight: 200
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.NumberRefused]

    // Its property "id" cannot be set in a declaration.
    Component {
        id: rowComponent
        RiskFactorRowComponent {}
    }
    property Item row: null
    Component.onCompleted: row = rowComponent.createObject(scene, {
        "x": 20, "y": 20, "width": 400, "id": "hyperopia", "variableKey": "finalS", "ageCutoffMonths": 60,
        "cutoffUpper": 1.5, "cutoffLower": 2.25, "comparison": ">", "unit": "D", "isBinocular": false,
        "active": true, "editable": true, "index": 0 })

    function start() {
        const input = Utils.find(scene.row, "cutoffLowerInput")
        input.forceActiveFocus()
        input.text = "1.5,0"
        input.focus = false
    }
}
