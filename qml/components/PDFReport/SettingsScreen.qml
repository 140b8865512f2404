import QtQuick
import "../../global/."

// Stand-in of the report settings screen until it is built: its interface only. It asks its
// host to re-read the stored settings once, as the screen does.
Item {
    id: root

    readonly property bool placeholder: true

    required property string configStoreName
    required property string configStoreAddress
    required property string configStoreLogoDir
    required property double configVisualExamHandle1
    required property double configVisualExamHandle2
    required property string configCustomMessage
    required property int configCustomMessageCheck

    signal readSettings
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal goBack

    Component.onCompleted: readSettings()
}
