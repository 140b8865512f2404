import QtQuick
import QtQuick.Controls

// Placeholder of the patient page until the patient log patients are built.
Page {
    id: patientPage

    readonly property bool placeholder: true

    required property string headerSelected
    required property string studyID
    required property int patientId
    required property string serialNumber
    required property int resetIndex
    required property string language
    required property ListModel languageOptions
    required property bool active

    signal backToRecords
    signal deleteBtnClicked(string studyId, int patientId, string serialNumber, int resetIndex)
    signal detailedResultBtnPressed(ListModel results, string eye, int test, string date, int nTest, string patientId, int deviceModel, ListModel currentGlasses, ListModel subjectiveRefraction)
    signal screeningResultBtnPressed(string eye, int test, string date, int nTest, string patientId, int deviceModel, string serialNumber, bool deviceConnected)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    Label {
        anchors.centerIn: parent
        text: "Placeholder: PatientPage"
    }
}
