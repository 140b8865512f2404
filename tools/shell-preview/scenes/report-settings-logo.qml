import QtQuick
import "qrc:/global"
import "reportsettings"

// The report settings of a store with its logo, a threshold of 1.25 D and its message printed.
Rectangle {
    color: Colors.backgroundGray
    readonly property bool sceneReady: pane.filled
    ReportSettingsPane {
        id: pane
        stored: ({ "storeName": "Optica Ann", "storeAddress": "12 High Street\nRiverside",
                   "storeLogoDir": "/home/ann/my logos/shop logo.png", "visualExamHandle1": 1.25,
                   "customMessage": "Thank you for visiting Optica Ann.", "customMessageCheck": 1 })
    }
}
