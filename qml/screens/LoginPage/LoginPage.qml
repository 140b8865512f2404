import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Layout"
import "../../components/LoginSection"
import "../../components/Messages"
import "LoginRules.js" as Rules

// The PIN entry of a returning user. The controller keeps the count of refusals and the
// lock-out; the page only shows the lock it reports, so neither leaving the page nor a restart
// shortens it. Plain Qt Quick: it can be the first screen, shown before the Qt Quick Controls load.
FocusScope {
    id: root

    property string __title: "LoginPage"
    required property string language
    required property ListModel languageOptions

    signal login
    signal languageSelectedChanged(string newLanguageID)
    signal forgotPassword

    readonly property int __passwordInputWidth: 200
    readonly property int __passwordInputHeight: 65
    property string __enteredPassword: ""
    property bool __isLocked: false
    property int __countdownValue: 0

    readonly property alias header: topNavBar

    TopNavBarLoginPage {
        id: topNavBar
        objectName: "topNavBar"
        language: root.language
        languageOptions: root.languageOptions
        onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
    }

    // Shows the controller's lock, if any; true while locked.
    function __showLock() {
        const remaining = MainController.loginLockRemainingSeconds()
        if (remaining > 0) {
            __countdownValue = remaining
            __isLocked = true
            lockoutTimer.restart()
        } else {
            lockoutTimer.stop()
            __isLocked = false
        }
        return __isLocked
    }

    function __logIn() {
        if (__isLocked)
            return
        if (MainController.checkPIN(__enteredPassword)) {
            login()
            return
        }
        // A refused PIN goes: what is typed next is a new PIN, not more of the wrong one.
        passwordInput.clear()
        if (!__showLock())
            msg.open()
    }

    Rectangle {
        id: itemContainer
        anchors.top: topNavBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: Colors.backgroundGray

        PageContent {
            Rectangle {
                id: generalContainer
                width: 300
                height: parent.height
                anchors.centerIn: parent
                color: Colors.backgroundGray

                Column {
                    id: loginColumn
                    spacing: 10
                    width: generalContainer.width
                    anchors.centerIn: parent

                    Image {
                        id: lockImg
                        width: 120
                        height: 90
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: "qrc:/assets/images/LockedGray.svg"
                        sourceSize.width: 90
                        sourceSize.height: 90
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        id: headerText
                        text: HvLanguage.translatedText.Login.PasswordProtected
                        // As wide as its longest word needs, within the column.
                        width: Math.min(Math.max(lockImg.width, implicitWidth), parent.width)
                        height: implicitHeight
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: Colors.darkGray
                        font.pixelSize: Sizes.h1FontSize
                        font.family: Sizes.fontBold.font.family
                        font.weight: Sizes.fontBold.font.weight
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        id: infoText
                        text: HvLanguage.translatedText.Login.InformativeText
                        width: lockImg.width
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: Colors.darkGray
                        font.pixelSize: Sizes.b1FontSize
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    PasswordInputComponent {
                        id: passwordInput
                        objectName: "passwordInput"
                        width: root.__passwordInputWidth
                        height: root.__passwordInputHeight
                        anchors.horizontalCenter: parent.horizontalCenter
                        onPasswordEntered: password => root.__enteredPassword = password
                        onEnterPressed: loginButton.clicked()
                    }
                    Text {
                        id: forgotPassword
                        objectName: "forgotPassword"
                        text: HvLanguage.translatedText.Login.ForgotPassword
                        width: passwordInput.width
                        height: implicitHeight
                        anchors.left: passwordInput.left
                        font.pixelSize: Sizes.b3FontSize
                        font.family: Sizes.fontBold.font.family
                        font.weight: Sizes.fontBold.font.weight
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        color: Colors.darkGray

                        MouseArea {
                            objectName: "forgotPasswordArea"
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.forgotPassword()
                        }
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                    StandardButton {
                        id: loginButton
                        objectName: "loginButton"
                        text: HvLanguage.translatedText.Login.Access
                        width: passwordInput.width
                        anchors.horizontalCenter: parent.horizontalCenter
                        bkgColor: root.__isLocked ? Colors.lightGray : Colors.darkGray
                        fontSize: Sizes.h3FontSize
                        enabled: !root.__isLocked
                        onClicked: root.__logIn()
                    }
                    Text {
                        id: lockOutCounterText
                        objectName: "lockOutCounterText"
                        visible: root.__isLocked
                        width: passwordInput.width
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Rules.lockOutText(HvLanguage.translatedText.Login.TryAgainIn, root.__countdownValue,
                                                HvLanguage.translatedText.Login.Seconds)
                        font.pixelSize: Sizes.b1FontSize
                        horizontalAlignment: Text.AlignHCenter
                        color: Colors.lightGray
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    // Counts the reported lock down; at 0 it asks the controller again, which holds the deadline.
    Timer {
        id: lockoutTimer
        objectName: "lockoutTimer"
        interval: 1000
        repeat: true
        running: false
        onTriggered: {
            if (root.__countdownValue > 0)
                --root.__countdownValue
            else
                root.__showLock()
        }
    }

    DeferredMessage {
        id: msg
        objectName: "loginErrorMsg"
        msgType: DeferredMessage.Type.Error
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Login.PasswordIntroducedNotValid
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: msg.close()
        // The user goes on typing where they were.
        onVisibleChanged: {
            if (!visible)
                passwordInput.forceActiveFocus()
        }
    }

    Component.onCompleted: {
        __showLock()
        passwordInput.forceActiveFocus()
    }
}
