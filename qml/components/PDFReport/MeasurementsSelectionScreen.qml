import QtQuick
import QtQuick.Controls
import "../../global/."
import "../Messages"
import "../UI"
import "PDFReportRules.js" as Rules

// First step of the report wizard: at most one measurement per eye. The choice lives in the
// `checked` role of the wizard's two row lists; this step only edits it.
Item {
    id: root

    property string studyId: ""
    required property bool subjRefrAvailable
    required property bool useSubjRefr
    required property ListModel rightTestsSelection
    required property ListModel leftTestsSelection
    property int eyeNotation: 0

    property bool odSelected: false
    property bool osSelected: false

    readonly property int __headerHeight: 20
    readonly property int __topMargin: 20
    readonly property int __spacingMargin: 15
    readonly property int __leftMargin: 15
    readonly property bool __nextOpen: Rules.nextOpen([odSelected], [osSelected])
    // What the step needs to show whole, its Next button included: long or wrapped texts (a
    // narrow pane, Japanese) make it taller than the menu's usual height for it.
    readonly property real neededHeight: title.height + __topMargin / 2 + stepColumn.implicitHeight

    signal nextButtonClicked
    signal goToSettingsScreen

    function __anyChecked(model) {
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i).checked)
                return true
        }
        return false
    }

    // A click on a row of one eye: an unticked row takes that eye's tick, the ticked one drops it.
    function toggleRow(model, index) {
        const wasChecked = model.get(index).checked
        if (!wasChecked) {
            for (let i = 0; i < model.count; ++i)
                model.setProperty(i, "checked", false)
            model.setProperty(index, "checked", true)
        } else {
            model.setProperty(index, "checked", false)
        }
        if (model === rightTestsSelection)
            odSelected = !wasChecked
        else
            osSelected = !wasChecked
    }

    Component.onCompleted: {
        odSelected = __anyChecked(rightTestsSelection)
        osSelected = __anyChecked(leftTestsSelection)
    }

    component RowBox: Item {
        id: box
        property bool ticked: false
        property bool valid: true
        signal clicked
        width: 25
        height: 25
        Rectangle {
            anchors.centerIn: parent
            width: 17
            height: 17
            radius: 3
            border.width: 2
            color: box.ticked ? Colors.hvOrange : Colors.hvWhite
            border.color: !box.valid ? Colors.lightGray : (box.ticked ? "transparent" : Colors.slateGray)
            Image {
                anchors.centerIn: parent
                width: 17
                height: 17
                visible: box.ticked
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/images/TickWhite.svg"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: box.valid
            cursorShape: Qt.PointingHandCursor
            onClicked: box.clicked()
        }
    }

    component EyeColumn: Column {
        id: eyeColumn
        required property ListModel rows
        required property string heading
        required property bool mirrored
        property alias list: optionsList
        spacing: root.__spacingMargin

        Text {
            id: headingText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: eyeColumn.heading
            textFormat: Text.PlainText
            color: Colors.slateGray
            font.pixelSize: Sizes.h3FontSize
        }

        ListView {
            id: optionsList
            width: parent.width
            height: 160 - headingText.height - root.__spacingMargin
            clip: true
            spacing: root.__spacingMargin
            model: eyeColumn.rows
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBarDefault {
                visible: optionsList.contentHeight > optionsList.height
            }
            delegate: Item {
                id: rowItem
                required property int index
                required property bool checked
                required property string text
                required property bool valid
                objectName: "measurementRow" + index
                // A vertical list leaves its rows at its left edge; mirrored, they start at the right.
                x: LayoutMirroring.enabled ? ListView.view.width - width : 0
                width: 25 + 100 + root.__leftMargin
                height: Math.max(25, label.implicitHeight)
                enabled: valid

                RowBox {
                    id: rowBox
                    objectName: "rowCheckBox"
                    x: eyeColumn.mirrored ? rowItem.width - width : 0
                    anchors.verticalCenter: parent.verticalCenter
                    ticked: rowItem.checked
                    valid: rowItem.valid
                    onClicked: root.toggleRow(eyeColumn.rows, rowItem.index)
                }
                Text {
                    id: label
                    objectName: "rowLabel"
                    x: eyeColumn.mirrored ? rowItem.width - 25 - root.__spacingMargin - width : 25 + root.__spacingMargin
                    width: 100
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: eyeColumn.mirrored ? Text.AlignRight : Text.AlignLeft
                    text: Rules.rowLabel(rowItem.text)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: rowItem.valid ? Colors.slateGray : Colors.lightGray
                    font.pixelSize: Sizes.b3FontSize
                }
            }
        }
    }

    Text {
        id: title
        width: parent.width
        height: Math.max(root.__headerHeight, implicitHeight)
        text: HvLanguage.translatedText.PatientReportMenu.PatientReport
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Colors.darkGray
        font.family: Sizes.fontBold.font.family
        font.bold: true
        font.pixelSize: Sizes.h2FontSize
    }

    Column {
        id: stepColumn
        anchors.top: title.bottom
        anchors.topMargin: root.__topMargin / 2
        width: parent.width
        height: parent.height - title.height
        spacing: root.__topMargin

        Item {
            width: parent.width
            height: Sizes.topNavBarButtonSize
            Item {
                id: settingsSquare
                anchors.left: parent.left
                width: Sizes.topNavBarButtonSize
                height: Sizes.topNavBarButtonSize
                Image {
                    anchors.fill: parent
                    source: "qrc:/assets/images/SettingsDarkGray.svg"
                    sourceSize.width: Sizes.topNavBarButtonSize
                    sourceSize.height: Sizes.topNavBarButtonSize
                    fillMode: Image.PreserveAspectFit
                }
                MouseArea {
                    objectName: "settingsButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.goToSettingsScreen()
                }
            }
            Text {
                anchors.left: settingsSquare.right
                anchors.leftMargin: 10
                anchors.verticalCenter: settingsSquare.verticalCenter
                text: HvLanguage.translatedText.PatientReportMenu.ReportSettings
                textFormat: Text.PlainText
                color: Colors.slateGray
                font.pixelSize: Sizes.b1FontSize
                // The label opens the settings as the gear beside it does.
                MouseArea {
                    objectName: "settingsLabelButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.goToSettingsScreen()
                }
            }
        }

        Text {
            width: parent.width
            text: HvLanguage.translatedText.PatientReportMenu.SelectData
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Colors.darkGray
            font.pixelSize: Sizes.b1FontSize
        }

        Row {
            width: parent.width
            height: 160
            // The right eye stands on the left in every language, as on the export page.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            EyeColumn {
                objectName: "odColumn"
                width: parent.width / 2
                rows: root.rightTestsSelection
                mirrored: false
                heading: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OD
                                                : HvLanguage.translatedText.Settings.R
            }
            EyeColumn {
                objectName: "osColumn"
                width: parent.width / 2
                rows: root.leftTestsSelection
                mirrored: true
                heading: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OS
                                                : HvLanguage.translatedText.Settings.L
            }
        }

        StandardButton {
            id: nextBtn
            objectName: "nextBtn"
            width: parent.width
            text: HvLanguage.translatedText.PatientReportMenu.Next
            bkgColor: Colors.hvOrange
            opacity: root.__nextOpen ? 1 : 0.6
            onClicked: {
                if (root.__nextOpen)
                    root.nextButtonClicked()
            }
        }
    }
}
