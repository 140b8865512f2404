import QtQuick
import "../../global/."
import "../../components/Messages"
import "../../components/UI/FileChoiceRules.js" as FileChoiceRules

// The messages of the connected page, each found by its objectName. Its answers that act on
// the page come back as signals: the unlink confirmed, the disconnection confirmed and the
// reassign question answered (reassign.resultReturned).
Item {
    id: messages

    readonly property alias screeningConfigChanged: screeningConfigChangedMsg
    readonly property alias settingNotSent: settingNotSentMsg
    readonly property alias screeningVersionBlocked: screeningVersionBlockedMsg
    readonly property alias createPatient: createPatientMsg
    readonly property alias legacyNoTie: legacyNoTieMsg
    readonly property alias emptyId: emptyIdMsg
    readonly property alias unassign: unassignMsg
    readonly property alias reassign: reassignMsg
    readonly property alias logoNotCopied: logoNotCopiedMsg

    signal unassignAccepted(string date)
    signal disconnectAccepted

    function showError(text) {
        errorMsg.secondaryInfo = text === undefined ? "" : String(text)
        errorMsg.open()
    }

    function showExported(filename) {
        exportedMsg.secondaryInfo = FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg,
                                                                 filename)
        exportedMsg.open()
    }

    function confirmDisconnection() {
        msg.msgType = Message.Type.Warning
        msg.primaryInfo = HvLanguage.translatedText.Messages.DisconnectMsg
        msg.secondaryInfo = ""
        msg.standardButtons = Message.Buttons.Ok | Message.Buttons.Cancel
        msg.open()
    }

    Message {
        id: screeningConfigChangedMsg
        objectName: "screeningConfigChangedMsg"
        msgType: Message.Type.Standard
        secondaryInfo: HvLanguage.translatedText.Screening.ScreeningConfigChangedMsg
        onOkButtonClicked: close()
    }

    Message {
        id: settingNotSentMsg
        objectName: "settingNotSentMsg"
        msgType: Message.Type.Warning
        secondaryInfo: HvLanguage.translatedText.Messages.SettingNotSentMsg || ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: screeningVersionBlockedMsg
        objectName: "screeningVersionBlockedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidSoftwareVersion
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateYourDevice
        onOkButtonClicked: close()
    }

    Message {
        id: createPatientMsg
        objectName: "createPatientMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidIDMsg
        onOkButtonClicked: close()
    }

    Message {
        id: legacyNoTieMsg
        objectName: "legacyNoTieMsg"
        msgType: Message.Type.Warning
        secondaryInfo: HvLanguage.translatedText.Messages.LegacyNoTieMsg
        onOkButtonClicked: close()
    }

    Message {
        id: emptyIdMsg
        objectName: "emptyIdMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.EmptyIDMsg
        onOkButtonClicked: close()
    }

    Message {
        id: unassignMsg
        objectName: "unassignMsg"
        property string __date: ""
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.UnassignMsg
        secondaryInfo: HvLanguage.translatedText.Messages.UnassignMsg2
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            messages.unassignAccepted(__date)
            close()
        }
        onCancelButtonClicked: close()
    }

    Message {
        id: reassignMsg
        objectName: "reassignMsg"
        signal resultReturned(bool accepted)
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.ReassignMsg
        secondaryInfo: HvLanguage.translatedText.Messages.ReassignMsg2
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            resultReturned(true)
            close()
        }
        onCancelButtonClicked: {
            resultReturned(false)
            close()
        }
    }

    Message {
        id: logoNotCopiedMsg
        objectName: "logoNotCopiedMsg"
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.LogoNotCopiedMsg
        onOkButtonClicked: close()
    }

    Message {
        id: errorMsg
        objectName: "errorMsg"
        msgType: Message.Type.Error
        onOkButtonClicked: close()
    }

    Message {
        id: exportedMsg
        objectName: "exportedMsg"
        msgType: Message.Type.Standard
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    // The general message; the disconnection confirmation sets it up.
    Message {
        id: msg
        objectName: "msg"
        onOkButtonClicked: messages.disconnectAccepted()
        onCancelButtonClicked: close()
    }
}
