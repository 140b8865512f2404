import QtQuick
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DeviceConnected"
import "PatientScenes.js" as Scenes

// Base of the patient panel scenes: the panel placed as on the connected device page (20 px in, at most the page's
// column width), built once the scene stands from `fields`.
Rectangle {
    id: scene
    color: Colors.backgroundGray

    property var fields: ({})
    property alias panelLoader: loader
    readonly property var panel: loader.item
    readonly property int panelHeight: loader.item ? loader.item.height : 0

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function newList() {
        return listComponent.createObject(scene)
    }

    Component.onCompleted: loader.setSource("qrc:/components/MyDeviceSection/DeviceConnected/PatientInfoWidget.qml",
                                            Scenes.panelInputs(newList, fields))

    Loader {
        id: loader
        x: (parent.width - width) / 2
        y: 20
        width: Math.min(parent.width - 2 * Sizes.lateralPadding,
                        ViewportStore.screenType === Sizes.ScreenSize.Large ? Sizes.connectedColumnMaximumWidthLarge
                                                                            : Sizes.connectedColumnMaximumWidthSmall)
    }
}
