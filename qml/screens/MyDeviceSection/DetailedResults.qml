import QtQuick
import QtQuick.Controls

// Placeholder of the detailed results page until its cards are built.
Page {
    id: detailedResults

    readonly property bool placeholder: true

    required property ListModel result
    required property string eye
    required property int patientId
    required property string studyId
    required property string date
    required property bool deviceModel
    required property int test
    required property int nTest
    required property ListModel subjectiveRefraction
    required property ListModel currentGlasses
    required property bool isDevicePage
    required property bool zernikesFromShadow
    required property string language
    required property ListModel languageOptions

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    Label {
        anchors.centerIn: parent
        text: "Placeholder: DetailedResults"
    }
}
