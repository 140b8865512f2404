import QtQuick
import QtQuick.Shapes
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../../../../global"
import "../ResultRows.js" as Rows

// One result series on the timeline: the date marker on the bar, the right-eye cards above
// it and the left-eye cards below, each row joined to the marker by a pointer triangle. An eye
// without valid results shows an empty card; in the patient context the marker unlinks the
// series. The group lays out and forwards; it computes nothing on the results.
Rectangle {
    id: dateTest
    objectName: "dateTest"

    required property string headerSelected
    // The series' result lists: list models, or the controller's ResultListModel (count, get).
    required property var rightResults
    required property var leftResults
    required property string date
    required property bool newShadow
    required property bool keratometry
    required property bool keratometryMm
    required property int nRightTests
    required property int nLeftTests
    required property int eyeNotation
    required property int patientAge
    required property bool screeningEnabled
    // The failed measurements of each eye (plain objects), shown after the results as cards
    // without values.
    property var rightFailed: []
    property var leftFailed: []
    // The rows of the result lists as plain objects, when the host has them: a card reads its
    // row from them without copying it out of the list.
    property var rightRows: null
    property var leftRows: null
    readonly property int __rightCards: Rows.cardCount(nRightTests, rightFailed)
    readonly property int __leftCards: Rows.cardCount(nLeftTests, leftFailed)

    signal detailedResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)
    signal screeningResultBtnPressed(string eye, int test, string date, string patientId, string serialNumber, string resetIndex)
    // With the series of the group's cards, so the host unlinks exactly this one.
    signal unassignResultBtnPressed(string date, string patientId, string serialNumber, string resetIndex)

    readonly property int __viewWidth: Sizes.resultCardWidth + 15
    readonly property int __viewHeight: (keratometry ? Sizes.resultCardKeratometryHeight : Sizes.resultCardHeight) + 60
    readonly property int __viewSpacing: -5
    readonly property int __cardXOffset: 50
    readonly property int __viewXOffset: 15
    property bool __folded: true
    // The part of the group its host's view shows, in the group's coordinates: a card is made
    // once it comes into it, and stays. Without a host's view every card is made.
    property real viewLeft: -Infinity
    property real viewRight: Infinity
    readonly property bool __interactiveOD: viewOD.width < __viewWidth * __rightCards + viewOD.spacing * (__rightCards - 1)
    readonly property bool __interactiveOS: viewOS.width < __viewWidth * __leftCards + viewOS.spacing * (__leftCards - 1)
    readonly property bool __canUnassign: headerSelected === "Patients" && (nLeftTests !== 0 || nRightTests !== 0)

    // A time line placed by offsets from its left end: it keeps its sides in a right-to-left
    // language, as the maps and charts do.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    color: "transparent"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

    onNewShadowChanged: __firstCards()
    on__InteractiveODChanged: if (!__interactiveOD) viewOD.currentIndex = 0
    on__InteractiveOSChanged: if (!__interactiveOS) viewOS.currentIndex = 0

    function __firstCards() {
        viewOS.currentIndex = 0
        viewOD.currentIndex = 0
    }

    // Values of a row as the card's typed properties take them.
    function __int(value, fallback) {
        const n = Rows.toNumber(value)
        return isFinite(n) ? Math.trunc(n) : fallback
    }

    function __text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    Item {
        id: unassignResultBtnContainer
        objectName: "unassignResultBtnContainer"
        x: 65
        y: 0
        width: dateTest.height
        height: dateTest.height

        Button {
            id: unassignResultBtn
            objectName: "unassignResultBtn"
            anchors.centerIn: parent
            width: Sizes.devIconHeight * 0.4
            height: width
            padding: 0
            hoverEnabled: false
            Material.elevation: 0
            background: Rectangle {
                color: "transparent"
                HoverHandler {
                    id: unassignHover
                    cursorShape: dateTest.__canUnassign ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onHoveredChanged: {
                        if (hovered && dateTest.__canUnassign)
                            unassignToolTip.open()
                        else
                            unassignToolTip.close()
                    }
                }
            }
            contentItem: Item {
                Image {
                    objectName: "dateMarker"
                    anchors.centerIn: parent
                    width: Sizes.devIconHeight * 0.3
                    height: width
                    sourceSize: Qt.size(width, height)
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/DateButtonOrange.svg"
                    opacity: unassignResultBtn.down ? 0.6 : 1
                }
                Image {
                    objectName: "unassignIcon"
                    anchors.centerIn: parent
                    width: Sizes.devIconHeight * 0.3
                    height: width
                    sourceSize: Qt.size(width, height)
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/UnassignOrange.svg"
                    opacity: unassignResultBtn.down ? 0.6 : 1
                    visible: dateTest.__canUnassign
                }
            }
            onClicked: {
                if (dateTest.__canUnassign) {
                    const rows = dateTest.rightResults.count > 0 ? dateTest.rightResults : dateTest.leftResults
                    const row = rows.get(0)
                    dateTest.unassignResultBtnPressed(dateTest.date, dateTest.__text(row.patientId),
                                                      dateTest.__text(row.serialNumber), dateTest.__text(row.resetIndex))
                }
            }

            ToolTip {
                id: unassignToolTip
                objectName: "unassignToolTip"
                delay: 400
                timeout: 5000
                contentItem: Text {
                    text: HvLanguage.translatedText.PatientRecord.UnassignRecord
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
    }

    Text {
        id: dateText
        objectName: "dateText"
        anchors.left: unassignResultBtnContainer.right
        anchors.leftMargin: 10
        anchors.top: unassignResultBtnContainer.top
        anchors.bottom: unassignResultBtnContainer.bottom
        verticalAlignment: Text.AlignVCenter
        text: Rows.dateText(dateTest.date)
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: true
        color: Colors.hvWhite
    }

    // Pointer triangles from the cards to the marker: base at the cards, tip on the bar.
    Item {
        id: odRect
        objectName: "odRect"
        width: unassignResultBtnContainer.width
        height: 2 * unassignResultBtnContainer.height
        anchors.horizontalCenter: unassignResultBtnContainer.horizontalCenter
        anchors.bottom: dateTest.top

        Shape {
            anchors.fill: parent
            ShapePath {
                fillColor: Colors.hvWhite
                strokeColor: "transparent"
                strokeWidth: 2
                startX: odRect.width / 2
                startY: odRect.height
                PathLine { x: 0; y: 0 }
                PathLine { x: odRect.width; y: 0 }
                PathLine { x: odRect.width / 2; y: odRect.height }
            }
        }
    }

    Item {
        id: osRect
        objectName: "osRect"
        width: unassignResultBtnContainer.width
        height: 2 * unassignResultBtnContainer.height
        anchors.horizontalCenter: unassignResultBtnContainer.horizontalCenter
        anchors.top: dateTest.bottom

        Shape {
            anchors.fill: parent
            ShapePath {
                fillColor: Colors.hvWhite
                strokeColor: "transparent"
                strokeWidth: 2
                startX: osRect.width / 2
                startY: 0
                PathLine { x: 0; y: osRect.height }
                PathLine { x: osRect.width; y: osRect.height }
                PathLine { x: osRect.width / 2; y: 0 }
            }
        }
    }

    Component {
        id: emptyCard
        Pane {
            objectName: "emptyCard"
            width: Sizes.resultCardWidth
            contentWidth: availableWidth
            contentHeight: Sizes.resultCardHeight
            Material.elevation: 2
            background: Rectangle {
                color: Colors.hvWhite
                radius: 20
                layer.enabled: parent && parent.enabled && parent.Material.elevation > 0
                layer.effect: ElevationEffect {
                    elevation: 2
                }
            }
            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                text: HvLanguage.translatedText.PatientRecord.NoTest
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                color: Colors.darkGray
            }
        }
    }

    Loader {
        id: emptyCardOD
        objectName: "emptyCardOD"
        sourceComponent: emptyCard
        visible: dateTest.__rightCards === 0
        x: odRect.x - dateTest.__cardXOffset
        anchors.bottom: odRect.top
    }

    Loader {
        id: emptyCardOS
        objectName: "emptyCardOS"
        sourceComponent: emptyCard
        visible: dateTest.__leftCards === 0
        x: osRect.x - dateTest.__cardXOffset
        anchors.top: osRect.bottom
    }

    // The card area, drawn over the marker, the triangles and the empty cards.
    Item {
        id: cardArea
        objectName: "cardArea"
        x: 0
        width: dateTest.width
        height: dateTest.keratometry ? Sizes.testResultsWidgetKeratometryHeight : Sizes.testResultsWidgetHeight
        anchors.verticalCenter: dateTest.verticalCenter

        component Carousel: ListView {
            id: carousel
            required property string eye
            required property int nTests
            required property var results
            required property var failed
            required property var rows
            readonly property int __good: results ? results.count : 0
            readonly property bool __shared: results !== null && results !== undefined && typeof results.row === "function"
            // With the controller's list, what makes every slot take its row again: another list,
            // other failed measurements or a reset. A row moved by an insertion or removal is the
            // row it was, and a changed one is taken on its dataChanged.
            property int __generation: 0

            width: cardArea.width + dateTest.__viewXOffset
            height: dateTest.__viewHeight
            orientation: ListView.Horizontal
            layoutDirection: Qt.LeftToRight
            spacing: dateTest.__viewSpacing
            clip: true
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: dateTest.__viewWidth
            boundsBehavior: Flickable.StopAtBounds
            // A card a new result pushes past the end stays until the group has grown to it.
            cacheBuffer: dateTest.__viewWidth
            // One row per card, the results' then the failed ones', following the results'
            // inserts, moves and removals: a result that comes or goes makes or drops its own
            // card and the others stay. Another list keeps the cards too, which read its rows.
            model: ListModel { id: slots }
            // Whether a result came since the view was filled (a plain object: a slot reads it
            // once, as it is made, and nothing follows its change).
            readonly property var __made: ({ "inserted": false })
            function __fit() {
                const wanted = (results ? results.count : 0) + failed.length
                while (slots.count < wanted)
                    slots.append({})
                if (slots.count > wanted)
                    slots.remove(wanted, slots.count - wanted)
            }
            onResultsChanged: {
                __fit()
                ++__generation
            }
            onFailedChanged: {
                __fit()
                ++__generation
            }
            Component.onCompleted: __fit()
            Connections {
                target: carousel.results
                function onRowsInserted(parent, first, last) {
                    carousel.__made.inserted = true
                    for (let i = first; i <= last; ++i)
                        slots.insert(i, {})
                }
                function onRowsRemoved(parent, first, last) {
                    slots.remove(first, last - first + 1)
                }
                function onRowsMoved(parent, first, last, destination, row) {
                    slots.move(first, row > first ? row - (last - first + 1) : row, last - first + 1)
                }
                function onModelReset() {
                    carousel.__fit()
                    ++carousel.__generation
                }
                // The slots of changed results take their rows anew: a row read from a list model
                // follows its roles, one read from the controller's list is its values when read.
                function onDataChanged(topLeft, bottomRight) {
                    for (let i = topLeft.row; i <= bottomRight.row; ++i) {
                        const item = carousel.itemAtIndex(i)
                        if (item)
                            item.__take()
                    }
                }
            }

            // Again once the view has placed its items: a strictly kept range would otherwise
            // take the index back to the card left under it.
            onCountChanged: {
                dateTest.__firstCards()
                firstCardsLater.restart()
            }

            // Once more after the event: a timer of the group, so a group destroyed meanwhile
            // (its page replaced) runs nothing.
            Timer {
                id: firstCardsLater
                interval: 0
                onTriggered: {
                    // Cleared first: an index that stays 0 leaves the view where a result
                    // inserted before its first card pushed it, the new card out of sight. (Its
                    // positionViewAtBeginning() crashed the page at times, a list view freed
                    // under a size binding.)
                    carousel.currentIndex = -1
                    dateTest.__firstCards()
                }
            }

            delegate: Component {
                Rectangle {
                    id: slot
                    required property int index
                    // The list's count read as it is: a slot moved by a new row would otherwise
                    // compare with the count before it, and its card would turn into a failed one.
                    readonly property bool __failed: index >= (carousel.results ? carousel.results.count : 0)
                    // Read as they are, not through bindings that may not have followed a change yet.
                    function __goodNow() {
                        return carousel.results ? carousel.results.count : 0
                    }
                    // The controller's list hands one object a row for as long as the row stays;
                    // a list model's get answers a new one at every read.
                    function __rowNow() {
                        const good = __goodNow()
                        return index >= good ? (carousel.failed[index - good] || ({}))
                                             : Array.isArray(carousel.rows) ? (carousel.rows[index] || ({}))
                                             : carousel.__shared ? (carousel.results.row(index) || ({}))
                                                                 : Rows.rowObject(carousel.results, index)
                    }
                    // Whether the rows are those of the list: not while the list has taken a change
                    // its rows have not yet, when the slot's index points into the rows before it.
                    function __inStep() {
                        return !Array.isArray(carousel.rows) || carousel.rows.length === __goodNow()
                    }
                    // What the row depends on (with the controller's list, the carousel's
                    // generation): a change takes the row anew.
                    readonly property var __bound: carousel.__shared ? carousel.__generation : __rowNow()
                    readonly property bool __current: __inStep()
                    // The row the card shows, taken only when it is another one: a var property
                    // notifies on every write, and a result that stays (moved by a new one, or
                    // its list refilled around it) would have its card read all its values anew.
                    property var row: carousel.__shared ? __rowNow() : __bound
                    function __take() {
                        if (__inStep()) {
                            const next = __rowNow()
                            if (next !== row)
                                row = next
                        }
                    }
                    on__BoundChanged: __take()
                    on__CurrentChanged: __take()
                    // Where the slot stands in the group: the view places its slots one after
                    // the other, each as wide.
                    readonly property real __left: cardArea.x + carousel.x - carousel.contentX
                                                   + index * (dateTest.__viewWidth + carousel.spacing)
                    readonly property bool __inView: __left < dateTest.viewRight
                                                     && __left + width > dateTest.viewLeft
                    property bool __made: false
                    // A slot made for a result that came later makes its card in the background,
                    // so the new result's turn of the event loop does not also build a card; the
                    // cards of the first fill and those scrolled into view are made at once.
                    readonly property bool __late: carousel.__made.inserted
                    on__InViewChanged: if (__inView) __made = true
                    Component.onCompleted: {
                        row = carousel.__shared ? __rowNow() : __bound
                        __made = __inView
                    }

                    width: dateTest.__viewWidth
                    height: dateTest.__viewHeight
                    color: "transparent"

                    Loader {
                        objectName: "cardLoader"
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        active: slot.__inView || slot.__made
                        asynchronous: slot.__late
                        sourceComponent: slot.__failed ? failedCardComponent : cardComponent
                    }

                    Component {
                        id: failedCardComponent
                        Pane {
                            objectName: "failedCard"
                            width: Sizes.resultCardWidth
                            contentWidth: availableWidth
                            contentHeight: dateTest.keratometry ? Sizes.resultCardKeratometryHeight : Sizes.resultCardHeight
                            Material.elevation: 2
                            background: Rectangle {
                                color: Colors.hvWhite
                                radius: 20
                                layer.enabled: parent && parent.enabled && parent.Material.elevation > 0
                                layer.effect: ElevationEffect {
                                    elevation: 2
                                }
                            }
                            Item {
                                width: parent.width
                                height: 40
                                Text {
                                    objectName: "failedCardTitle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Rows.eyeLabel(carousel.eye, dateTest.eyeNotation, HvLanguage.translatedText)
                                    textFormat: Text.PlainText
                                    font.pixelSize: Sizes.b3FontSize
                                    font.family: Sizes.fontBold.font.family
                                    font.bold: true
                                    color: Colors.darkGray
                                }
                                Text {
                                    objectName: "failedCardTime"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Rows.timeText(slot.row.dateTime)
                                    textFormat: Text.PlainText
                                    font.pixelSize: Sizes.b3FontSize
                                    color: Colors.darkGray
                                }
                            }
                            Text {
                                objectName: "failedCardText"
                                anchors.fill: parent
                                anchors.topMargin: 40
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                wrapMode: Text.WordWrap
                                text: HvLanguage.translatedText.PatientRecord.FailedMeasurement
                                textFormat: Text.PlainText
                                font.pixelSize: Sizes.b2FontSize
                                color: Colors.hvOrange
                            }
                        }
                    }

                    Component {
                        id: cardComponent
                        ResultsCard {
                            resultRow: slot.row
                            headerSelected: dateTest.headerSelected
                            date: dateTest.__text(slot.row.dateTime)
                            test: dateTest.__int(slot.row.goodResultNumber, 0)
                            eye: carousel.eye
                            eyeNotation: dateTest.eyeNotation
                            nTests: carousel.nTests
                            s: Rows.toNumber(slot.row.s)
                            c: Rows.toNumber(slot.row.c)
                            se: Rows.toNumber(slot.row.se)
                            a: Rows.toNumber(slot.row.a)
                            kErrorType: dateTest.__int(slot.row.kErrorType, 0)
                            k1Mm: Rows.toNumber(slot.row.k1Mm)
                            k2Mm: Rows.toNumber(slot.row.k2Mm)
                            k1Diopter: Rows.toNumber(slot.row.k1Diopter)
                            k2Diopter: Rows.toNumber(slot.row.k2Diopter)
                            k1Axis: Rows.toNumber(slot.row.k1Axis)
                            k2Axis: Rows.toNumber(slot.row.k2Axis)
                            kAvgDiopter: Rows.toNumber(slot.row.kAvgDiopter)
                            kAvgMm: Rows.toNumber(slot.row.kAvgMm)
                            kCylDiopter: Rows.toNumber(slot.row.kCylDiopter)
                            kCylAxis: Rows.toNumber(slot.row.kCylAxis)
                            kPupilSize: Rows.toNumber(slot.row.kPupilSize)
                            measureMode: dateTest.__int(slot.row.measureMode, 0)
                            folded: dateTest.__folded
                            keratometry: dateTest.keratometry
                            keratometryMm: dateTest.keratometryMm
                            softwareVersion: dateTest.__text(slot.row.softwareVersion)
                            patientId: dateTest.__text(slot.row.patientId)
                            serialNumber: dateTest.__text(slot.row.serialNumber)
                            resetIndex: dateTest.__text(slot.row.resetIndex)
                            screeningEnabled: dateTest.screeningEnabled
                            screeningAvailable: slot.row.screeningAvailable === true
                            patientAge: dateTest.patientAge
                            isFoggingResult: slot.row.isFoggingResult === true
                            onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) =>
                                dateTest.detailedResultBtnPressed(eye, test, date, patientId, serialNumber, resetIndex)
                            onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) =>
                                dateTest.screeningResultBtnPressed(eye, test, date, patientId, serialNumber, resetIndex)
                        }
                    }
                }
            }
        }

        Carousel {
            id: viewOD
            objectName: "viewOD"
            eye: "OD"
            nTests: dateTest.nRightTests
            results: dateTest.rightResults
            rows: dateTest.rightRows
            failed: Array.isArray(dateTest.rightFailed) ? dateTest.rightFailed : []
            anchors.top: cardArea.top
            x: odRect.x - dateTest.__cardXOffset - dateTest.__viewXOffset
            interactive: dateTest.__interactiveOD
        }

        Carousel {
            id: viewOS
            objectName: "viewOS"
            eye: "OS"
            nTests: dateTest.nLeftTests
            results: dateTest.leftResults
            rows: dateTest.leftRows
            failed: Array.isArray(dateTest.leftFailed) ? dateTest.leftFailed : []
            anchors.bottom: cardArea.bottom
            x: osRect.x - dateTest.__cardXOffset - dateTest.__viewXOffset
            interactive: dateTest.__interactiveOS
        }

        PageIndicator {
            id: pageIndicatorOD
            objectName: "pageIndicatorOD"
            visible: dateTest.__interactiveOD
            interactive: false
            // Its dots only while it shows: a count that changes re-creates all of them.
            count: dateTest.__interactiveOD ? viewOD.count : 0
            currentIndex: viewOD.currentIndex
            anchors.horizontalCenter: viewOD.horizontalCenter
            anchors.verticalCenter: viewOD.top
        }

        PageIndicator {
            id: pageIndicatorOS
            objectName: "pageIndicatorOS"
            visible: dateTest.__interactiveOS
            interactive: false
            // Its dots only while it shows: a count that changes re-creates all of them.
            count: dateTest.__interactiveOS ? viewOS.count : 0
            currentIndex: viewOS.currentIndex
            anchors.horizontalCenter: viewOS.horizontalCenter
            anchors.verticalCenter: viewOS.bottom
        }

        NavButtons {
            id: navBtnsOD
            objectName: "navBtnsOD"
            visible: dateTest.__interactiveOD
            anchors.verticalCenter: pageIndicatorOD.verticalCenter
            onLeftPressed: if (viewOD.currentIndex > 0) viewOD.currentIndex -= 1
            onRightPressed: if (viewOD.currentIndex < viewOD.count - 1) viewOD.currentIndex += 1
        }

        NavButtons {
            id: navBtnsOS
            objectName: "navBtnsOS"
            visible: dateTest.__interactiveOS
            anchors.verticalCenter: pageIndicatorOS.verticalCenter
            onLeftPressed: if (viewOS.currentIndex > 0) viewOS.currentIndex -= 1
            onRightPressed: if (viewOS.currentIndex < viewOS.count - 1) viewOS.currentIndex += 1
        }
    }
}
