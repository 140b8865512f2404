import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../Messages"
import "../UI"
import "ScreeningRules.js" as Rules

// The editor of one screening category: choose the selected guideline, create, rename and
// delete custom guidelines and edit a custom guideline's risk factors. The configuration lives
// in ZvScreening; the page keeps a copy of the category's guidelines and re-reads it whenever
// the engine announces a change of this category or a configuration from the device.
Item {
    id: root

    required property string categoryKey

    property var __guidelines: []
    property int __selectedIndex: -1
    readonly property bool __hasSelection: __selectedIndex >= 0 && __selectedIndex < __guidelines.length
    readonly property var __currentGuideline: __hasSelection ? __guidelines[__selectedIndex] : null
    readonly property bool __canEdit: __currentGuideline !== null && __currentGuideline !== undefined && __currentGuideline.editable === true
    property bool __updatingCombo: false
    readonly property int __rowHeight: 20
    readonly property int __rowSpacing: 20

    // `shownId` (a guideline just added) is shown whatever else is flagged selected.
    function refreshGuidelines(preserveSelection, isShadow, isInit, shownId) {
        const list = ZvScreening.guidelinesForCategory(categoryKey)
        const keep = shownId !== undefined || preserveSelection === true
        const remembered = shownId !== undefined ? shownId
                                                 : (preserveSelection && __hasSelection ? __currentGuideline.id : "")
        __guidelines = list
        const position = Rules.chooseGuideline(list, keep, remembered)
        setSelected(position, isShadow, isInit)
        __updatingCombo = true
        rebuildComboModel()
        guidelineCombo.currentIndex = position
        __updatingCombo = false
    }

    function handleSelection(comboIndex) {
        if (comboIndex === comboModel.count - 1)
            addMsg.open()
        else
            setSelected(comboIndex)
    }

    function setSelected(index, isShadow, isInit) {
        if (index < 0 || index >= __guidelines.length)
            return
        __selectedIndex = index
        if (isInit !== true && isShadow !== true)
            ZvScreening.selectGuideline(categoryKey, __guidelines[index].id, false)
    }

    function createNew() {
        const guideline = {
            "id": Rules.newGuidelineId(categoryKey, Date.now()),
            "name": generateUniqueName("Custom"),
            "selected": true,
            "editable": true,
            "riskFactors": ZvScreening.defaultRiskFactors(categoryKey)
        }
        ZvScreening.createGuideline(categoryKey, guideline)
    }

    // A guideline's name as this language shows it; the stored name stays (ScreeningRules.js).
    function __shownName(guideline) {
        return guideline ? Rules.shownGuidelineName(guideline.id, guideline.name, HvLanguage.translatedText.Screening) : ""
    }

    function rebuildComboModel() {
        comboModel.clear()
        for (let i = 0; i < __guidelines.length; ++i)
            comboModel.append({ "id": String(__guidelines[i].id), "name": __shownName(__guidelines[i]) })
        comboModel.append({ "id": "ADD_NEW", "name": "+ " + HvLanguage.translatedText.Screening.AddNew })
    }

    function generateUniqueName(base) {
        return Rules.uniqueName(__guidelines, base, HvLanguage.translatedText.Screening)
    }

    // The selector back on the guideline in force (after the add-new message closed without OK).
    function __restoreCombo() {
        __updatingCombo = true
        guidelineCombo.currentIndex = __hasSelection ? __selectedIndex : -1
        __updatingCombo = false
    }

    function __commitName() {
        const name = nameInput.text.trim()
        if (name.length === 0 || !__hasSelection || name === __currentGuideline.name
                || name === __shownName(__currentGuideline))
            return
        ZvScreening.updateGuidelineName(categoryKey, __currentGuideline.id, name)
    }

    function __updateRiskFactor(index, field, value) {
        if (!__hasSelection)
            return
        ZvScreening.updateRiskFactor(categoryKey, __currentGuideline.id, index, field, value)
    }

    function __createRow(slot, entry, index) {
        const e = entry || {}
        const row = riskFactorRow.createObject(slot, {
            "width": Qt.binding(() => slot.width),
            "objectName": "riskFactorRow" + index,
            "id": e.id === undefined ? "" : String(e.id),
            "variableKey": e.variableKey === undefined ? "" : String(e.variableKey),
            "ageCutoffMonths": e.ageCutoffMonths === undefined ? 60 : e.ageCutoffMonths,
            "cutoffUpper": e.cutoffUpper === undefined ? 0 : e.cutoffUpper,
            "cutoffLower": e.cutoffLower === undefined ? 0 : e.cutoffLower,
            "comparison": e.comparison === undefined ? "" : String(e.comparison),
            "unit": e.unit === undefined ? "" : String(e.unit),
            "isBinocular": e.isBinocular === true,
            "active": e.active === true,
            "editable": Qt.binding(() => root.__canEdit),
            "index": index
        })
        row.ageCutoffMonthsUpdated.connect(v => root.__updateRiskFactor(index, "ageCutoffMonths", v))
        row.cutoffUpperUpdated.connect(v => root.__updateRiskFactor(index, "cutoffUpper", v))
        row.cutoffLowerUpdated.connect(v => root.__updateRiskFactor(index, "cutoffLower", v))
        row.comparisonUpdated.connect(v => root.__updateRiskFactor(index, "comparison", v))
        row.activeUpdated.connect(v => root.__updateRiskFactor(index, "active", v))
        return row
    }

    Component.onCompleted: refreshGuidelines(false, false, true)

    Component {
        id: riskFactorRow
        RiskFactorRowComponent {}
    }

    ListModel {
        id: comboModel
        objectName: "comboModel"
    }

    Connections {
        target: ZvScreening
        function onGuidelineAdded(category, guidelineId) {
            if (category === root.categoryKey)
                root.refreshGuidelines(false, false, false, guidelineId)
        }
        function onGuidelineRemoved(category, guidelineId) {
            if (category === root.categoryKey)
                root.refreshGuidelines(true, false, false)
        }
        function onGuidelineNameChanged(category, guidelineId, newName) {
            if (category === root.categoryKey)
                root.refreshGuidelines(true, false, false)
        }
        function onRiskFactorChanged(category, guidelineId, riskFactorIndex, field, value) {
            if (category === root.categoryKey)
                root.refreshGuidelines(true, false, false)
        }
        function onConfigChangedShadow() {
            root.refreshGuidelines(false, true, false)
        }
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onLanguageValuesSet() {
            root.__updatingCombo = true
            root.rebuildComboModel()
            guidelineCombo.currentIndex = root.__selectedIndex
            root.__updatingCombo = false
        }
    }

    Text {
        id: header
        objectName: "categoryHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(root.__rowHeight, implicitHeight)
        text: Rules.categoryName(HvLanguage.translatedText.Screening, root.categoryKey)
        textFormat: Text.PlainText
        color: Colors.darkGray
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: true
        font.capitalization: Font.Capitalize
        verticalAlignment: Text.AlignVCenter
    }

    ColumnLayout {
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 5

        RowLayout {
            Layout.fillWidth: true
            spacing: root.__rowSpacing

            Text {
                Layout.fillWidth: true
                text: HvLanguage.translatedText.Screening.Guideline + ":"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.darkGray
                font.pixelSize: Sizes.b1FontSize
            }

            ComboBox {
                id: guidelineCombo
                objectName: "guidelineCombo"
                // The style's insets would lift the underline off the box's bottom.
                topInset: 0
                bottomInset: 0
                Layout.preferredWidth: 150
                Layout.preferredHeight: 30
                implicitHeight: 30
                model: comboModel
                textRole: "name"
                font.pixelSize: Sizes.b1FontSize
                // The arrow's room is at the end edge.
                leftPadding: mirrored ? 20 : 5
                rightPadding: mirrored ? 5 : 20
                topPadding: 0
                bottomPadding: 0
                background: Item {
                    implicitWidth: 150
                    implicitHeight: 30
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: guidelineCombo.activeFocus ? Colors.hvOrange : Colors.darkGray
                    }
                }
                contentItem: Text {
                    objectName: "guidelineComboText"
                    text: guidelineCombo.currentIndex >= 0 ? guidelineCombo.displayText : ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: guidelineCombo.font
                    color: Colors.darkGray
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                indicator: Image {
                    x: guidelineCombo.mirrored ? 5 : guidelineCombo.width - width - 5
                    y: (guidelineCombo.height - height) / 2
                    width: 10
                    height: 10
                    sourceSize.width: 10
                    sourceSize.height: 10
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/ReturnArrowGray.svg"
                    rotation: guidelineCombo.popup.visible ? -90 : 90
                    Behavior on rotation {
                        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                    }
                }
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property var model
                    readonly property bool isAddNew: model.id === "ADD_NEW"
                    objectName: "guidelineEntry" + index
                    width: guidelineCombo.width
                    height: 30
                    padding: 0
                    highlighted: guidelineCombo.highlightedIndex === index
                    contentItem: Text {
                        leftPadding: 5
                        rightPadding: 5
                        text: entry.model.name
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: guidelineCombo.font
                        color: entry.isAddNew ? Colors.hvOrange : Colors.darkGray
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        color: entry.pressed ? Colors.hvOrange : entry.highlighted ? Colors.lightGray : "transparent"
                        opacity: entry.pressed ? 0.3 : entry.highlighted ? 0.5 : 1.0
                        Rectangle {
                            visible: entry.isAddNew
                            anchors.top: parent.top
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 5
                            anchors.rightMargin: 5
                            height: 1
                            color: Colors.lightGray
                        }
                    }
                }
                popup: Popup {
                    y: guidelineCombo.height + 2
                    width: guidelineCombo.width
                    implicitHeight: Math.min(contentItem.implicitHeight, 250)
                    padding: 0
                    clip: true
                    contentItem: ListView {
                        clip: true
                        implicitHeight: contentHeight
                        model: guidelineCombo.popup.visible ? guidelineCombo.delegateModel : null
                        currentIndex: guidelineCombo.highlightedIndex
                        ScrollIndicator.vertical: ScrollIndicator {}
                    }
                    background: Rectangle {
                        color: Colors.hvWhite
                    }
                }
                onCurrentIndexChanged: {
                    if (!root.__updatingCombo && currentIndex >= 0)
                        root.handleSelection(currentIndex)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: root.__rowSpacing

            Text {
                Layout.fillWidth: true
                text: HvLanguage.translatedText.Screening.Name + ":"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.darkGray
                font.pixelSize: Sizes.b1FontSize
            }

            Item {
                id: nameField
                objectName: "nameField"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 30

                Text {
                    id: nameDisplay
                    objectName: "nameDisplay"
                    anchors.fill: parent
                    anchors.leftMargin: 5
                    visible: !nameInput.activeFocus
                    text: root.__shownName(root.__currentGuideline)
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: Sizes.b1FontSize
                    color: root.__canEdit ? Colors.darkGray : Colors.lightGray
                }
                TextInput {
                    id: nameInput
                    objectName: "nameInput"
                    anchors.fill: parent
                    anchors.leftMargin: 5
                    visible: activeFocus
                    enabled: root.__canEdit
                    text: root.__shownName(root.__currentGuideline)
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: Sizes.b1FontSize
                    color: Colors.darkGray
                    clip: true
                    selectByMouse: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    Keys.onReturnPressed: focus = false
                    Keys.onEnterPressed: focus = false
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            root.__commitName()
                    }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: nameInput.activeFocus ? Colors.hvOrange : Colors.darkGray
                }
                MouseArea {
                    anchors.fill: parent
                    visible: root.__canEdit && !nameInput.activeFocus
                    cursorShape: Qt.IBeamCursor
                    onClicked: {
                        nameInput.text = root.__shownName(root.__currentGuideline)
                        nameInput.forceActiveFocus()
                        nameInput.selectAll()
                    }
                }
            }
        }

        ScrollView {
            id: riskFactorsView
            objectName: "riskFactorsView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            ScrollBar.vertical: ScrollBarDefault {
                parent: riskFactorsView
                anchors.top: riskFactorsView.top
                anchors.right: riskFactorsView.right
                anchors.bottom: riskFactorsView.bottom
                width: 5
                visible: size < 1.0
            }

            Column {
                width: riskFactorsView.availableWidth - 10
                spacing: 0

                Repeater {
                    id: riskFactorsRepeater
                    objectName: "riskFactorsRepeater"
                    model: root.__currentGuideline ? root.__currentGuideline.riskFactors : []
                    // The row's property `id` cannot be written in a declaration (it would name
                    // the object), so each row is created with its values as initial properties.
                    delegate: Item {
                        id: rowSlot
                        required property var modelData
                        required property int index
                        property var row: null
                        width: parent ? parent.width : 0
                        height: row ? row.height : 0
                        Component.onCompleted: row = root.__createRow(rowSlot, modelData, index)
                    }
                }
            }
        }

        StandardButton {
            id: deleteButton
            objectName: "deleteButton"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            text: HvLanguage.translatedText.Screening.Delete
            bkgColor: Colors.hvError
            enabled: root.__canEdit
            opacity: enabled ? 1.0 : 0.4
            onClicked: deleteMsg.open()
        }
    }

    Message {
        id: addMsg
        objectName: "addMsg"
        msgType: Message.Type.Standard
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Screening.AddMsg
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: {
            root.createNew()
            close()
        }
        // Closed without OK: the selector shows the guideline in force again.
        onClosed: root.__restoreCombo()
    }

    Message {
        id: deleteMsg
        objectName: "deleteMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Screening.DeleteMsg
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            if (root.__hasSelection)
                ZvScreening.deleteGuideline(root.categoryKey, root.__currentGuideline.id)
            close()
        }
        onCancelButtonClicked: close()
    }
}
