import QtQuick
import QtQuick.Controls
import "../../global/."
import "../Messages"
import "../UI"
import "MenuRules.js" as Rules

// The menu's language page: the 17 languages by name, the one in use in orange. A click on
// another reports its code; a language whose translation is not validated is switched all the
// same, with a warning that its texts are machine translated. Once the choice is made the page
// says `chosen`, and its menu closes: at once when the host shows the warning itself
// (`warningByHost`, the page goes with the menu), else once its own warning is read.
Item {
    id: root

    property string titleText: HvLanguage.translatedText.Settings.Language
    property ListModel languageOptions
    property int selectedLanguage: 0
    property string newLanguageID: ""
    property bool __stackActivated: false
    property bool warningByHost: false

    signal languageSelectedChanged(string newLanguageID)
    // machineTranslated: the host is to show the warning (only with warningByHost).
    signal chosen(bool machineTranslated)

    readonly property int __optionButtonSpacing: 15
    readonly property int __headerHeight: 30
    readonly property int __topMargin: 10
    readonly property int __leftMargin: 20
    readonly property alias translationMsg: translationMsg
    // The value the page is created with is the language in use, not a choice: reports start
    // with the first change after creation.
    property bool __created: false

    function __selectRow(index) {
        const row = languageOptions && index >= 0 && index < languageOptions.count ? languageOptions.get(index) : null
        const warned = (!row || row.valid !== true) && __stackActivated
        if (warned && !warningByHost)
            translationMsg.open()
        selectedLanguage = index
        // The page's own warning is read before the page goes: it says `chosen` as it closes.
        if (!warned || warningByHost)
            chosen(warned)
    }

    onSelectedLanguageChanged: {
        if (!__created)
            return
        // Every row is made again and takes its colour from the new selection; hover colours go.
        // The list stays where the user scrolled it.
        const kept = optionsView.contentY
        optionsView.model = []
        optionsView.model = languageOptions
        optionsView.contentY = kept
        newLanguageID = Rules.languageCode(selectedLanguage)
        languageSelectedChanged(newLanguageID)
    }

    Component.onCompleted: __created = true

    StackView.onActivated: __stackActivated = true
    StackView.onDeactivated: __stackActivated = false

    Text {
        id: languageTabPageHeader
        objectName: "languageTabPageHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        anchors.right: parent.right
        anchors.rightMargin: root.__leftMargin
        height: root.__headerHeight
        text: HvLanguage.translatedText.Settings.Language
        color: Colors.darkGray
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Sizes.fontBold.font.weight
        horizontalAlignment: Text.AlignLeft
    }

    Item {
        id: listViewContainer
        objectName: "listViewContainer"
        anchors.top: languageTabPageHeader.bottom
        anchors.topMargin: root.__topMargin
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        width: parent.width - root.__leftMargin
        height: parent.height - root.__headerHeight - root.__topMargin

        ListView {
            id: optionsView
            objectName: "optionsView"
            anchors.fill: parent
            spacing: root.__optionButtonSpacing
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: root.languageOptions
            ScrollBar.vertical: ScrollBarDefault {
                id: scrollBar
                objectName: "scrollBar"
                parent: optionsView
                anchors.right: parent.right
                anchors.top: parent.top
            }

            delegate: Item {
                id: optionBtn
                objectName: "optionBtn" + index
                required property int index
                required property string value
                // A colour set by hovering wins over the selection rule until the list is rebuilt.
                property string __hoverColor: ""
                // A vertical list leaves its rows at its left edge; mirrored, they start at the right.
                x: LayoutMirroring.enabled ? ListView.view.width - width : 0
                width: languageText.width
                height: languageText.height

                Text {
                    id: languageText
                    objectName: "languageText"
                    text: optionBtn.value
                    font.pixelSize: Sizes.h3FontSize
                    color: optionBtn.__hoverColor !== "" ? optionBtn.__hoverColor
                                                         : (optionBtn.index === root.selectedLanguage ? Colors.hvOrange
                                                                                                     : Colors.darkGray)
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onEntered: optionBtn.__hoverColor = Colors.hvOrange
                    onExited: {
                        if (optionBtn.index !== root.selectedLanguage)
                            optionBtn.__hoverColor = Colors.slateGray
                    }
                    onClicked: root.__selectRow(optionBtn.index)
                }
            }
        }
    }

    Message {
        id: translationMsg
        objectName: "translationMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.TranslationMsg
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
        onClosed: root.chosen(false)
    }
}
