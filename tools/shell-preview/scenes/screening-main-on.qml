import QtQuick
import "qrc:/global"
import "screening"

// Screening settings, main page, screening on: refraction active with the fixture guideline,
// keratometry off, aberrometry without guidelines.
Rectangle {
    color: Colors.backgroundGray
    ScreeningPane {
        screeningEnabled: true
    }
}
