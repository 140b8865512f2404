import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtCharts
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/store"
import "WavefrontRules.js" as Rules

// The Zernike coefficient card: the LOA terms z3..z5 or the HOA terms z6..z14 as bars, their
// RMS, a zero line and the value of the bar under the pointer. The page feeds the chosen mode
// back through aberrationsMode; the card never switches its chart on its own signal.
Item {
    id: root

    required property bool popUpActive
    required property int aberrationsMode
    required property var zernikeCoefficients

    signal mode(int status)
    signal popUpClicked

    property bool __LOAVisible: false
    property bool __HOAVisible: false
    property int __foregroundHeight: 30
    property int __backgroundHeight: 25
    property int __TabBarwidthSide: 100
    property int __TabBarRadius: 5
    property int __TabBarleftMargin: 10
    property bool __showToolTip: false
    property bool __horizontallyPlaced: false
    property var __LOAzernikeCoefficients
    property var __HOAzernikeCoefficients
    property real __zksRMS: 0
    property real __minValue: 0
    property real __maxValue: 0

    readonly property bool __hoaMode: root.aberrationsMode === 3

    function updateChartData() {
        // No list at all keeps the last state; an empty or short one draws zeros.
        if (root.zernikeCoefficients === undefined || root.zernikeCoefficients === null)
            return
        root.__LOAzernikeCoefficients = Rules.coefficients(root.zernikeCoefficients, 3, 5)
        root.__HOAzernikeCoefficients = Rules.coefficients(root.zernikeCoefficients, 6, 14)
        // The mode itself, not __hoaMode: a change handler may run before that binding follows.
        if (root.aberrationsMode === 3) {
            const h = root.__HOAzernikeCoefficients
            barCategoryAxis.categories = ["z6", "z7", "z8", "z9", "z10", "z11", "z12", "z13", "z14"]
            barset.values = h
            chartBackgroundsContainer.visible = true
            mybarset3rdOrder.values = [h[0], h[1], h[2], h[3], 0, 0, 0, 0, 0]
            mybarset4thOrder.values = [0, 0, 0, 0, h[4], h[5], h[6], h[7], h[8]]
            calculateRMS(root.__HOAzernikeCoefficients)
            root.__HOAVisible = true
            root.__LOAVisible = false
        } else {
            barCategoryAxis.categories = ["z3", "z4", "z5"]
            barset.values = root.__LOAzernikeCoefficients
            chartBackgroundsContainer.visible = false
            calculateRMS(root.__LOAzernikeCoefficients)
            root.__LOAVisible = true
            root.__HOAVisible = false
        }
        const range = calculateMaxMinValueAxis()
        root.__maxValue = range.max
        root.__minValue = range.min
        updateTimer.start()
    }

    function calculateRMS(zernikeCoefficients) {
        root.__zksRMS = Rules.rms(zernikeCoefficients)
    }

    function calculateMaxMinValueAxis() {
        let values = []
        for (let i = 0; i < mySeries.count; ++i)
            values = values.concat(mySeries.at(i).values)
        return Rules.chartRange(values)
    }

    Component.onCompleted: updateChartData()
    onZernikeCoefficientsChanged: updateChartData()
    onAberrationsModeChanged: {
        toolTip.visible = false
        updateChartData()
    }
    onWidthChanged: chartView.calculate0YAxisPosition()
    onHeightChanged: chartView.calculate0YAxisPosition()

    Screen.onPrimaryOrientationChanged: root.__horizontallyPlaced = Screen.primaryOrientation === Qt.LandscapeOrientation

    Timer {
        id: updateTimer
        interval: 50
        repeat: false
        onTriggered: {
            if (root.aberrationsMode === 3) {
                root.__HOAVisible = true
                root.__LOAVisible = false
                root.calculateRMS(root.__HOAzernikeCoefficients)
            } else {
                root.__LOAVisible = true
                root.__HOAVisible = false
                root.calculateRMS(root.__LOAzernikeCoefficients)
            }
            chartView.calculate0YAxisPosition()
            chartView.update()
        }
    }

    // --- header: title, information button and tooltip ------------------------------------

    Text {
        id: zernikeCoefficientstitleText
        anchors.left: parent.left
        text: HvLanguage.translatedText.DetailedResults.ZernikeCoefs
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: false
        color: Colors.slateGray
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        id: infoLogoContainer
        width: infoBttn.width
        height: infoBttn.height
        color: "transparent"
        anchors.left: zernikeCoefficientstitleText.right
        anchors.verticalCenter: zernikeCoefficientstitleText.verticalCenter

        Button {
            id: infoBttn
            width: Sizes.devIconHeight * 0.4
            height: Sizes.devIconHeight * 0.4
            anchors.centerIn: parent
            padding: 0
            background: Rectangle {
                width: infoBttn.width
                height: infoBttn.height
                anchors.centerIn: parent
                color: "transparent"
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
            }
            Image {
                id: infoLogo
                anchors.centerIn: parent
                width: Sizes.devIconHeight * 0.25
                height: Sizes.devIconHeight * 0.25
                sourceSize.width: Math.round(Sizes.devIconHeight * 0.25)
                sourceSize.height: Math.round(Sizes.devIconHeight * 0.25)
                fillMode: Image.PreserveAspectFit
                opacity: 0.6
                source: "qrc:/assets/images/InfoIconDb.svg"
            }
            onPressed: root.__showToolTip = Qt.platform.os === "android"
        }

        Rectangle {
            id: toolTipCenter
            width: infoBttn.width
            height: infoBttn.height
            color: "transparent"
            anchors.top: parent.bottom
            anchors.topMargin: infoLogoContainer.height / 3

            ToolTip {
                anchors.centerIn: parent
                visible: hover.hovered || root.__showToolTip
                delay: 200
                timeout: 5000
                contentItem: Text {
                    text: HvLanguage.translatedText.DetailedResults.ZernikeCoefsTooltip
                    font.pixelSize: Sizes.b3FontSize
                    wrapMode: Text.WordWrap
                    color: Colors.slateGray
                }
                background: Rectangle {
                    color: Colors.backgroundGray
                    border.width: 1
                    border.color: Colors.darkGray
                    radius: 10
                }
            }
        }
    }

    // --- flat tab faces: they take the clicks ------------------------------------------------

    Rectangle {
        id: backgroundTabBar
        // The tabs and the picture keep their sides in a right-to-left language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        width: root.__TabBarwidthSide
        height: root.__backgroundHeight
        color: "transparent"
        anchors.top: zernikeCoefficientstitleText.bottom
        anchors.topMargin: 7

        Rectangle {
            id: loarect
            objectName: "loarect"
            width: root.__TabBarwidthSide
            height: parent.height
            anchors.left: parent.left
            anchors.leftMargin: root.__TabBarleftMargin
            radius: root.__TabBarRadius
            antialiasing: true
            Material.background: Colors.lightGray
            color: Material.backgroundColor

            Text {
                id: lOAText
                anchors.centerIn: parent
                text: "LOA"
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                color: Colors.hvWhite
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                id: mouseArea2
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                hoverEnabled: false
                onClicked: {
                    root.__LOAVisible = true
                    root.__HOAVisible = false
                    root.mode(ENUMS.LOA)
                }
            }
        }

        Rectangle {
            id: rect3
            objectName: "rect3"
            width: root.__TabBarwidthSide
            height: parent.height
            anchors.left: loarect.right
            anchors.leftMargin: root.__TabBarleftMargin
            radius: root.__TabBarRadius
            antialiasing: true
            Material.background: Colors.lightGray
            color: Material.backgroundColor

            Text {
                id: hOAText
                anchors.centerIn: parent
                text: "HOA"
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                color: Colors.hvWhite
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                id: mouseArea3
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                hoverEnabled: false
                onClicked: {
                    root.__LOAVisible = false
                    root.__HOAVisible = true
                    root.mode(ENUMS.HOA)
                }
            }
        }
    }

    // --- content pane with the charts ---------------------------------------------------------

    Pane {
        id: contentPane
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        property int radius: 20
        width: root.width
        height: root.height - zernikeCoefficientstitleText.height - backgroundTabBar.height - 7
        anchors.bottom: root.bottom
        Material.elevation: 4
        Material.background: Colors.background
        background: Rectangle {
            color: contentPane.Material.backgroundColor
            radius: contentPane.radius
            layer.enabled: contentPane.enabled && contentPane.Material.elevation > 0
            layer.effect: ElevationEffect {
                elevation: contentPane.Material.elevation
            }
        }

        Item {
            id: chartBackgroundsContainer
            objectName: "chartBackgroundsContainer"
            anchors.top: chartView.top
            anchors.topMargin: 37
            anchors.left: chartView.left
            anchors.leftMargin: 67
            anchors.right: chartView.right
            anchors.rightMargin: 30
            anchors.bottom: chartView.bottom
            anchors.bottomMargin: 12

            Rectangle {
                id: chart3thOrderBackground
                anchors.left: parent.left
                width: 0.444 * parent.width
                height: parent.height
                color: Colors.darkBlue
                opacity: 0.2
                visible: gridRectanglesHOA.visible
            }
            Text {
                id: chart3thOrderText
                width: chart3thOrderBackground.width
                anchors.bottom: chart3thOrderBackground.bottom
                anchors.bottomMargin: 2
                anchors.horizontalCenter: chart3thOrderBackground.horizontalCenter
                text: HvLanguage.translatedText.DetailedResults.ThirdOrder
                font.pixelSize: Sizes.b3FontSize
                color: Colors.darkGray
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Rectangle {
                id: chart4thOrderBackground
                x: chart3thOrderBackground.x + chart3thOrderBackground.width + 0.005 * parent.width
                width: 0.556 * parent.width - 0.005 * parent.width
                height: parent.height
                color: Colors.darkBlue
                opacity: 0.1
            }
            Text {
                id: chart4thOrderText
                width: chart4thOrderBackground.width
                anchors.bottom: chart4thOrderBackground.bottom
                anchors.bottomMargin: 2
                anchors.horizontalCenter: chart4thOrderBackground.horizontalCenter
                text: HvLanguage.translatedText.DetailedResults.FourthOrder
                font.pixelSize: Sizes.b3FontSize
                color: Colors.darkGray
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }

        Text {
            id: rmseLabel
            objectName: "rmseLabel"
            width: chartBackgroundsContainer.width
            height: 20
            anchors.right: chartBackgroundsContainer.right
            text: Rules.rmsText(root.__zksRMS)
            color: Colors.darkGray
            font.pixelSize: Sizes.b1FontSize
            horizontalAlignment: Text.AlignRight
        }

        Item {
            id: yAxisTitleContainer
            width: yAxisTitleText.width
            height: yAxisTitleText.height
            x: chartView.x - 40
            anchors.verticalCenter: chartBackgroundsContainer.verticalCenter
            rotation: -90

            Text {
                id: yAxisTitleText
                text: HvLanguage.translatedText.DetailedResults.Amplitude + " (µm)"
                color: Colors.darkGray
                font.pixelSize: Sizes.b2FontSize
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
            }
        }

        Text {
            id: zernikeCoefficientsTitleText
            width: chartBackgroundsContainer.width
            anchors.top: chartBackgroundsContainer.bottom
            anchors.horizontalCenter: chartBackgroundsContainer.horizontalCenter
            text: HvLanguage.translatedText.DetailedResults.ZernikeCoefs
            font.pixelSize: Sizes.b2FontSize
            color: Colors.darkGray
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        ChartView {
            id: chartView
            objectName: "chartView"
            x: 0
            y: 0
            width: contentPane.availableWidth
            height: contentPane.availableHeight
            legend.visible: false
            antialiasing: true
            backgroundColor: "transparent"
            visible: !root.__hoaMode

            function calculate0YAxisPosition() {
                const p = chartView.mapToPosition(Qt.point(0, 0), mySeries)
                if (isFinite(p.y))
                    axisYzeroPosition.y = p.y - axisYzeroPosition.height
                axisYzeroPosition.visible = true
            }

            function calculateToolTipPosition(index) {
                const values = barset.values
                if (index < 0 || index >= values.length)
                    return
                const value = values[index]
                const p = chartView.mapToPosition(Qt.point(index, value), mySeries)
                toolTip.x = p.x
                toolTip.y = p.y
                toolTipText.text = Rules.hoverText(value)
                toolTip.visible = true
            }

            BarSeries {
                id: mySeries
                axisX: BarCategoryAxis {
                    id: barCategoryAxis
                    labelsAngle: 0
                    labelsFont.pixelSize: Sizes.b3FontSize
                    truncateLabels: false
                    labelsVisible: true
                    gridVisible: false
                    labelsColor: Colors.darkGray
                }
                axisY: ValueAxis {
                    id: valueAxis
                    objectName: "valueAxis"
                    labelsAngle: 0
                    labelsFont.pixelSize: Sizes.b3FontSize
                    truncateLabels: false
                    labelsVisible: true
                    gridVisible: false
                    labelsColor: Colors.darkGray
                    min: root.__minValue
                    max: root.__maxValue
                    labelFormat: "%.3f"
                    tickCount: 5
                }
                BarSet {
                    id: barset
                    objectName: "barset"
                    color: Colors.darkBlue
                    borderColor: Colors.darkBlue
                }
            }
        }

        ChartView {
            id: chartViewHOA
            objectName: "chartViewHOA"
            x: 0
            y: 0
            width: contentPane.availableWidth
            height: contentPane.availableHeight
            legend.visible: false
            antialiasing: true
            backgroundColor: "transparent"
            visible: root.__hoaMode

            StackedBarSeries {
                id: mySeriesHOA
                axisX: BarCategoryAxis {
                    id: barCategoryAxisHOA
                    categories: ["z6", "z7", "z8", "z9", "z10", "z11", "z12", "z13", "z14"]
                    labelsAngle: 0
                    labelsFont.pixelSize: Sizes.b3FontSize
                    truncateLabels: false
                    labelsVisible: true
                    gridVisible: false
                    labelsColor: Colors.darkGray
                }
                axisY: ValueAxis {
                    id: valueAxisHOA
                    labelsAngle: 0
                    labelsFont.pixelSize: Sizes.b3FontSize
                    truncateLabels: false
                    labelsVisible: true
                    gridVisible: false
                    labelsColor: Colors.darkGray
                    min: root.__minValue
                    max: root.__maxValue
                    labelFormat: "%.3f"
                    tickCount: 5
                }
                BarSet {
                    id: mybarset3rdOrder
                    objectName: "mybarset3rdOrder"
                    color: Colors.darkBlue
                    borderColor: Colors.darkBlue
                }
                BarSet {
                    id: mybarset4thOrder
                    objectName: "mybarset4thOrder"
                    color: Colors.lightBlue
                    borderColor: Colors.lightBlue
                }
            }
        }

        // Hover bands, one per bar of the mode on show; the lowest 42 px show nothing.
        Item {
            id: gridRectanglesHOA
            objectName: "gridRectanglesHOA"
            anchors.left: chartBackgroundsContainer.left
            anchors.top: chartBackgroundsContainer.top
            anchors.bottom: chartBackgroundsContainer.bottom
            anchors.bottomMargin: 42
            width: chartBackgroundsContainer.width
            visible: root.__hoaMode

            Row {
                anchors.fill: parent
                Repeater {
                    model: 9
                    Rectangle {
                        required property int index
                        objectName: "hoaBand" + index
                        width: gridRectanglesHOA.width / 9
                        height: gridRectanglesHOA.height
                        color: "transparent"
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: chartView.calculateToolTipPosition(parent.index)
                        }
                    }
                }
            }
        }

        Item {
            id: gridRectanglesLOA
            objectName: "gridRectanglesLOA"
            anchors.left: chartBackgroundsContainer.left
            anchors.top: chartBackgroundsContainer.top
            anchors.bottom: chartBackgroundsContainer.bottom
            anchors.bottomMargin: 42
            width: chartBackgroundsContainer.width
            visible: !root.__hoaMode

            Row {
                anchors.fill: parent
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        objectName: "loaBand" + index
                        width: gridRectanglesLOA.width / 3
                        height: gridRectanglesLOA.height
                        color: "transparent"
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: chartView.calculateToolTipPosition(parent.index)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: axisYzeroPosition
            objectName: "axisYzeroPosition"
            height: 1
            width: root.__hoaMode ? gridRectanglesHOA.width : gridRectanglesLOA.width
            anchors.left: gridRectanglesHOA.left
            y: 0
            color: Colors.lightGray
        }

        Rectangle {
            id: toolTip
            objectName: "toolTip"
            width: childrenRect.width
            height: childrenRect.height
            radius: 3
            border.width: 1
            border.color: Colors.darkGray
            color: Colors.backgroundGray
            visible: false

            Text {
                id: toolTipText
                objectName: "toolTipText"
                width: implicitWidth + 12
                height: implicitHeight + 12
                wrapMode: Text.WordWrap
                color: Colors.darkGray
                font.pixelSize: Sizes.b3FontSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Image {
            id: buttonPopUp
            objectName: "buttonPopUp"
            width: 22
            height: 22
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            source: "qrc:/assets/images/ZoomButton.svg"
            sourceSize.width: 22
            sourceSize.height: 22
            fillMode: Image.PreserveAspectFit
            visible: Rules.zoomButtonVisible(root.popUpActive, ViewportStore.screenType, root.__horizontallyPlaced)

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                hoverEnabled: false
                onClicked: root.popUpClicked()
            }
        }
    }

    // --- raised panes of the selected tab and the unit label --------------------------------

    Item {
        id: foregroundTabBar
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        width: root.width
        height: root.__foregroundHeight
        anchors.top: zernikeCoefficientstitleText.bottom
        anchors.topMargin: 7

        Pane {
            id: loarectForeground
            objectName: "loarectForeground"
            property int radius: root.__TabBarRadius
            width: root.__TabBarwidthSide
            height: parent.height
            anchors.left: parent.left
            anchors.leftMargin: root.__TabBarleftMargin
            visible: root.__LOAVisible
            padding: 0
            Material.elevation: 4
            Material.background: Colors.darkGray
            background: Rectangle {
                color: loarectForeground.Material.backgroundColor
                radius: loarectForeground.radius
                layer.enabled: loarectForeground.enabled && loarectForeground.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: loarectForeground.Material.elevation
                }
            }
            Text {
                id: lOAText22
                anchors.centerIn: parent
                text: "LOA"
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                color: Colors.hvWhite
                verticalAlignment: Text.AlignVCenter
            }
        }

        Text {
            anchors.top: loarectForeground.bottom
            anchors.topMargin: 15
            anchors.horizontalCenter: loarectForeground.horizontalCenter
            text: "[µm]"
            font.pixelSize: 12
            font.weight: Font.Thin
            renderType: Text.NativeRendering
            color: Colors.darkGray
            verticalAlignment: Text.AlignVCenter
        }

        Pane {
            id: rect33
            objectName: "rect33"
            property int radius: root.__TabBarRadius
            width: root.__TabBarwidthSide
            height: parent.height
            anchors.left: loarectForeground.right
            anchors.leftMargin: root.__TabBarleftMargin
            visible: root.__HOAVisible
            padding: 0
            Material.elevation: 4
            Material.background: Colors.darkGray
            background: Rectangle {
                color: rect33.Material.backgroundColor
                radius: rect33.radius
                layer.enabled: rect33.enabled && rect33.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: rect33.Material.elevation
                }
            }
            Text {
                id: hOAText33
                anchors.centerIn: parent
                text: "HOA"
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                color: Colors.hvWhite
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
