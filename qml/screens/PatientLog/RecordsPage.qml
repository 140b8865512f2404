import QtQuick
import QtQuick.Controls

// Placeholder of the records page until the patient log records are built.
Page {
    id: recordsPage

    readonly property bool placeholder: true
    property string __title: "RecordsPage"

    required property string filter
    required property string statusText
    required property string lastSync
    required property int lastIdSelected
    required property string lastHeaderSelected
    required property int dataUsagePolicy
    required property string language
    required property ListModel languageOptions
    required property bool active

    signal recordSelected(string studyID, int recordId, int patientIndex, string serialNumber, int resetIndex, string headerSelected)
    signal filterApplied(string newfilter)
    signal sendQuickstart(int quickStartValue)
    signal deleteRecord(int patientId, string serialNumber, int resetIndex)
    signal deletePatient(string studyId)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    header: ToolBar {
        Label {
            id: statusTxt
            objectName: "statusTxt"
            anchors.centerIn: parent
            text: recordsPage.statusText + " " + recordsPage.lastSync
        }
    }

    Label {
        anchors.centerIn: parent
        text: "Placeholder: RecordsPage"
    }
}
