import QtQuick
import "../../../global/."
import "../../../store/."
import "DeviceSettingsRules.js" as Rules

// "General settings": screen timeout, shutdown time and language chosen in the floating menu,
// and the clock sync. Choices go out as option indexes; the rows show what the page hands in.
Item {
    id: root

    required property int screenTimeout
    required property int shutdownTime
    required property string language

    readonly property var words: [
        HvLanguage.translatedText.Settings.GeneralSettings.toLowerCase(),
        HvLanguage.translatedText.Settings.ScreenTimeout.toLowerCase(),
        HvLanguage.translatedText.Settings.ShutdownTime.toLowerCase(),
        HvLanguage.translatedText.Settings.Language.toLowerCase(),
        HvLanguage.translatedText.Settings.SyncDateTime.toLowerCase()
    ]

    signal screenTimeoutUpdated(int newScreenTimeout)
    signal shutdownTimeUpdated(int newShutdownTime)
    signal languageUpdated(int newLanguage)
    signal sync
    // Declared for the page, which handles them as the advanced section's; no row emits them.
    signal restoreSettings
    signal eraseData

    implicitHeight: 5 * ViewportStore.settingsOptHeight

    function __fill(model, texts) {
        model.clear()
        for (let i = 0; i < texts.length; ++i)
            model.append({ "value": texts[i] })
    }

    function populateScreenTimeoutOptions() {
        __fill(screenTimeoutMenu.options, Rules.screenTimeoutOptions(HvLanguage.translatedText))
    }

    function populateShutodownTimeoutOptions() {
        __fill(shutdownTimeMenu.options, Rules.shutdownTimeOptions(HvLanguage.translatedText))
    }

    function showMenu(options, title, type, current) {
        floatingMenu.currentValue = current === undefined ? "" : String(current)
        floatingMenu.title = title
        floatingMenu.optionsList = options
        floatingMenu.type = type
        floatingMenu.open()
    }

    Component.onCompleted: {
        populateScreenTimeoutOptions()
        populateShutodownTimeoutOptions()
        __fill(languageMenu.options, Rules.languageNames())
    }

    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            root.populateScreenTimeoutOptions()
            root.populateShutodownTimeoutOptions()
        }
    }

    Item {
        id: optionsColumn
        anchors.left: parent.left
        anchors.top: parent.top
        width: root.width
        implicitHeight: root.height

        Rectangle {
            id: titleTextContainer
            anchors.top: parent.top
            width: parent.width
            height: ViewportStore.settingsOptHeight
            color: "transparent"

            Text {
                id: titleText
                objectName: "titleText"
                anchors.top: parent.top
                anchors.left: parent.left
                height: parent.height / 2
                text: HvLanguage.translatedText.Settings.GeneralSettings
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                verticalAlignment: Text.AlignBottom
            }
        }

        Loader {
            id: screenTimeoutMenu
            objectName: "screenTimeoutMenu"
            anchors.top: titleTextContainer.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 1
            property string key: HvLanguage.translatedText.Settings.ScreenTimeout
            property string value: Rules.timeoutText(HvLanguage.translatedText, Rules.screenTimeoutOptions(HvLanguage.translatedText),
                                                     root.screenTimeout)
            property ListModel options: ListModel {}
        }

        Loader {
            id: shutdownTimeMenu
            objectName: "shutdownTimeMenu"
            anchors.top: screenTimeoutMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 2
            property string key: HvLanguage.translatedText.Settings.ShutdownTime
            property string value: Rules.timeoutText(HvLanguage.translatedText, Rules.shutdownTimeOptions(HvLanguage.translatedText),
                                                     root.shutdownTime)
            property ListModel options: ListModel {}
        }

        Loader {
            id: languageMenu
            objectName: "languageMenu"
            anchors.top: shutdownTimeMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 3
            property string key: HvLanguage.translatedText.Settings.Language
            property string value: Rules.languageName(root.language)
            property ListModel options: ListModel {}
        }

        Loader {
            id: syncToLocalMenu
            objectName: "syncToLocalMenu"
            anchors.top: languageMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 4
            property string key: HvLanguage.translatedText.Settings.SyncDateTime
            property string value: HvLanguage.translatedText.Settings.Sync
            property ListModel options: ListModel {}
        }
    }

    Component {
        id: menuComponent
        SettingsComponent {
            onClicked: {
                if (type !== 4)
                    root.showMenu(options, key, type, value)
                else
                    root.sync()
            }
        }
    }

    SettingsFloatingMenu {
        id: floatingMenu
        objectName: "floatingMenu"
        type: 0
        optionsList: ListModel {}
        title: ""
        onOptionClicked: (opt, type) => {
            if (type === 1)
                root.screenTimeoutUpdated(opt)
            else if (type === 2)
                root.shutdownTimeUpdated(opt)
            else if (type === 3)
                root.languageUpdated(opt)
        }
    }
}
