import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtDataVisualization
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/store"
import "WavefrontRules.js" as Rules

// The wavefront map card: the selected wavefront (LOA + HOA, LOA or HOA) as a rotatable polar
// cloud of points coloured by height, with its legend, its tabs and the rotation and zoom
// sliders. The page keeps the mode; the tabs report it and the card follows aberrationsMode.
Item {
    id: root

    // Each default reads the like-named property of the visual parent where it has one. The lists
    // are models of the roles radius, angle and magnitude (the page's WavefrontSurfaceModels).
    property int aberrationsMode: parent && parent.aberrationsMode !== undefined ? parent.aberrationsMode : 0
    property QtObject lOAhOAResults: parent && parent.LOAHOAResults !== undefined ? parent.LOAHOAResults : null
    property QtObject lOAResults: parent && parent.lOAResults !== undefined ? parent.lOAResults : null
    property QtObject hOAResults: parent && parent.HOAResults !== undefined ? parent.HOAResults : null
    property double axisVM: parent && parent.axisVM !== undefined ? parent.axisVM : 0
    property double axisVM_LOA: parent && parent.axisVM_LOA !== undefined ? parent.axisVM_LOA : 0
    property double axisVM_HOA: parent && parent.axisVM_HOA !== undefined ? parent.axisVM_HOA : 0
    property bool popUpActive: parent && parent.popUpActive !== undefined ? parent.popUpActive : false
    required property real examDiameter

    signal mode(int status)
    signal popUpClicked
    signal surfaceLoaded

    property bool __LOA_HOAVisible: false
    property bool __LOAVisible: false
    property bool __HOAVisible: false
    property bool __horizontallyPlaced: false
    property bool __showToolTip: false
    property int __backgroundHeight: 25
    property int __foregroundHeight: 30
    property int __TabBarwidthSide: 100
    property int __TabBarRadius: 5
    property int __TabBarleftMargin: 10

    // The symmetric bound of the vertical axis and of the legend.
    readonly property bool __surfaceArrived: (root.lOAhOAResults !== null && root.lOAhOAResults.count > 0) ||
                                             (root.lOAResults !== null && root.lOAResults.count > 0) ||
                                             (root.hOAResults !== null && root.hOAResults.count > 0)
    readonly property real __bound: Rules.mapBound(Rules.selectedMaximum(root.__LOA_HOAVisible, root.__LOAVisible,
                                                                          root.axisVM, root.axisVM_LOA, root.axisVM_HOA),
                                                   root.__surfaceArrived)

    function __setFlags(loa, hoa, loaHoa) {
        root.__LOAVisible = loa
        root.__HOAVisible = hoa
        root.__LOA_HOAVisible = loaHoa
    }

    function __listOf(value) {
        if (value === 1 || value === 0)
            return root.lOAhOAResults
        if (value === 2)
            return root.lOAResults
        if (value === 3)
            return root.hOAResults
        return null
    }

    function forceModelUpdate(index) {
        root.__shownList = null
        const list = __listOf(root.aberrationsMode)
        if (list !== null)
            root.__shownList = list
    }

    function updateWavefront() {
        if (graph.item)
            graph.item.update()
        root.surfaceLoaded()
    }

    property bool __modeHandled: false
    // The list the graph's data proxy shows; every change of it is a change of the proxy's model.
    property QtObject __shownList: root.lOAhOAResults
    on__ShownListChanged: delayTimer.start()

    onAberrationsModeChanged: __applyMode()

    function __applyMode() {
        root.__modeHandled = true
        switch (root.aberrationsMode) {
        case 1:
            root.__shownList = root.lOAhOAResults
            __setFlags(false, false, true)
            break
        case 2:
            root.__shownList = root.lOAResults
            __setFlags(true, false, false)
            break
        case 3:
            root.__shownList = root.hOAResults
            __setFlags(false, true, false)
            break
        default:
            __setFlags(false, false, false)
            root.__shownList = root.lOAhOAResults
            break
        }
        updateWavefront()
    }
    onAxisVMChanged: updateWavefront()
    Component.onCompleted: {
        // A mode given at creation counts as the change from 0 when its binding did not report it.
        if (!root.__modeHandled && root.aberrationsMode !== 0)
            __applyMode()
        else if (root.__modeHandled)
            // The mode may have arrived before the lists at creation: attach the one now given.
            root.__shownList = root.aberrationsMode >= 1 && root.aberrationsMode <= 3
                                           ? __listOf(root.aberrationsMode) : root.lOAhOAResults
        updateWavefront()
        // The proxy's first model, bound at creation, counts as a change of its model.
        delayTimer.start()
    }

    Screen.onPrimaryOrientationChanged: root.__horizontallyPlaced = Screen.primaryOrientation === Qt.LandscapeOrientation

    // --- header: title, information button and tooltip ------------------------------------

    Text {
        id: waveFrontsMaptitleText
        anchors.left: parent.left
        text: HvLanguage.translatedText.DetailedResults.WavefrontMaps
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: false
        color: Colors.slateGray
        verticalAlignment: Text.AlignVCenter
    }

    Item {
        id: infoLogoContainer
        width: infoBttn.width
        height: infoBttn.height
        anchors.left: waveFrontsMaptitleText.right
        anchors.verticalCenter: waveFrontsMaptitleText.verticalCenter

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
                    text: HvLanguage.translatedText.DetailedResults.WavefrontTooltip
                    font.pixelSize: Sizes.b3FontSize
                    font.bold: false
                    wrapMode: Text.WordWrap
                    color: Colors.slateGray
                }
                background: Rectangle {
                    color: Colors.backgroundGray
                    border.color: Colors.darkGray
                    radius: 10
                }
            }
        }
    }

    // --- flat tabs ------------------------------------------------------------------------

    Item {
        id: backgroundTabBar
        // The tabs and the picture keep their sides in a right-to-left language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        width: root.width
        height: root.__backgroundHeight
        anchors.top: waveFrontsMaptitleText.bottom
        anchors.topMargin: 7

        Repeater {
            model: [
                { "name": "loaHoaRect", "label": "LOA + HOA", "mode": 1 },
                { "name": "loaRect", "label": "LOA", "mode": 2 },
                { "name": "hoaRect", "label": "HOA", "mode": 3 }
            ]

            Rectangle {
                required property int index
                required property var modelData
                objectName: modelData.name
                x: root.__TabBarleftMargin + index * (root.__TabBarwidthSide + root.__TabBarleftMargin)
                width: root.__TabBarwidthSide
                height: root.__backgroundHeight
                radius: root.__TabBarRadius
                antialiasing: true
                color: Colors.lightGray

                Text {
                    anchors.centerIn: parent
                    text: modelData.label
                    color: Colors.hvWhite
                    font.pixelSize: Sizes.b2FontSize
                    font.family: Sizes.fontBold.font.family
                    verticalAlignment: Text.AlignVCenter
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    hoverEnabled: index === 0
                    onClicked: {
                        root.__setFlags(modelData.mode === 2, modelData.mode === 3, modelData.mode === 1)
                        root.mode(modelData.mode === 1 ? ENUMS.LOAHOA : modelData.mode === 2 ? ENUMS.LOA : ENUMS.HOA)
                    }
                }
            }
        }
    }

    // --- content panel: the graph and its controls -------------------------------------------

    Rectangle {
        id: content
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        width: root.width
        height: root.height - waveFrontsMaptitleText.height - backgroundTabBar.height - 7
        anchors.bottom: root.bottom
        Material.elevation: 4
        Material.background: Colors.background
        color: Material.backgroundColor
        radius: 20
        antialiasing: true
        layer.enabled: content.enabled && content.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: content.Material.elevation
        }

        ColorGradient {
            id: surfaceGradient
            ColorGradientStop { position: 0.0; color: "#402ab4" }
            ColorGradientStop { position: 0.25; color: "#3678fe" }
            ColorGradientStop { position: 0.5; color: "#12beb9" }
            ColorGradientStop { position: 0.75; color: "#c7c129" }
            ColorGradientStop { position: 1.0; color: "#f8f719" }
        }

        // The 3-D graph needs OpenGL, which the offscreen platform of the tests lacks: there the
        // card keeps its state and controls without the graph.
        Loader {
            id: graph
            x: 15
            y: 15
            width: content.width - 60
            height: content.height - 60
            active: Qt.platform.pluginName !== "offscreen"
            sourceComponent: Component {
                Scatter3D {
                    id: scatter3D
                    objectName: "scatter3D"
                    anchors.fill: parent
                    polar: true
                    shadowQuality: AbstractGraph3D.ShadowQualitySoftMedium
                    antialiasing: true
                    scene.activeCamera.cameraPreset: Camera3D.CameraPresetIsometricLeft
                    // The sliders' camera values; the rotations only once a slider has moved.
                    Component.onCompleted: {
                        scene.activeCamera.zoomLevel = zoomSlider.value
                        if (horizontalSlider.value !== 0)
                            scene.activeCamera.xRotation = horizontalSlider.value
                        if (verticalSlider.value !== 0)
                            scene.activeCamera.yRotation = verticalSlider.value
                    }
                    theme: Theme3D {
                        type: Theme3D.ThemeEbony
                        windowColor: Colors.cloudGray
                        backgroundEnabled: true
                        backgroundColor: Colors.hvWhite
                        gridLineColor: Colors.slateGray
                        labelTextColor: Colors.slateGray
                        labelBackgroundEnabled: false
                        labelBackgroundColor: Colors.cloudGray
                        labelBorderEnabled: false
                        font.family: Sizes.fontBold.font.family
                        font.pointSize: 45
                        colorStyle: Theme3D.ColorStyleRangeGradient
                        baseGradients: [surfaceGradient]
                    }
                    // The rows' angles run counter-clockwise from +x seen from above (the frame in which
                    // the surfaces are sampled), the graph's polar angle clockwise: the proxy negates the
                    // angle on an axis from -360 to 0, labelled with the angles themselves.
                    axisX: ValueAxis3D {
                        id: angularAxis
                        max: 0
                        min: -360
                        segmentCount: 8
                        subSegmentCount: 2
                        labelFormat: "%i"
                        formatter: WavefrontAngleFormatter {}
                        title: "X"
                    }
                    axisY: ValueAxis3D {
                        id: amplitudeAxis
                        min: root.__bound > 0 ? -root.__bound : -0.1
                        max: root.__bound > 0 ? root.__bound : 0.1
                        segmentCount: 5
                        subSegmentCount: 2
                        labelFormat: "%g"
                        title: "Amplitude"
                    }
                    // Radii run to 60 grid steps: the whole surface lies inside the rim. The labels
                    // stand along one radius only, half the floor's width: four segments keep them
                    // apart, the sub-segments keep the rings as dense as before.
                    axisZ: ValueAxis3D {
                        id: radialAxis
                        min: 0
                        max: 60
                        segmentCount: 4
                        subSegmentCount: 5
                        labelFormat: "%i"
                        title: "Y"
                    }

                    Scatter3DSeries {
                        id: wavefrontSeriesLOAHOA
                        ItemModelScatterDataProxy {
                            id: wavefrontListModel
                            objectName: "wavefrontListModel"
                            itemModel: root.__shownList
                            xPosRole: "angle"
                            xPosRolePattern: /^\s*(\S+)\s*$/
                            xPosRoleReplace: "-\\1"
                            yPosRole: "magnitude"
                            zPosRole: "radius"
                        }
                    }
                }
            }
        }

        Text {
            id: examDiameterLabel
            objectName: "examDiameterLabel"
            width: graph.width
            height: 20
            anchors.right: graph.right
            anchors.top: graph.top
            anchors.topMargin: 2
            text: Rules.examDiameterText(HvLanguage.translatedText.DetailedResults.ExamDiameter, root.examDiameter)
            horizontalAlignment: Text.AlignRight
            color: Colors.slateGray
            font.pixelSize: Sizes.b2FontSize
        }

        Timer {
            id: delayTimer
            interval: 200
            repeat: false
            onTriggered: root.updateWavefront()
        }

        // Keeps the wheel from the graph (its zoom is the slider's) and from the page around.
        MouseArea {
            anchors.fill: parent
            onWheel: function(wheel) {}
        }

        Slider {
            id: horizontalSlider
            objectName: "horizontalSlider"
            width: graph.width
            anchors.left: colorMapImage.left
            anchors.top: graph.bottom
            orientation: Qt.Horizontal
            from: 0
            to: 180
            stepSize: 10
            snapMode: Slider.SnapAlways
            value: 0
            Material.accent: Material.Grey
            onValueChanged: if (graph.item) graph.item.scene.activeCamera.xRotation = value
            background: Rectangle {
                x: horizontalSlider.leftPadding
                y: horizontalSlider.topPadding + (horizontalSlider.availableHeight - height) / 2
                width: horizontalSlider.availableWidth
                height: 10
                radius: 5
                color: Colors.cloudGray
            }
            handle: Rectangle {
                x: horizontalSlider.leftPadding + horizontalSlider.visualPosition * (horizontalSlider.availableWidth - width)
                y: horizontalSlider.topPadding + (horizontalSlider.availableHeight - height) / 2
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                color: horizontalSlider.pressed ? Colors.hvOrange : Colors.cloudGray
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width - 6
                    height: parent.height - 6
                    radius: width / 2
                    color: "#FFFFFF"
                }
            }
        }

        Slider {
            id: verticalSlider
            objectName: "verticalSlider"
            height: graph.height
            anchors.left: graph.right
            anchors.top: graph.top
            orientation: Qt.Vertical
            from: 0
            to: 90
            stepSize: 10
            snapMode: Slider.SnapAlways
            value: 0
            Material.accent: Material.Grey
            onValueChanged: if (graph.item) graph.item.scene.activeCamera.yRotation = value
            background: Rectangle {
                x: verticalSlider.leftPadding + (verticalSlider.availableWidth - width) / 2
                y: verticalSlider.topPadding
                width: 10
                height: verticalSlider.availableHeight
                radius: 5
                color: Colors.cloudGray
            }
            handle: Rectangle {
                x: verticalSlider.leftPadding + (verticalSlider.availableWidth - width) / 2
                y: verticalSlider.topPadding + verticalSlider.visualPosition * (verticalSlider.availableHeight - height)
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                color: verticalSlider.pressed ? Colors.hvOrange : Colors.cloudGray
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width - 6
                    height: parent.height - 6
                    radius: width / 2
                    color: "#FFFFFF"
                }
            }
        }

        Slider {
            id: zoomSlider
            objectName: "zoomSlider"
            width: 100
            anchors.bottom: graph.bottom
            anchors.left: colorMapImage.right
            anchors.leftMargin: 10
            orientation: Qt.Horizontal
            from: 80
            to: 200
            stepSize: 30
            snapMode: Slider.SnapAlways
            value: 80
            Material.accent: Material.Grey
            onValueChanged: if (graph.item) graph.item.scene.activeCamera.zoomLevel = value
            background: Rectangle {
                x: zoomSlider.leftPadding
                y: zoomSlider.topPadding + (zoomSlider.availableHeight - height) / 2
                width: zoomSlider.availableWidth
                height: 10
                radius: 5
                color: Colors.lightGray
            }
            handle: Rectangle {
                x: zoomSlider.leftPadding + zoomSlider.visualPosition * (zoomSlider.availableWidth - width)
                y: zoomSlider.topPadding + (zoomSlider.availableHeight - height) / 2
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                color: Colors.hvOrange
                Rectangle {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    radius: 12
                    color: Colors.hvWhite
                    Image {
                        anchors.centerIn: parent
                        width: 15
                        height: 15
                        sourceSize.width: 15
                        sourceSize.height: 15
                        source: "qrc:/assets/images/ZoomHandLens.svg"
                    }
                }
            }
        }

        ColorMapLegend {
            id: colorMapImage
            objectName: "colorMapImage"
            width: 30
            height: graph.height
            anchors.left: graph.left
            anchors.bottom: graph.bottom
            maximumValue: root.__bound
            minimumValue: -root.__bound
        }

        // The map and its legend's scale come with the surface: until then they show work.
        BusyIndicator {
            objectName: "surfaceBusy"
            width: 60
            height: 60
            anchors.centerIn: graph
            visible: !root.__surfaceArrived
            running: visible
        }
        BusyIndicator {
            objectName: "legendBusy"
            width: 28
            height: 28
            anchors.centerIn: colorMapImage
            visible: !root.__surfaceArrived
            running: visible
        }

        Image {
            id: buttonPopUp
            objectName: "buttonPopUp"
            width: 22
            height: 22
            anchors.horizontalCenter: verticalSlider.horizontalCenter
            anchors.verticalCenter: horizontalSlider.verticalCenter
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

    // --- raised tabs: the selected one covers its flat tab and takes its presses ---------------

    Item {
        id: foregroundTabBar
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        width: root.width
        height: root.__foregroundHeight
        anchors.top: waveFrontsMaptitleText.bottom
        anchors.topMargin: 7

        Repeater {
            model: [
                { "name": "loaHoaRectForeground", "label": "LOA + HOA" },
                { "name": "loaRectForeground", "label": "LOA" },
                { "name": "hoaRectForeground", "label": "HOA" }
            ]

            Pane {
                id: raised
                required property int index
                required property var modelData
                property int radius: root.__TabBarRadius
                objectName: modelData.name
                x: root.__TabBarleftMargin + index * (root.__TabBarwidthSide + root.__TabBarleftMargin)
                width: root.__TabBarwidthSide
                height: root.__foregroundHeight
                padding: 0
                visible: [root.__LOA_HOAVisible, root.__LOAVisible, root.__HOAVisible][index]
                Material.elevation: 4
                Material.background: Colors.darkGray
                background: Rectangle {
                    color: raised.Material.backgroundColor
                    radius: raised.radius
                    layer.enabled: raised.enabled && raised.Material.elevation > 0
                    layer.effect: ElevationEffect {
                        elevation: raised.Material.elevation
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: raised.modelData.label
                    color: Colors.hvWhite
                    font.pixelSize: Sizes.b2FontSize
                    font.family: Sizes.fontBold.font.family
                    verticalAlignment: Text.AlignVCenter
                }
                // Arrow cursor over the selected tab, which takes no click.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.ArrowCursor
                }
            }
        }
    }
}
