import QtQuick
import QtQuick.Controls.Material
import "../../../global"
import "TestResultsSubcomponents"
import "ResultRows.js" as Rows

// The "Test results" panel: a horizontal timeline with one date group per result series,
// right-eye cards above the bar, left-eye cards below it, the eye labels fixed at its left
// end. It keeps no data: the host hands it the ordered series, and it relays the cards'
// actions unchanged.
Item {
    id: testResultsWidget
    objectName: "testResultsWidget"

    required property string studyId
    required property string date
    required property string headerSelected
    property bool newShadow: false
    required property bool keratometry
    required property bool keratometryMm
    required property int eyeNotation
    required property var resultsGrouped
    required property int patientAge
    required property bool screeningEnabled
    // Where the values follow other display settings than the application's (the connected
    // device's own), the header says so; "" shows nothing.
    property string notationNote: ""

    signal detailedResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)
    signal screeningResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)
    // The series is named when a group's marker sent it ("" from the header's icon).
    signal unassignResultBtnPressed(string date, string patientId, string serialNumber, string resetIndex)
    signal addResultBtnClicked

    readonly property int __eyeHeaderWidth: 60
    readonly property int __eyeHeaderHeight: 30
    readonly property real __itemHeight: 45
    readonly property real __iconHeight: __itemHeight * 0.7
    readonly property bool __patientsContext: headerSelected === "Patients"
    readonly property var __series: Array.isArray(resultsGrouped) ? resultsGrouped : []
    // Where group `index` starts in the row of groups.
    function __groupOffset(series, index) {
        let x = 0
        for (let i = 0; i < index && i < series.length; ++i)
            x += Rows.groupWidth(Rows.cardCount(series[i].nRightTests, series[i].rightFailed),
                                 Rows.cardCount(series[i].nLeftTests, series[i].leftFailed), Sizes.resultCardWidth)
        return x
    }

    implicitHeight: header.height + resultsArea.height

    Item {
        id: header
        objectName: "header"
        width: parent.width
        height: Sizes.widgetHeaderHeight

        Row {
            // Anchored, so a right-to-left language moves the title to the right.
            anchors.left: parent.left
            height: parent.height
            spacing: 8

            Text {
                id: titleText
                objectName: "titleText"
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: HvLanguage.translatedText.PatientRecord.TestResults
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b1FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                color: Colors.slateGray
            }

            Item {
                id: headerIcon
                objectName: "headerIcon"
                width: testResultsWidget.__iconHeight * 0.6
                height: width
                anchors.verticalCenter: titleText.verticalCenter
                visible: testResultsWidget.__patientsContext || testResultsWidget.studyId !== ""

                Image {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width, height)
                    source: testResultsWidget.__patientsContext ? "qrc:/assets/images/AddDarkGray.svg"
                                                                : "qrc:/assets/images/UnassignDarkGray.svg"
                }

                MouseArea {
                    objectName: "headerIconArea"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    hoverEnabled: true
                    onEntered: addResultBtnToolTip.open()
                    onExited: addResultBtnToolTip.close()
                    onClicked: {
                        if (testResultsWidget.__patientsContext)
                            testResultsWidget.addResultBtnClicked()
                        else
                            testResultsWidget.unassignResultBtnPressed(testResultsWidget.date, "", "", "")
                    }
                }

                ToolTip {
                    id: addResultBtnToolTip
                    objectName: "addResultBtnToolTip"
                    delay: 400
                    timeout: 3000
                    contentItem: Text {
                        text: testResultsWidget.__patientsContext ? HvLanguage.translatedText.PatientRecord.AddResult
                                                                  : HvLanguage.translatedText.PatientRecord.UnassignRecord
                        textFormat: Text.PlainText
                        font.pixelSize: Sizes.b3FontSize
                    }
                    background: Rectangle {
                        color: Colors.backgroundGray
                        border.color: Colors.darkGray
                        radius: 10
                    }
                }
            }

            Text {
                objectName: "notationNote"
                // What the header leaves: a long text takes a second line.
                width: Math.max(0, header.width - titleText.width - (headerIcon.visible ? headerIcon.width + 8 : 0) - 8)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                visible: text !== ""
                text: testResultsWidget.notationNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: Sizes.b3FontSize
                color: Colors.slateGray
            }
        }
    }

    ScrollBar {
        id: dateScrollBar
        objectName: "dateScrollBar"
        // Runs as the time line under it does.
        LayoutMirroring.enabled: false
        anchors.top: header.bottom
        width: parent.width
        height: 5
        orientation: Qt.Horizontal
        policy: ScrollBar.AlwaysOn
        visible: dateScroll.contentWidth > dateScroll.width
        size: dateScroll.contentWidth > 0 ? dateScroll.width / dateScroll.contentWidth : 1
        position: dateScroll.contentWidth > 0 ? dateScroll.contentX / dateScroll.contentWidth : 0
        onPositionChanged: {
            if (active)
                dateScroll.contentX = position * dateScroll.contentWidth
        }
    }

    Item {
        id: resultsArea
        objectName: "resultsArea"
        // The time line keeps its sides in a right-to-left language, as the maps and charts do:
        // its groups are placed by their offsets from its left end and the eye labels stay there.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors.top: header.bottom
        anchors.topMargin: 5
        width: parent.width
        height: testResultsWidget.keratometry ? Sizes.testResultsWidgetKeratometryHeight : Sizes.testResultsWidgetHeight

        Rectangle {
            id: timeline
            objectName: "timeline"
            width: parent.width
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            color: Colors.darkGray
        }

        Flickable {
            id: dateScroll
            objectName: "dateScroll"
            anchors.fill: parent
            clip: true
            contentWidth: dateRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: dateRow.width > width

            Row {
                id: dateRow
                objectName: "dateRow"
                spacing: 0
                height: dateScroll.height

                Repeater {
                    // The positions of the groups: a model of the groups themselves would copy each
                    // one whole into its delegate, every row and list with it.
                    model: testResultsWidget.__series.map((group, position) => position)
                    delegate: Item {
                        id: slot
                        readonly property var modelData: testResultsWidget.__series[index] || ({})
                        width: Rows.groupWidth(Rows.cardCount(modelData.nRightTests, modelData.rightFailed),
                                               Rows.cardCount(modelData.nLeftTests, modelData.leftFailed),
                                               Sizes.resultCardWidth)
                        height: timeline.height
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined

                        // A group's cards are made once it comes into view: a patient with many
                        // series draws only what can be seen, the row keeps every group's width.
                        required property int index
                        readonly property real __left: testResultsWidget.__groupOffset(testResultsWidget.__series, index)
                        readonly property bool __near: __left < dateScroll.contentX + Math.max(dateScroll.width, 1)
                                                       && __left + width > dateScroll.contentX
                        // Once made, a group's cards stay.
                        property bool __seen: false
                        on__NearChanged: if (__near) __seen = true
                        Component.onCompleted: __seen = __near

                        Loader {
                            objectName: "dateTestLoader"
                            width: slot.width
                            height: slot.height
                            anchors.verticalCenter: parent.verticalCenter
                            active: slot.__seen
                            sourceComponent: Component {
                                DateTest {
                                    viewLeft: dateScroll.contentX - slot.__left
                                    viewRight: dateScroll.contentX - slot.__left + Math.max(dateScroll.width, 1)
                                    headerSelected: testResultsWidget.headerSelected
                                    date: slot.modelData.date === undefined ? "" : String(slot.modelData.date)
                                    rightResults: slot.modelData.rightResults
                                    leftResults: slot.modelData.leftResults
                                    nRightTests: slot.modelData.nRightTests
                                    nLeftTests: slot.modelData.nLeftTests
                                    rightFailed: slot.modelData.rightFailed || []
                                    leftFailed: slot.modelData.leftFailed || []
                                    rightRows: slot.modelData.__shown ? slot.modelData.__shown.rightResults : null
                                    leftRows: slot.modelData.__shown ? slot.modelData.__shown.leftResults : null
                                    // A patient may hold series of both models: each shows its own.
                                    keratometry: testResultsWidget.keratometry
                                                 && Rows.isKeratometryModel(slot.modelData.serialNumber)
                                    keratometryMm: testResultsWidget.keratometryMm
                                    eyeNotation: testResultsWidget.eyeNotation
                                    newShadow: testResultsWidget.newShadow
                                    patientAge: testResultsWidget.patientAge
                                    screeningEnabled: testResultsWidget.screeningEnabled
                                    onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) =>
                                        testResultsWidget.detailedResultBtnPressed(eye, test, date, patientId, serialNumber, resetIndex)
                                    onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) =>
                                        testResultsWidget.screeningResultBtnPressed(eye, test, date, patientId, serialNumber, resetIndex)
                                    onUnassignResultBtnPressed: (date, patientId, serialNumber, resetIndex) =>
                                        testResultsWidget.unassignResultBtnPressed(date, patientId, serialNumber, resetIndex)
                                }
                            }
                        }
                    }
                }

                // The empty panel still shows one group, under the host's date, with empty cards.
                Item {
                    objectName: "emptyGroup"
                    width: Rows.groupWidth(0, 0, Sizes.resultCardWidth)
                    height: timeline.height
                    anchors.verticalCenter: parent.verticalCenter
                    visible: testResultsWidget.__series.length === 0

                    ListModel { id: emptyRight; dynamicRoles: true }
                    ListModel { id: emptyLeft; dynamicRoles: true }

                    DateTest {
                        headerSelected: testResultsWidget.headerSelected
                        date: testResultsWidget.date
                        rightResults: emptyRight
                        leftResults: emptyLeft
                        nRightTests: 0
                        nLeftTests: 0
                        keratometry: testResultsWidget.keratometry
                        keratometryMm: testResultsWidget.keratometryMm
                        eyeNotation: testResultsWidget.eyeNotation
                        newShadow: testResultsWidget.newShadow
                        patientAge: testResultsWidget.patientAge
                        screeningEnabled: testResultsWidget.screeningEnabled
                    }
                }
            }
        }

        // The eye labels stay at the left end while the timeline scrolls.
        Item {
            id: eyeBand
            width: parent.width
            height: timeline.height
            anchors.verticalCenter: parent.verticalCenter

            Item {
                id: odLabel
                width: testResultsWidget.__eyeHeaderWidth
                height: testResultsWidget.__eyeHeaderHeight
                anchors.left: parent.left
                anchors.bottom: parent.top

                Text {
                    id: odText
                    objectName: "odText"
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: testResultsWidget.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OD
                                                              : HvLanguage.translatedText.Settings.R
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b1FontSize
                    font.family: Sizes.fontBold.font.family
                    font.bold: true
                    color: Colors.darkGray
                }
            }

            Item {
                id: osLabel
                width: testResultsWidget.__eyeHeaderWidth
                height: testResultsWidget.__eyeHeaderHeight
                anchors.left: parent.left
                anchors.top: parent.bottom

                Text {
                    id: osText
                    objectName: "osText"
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: testResultsWidget.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OS
                                                              : HvLanguage.translatedText.Settings.L
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b1FontSize
                    font.family: Sizes.fontBold.font.family
                    font.bold: true
                    color: Colors.darkGray
                }
            }
        }
    }
}
