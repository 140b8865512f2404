import QtQuick
import QtQuick.Controls

// Placeholder of the device settings page until its screens are built.
Page {
    id: deviceSettingsPage

    readonly property bool placeholder: true
    property string __title: "DeviceSettingsPage"

    signal closeSettingsScreen
    signal openDeveloperSettings
    signal showMsgs

    Label {
        anchors.centerIn: parent
        text: "Placeholder: DeviceSettingsPage"
    }
}
