import QtQuick
import QtQuick.Layouts
import "../../../global/."
import "../../UI"
import "DetailedConversions.js" as Conv

// The wavefront refraction of the eye as converted by the page: S and C left, SE and A right.
ResultCardFrame {
    id: root

    required property real s
    required property real c
    required property int a
    required property real se

    readonly property var __texts: Conv.refractionTexts(s, c, a, se)

    title: HvLanguage.translatedText.DetailedResults.Refraction
    tooltipText: HvLanguage.translatedText.DetailedResults.RefractionTooltip
    tooltipBold: true
    titleName: "refractionText"
    surfaceName: "refractionPane"

    PaneTable {
        anchors.fill: parent
        leftLabels: ["S", "C"]
        leftValues: [root.__texts.s, root.__texts.c]
        rightLabels: ["SE", "A"]
        rightValues: [root.__texts.se, root.__texts.a]
        rightValueNames: ["seValue", "axisValue"]
        leftValueNames: ["sValue", "cValue"]
    }
}
