import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0

// Placeholder of the device discovery page until its screens are built: a connect button
// for each paired device and each device a scan reports.
Page {
    id: deviceNotConnectedPage

    readonly property bool placeholder: true
    property string __title: "DeviceNotConnectedPage"

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    ListModel {
        id: devicesModel
        objectName: "devicesModel"
    }

    function addDevice(name, mac) {
        if (mac.length === 0)
            return
        for (let i = 0; i < devicesModel.count; ++i) {
            if (devicesModel.get(i).mac === mac)
                return
        }
        devicesModel.append({ "name": name, "mac": mac })
    }

    Component.onCompleted: {
        // "name,mac;name,mac" as the paired-device store lists them.
        const paired = String(MainController.pairedDevicesList || "")
        for (const entry of paired.split(";")) {
            const cut = entry.lastIndexOf(",")
            if (cut > 0)
                addDevice(entry.substring(0, cut), entry.substring(cut + 1))
        }
        if (MainController.bluetoothStatus === ENUMS.BTON && typeof MainController.startScanning === "function")
            MainController.startScanning()
        if (typeof MainController.isDeviceNotConnectedPageActive === "function")
            MainController.isDeviceNotConnectedPageActive(true)
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onBluetoothStatusChanged(status, name, mac, error) {
            if (status === ENUMS.SCANNING)
                deviceNotConnectedPage.addDevice(name, mac)
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            text: "Placeholder: DeviceNotConnectedPage"
        }
        Repeater {
            id: devicesRepeater
            objectName: "devicesRepeater"
            model: devicesModel
            Button {
                required property string name
                required property string mac
                objectName: "connect_" + mac
                text: name + " (" + mac + ")"
                onClicked: {
                    if (typeof MainController.connectToDevice === "function")
                        MainController.connectToDevice(mac)
                }
            }
        }
        Button {
            id: signOutButton
            objectName: "signOutButton"
            text: "Sign out"
            onClicked: deviceNotConnectedPage.signOutBtnClicked()
        }
    }
}
