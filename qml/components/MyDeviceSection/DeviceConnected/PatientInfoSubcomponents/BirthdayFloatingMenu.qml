import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../../global"
import "../../../UI"
import "PatientFormRules.js" as Rules

// The date-of-birth menu: day, month and year boxes. It reports only when it closes: a
// complete date that exists and is not after today, or three empty texts when no box holds a
// value; anything else is dropped and the stored birthday stays.
Popup {
    id: root

    required property string day
    required property string month
    required property string year

    signal dateChanged(string newDay, string newMonth, string newYear)

    property bool __dayAccepted: false
    property bool __monthAccepted: false
    property bool __yearAccepted: false

    readonly property int __windowWidth: 300
    readonly property int __windowHeight: 300
    readonly property int __titleHeight: 90
    readonly property int __textInputSpacing: 35
    readonly property string __title: HvLanguage.translatedText.PatientRecord.DateBirth
    // The latest year a birthday can have, taken when the menu opens.
    property int __topYear: new Date().getFullYear()
    // Tests set a fixed day; otherwise the clock's.
    property var __today: null

    readonly property alias dayInput: dayText
    readonly property alias monthInput: monthText
    readonly property alias yearInput: yearText

    function __now() {
        return __today ? __today : new Date()
    }

    function getDaysInMonth(month, year) {
        return Rules.getDaysInMonth(month, year)
    }

    function updateDate() {
        const result = Rules.birthdayMenuResult([__dayAccepted, __monthAccepted, __yearAccepted], dayText.dateText,
                                                monthText.dateText, yearText.dateText, __now())
        if (result !== null)
            dateChanged(result[0], result[1], result[2])
        dayText.dateText = Qt.binding(() => root.day)
        monthText.dateText = Qt.binding(() => root.month)
        yearText.dateText = Qt.binding(() => root.year)
    }

    anchors.centerIn: Overlay.overlay
    width: __windowWidth
    height: __windowHeight
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.elevation: 24

    onAboutToShow: __topYear = __now().getFullYear()
    onVisibleChanged: {
        if (visible && day !== "" && month !== "" && year !== "") {
            __dayAccepted = true
            __monthAccepted = true
            __yearAccepted = true
        }
    }
    onClosed: updateDate()

    background: Rectangle {
        color: Colors.hvWhite
        radius: 10

        ElevationShadow {
            z: -1
            width: parent.width
            height: parent.height
            radius: parent.radius
            elevation: root.Material.elevation
        }
    }

    contentItem: Item {
        Rectangle {
            id: titleTextContainer
            color: "transparent"
            width: parent.width
            height: root.__titleHeight
            anchors.top: parent.top

            Text {
                anchors.fill: parent
                text: root.__title
                textFormat: Text.PlainText
                font.pixelSize: Sizes.h2FontSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }
        }

        Item {
            id: textInputsContainer
            width: parent.width
            anchors.top: titleTextContainer.bottom
            anchors.bottom: parent.bottom

            DateComponent {
                id: dayText
                objectName: "dayInput"
                anchors.left: parent.left
                anchors.leftMargin: root.__textInputSpacing
                placeHolder: "DD"
                dateHeader: HvLanguage.translatedText.PatientRecord.Day
                dateText: root.day
                dateValidator: IntValidator { bottom: 1; top: 31 }
                dateMaximumLength: 2
                onInputFocusChanged: focus => { if (focus) root.__dayAccepted = false }
                onEditingFinished: newDate => { root.__dayAccepted = true; dateText = newDate }
                onTabPushed: monthText.forceFocus = true
                onAcceptableInput: status => root.__dayAccepted = status
            }

            DateComponent {
                id: monthText
                objectName: "monthInput"
                anchors.horizontalCenter: parent.horizontalCenter
                placeHolder: "MM"
                dateHeader: HvLanguage.translatedText.PatientRecord.Month
                dateText: root.month
                dateValidator: IntValidator { bottom: 1; top: 12 }
                dateMaximumLength: 2
                onInputFocusChanged: focus => { if (focus) root.__monthAccepted = false }
                onEditingFinished: newDate => { root.__monthAccepted = true; dateText = newDate }
                onTabPushed: yearText.forceFocus = true
                onAcceptableInput: status => root.__monthAccepted = status
            }

            DateComponent {
                id: yearText
                objectName: "yearInput"
                anchors.right: parent.right
                anchors.rightMargin: root.__textInputSpacing
                placeHolder: "YYYY"
                dateHeader: HvLanguage.translatedText.PatientRecord.Year
                dateText: root.year
                dateValidator: IntValidator { bottom: 1900; top: root.__topYear }
                dateMaximumLength: 4
                onInputFocusChanged: focus => { if (focus) root.__yearAccepted = false }
                onEditingFinished: newDate => { root.__yearAccepted = true; dateText = newDate }
                onTabPushed: dayText.forceFocus = true
                onAcceptableInput: status => root.__yearAccepted = status
            }
        }
    }
}
