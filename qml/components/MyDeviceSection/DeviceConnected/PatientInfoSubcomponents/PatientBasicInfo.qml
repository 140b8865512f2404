import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../../global"
import "../../../../store"
import "../../../UI"
import ".."
import "PatientFormRules.js" as Rules
import "../../../../global/EntryRules.js" as Entry

// The first block of the patient panel: study ID (with the suggestion list), name, birthday
// with the age, and gender, read from the patient `record`; each row names the key of its field,
// and its edit leaves by `edited` under that key (the study ID by `idUpdated`, the page's).
// Without a study ID the name, birthday and gender rows only report emptyStudyId().
Item {
    id: root

    required property var record
    required property int separatorWidth
    required property bool folded
    required property ListModel filteredPatients
    required property string headerSelected

    signal edited(string key, var value)
    signal idUpdated(string newId, int index)
    signal emptyStudyId
    // A click on the ID of the folded panel: the panel is to unfold for the edit.
    signal unfoldRequested

    readonly property alias idTextInput: idTextInput
    readonly property alias nameTextInput: nameTextInput
    readonly property alias genderMenu: genderFloatingMenu
    readonly property alias birthdayMenu: bdayFloatingMenu
    // One of the form's fields, or one of its menus, holds the keyboard.
    readonly property bool hasInputFocus: idTextInput.activeFocus || nameTextInput.activeFocus
                                          || genderFloatingMenu.opened || bdayFloatingMenu.opened

    readonly property int __devIconHeight: Sizes.devIconHeight
    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    readonly property int __verticalMargin: __large ? 30 : 0
    property bool __enableSignal: true
    readonly property bool __blocked: Rules.isEmptyMarker(record.studyID)
    readonly property bool __rowsVisible: __large || !folded
    readonly property var __birthdayParts: Rules.birthdayParts(record.patientBirthday)
    readonly property bool __noBirthday: record.patientBirthday === ""
    readonly property bool __noGender: record.patientGender === ""
    // A finished edit is handled once: closing the input ends its editing a second time.
    property bool __committing: false

    function getAge(birthdayStr) {
        return Rules.getAge(birthdayStr, new Date())
    }

    implicitHeight: !__large ? (folded ? idIconContainer.height
                                       : 3 * __devIconHeight + itemsContainer.height + 3 * spacerHor1.height)
                             : 4 * __devIconHeight + 3 * __verticalMargin

    component IconContainer: Rectangle {
        id: iconContainer
        property alias source: icon.source
        signal iconClicked
        color: "transparent"
        width: root.__devIconHeight
        height: root.__devIconHeight

        Image {
            id: icon
            width: 0.8 * root.__devIconHeight
            height: width
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.round(0.8 * root.__devIconHeight), Math.round(0.8 * root.__devIconHeight))

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: iconContainer.iconClicked()
            }
        }
    }

    component Guard: Rectangle {
        objectName: "guardOverlay"
        anchors.fill: parent
        color: "transparent"
        visible: root.__blocked
        MouseArea {
            anchors.fill: parent
            onClicked: root.emptyStudyId()
        }
    }

    component RowSeparator: HorizontalSeparator {
        width: root.separatorWidth
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.__large && !root.folded
    }

    component DateColumn: Rectangle {
        id: column
        property alias value: valueText.text
        property alias legend: legendText.text
        property alias valueName: valueText.objectName
        height: parent.height
        width: Math.max(valueText.implicitWidth, legendText.visible ? legendText.implicitWidth : 0)
        anchors.top: parent.top

        Text {
            id: valueText
            height: 0.6 * column.height
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b1FontSize
            verticalAlignment: Text.AlignBottom
            color: root.__noBirthday ? Colors.lightGray : Colors.darkGray
        }
        Text {
            id: legendText
            visible: text !== ""
            height: 0.4 * column.height
            anchors.top: valueText.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b4FontSize
            verticalAlignment: Text.AlignTop
            color: Colors.darkGray
        }
    }

    RowSeparator {
        id: spacerHor0
        anchors.top: itemsContainer.bottom
    }

    // Name row.
    IconContainer {
        id: nameIconContainer
        visible: root.__rowsVisible
        anchors.left: parent.left
        anchors.top: root.__large ? idIconContainer.bottom : spacerHor0.bottom
        anchors.topMargin: root.__verticalMargin
        source: Rules.isEmptyMarker(root.record.patientName) ? "qrc:/assets/images/NameLightGray.svg"
                                                      : "qrc:/assets/images/NameDarkGray.svg"
        onIconClicked: nameTextContainer.enableNameTextInput(true)
        Guard {}
    }

    Rectangle {
        id: nameTextContainer
        objectName: "nameTextContainer"
        readonly property string fieldKey: "patientName"
        color: "transparent"
        visible: root.__rowsVisible
        width: root.width - nameIconContainer.width
        height: root.__devIconHeight
        anchors.left: nameIconContainer.right
        anchors.top: root.__large ? itemsContainer.bottom : spacerHor0.bottom
        anchors.topMargin: root.__verticalMargin

        function enableNameTextInput(enableState) {
            if (enableState && !nameTextInput.enabled) {
                nameTextInput.enabled = true
                nameTextInput.focus = true
                nameTextInput.forceActiveFocus()
            } else if (!enableState && nameTextInput.enabled) {
                nameTextInput.enabled = false
                nameTextInput.focus = false
            }
        }

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }

        TextInput {
            id: nameTextInput
            objectName: "nameTextInput"
            readonly property string storedText: Rules.isEmptyMarker(root.record.patientName) ? "" : root.record.patientName
            // The stored name, or the one committed until the store answers; a stored name that
            // changes while the field is open waits until it closes.
            property string __committedText: ""
            property bool __showCommitted: false
            readonly property string fullText: __showCommitted ? __committedText : storedText
            readonly property int sizeText: root.__large ? 16 : 22
            readonly property string displayText: Rules.displayText(fullText, activeFocus || enabled, sizeText)

            function restoreDisplay() {
                if (nameTextInput && !nameTextInput.activeFocus)
                    nameTextInput.text = nameTextInput.displayText
            }

            anchors.top: parent.top
            anchors.left: parent.left
            width: parent.width
            height: parent.height
            enabled: false
            focus: false
            clip: true
            text: displayText
            maximumLength: 100
            color: Colors.darkGray
            font.pixelSize: 20
            font.underline: false
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhNoPredictiveText

            // Control and direction characters are left out as they come, and it says so.
            onTextEdited: {
                if (Entry.cleanInput(nameTextInput)) {
                    nameLeftOut.shown = false
                    nameLeftOut.shown = true
                }
            }

            EntryHint {
                id: nameLeftOut
                objectName: "nameLeftOut"
                text: HvLanguage.translatedText.Messages.ControlCharsLeftOut || ""
                seconds: 4
            }

            onActiveFocusChanged: {
                if (activeFocus) {
                    text = fullText.slice(0, maximumLength)
                    cursorPosition = text.length
                } else {
                    Qt.callLater(restoreDisplay)
                }
            }

            onStoredTextChanged: {
                if (enabled)
                    return
                __showCommitted = false
                Qt.callLater(restoreDisplay)
            }

            function commit() {
                if (root.__committing || !enabled)
                    return
                root.__committing = true
                __committedText = text
                __showCommitted = true
                cursorPosition = 0
                nameTextContainer.enableNameTextInput(false)
                root.__committing = false
                root.edited(nameTextContainer.fieldKey, Rules.isEmptyMarker(fullText) ? "-" : fullText)
            }

            onEditingFinished: commit()

            // Tab: the birthday menu takes the keyboard, then the name is stored (the menu
            // holds the focus, so the page keeps the panel meanwhile).
            Keys.onTabPressed: event => {
                event.accepted = true
                if (!root.__blocked)
                    bdayFloatingMenu.open()
                commit()
            }

            Keys.onEscapePressed: event => {
                event.accepted = true
                root.__committing = true
                nameTextContainer.enableNameTextInput(false)
                root.__committing = false
                __showCommitted = false
                text = displayText
            }
        }

        // Made while it can show: the panel is made anew for each patient.
        Loader {
            active: hover.hovered && !Rules.isEmptyMarker(root.record.patientName)
            sourceComponent: ToolTip {
                parent: nameTextContainer
                delay: 400
                timeout: 5000
                visible: true
                contentItem: Text {
                    id: copyToolTipText
                    text: root.record.patientName
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b3FontSize
                }
                background: Rectangle {
                    border.color: Colors.darkGray
                    color: Colors.backgroundGray
                    radius: 10
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            enabled: !root.folded || root.__large
            onClicked: nameTextContainer.enableNameTextInput(true)
        }

        Guard {}
    }

    RowSeparator {
        id: spacerHor1
        anchors.top: nameTextContainer.bottom
    }

    // Birthday row.
    IconContainer {
        id: bdayIconContainer
        visible: root.__rowsVisible
        anchors.left: parent.left
        anchors.top: root.__large ? nameIconContainer.bottom : spacerHor1.bottom
        anchors.topMargin: root.__verticalMargin
        source: root.__noBirthday ? "qrc:/assets/images/BirthdayLightGray.svg" : "qrc:/assets/images/BirthdayDarkGray.svg"
        onIconClicked: bdayFloatingMenu.open()
        Guard {}
    }

    Rectangle {
        id: bdayTextContainer
        objectName: "bdayTextContainer"
        readonly property string fieldKey: "patientBirthday"
        color: "transparent"
        visible: root.__rowsVisible
        // As wide as the date and the age it shows: the sum of the columns, which a mirrored
        // layout places from the right edge.
        width: dayContainer.width + sepContainer1.width + monthContainer.width + sepContainer2.width
               + yearContainer.width + sepContainer3.width + ageTextContainer.width
        height: root.__devIconHeight
        anchors.left: bdayIconContainer.right
        anchors.top: root.__large ? nameTextContainer.bottom : spacerHor1.bottom
        anchors.topMargin: root.__verticalMargin

        DateColumn {
            id: dayContainer
            anchors.left: parent.left
            valueName: "dayText"
            value: root.__noBirthday ? HvLanguage.translatedText.PatientRecord.DayPlaceholder : root.__birthdayParts[0]
            legend: HvLanguage.translatedText.PatientRecord.Day
        }
        DateColumn {
            id: sepContainer1
            anchors.left: dayContainer.right
            value: " / "
        }
        DateColumn {
            id: monthContainer
            anchors.left: sepContainer1.right
            valueName: "monthText"
            value: root.__noBirthday ? HvLanguage.translatedText.PatientRecord.MonthPlaceholder : root.__birthdayParts[1]
            legend: HvLanguage.translatedText.PatientRecord.Month
        }
        DateColumn {
            id: sepContainer2
            anchors.left: monthContainer.right
            value: " / "
        }
        DateColumn {
            id: yearContainer
            anchors.left: sepContainer2.right
            valueName: "yearText"
            value: root.__noBirthday ? HvLanguage.translatedText.PatientRecord.YearPlaceholder : root.__birthdayParts[2]
            legend: HvLanguage.translatedText.PatientRecord.Year
        }
        DateColumn {
            id: sepContainer3
            anchors.left: yearContainer.right
            value: " "
        }
        DateColumn {
            id: ageTextContainer
            anchors.left: sepContainer3.right
            valueName: "ageText"
            value: Rules.ageText(root.record.patientBirthday, new Date())
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: bdayFloatingMenu.open()
        }

        Guard {}
    }

    RowSeparator {
        id: spacerHor2
        anchors.top: bdayTextContainer.bottom
    }

    // Gender row.
    IconContainer {
        id: genderIconContainer
        visible: root.__rowsVisible
        anchors.left: parent.left
        anchors.top: root.__large ? bdayIconContainer.bottom : spacerHor2.bottom
        anchors.topMargin: root.__verticalMargin
        source: root.__noGender ? "qrc:/assets/images/GenderLightGray.svg" : "qrc:/assets/images/GenderDarkGray.svg"
        onIconClicked: genderFloatingMenu.open()
        Guard {}
    }

    Rectangle {
        id: genderTextContainer
        objectName: "genderTextContainer"
        readonly property string fieldKey: "patientGender"
        color: "transparent"
        visible: root.__rowsVisible
        width: root.width - genderIconContainer.width
        height: root.__devIconHeight
        anchors.left: genderIconContainer.right
        anchors.top: root.__large ? bdayTextContainer.bottom : spacerHor2.bottom
        anchors.topMargin: root.__verticalMargin

        Text {
            id: genderText
            objectName: "genderText"
            height: parent.height
            anchors.top: parent.top
            anchors.left: parent.left
            text: Rules.genderText(root.record.patientGender, HvLanguage.translatedText.PatientRecord,
                                   HvLanguage.translatedText.PatientRecord.SelectGender)
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b2FontSize
            color: root.__noGender ? Colors.lightGray : Colors.darkGray
            verticalAlignment: Text.AlignVCenter
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: genderFloatingMenu.open()
        }

        Guard {}
    }

    GenderFloatingMenu {
        id: genderFloatingMenu
        objectName: "genderFloatingMenu"
        patientGender: root.record.patientGender
        onOptionClicked: opt => root.edited(genderTextContainer.fieldKey, opt)
    }

    BirthdayFloatingMenu {
        id: bdayFloatingMenu
        objectName: "bdayFloatingMenu"
        day: root.__birthdayParts[0]
        month: root.__birthdayParts[1]
        year: root.__birthdayParts[2]
        onDateChanged: (newDay, newMonth, newYear) => root.edited(bdayTextContainer.fieldKey,
                                                                   Rules.joinBirthday(newDay, newMonth, newYear))
    }

    // Study-ID row, last so that its suggestion list lies over the rows below.
    IconContainer {
        id: idIconContainer
        visible: root.__large
        anchors.left: parent.left
        anchors.top: parent.top
        source: root.__blocked ? "qrc:/assets/images/IDLightGray.svg" : "qrc:/assets/images/IDDarkGray.svg"
        onIconClicked: idItem.enableIdTextInput(true)
    }

    Item {
        id: itemsContainer
        anchors.top: parent.top
        anchors.left: root.__large ? idIconContainer.right : parent.left
        width: root.__large ? root.width - idIconContainer.width : root.width
        height: root.__devIconHeight

        Rectangle {
            id: idItem
            readonly property string fieldKey: "studyID"
            color: "transparent"
            width: parent.width
            height: root.__devIconHeight
            anchors.top: parent.top

            function enableIdTextInput(enableState) {
                if (enableState && !idTextInput.enabled) {
                    idTextInput.enabled = true
                    idTextInput.focus = true
                    idTextInput.forceActiveFocus()
                } else if (!enableState && idTextInput.enabled) {
                    idTextInput.enabled = false
                    idTextInput.focus = false
                }
            }

            Rectangle {
                id: idTextContainer
                color: "transparent"
                anchors.fill: parent

                HoverHandler {
                    id: hover2
                    cursorShape: Qt.PointingHandCursor
                }

                Text {
                    id: idHeader
                    objectName: "idHeader"
                    visible: !root.__large
                    height: parent.height / 2
                    anchors.top: parent.top
                    anchors.left: parent.left
                    text: HvLanguage.translatedText.PatientLog.Patient
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b1FontSize
                    verticalAlignment: Text.AlignBottom
                }

                TextInput {
                    id: idTextInput
                    objectName: "idTextInput"
                    readonly property string storedText: Rules.isEmptyMarker(root.record.studyID) ? "" : root.record.studyID
                    property string __committedText: ""
                    property bool __showCommitted: false
                    readonly property string fullText: __showCommitted ? __committedText : storedText

                    readonly property int sizeText: root.__large ? 9 : 14
                    readonly property string displayText: Rules.displayText(fullText, activeFocus || enabled, sizeText)

                    function restoreDisplay() {
                        if (idTextInput && !idTextInput.activeFocus)
                            idTextInput.text = idTextInput.displayText
                    }

                    width: parent.width
                    height: root.__large ? parent.height : parent.height / 2
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    enabled: false
                    focus: false
                    clip: true
                    text: displayText
                    maximumLength: 100
                    color: Colors.slateGray
                    font.pixelSize: 28
                    font.underline: false
                    verticalAlignment: root.__large ? TextInput.AlignVCenter : TextInput.AlignBottom
                    inputMethodHints: Qt.ImhNoPredictiveText

                // Control and direction characters are left out as they come, and it says so.
                onTextEdited: {
                    if (Entry.cleanInput(idTextInput)) {
                        idLeftOut.shown = false
                        idLeftOut.shown = true
                    }
                }

                EntryHint {
                    id: idLeftOut
                    objectName: "idLeftOut"
                    // The suggestion list opens below the field.
                    above: true
                    text: HvLanguage.translatedText.Messages.ControlCharsLeftOut || ""
                    seconds: 4
                }

                    onStoredTextChanged: {
                        if (enabled)
                            return
                        __showCommitted = false
                        Qt.callLater(restoreDisplay)
                    }

                    onActiveFocusChanged: {
                        if (activeFocus) {
                            text = fullText.slice(0, maximumLength)
                            cursorPosition = text.length
                        } else {
                            Qt.callLater(restoreDisplay)
                        }
                    }

                    // The ID is reported as typed, before it is kept; a pick in the list was
                    // reported already and is not reported again as typed text.
                    onEditingFinished: {
                        if (root.__committing)
                            return
                        root.__committing = true
                        if (root.__enableSignal)
                            root.idUpdated(text, -1)
                        if (idTextInput) {
                            __committedText = text
                            __showCommitted = true
                            cursorPosition = 0
                            idItem.enableIdTextInput(false)
                            root.__enableSignal = true
                            root.__committing = false
                        }
                    }

                    // Tab over the patient's own ID goes on to the name; a changed ID ends its
                    // edit as Return does, for the page to decide what it means.
                    Keys.onTabPressed: event => {
                        event.accepted = true
                        if (!root.__blocked && text === root.record.studyID)
                            nameTextContainer.enableNameTextInput(true)
                        else
                            idItem.enableIdTextInput(false)
                    }
                }

                // Made while it can show: the panel is made anew for each patient.
                Loader {
                    active: hover2.hovered && !root.__blocked
                    sourceComponent: ToolTip {
                        parent: idTextContainer
                        delay: 400
                        timeout: 5000
                        visible: true
                        contentItem: Text {
                            id: copyToolTipText2
                            text: root.record.studyID
                            textFormat: Text.PlainText
                            font.pixelSize: Sizes.b3FontSize
                        }
                        background: Rectangle {
                            border.color: Colors.darkGray
                            color: Colors.backgroundGray
                            radius: 10
                        }
                    }
                }

                AutoCompleteWidget {
                    id: autoComplete
                    objectName: "suggestionList"
                    searchText: idTextInput.text
                    filteredModel: root.filteredPatients
                    width: parent.width
                    anchors.top: idTextInput.bottom
                    anchors.left: parent.left
                    visible: root.headerSelected === "Results" && root.filteredPatients !== null
                             && root.filteredPatients.count > 0 && idTextInput.activeFocus
                    onIdUpdated: (id, index) => {
                        root.__enableSignal = false
                        root.idUpdated(id, index)
                    }
                }

                // The folded panel shows the ID alone: a click on it unfolds the panel and edits it.
                MouseArea {
                    objectName: "idEditArea"
                    anchors.fill: parent
                    cursorShape: Qt.IBeamCursor
                    onClicked: {
                        if (root.folded && !root.__large) {
                            root.unfoldRequested()
                            Qt.callLater(idItem.enableIdTextInput, true)
                        } else {
                            idItem.enableIdTextInput(true)
                        }
                    }
                }
            }
        }
    }
}
