import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Layout"
import "../../components/LoginSection"
import "../../components/Messages"
import "LoginRules.js" as Rules

// Setting a new PIN: a notice held by its countdown, the PIN typed twice, then a notice with
// the recovery code of the PIN just stored. The PIN is stored by OK of the PIN step, so a
// failure can keep the user there; the second notice only shows the code it was given.
// Plain Qt Quick: it is the first screen of a first start, shown before the Qt Quick Controls load.
FocusScope {
    id: root

    property string __title: "ResetLoginCodePage"
    required property string language
    required property ListModel languageOptions

    signal languageSelectedChanged(string newLanguageID)
    signal finishedProcess

    readonly property int __buttonWidth: 125
    readonly property int __buttonHeight: 52
    readonly property int __passwordInputWidth: 200
    readonly property int __passwordInputHeight: 65
    readonly property int __columnMargin: 17
    readonly property int __countdownValue: 15
    property string __password: ""
    property string __retypedPassword: ""
    // The code of the stored PIN, shown by the second notice.
    property string __recoveryCode: ""
    // The PIN field the user typed in last: it has the keyboard again when a message closes.
    property Item __typingField: null

    function __restoreTyping(messageVisible) {
        if (!messageVisible && __typingField)
            __typingField.forceActiveFocus()
    }

    readonly property alias header: topNavBar

    TopNavBarLoginPage {
        id: topNavBar
        objectName: "topNavBar"
        language: root.language
        languageOptions: root.languageOptions
        text: HvLanguage.translatedText.Login.PasswordConfigurationText
        onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
    }

    // OK of the PIN step.
    function __confirmPin() {
        const outcome = Rules.pinStepOutcome(__password, __retypedPassword)
        if (outcome === "short")
            return
        if (outcome === "mismatch") {
            msg.open()
            return
        }
        const code = MainController.generatePUK(__password)
        if (code === "") {
            notSavedMsg.open()
            return
        }
        __recoveryCode = code
        // The PIN is stored; nothing needs it any longer.
        __password = ""
        __retypedPassword = ""
        stackView.replace(instrucctionPage2)
    }

    // The white, raised card of every step; its content sits 12 pixels in.
    component Card: Item {
        id: card
        property int radius: 5
        default property alias content: cardContent.data
        width: Math.min(Math.max(0.8 * parent.width, Sizes.loginPopUpMinimumWidth), Sizes.loginPopUpMaximumWidth)
        // Within a low window the card gives up height rather than its button row.
        height: Math.min(Sizes.loginPopUpMinimumHeight, Math.max(Sizes.loginPopUpLeastHeight, parent.height - 24))
        anchors.centerIn: parent

        CardShadow {
            anchors.fill: parent
        }
        Rectangle {
            anchors.fill: parent
            color: Colors.hvWhite
            radius: card.radius
        }
        Item {
            id: cardContent
            anchors.fill: parent
            anchors.margins: 12
        }
    }

    component NoticeText: Text {
        width: parent.width
        wrapMode: Text.WordWrap
        color: Colors.slateGray
        font.pixelSize: Sizes.h3FontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    // The "Read and understood" button with its countdown; it acts from the tick that finds 0.
    // (An inline component sees no id of the page: the page hands its values in.)
    component CountdownRow: Row {
        id: buttonCounterRow
        property int margin: 0
        property int startValue: 0
        signal understood
        spacing: 5
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: margin
        width: understoodBtn.width + countDownText.width + spacing

        StandardButton {
            id: understoodBtn
            objectName: "understoodBtn"
            property bool counterTriggered: false
            width: 150
            text: HvLanguage.translatedText.Login.ReadAndUnderstood
            bkgColor: counterTriggered ? Colors.hvOrange : Colors.lightGray
            onClicked: {
                if (counterTriggered)
                    buttonCounterRow.understood()
            }
        }
        Text {
            id: countDownText
            objectName: "countDownText"
            property int countdownValue: buttonCounterRow.startValue
            text: String(countdownValue)
            font.pointSize: Sizes.b1FontSize
            horizontalAlignment: Text.AlignHCenter
            anchors.verticalCenter: parent.verticalCenter
            color: Colors.lightGray

            Timer {
                id: countdownTimer
                objectName: "countdownTimer"
                interval: 1000
                repeat: true
                running: true
                onTriggered: {
                    if (countDownText.countdownValue > 0) {
                        --countDownText.countdownValue
                        understoodBtn.counterTriggered = false
                    } else {
                        countdownTimer.stop()
                        understoodBtn.counterTriggered = true
                        countDownText.visible = false
                    }
                }
            }
        }
    }

    // The steps, one at a time; each is made afresh when shown.
    Loader {
        id: stackView
        objectName: "stackView"
        readonly property Item currentItem: item
        function replace(step) {
            sourceComponent = step
        }
        anchors.top: topNavBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        sourceComponent: instrucctionPage1

        Component {
            id: instrucctionPage1
            Rectangle {
                objectName: "instrucctionPage1"
                color: Colors.backgroundGray
                Card {
                    Column {
                        id: columnContainer
                        spacing: root.__columnMargin
                        width: parent.width - 2 * root.__columnMargin
                        height: parent.height - countdownRow.height - 2 * root.__columnMargin
                        anchors.top: parent.top
                        anchors.topMargin: root.__columnMargin
                        anchors.horizontalCenter: parent.horizontalCenter
                        NoticeText {
                            id: titleText1
                            text: HvLanguage.translatedText.Login.QuickStartLoginInformativeText1
                        }
                        NoticeText {
                            id: titleText2
                            text: HvLanguage.translatedText.Login.QuickStartLoginInformativeText3
                        }
                        NoticeText {
                            id: titleText3
                            text: HvLanguage.translatedText.Login.RecoveryCodeExplanation
                        }
                    }
                    CountdownRow {
                        id: countdownRow
                        margin: root.__columnMargin
                        startValue: root.__countdownValue
                        onUnderstood: stackView.replace(introduceCodePage)
                    }
                }
            }
        }

        Component {
            id: introduceCodePage
            Rectangle {
                objectName: "introduceCodePage"
                color: Colors.backgroundGray
                // Entries of an earlier showing must not stand behind the empty fields.
                Component.onCompleted: {
                    root.__password = ""
                    root.__retypedPassword = ""
                }
                Card {
                    id: paneContainer
                    Column {
                        id: columnContainer
                        spacing: root.__columnMargin
                        width: parent.width - 2 * root.__columnMargin
                        height: parent.height - buttonsRow.height - 2 * root.__columnMargin
                        anchors.top: parent.top
                        anchors.topMargin: root.__columnMargin
                        anchors.horizontalCenter: parent.horizontalCenter
                        NoticeText {
                            id: setPasswordText
                            text: HvLanguage.translatedText.Login.SetPasswordText
                        }
                        PasswordInputComponent {
                            id: passwordInput
                            objectName: "passwordInput"
                            onTypingChanged: if (typing) root.__typingField = passwordInput
                            tabTarget: retypePasswordInput
                            width: root.__passwordInputWidth
                            height: root.__passwordInputHeight
                            anchors.horizontalCenter: parent.horizontalCenter
                            onPasswordEntered: passwd => root.__password = passwd
                        }
                        NoticeText {
                            id: retypeText
                            text: HvLanguage.translatedText.Login.RepeatIntroducedPasswordText
                        }
                        PasswordInputComponent {
                            id: retypePasswordInput
                            objectName: "retypePasswordInput"
                            onTypingChanged: if (typing) root.__typingField = retypePasswordInput
                            tabTarget: passwordInput
                            width: root.__passwordInputWidth
                            height: root.__passwordInputHeight
                            anchors.horizontalCenter: parent.horizontalCenter
                            onPasswordEntered: passwd => root.__retypedPassword = passwd
                        }
                    }
                    Row {
                        id: buttonsRow
                        width: parent.width - 2 * root.__columnMargin
                        height: 2 * backBtn.height
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: columnContainer.bottom
                        StandardButton {
                            id: backBtn
                            objectName: "backBtn"
                            width: root.__buttonWidth
                            height: root.__buttonHeight
                            anchors.bottom: parent.bottom
                            text: HvLanguage.translatedText.PatientRecord.Back
                            bkgColor: Colors.lightGray
                            onClicked: stackView.replace(instrucctionPage1)
                        }
                        Item {
                            width: buttonsRow.width - (backBtn.width + okBtn.width)
                            height: 1
                        }
                        StandardButton {
                            id: okBtn
                            objectName: "okBtn"
                            width: root.__buttonWidth
                            height: root.__buttonHeight
                            anchors.bottom: parent.bottom
                            text: HvLanguage.translatedText.PatientLog.Ok
                            bkgColor: Rules.pinStepLongEnough(root.__password, root.__retypedPassword)
                                      ? Colors.hvOrange : Colors.hvGray
                            onClicked: root.__confirmPin()
                        }
                    }
                    Component.onCompleted: passwordInput.forceActiveFocus()
                }
            }
        }

        Component {
            id: instrucctionPage2
            Rectangle {
                objectName: "instrucctionPage2"
                color: Colors.backgroundGray
                Card {
                    Column {
                        id: columnContainer
                        spacing: root.__columnMargin
                        width: parent.width - 2 * root.__columnMargin
                        height: parent.height - countdownRow.height - 2 * root.__columnMargin
                        anchors.top: parent.top
                        anchors.topMargin: root.__columnMargin
                        anchors.horizontalCenter: parent.horizontalCenter
                        NoticeText {
                            id: informativeText1
                            text: HvLanguage.translatedText.Login.RecoveryCodeText1
                        }
                        RecoveryCodeComponent {
                            id: recoveryCodePaneContainer
                            objectName: "recoveryCodePaneContainer"
                            width: 0.9 * parent.width
                            height: 80
                            anchors.horizontalCenter: parent.horizontalCenter
                            readOnlyMode: true
                            text: root.__recoveryCode
                        }
                        NoticeText {
                            id: warningImportantText
                            text: HvLanguage.translatedText.Login.Important
                            font.pixelSize: Sizes.h1FontSize
                            font.family: Sizes.fontBold.font.family
                            font.weight: Sizes.fontBold.font.weight
                        }
                        NoticeText {
                            id: informativeWarningText
                            text: HvLanguage.translatedText.Login.RecoveryCodeWarningText
                            font.family: Sizes.fontBold.font.family
                            font.weight: Sizes.fontBold.font.weight
                        }
                    }
                    CountdownRow {
                        id: countdownRow
                        margin: root.__columnMargin
                        startValue: root.__countdownValue
                        onUnderstood: root.finishedProcess()
                    }
                }
            }
        }
    }

    DeferredMessage {
        id: msg
        objectName: "mismatchMsg"
        msgType: DeferredMessage.Type.Error
        primaryInfo: HvLanguage.translatedText.Messages.IntroducedPasswordDoNotMatch
        secondaryInfo: HvLanguage.translatedText.Messages.IntroducedPasswordDoNotMatchText
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: msg.close()
        onVisibleChanged: root.__restoreTyping(visible)
    }

    DeferredMessage {
        id: notSavedMsg
        objectName: "notSavedMsg"
        msgType: DeferredMessage.Type.Error
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Login.PasswordNotSavedMsg
        standardButtons: DeferredMessage.Buttons.Ok
        onOkButtonClicked: notSavedMsg.close()
        onVisibleChanged: root.__restoreTyping(visible)
    }
}
