import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import "../../global/."
import "ScreeningRules.js" as Rules

// How the measurement stored in ZvScreening fares in one category under its selected
// guideline: a titled card with one block per risk factor. It re-reads the guideline and
// re-evaluates on every configuration change, so guideline edits show at once.
Item {
    id: root

    required property bool screeningEnabled
    required property string screeningCategory
    property int patientAge: 0
    property var screeningResult: undefined
    property var categoryResult: undefined
    property var categoryConfig: undefined
    property bool proModel: true

    readonly property var __results: categoryResult && categoryResult.results ? categoryResult.results : []
    readonly property bool __showBlocks: categoryResult !== undefined && categoryResult !== null && screeningEnabled
                                         && proModel

    function getRiskFactorLabel(rfId) {
        return Rules.riskFactorPaneLabel(HvLanguage.translatedText.Screening, rfId)
    }

    function getCutoffLabel(rfId) {
        return Rules.cutoffLabel(categoryConfig, rfId, patientAge)
    }

    function getUnit(rfId) {
        return Rules.unitAfterValue(categoryConfig, rfId)
    }

    function selectCutoff(rf) {
        return Rules.selectCutoff(rf, patientAge)
    }

    function mapComparison(op) {
        return Rules.mapComparison(op)
    }

    function getDecimals(rfId) {
        return Rules.getDecimals(screeningCategory, rfId)
    }

    function __refresh() {
        categoryConfig = ZvScreening.selectedRiskFactors(screeningCategory)
        screeningResult = ZvScreening.reevaluateAll()
        const categories = screeningResult && screeningResult.categories ? screeningResult.categories : {}
        categoryResult = categories[screeningCategory]
    }

    implicitHeight: column.implicitHeight

    Component.onCompleted: {
        patientAge = ZvScreening.getPatientAge()
        __refresh()
    }

    Connections {
        target: ZvScreening
        function onConfigChanged(isShadow) {
            root.__refresh()
        }
        function onConfigChangedShadow() {
            root.__refresh()
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "paneTitle"
                Layout.alignment: Qt.AlignVCenter
                text: Rules.categoryName(HvLanguage.translatedText.Screening, root.screeningCategory)
                textFormat: Text.PlainText
                font.pixelSize: Sizes.h2FontSize
                font.family: Sizes.fontBold.font.family
                font.capitalization: Font.Capitalize
                color: Colors.slateGray
            }
            Item {
                id: infoButton
                objectName: "infoButton"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 0.4 * Sizes.devIconHeight
                Layout.preferredHeight: 0.4 * Sizes.devIconHeight

                Image {
                    anchors.centerIn: parent
                    width: 0.25 * Sizes.devIconHeight
                    height: 0.25 * Sizes.devIconHeight
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/InfoIconDb.svg"
                    opacity: 0.6
                }
                MouseArea {
                    id: infoArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                }
                Item {
                    id: toolTipAnchor
                    width: 24
                    height: 24
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.bottom
                    anchors.topMargin: parent.height / 3
                }
                ToolTip {
                    id: toolTip
                    objectName: "paneToolTip"
                    parent: toolTipAnchor
                    visible: infoArea.containsMouse
                    delay: 200
                    timeout: 5000
                    x: (toolTipAnchor.width - width) / 2
                    y: 0
                    width: Math.min(300, implicitWidth)
                    contentItem: Text {
                        text: Rules.categoryToolTip(HvLanguage.translatedText.Screening, root.screeningCategory)
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.bold: true
                        font.pixelSize: Sizes.b3FontSize
                        color: Colors.slateGray
                    }
                    background: Rectangle {
                        color: Colors.backgroundGray
                        border.color: Colors.darkGray
                        radius: 10
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Pane {
            id: card
            objectName: "paneCard"
            Layout.fillWidth: true
            Material.elevation: 4
            Material.background: Colors.background
            background: Rectangle {
                color: Colors.background
                radius: 20
                layer.enabled: card.enabled && card.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: card.Material.elevation
                }
            }

            // A positioner, not a layout: the blocks are created anew on every evaluation.
            contentHeight: cardColumn.height
            Column {
                id: cardColumn
                width: card.availableWidth
                spacing: 10

                Repeater {
                    id: blocks
                    objectName: "riskFactorBlocks"
                    model: root.__showBlocks ? root.__results : []
                    delegate: ColumnLayout {
                        id: block
                        required property var modelData
                        required property int index
                        readonly property bool skipped: modelData.skipped === true
                        readonly property bool triggered: modelData.triggered === true
                        objectName: "block_" + modelData.id
                        width: cardColumn.width
                        spacing: 2
                        opacity: skipped ? 0.6 : 1.0

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Text {
                                objectName: "blockLabel"
                                Layout.fillWidth: true
                                text: root.getRiskFactorLabel(block.modelData.id)
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font.bold: true
                                font.pixelSize: Sizes.b1FontSize
                                color: block.triggered ? "#FF0000" : Colors.darkGray
                            }
                            Image {
                                objectName: "failIcon"
                                Layout.preferredWidth: 1.1 * Sizes.b1FontSize
                                Layout.preferredHeight: 1.1 * Sizes.b1FontSize
                                sourceSize.width: width
                                sourceSize.height: height
                                fillMode: Image.PreserveAspectFit
                                source: "qrc:/assets/images/ScreenFailRed.svg"
                                visible: block.triggered && !block.skipped
                            }
                        }
                        Text {
                            objectName: "blockCutoff"
                            // At the start edge under the label, as wide as the figures: an aligned
                            // text would read "> 1.50 D" right to left when mirrored.
                            Layout.alignment: Qt.AlignLeft
                            Layout.maximumWidth: block.width
                            text: root.getCutoffLabel(block.modelData.id)
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: Sizes.b2FontSize
                            color: Colors.slateGray
                        }
                        Text {
                            objectName: "blockValue"
                            Layout.alignment: Qt.AlignLeft
                            Layout.maximumWidth: block.width
                            text: block.skipped ? HvLanguage.translatedText.Screening.NA
                                                : Rules.formatFixed(block.modelData.value,
                                                                    root.getDecimals(block.modelData.id))
                                                  + root.getUnit(block.modelData.id)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Sizes.b2FontSize
                            color: block.skipped ? Colors.lightGray : block.triggered ? "#FF0000" : Colors.darkGray
                        }
                        Rectangle {
                            objectName: "blockDivider"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 1
                            visible: block.index < blocks.count - 1
                            color: Colors.lightGray
                            opacity: 0.4
                        }
                    }
                }

                Text {
                    objectName: "noCriteriaText"
                    width: cardColumn.width
                    visible: !root.__showBlocks || root.__results.length === 0
                    text: HvLanguage.translatedText.Screening.NoCriteria
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.lightGray
                }
            }
        }
    }
}
