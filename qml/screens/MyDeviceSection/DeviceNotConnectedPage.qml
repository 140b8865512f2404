import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0

// Placeholder of the device discovery page until its screens are built: the Bluetooth
// status and a connect button for each paired device and each device a scan reports.
Page {
    id: deviceNotConnectedPage

    readonly property bool placeholder: true
    property string __title: "DeviceNotConnectedPage"

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    // Developer setting (site value DEV_AUTO_CONNECT, published as devAutoConnect): connect
    // to the first device a scan reports, for screenshots taken without input. The page only
    // exists after the PIN login, so this never opens anything before it.
    property bool __autoConnect: typeof devAutoConnect === "boolean" && devAutoConnect
    property bool __autoConnectDone: false

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    ListModel {
        id: devicesModel
        objectName: "devicesModel"
    }

    function statusName(status) {
        const names = ["BTOFF", "BTON", "PAIRING", "SCANNING", "CONNECTED"]
        return (status >= 0 && status < names.length) ? names[status] : String(status)
    }

    function addDevice(name, mac, paired) {
        if (mac.length === 0)
            return false
        for (let i = 0; i < devicesModel.count; ++i) {
            if (devicesModel.get(i).mac === mac)
                return false
        }
        devicesModel.append({ "name": name, "mac": mac, "paired": paired })
        return true
    }

    function connectTo(mac) {
        if (typeof MainController.connectToDevice === "function")
            MainController.connectToDevice(mac)
    }

    Component.onCompleted: {
        // "name,mac;name,mac" as the paired-device store lists them.
        const paired = String(MainController.pairedDevicesList || "")
        for (const entry of paired.split(";")) {
            const cut = entry.lastIndexOf(",")
            if (cut > 0)
                addDevice(entry.substring(0, cut), entry.substring(cut + 1), true)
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
            if (status !== ENUMS.SCANNING || !deviceNotConnectedPage.addDevice(name, mac, false))
                return
            if (deviceNotConnectedPage.__autoConnect && !deviceNotConnectedPage.__autoConnectDone) {
                deviceNotConnectedPage.__autoConnectDone = true
                console.info("[DeviceNotConnectedPage] Developer setting: connecting to the first device found")
                deviceNotConnectedPage.connectTo(mac)
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            text: "Placeholder: DeviceNotConnectedPage"
        }
        Label {
            id: btStatusTxt
            objectName: "btStatusTxt"
            text: "Bluetooth: " + deviceNotConnectedPage.statusName(MainController.bluetoothStatus)
        }
        Label {
            text: devicesModel.count === 0 ? "No device found yet" : "Paired and found devices:"
        }
        Repeater {
            id: devicesRepeater
            objectName: "devicesRepeater"
            model: devicesModel
            Button {
                required property string name
                required property string mac
                required property bool paired
                objectName: "connect_" + mac
                text: "Connect " + name + " (" + mac + ")" + (paired ? ", paired" : "")
                onClicked: deviceNotConnectedPage.connectTo(mac)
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
