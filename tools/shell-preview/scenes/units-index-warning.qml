import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "menu"
import "SceneUtils.js" as SceneUtils

// The unit display options page of the menu, asking to confirm a new keratometric index.
MenuPageFrame {
    id: scene

    property bool sceneReady: false

    function start() {
        // Scrolled down to the row, whose clicked option shows behind the warning.
        const flick = SceneUtils.find(scene.page, "unitDisplayOptionsScroll")
        flick.contentY = flick.contentHeight - flick.height
        const section = SceneUtils.find(scene.page, "keratometryIndexSection")
        section.precisionBtnClicked(4)
        section.selectedIndex = 4
        sceneReady = true
    }

    source: "qrc:/components/HamburgerMenu/UnitDisplayOptionsPopUp.qml"
    pageHeight: 500
    DisplayOptions {
        id: options
        diopterPrecision: 1; axisPrecision: 1; cylinderNotation: 0; eyeNotation: 0; keratometryUnit: 0
        keratometryIndex: 3; matchCurrentDevice: 0; vaNotation: 2
    }

    properties: ({ "displayOptions": options, "deviceModel": 1, "deviceConnected": true })
}
