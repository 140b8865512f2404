import QtQuick
import QtQuick.Controls

// Placeholder of the developer settings page until its screen is built.
Page {
    id: develSettingsPage

    readonly property bool placeholder: true

    signal closeDevelSettingsScreen

    Label {
        anchors.centerIn: parent
        text: "Placeholder: DevelSettingsPage"
    }
}
