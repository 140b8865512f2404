import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "../../global/."
import "ScreeningRules.js" as Rules
import "../../global/EntryRules.js" as Entry
import "../UI"

// One risk factor of the guideline on the category page: label and on/off switch, the age
// cut-off and the two cut-offs with their comparison. It never changes its own values: it
// reports the user's choice and shows a new value when its creator hands it over.
Item {
    id: root

    required property string id
    required property string variableKey
    required property int ageCutoffMonths
    required property real cutoffUpper
    required property real cutoffLower
    required property string comparison
    required property string unit
    required property bool isBinocular
    required property bool active
    required property bool editable
    required property int index

    signal ageCutoffMonthsUpdated(int newValue)
    signal cutoffLowerUpdated(real newValue)
    signal cutoffUpperUpdated(real newValue)
    signal comparisonUpdated(string newValue)
    signal activeUpdated(bool newValue)

    readonly property ListModel symbolsModel: ListModel {
        ListElement { text: "<" }
        ListElement { text: "≤" }
        ListElement { text: "≥" }
        ListElement { text: ">" }
    }
    readonly property bool __isObliqueAstigmatism: Rules.isObliqueId(root.id)

    readonly property int __preferredWidth: 60
    readonly property int __preferredHeight: 20
    readonly property int __rowSpacing: 20
    readonly property int __columnSpacing: 0
    readonly property int __gridSpacing: 5
    readonly property int __gridRows: 2
    readonly property int __gridColumns: 3
    readonly property int __switchWidth: 37
    readonly property int __switchHeight: 20
    readonly property int __switchRadius: 20
    readonly property int __switchRightMargin: 5
    readonly property int __switchIndicatorWidth: 16
    readonly property int __switchIndicatorHeight: 16
    readonly property int __switchIndicatorRadius: 8
    readonly property int __cutoffDecimals: __isObliqueAstigmatism ? 0 : 2

    function getRiskFactorText(text) {
        return Rules.riskFactorRowLabel(HvLanguage.translatedText.Screening, text)
    }

    function formatFallback(text) {
        return Rules.formatFallback(text)
    }

    function getCurrentIndex() {
        return Rules.comparisonIndex(comparison)
    }

    function __cutoffDisplay(value) {
        return Rules.SYMBOLS[getCurrentIndex()] + Rules.formatFixed(value, __cutoffDecimals)
    }

    // Ends an edit of a cut-off field: a complete text (a decimal comma read as the point) that
    // names another value is reported; the edit box then holds the value in the display's
    // number format. A text the field cannot read is refused with a word and the value stays.
    function __commitCutoff(field, current, report) {
        const input = field.input
        if (field.unchanged())
            return
        const text = Entry.decimalText(input.text)
        if (!Rules.isCompleteCutoff(root.id, text)) {
            field.refuse()
            return
        }
        const value = Number(Number(text).toFixed(2))
        if (value !== current)
            report(value)
        input.text = Rules.formatFixed(value, __cutoffDecimals)
    }

    // Taller when a wrapped label grows the grid.
    height: Math.max(110, rowColumn.implicitHeight)
    enabled: editable
    opacity: editable ? 1.0 : 0.6

    onComparisonChanged: {
        const i = getCurrentIndex()
        if (symbolCombo.currentIndex !== i)
            symbolCombo.currentIndex = i
    }
    onActiveChanged: enableSwitch.checked = active
    Component.onCompleted: symbolCombo.currentIndex = getCurrentIndex()

    // An in-place edit field: plain text that a click turns into an edit box.
    component ValueField: Item {
        id: field
        property alias input: editBox
        property alias display: displayText
        property string shownText: ""
        property string editText: ""
        property bool topAligned: false
        // The field takes a decimal point, and so a comma for it.
        property bool decimal: false
        property alias refusal: refusalHint
        signal finished

        // Nothing or the value it opened with: the edit ends without a word.
        function unchanged() {
            if (editBox.text !== "" && editBox.text !== editText)
                return false
            editBox.text = editText
            return true
        }

        // An entry the field cannot read: the value stays, and a word says so.
        function refuse() {
            editBox.text = editText
            refusalHint.shown = true
        }

        Layout.preferredWidth: root.__preferredWidth
        Layout.preferredHeight: root.__preferredHeight
        Layout.maximumWidth: root.__preferredWidth

        onEditTextChanged: editBox.text = editText
        Component.onCompleted: editBox.text = editText

        Text {
            id: displayText
            anchors.fill: parent
            visible: !editBox.activeFocus
            text: field.shownText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: field.topAligned ? Text.AlignTop : Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: Sizes.b2FontSize
            color: Colors.darkGray
        }
        TextInput {
            id: editBox
            anchors.fill: parent
            visible: activeFocus
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: field.topAligned ? TextInput.AlignTop : TextInput.AlignVCenter
            font.pixelSize: Sizes.b2FontSize
            color: Colors.darkGray
            selectByMouse: true
            clip: true
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            // Every character a number can hold is taken; the whole entry is read at its end.
            maximumLength: 8
            validator: RegularExpressionValidator { regularExpression: Entry.NUMBER_CHARACTERS }
            onTextEdited: {
                refusalHint.shown = false
                if (field.decimal)
                    Entry.showDecimalPoint(editBox)
            }
            Keys.onReturnPressed: focus = false
            Keys.onEnterPressed: focus = false
            onActiveFocusChanged: {
                if (!activeFocus)
                    field.finished()
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: editBox.activeFocus ? Colors.hvOrange : Colors.darkGray
        }
        MouseArea {
            anchors.fill: parent
            visible: !editBox.activeFocus && field.enabled
            cursorShape: Qt.IBeamCursor
            onClicked: {
                refusalHint.shown = false
                editBox.forceActiveFocus()
                editBox.selectAll()
            }
        }
        EntryHint {
            id: refusalHint
            objectName: "refusalHint"
            text: HvLanguage.translatedText.Messages.NumberRefused || ""
            seconds: 6
        }
    }

    ColumnLayout {
        id: rowColumn
        anchors.fill: parent
        spacing: root.__columnSpacing

        Item {
            Layout.preferredHeight: 10
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: root.__rowSpacing

            Text {
                id: label
                objectName: "riskFactorLabel"
                Layout.fillWidth: true
                text: root.getRiskFactorText(root.id)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Sizes.b1FontSize
                color: root.active ? Colors.darkGray : Colors.lightGray
            }

            Switch {
                id: enableSwitch
                objectName: "enableSwitch"
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: root.__switchRightMargin
                Layout.preferredHeight: root.__switchHeight
                checked: root.active
                padding: 0
                indicator: Rectangle {
                    x: enableSwitch.leftPadding
                    y: (enableSwitch.height - height) / 2
                    implicitWidth: root.__switchWidth
                    implicitHeight: root.__switchHeight
                    radius: root.__switchRadius
                    border.width: 0
                    color: enableSwitch.checked ? Colors.hvOrange : Colors.lightGray
                    Rectangle {
                        // The knob sits at the end edge when on: the left one when mirrored.
                        x: enableSwitch.checked !== enableSwitch.mirrored ? parent.width - width - 2 : 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.__switchIndicatorWidth
                        height: root.__switchIndicatorHeight
                        radius: root.__switchIndicatorRadius
                        color: Colors.hvWhite
                        border.width: 0
                        Behavior on x {
                            NumberAnimation { duration: 100 }
                        }
                    }
                }
                onClicked: {
                    if (!timer.running)
                        timer.start()
                }
            }
        }

        Grid {
            id: grid
            objectName: "parameterGrid"
            Layout.fillWidth: true
            rows: root.__gridRows
            columns: root.__gridColumns
            rowSpacing: root.__gridSpacing
            columnSpacing: root.__gridSpacing
            enabled: root.active
            opacity: root.editable ? (root.active ? 1.0 : 0.4) : 1.0
            // The two right columns hold one 60 px field each (with a little air); the labels of
            // the first column take the rest.
            readonly property real __narrowWidth: root.__preferredWidth + 10
            readonly property real __wideWidth: Math.max(0, width - 2 * (__narrowWidth + columnSpacing))

            // Age line.
            // A label too long for its column wraps, and its grid row grows with it: a cut label
            // would hide whether the age is in months.
            RowLayout {
                width: grid.__wideWidth
                height: Math.max(root.__preferredHeight, ageLabel.contentHeight)
                spacing: 0
                Text {
                    id: ageLabel
                    objectName: "ageLabel"
                    Layout.fillWidth: true
                    text: HvLanguage.translatedText.Screening.AgeMonths + ":"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.darkGray
                }
                Text {
                    objectName: "ageBelowText"
                    Layout.preferredWidth: root.__preferredWidth
                    Layout.preferredHeight: root.__preferredHeight
                    text: "<" + root.ageCutoffMonths
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.darkGray
                }
            }
            RowLayout {
                width: grid.__narrowWidth
                height: root.__preferredHeight
                spacing: 0
                ValueField {
                    id: ageCutoffRectangle
                    objectName: "ageCutoffRectangle"
                    topAligned: true
                    shownText: String(root.ageCutoffMonths)
                    editText: String(root.ageCutoffMonths)
                    input.objectName: "ageCutoffInput"
                    display.objectName: "ageCutoffDisplay"
                    onFinished: {
                        if (unchanged())
                            return
                        const text = Entry.decimalText(input.text)
                        if (!Rules.isCompleteAge(text)) {
                            refuse()
                            return
                        }
                        const value = parseInt(text, 10)
                        if (value !== root.ageCutoffMonths)
                            root.ageCutoffMonthsUpdated(value)
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                width: grid.__narrowWidth
                height: root.__preferredHeight
                spacing: 0
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "ageAboveText"
                    Layout.preferredWidth: root.__preferredWidth
                    Layout.preferredHeight: root.__preferredHeight
                    text: "≥" + root.ageCutoffMonths
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.darkGray
                }
            }

            // Cut-off line.
            RowLayout {
                width: grid.__wideWidth
                height: Math.max(root.__preferredHeight, cutoffLabel.contentHeight)
                spacing: 0
                Text {
                    id: cutoffLabel
                    objectName: "cutoffLabel"
                    Layout.fillWidth: true
                    text: HvLanguage.translatedText.Screening.Cutoff + " (" + root.unit + "):"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.darkGray
                }
                ValueField {
                    id: cutoffLowerRectangle
                    objectName: "cutoffLowerRectangle"
                    decimal: !root.__isObliqueAstigmatism
                    shownText: root.__cutoffDisplay(root.cutoffLower)
                    editText: Rules.shortestForm(root.cutoffLower)
                    input.objectName: "cutoffLowerInput"
                    display.objectName: "cutoffLowerDisplay"
                    onFinished: root.__commitCutoff(cutoffLowerRectangle, root.cutoffLower, v => root.cutoffLowerUpdated(v))
                }
            }
            RowLayout {
                width: grid.__narrowWidth
                height: root.__preferredHeight
                spacing: 0
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.__preferredHeight
                }
                ComboBox {
                    id: symbolCombo
                    objectName: "symbolCombo"
                    // The style's insets would run the underline through the symbol.
                    topInset: 0
                    bottomInset: 0
                    Layout.preferredWidth: root.__preferredWidth
                    Layout.preferredHeight: root.__preferredHeight
                    implicitHeight: root.__preferredHeight
                    model: root.symbolsModel
                    textRole: "text"
                    font.pixelSize: Sizes.b2FontSize
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 0
                    bottomPadding: 0
                    indicator: Item {}
                    background: Item {
                        implicitWidth: root.__preferredWidth
                        implicitHeight: root.__preferredHeight
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: symbolCombo.activeFocus ? Colors.hvOrange : Colors.darkGray
                        }
                    }
                    contentItem: Text {
                        text: symbolCombo.displayText
                        textFormat: Text.PlainText
                        font: symbolCombo.font
                        color: Colors.darkGray
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    delegate: ItemDelegate {
                        id: symbolEntry
                        required property int index
                        required property var model
                        objectName: "symbolEntry" + index
                        text: model.text
                        width: symbolCombo.width
                        height: root.__preferredHeight
                        padding: 0
                        highlighted: symbolCombo.highlightedIndex === index
                        contentItem: Text {
                            text: symbolEntry.text
                            textFormat: Text.PlainText
                            font: symbolCombo.font
                            color: Colors.darkGray
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            color: symbolEntry.pressed ? Colors.hvOrange
                                                       : symbolEntry.highlighted ? Colors.lightGray : "transparent"
                            opacity: symbolEntry.pressed ? 0.3 : symbolEntry.highlighted ? 0.5 : 1.0
                        }
                    }
                    popup: Popup {
                        y: symbolCombo.height + 2
                        width: symbolCombo.width
                        implicitHeight: Math.min(contentItem.implicitHeight, 250)
                        padding: 0
                        clip: true
                        contentItem: ListView {
                            clip: true
                            implicitHeight: contentHeight
                            model: symbolCombo.popup.visible ? symbolCombo.delegateModel : null
                            currentIndex: symbolCombo.highlightedIndex
                        }
                        background: Rectangle {
                            color: Colors.hvWhite
                        }
                    }
                    onActivated: index => {
                        const text = Rules.comparisonOfSymbol(root.symbolsModel.get(index).text)
                        if (text !== root.comparison)
                            root.comparisonUpdated(text)
                    }
                }
            }
            RowLayout {
                width: grid.__narrowWidth
                height: root.__preferredHeight
                spacing: 0
                Item {
                    Layout.fillWidth: true
                }
                ValueField {
                    id: cutoffUpperRectangle
                    objectName: "cutoffUpperRectangle"
                    decimal: !root.__isObliqueAstigmatism
                    shownText: root.__cutoffDisplay(root.cutoffUpper)
                    editText: Rules.shortestForm(root.cutoffUpper)
                    input.objectName: "cutoffUpperInput"
                    display.objectName: "cutoffUpperDisplay"
                    onFinished: root.__commitCutoff(cutoffUpperRectangle, root.cutoffUpper, v => root.cutoffUpperUpdated(v))
                }
            }
        }

        Item {
            Layout.preferredHeight: 10
            Layout.fillWidth: true
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Colors.lightGray
        }

        // Spare height of the fixed 110 px row.
        Item {
            Layout.fillHeight: true
        }
    }

    Timer {
        id: timer
        objectName: "timer"
        interval: 100
        repeat: false
        onTriggered: root.activeUpdated(enableSwitch.checked)
    }
}
