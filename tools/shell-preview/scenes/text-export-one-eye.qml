import QtQuick
import "qrc:/global"
import "menu"

// The text export page of the menu for a patient with tests of the right eye only.
MenuPageFrame {
    id: scene

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function list(rows) {
        const model = listComponent.createObject(scene)
        for (const r of rows)
            model.append(r)
        return model
    }

    function result(time, s, c, a, se) {
        return { "dateTime": time, "measureMode": 0, "s": s, "c": c, "a": a, "se": se, "kErrorType": 0 }
    }

    function group(right, left) {
        return { "rightResults": list(right), "leftResults": list(left), "nRightTests": right.length,
                 "nLeftTests": left.length }
    }

    source: "qrc:/components/HamburgerMenu/ExportToTextFileMenu.qml"
    pageHeight: 415
    properties: ({
        "resultsGrouped": [group([result("14/03/2025 10:22:31", -1.25, -0.5, 175, -1.5), result("14/03/2025 10:20:02", -1, -0.25, 170, -1.125)], [])],
        "keratometryUnit": 0, "eyeNotation": 0
    })
}
