import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "global/."
import "store/."
import "navigation_sections"
import "components/Messages"
import "components/Messages/DatabaseProblem.js" as DatabaseProblem

// The application window: the login section or the main page with the three sections and
// the two navigation bars. A logout replaces the main page, so no page state survives it.
// A plain window: the login section is drawn without the Qt Quick Controls, which load only
// after the first frame, for the main page and the messages.
Window {
    id: root
    objectName: "root"

    title: "Companion App"
    visible: true
    width: generateInitialWidth()
    height: generateInitialHeight()
    minimumWidth: Sizes.minimumDesktopWidth
    minimumHeight: Sizes.minimunDesktopHeight

    // Anchors, rows and lists run from right to left in a right-to-left language; pop-ups follow
    // the window. Pictures that keep their sides (maps, charts, retinal images) turn it off again.
    LayoutMirroring.enabled: HvLanguage.rightToLeft
    LayoutMirroring.childrenInherit: true

    property string __companionLanguage: MainController.getCurrentLanguage()
    property ListModel __languageOptions: ListModel {}
    // The guideline store, where the program that shows the window publishes one.
    readonly property var __screening: typeof ZvScreening !== "undefined" ? ZvScreening : null
    property int __dataUsagePolicy: MainController.getDataUsagePolicy()
    property bool __refresh: false
    property bool __technicalSupportBusy: false
    property bool __quickStarterGuideVisible: false

    readonly property var __languageCodes: ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV",
        "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR", "DK"]

    function isPlatformDesktop() {
        return ViewportStore.platformOs !== "android" && ViewportStore.platformOs !== "ios"
    }

    // Android's back press on the last page: the first one shows the toast and keeps the
    // application open, a second one while the toast shows lets it close.
    onClosing: close => {
        if (ViewportStore.platformOs !== "android")
            return
        const page = stack.currentItem
        const toast = page && page.androidToast !== undefined ? page.androidToast : null
        if (toast && toast.opacity === 0) {
            close.accepted = false
            toast.show()
        }
    }

    function generateInitialWidth() {
        return Math.min(Sizes.preferredDesktopWidth, screen ? screen.width : Sizes.preferredDesktopWidth)
    }

    function generateInitialHeight() {
        return Math.min(Sizes.preferredDesktopHeight, screen ? screen.height : Sizes.preferredDesktopHeight)
    }

    // Members of the controller that later back-end work publishes are called only once
    // they exist.
    function __callController(name) {
        const method = MainController[name]
        if (typeof method !== "function") {
            console.warn("[main] MainController." + name + " is not available")
            return undefined
        }
        return method.apply(MainController, Array.prototype.slice.call(arguments, 1))
    }

    // A broken translation database must not stop the caller (the start-up would skip the
    // screen type and a wide window would open in the small layout).
    function __loadLanguage(code) {
        try {
            HvLanguage.updateLanguage(code)
        } catch (e) {
            console.warn("[main] Interface texts not loaded:", e)
        }
    }

    function changeLanguage(newLanguageID) {
        __companionLanguage = newLanguageID
        __loadLanguage(__companionLanguage)
    }

    function languageCodeForRow(row) {
        return (row >= 0 && row < __languageCodes.length) ? __languageCodes[row] : "EN"
    }

    function doLogout(dueToInactivity) {
        __callController("disconnectFromDevice")
        // A fresh section even when the login already shows.
        stack.source = ""
        stack.sourceComponent = undefined
        stack.sourceComponent = loginScreen
        if (dueToInactivity)
            inactivityLogoutMsg.open()
    }

    Component.onCompleted: {
        __callController("loadDatabase")
        __callController("updateLanguageValidation")
        MainController.getLanguageValidationOptions()
        __callController("uploadPatientDbsToAWS")
        __loadLanguage(__companionLanguage)
        ViewportStore.updateScreenType(width, height)
        if (DatabaseProblem.shown(MainController.databaseProblem))
            databaseProblemMsg.open()
        if (__screening && __screening.loadProblem !== "")
            screeningProblemMsg.open()
    }

    onWidthChanged: ViewportStore.updateScreenType(width, height)
    onHeightChanged: ViewportStore.updateHeight(height)

    Connections {
        target: MainController
        ignoreUnknownSignals: true

        function onGetLanguageValidationConfigurationResults(results) {
            root.__languageOptions.clear()
            const options = MainController.buildLanguageOptions(results)
            for (let i = 0; i < options.length; ++i)
                root.__languageOptions.append(options[i])
        }
        function onTechnicalSupportBusyChanged(busy) {
            root.__technicalSupportBusy = busy
        }
        function onInactivityLogout() {
            root.doLogout(true)
        }
        // The window shows it over the login and the main page alike, as any setter may fail.
        function onSettingsSaveFailed() {
            settingsSaveFailedMsg.open()
        }
        // Found by the loader at start, shown over whichever page is open by then; a file that
        // another program let go is in use again and the message goes.
        function onDatabaseProblemChanged() {
            if (DatabaseProblem.shown(MainController.databaseProblem))
                databaseProblemMsg.open()
            else
                databaseProblemMsg.close()
        }
        function onLanguageDownloadRefused() {
            languageRefusedMsg.open()
        }
    }

    // The screening file read at start that could not be used whole; said once, the file kept.
    Connections {
        target: root.__screening
        function onLoadProblemChanged() {
            if (root.__screening.loadProblem !== "")
                screeningProblemMsg.open()
        }
    }

    // What the first frame does not show is made once it is shown.
    Connections {
        target: root
        enabled: !ViewportStore.firstFrameShown
        function onFrameSwapped() {
            ViewportStore.firstFrameShown = true
        }
    }

    // The login section or the main page; a replace destroys the page shown.
    Loader {
        id: stack
        objectName: "stack"
        readonly property Item currentItem: item
        anchors.fill: parent
        focus: true
        sourceComponent: loginScreen
    }

    Component {
        id: loginScreen
        LoginSection {
            language: root.__companionLanguage
            languageOptions: root.__languageOptions
            // The section is gone once replaced, so the timer is restarted first.
            onLogin: {
                MainController.resetInactivityTimer()
                stack.sourceComponent = undefined
                stack.source = Qt.resolvedUrl("MainPage.qml")
            }
            onLanguageSelectedChanged: newLanguageID => root.changeLanguage(newLanguageID)
        }
    }

    DeferredMessage {
        id: inactivityLogoutMsg
        objectName: "inactivityLogoutMsg"
        msgType: DeferredMessage.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.LogoutTimerPopUpMessage
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: close()
    }

    DeferredMessage {
        id: databaseProblemMsg
        objectName: "databaseProblemMsg"
        msgType: DeferredMessage.Type.Error
        primaryInfo: DatabaseProblem.causeText(MainController.databaseProblem, HvLanguage.translatedText.Messages)
        secondaryInfo: DatabaseProblem.detailText(MainController.databaseProblem, HvLanguage.translatedText.Messages)
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: close()
    }

    DeferredMessage {
        id: screeningProblemMsg
        objectName: "screeningProblemMsg"
        msgType: DeferredMessage.Type.Warning
        primaryInfo: ""
        secondaryInfo: root.__screening && root.__screening.loadProblem === "partlyRead"
                       ? HvLanguage.translatedText.Messages.ScreeningFilePartlyReadMsg
                       : HvLanguage.translatedText.Messages.ScreeningFileUnreadMsg
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: close()
    }

    DeferredMessage {
        id: languageRefusedMsg
        objectName: "languageRefusedMsg"
        msgType: DeferredMessage.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.LanguageDownloadRefusedMsg
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: close()
    }

    DeferredMessage {
        id: settingsSaveFailedMsg
        objectName: "settingsSaveFailedMsg"
        msgType: DeferredMessage.Type.Error
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.SettingsSaveFailedMsg
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: close()
    }
}
