import QtQuick
import "../../../global/."
import "DetailedConversions.js" as Conv

// The corneal keratometry: K1, K2 and Km as power / radius, their axes, and the corneal
// cylinder with its axis. Values arrive converted and are shown unrounded to two decimals.
ResultCardFrame {
    id: root

    required property real k1Mm
    required property real k2Mm
    required property real k1Diopter
    required property real k2Diopter
    required property int k1Axis
    required property int k2Axis
    required property real kAvgMm
    required property real kAvgDiopter
    required property real kCylDiopter
    required property int kCylAxis

    readonly property alias keratometryModel: keratometryModel

    title: HvLanguage.translatedText.DetailedResults.Keratometry
    tooltipText: HvLanguage.translatedText.DetailedResults.KeratometryTooltip
    titleName: "keratometryText"
    surfaceName: "keratometryPane"

    function updateVariables() {
        const rows = Conv.keratometryRows(root)
        for (let i = 0; i < rows.length; ++i)
            keratometryModel.set(i, { "name": rows[i][0], "valueDiopters": rows[i][1], "bar": rows[i][2],
                                      "valueMm": rows[i][3] })
    }

    onK1MmChanged: updateVariables()
    onK2MmChanged: updateVariables()
    onK1DiopterChanged: updateVariables()
    onK2DiopterChanged: updateVariables()
    onK1AxisChanged: updateVariables()
    onK2AxisChanged: updateVariables()
    onKAvgMmChanged: updateVariables()
    onKAvgDiopterChanged: updateVariables()
    onKCylDiopterChanged: updateVariables()
    onKCylAxisChanged: updateVariables()
    Component.onCompleted: updateVariables()

    ListModel {
        id: keratometryModel
        ListElement { name: "K1"; valueDiopters: "0.00D  "; bar: "/"; valueMm: "  0.00 mm" }
        ListElement { name: "A1"; valueDiopters: "0°"; bar: " "; valueMm: " " }
        ListElement { name: "K2"; valueDiopters: "0.00D  "; bar: "/"; valueMm: "  0.00 mm" }
        ListElement { name: "A2"; valueDiopters: "0°"; bar: " "; valueMm: " " }
        ListElement { name: "Km"; valueDiopters: "0.00D  "; bar: "/"; valueMm: "  0.00 mm" }
        ListElement { name: "KCyl"; valueDiopters: "0.00D"; bar: " "; valueMm: " " }
        ListElement { name: "ACyl"; valueDiopters: "0°"; bar: " "; valueMm: " " }
    }

    component Cell: Text {
        font.pixelSize: Sizes.b1FontSize
        color: Colors.darkGray
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
    }

    Item {
        anchors.fill: parent

        Column {
            id: columnNames
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.top: parent.top
            spacing: 10
            Repeater {
                model: keratometryModel
                Cell { text: model.name }
            }
        }

        Column {
            id: columnvalueMm
            objectName: "columnvalueMm"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.top: parent.top
            spacing: 10
            Repeater {
                model: keratometryModel
                Cell {
                    objectName: "mm_" + model.name
                    anchors.right: parent ? parent.right : undefined
                    text: model.valueMm === " " ? model.valueDiopters : model.valueMm
                }
            }
        }

        Column {
            id: columnBar
            anchors.right: columnvalueMm.left
            anchors.top: parent.top
            spacing: 10
            Repeater {
                model: keratometryModel
                Cell { text: model.bar }
            }
        }

        Column {
            id: columnValues
            objectName: "columnValues"
            anchors.right: columnBar.left
            anchors.top: parent.top
            spacing: 10
            Repeater {
                model: keratometryModel
                Cell {
                    objectName: "power_" + model.name
                    anchors.right: parent ? parent.right : undefined
                    text: model.valueMm === " " ? " " : model.valueDiopters
                }
            }
        }
    }
}
