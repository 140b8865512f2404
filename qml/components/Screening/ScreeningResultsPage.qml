import QtQuick
import QtQuick.Controls

// Placeholder of the screening results page until the screening screens are built.
Page {
    id: screeningResultsPage

    readonly property bool placeholder: true

    required property string eye
    required property int patientId
    required property string studyId
    required property string date
    required property bool deviceModel
    required property int test
    required property int nTest
    required property bool isDevicePage
    required property string language
    required property ListModel languageOptions
    property string serialNumber: ""
    property bool deviceConnected: false

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    Label {
        anchors.centerIn: parent
        text: "Placeholder: ScreeningResultsPage"
    }
}
