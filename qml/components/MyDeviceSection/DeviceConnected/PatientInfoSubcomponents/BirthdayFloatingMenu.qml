import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../../global"
import "../../../UI"
import "../../../Messages"
import "PatientFormRules.js" as Rules

// The date-of-birth menu: day, month and year boxes. It takes the keyboard in the day box
// when it opens and moves on to the next box as each is typed full. OK, Return or a press
// outside store a complete date that exists and is not after today, or clear the birthday
// when every box is empty; any other date is refused with a word and the menu stays open.
// Escape leaves the stored birthday as it was.
Popup {
    id: root

    required property string day
    required property string month
    required property string year

    signal dateChanged(string newDay, string newMonth, string newYear)

    readonly property int __windowWidth: 300
    readonly property int __windowHeight: 360
    readonly property int __titleHeight: 90
    readonly property int __textInputSpacing: 35
    readonly property string __title: HvLanguage.translatedText.PatientRecord.DateBirth
    // Tests set a fixed day; otherwise the clock's.
    property var __today: null
    // Why the last try to store was refused ("incomplete", "impossible", "future"), or "".
    property string refusal: ""

    readonly property alias dayInput: dayText
    readonly property alias monthInput: monthText
    readonly property alias yearInput: yearText

    function __now() {
        return __today ? __today : new Date()
    }

    function getDaysInMonth(month, year) {
        return Rules.getDaysInMonth(month, year)
    }

    // The boxes' texts as the user sees them; an open box is read before it closes, which
    // would clear a text its validator does not take.
    function __entry() {
        return Rules.birthdayEntry(dayText.textInput.text, monthText.textInput.text, yearText.textInput.text, __now())
    }

    function store() {
        const entry = __entry()
        if (entry.refusal !== undefined) {
            refusal = entry.refusal
            return
        }
        for (const box of [dayText, monthText, yearText])
            box.enableTextInput(false)
        // Closed boxes hold their completed texts ("7" typed is "07").
        const parts = [dayText.textInput.text, monthText.textInput.text, yearText.textInput.text]
        refusal = ""
        close()
        dateChanged(parts[0], parts[1], parts[2])
    }

    function cancel() {
        close()
    }

    function __reset() {
        refusal = ""
        for (const box of [dayText, monthText, yearText])
            box.enableTextInput(false)
        dayText.dateText = Qt.binding(() => root.day)
        monthText.dateText = Qt.binding(() => root.month)
        yearText.dateText = Qt.binding(() => root.year)
    }

    anchors.centerIn: Overlay.overlay
    width: __windowWidth
    height: __windowHeight
    modal: true
    focus: true
    // Escape and a press outside are the menu's own: one cancels, the other stores.
    closePolicy: Popup.NoAutoClose
    Material.elevation: 24

    // The overlay reports every press while the menu shows, before the menu's own items see
    // it; a press that no item of the menu marked as its own lay beside the menu and stores.
    property bool __pressInside: false
    function __pressed() {
        const inside = __pressInside
        __pressInside = false
        if (opened && !inside)
            store()
    }
    Overlay.onPressed: Qt.callLater(__pressed)

    onAboutToShow: refusal = ""
    // The day box has the keyboard as soon as the menu shows, before its transition ends.
    onVisibleChanged: {
        if (visible)
            dayText.forceFocus = true
    }
    onClosed: __reset()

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

    contentItem: FocusScope {
        focus: true
        Keys.onReturnPressed: root.store()
        Keys.onEnterPressed: root.store()
        Keys.onEscapePressed: root.cancel()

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
                placeHolder: HvLanguage.translatedText.PatientRecord.DayPlaceholder || ""
                dateHeader: HvLanguage.translatedText.PatientRecord.Day
                dateText: root.day
                dateValidator: IntValidator { bottom: 1; top: 31 }
                dateMaximumLength: 2
                onEditingFinished: newDate => dateText = newDate
                onTabPushed: monthText.forceFocus = true
                storesOnReturn: true
                onReturnPushed: root.store()
                onFilled: monthText.forceFocus = true
                onEdited: root.refusal = ""
            }

            DateComponent {
                id: monthText
                objectName: "monthInput"
                anchors.horizontalCenter: parent.horizontalCenter
                placeHolder: HvLanguage.translatedText.PatientRecord.MonthPlaceholder || ""
                dateHeader: HvLanguage.translatedText.PatientRecord.Month
                dateText: root.month
                dateValidator: IntValidator { bottom: 1; top: 12 }
                dateMaximumLength: 2
                onEditingFinished: newDate => dateText = newDate
                onTabPushed: yearText.forceFocus = true
                storesOnReturn: true
                onReturnPushed: root.store()
                onFilled: yearText.forceFocus = true
                onEdited: root.refusal = ""
            }

            DateComponent {
                id: yearText
                objectName: "yearInput"
                anchors.right: parent.right
                anchors.rightMargin: root.__textInputSpacing
                placeHolder: HvLanguage.translatedText.PatientRecord.YearPlaceholder || ""
                dateHeader: HvLanguage.translatedText.PatientRecord.Year
                dateText: root.year
                // Any year can be typed: one after today is refused in words.
                dateValidator: IntValidator { bottom: 1900; top: 9999 }
                dateMaximumLength: 4
                onEditingFinished: newDate => dateText = newDate
                onTabPushed: dayText.forceFocus = true
                storesOnReturn: true
                onReturnPushed: root.store()
                onEdited: root.refusal = ""
            }

            Text {
                id: refusalText
                objectName: "birthdayRefusal"
                anchors.top: parent.top
                anchors.topMargin: 118
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                visible: text !== ""
                text: Rules.birthdayRefusalText(root.refusal, HvLanguage.translatedText.PatientRecord)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Sizes.b3FontSize
                color: Colors.hvError
            }

            StandardButton {
                id: okButton
                objectName: "birthdayOkBtn"
                width: 120
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                text: HvLanguage.translatedText.PatientLog.Ok
                onClicked: root.store()
            }
        }

        // Over the whole menu: marks a press as the menu's own and lets it through.
        MouseArea {
            anchors.fill: parent
            anchors.margins: -root.padding
            z: 10
            onPressed: mouse => {
                root.__pressInside = true
                mouse.accepted = false
            }
        }
    }
}
