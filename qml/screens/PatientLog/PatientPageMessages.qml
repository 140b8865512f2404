import QtQuick
import "../../global/."
import "../../components/Messages"

// The messages of the patient page, each found by its objectName. Its answers that act on the
// page come back: the unlink confirmed as a signal, the reassign question to its asker.
Item {
    id: messages

    readonly property alias createPatient: createPatientMsg
    readonly property alias emptyId: emptyIdMsg
    readonly property alias unassign: unassignMsg
    readonly property alias reassign: reassignMsg
    readonly property alias duplicatedId: duplicatedIdMsg
    readonly property alias screeningVersionBlocked: screeningVersionBlockedMsg
    readonly property alias logoNotCopied: logoNotCopiedMsg
    readonly property alias error: errorMsg
    readonly property alias exported: exportedMsg

    signal unassignAccepted(string date, var series)

    // The unlink question of a group's marker: its date and series [patientId, serialNumber, resetIndex].
    function askUnassign(date, series) {
        unassignMsg.__date = String(date || "")
        unassignMsg.__series = series
        unassignMsg.open()
    }

    // A failure (Message.Type.Error) or a warning the page reports.
    function showFailure(type, text) {
        errorMsg.msgType = type
        errorMsg.secondaryInfo = text === undefined || text === null ? "" : String(text)
        errorMsg.open()
    }

    Message {
        id: createPatientMsg
        objectName: "createPatientMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidIDMsg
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
        property var __series: []
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.UnassignMsg
        secondaryInfo: HvLanguage.translatedText.Messages.UnassignMsg2
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            close()
            messages.unassignAccepted(__date, __series)
        }
        onCancelButtonClicked: close()
    }

    // The reassign question, answered to the one `answer` it was last asked with.
    property var __reassignAnswer: null

    function askReassign(answer) {
        __reassignAnswer = answer
        reassignMsg.open()
    }

    Message {
        id: reassignMsg
        objectName: "reassignMsg"
        signal resultReturned(bool accepted)
        onResultReturned: accepted => {
            const answer = messages.__reassignAnswer
            messages.__reassignAnswer = null
            if (answer !== null)
                answer(accepted)
        }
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
        id: duplicatedIdMsg
        objectName: "duplicatedIdMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.DuplicatedIDMsg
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
        id: logoNotCopiedMsg
        objectName: "logoNotCopiedMsg"
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.LogoNotCopiedMsg
        onOkButtonClicked: close()
    }

    // Failures the page reports: a patient not created, a file not written, a setting not sent.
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
}
