import QtQuick
import QtQuick.Controls
import "../../global/."
import "../Messages"
import "../UI"
import "../UI/FileChoiceRules.js" as FileChoiceRules
import "ScreeningRules.js" as Rules

// The screening area of the top-bar menu: a stack with the screening main page and, on top of
// it, one category page; the import and export of guideline files. Towards the menu it reports
// the page on top, relays the main page's mode and blocked signals and closes the category page
// when the menu's back button asks for it.
Item {
    id: root

    required property bool screeningEnabled
    property bool screeningInteractionEnabled: true
    property string serialNumber: ""
    property bool backButton: false
    readonly property int __contentPadding: 15
    readonly property alias stackView: stackView
    readonly property alias importDialog: importDialog
    readonly property alias exportDialog: exportDialog
    readonly property alias errorMsg: errorMsg

    signal changeScreeningPage(int index)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    // Which file road the engine's next errorOccurred belongs to ("" outside both).
    property string __fileAction: ""

    function __openCategory(index) {
        if (index === 1)
            stackView.push(screeningRefractionPage)
        else if (index === 2)
            stackView.push(screeningKeratometryPage)
        else if (index === 3)
            stackView.push(screeningAberrometryPage)
    }

    function __pageIndexOf(page) {
        if (!page)
            return -1
        if (page.isScreeningRefractionPage === true)
            return 1
        if (page.isScreeningKeratometryPage === true)
            return 2
        if (page.isScreeningAberrometryPage === true)
            return 3
        if (page.isScreeningMainPage === true)
            return 0
        return -1
    }

    // Runs one file road of the engine and shows its refusal: the engine reports why through
    // errorOccurred, inside the call.
    function __runFileAction(action, url) {
        __fileAction = action
        const ok = action === "import" ? ZvScreening.importFrom(url) : ZvScreening.exportTo(url)
        __fileAction = ""
        return ok
    }

    function importFile(url) {
        return __runFileAction("import", url)
    }

    // A saved file says where it went.
    function exportFile(url) {
        const ok = __runFileAction("export", url)
        if (ok) {
            savedMsg.secondaryInfo = FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg, url)
            savedMsg.open()
        }
        return ok
    }

    onBackButtonChanged: {
        if (backButton && stackView.depth > 1)
            stackView.pop()
    }

    Connections {
        target: ZvScreening
        function onErrorOccurred(message) {
            if (root.__fileAction === "")
                return
            const texts = HvLanguage.translatedText.Screening
            const header = root.__fileAction === "import" ? texts.LoadFailedMsg : texts.SaveFailedMsg
            errorMsg.primaryInfo = header === undefined || header === null ? "" : header
            errorMsg.secondaryInfo = message
            errorMsg.open()
        }
    }

    StackView {
        id: stackView
        objectName: "screeningStack"
        anchors.fill: parent
        anchors.leftMargin: root.__contentPadding
        anchors.rightMargin: root.__contentPadding
        clip: true
        property int pageIndex: -1
        initialItem: screeningMainPage

        onCurrentItemChanged: {
            if (!currentItem)
                return
            pageIndex = root.__pageIndexOf(currentItem)
            root.changeScreeningPage(pageIndex)
        }
    }

    Component {
        id: screeningMainPage
        ScreeningMainPage {
            readonly property bool isScreeningMainPage: true
            objectName: "screeningMainPage"
            screeningEnabled: root.screeningEnabled
            screeningConfig: ZvScreening.categoryList
            interactionEnabled: root.screeningInteractionEnabled
            serialNumber: root.serialNumber
            onChangeScreeningPage: index => root.__openCategory(index)
            onLoadScreeningConfig: importDialog.open()
            onSaveScreeningConfig: exportDialog.open()
            onToggleCategoryActive: (category, checked) => ZvScreening.setCategoryActive(category, checked)
            onScreeningConfigurationChanged: screeningEnabled => root.screeningConfigurationChanged(screeningEnabled)
            onScreeningInteractionBlocked: root.screeningInteractionBlocked()
        }
    }

    Component {
        id: screeningRefractionPage
        ScreeningCategoryPage {
            readonly property bool isScreeningRefractionPage: true
            objectName: "screeningRefractionPage"
            categoryKey: "refraction"
        }
    }

    Component {
        id: screeningKeratometryPage
        ScreeningCategoryPage {
            readonly property bool isScreeningKeratometryPage: true
            objectName: "screeningKeratometryPage"
            categoryKey: "keratometry"
        }
    }

    Component {
        id: screeningAberrometryPage
        ScreeningCategoryPage {
            readonly property bool isScreeningAberrometryPage: true
            objectName: "screeningAberrometryPage"
            categoryKey: "aberrometry"
        }
    }

    FileChooser {
        id: importDialog
        objectName: "importDialog"
        title: HvLanguage.translatedText.Screening.LoadHint
        fileMode: FileChooser.Mode.Open
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesJson, "*.json"),
                      FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesAll, "*")]
        currentFolder: Rules.folderUrl(ZvScreening.documentsPath())
        onAccepted: root.importFile(selectedFile)
    }

    FileChooser {
        id: exportDialog
        objectName: "exportDialog"
        title: HvLanguage.translatedText.Screening.SaveHint
        proposedName: "screening.json"
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesJson, "*.json")]
        defaultSuffix: "json"
        currentFolder: Rules.folderUrl(ZvScreening.documentsPath())
        onAccepted: root.exportFile(selectedFile)
    }

    Message {
        id: savedMsg
        objectName: "screeningSavedMsg"
        msgType: Message.Type.Standard
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: errorMsg
        objectName: "screeningFileErrorMsg"
        msgType: Message.Type.Error
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }
}
