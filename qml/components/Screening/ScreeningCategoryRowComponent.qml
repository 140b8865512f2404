import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "../../global/."
import "ScreeningRules.js" as Rules

// One category row of the screening main page: the category's name over its selected
// guideline, a forward arrow that opens the category, and the switch that turns it on or off.
Item {
    id: root

    required property string screeningCategory
    required property string selectedGuideline
    required property bool categoryActive
    required property bool screeningEnabled
    required property int pageIndex
    property string serialNumber: ""

    signal clickCategory(int index)
    signal toggleCategoryActive(string category, bool checked)

    readonly property int __spacing: 5
    readonly property int __arrowSize: 24
    readonly property int __switchWidth: 37
    readonly property int __switchHeight: 20
    readonly property int __switchRadius: 20
    readonly property int __switchIndicatorWidth: 16
    readonly property int __switchIndicatorHeight: 16
    readonly property int __switchIndicatorRadius: 8

    visible: Rules.categoryVisible(screeningCategory, serialNumber)
    enabled: screeningEnabled
    opacity: screeningEnabled ? 1.0 : 0.4
    implicitHeight: row.implicitHeight

    onCategoryActiveChanged: categorySwitch.checked = categoryActive

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: root.__spacing

        Item {
            id: nameArea
            objectName: "nameArea"
            Layout.fillWidth: true
            Layout.preferredHeight: textColumn.implicitHeight

            RowLayout {
                anchors.fill: parent
                spacing: root.__spacing
                opacity: root.categoryActive ? 1.0 : 0.4

                ColumnLayout {
                    id: textColumn
                    Layout.preferredWidth: 500
                    Layout.fillWidth: true
                    Layout.maximumWidth: 500
                    spacing: root.__spacing

                    Text {
                        objectName: "categoryName"
                        Layout.fillWidth: true
                        text: Rules.categoryName(HvLanguage.translatedText.Screening, root.screeningCategory)
                        textFormat: Text.PlainText
                        // Set, so that it mirrors: a Latin guideline name starts where its title does.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.pixelSize: Sizes.b1FontSize
                        font.capitalization: Font.Capitalize
                        color: Colors.darkGray
                    }
                    Text {
                        objectName: "selectedGuideline"
                        Layout.fillWidth: true
                        text: root.selectedGuideline
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.pixelSize: Sizes.b3FontSize
                        color: Colors.lightGray
                    }
                }
                Image {
                    objectName: "categoryArrow"
                    Layout.preferredWidth: root.__arrowSize
                    Layout.preferredHeight: root.__arrowSize
                    Layout.alignment: Qt.AlignVCenter
                    source: "qrc:/assets/images/ReturnArrowGray.svg"
                    mirror: LayoutMirroring.enabled
                    sourceSize.width: root.__arrowSize
                    sourceSize.height: root.__arrowSize
                    fillMode: Image.PreserveAspectFit
                    rotation: 180
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            MouseArea {
                id: nameClickArea
                objectName: "nameClickArea"
                anchors.fill: parent
                enabled: root.screeningEnabled && root.categoryActive
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.clickCategory(root.pageIndex)
            }
        }

        Switch {
            id: categorySwitch
            objectName: "categorySwitch"
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            Layout.preferredHeight: root.__switchHeight
            checked: root.categoryActive
            padding: 0
            indicator: Rectangle {
                x: categorySwitch.leftPadding
                y: (categorySwitch.height - height) / 2
                implicitWidth: root.__switchWidth
                implicitHeight: root.__switchHeight
                radius: root.__switchRadius
                border.width: 0
                color: categorySwitch.checked ? Colors.hvOrange : Colors.lightGray
                Rectangle {
                    // The knob sits at the end edge when on: the left one when mirrored.
                    x: categorySwitch.checked !== categorySwitch.mirrored ? parent.width - width - 2 : 2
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

    Timer {
        id: timer
        objectName: "timer"
        interval: 100
        repeat: false
        onTriggered: root.toggleCategoryActive(root.screeningCategory, categorySwitch.checked)
    }
}
