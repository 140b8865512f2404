import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "menu"

// Erase all logs while a device whose results are copied is connected: the question says they
// come straight back.
MenuScene {
    readonly property var sceneTexts: [HvLanguage.translatedText.Messages.EraseAllCopiedAgainMsg]
    page: ENUMS.RECORDS_PAGE
    entry: "deleteAllEntry"

    property int __statusBefore: 0
    property string __shadowBefore: ""

    Component.onCompleted: {
        __statusBefore = MainController.bluetoothStatus
        __shadowBefore = MainController.deviceShadow
        MainController.deviceShadow = JSON.stringify({ "serialNumber": "ZV100001", "softwareVersion": "8.1.0" })
        MainController.bluetoothStatus = ENUMS.CONNECTED
    }
    // The next scene finds the controller as this one did.
    Component.onDestruction: {
        MainController.bluetoothStatus = __statusBefore
        MainController.deviceShadow = __shadowBefore
    }
}
