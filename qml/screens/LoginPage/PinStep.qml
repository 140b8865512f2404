import QtQuick
import "../../global/."
import "../../components/LoginSection"
import "../../components/Messages"
import "LoginRules.js" as Rules

// The PIN step of the new-PIN page: the PIN typed twice; OK hands it to the page, which stores
// it. A document of its own, so the page's first notice shows without the PIN fields' types.
Rectangle {
    required property ResetLoginCodePage page

    objectName: "introduceCodePage"
    color: Colors.backgroundGray
    // Entries of an earlier showing must not stand behind the empty fields.
    Component.onCompleted: {
        page.__password = ""
        page.__retypedPassword = ""
    }
    ResetLoginCodePage.Card {
        id: paneContainer
        Column {
            id: columnContainer
            spacing: page.__columnMargin
            width: parent.width - 2 * page.__columnMargin
            height: parent.height - buttonsRow.height - 2 * page.__columnMargin
            anchors.top: parent.top
            anchors.topMargin: page.__columnMargin
            anchors.horizontalCenter: parent.horizontalCenter
            ResetLoginCodePage.NoticeText {
                id: setPasswordText
                text: HvLanguage.translatedText.Login.SetPasswordText
            }
            PasswordInputComponent {
                id: passwordInput
                objectName: "passwordInput"
                onTypingChanged: if (typing) page.__typingField = passwordInput
                tabTarget: retypePasswordInput
                width: page.__passwordInputWidth
                height: page.__passwordInputHeight
                anchors.horizontalCenter: parent.horizontalCenter
                onPasswordEntered: passwd => page.__password = passwd
            }
            ResetLoginCodePage.NoticeText {
                id: retypeText
                text: HvLanguage.translatedText.Login.RepeatIntroducedPasswordText
            }
            PasswordInputComponent {
                id: retypePasswordInput
                objectName: "retypePasswordInput"
                onTypingChanged: if (typing) page.__typingField = retypePasswordInput
                tabTarget: passwordInput
                width: page.__passwordInputWidth
                height: page.__passwordInputHeight
                anchors.horizontalCenter: parent.horizontalCenter
                onPasswordEntered: passwd => page.__retypedPassword = passwd
            }
        }
        Row {
            id: buttonsRow
            width: parent.width - 2 * page.__columnMargin
            height: 2 * backBtn.height
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: columnContainer.bottom
            StandardButton {
                id: backBtn
                objectName: "backBtn"
                width: page.__buttonWidth
                height: page.__buttonHeight
                anchors.bottom: parent.bottom
                text: HvLanguage.translatedText.PatientRecord.Back
                bkgColor: Colors.lightGray
                onClicked: page.__showNotice()
            }
            Item {
                width: buttonsRow.width - (backBtn.width + okBtn.width)
                height: 1
            }
            StandardButton {
                id: okBtn
                objectName: "okBtn"
                width: page.__buttonWidth
                height: page.__buttonHeight
                anchors.bottom: parent.bottom
                text: HvLanguage.translatedText.PatientLog.Ok
                bkgColor: Rules.pinStepLongEnough(page.__password, page.__retypedPassword)
                          ? Colors.hvOrange : Colors.hvGray
                onClicked: page.__confirmPin()
            }
        }
        Component.onCompleted: passwordInput.forceActiveFocus()
    }
}
