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
    required property string date
    required property string serialNumber
    required property string studyID
    required property var textColor
    required property bool checked
    required property bool anyChecked
    required property string patientName
    required property bool patientsRecordsActive
    required property bool popUp
    required property bool screeningEnabled
    required property bool screeningPassed

    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    property int sizeText3: Rules.sizeText3(__large)
    property int sizeText4: Rules.sizeText4(__large)

    signal clicked
    signal checkClicked(int modifiers)
    signal longPressed

    readonly property real __itemHeight: 45
    readonly property real __iconHeight: __itemHeight * 0.7
    readonly property real __checkHeight: __itemHeight * 0.35
    readonly property real __columnWidth: Math.max(0, width - (popUp ? 0 : __iconHeight))
                                          / Rules.columnCount(patientsRecordsActive || popUp, screeningEnabled)
    readonly property bool __android: ViewportStore.platformOs === "android"
    // A desktop row shows its box at all times, so that ticking can be found without hovering;
    // on a touch screen the boxes appear once a long press has ticked the first row.
    readonly property bool __boxShown: !__android || anyChecked
    readonly property int __dateLimit: screeningEnabled ? sizeText4 : (patientsRecordsActive ? sizeText3 : sizeText4)
    readonly property int __nameLimit: screeningEnabled ? sizeText4 : sizeText3

    function startRipple() {
        ripple.visible = true
        ripple.width = 1.2 * root.width
    }

    function stopRipple() {
        ripple.visible = false
        ripple.width = 0
    }

    // What a press or a hover left on the row, cleared when a list reuses it for another.
    function reset() {
        stopRipple()
        for (const cell of [serialCell, patientStudyCell, deviceIdCell, screeningCell, nameCell, dateCell,
                            resultStudyCell])
            cell.closeTip()
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    color: hover.hovered && !__android ? Colors.fadeGray : "transparent"

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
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
            visible: !root.patientsRecordsActive && !root.screeningEnabled
            width: visible ? root.__columnWidth : 0
            componentText: root.serialNumber
            elideMode: Text.ElideLeft
            tooltipText: root.serialNumber
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
        }
        RecordComponent {
            id: patientStudyCell
            objectName: "patientStudyCell"
            visible: root.patientsRecordsActive
            width: visible ? root.__columnWidth : 0
            componentText: root.studyID
            tooltipText: root.studyID
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
        }
        RecordComponent {
            id: deviceIdCell
            objectName: "deviceIdCell"
            visible: !root.patientsRecordsActive
            width: visible ? root.__columnWidth : 0
            componentText: Rules.deviceIdText(root.patientId)
            tooltipText: Rules.deviceIdText(root.patientId)
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
        }
        RecordComponent {
            id: screeningCell
            objectName: "screeningCell"
            visible: root.screeningEnabled
            width: visible ? root.__columnWidth : 0
            componentText: ""
            tooltipText: root.screeningPassed ? HvLanguage.translatedText.Screening.Pass
                                              : HvLanguage.translatedText.Screening.Fail
            textColor: root.textColor
            screeningEnabled: root.screeningEnabled
            screeningPassed: root.screeningPassed
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()

            // Only this cell has an icon: the text cells make none.
            Image {
                id: screeningIcon
                objectName: "screeningIcon"
                visible: root.screeningEnabled
                width: screeningCell.height * 0.8
                height: width
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Sizes.devIconHeight
                sourceSize.height: Sizes.devIconHeight
                source: !root.screeningEnabled ? ""
                        : screeningCell.screeningPassed ? "qrc:/assets/images/ScreenPassLightGray.svg"
                                                        : "qrc:/assets/images/ScreenFailOrange.svg"
            }
        }
        RecordComponent {
            id: nameCell
            objectName: "nameCell"
            visible: root.patientsRecordsActive
            width: visible ? root.__columnWidth : 0
            componentText: root.patientName
            tooltipText: root.patientName
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
        }
        RecordComponent {
            id: dateCell
            objectName: "dateCell"
            width: root.__columnWidth
            componentText: root.date
            tooltipText: root.date
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
        }
        RecordComponent {
            id: resultStudyCell
            objectName: "resultStudyCell"
            visible: !root.patientsRecordsActive && !root.popUp
            width: visible ? root.__columnWidth : 0
            componentText: root.studyID
            tooltipText: root.studyID
            textColor: root.textColor
            onClicked: root.clicked()
            onLongPressed: root.longPressed()
            onPressed: root.startRipple()
            onReleased: root.stopRipple()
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
