import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../global/."

// The login pages in front of the application: the PIN set-up on first use, the login page
// afterwards. The first page is chosen once, when the section is completed; every later page
// follows the pages' signals, each change a replace, so a page shown again starts afresh.
// Plain Qt Quick, as the first screen shows before the Qt Quick Controls load.
Loader {
    id: root

    required property string language
    required property ListModel languageOptions
    property string __title: "LoginPage"

    signal login
    signal languageSelectedChanged(string newLanguageID)

    // The page shown.
    readonly property Item currentItem: item

    // Each page is created from its document when it is shown, so only the first page's types
    // are loaded before the section's first frame.
    function __show(file) {
        root.setSource(Qt.resolvedUrl("../screens/LoginPage/" + file), {
                           "language": root.language,
                           "languageOptions": root.languageOptions
                       })
        const page = root.item
        if (!page)
            return null
        page.language = Qt.binding(() => root.language)
        page.languageOptions = Qt.binding(() => root.languageOptions)
        page.languageSelectedChanged.connect(newLanguageID => root.languageSelectedChanged(newLanguageID))
        return page
    }

    function showLoginPage() {
        const page = __show("LoginPage.qml")
        if (page) {
            page.forgotPassword.connect(showRecoveryPage)
            page.login.connect(root.login)
        }
    }

    function showRecoveryPage() {
        const page = __show("RecoveryPage.qml")
        if (page) {
            page.backButtonClicked.connect(showLoginPage)
            page.okButtonClicked.connect(showResetLoginCodePage)
        }
    }

    function showResetLoginCodePage() {
        const page = __show("ResetLoginCodePage.qml")
        if (page)
            page.finishedProcess.connect(showLoginPage)
    }

    Component.onCompleted: MainController.checkifLoginFileExists() ? showLoginPage() : showResetLoginCodePage()
}
