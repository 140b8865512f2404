import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Messages"
import "../UI"
import "PDFReportRules.js" as Rules
import "../UI/FileChoiceRules.js" as FileChoiceRules

// Last step of the report wizard: the report's sections, the output formats and, on the
// generate button, the save dialogs one destination after the other. It returns the outputs to
// the wizard through generatePdfReport; outputs the user did not ask for go out empty (the
// report job keeps such intermediates to itself).
Item {
    id: root

    required property int patientId
    required property string studyId
    required property ListModel componentList
    required property int odSelection
    required property int osSelection
    // The chosen measurements (empty objects for an eye without one), for the page total.
    property var selectedResultOD: ({})
    property var selectedResultOS: ({})
    // The clock of the proposed file names; tests replace it.
    property var __now: function () {
        return new Date()
    }

    // { pdfPath, jpgPaths, dicomPath, needPDF, needJPG, needDicom, dicomWithPDF, dicomWithJPG, pageCount }
    signal generatePdfReport(var outputs)
    signal goToSettingsScreen
    signal incrementComponentHeigth(int extraHeigth)
    // Generate pressed while the wizard's previous report is still being created.
    signal reportRefused

    property bool reportRunning: false

    readonly property int __headerHeight: 30
    readonly property int __topMargin: 30
    readonly property int __spacingMargin: 15

    property string __pdfPath: ""
    property var __jpgPaths: []
    property string __dicomPath: ""
    property int __jpgPageCount: 0
    property int __jpgCurrentPage: 0
    property bool __jpgFromFolder: false
    // The open page dialog (Android).
    property var __pageDialog: null
    property var __steps: []
    property int __stepIndex: -1
    // Fixed when the screen is made.
    property string __platformOs: ""
    readonly property bool __isAndroid: __platformOs === "android"
    readonly property bool __isMacOS: __platformOs === "osx"
    // Bumped on every change of the section list, so the gate follows its ticks.
    property int __sectionsRevision: 0
    readonly property bool __anySectionChecked: {
        __sectionsRevision
        if (!componentList)
            return false
        for (let i = 0; i < componentList.count; ++i) {
            if (componentList.get(i).checked)
                return true
        }
        return false
    }
    readonly property string __startFolder: Rules.folderUrl(ZvScreening.documentsPath())

    readonly property alias pdfCheckBox: pdfCheckBox
    readonly property alias jpgCheckBox: jpgCheckBox
    readonly property alias dicomCheckBox: dicomCheckBox
    readonly property alias pdfDicomCheckBox: pdfDicomCheckBox
    readonly property alias jpgDicomCheckBox: jpgDicomCheckBox

    Component.onCompleted: {
        __platformOs = ViewportStore.platformOs
        __restoreFormats()
    }

    // The formats of the last report of this run (the DICOM box first: ticking it resets its contents).
    function __restoreFormats() {
        const f = (ViewportStore.reportChoices || {}).formats
        if (!f)
            return
        dicomCheckBox.checked = !!f.dicom
        jpgCheckBox.checked = !!f.jpg
        pdfCheckBox.checked = !!f.pdf
        pdfDicomCheckBox.checked = !!f.dicom && !!f.pdfInDicom
        jpgDicomCheckBox.checked = !!f.dicom && !!f.jpgInDicom
    }

    function __keepChoices() {
        const sections = []
        for (let i = 0; i < componentList.count; ++i) {
            const row = componentList.get(i)
            sections.push({ "key": row.key, "checked": row.checked, "valid": row.valid })
        }
        ViewportStore.reportChoices = Rules.keptChoices(ViewportStore.reportChoices, sections, {
                                                            "pdf": pdfCheckBox.checked,
                                                            "jpg": jpgCheckBox.checked,
                                                            "dicom": dicomCheckBox.checked,
                                                            "pdfInDicom": pdfDicomCheckBox.checked,
                                                            "jpgInDicom": jpgDicomCheckBox.checked
                                                        })
    }

    Connections {
        target: root.componentList
        function onDataChanged() {
            ++root.__sectionsRevision
        }
        function onCountChanged() {
            ++root.__sectionsRevision
        }
    }

    function __computePageCount() {
        return Number(MainController.reportPageCount(Rules.sectionChoice(componentList), selectedResultOD || {},
                                                     selectedResultOS || {})) || 0
    }

    function __getDateBaseName() {
        return Rules.baseName(Rules.reportOwner(studyId, HvLanguage.translatedText.PatientLog.DeviceID, patientId),
                              __now())
    }

    // The pages take the name the PDF was saved under, else the report's own.
    function __pageBaseName() {
        return Rules.pageBaseName(pdfCheckBox.checked ? __pdfPath : "", __getDateBaseName())
    }

    // A click on the generate button while a section is ticked.
    function __startExportDialogs() {
        if (reportRunning) {
            reportRefused()
            return
        }
        __pdfPath = ""
        __jpgPaths = []
        __dicomPath = ""
        __jpgFromFolder = false
        __jpgPageCount = __computePageCount()
        __steps = Rules.chainSteps(__platformOs, pdfCheckBox.checked, jpgCheckBox.checked, dicomCheckBox.checked,
                                   jpgDicomCheckBox.checked)
        __stepIndex = -1
        __nextStep()
    }

    function __nextStep() {
        ++__stepIndex
        if (__stepIndex >= __steps.length) {
            __confirmAndEmit()
            return
        }
        switch (__steps[__stepIndex]) {
        case "pdf":
            pdfSaveDialog.proposedName = __getDateBaseName() + ".pdf"
            pdfSaveDialog.open()
            break
        case "jpgFolder":
            jpgFolderDialog.open()
            break
        case "jpgPages":
            __jpgCurrentPage = 1
            __openNextJpgSaveDialog()
            break
        case "dicom":
            dicomSaveDialog.proposedName = __getDateBaseName() + ".dcm"
            dicomSaveDialog.open()
            break
        }
    }

    // Android: one save dialog per page, then on to the next destination.
    function __openNextJpgSaveDialog() {
        if (__jpgCurrentPage > __jpgPageCount) {
            __nextStep()
            return
        }
        const name = __pageBaseName() + "_page_" + __jpgCurrentPage + ".jpg"
        const dialog = jpgPageSaveDialogComponent.createObject(root, {
                                                                   "pageIndex": __jpgCurrentPage,
                                                                   "proposedName": name
                                                               })
        __pageDialog = dialog
        dialog.open()
    }

    function __cancelChain() {
        __steps = []
        __stepIndex = -1
    }

    // Files of an earlier report at the chosen places are named before they are replaced: the
    // pages in a chosen folder, and the PDF and DICOM file, whose save dialogs do not ask (the
    // platform's own one is told not to, so that nobody is asked twice).
    function __confirmAndEmit() {
        const chosen = []
        if (pdfCheckBox.checked && __pdfPath !== "")
            chosen.push(__pdfPath)
        if (jpgCheckBox.checked && __jpgFromFolder)
            chosen.push(...__jpgPaths)
        if (dicomCheckBox.checked && __dicomPath !== "")
            chosen.push(__dicomPath)
        // A name the disk does not take would fail only once the report is written.
        const refused = chosen.filter(url => Rules.nameRefused(url))
        if (refused.length > 0) {
            __cancelChain()
            nameRefusedMsg.secondaryInfo = refused.map(url => Rules.shownFileName(url)).join("\n")
            nameRefusedMsg.open()
            return
        }
        const existing = chosen.length > 0 ? MainController.existingFiles(chosen) : []
        if (existing && existing.length > 0) {
            replaceMsg.secondaryInfo = existing.map(url => Rules.fileName(url)).join("\n")
            replaceMsg.open()
            return
        }
        __emitGenerateSignal()
    }

    function __emitGenerateSignal() {
        __cancelChain()
        __keepChoices()
        generatePdfReport({
                              "pdfPath": pdfCheckBox.checked ? __pdfPath : "",
                              "jpgPaths": jpgCheckBox.checked ? __jpgPaths : [],
                              "dicomPath": dicomCheckBox.checked ? __dicomPath : "",
                              "needPDF": pdfCheckBox.checked,
                              "needJPG": jpgCheckBox.checked,
                              "needDicom": dicomCheckBox.checked,
                              "dicomWithPDF": pdfDicomCheckBox.checked,
                              "dicomWithJPG": jpgDicomCheckBox.checked,
                              "pageCount": __computePageCount()
                          })
    }

    component TickBox: Item {
        id: tick
        property bool ticked: false
        property bool valid: true
        property bool leftAligned: false
        width: 25
        height: 25
        Rectangle {
            // Against the start edge, the room left over between box and label.
            x: tick.leftAligned ? (LayoutMirroring.enabled ? tick.width - width : 0) : (tick.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 17
            height: 17
            radius: 3
            border.width: 2
            color: tick.ticked ? Colors.hvOrange : Colors.hvWhite
            border.color: !tick.valid ? Colors.lightGray : (tick.ticked ? "transparent" : Colors.slateGray)
            Image {
                anchors.centerIn: parent
                width: 17
                height: 17
                visible: tick.ticked
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/images/TickWhite.svg"
            }
        }
    }

    // One output option: a box and its fixed label.
    component FormatOption: Row {
        id: option
        property bool checked: false
        property string label: ""
        signal clicked
        spacing: 15
        TickBox {
            ticked: option.checked
            MouseArea {
                objectName: "box"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: option.clicked()
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: option.label
            textFormat: Text.PlainText
            color: Colors.slateGray
            font.pixelSize: Sizes.b3FontSize
        }
    }

    function __keepOneFormat(changed) {
        if (!pdfCheckBox.checked && !jpgCheckBox.checked && !dicomCheckBox.checked)
            changed.checked = true
    }

    Text {
        id: header
        width: parent.width
        height: root.__headerHeight
        text: HvLanguage.translatedText.PatientReportMenu.PatientReport
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Colors.darkGray
        font.family: Sizes.fontBold.font.family
        font.bold: true
        font.pixelSize: Sizes.h2FontSize
    }

    Column {
        id: pageColumn
        anchors.top: header.bottom
        anchors.topMargin: root.__topMargin / 2
        width: parent.width
        height: parent.height - header.height
        spacing: root.__topMargin

        ScrollView {
            id: scroll
            objectName: "sectionsScroll"
            width: parent.width
            // Shorter in a low window, where the menu's stack gives up height: the button stays
            // in view and the choices scroll.
            height: Math.max(0, Math.min(375, pageColumn.height - root.__topMargin / 2 - pageColumn.spacing
                                              - generateBtn.height))
            contentWidth: availableWidth
            contentHeight: innerColumn.implicitHeight
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            ScrollBar.vertical: ScrollBarDefault {
                parent: scroll
                // On the end edge: the right, or the left when mirrored.
                x: scroll.mirrored ? 0 : scroll.width - width
                height: scroll.height
                visible: scroll.height < scroll.contentHeight
            }
            background: Item {}

            Column {
                id: innerColumn
                // The scroll bar's room is at the end edge.
                x: scroll.mirrored ? 10 : 0
                width: scroll.width - 10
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
                    text: HvLanguage.translatedText.PatientReportMenu.SelectItems
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    verticalAlignment: Text.AlignVCenter
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b1FontSize
                }

                Item {
                    width: parent.width
                    height: 225
                    ListView {
                        id: sectionsList
                        objectName: "sectionsList"
                        anchors.fill: parent
                        model: root.componentList
                        spacing: 8
                        clip: true
                        interactive: false
                        highlightRangeMode: ListView.StrictlyEnforceRange
                        ScrollBar.vertical: ScrollBarDefault {
                            visible: false
                        }
                        delegate: Row {
                            id: sectionRow
                            required property int index
                            required property var model
                            readonly property bool shown: !!model.visible
                            objectName: "sectionRow" + index
                            // A vertical list leaves its rows at its left edge; mirrored, they start at the right.
                            x: LayoutMirroring.enabled ? ListView.view.width - width : 0
                            enabled: !!model.valid
                            height: selectionCheckBox.height
                            TickBox {
                                id: selectionCheckBox
                                objectName: "selectionCheckBox"
                                width: sectionRow.shown ? 25 : 0
                                height: sectionRow.shown ? 25 : 0
                                leftAligned: true
                                ticked: !!sectionRow.model.checked
                                valid: !!sectionRow.model.valid
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    // Refraction is always part of the report.
                                    onClicked: root.componentList.setProperty(
                                                   sectionRow.index, "checked",
                                                   sectionRow.index === 1 ? true : !sectionRow.model.checked)
                                }
                            }
                            Text {
                                objectName: "sectionLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: sectionRow.shown
                                text: Rules.sectionLabel(HvLanguage.translatedText, sectionRow.model.key)
                                textFormat: Text.PlainText
                                color: sectionRow.model.valid ? Colors.slateGray : Colors.lightGray
                                font.pixelSize: Sizes.b1FontSize
                            }
                        }
                    }
                }

                Column {
                    id: formatColumn
                    width: parent.width
                    Text {
                        id: formatTitle
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: HvLanguage.translatedText.DetailedResults.ReportFormatExportMessage
                        textFormat: Text.PlainText
                        color: Colors.darkGray
                        font.pixelSize: Sizes.b1FontSize
                    }
                    Row {
                        id: formatRow
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 15
                        FormatOption {
                            id: pdfCheckBox
                            objectName: "pdfCheckBox"
                            label: "PDF"
                            checked: true
                            onClicked: checked = !checked
                            onCheckedChanged: root.__keepOneFormat(pdfCheckBox)
                        }
                        FormatOption {
                            id: jpgCheckBox
                            objectName: "jpgCheckBox"
                            label: "JPG"
                            onClicked: checked = !checked
                            onCheckedChanged: root.__keepOneFormat(jpgCheckBox)
                        }
                        FormatOption {
                            id: dicomCheckBox
                            objectName: "dicomCheckBox"
                            label: "DICOM"
                            onClicked: checked = !checked
                            onCheckedChanged: {
                                root.__keepOneFormat(dicomCheckBox)
                                if (checked) {
                                    pdfDicomCheckBox.checked = true
                                    jpgDicomCheckBox.checked = false
                                }
                            }
                        }
                    }
                }

                Column {
                    id: formatDicomColumn
                    width: parent.width
                    spacing: 15
                    visible: dicomCheckBox.checked
                    Text {
                        id: dicomFormatTitle
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: HvLanguage.translatedText.DetailedResults.ReportFormatDICOMExportMessage
                        textFormat: Text.PlainText
                        color: Colors.darkGray
                        font.pixelSize: Sizes.b1FontSize
                    }
                    Row {
                        id: dicomContentRow
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 30
                        FormatOption {
                            id: pdfDicomCheckBox
                            objectName: "pdfDicomCheckBox"
                            label: "PDF"
                            onClicked: {
                                if (!dicomCheckBox.checked) {
                                    checked = false
                                    return
                                }
                                checked = true
                                jpgDicomCheckBox.checked = false
                            }
                        }
                        FormatOption {
                            id: jpgDicomCheckBox
                            objectName: "jpgDicomCheckBox"
                            label: "JPG"
                            onClicked: {
                                if (!dicomCheckBox.checked) {
                                    checked = false
                                    return
                                }
                                checked = true
                                pdfDicomCheckBox.checked = false
                            }
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: root.__spacingMargin
                }
            }
        }

        StandardButton {
            id: generateBtn
            objectName: "generateBtn"
            width: parent.width
            bkgColor: Colors.hvOrange
            text: HvLanguage.translatedText.PatientReportMenu.GenerateReport
            opacity: root.__anySectionChecked ? 1 : 0.6
            onClicked: {
                if (root.__anySectionChecked)
                    root.__startExportDialogs()
            }
        }
    }

    FileChooser {
        id: pdfSaveDialog
        objectName: "pdfSaveDialog"
        nameTooLongText: HvLanguage.translatedText.Messages.FileNameTooLongMsg || ""
        title: HvLanguage.translatedText.PatientReportMenu.PdfFileTitle
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesPdf, "*.pdf")]
        defaultSuffix: "pdf"
        confirmOverwrite: false
        currentFolder: root.__startFolder
        onAccepted: {
            root.__pdfPath = String(selectedFile)
            root.__nextStep()
        }
        onRejected: root.__cancelChain()
    }

    Component {
        id: jpgPageSaveDialogComponent
        FileChooser {
            id: pageDialog
            property int pageIndex: 1
            objectName: "jpgPageSaveDialog"
            nameTooLongText: HvLanguage.translatedText.Messages.FileNameTooLongMsg || ""
            title: HvLanguage.translatedText.PatientReportMenu.JpgPageTitle.replace("%1", pageIndex)
            nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesJpg, "*.jpg")]
            defaultSuffix: "jpg"
            currentFolder: root.__startFolder
            onAccepted: {
                const paths = root.__jpgPaths.slice()
                paths.push(String(selectedFile))
                root.__jpgPaths = paths
                root.__jpgCurrentPage = root.__jpgCurrentPage + 1
                root.__pageDialog = null
                pageDialog.destroy()
                root.__openNextJpgSaveDialog()
            }
            onRejected: {
                root.__pageDialog = null
                pageDialog.destroy()
                root.__cancelChain()
            }
        }
    }

    FileChooser {
        id: jpgFolderDialog
        objectName: "jpgFolderDialog"
        fileMode: FileChooser.Mode.Folder
        title: HvLanguage.translatedText.PatientReportMenu.JpgFolderTitle
        currentFolder: root.__startFolder
        onAccepted: {
            root.__jpgPaths = Rules.jpgPagePaths(selectedFile, root.__pageBaseName(), root.__jpgPageCount)
            root.__jpgFromFolder = true
            root.__nextStep()
        }
        onRejected: root.__cancelChain()
    }

    FileChooser {
        id: dicomSaveDialog
        objectName: "dicomSaveDialog"
        nameTooLongText: HvLanguage.translatedText.Messages.FileNameTooLongMsg || ""
        title: HvLanguage.translatedText.PatientReportMenu.DicomFileTitle
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesDicom, "*.dcm")]
        defaultSuffix: "dcm"
        confirmOverwrite: false
        currentFolder: root.__startFolder
        onAccepted: {
            root.__dicomPath = String(selectedFile)
            root.__nextStep()
        }
        onRejected: root.__cancelChain()
    }

    Message {
        id: nameRefusedMsg
        objectName: "nameRefusedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.FileNameTooLongMsg || ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: replaceMsg
        objectName: "replaceFilesMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.ReplaceFilesMsg || ""
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            close()
            root.__emitGenerateSignal()
        }
        onCancelButtonClicked: {
            close()
            root.__cancelChain()
        }
    }
}
