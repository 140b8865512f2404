import QtQuick
import QtQuick.Window
import ZenvaraOne.Cpp.Extensions 1.0
import DicomLib 1.0

Window {
    DicomWrapper { id: dicom }
    Component.onCompleted: {
        console.info("PROBE enums", ENUMS.CONNECTED, ENUMS.UNKOWN_CONN_ERROR, ENUMS.LOAHOA)
        console.info("PROBE keys", SHADOW_KEYS.z20, SHADOW_KEYS.kCylinder_D)
        console.info("PROBE os", QtOsName.length > 0)
        console.info("PROBE screening", ZvScreening !== null, screeningController !== null)
        console.info("PROBE patients", MainController.getPatientsDir())
        console.info("PROBE version", Qt.application.version)
        Qt.exit(0)
    }
}
