import QtQuick
import "../../global/."
import "../../store/."
import "RecordRules.js" as Rules

// One row of the records list (or, in pop-up mode, of the add-result dialog): the cells the
// tab and the screening option call for, then the check box, over a 1-px separator. The row
// only presents; ticking is its list's answer to checkClicked and longPressed.
Rectangle {
    id: root

    required property int patientId
    // Its cell always shows it: straight to the cell's text item, without a string of the row's own.
    property alias date: dateCell.componentText
    required property string serialNumber
    required property string studyID
    required property color textColor
    required property bool checked
    required property bool anyChecked
    required property string patientName
    required property bool patientsRecordsActive
    required property bool popUp
    required property bool screeningEnabled
    required property bool screeningPassed
    // False for a patient without any result: the screening cell shows neither pass nor fail.
    property bool screeningHasOutcome: true

    signal clicked
    signal checkClicked(int modifiers)
    signal longPressed

    readonly property real __itemHeight: 45
    readonly property real __iconHeight: __itemHeight * 0.7
    readonly property real __checkHeight: __itemHeight * 0.35
    // The cells shown, by column key (Rules.columns, whose order the cells keep).
    readonly property var __shown: Rules.shownColumns(patientsRecordsActive, screeningEnabled, popUp)
    readonly property real __columnWidth: Math.max(0, width - (popUp ? 0 : __iconHeight)) / Object.keys(__shown).length
    readonly property bool __android: ViewportStore.platformOs === "android"
    // A desktop row shows its box at all times, so that ticking can be found without hovering;
    // on a touch screen the boxes appear once a long press has ticked the first row.
    readonly property bool __boxShown: !__android || anyChecked
    readonly property int __fontSize: __android ? Sizes.b2FontSize : Sizes.b1FontSize
    // The cell under the pointer, whose tip is open.
    property Item __hovered: null
    // The cell a press began in.
    property Item __pressed: null

    function startRipple() {
        ripple.visible = true
        ripple.width = 1.2 * root.width
    }

    function stopRipple() {
        ripple.visible = false
        ripple.width = 0
    }

    // What a press or a hover left on the row, cleared when a list reuses it for another. Only the
    // hovered cell's tip can be open.
    function reset() {
        if (ripple.visible)
            stopRipple()
        if (__hovered)
            __hovered.closeTip()
        __hovered = null
        __pressed = null
    }

    // The shown cell at x (the check box's column is none).
    function __cellAt(x) {
        const cell = line.childAt(x, 0)
        return cell && cell !== checkArea ? cell : null
    }

    function __release() {
        if (root.__android && __pressed) {
            __pressed.released()
            stopRipple()
        }
        __pressed = null
    }

    function __hover(cell) {
        if (cell === __hovered)
            return
        if (__hovered)
            __hovered.showTip(false)
        __hovered = cell
        if (cell)
            cell.showTip(true)
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    color: cellsArea.containsMouse && !__android ? Colors.fadeGray : "transparent"

    // The cells' pointer area: the cell under the pointer gets the press, the click and the tip.
    // Press, release and press-and-hold go on only on Android.
    MouseArea {
        id: cellsArea
        objectName: "cellsArea"
        anchors.fill: parent
        hoverEnabled: !root.__android
        cursorShape: Qt.PointingHandCursor
        onPositionChanged: mouse => root.__hover(containsMouse ? root.__cellAt(mouse.x) : null)
        onContainsMouseChanged: root.__hover(containsMouse ? root.__cellAt(mouseX) : null)
        onPressed: mouse => {
            root.__pressed = root.__cellAt(mouse.x)
            if (root.__android && root.__pressed) {
                root.__pressed.pressed()
                root.startRipple()
            }
        }
        onPressAndHold: {
            if (root.__android && root.__pressed) {
                root.__pressed.longPressed()
                root.longPressed()
            }
        }
        onReleased: root.__release()
        onCanceled: root.__release()
        onClicked: mouse => {
            const cell = root.__cellAt(mouse.x)
            if (cell) {
                cell.clicked()
                root.clicked()
            }
        }
    }

    Rectangle {
        id: ripple
        objectName: "ripple"
        visible: false
        width: 0
        height: root.height
        radius: root.height / 2
        anchors.centerIn: parent
        color: Colors.fadeGray
        Behavior on width {
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
    }

    Row {
        id: line
        anchors.fill: parent
        spacing: 0

        RecordComponent {
            id: serialCell
            objectName: "serialCell"
            shown: root.__shown.serial === true
            width: shown ? root.__columnWidth : 0
            componentText: shown ? root.serialNumber : ""
            elideMode: Text.ElideLeft
            textColor: root.textColor
            fontSize: root.__fontSize
        }
        RecordComponent {
            id: patientStudyCell
            objectName: "patientStudyCell"
            shown: root.__shown.patientStudy === true
            width: shown ? root.__columnWidth : 0
            componentText: shown ? root.studyID : ""
            textColor: root.textColor
            fontSize: root.__fontSize
        }
        RecordComponent {
            id: deviceIdCell
            objectName: "deviceIdCell"
            shown: root.__shown.deviceId === true
            width: shown ? root.__columnWidth : 0
            componentText: shown ? Rules.deviceIdText(root.patientId) : ""
            textColor: root.textColor
            fontSize: root.__fontSize
        }
        RecordComponent {
            id: screeningCell
            objectName: "screeningCell"
            shown: root.__shown.screening === true
            width: shown ? root.__columnWidth : 0
            componentText: ""
            tooltipText: !root.screeningHasOutcome ? ""
                         : root.screeningPassed ? HvLanguage.translatedText.Screening.Pass
                                                : HvLanguage.translatedText.Screening.Fail
            textColor: root.textColor
            fontSize: root.__fontSize
            screeningEnabled: root.screeningEnabled
            screeningPassed: root.screeningPassed

            // Only this cell has an icon: the text cells make none.
            Image {
                id: screeningIcon
                objectName: "screeningIcon"
                visible: root.screeningEnabled && root.screeningHasOutcome
                width: screeningCell.height * 0.8
                height: width
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Sizes.devIconHeight
                sourceSize.height: Sizes.devIconHeight
                source: !root.screeningEnabled || !root.screeningHasOutcome ? ""
                        : screeningCell.screeningPassed ? "qrc:/assets/images/ScreenPassLightGray.svg"
                                                        : "qrc:/assets/images/ScreenFailOrange.svg"
            }
        }
        RecordComponent {
            id: nameCell
            objectName: "nameCell"
            shown: root.__shown.name === true
            width: shown ? root.__columnWidth : 0
            componentText: shown ? root.patientName : ""
            textColor: root.textColor
            fontSize: root.__fontSize
        }
        RecordComponent {
            id: dateCell
            objectName: "dateCell"
            shown: root.__shown.date === true
            width: shown ? root.__columnWidth : 0
            textColor: root.textColor
            fontSize: root.__fontSize
        }
        RecordComponent {
            id: resultStudyCell
            objectName: "resultStudyCell"
            shown: root.__shown.resultStudy === true
            width: shown ? root.__columnWidth : 0
            componentText: shown ? root.studyID : ""
            textColor: root.textColor
            fontSize: root.__fontSize
        }

        Item {
            id: checkArea
            objectName: "checkArea"
            visible: !root.popUp
            width: visible ? root.__iconHeight : 0
            height: visible ? root.__iconHeight : 0

            Rectangle {
                id: checkBtn
                objectName: "checkBtn"
                width: root.__checkHeight
                height: root.__checkHeight
                anchors.centerIn: parent
                visible: root.__boxShown
                color: root.checked ? Colors.hvOrange : Colors.hvWhite
                border.width: 1
                border.color: root.checked ? "transparent" : Colors.slateGray

                Image {
                    anchors.centerIn: parent
                    width: root.__checkHeight
                    height: root.__checkHeight
                    visible: root.checked
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: root.__checkHeight
                    sourceSize.height: root.__checkHeight
                    // Asked for once ticked: most rows never show it.
                    source: root.checked ? "qrc:/assets/images/TickWhite.svg" : ""
                }
            }

            MouseArea {
                objectName: "checkMouseArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: mouse => {
                    if (checkBtn.visible)
                        root.checkClicked(mouse.modifiers)
                }
            }
        }
    }

    Rectangle {
        id: separator
        objectName: "separator"
        width: root.width
        height: 1
        anchors.bottom: parent.bottom
        color: Colors.darkGray
    }
}
