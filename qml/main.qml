import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0

ApplicationWindow {
    id: window
    visible: true
    width: 800
    height: 600
    title: "Zenvara One"

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Zenvara One companion " + Qt.application.version
            font.pixelSize: 24
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: QtOsName
            font.pixelSize: 16
        }
    }

    // Keep the singleton import in use so a broken back-end registration shows at start, and
    // bring the patient database to its current schema once the document has loaded.
    Component.onCompleted: {
        MainController.getPatientsDir()
        MainController.loadDatabase()
    }
}
