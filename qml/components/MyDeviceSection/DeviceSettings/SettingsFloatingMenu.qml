import QtQuick
import QtQuick.Controls

// Placeholder of the option menu until the device settings screens are built: one button
// per row; a click reports the row and closes the menu.
Popup {
    id: settingsFloatingMenu

    readonly property bool placeholder: true

    required property ListModel optionsList
    required property string title
    required property int type

    signal optionClicked(int opt, int type)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // No transitions: an owner closes and reopens a dialog in one turn to show it afresh.
    enter: null
    exit: null
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Column {
        spacing: 6
        Label {
            objectName: "placeholderLabel"
            text: "Placeholder: SettingsFloatingMenu"
        }
        Label {
            objectName: "titleTxt"
            text: settingsFloatingMenu.title
            font.bold: true
        }
        ScrollView {
            width: 240
            height: Math.min(5, optionsRepeater.count) * 40
            clip: true
            Column {
                Repeater {
                    id: optionsRepeater
                    objectName: "optionsRepeater"
                    model: settingsFloatingMenu.optionsList
                    Button {
                        required property int index
                        required property string value
                        width: 240
                        height: 40
                        text: value
                        onClicked: {
                            settingsFloatingMenu.optionClicked(index, settingsFloatingMenu.type)
                            settingsFloatingMenu.close()
                        }
                    }
                }
            }
        }
    }
}
