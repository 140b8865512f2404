import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "menu"

// The unit display options page of the menu, for results of the keratometry model: the unit and index rows too.
MenuPageFrame {
    id: scene

    source: "qrc:/components/HamburgerMenu/UnitDisplayOptionsPopUp.qml"
    pageHeight: 500
    DisplayOptions {
        id: options
        diopterPrecision: 1; axisPrecision: 1; cylinderNotation: 0; eyeNotation: 0; keratometryUnit: 0
        keratometryIndex: 3; matchCurrentDevice: 0; vaNotation: 2
    }

    properties: ({ "displayOptions": options, "deviceModel": 1, "deviceConnected": true })
}
