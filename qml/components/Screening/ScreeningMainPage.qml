import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "../../global/."
import "../Messages"
import "ScreeningRules.js" as Rules

// First page of the screening settings: the screening-mode switch, one row per guideline
// category and the Save and Load buttons of the guideline file. It holds no configuration:
// everything the user does leaves as a signal. Two rules tie the mode to the categories:
// screening turned on with no active category activates refraction (A), and screening does
// not stay on once no category is active (B).
Item {
    id: root

    required property bool screeningEnabled
    required property var screeningConfig
    property bool interactionEnabled: true
    property string serialNumber: ""

    signal changeScreeningPage(int index)
    signal loadScreeningConfig
    signal saveScreeningConfig
    signal toggleCategoryActive(string category, bool checked)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    readonly property int __headerHeight: 20
    readonly property int __topMargin: 20
    readonly property int __rowSpacing: 15
    readonly property int __switchWidth: 37
    readonly property int __switchHeight: 20
    readonly property int __switchRadius: 20
    readonly property int __switchIndicatorWidth: 16
    readonly property int __switchIndicatorHeight: 16
    readonly property int __switchIndicatorRadius: 8
    // The rules run on changes only, not for the values the page is created with.
    property bool __ready: false

    function __toggleMode() {
        if (!interactionEnabled) {
            screeningInteractionBlocked()
            return
        }
        const state = !enableSwitch.checked
        screeningEnabled = state
        screeningConfigurationChanged(state)
    }

    onScreeningEnabledChanged: {
        if (__ready && screeningEnabled && !ZvScreening.hasActiveCategories())
            toggleCategoryActive("refraction", true)
    }

    onScreeningConfigChanged: {
        if (__ready && screeningEnabled && !ZvScreening.hasActiveCategories()) {
            screeningEnabled = false
            screeningConfigurationChanged(false)
        }
    }

    Component.onCompleted: __ready = true

    Connections {
        target: ZvScreening
        function onConfigChangedShadow() {
            root.screeningConfig = Qt.binding(function () { return ZvScreening.categoryList })
        }
    }

    Text {
        id: header
        objectName: "mainHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(root.__headerHeight, implicitHeight)
        text: HvLanguage.translatedText.Screening.Screening
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        color: Colors.darkGray
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: true
    }

    ColumnLayout {
        anchors.top: header.bottom
        anchors.topMargin: root.__topMargin / 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Tight enough that the taller lines of CJK fonts still leave the buttons inside the pane.
        spacing: 14

        Item {
            id: enableRow
            objectName: "enableRow"
            Layout.fillWidth: true
            Layout.preferredHeight: enableLayout.implicitHeight

            RowLayout {
                id: enableLayout
                anchors.fill: parent
                spacing: 15
                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: HvLanguage.translatedText.Screening.EnableMode
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b1FontSize
                }
                Switch {
                    id: enableSwitch
                    objectName: "enableSwitch"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredHeight: root.__switchHeight
                    padding: 0
                    enabled: root.interactionEnabled
                    checked: root.screeningEnabled
                    // The page decides: a key press (Space on focus) asks it as a click does and
                    // never flips the switch on its own.
                    checkable: false
                    onClicked: root.__toggleMode()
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
                }
            }
            // The whole row, the switch included, is one click target.
            MouseArea {
                objectName: "enableRowArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__toggleMode()
            }
        }

        Item {
            Layout.fillHeight: true
        }

        // A positioner, not a layout: the rows are created anew with every category list.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: categoryColumn.height

            Column {
                id: categoryColumn
                objectName: "categoryColumn"
                width: parent.width
                spacing: root.__rowSpacing

                Repeater {
                    id: categoryRows
                    objectName: "categoryRows"
                    model: root.screeningConfig
                    delegate: ScreeningCategoryRowComponent {
                        required property var modelData
                        objectName: "categoryRow_" + modelData.screeningCategory
                        width: categoryColumn.width
                        screeningCategory: String(modelData.screeningCategory)
                        // The engine's name of the selected guideline, as the language shows it.
                        selectedGuideline: Rules.shownGuidelineName(ZvScreening.selectedGuidelineId(modelData.screeningCategory),
                                                                    modelData.selectedGuideline,
                                                                    HvLanguage.translatedText.Screening)
                        categoryActive: modelData.categoryActive === true
                        pageIndex: modelData.pageIndex
                        screeningEnabled: root.screeningEnabled
                        serialNumber: root.serialNumber
                        onClickCategory: index => root.changeScreeningPage(index)
                        onToggleCategoryActive: (category, checked) => root.toggleCategoryActive(category, checked)
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            id: buttonRow
            objectName: "buttonRow"
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            spacing: 15
            enabled: root.screeningEnabled
            opacity: enabled ? 1.0 : 0.4

            StandardButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: HvLanguage.translatedText.Screening.SaveToFile
                bkgColor: Colors.hvOrange
                onClicked: root.saveScreeningConfig()
            }
            StandardButton {
                objectName: "loadButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: HvLanguage.translatedText.Screening.Load
                bkgColor: Colors.hvOrange
                onClicked: loadMsg.open()
            }
        }
    }

    Message {
        id: loadMsg
        objectName: "loadMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Screening.LoadMsg
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            root.loadScreeningConfig()
            close()
        }
        onCancelButtonClicked: close()
    }
}
