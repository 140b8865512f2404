import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../../../../global"
import "../../../UI"
import "../ResultRows.js" as Rows

// One measurement of one eye: header, refraction, keratometry or its error, and the action
// strip (detailed results, screening, copy). The card evaluates its row with the screening
// engine and draws a red border when the row fails while screening shows.
Pane {
    id: card
    objectName: "resultsCard"

    required property string headerSelected
    required property string date
    required property int test
    required property int nTests
    required property string eye
    // Numbers that may read as no number (NaN) and then show "-".
    required property real c
    required property real s
    required property real se
    required property real a
    required property int eyeNotation
    required property string softwareVersion
    required property bool keratometry
    required property bool keratometryMm
    required property bool folded
    required property int measureMode
    required property string patientId
    required property string serialNumber
    required property string resetIndex

    property int kErrorType: 0
    property real k1Mm: 0.00
    property real k2Mm: 0.00
    property real k1Diopter: 0.00
    property real k2Diopter: 0.00
    property real k1Axis: 0
    property real k2Axis: 0
    property real kAvgMm: 0.00
    property real kAvgDiopter: 0.00
    property real kCylDiopter: 0.00
    property real kCylAxis: 0
    property real kPupilSize: 0
    property bool screeningEnabled: false
    property bool screeningAvailable: false
    property bool hasActiveCategories: false
    property bool hasActiveRiskFactors: false
    property var screeningResult: undefined
    property int patientAge: 0
    property bool isFoggingResult: false
    property int radius: 20
    // The whole result row as a map of field name to value, for the screening engine.
    property var resultRow: ({})

    readonly property int __rowHeight: 20
    // A result whose record the copy refused: on the device only, never in the Log or a report.
    readonly property bool __notCopied: resultRow !== null && resultRow !== undefined && resultRow.notCopied === true
    property bool __isVersionValid: false
    readonly property bool __screeningShown: Rows.screeningShown(card)
    readonly property var __lines: Rows.cardLines(card, HvLanguage.translatedText)
    readonly property real __blockHeight: keratometry ? __rowHeight * 12.2 : __rowHeight * 4

    signal foldedUpdated(bool newFolded)
    signal detailedResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)
    signal screeningResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)

    width: Sizes.resultCardWidth
    contentWidth: availableWidth
    contentHeight: keratometry ? Sizes.resultCardKeratometryHeight : Sizes.resultCardHeight
    Material.elevation: 2
    Material.background: Colors.hvWhite

    background: Rectangle {
        objectName: "cardBackground"
        color: card.Material.backgroundColor
        radius: card.radius
        border.width: 1
        border.color: Rows.borderColor(card)
        layer.enabled: card.enabled && card.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: card.Material.elevation
        }
    }

    function __screening() {
        return typeof ZvScreening === "undefined" ? null : ZvScreening
    }

    function __readScreeningFlags() {
        const engine = __screening()
        hasActiveCategories = engine ? engine.hasActiveCategories() : false
        hasActiveRiskFactors = engine ? engine.hasActiveRiskFactors() : false
    }

    // What the screening last evaluated, so a card kept across loads evaluates a changed row only.
    property string __evaluated: ""
    function __evaluate() {
        const engine = __screening()
        if (!engine)
            return
        __evaluated = JSON.stringify([resultRow, patientAge])
        screeningResult = engine.evaluateAll(resultRow, patientAge)
    }
    onResultRowChanged: {
        if (__evaluated !== "" && JSON.stringify([resultRow, patientAge]) !== __evaluated)
            __evaluate()
    }

    function compareVersions() {
        __isVersionValid = Rows.isVersionValid(softwareVersion)
    }

    function copyToClipboard() {
        const copyEditor = copyEditorComponent.createObject(card)
        copyEditor.text = Rows.copyText(card, HvLanguage.translatedText, keraErrorMsg.text)
        copyEditor.selectAll()
        copyEditor.cut()
        copyEditor.destroy()
    }

    function requestScreening() {
        const engine = __screening()
        if (engine) {
            engine.setMeasurements(resultRow)
            engine.setPatientAge(patientAge)
        }
        screeningResultBtnPressed(eye, test, date, patientId, serialNumber, resetIndex)
    }

    Component.onCompleted: {
        __readScreeningFlags()
        __evaluate()
        compareVersions()
    }
    onPatientAgeChanged: __evaluate()

    Connections {
        target: card.__screening()
        function onConfigChanged(isShadow) {
            card.__readScreeningFlags()
            card.__evaluate()
        }
    }

    // Builds the copy text; the clipboard takes it by a cut. Made for each copy: a card that is
    // never copied has none.
    Component {
        id: copyEditorComponent
        TextEdit {
            visible: false
            textFormat: TextEdit.PlainText
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: card.foldedUpdated(!card.folded)
    }

    Item {
        id: testTextContainer
        width: parent.width
        height: 40

        readonly property var __titleParts: Rows.cardTitleParts(card.eye, card.test, card.nTests, card.eyeNotation,
                                                                 HvLanguage.translatedText)

        Text {
            id: testText
            objectName: "testText"
            // The title gives way to the time and the fogging mark beside it.
            readonly property real __room: parent.width - timeText.implicitWidth - 6
                                           - (foggingIcon.visible ? foggingIcon.width + foggingIcon.anchors.leftMargin : 0)
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, __room)
            elide: Text.ElideRight
            // Where the whole title does not fit, its word is shortened: the eye and the count stay.
            text: Rows.joinCardTitle(testTextContainer.__titleParts, titleWord.elidedText)
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b3FontSize
            font.family: Sizes.fontBold.font.family
            font.bold: true
            color: Colors.darkGray
        }

        TextMetrics {
            id: titleRest
            font: testText.font
            text: Rows.joinCardTitle(testTextContainer.__titleParts, "")
        }
        TextMetrics {
            id: titleWord
            font: testText.font
            text: testTextContainer.__titleParts.word
            elide: Qt.ElideRight
            elideWidth: Math.max(0, testText.__room - Math.ceil(titleRest.advanceWidth) - 1)
        }

        Image {
            id: foggingIcon
            objectName: "foggingIcon"
            anchors.left: testText.right
            anchors.leftMargin: 3
            anchors.verticalCenter: parent.verticalCenter
            width: 0.23 * Sizes.devIconHeight
            height: width
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.floor(width), Math.floor(height))
            source: "qrc:/assets/images/FoggingLens.png"
            visible: card.isFoggingResult
        }

        Text {
            id: timeText
            objectName: "timeText"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: Rows.timeText(card.date)
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b3FontSize
            color: Colors.darkGray
        }
    }

    Component {
        id: resultComponent
        Item {
            width: parent ? parent.width : 0
            height: card.__rowHeight
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: parent.parent ? parent.parent.key : ""
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b1FontSize
                color: Colors.darkGray
            }
            Text {
                objectName: "value"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: parent.parent ? parent.parent.value : ""
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b1FontSize
                color: Colors.darkGray
            }
        }
    }

    Item {
        id: resultsContainer
        objectName: "resultsContainer"
        anchors.top: testTextContainer.bottom
        width: parent.width
        height: card.__blockHeight

        // Lines keep their places when others hide: each stands at its own offset.
        Repeater {
            model: 4
            Loader {
                required property int index
                readonly property string key: card.__lines[index].key
                readonly property string value: card.__lines[index].value
                objectName: ["sResult", "cResult", "aResult", "seResult"][index]
                y: index * card.__rowHeight
                width: resultsContainer.width
                sourceComponent: resultComponent
            }
        }

        HorizontalSeparator {
            id: horSpacer
            objectName: "horSpacer"
            y: 4 * card.__rowHeight
            width: parent.width
            leftPadding: 0
            rightPadding: 0
            visible: card.keratometry
        }

        Repeater {
            model: 7
            Loader {
                required property int index
                readonly property string key: card.__lines[4 + index].key
                readonly property string value: card.__lines[4 + index].value
                objectName: ["k1Result", "a1Result", "k2Result", "a2Result", "kAvgDResult", "kCylDResult", "kCylAResult"][index]
                y: horSpacer.y + horSpacer.height + index * card.__rowHeight
                width: resultsContainer.width
                visible: card.keratometry && card.kErrorType === 0
                // A line that does not show is not made: most cards have no keratometry.
                active: card.keratometry && card.kErrorType === 0
                sourceComponent: resultComponent
            }
        }

        Item {
            id: keraErrorContainer
            objectName: "keraErrorContainer"
            y: horSpacer.y + horSpacer.height
            width: parent.width
            height: parent.height - y
            visible: card.keratometry && card.kErrorType !== 0

            Text {
                id: keraErrorMsg
                objectName: "keraErrorMsg"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvOrange
                // Bound, so a language chosen while the card shows reaches it.
                text: Rows.keratometryErrorText(card.kErrorType, HvLanguage.translatedText)
            }
        }
    }

    component ActionButton: Button {
        id: action
        required property url iconSource
        required property string toolTipText

        width: 0.4 * Sizes.devIconHeight
        height: width
        padding: 0
        flat: true
        hoverEnabled: false
        Material.elevation: 0
        background: Rectangle {
            color: "transparent"
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
                onHoveredChanged: hovered ? tip.open() : tip.close()
            }
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: 0.3 * Sizes.devIconHeight
                height: width
                sourceSize: Qt.size(width, height)
                fillMode: Image.PreserveAspectFit
                source: action.iconSource
                opacity: action.down ? 0.6 : 1
            }
        }
        ToolTip {
            id: tip
            objectName: "toolTip"
            delay: 400
            timeout: 5000
            contentItem: Text {
                text: action.toolTipText
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b3FontSize
                color: "black"
            }
            background: Rectangle {
                color: Colors.backgroundGray
                border.width: 1
                border.color: Colors.darkGray
                radius: 10
            }
        }
    }

    // The action strip under the results block.
    Item {
        id: actionStrip
        objectName: "actionStrip"
        anchors.top: resultsContainer.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        ActionButton {
            id: detailedResultBtn
            objectName: "detailedResultBtn"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: !card.__notCopied && Rows.showsDetailedResults(card.serialNumber, card.__isVersionValid)
            iconSource: "qrc:/assets/images/detailedresults.svg"
            toolTipText: HvLanguage.translatedText.PatientRecord.SeeDetailedResultsToolTip
            onClicked: card.detailedResultBtnPressed(card.eye, card.test, card.date, card.patientId,
                                                     card.serialNumber, card.resetIndex)
        }

        // Where the button would be: why this result has no detailed results.
        Text {
            objectName: "noDetailedResultsText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: (screeningResultBtn.visible ? screeningResultBtn.x : copyBtn.x) - 4
            visible: !detailedResultBtn.visible
            text: card.__notCopied
                  ? HvLanguage.translatedText.PatientRecord.NotCopiedUnreadable
                  : Rows.noDetailedResultsText(card.serialNumber, card.__isVersionValid, HvLanguage.translatedText.PatientRecord,
                                               screeningResultBtn.visible)
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b4FontSize
            color: card.__notCopied ? Colors.hvOrange : Colors.lightGray
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.WordWrap
        }

        ActionButton {
            id: screeningResultBtn
            objectName: "screeningResultBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            visible: card.__screeningShown
            iconSource: Rows.screeningPassed(card) ? "qrc:/assets/images/ScreenPassLightGray.svg"
                                                   : "qrc:/assets/images/ScreenFailOrange.svg"
            toolTipText: HvLanguage.translatedText.Screening.DetailsToolTip
            onClicked: card.requestScreening()
        }

        ActionButton {
            id: copyBtn
            objectName: "copyBtn"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "qrc:/assets/images/CopyOrange.svg"
            toolTipText: HvLanguage.translatedText.PatientRecord.Copy
            onClicked: card.copyToClipboard()
        }
    }
}
