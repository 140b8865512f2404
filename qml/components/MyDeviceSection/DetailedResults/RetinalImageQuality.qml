import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "qrc:/global"
import "qrc:/store"
import "WavefrontRules.js" as Rules

// The retinal image quality card: the simulated letter of the selected correction beside the
// letter as a perfect eye sees it, both framed by arc-minute scales. The letter images come
// from the folder of the page's own answer (imageFolder); while the page has none the card
// shows no simulated image, so it never shows another computation's pictures.
Item {
    id: root

    required property bool popUpActive
    required property bool currentGlassesAvailable
    required property bool subjectiveGlassesAvailable
    required property int arcminValue
    // The folder (file URL, trailing "/") of the letter images of the page's own answer, "" until
    // it has one, and the request id of that answer: a new id means new files under the same names.
    property url imageFolder: ""
    property int imageSerial: 0

    signal popUpClicked

    readonly property string __LetterUncorrectedPath: "/detailedResults/LetterConvUncorrected.png"
    readonly property string __LetterConvAutorrefractionPath: "/detailedResults/LetterConvAutorrefraction.png"
    readonly property string __LetterConvCurrentGlassesPath: "/detailedResults/LetterConvCurrentGlasses.png"
    readonly property string __LetterConvSubjectiveRefractionPath: "/detailedResults/LetterConvSubjectiveRefraction.png"
    property bool __uncorrectedVisible: true
    property bool __autorefractionVisible: false
    property bool __subjectiveVisible: false
    property bool __currentGlassesVisible: false
    property bool __horizontallyPlaced: false
    readonly property int __foregroundHeight: 30
    readonly property int __backgroundHeight: 25
    readonly property int __TabBarwidthSide: 150
    // The four tabs share the card's width up to their full size; below 100 pixels each, or below
    // the width their longest label needs at the smallest size, the bar scrolls instead. Their
    // labels take one size, the largest at which the longest fits its tab.
    readonly property int __tabLabelMinimum: 9
    readonly property real __tabWidth: Math.max(100, Math.ceil(__widestTabLabel * __tabLabelMinimum / Sizes.b2FontSize) + 8,
                                                Math.min(__TabBarwidthSide, (width - 4 * __TabBarleftMargin) / 4))
    readonly property real __widestTabLabel: Math.max(uncorrectedMetrics.advanceWidth, autorefractionMetrics.advanceWidth,
                                                      subjectiveMetrics.advanceWidth, glassesMetrics.advanceWidth)
    readonly property var __tabLabels: [HvLanguage.translatedText.DetailedResults.Uncorrected,
                                        HvLanguage.translatedText.DetailedResults.Autorefraction,
                                        HvLanguage.translatedText.DetailedResults.Subjective,
                                        HvLanguage.translatedText.PatientRecord.CurrentGlasses].map(
                                           t => String(t || "").toUpperCase())
    readonly property int __tabLabelSize: Rules.sharedLabelSize(
                                              [uncorrectedMetrics.advanceWidth, autorefractionMetrics.advanceWidth,
                                               subjectiveMetrics.advanceWidth, glassesMetrics.advanceWidth],
                                              __tabWidth - 8, Sizes.b2FontSize, __tabLabelMinimum)
    readonly property int __TabBarRadius: 5
    readonly property int __TabBarleftMargin: 10
    readonly property int __ArcMinMargin: 3
    property bool __showToolTip: false

    // A tab's tip: its name as written, and for a tab without its prescription what it waits for.
    function __tabTip(index, available) {
        const texts = HvLanguage.translatedText
        const names = [texts.DetailedResults.Uncorrected, texts.DetailedResults.Autorefraction,
                       texts.DetailedResults.Subjective, texts.PatientRecord.CurrentGlasses]
        const missing = index === 2 ? texts.DetailedResults.SubjectiveMissing
                                    : index === 3 ? texts.DetailedResults.CurrentGlassesMissing : ""
        return String(names[index] || "") + (available || !missing ? "" : "\n" + missing)
    }

    // 0 Uncorrected, 1 Autorefraction, 2 Subjective, 3 Current glasses.
    function __currentCorrection() {
        if (root.__autorefractionVisible)
            return 1
        if (root.__subjectiveVisible)
            return 2
        if (root.__currentGlassesVisible)
            return 3
        return 0
    }

    function __currentImagePath() {
        return [root.__LetterUncorrectedPath, root.__LetterConvAutorrefractionPath,
                root.__LetterConvSubjectiveRefractionPath, root.__LetterConvCurrentGlassesPath][__currentCorrection()]
    }

    // Cleared first, so that the same name is read again from disk (the cache is off).
    function __reloadConvolvedImage() {
        convolveEimage.source = ""
        convolveEimage.source = Rules.letterImageUrl(root.imageFolder, __currentCorrection())
    }

    function __select(correction) {
        root.__autorefractionVisible = correction === 1
        root.__subjectiveVisible = correction === 2
        root.__uncorrectedVisible = correction === 0
        root.__currentGlassesVisible = correction === 3
        __reloadConvolvedImage()
    }

    component TabLabelMetrics: TextMetrics {
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
    }
    TabLabelMetrics { id: uncorrectedMetrics; text: root.__tabLabels[0] }
    TabLabelMetrics { id: autorefractionMetrics; text: root.__tabLabels[1] }
    TabLabelMetrics { id: subjectiveMetrics; text: root.__tabLabels[2] }
    TabLabelMetrics { id: glassesMetrics; text: root.__tabLabels[3] }

    // A tab's label, on its face and on the raised pane alike; its user gives the size (an inline
    // component sees no id of the card).
    component TabLabel: Text {
        anchors.centerIn: parent
        width: parent.width - 8
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: Sizes.fontBold.font.family
    }

    Component.onCompleted: __reloadConvolvedImage()
    // The page sets folder and id together: one reload for both.
    onImageFolderChanged: Qt.callLater(root.__reloadConvolvedImage)
    onImageSerialChanged: Qt.callLater(root.__reloadConvolvedImage)

    Screen.onPrimaryOrientationChanged: root.__horizontallyPlaced = Screen.primaryOrientation === Qt.LandscapeOrientation

    // --- header -----------------------------------------------------------------------------

    Text {
        id: retinalImageQualitytitleText
        anchors.left: parent.left
        text: HvLanguage.translatedText.DetailedResults.RetinalImageQuality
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
        anchors.left: retinalImageQualitytitleText.right
        anchors.verticalCenter: retinalImageQualitytitleText.verticalCenter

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

        Item {
            id: toolTipCenter
            width: infoBttn.width
            height: infoBttn.height
            anchors.top: parent.bottom
            anchors.topMargin: infoLogoContainer.height / 3

            ToolTip {
                anchors.centerIn: parent
                visible: hover.hovered || root.__showToolTip
                delay: 200
                timeout: 5000
                contentItem: Text {
                    text: HvLanguage.translatedText.DetailedResults.RetinalImageTooltip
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

    // --- background layer: the flat tab faces ------------------------------------------------

    Flickable {
        id: backgroundFlick
        // The tabs and the picture keep their sides in a right-to-left language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        objectName: "backgroundFlick"
        x: 0
        y: retinalImageQualitytitleText.height + 7
        width: root.width
        height: root.height
        contentWidth: backgroundTabBar.width
        clip: true
        interactive: true
        flickableDirection: Flickable.HorizontalFlick
        onContentXChanged: {
            if (Math.abs(backgroundFlick.contentX - foregroundFlick.contentX) > 1)
                foregroundFlick.contentX = backgroundFlick.contentX
        }

        Rectangle {
            id: backgroundTabBar
            width: childrenRect.width + root.__TabBarleftMargin
            height: root.__backgroundHeight
            color: "transparent"

            Rectangle {
                id: backgroundUncCorrRect
                x: root.__TabBarleftMargin
                width: root.__tabWidth
                height: parent.height
                radius: root.__TabBarRadius
                antialiasing: true
                Material.background: Colors.lightGray
                color: Material.backgroundColor
                TabLabel {
                    id: backgroundUncCorrText
                    objectName: "backgroundUncCorrText"
                    font.pixelSize: root.__tabLabelSize
                    text: root.__tabLabels[0]
                    color: Colors.hvWhite
                }
            }
            Rectangle {
                id: backgroundAutoCorrRect
                anchors.left: backgroundUncCorrRect.right
                anchors.leftMargin: root.__TabBarleftMargin
                width: root.__tabWidth
                height: parent.height
                radius: root.__TabBarRadius
                antialiasing: true
                Material.background: Colors.lightGray
                color: Material.backgroundColor
                TabLabel {
                    id: backgroundAutoCorrText
                    objectName: "backgroundAutoCorrText"
                    font.pixelSize: root.__tabLabelSize
                    text: root.__tabLabels[1]
                    color: Colors.hvWhite
                }
            }
            Rectangle {
                id: backgroundSubCorrRect
                objectName: "backgroundSubCorrRect"
                anchors.left: backgroundAutoCorrRect.right
                anchors.leftMargin: root.__TabBarleftMargin
                width: root.__tabWidth
                height: parent.height
                radius: root.__TabBarRadius
                antialiasing: true
                Material.background: !root.subjectiveGlassesAvailable ? Colors.hvWhite
                                     : root.__subjectiveVisible ? Colors.darkGray : Colors.lightGray
                color: Material.backgroundColor
                border.width: 2
                border.color: root.__subjectiveVisible ? Colors.darkGray : Colors.lightGray
                TabLabel {
                    id: backgroundSubCorrText
                    objectName: "backgroundSubCorrText"
                    font.pixelSize: root.__tabLabelSize
                    text: root.__tabLabels[2]
                    color: root.subjectiveGlassesAvailable ? Colors.hvWhite : Colors.lightGray
                }
            }
            Rectangle {
                id: backgroundGlassCorrRect
                objectName: "backgroundGlassCorrRect"
                anchors.left: backgroundSubCorrRect.right
                anchors.leftMargin: root.__TabBarleftMargin
                width: root.__tabWidth
                height: parent.height
                radius: root.__TabBarRadius
                antialiasing: true
                Material.background: !root.currentGlassesAvailable ? Colors.hvWhite
                                     : root.__currentGlassesVisible ? Colors.darkGray : Colors.lightGray
                color: Material.backgroundColor
                border.width: 2
                border.color: root.__currentGlassesVisible ? Colors.darkGray : Colors.lightGray
                TabLabel {
                    id: backgroundGlassCorrText
                    objectName: "backgroundGlassCorrText"
                    font.pixelSize: root.__tabLabelSize
                    text: root.__tabLabels[3]
                    color: root.currentGlassesAvailable ? Colors.hvWhite : Colors.lightGray
                }
            }
        }
    }

    // --- content pane: simulation, perfect eye, zoom button -------------------------------------

    Pane {
        id: content
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        property int radius: 20
        width: root.width
        height: root.height - root.__backgroundHeight - retinalImageQualitytitleText.height - 7
        anchors.bottom: root.bottom
        Material.elevation: 4
        Material.background: Colors.background
        background: Rectangle {
            color: content.Material.backgroundColor
            radius: content.radius
            layer.enabled: content.enabled && content.Material.elevation > 0
            layer.effect: ElevationEffect {
                elevation: content.Material.elevation
            }
        }

        GridLayout {
            id: gridLayout
            objectName: "gridLayout"
            anchors.centerIn: parent
            width: parent.width - 10
            height: parent.height - 10
            columnSpacing: 10
            rowSpacing: 10
            readonly property var __grid: Rules.retinalGrid(ViewportStore.screenType)
            columns: __grid.columns
            rows: __grid.rows
            flow: __grid.flow === 0 ? GridLayout.LeftToRight : GridLayout.TopToBottom

            Rectangle {
                id: convBlock
                objectName: "convBlock"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 200
                Layout.preferredHeight: 200
                Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter

                Text {
                    id: simulationText
                    anchors.top: parent.top
                    anchors.left: convolveEimageContainer.left
                    text: HvLanguage.translatedText.DetailedResults.Simulation
                    font.pixelSize: Sizes.b1FontSize
                    color: Colors.darkGray
                    verticalAlignment: Text.AlignVCenter
                }

                Item {
                    id: convolveEimageContainer
                    width: parent.width
                    height: parent.height - simulationText.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom

                    Item {
                        id: imagePlusAxisContainer
                        anchors.fill: parent

                        Image {
                            id: convolveEimage
                            objectName: "convolveEimage"
                            readonly property real side: Math.min(
                                imagePlusAxisContainer.width - rightArcMinBottom.width - leftArcMinTitle.width,
                                imagePlusAxisContainer.height - rightArcMinBottom.height - bottomArcMinTitle.height)
                            width: side
                            height: side
                            anchors.centerIn: parent
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: 300
                            sourceSize.height: 300
                            antialiasing: true
                            cache: false
                            visible: true
                        }

                        // Until the page's letter image has arrived and loaded.
                        BusyIndicator {
                            objectName: "letterBusy"
                            width: 60
                            height: 60
                            anchors.centerIn: convolveEimage
                            visible: convolveEimage.status === Image.Null || convolveEimage.status === Image.Loading
                            running: visible
                        }

                        Item {
                            id: leftAxisRect
                            width: 25
                            height: convolveEimage.height
                            anchors.right: convolveEimage.left
                            anchors.rightMargin: root.__ArcMinMargin
                            anchors.verticalCenter: convolveEimage.verticalCenter

                            Text {
                                id: topArcMinLeft
                                objectName: "topArcMinLeft"
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.top: parent.top
                                text: Rules.arcminText(-root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: centerArcMinLeft
                                width: 10
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.verticalCenter: parent.verticalCenter
                                text: "0"
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: bottomArcMinLeft
                                objectName: "bottomArcMinLeft"
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.bottom: parent.bottom
                                text: Rules.arcminText(root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: leftArcMinTitle
                                // Turned upright, centred 4 px from the left edge.
                                x: 4 - width / 2
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignHCenter
                                rotation: -90
                                text: "arcmin"
                                font.pixelSize: Sizes.b2FontSize
                            }
                        }

                        Item {
                            id: bottomAxisRect
                            property int convolveEimageWidth: Math.trunc(convolveEimage.width)
                            width: convolveEimage.width + leftAxisRect.width
                            height: leftAxisRect.width
                            anchors.right: convolveEimage.right
                            anchors.top: convolveEimage.bottom

                            Text {
                                id: rightArcMinBottom
                                objectName: "rightArcMinBottom"
                                anchors.horizontalCenter: parent.right
                                anchors.top: parent.top
                                anchors.topMargin: root.__ArcMinMargin
                                text: Rules.arcminText(-root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: leftArcMinBottom
                                objectName: "leftArcMinBottom"
                                x: parent.height
                                y: root.__ArcMinMargin
                                horizontalAlignment: Text.AlignHCenter
                                text: Rules.arcminText(root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: centerArcMinBottom
                                x: bottomAxisRect.convolveEimageWidth / 2 + parent.height
                                y: root.__ArcMinMargin
                                horizontalAlignment: Text.AlignHCenter
                                text: "0"
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: bottomArcMinTitle
                                anchors.horizontalCenter: centerArcMinBottom.horizontalCenter
                                anchors.top: centerArcMinBottom.bottom
                                horizontalAlignment: Text.AlignHCenter
                                text: "arcmin"
                                font.pixelSize: Sizes.b2FontSize
                            }
                        }
                    }
                }
            }

            Item {
                id: perfectEyeBlock
                objectName: "perfectEyeBlock"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 200
                Layout.preferredHeight: 200
                Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter

                Text {
                    id: perfectEyeText
                    anchors.top: parent.top
                    anchors.left: convolvePerfectEyeContainer.left
                    text: HvLanguage.translatedText.DetailedResults.PerfectEye
                    font.pixelSize: Sizes.b1FontSize
                    color: Colors.darkGray
                    verticalAlignment: Text.AlignVCenter
                }

                Item {
                    id: convolvePerfectEyeContainer
                    width: parent.width
                    height: parent.height - perfectEyeText.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom

                    Item {
                        id: imagePlusAxisPerfectEyeContainer
                        anchors.fill: parent

                        Rectangle {
                            id: psfImageWithBorder
                            objectName: "psfImageWithBorder"
                            readonly property real side: Math.min(imagePlusAxisPerfectEyeContainer.width - leftAxisPSFRect.width,
                                                                  imagePlusAxisPerfectEyeContainer.height - bottomAxisPSFRect.height)
                            width: side
                            height: side
                            anchors.centerIn: parent
                            border.width: 0
                            border.color: Colors.slateGray

                            Image {
                                id: psfimage2
                                width: parent.width - 2 * parent.border.width
                                height: parent.height - 2 * parent.border.width
                                anchors.centerIn: parent
                                source: "qrc:/assets/images/LetterConvPerfectEye.png"
                                fillMode: Image.PreserveAspectFit
                                sourceSize.width: 300
                                sourceSize.height: 300
                                antialiasing: true
                                cache: false
                                visible: true
                            }
                        }

                        Item {
                            id: leftAxisPSFRect
                            width: 25
                            height: psfimage2.height
                            anchors.right: psfImageWithBorder.left
                            anchors.verticalCenter: psfImageWithBorder.verticalCenter

                            Text {
                                id: topArcMinPSFLeft
                                objectName: "topArcMinPSFLeft"
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.top: parent.top
                                text: Rules.arcminText(-root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: centerArcMinPSFLeft
                                width: 10
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.verticalCenter: parent.verticalCenter
                                text: "0"
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: bottomArcMinPSFLeft
                                objectName: "bottomArcMinPSFLeft"
                                anchors.right: parent.right
                                anchors.rightMargin: root.__ArcMinMargin
                                anchors.bottom: parent.bottom
                                text: Rules.arcminText(root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: leftArcMinPSFTitle
                                // Turned upright, centred 4 px from the left edge.
                                x: 4 - width / 2
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignHCenter
                                rotation: -90
                                text: "arcmin"
                                font.pixelSize: Sizes.b2FontSize
                            }
                        }

                        Item {
                            id: bottomAxisPSFRect
                            property int psfImageWidth: Math.trunc(psfImageWithBorder.width)
                            width: psfImageWithBorder.width + leftAxisPSFRect.width
                            height: 25
                            anchors.right: psfImageWithBorder.right
                            anchors.top: psfImageWithBorder.bottom

                            Text {
                                id: rightArcPSFMinBottom
                                objectName: "rightArcPSFMinBottom"
                                anchors.horizontalCenter: parent.right
                                anchors.top: parent.top
                                anchors.topMargin: root.__ArcMinMargin
                                text: Rules.arcminText(-root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: leftArcMinPSFBottom
                                objectName: "leftArcMinPSFBottom"
                                x: parent.height
                                y: root.__ArcMinMargin
                                horizontalAlignment: Text.AlignHCenter
                                text: Rules.arcminText(root.arcminValue)
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: centerArcMinPSFBottom
                                x: bottomAxisPSFRect.psfImageWidth / 2 + parent.height
                                y: root.__ArcMinMargin
                                horizontalAlignment: Text.AlignHCenter
                                text: "0"
                                font.pixelSize: Sizes.b2FontSize
                            }
                            Text {
                                id: bottomArcMinPSFTitle
                                anchors.horizontalCenter: centerArcMinPSFBottom.horizontalCenter
                                anchors.top: centerArcMinPSFBottom.bottom
                                horizontalAlignment: Text.AlignHCenter
                                text: "arcmin"
                                font.pixelSize: Sizes.b2FontSize
                            }
                        }
                    }
                }
            }

            Image {
                id: buttonPopUp
                objectName: "buttonPopUp"
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                Layout.alignment: Qt.AlignRight | Qt.AlignBottom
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
    }

    // --- upper layer: the selected pane and the click areas -----------------------------------

    Flickable {
        id: foregroundFlick
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        objectName: "foregroundFlick"
        x: 0
        y: retinalImageQualitytitleText.height + 7
        width: root.width
        height: root.__foregroundHeight + 10
        contentWidth: foregroundTabBar.width
        clip: true
        interactive: true
        flickableDirection: Flickable.HorizontalFlick
        onContentXChanged: {
            if (Math.abs(foregroundFlick.contentX - backgroundFlick.contentX) > 1)
                backgroundFlick.contentX = foregroundFlick.contentX
        }

        Item {
            id: foregroundTabBar
            // The tabs span 10 to 640, like the faces; the Repeater itself stands at 0.
            width: childrenRect.x + childrenRect.width
            height: root.__foregroundHeight

            Repeater {
                id: foregroundTabs
                model: [
                    { "name": "UncCorr", "table": "DetailedResults", "text": "Uncorrected" },
                    { "name": "AutoCorr", "table": "DetailedResults", "text": "Autorefraction" },
                    { "name": "SubCorr", "table": "DetailedResults", "text": "Subjective" },
                    { "name": "GlassCorr", "table": "PatientRecord", "text": "CurrentGlasses" }
                ]

                Item {
                    id: tab
                    required property int index
                    required property var modelData
                    readonly property bool available: index === 2 ? root.subjectiveGlassesAvailable
                                                    : index === 3 ? root.currentGlassesAvailable : true
                    readonly property bool selected: [root.__uncorrectedVisible, root.__autorefractionVisible,
                                                      root.__subjectiveVisible, root.__currentGlassesVisible][index]
                    x: root.__TabBarleftMargin + index * (root.__tabWidth + root.__TabBarleftMargin)
                    width: root.__tabWidth
                    height: foregroundTabBar.height

                    Pane {
                        id: pane
                        objectName: "foreground" + tab.modelData.name + "Rect"
                        property int radius: root.__TabBarRadius
                        anchors.fill: parent
                        padding: 0
                        visible: tab.selected
                        Material.elevation: 4
                        Material.background: Colors.darkGray
                        background: Rectangle {
                            color: pane.Material.backgroundColor
                            radius: pane.radius
                            layer.enabled: pane.enabled && pane.Material.elevation > 0
                            layer.effect: ElevationEffect {
                                elevation: pane.Material.elevation
                            }
                        }
                        TabLabel {
                            objectName: "foreground" + tab.modelData.name + "Text"
                            font.pixelSize: root.__tabLabelSize
                    text: root.__tabLabels[tab.index]
                            color: tab.available ? Colors.hvWhite : Colors.lightGray
                        }
                    }

                    MouseArea {
                        id: tabArea
                        objectName: "foreground" + tab.modelData.name + "MouseArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: tab.available ? Qt.PointingHandCursor : Qt.ForbiddenCursor
                        onClicked: {
                            if (tab.available && !tab.selected)
                                root.__select(tab.index)
                        }
                    }

                    // What the tab's look means: its whole name, and for a white tab what it waits for.
                    ToolTip {
                        id: tabTip
                        objectName: "foreground" + tab.modelData.name + "ToolTip"
                        readonly property string tipText: root.__tabTip(tab.index, tab.available)
                        visible: tabArea.containsMouse
                        delay: 400
                        timeout: 5000
                        contentItem: Text {
                            text: tabTip.tipText
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: Sizes.b3FontSize
                            color: Colors.slateGray
                        }
                        background: Rectangle {
                            color: Colors.backgroundGray
                            border.color: Colors.darkGray
                            border.width: 1
                            radius: 10
                        }
                    }
                }
            }
        }
    }

    ScrollBar {
        id: backgroundScrollBar
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        objectName: "backgroundScrollBar"
        x: 0
        y: foregroundFlick.y - height
        width: root.width
        height: 5
        orientation: Qt.Horizontal
        size: foregroundFlick.width / foregroundFlick.contentWidth
        position: foregroundFlick.contentX / foregroundFlick.contentWidth
        policy: ScrollBar.AlwaysOn
        visible: foregroundFlick.contentWidth > root.width
        onPositionChanged: {
            if (!active)
                return
            backgroundFlick.contentX = position * backgroundFlick.contentWidth
            foregroundFlick.contentX = position * foregroundFlick.contentWidth
        }
    }
}
