import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Fusion
import "../../../../global"
import "../../../UI"
import "PatientFormRules.js" as Rules
import "../../../../global/EntryRules.js" as Entry

// The ocular health form of the patient `record`: uncorrected visual acuity per eye and both
// eyes, ocular conditions ticked in a list, other conditions typed, and whether a correction was
// given, each row naming its field's key. Edits are written into the record's own map and list
// and leave through `edited` under the field's key.
Item {
    id: root

    required property var record
    readonly property var vaUncorrected: record[vaUncorrectedContainer.fieldKey]
    readonly property ListModel eyeConditions: record[eyeConditionsContainer.fieldKey]
    readonly property string otherEyeConditions: record[otherConditionsContainer.fieldKey]
    readonly property bool correctionGiven: record[correctionGivenContainer.fieldKey]
    required property bool folded
    required property int vaNotation
    required property int eyeNotation

    readonly property int __devIconHeight: Sizes.devIconHeight
    readonly property int __rowHeaderWidth: Sizes.rowHeaderWidth
    readonly property int __rowHeaderHeight: Sizes.rowHeaderHeight
    // Assigned at fixed moments (completion and each own edit), not a binding.
    property bool empty: true

    readonly property alias conditionsPopup: eyeConditionsPopup
    // A field of the form, or its conditions list, holds the keyboard.
    readonly property bool hasInputFocus: otherConditionsTextInput.activeFocus || eyeConditionsPopup.opened

    signal edited(string key, var value)

    property bool __committing: false

    function isEmptyField(myText) {
        return Rules.isEmptyField(myText)
    }

    function isEmptyVar(myVar) {
        return Rules.isEmptyVar(myVar)
    }

    function isEmptyModel(myModel) {
        return Rules.isEmptyModel(myModel)
    }

    // The other conditions count as shown, so that a committed text counts before the store answers.
    function isEmpty(): bool {
        return Rules.isEmptyEyeHealth(vaUncorrected, eyeConditions, otherConditionsTextInput.fullText, correctionGiven)
    }

    function enableTextInput(enableState, textInput) {
        if (enableState && !textInput.enabled) {
            textInput.enabled = true
            textInput.focus = true
            textInput.forceActiveFocus()
        } else if (!enableState && textInput.enabled) {
            textInput.enabled = false
            textInput.focus = false
        }
    }

    function __vaEdited(key, newValue) {
        vaUncorrected[key] = newValue
        empty = isEmpty()
        edited(vaUncorrectedContainer.fieldKey, vaUncorrected)
    }

    function __vaShown(value) {
        return value === "-" ? "" : value
    }

    visible: !folded
    implicitHeight: headerIconContainer.height + container.height + 20

    Component.onCompleted: empty = isEmpty()
    // Stored values come in place: the emptiness follows them.
    onVaUncorrectedChanged: empty = isEmpty()
    onEyeConditionsChanged: empty = isEmpty()
    onCorrectionGivenChanged: {
        correctionGivenCheckBox.checked = correctionGiven
        empty = isEmpty()
    }

    Rectangle {
        id: headerIconContainer
        color: "transparent"
        width: root.__devIconHeight
        height: root.__devIconHeight
        anchors.left: parent.left
        anchors.top: parent.top

        Image {
            objectName: "eyeHeaderIcon"
            width: 0.8 * root.__devIconHeight
            height: width
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.round(0.8 * root.__devIconHeight), Math.round(0.8 * root.__devIconHeight))
            source: root.empty ? "qrc:/assets/images/EyeLightGray.svg" : "qrc:/assets/images/EyeDarkGray.svg"
        }
    }

    Rectangle {
        id: headerTextContainer
        color: "transparent"
        visible: !root.folded
        width: root.width - headerIconContainer.width
        height: root.__devIconHeight
        anchors.left: headerIconContainer.right
        anchors.top: parent.top

        Text {
            id: headerText
            objectName: "eyeHeaderText"
            anchors.fill: parent
            text: HvLanguage.translatedText.PatientRecord.OcularHealthInfo
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            color: root.empty ? Colors.lightGray : Colors.darkGray
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
    }

    component SectionContainer: Rectangle {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
        Layout.preferredHeight: childrenRect.height
        Layout.minimumHeight: childrenRect.height
    }

    component SectionHeader: Text {
        width: parent.width / 2
        height: implicitHeight
        anchors.top: parent.top
        anchors.left: parent.left
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignBottom
    }

    component ColumnHead: Rectangle {
        property alias text: headLabel.text
        width: root.__rowHeaderWidth
        height: root.__rowHeaderHeight
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignHCenter
        Text {
            id: headLabel
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b2FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            color: Colors.darkGray
        }
    }

    component TickIndicator: Rectangle {
        property bool ticked: false
        implicitWidth: 17
        implicitHeight: 17
        width: 17
        height: 17
        anchors.centerIn: parent
        radius: 3
        border.width: 1
        border.color: ticked ? "transparent" : Colors.slateGray
        color: ticked ? Colors.hvOrange : Colors.hvWhite
        Image {
            width: 17
            height: 17
            anchors.centerIn: parent
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(17, 17)
            source: "qrc:/assets/images/TickWhite.svg"
            visible: parent.ticked
        }
    }

    GridLayout {
        id: container
        columns: 1
        width: root.width
        height: 240
        anchors.top: headerTextContainer.bottom
        anchors.topMargin: 20
        rowSpacing: 10

        SectionContainer {
            id: vaUncorrectedContainer
            readonly property string fieldKey: "uncorrectedVa"

            SectionHeader {
                id: vaUncorrectedHeader
                objectName: "vaUncorrectedHeader"
                width: parent.width
                color: root.isEmptyVar(root.vaUncorrected) ? Colors.lightGray : Colors.darkGray
                text: HvLanguage.translatedText.PatientRecord.UncorrectedVisualAcuity
            }

            GridLayout {
                columns: 4
                flow: GridLayout.LeftToRight
                width: parent.width
                height: implicitHeight
                anchors.top: vaUncorrectedHeader.bottom
                anchors.topMargin: 10
                anchors.left: parent.left
                columnSpacing: 20
                rowSpacing: 5

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ColumnHead {
                    objectName: "odHeader"
                    text: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OD
                                                 : HvLanguage.translatedText.Settings.R
                }
                ColumnHead {
                    objectName: "osHeader"
                    text: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OS
                                                 : HvLanguage.translatedText.Settings.L
                }
                ColumnHead {
                    objectName: "binoHeader"
                    text: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OU
                                                 : HvLanguage.translatedText.Settings.R + "+" + HvLanguage.translatedText.Settings.L
                }

                Rectangle {
                    width: root.__rowHeaderWidth
                    height: root.__rowHeaderHeight
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignLeft

                    Text {
                        id: vaHeader
                        anchors.top: parent.top
                        anchors.left: parent.left
                        text: "VA"
                        textFormat: Text.PlainText
                        font.pixelSize: Sizes.b2FontSize
                        color: Colors.darkGray
                        verticalAlignment: Text.AlignVCenter
                    }
                    MouseArea {
                        id: vaHeaderArea
                        anchors.fill: parent
                        cursorShape: Qt.WhatsThisCursor
                        hoverEnabled: true
                    }
                    // Made while the pointer is over the head: the panel is made anew for each patient.
                    Loader {
                        active: vaHeaderArea.containsMouse
                        sourceComponent: vaToolTipComponent
                    }
                    Component {
                        id: vaToolTipComponent
                        ToolTip {
                            id: vaToolTip
                            parent: vaHeaderArea
                            visible: true
                            delay: 400
                            timeout: 3000
                            contentItem: Text {
                                text: HvLanguage.translatedText.PatientRecord.VAToolTip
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
                }

                VisualAcuityTextInput {
                    id: vaOD
                    objectName: "vaOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__vaShown(root.vaUncorrected.OD)
                    onEditingFinished: newValue => root.__vaEdited("OD", newValue)
                    onTabPushed: vaOS.forceFocus = true
                    onBacktabPushed: vaBino.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaOS
                    objectName: "vaOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__vaShown(root.vaUncorrected.OS)
                    onEditingFinished: newValue => root.__vaEdited("OS", newValue)
                    onTabPushed: vaBino.forceFocus = true
                    onBacktabPushed: vaOD.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaBino
                    objectName: "vaBino"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__vaShown(root.vaUncorrected.Bino)
                    onEditingFinished: newValue => root.__vaEdited("Bino", newValue)
                    onTabPushed: vaOD.forceFocus = true
                    onBacktabPushed: vaOS.forceFocus = true
                }
            }
        }

        SectionContainer {
            id: eyeConditionsContainer
            readonly property string fieldKey: "eyeHealthConditions"

            SectionHeader {
                id: eyeConditionsHeader
                objectName: "eyeConditionsHeader"
                color: root.isEmptyModel(root.eyeConditions) ? Colors.lightGray : Colors.darkGray
                text: HvLanguage.translatedText.PatientRecord.OcularConditions
            }

            Rectangle {
                id: eyeConditionsButton
                objectName: "eyeConditionsButton"
                width: parent.width / 2 - 10
                height: eyeConditionsHeader.height
                anchors.top: parent.top
                anchors.left: eyeConditionsHeader.right
                anchors.leftMargin: 10
                color: Colors.fadeGray
                border.color: Colors.slateGray
                border.width: 1
                radius: 3

                MouseArea {
                    anchors.fill: parent
                    onClicked: eyeConditionsPopup.open()
                }

                // The chosen conditions name themselves on the button; none chosen asks to select.
                Text {
                    id: eyeConditionsButtonText
                    objectName: "eyeConditionsButtonText"
                    property int revision: 0
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: {
                        revision
                        const rows = []
                        for (let i = 0; root.eyeConditions && i < root.eyeConditions.count; ++i)
                            rows.push(root.eyeConditions.get(i))
                        return Rules.chosenConditionsText(rows, HvLanguage.translatedText.PatientRecord)
                    }
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b3FontSize
                    color: Colors.darkGray
                }

                Connections {
                    target: root.eyeConditions
                    function onDataChanged() {
                        ++eyeConditionsButtonText.revision
                    }
                    function onCountChanged() {
                        ++eyeConditionsButtonText.revision
                    }
                }

                Popup {
                    id: eyeConditionsPopup
                    objectName: "eyeConditionsPopup"
                    parent: eyeConditionsButton
                    width: eyeConditionsButton.width + 80
                    // Wider than its button toward the row's start: leftward, rightward mirrored.
                    x: eyeConditionsButton.LayoutMirroring.enabled ? 0 : -80
                    height: Math.min(200, eyeConditionsList.contentHeight)
                    // Kept inside the window: near its bottom edge the list opens upwards.
                    margins: 8
                    modal: false
                    dim: false
                    focus: true
                    background: Rectangle {
                        color: Colors.fadeGray
                        border.color: Colors.slateGray
                        border.width: 1
                        radius: 3
                    }

                    onClosed: {
                        root.empty = root.isEmpty()
                        root.edited(eyeConditionsContainer.fieldKey, root.eyeConditions)
                    }

                    contentItem: ListView {
                        id: eyeConditionsList
                        objectName: "eyeConditionsList"
                        width: parent ? parent.width : 0
                        // The rows are made when the list shows: the panel is made anew for each patient.
                        model: eyeConditionsPopup.visible ? root.eyeConditions : null
                        clip: true
                        spacing: 5
                        interactive: height < contentHeight
                        ScrollBar.vertical: ScrollBarDefault {
                            objectName: "eyeConditionsScrollBar"
                            anchors.right: parent ? parent.right : undefined
                            visible: eyeConditionsList.height < eyeConditionsList.contentHeight
                        }

                        delegate: Rectangle {
                            id: conditionRow
                            required property int index
                            required property string key
                            required property bool checked
                            color: "transparent"
                            width: ListView.view ? ListView.view.width : 0
                            height: Math.max(eyeConditionBox.height, eyeConditionText.height)

                            CheckBox {
                                id: eyeConditionBox
                                objectName: "conditionBox_" + conditionRow.key
                                width: 25
                                height: 25
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: parent.left
                                checked: conditionRow.checked
                                focusPolicy: Qt.NoFocus
                                indicator: TickIndicator {
                                    ticked: conditionRow.checked
                                }
                                onCheckedChanged: {
                                    if (root.eyeConditions.get(conditionRow.index).checked !== checked)
                                        root.eyeConditions.setProperty(conditionRow.index, "checked", checked)
                                }
                            }

                            Text {
                                id: eyeConditionText
                                width: parent.width - eyeConditionBox.width - 10
                                height: implicitHeight
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: eyeConditionBox.right
                                text: HvLanguage.translatedText.PatientRecord[conditionRow.key] || ""
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                verticalAlignment: Text.AlignVCenter
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: Sizes.b3FontSize
                                color: Colors.darkGray
                            }
                        }
                    }
                }
            }
        }

        SectionContainer {
            id: otherConditionsContainer
            readonly property string fieldKey: "otherEyeHealthConditions"

            SectionHeader {
                id: otherConditionsHeader
                objectName: "otherConditionsHeader"
                color: root.isEmptyField(otherConditionsTextInput.text) ? Colors.lightGray : Colors.darkGray
                text: HvLanguage.translatedText.PatientRecord.OtherOcularConditions
            }

            TextInput {
                id: otherConditionsTextInput
                objectName: "otherConditionsTextInput"
                // A stored marker opens as an empty field, as the name and ID rows do, so
                // that typing does not start after a "-".
                readonly property string storedText: Rules.isEmptyMarker(root.otherEyeConditions) ? "" : root.otherEyeConditions
                // The stored text, or the one committed until the store answers.
                property string __committedText: ""
                property bool __showCommitted: false
                readonly property string fullText: __showCommitted ? __committedText : storedText

                onFullTextChanged: root.empty = root.isEmpty()
                // Control and direction characters are left out as they come, and it says so.
                onTextEdited: {
                    if (Entry.cleanInput(otherConditionsTextInput)) {
                        otherConditionsLeftOut.shown = false
                        otherConditionsLeftOut.shown = true
                    }
                }

                EntryHint {
                    id: otherConditionsLeftOut
                    objectName: "otherConditionsLeftOut"
                    text: HvLanguage.translatedText.Messages.ControlCharsLeftOut || ""
                    seconds: 4
                }
                onStoredTextChanged: {
                    if (enabled)
                        return
                    __showCommitted = false
                    Qt.callLater(restoreDisplay)
                }
                readonly property int sizeText: 14
                readonly property string displayText: Rules.displayText(fullText, activeFocus || enabled, sizeText)

                function restoreDisplay() {
                    if (otherConditionsTextInput && !otherConditionsTextInput.activeFocus)
                        otherConditionsTextInput.text = otherConditionsTextInput.displayText
                }

                width: parent.width / 2
                height: otherConditionsHeader.height
                anchors.top: parent.top
                anchors.left: otherConditionsHeader.right
                anchors.leftMargin: 10
                font.pixelSize: Sizes.b2FontSize
                color: Rules.isEmptyMarker(fullText) ? Colors.lightGray : Colors.darkGray
                text: displayText
                maximumLength: 30
                enabled: false
                focus: false
                clip: true
                verticalAlignment: TextInput.AlignBottom

                onActiveFocusChanged: {
                    if (activeFocus) {
                        text = fullText.slice(0, maximumLength)
                        cursorPosition = text.length
                    } else {
                        Qt.callLater(restoreDisplay)
                    }
                }

                onEditingFinished: {
                    if (root.__committing || !enabled)
                        return
                    root.__committing = true
                    __committedText = text
                    __showCommitted = true
                    cursorPosition = 0
                    root.enableTextInput(false, otherConditionsTextInput)
                    root.__committing = false
                    root.edited(otherConditionsContainer.fieldKey, Rules.isEmptyMarker(fullText) ? "" : fullText)
                }

                Keys.onEscapePressed: event => {
                    event.accepted = true
                    root.__committing = true
                    root.enableTextInput(false, otherConditionsTextInput)
                    root.__committing = false
                    __showCommitted = false
                    text = displayText
                }
            }

            MouseArea {
                anchors.fill: otherConditionsTextInput
                cursorShape: Qt.IBeamCursor
                onClicked: root.enableTextInput(true, otherConditionsTextInput)
            }
        }

        SectionContainer {
            id: correctionGivenContainer
            readonly property string fieldKey: "correctionGiven"

            SectionHeader {
                id: correctionGivenHeader
                objectName: "correctionGivenHeader"
                color: root.correctionGiven ? Colors.darkGray : Colors.lightGray
                text: HvLanguage.translatedText.PatientRecord.CorrectionGiven
            }

            CheckBox {
                id: correctionGivenCheckBox
                objectName: "correctionGivenCheckBox"
                width: 25
                height: 25
                anchors.top: parent.top
                anchors.left: correctionGivenHeader.right
                anchors.leftMargin: 10
                anchors.verticalCenter: correctionGivenHeader.verticalCenter
                checked: root.correctionGiven
                focusPolicy: Qt.NoFocus
                indicator: TickIndicator {
                    ticked: root.correctionGiven
                }
                onCheckedChanged: {
                    if (checked === root.correctionGiven)
                        return
                    root.empty = Rules.isEmptyEyeHealth(root.vaUncorrected, root.eyeConditions, root.otherEyeConditions, checked)
                    root.edited(correctionGivenContainer.fieldKey, checked)
                }
            }
        }
    }
}
