import QtQuick
import "qrc:/global"
import "qrc:/components/UI"
import "SceneUtils.js" as Scene

// The search bar idle and empty (placeholder), idle holding a query, and editing (dark
// outline and clear button), at the sizes of the device list and of the top bars.
Rectangle {
    color: Colors.hvWhite

    function start() {
        const input = Scene.find(editing, "searchBarText")
        input.forceActiveFocus()
        input.insert(0, "ZV1")
    }

    Column {
        anchors.centerIn: parent
        spacing: 24

        Text {
            text: "Idle, empty / idle, holding a query / editing"
            color: Colors.hvGray
            font.pixelSize: Sizes.b2FontSize
        }
        SearchBarTopNavigation {
            width: 200
            height: 25
            placeHolderText: HvLanguage.translatedText.Device.SearchDevices
        }
        SearchBarTopNavigation {
            width: 200
            height: 30
            text: "Smith"
            placeHolderText: HvLanguage.translatedText.PatientLog.SearchRecords
        }
        SearchBarTopNavigation {
            id: editing
            width: 250
            height: 30
            placeHolderText: HvLanguage.translatedText.Settings.SearchSettings
        }
    }
}
