import QtQuick
import QtQuick.Controls
import "../../global/."
import "../Messages"
import "../UI"
import "MenuPageRules.js" as Rules
import "../PDFReport/PDFReportRules.js" as Report
import "../UI/FileChoiceRules.js" as FileChoiceRules

// The menu page that exports at most one test per eye to a text file: the tests of each eye
// side by side, the first of each list ticked; the export button builds the text, asks for a
// file and hands the dialog's URL and the text upward (the host writes the file).
Item {
    id: root

    required property var resultsGrouped
    required property int keratometryUnit
    required property int eyeNotation

    property string fileNameText: ""

    signal exportedToTextFile(string fileName, string content)

    readonly property bool isExportToTextFilePage: true

    // One entry per listed test (`checked`, `text`) and, in the same order, a copy of its row.
    property ListModel __rightTestsSelection: ListModel {}
    property ListModel __leftTestsSelection: ListModel {}
    property ListModel __rightResults: ListModel { dynamicRoles: true }
    property ListModel __leftResults: ListModel { dynamicRoles: true }
    property bool __updatingCheckBoxes: false
    property bool __odSelected: false
    property bool __osSelected: false
    // The text the last press of the export button built.
    property string __content: ""

    readonly property int __headerHeight: 30
    readonly property int __topMargin: 30
    readonly property int __spacingMargin: 15
    readonly property int __leftMargin: 15

    readonly property var __rowRoles: ["dateTime", "serialNumber", "measureMode", "s", "c", "a", "se", "kErrorType", "k1Mm", "k2Mm",
        "kAvgMm", "k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter", "k1Axis", "k2Axis", "kCylAxis"]

    // A plain copy of the roles the text reads; absent values stay absent.
    function __copyRow(row) {
        const copy = {}
        for (const role of __rowRoles) {
            const v = row[role]
            if (v !== undefined && v !== null)
                copy[role] = v
        }
        return copy
    }

    function __appendEye(results, count, selection, copies) {
        const rows = Report.candidateRows(results, Number(count) || 0)
        const n = rows.length
        for (let j = n - 1; j >= 0; --j) {
            const row = rows[n - 1 - j]
            selection.append({
                "checked": selection.count === 0,
                "text": Rules.entryLabel(HvLanguage.translatedText.PatientRecord.Test, j + 1, n, row.dateTime)
            })
            copies.append(__copyRow(row))
        }
    }

    function __buildLists() {
        __rightTestsSelection.clear()
        __leftTestsSelection.clear()
        __rightResults.clear()
        __leftResults.clear()
        if (!resultsGrouped || resultsGrouped.length === undefined)
            return
        for (let g = 0; g < resultsGrouped.length; ++g) {
            const group = resultsGrouped[g]
            if (!group)
                continue
            __appendEye(group.rightResults, group.nRightTests, __rightTestsSelection, __rightResults)
            __appendEye(group.leftResults, group.nLeftTests, __leftTestsSelection, __leftResults)
        }
        checkListmodelsState()
    }

    // Makes entry `index` the only ticked entry of one eye's list.
    function updateCheckBoxState(index, ODeye) {
        const list = ODeye ? __rightTestsSelection : __leftTestsSelection
        __updatingCheckBoxes = true
        for (let i = 0; i < list.count; ++i)
            list.setProperty(i, "checked", i === index)
        __updatingCheckBoxes = false
    }

    function checkListmodelsState() {
        __odSelected = false
        __osSelected = false
        for (let i = 0; i < __rightTestsSelection.count; ++i)
            if (__rightTestsSelection.get(i).checked)
                __odSelected = true
        for (let i = 0; i < __leftTestsSelection.count; ++i)
            if (__leftTestsSelection.get(i).checked)
                __osSelected = true
    }

    function __toggle(index, ODeye) {
        if (__updatingCheckBoxes)
            return
        const list = ODeye ? __rightTestsSelection : __leftTestsSelection
        if (list.get(index).checked)
            list.setProperty(index, "checked", false)
        else
            updateCheckBoxState(index, ODeye)
        checkListmodelsState()
    }

    function __choice(selection, copies) {
        for (let i = 0; i < selection.count; ++i) {
            if (selection.get(i).checked)
                return { "row": copies.get(i), "label": selection.get(i).text }
        }
        return null
    }

    // Builds the file's text from the ticked entries, afresh on every call.
    function exportToTextFile() {
        __content = ""
        __content = Rules.buildText(__choice(__rightTestsSelection, __rightResults),
                                    __choice(__leftTestsSelection, __leftResults), eyeNotation, keratometryUnit,
                                    HvLanguage.translatedText)
    }

    Component.onCompleted: __buildLists()

    Text {
        id: exportToTextFileScreenHeader
        objectName: "exportToTextFileScreenHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.__leftMargin
        anchors.rightMargin: root.__leftMargin
        height: root.__headerHeight
        text: HvLanguage.translatedText.PatientRecord.ExportToText
        color: Colors.darkGray
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
    }

    Column {
        id: pageContentColumn
        objectName: "pageContentColumn"
        anchors.top: exportToTextFileScreenHeader.bottom
        anchors.topMargin: root.__topMargin / 2
        width: root.width
        height: root.height - root.__headerHeight
        spacing: root.__topMargin

        Text {
            objectName: "exportSubtitle"
            x: root.__leftMargin
            width: parent.width - 2 * root.__leftMargin
            text: HvLanguage.translatedText.PatientRecord.SelectDataToExport
            font.pixelSize: Sizes.b1FontSize
            color: Colors.darkGray
            wrapMode: Text.WordWrap
        }

        Item {
            id: contentArea
            objectName: "contentArea"
            // The right eye's half stays on the left in every language.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            width: parent.width
            height: 185

            Column {
                id: odHalf
                x: root.__leftMargin
                width: contentArea.width / 2 - root.__leftMargin
                height: contentArea.height
                spacing: root.__spacingMargin

                Text {
                    id: odTitle
                    objectName: "odTitle"
                    width: parent.width
                    text: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OD
                                                 : HvLanguage.translatedText.Settings.R
                    font.pixelSize: Sizes.h3FontSize
                    color: Colors.slateGray
                    horizontalAlignment: Text.AlignHCenter
                }
                ListView {
                    id: odOptionsList
                    objectName: "odOptionsList"
                    width: parent.width
                    height: contentArea.height - odTitle.height - root.__spacingMargin
                    spacing: root.__spacingMargin
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    model: __rightTestsSelection
                    delegate: entryDelegate
                    readonly property bool odEye: true
                    ScrollBar.vertical: ScrollBarDefault {
                        anchors.right: parent.right
                        anchors.rightMargin: root.__spacingMargin
                        visible: odOptionsList.contentHeight > odOptionsList.height
                    }
                }
            }

            Column {
                id: osHalf
                x: contentArea.width / 2
                width: contentArea.width / 2
                height: contentArea.height
                spacing: root.__spacingMargin

                Text {
                    id: osTitle
                    objectName: "osTitle"
                    width: parent.width
                    text: root.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OS
                                                 : HvLanguage.translatedText.Settings.L
                    font.pixelSize: Sizes.h3FontSize
                    color: Colors.slateGray
                    horizontalAlignment: Text.AlignHCenter
                }
                ListView {
                    id: osOptionsList
                    objectName: "osOptionsList"
                    width: parent.width
                    height: contentArea.height - osTitle.height - root.__spacingMargin
                    spacing: root.__spacingMargin
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    model: __leftTestsSelection
                    delegate: entryDelegate
                    readonly property bool odEye: false
                    ScrollBar.vertical: ScrollBarDefault {
                        anchors.right: parent.right
                        anchors.rightMargin: root.__spacingMargin
                        visible: osOptionsList.contentHeight > osOptionsList.height
                    }
                }
            }
        }

        StandardButton {
            id: generateBtn
            objectName: "generateBtn"
            width: parent.width - 2 * root.__leftMargin
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.PatientLog.Ok
            bkgColor: Colors.hvOrange
            disabled: !root.__odSelected && !root.__osSelected
            onClicked: {
                if (disabled)
                    return
                root.exportToTextFile()
                fileDialog.open()
            }
        }
    }

    Component {
        id: entryDelegate

        Row {
            id: entry
            required property int index
            required property bool checked
            required property string text
            readonly property bool odEye: ListView.view.odEye
            objectName: (odEye ? "odEntry" : "osEntry") + index
            spacing: root.__spacingMargin
            width: entryBox.width + entryText.width + root.__spacingMargin
            // OS entries stand at the right edge of their half, box last.
            layoutDirection: odEye ? Qt.LeftToRight : Qt.RightToLeft
            x: odEye ? 0 : ListView.view.width - width

            Item {
                id: entryBox
                objectName: "entryCheckBox"
                width: 25
                height: 25

                Rectangle {
                    anchors.centerIn: parent
                    width: 17
                    height: 17
                    radius: 3
                    border.width: 2
                    border.color: entry.checked ? "transparent" : Colors.slateGray
                    color: entry.checked ? Colors.hvOrange : Colors.hvWhite

                    Image {
                        anchors.centerIn: parent
                        width: 17
                        height: 17
                        sourceSize.width: 17
                        sourceSize.height: 17
                        fillMode: Image.PreserveAspectFit
                        visible: entry.checked
                        source: "qrc:/assets/images/TickWhite.svg"
                    }
                }
                MouseArea {
                    objectName: "entryCheckBoxArea"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.__toggle(entry.index, entry.odEye)
                }
            }
            Text {
                id: entryText
                objectName: "entryText"
                width: 100
                anchors.verticalCenter: parent.verticalCenter
                text: Rules.shownLabel(entry.text)
                font.pixelSize: Sizes.b3FontSize
                color: Colors.slateGray
                horizontalAlignment: entry.odEye ? Text.AlignLeft : Text.AlignRight
            }
        }
    }

    // The dialog's URL goes upward as it is: the controller resolves it to a local path.
    FileChooser {
        id: fileDialog
        objectName: "exportTextFileDialog"
        title: HvLanguage.translatedText.PatientRecord.ExportToText
        proposedName: "results.txt"
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesText, "*.txt")]
        defaultSuffix: "txt"
        onAccepted: {
            root.fileNameText = selectedFile
            root.exportedToTextFile(root.fileNameText, root.__content)
        }
    }
}
