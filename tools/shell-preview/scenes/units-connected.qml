import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "menu"

// The unit display options page of the menu, with a device connected and its settings matched.
MenuPageFrame {
    id: scene

    source: "qrc:/components/HamburgerMenu/UnitDisplayOptionsPopUp.qml"
    pageHeight: 500
    DisplayOptions {
        id: options
        diopterPrecision: 1; axisPrecision: 1; cylinderNotation: 0; eyeNotation: 0; keratometryUnit: 0
        keratometryIndex: 3; matchCurrentDevice: 1; vaNotation: 2
    }

    properties: ({ "displayOptions": options, "deviceModel": 0, "deviceConnected": true })
}
