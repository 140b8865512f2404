import QtQuick
import "qrc:/global"
import "qrc:/components/PDFReport"
import "qrc:/components/HamburgerMenu/MenuRules.js" as MenuRules

// The report wizard as the top-bar menu holds it: a white pane under the menu button, sized by
// the screen the wizard announces, over a patient with two right-eye and one left-eye results.
Rectangle {
    id: pane
    property bool usableSubjective: false
    property bool screeningEnabled: true
    readonly property alias wizard: wizard
    property int screenIndex: 2


    width: parent && parent.width < 576 ? parent.width - 20 : 360
    // The menu's stack height for the step (taller when the step needs it: long texts, Japanese),
    // and the pane's margins around the wizard.
    height: MenuRules.wizardStepHeight(Math.max(0, screenIndex), wizard.neededHeight) + 30
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 10
    y: 20
    radius: 20
    color: Colors.hvWhite
    border.color: Colors.cloudGray

    ListModel {
        id: rightRows
        ListElement { dateTime: "05/03/2025 10:20"; measureMode: 0; kErrorType: 0; serialNumber: "K2100123" }
        ListElement { dateTime: "05/03/2025 10:24"; measureMode: 0; kErrorType: 0; serialNumber: "K2100123" }
    }
    ListModel {
        id: leftRows
        ListElement { dateTime: "05/03/2025 10:22"; measureMode: 0; kErrorType: 0; serialNumber: "K2100123" }
    }
    ListModel {
        id: subjective
        Component.onCompleted: {
            append({ "OD": pane.usableSubjective ? "-1.25" : "-", "OS": pane.usableSubjective ? "-1.00" : "-" })
            append({ "OD": pane.usableSubjective ? "-0.50" : "-", "OS": "-" })
            append({ "OD": pane.usableSubjective ? "90" : "-", "OS": "-" })
            for (let i = 3; i < 8; ++i)
                append({ "OD": "-", "OS": "-" })
        }
    }

    PDFMainPopUp {
        id: wizard
        // The menu's page stack clips its page.
        clip: true
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.bottomMargin: 10
        studyId: "A17"
        patientId: 3
        serialNumber: "K2100123"
        resultsGrouped: ({ "group": { "nRightTests": 2, "nLeftTests": 1, "rightResults": rightRows,
                                      "leftResults": leftRows } })
        subjectiveRefraction: subjective
        pdfReportSavedStatus: false
        configStoreName: "Optik Berger"
        configStoreAddress: "Hauptstraße 4, Graz"
        configStoreLogoDir: ""
        configVisualExamHandle1: 1.0
        configVisualExamHandle2: 1.0
        configCustomMessage: ""
        configCustomMessageCheck: 0
        saveStatusPdfReport: false
        pdfFinished: false
        screeningEnabled: pane.screeningEnabled
        onChangeScreen: index => pane.screenIndex = index
    }

    // Into the sections step.
    function toSections() {
        wizard.__next()
        if (wizard.stackView.currentItem.isSubjetiveSelectionPage === true)
            wizard.__answerSubj(false)
        const sections = wizard.stackView.currentItem
        sections.__now = () => new Date(2025, 2, 5, 10, 30)
        return sections
    }
}
