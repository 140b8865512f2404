import QtQuick
import "qrc:/global"
import "menu"

// The text export page of the menu with two result groups of two right-eye tests each, eyes labelled R and L.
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
        "resultsGrouped": [group([result("14/03/2025 10:22:31", -1.25, -0.5, 175, -1.5), result("14/03/2025 10:20:02", -1, -0.25, 170, -1.125)],
                           [result("14/03/2025 10:24:05", -0.75, -0.5, 10, -1)]),
                     group([result("02/12/2024 16:05:40", -1, -0.5, 170, -1.25), result("02/12/2024 16:03:12", -1.25, -0.5, 172, -1.5)],
                           [result("02/12/2024 16:07:55", -0.5, -0.25, 12, -0.625), result("02/12/2024 16:06:30", -0.75, -0.25, 8, -0.875)])],
        "keratometryUnit": 0, "eyeNotation": 1
    })
}
