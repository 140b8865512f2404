import QtQuick
import "qrc:/global"
import "qrc:/components/Messages"

// The pairing guide on Windows 10, first step: no back button, empty progress.
Rectangle {
    color: Colors.backgroundGray

    QuickStartMessage {
        osName: "Windows 10 Pro"
    }
}
