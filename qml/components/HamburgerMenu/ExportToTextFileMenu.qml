import QtQuick
import QtQuick.Controls

// Placeholder of the text export page until it is built: its interface, and a label.
Item {
    id: root

    readonly property bool placeholder: true

    required property var resultsGrouped
    required property int keratometryUnit
    required property int eyeNotation
    required property int deviceModel
    property string fileNameText: ""

    signal exportedToTextFile(string fileName, string content)

    Label {
        anchors.centerIn: parent
        text: "Placeholder: ExportToTextFileMenu"
    }
}
