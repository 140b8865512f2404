import QtQuick
import "qrc:/global"
import "screening"

// Screening settings, main page, screening off: rows and buttons dimmed.
Rectangle {
    color: Colors.backgroundGray
    ScreeningPane {
        screeningEnabled: false
    }
}
