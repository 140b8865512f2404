import QtQuick
import QtQuick.Controls

// Stand-in of the technical support page until its service request form is built: the page
// the Support section pushes after a successful connectivity check.
Page {
    id: root

    readonly property bool placeholder: true

    required property string language
    required property ListModel languageOptions

    Label {
        anchors.centerIn: parent
        text: "Placeholder: TechnicalSupportPage"
    }
}
