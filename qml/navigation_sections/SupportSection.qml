import QtQuick
import QtQuick.Controls

// Placeholder of the Support section until the technical support screen is built; its
// sign-out button stands in for the section's menu.
Item {
    id: supportSection

    readonly property bool placeholder: true

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            text: "Placeholder: SupportSection"
        }
        Button {
            id: signOutButton
            objectName: "signOutButton"
            text: "Sign out"
            onClicked: supportSection.signOutBtnClicked()
        }
    }
}
