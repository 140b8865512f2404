import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../global/."
import "../screens/LoginPage"

// The login pages in front of the application: the PIN set-up on first use, the login page
// afterwards. The first page is chosen once, when the section is completed; every later page
// follows the pages' signals, each change a replace, so a page shown again starts afresh.
StackView {
    id: root

    required property string language
    required property ListModel languageOptions
    property string __title: "LoginPage"

    signal login
    signal languageSelectedChanged(string newLanguageID)

    initialItem: initialPage

    Component {
        id: initialPage
        Rectangle {
            objectName: "initialPage"
            color: Colors.background
        }
    }

    Component {
        id: loginPage
        LoginPage {
            language: root.language
            languageOptions: root.languageOptions
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onForgotPassword: root.replace(recoveryPageScreen)
            onLogin: root.login()
        }
    }

    Component {
        id: recoveryPageScreen
        RecoveryPage {
            language: root.language
            languageOptions: root.languageOptions
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onBackButtonClicked: root.replace(loginPage)
            onOkButtonClicked: root.replace(resetLoginCodePage)
        }
    }

    Component {
        id: resetLoginCodePage
        ResetLoginCodePage {
            language: root.language
            languageOptions: root.languageOptions
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onFinishedProcess: root.replace(loginPage)
        }
    }

    Component.onCompleted: replace(MainController.checkifLoginFileExists() ? loginPage : resetLoginCodePage)
}
