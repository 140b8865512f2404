import QtQuick
import QtQuick.Controls

// Placeholder of the unit display options page until it is built: its interface, and a label.
Item {
    id: root

    readonly property bool placeholder: true

    required property int diopterPrecision
    required property int axisPrecision
    required property int cylinderNotation
    required property int eyeNotation
    required property int keratometryUnit
    required property int keratometryIndex
    required property int matchCurrentDevice
    required property int vaNotation
    required property int deviceModel
    required property bool deviceConnected

    signal displayConfigurationChanged(int diopterPrecision, int axisPrecision, int cylinderNotation, int eyeNotation,
                                       int keratometryUnit, int keratometryIndex, int matchCurrentDevice,
                                       int vaNotation)

    function loadShadow() {
    }

    Label {
        anchors.centerIn: parent
        text: "Placeholder: UnitDisplayOptionsPopUp"
    }
}
