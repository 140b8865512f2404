import QtQuick
import "qrc:/global"
import "qrc:/components/UI"

// The Android toast at full strength, 10 px above where the bottom navigation bar begins.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    property bool sceneReady: false

    function start() {
        toast.show()
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Sizes.itemNavBarHeight
        color: Colors.hvWhite
    }

    AndroidToast {
        id: toast
        text: HvLanguage.translatedText.PatientLog.AndroidToast
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Sizes.itemNavBarHeight + 10
        onOpacityChanged: {
            if (opacity >= 0.9)
                scene.sceneReady = true
        }
    }
}
