import QtQuick
import "../../global/."
import "../../components/LoginSection"

// The last notice of the new-PIN page: the recovery code of the PIN just stored, held by its
// countdown. A document of its own, made once the PIN is stored.
Rectangle {
    required property ResetLoginCodePage page

    objectName: "instrucctionPage2"
    color: Colors.backgroundGray
    ResetLoginCodePage.Card {
        Column {
            id: columnContainer
            spacing: page.__columnMargin
            width: parent.width - 2 * page.__columnMargin
            height: parent.height - countdownRow.height - 2 * page.__columnMargin
            anchors.top: parent.top
            anchors.topMargin: page.__columnMargin
            anchors.horizontalCenter: parent.horizontalCenter
            ResetLoginCodePage.NoticeText {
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
                text: page.__recoveryCode
            }
            ResetLoginCodePage.NoticeText {
                id: warningImportantText
                text: HvLanguage.translatedText.Login.Important
                font.pixelSize: Sizes.h1FontSize
                font.family: Sizes.fontBold.font.family
                font.weight: Sizes.fontBold.font.weight
            }
            ResetLoginCodePage.NoticeText {
                id: informativeWarningText
                text: HvLanguage.translatedText.Login.RecoveryCodeWarningText
                font.family: Sizes.fontBold.font.family
                font.weight: Sizes.fontBold.font.weight
            }
        }
        ResetLoginCodePage.CountdownRow {
            id: countdownRow
            margin: page.__columnMargin
            startValue: page.__countdownValue
            onUnderstood: page.finishedProcess()
        }
    }
}
