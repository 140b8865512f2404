import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import "../../../../global"
import "PrescriptionRules.js" as Rules

// One prescription: sphere, cylinder, axis, equivalent, addition and prism per eye, near and
// far visual acuity per eye and both eyes. Every accepted edit is written in place into the
// record's table of `fieldKey` (one role of one row, the record's own list model, never a copy)
// and the table leaves once through `edited` under that key. CurrentGlasses and
// SubjectiveRefraction give it their key, names and icons.
Item {
    id: root

    required property var record
    required property string fieldKey
    // The record's table of `fieldKey`, bound by the form that names the key.
    required property ListModel table
    required property int eyeNotation
    required property int vaNotation
    property string emptyIcon: ""
    property string filledIcon: ""
    property string title: ""
    property string idPrefix: ""

    signal edited(string key, var value)

    readonly property int __devIconHeight: Sizes.devIconHeight
    readonly property int __rowHeaderWidth: Sizes.rowHeaderWidth
    readonly property int __rowHeaderHeight: Sizes.rowHeaderHeight
    // Bumped on every change of the table: the cells read it through get(), which binds to nothing.
    property int __revision: 0
    readonly property bool __empty: (__revision, Rules.isEmptyTable(table))

    function isEmpty(list) {
        return Rules.isEmptyTable(list)
    }

    function parseValue(value) {
        return Rules.parseValue(value)
    }

    function roundAwayFromZero(x) {
        return Rules.roundAwayFromZero(x)
    }

    function updatePrescription() {
        edited(fieldKey, table)
    }

    function computeSE() {
        for (const eye of ["OD", "OS"]) {
            const se = Rules.computeSE(table.get(0)[eye], table.get(1)[eye])
            __set(3, eye, se)
        }
        updatePrescription()
    }

    function __set(row, role, value) {
        const change = {}
        change[role] = value
        table.set(row, change)
    }

    function __cell(row, role) {
        return (__revision, Rules.cellValue(table, row, role))
    }

    function __sphereEdited(role, value) {
        __set(0, role, value)
        computeSE()
    }

    function __cylinderEdited(role, value, axisField) {
        __set(1, role, value)
        if (value === "" || Rules.readsZero(value)) {
            __set(2, role, "")
            axisField.clear()
        }
        computeSE()
    }

    // An axis needs a cylinder: without one the typed axis is dropped, and an axis left
    // stored without one is cleared too, so that no orphan goes out with the table.
    function __axisEdited(role, value, axisField) {
        const cylinder = table.get(1)[role]
        if (cylinder === "" || cylinder === "-" || Rules.readsZero(cylinder)) {
            axisField.clear()
            const stored = table.get(2)[role]
            if (stored !== "" && stored !== "-") {
                __set(2, role, "")
                updatePrescription()
            }
            return
        }
        __set(2, role, value)
        updatePrescription()
    }

    function __edited(row, role, value) {
        __set(row, role, value)
        updatePrescription()
    }

    function __eyeLabel(which) {
        const t = HvLanguage.translatedText
        if (eyeNotation === 0)
            return which === "OD" ? t.PatientRecord.OD : (which === "OS" ? t.PatientRecord.OS : t.PatientRecord.OU)
        return which === "OD" ? t.Settings.R : (which === "OS" ? t.Settings.L : t.Settings.R + "+" + t.Settings.L)
    }

    implicitHeight: __devIconHeight + 260
    height: implicitHeight

    Connections {
        target: root.table
        function onDataChanged() {
            root.__revision++
        }
        function onRowsInserted() {
            root.__revision++
        }
        function onRowsRemoved() {
            root.__revision++
        }
        function onModelReset() {
            root.__revision++
        }
    }
    onTableChanged: __revision++

    component HeaderCell: Rectangle {
        property alias text: label.text
        property alias label: label
        property bool bold: false
        width: root.__rowHeaderWidth
        height: root.__rowHeaderHeight
        Layout.fillWidth: true
        Layout.fillHeight: true
        Text {
            id: label
            anchors.top: parent.top
            anchors.horizontalCenter: parent.bold ? parent.horizontalCenter : undefined
            anchors.left: parent.bold ? undefined : parent.left
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b2FontSize
            font.family: parent.bold ? Sizes.fontBold.font.family : Qt.application.font.family
            font.weight: parent.bold ? Font.Bold : Font.Normal
            color: Colors.darkGray
        }
    }

    Rectangle {
        id: iconContainer
        objectName: root.idPrefix + "IconContainer"
        color: "transparent"
        width: root.__devIconHeight
        height: root.__devIconHeight
        anchors.left: parent.left
        anchors.top: parent.top

        Image {
            objectName: "headerIcon"
            width: 0.8 * root.__devIconHeight
            height: width
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.floor(0.8 * root.__devIconHeight), Math.floor(0.8 * root.__devIconHeight))
            source: root.__empty ? root.emptyIcon : root.filledIcon

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sOD.forceFocus = true
            }
        }
    }

    Rectangle {
        id: textContainer
        objectName: root.idPrefix + "TextContainer"
        color: "transparent"
        width: root.width - iconContainer.width
        height: root.__devIconHeight
        anchors.left: iconContainer.right
        anchors.top: parent.top

        Text {
            objectName: root.idPrefix + "Header"
            height: parent.height
            anchors.top: parent.top
            anchors.left: parent.left
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            color: root.__empty ? Colors.lightGray : Colors.darkGray
            verticalAlignment: Text.AlignVCenter
        }
    }

    Item {
        id: gridContainer
        objectName: "gridContainer"
        width: root.width
        height: 260
        anchors.top: iconContainer.bottom
        anchors.left: parent.left

        ColumnLayout {
            anchors.fill: parent
            spacing: 20

            GridLayout {
                objectName: "refractionGrid"
                Layout.alignment: Qt.AlignCenter
                columns: 3
                columnSpacing: 30
                rowSpacing: 5

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                HeaderCell {
                    bold: true
                    label.objectName: "odHeader"
                    text: root.__eyeLabel("OD")
                }
                HeaderCell {
                    bold: true
                    label.objectName: "osHeader"
                    text: root.__eyeLabel("OS")
                }

                HeaderCell {
                    label.objectName: "sHeader"
                    text: HvLanguage.translatedText.PatientRecord.Sph
                }
                DiopterTextInput {
                    id: sOD
                    objectName: "sOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(0, "OD")
                    onEditingFinished: newValue => root.__sphereEdited("OD", newValue)
                    onTabPushed: cOD.forceFocus = true
                    onBacktabPushed: prismOD.forceFocus = true
                }
                DiopterTextInput {
                    id: sOS
                    objectName: "sOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(0, "OS")
                    onEditingFinished: newValue => root.__sphereEdited("OS", newValue)
                    onTabPushed: cOS.forceFocus = true
                    onBacktabPushed: prismOS.forceFocus = true
                }

                HeaderCell {
                    label.objectName: "cHeader"
                    text: HvLanguage.translatedText.PatientRecord.Cyl
                }
                DiopterTextInput {
                    id: cOD
                    objectName: "cOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(1, "OD")
                    onEditingFinished: newValue => root.__cylinderEdited("OD", newValue, aOD)
                    onTabPushed: aOD.forceFocus = true
                    onBacktabPushed: sOD.forceFocus = true
                }
                DiopterTextInput {
                    id: cOS
                    objectName: "cOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(1, "OS")
                    onEditingFinished: newValue => root.__cylinderEdited("OS", newValue, aOS)
                    onTabPushed: aOS.forceFocus = true
                    onBacktabPushed: sOS.forceFocus = true
                }

                HeaderCell {
                    label.objectName: "aHeader"
                    text: HvLanguage.translatedText.PatientRecord.Axis
                }
                AxisTextInput {
                    id: aOD
                    objectName: "aOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    axisValue: root.__cell(2, "OD")
                    onEditingFinished: newValue => root.__axisEdited("OD", newValue, aOD)
                    onTabPushed: additionOD.forceFocus = true
                    onBacktabPushed: cOD.forceFocus = true
                }
                AxisTextInput {
                    id: aOS
                    objectName: "aOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    axisValue: root.__cell(2, "OS")
                    onEditingFinished: newValue => root.__axisEdited("OS", newValue, aOS)
                    onTabPushed: additionOS.forceFocus = true
                    onBacktabPushed: cOS.forceFocus = true
                }

                HeaderCell {
                    label.objectName: "seHeader"
                    text: HvLanguage.translatedText.PatientRecord.SE
                }
                DiopterTextInput {
                    id: eOD
                    objectName: "eOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    editable: false
                    diopterValue: root.__cell(3, "OD")
                }
                DiopterTextInput {
                    id: eOS
                    objectName: "eOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    editable: false
                    diopterValue: root.__cell(3, "OS")
                }

                HeaderCell {
                    label.objectName: "additionHeader"
                    text: HvLanguage.translatedText.PatientRecord.Addition
                }
                DiopterTextInput {
                    id: additionOD
                    objectName: "additionOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(4, "OD")
                    onEditingFinished: newValue => root.__edited(4, "OD", newValue)
                    onTabPushed: prismOD.forceFocus = true
                    onBacktabPushed: aOD.forceFocus = true
                }
                DiopterTextInput {
                    id: additionOS
                    objectName: "additionOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    diopterValue: root.__cell(4, "OS")
                    onEditingFinished: newValue => root.__edited(4, "OS", newValue)
                    onTabPushed: prismOS.forceFocus = true
                    onBacktabPushed: aOS.forceFocus = true
                }

                HeaderCell {
                    label.objectName: "prismHeader"
                    text: HvLanguage.translatedText.PatientRecord.Prism
                }
                DiopterTextInput {
                    id: prismOD
                    objectName: "prismOD"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    prism: true
                    diopterValue: root.__cell(5, "OD")
                    onEditingFinished: newValue => root.__edited(5, "OD", newValue)
                    onTabPushed: sOD.forceFocus = true
                    onBacktabPushed: additionOD.forceFocus = true
                }
                DiopterTextInput {
                    id: prismOS
                    objectName: "prismOS"
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: true
                    prism: true
                    diopterValue: root.__cell(5, "OS")
                    onEditingFinished: newValue => root.__edited(5, "OS", newValue)
                    onTabPushed: sOS.forceFocus = true
                    onBacktabPushed: additionOS.forceFocus = true
                }
            }

            GridLayout {
                objectName: "acuityGrid"
                Layout.alignment: Qt.AlignCenter
                columns: 4
                columnSpacing: 20
                rowSpacing: 5

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                HeaderCell {
                    bold: true
                    label.objectName: "odHeader2"
                    text: root.__eyeLabel("OD")
                }
                HeaderCell {
                    bold: true
                    label.objectName: "osHeader2"
                    text: root.__eyeLabel("OS")
                }
                HeaderCell {
                    bold: true
                    label.objectName: "binoHeader"
                    text: root.__eyeLabel("Bino")
                }

                VaTitle {
                    titleText: "VA<sub>N</sub>"
                    tip: HvLanguage.translatedText.PatientRecord.VANToolTip
                    label.objectName: "vaNearHeader"
                }
                VisualAcuityTextInput {
                    id: vaNearOD
                    objectName: "vaNearOD"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(6, "OD")
                    onEditingFinished: newValue => root.__edited(6, "OD", newValue)
                    onTabPushed: vaNearOS.forceFocus = true
                    onBacktabPushed: vaFarBino.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaNearOS
                    objectName: "vaNearOS"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(6, "OS")
                    onEditingFinished: newValue => root.__edited(6, "OS", newValue)
                    onTabPushed: vaNearBino.forceFocus = true
                    onBacktabPushed: vaNearOD.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaNearBino
                    objectName: "vaNearBino"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(6, "Bino")
                    onEditingFinished: newValue => root.__edited(6, "Bino", newValue)
                    onTabPushed: vaFarOD.forceFocus = true
                    onBacktabPushed: vaNearOS.forceFocus = true
                }

                VaTitle {
                    titleText: "VA<sub>F</sub>"
                    tip: HvLanguage.translatedText.PatientRecord.VAFToolTip
                    label.objectName: "vaFarHeader"
                }
                VisualAcuityTextInput {
                    id: vaFarOD
                    objectName: "vaFarOD"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(7, "OD")
                    onEditingFinished: newValue => root.__edited(7, "OD", newValue)
                    onTabPushed: vaFarOS.forceFocus = true
                    onBacktabPushed: vaNearBino.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaFarOS
                    objectName: "vaFarOS"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(7, "OS")
                    onEditingFinished: newValue => root.__edited(7, "OS", newValue)
                    onTabPushed: vaFarBino.forceFocus = true
                    onBacktabPushed: vaFarOD.forceFocus = true
                }
                VisualAcuityTextInput {
                    id: vaFarBino
                    objectName: "vaFarBino"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillHeight: true
                    vaNotation: root.vaNotation
                    vaLogMAR: root.__cell(7, "Bino")
                    onEditingFinished: newValue => root.__edited(7, "Bino", newValue)
                    onTabPushed: vaNearOD.forceFocus = true
                    onBacktabPushed: vaFarOS.forceFocus = true
                }
            }
        }
    }

    // A row title of the acuity grid: VA with its subscript, and a hover tool tip.
    component VaTitle: Rectangle {
        property string titleText
        property string tip
        property alias label: vaLabel
        width: root.__rowHeaderWidth
        height: root.__rowHeaderHeight
        Layout.fillWidth: true
        Layout.fillHeight: true

        Text {
            id: vaLabel
            anchors.top: parent.top
            anchors.left: parent.left
            text: parent.titleText
            // A fixed text, never data; styled text has no subscript.
            textFormat: Text.RichText
            font.pixelSize: Sizes.b2FontSize
            color: Colors.darkGray
        }
        MouseArea {
            id: titleArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.WhatsThisCursor
        }
        // Made while the pointer is over the title: the panel is made anew for each patient.
        Loader {
            active: titleArea.containsMouse
            sourceComponent: ToolTip {
                id: toolTip
                parent: titleArea
                visible: true
                delay: 400
                timeout: 3000
                contentItem: Text {
                    text: titleArea.parent.tip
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
}
