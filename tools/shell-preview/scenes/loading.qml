import QtQuick
import "qrc:/global"
import "qrc:/components/Loaders"

// The waiting card while a device connects.
Rectangle {
    color: Colors.backgroundGray

    function start() {
        indicator.open()
    }

    LoadingIndicator {
        id: indicator
        info: HvLanguage.translatedText.Messages.LoadingInd1
    }
}
