import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0

// Placeholder of the connected-device page until its screens are built: alias, serial
// number and the device-state values the firmware dialogs rely on.
Page {
    id: deviceConnectedPage

    readonly property bool placeholder: true
    property string __title: "DeviceConnectedPage"

    required property string studyID
    required property int prevPatientID
    required property string language
    required property ListModel languageOptions
    required property bool active
    property bool refresh: false
    property string lastScreeningPopUpSN: ""

    signal showSettingsScreen
    signal detailedResultBtnPressed(string studyID, ListModel results, string eye, int test, string date, int nTest, int patientId, int deviceModel, ListModel currentGlasses, ListModel subjectiveRefraction)
    signal screeningResultBtnPressed(string studyID, string eye, int test, string date, int nTest, int patientId, int deviceModel, string serialNumber, bool deviceConnected)
    signal refreshPage
    signal batteryLevelChanged(int batteryLevel)
    signal batteryIsChargingChanged(bool batteryIsCharging)
    signal availableMemoryChanged(real availableMemory)
    signal screeningConfigMsgShown(string sn)
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    property string __alias: ""
    property string __serialNumber: ""
    property int __batteryLevel: -1
    property int __batteryIsCharging: -1 // -1 unknown, so the first value is always reported
    property real __availableMemory: -1

    function loadShadow() {
        let shadow = {}
        if (typeof MainController.getDeviceShadow !== "function")
            return
        try {
            shadow = JSON.parse(MainController.getDeviceShadow())
        } catch (e) {
            console.warn("[DeviceConnectedPage] Unreadable device state")
            return
        }
        if (typeof MainController.getAlias === "function")
            __alias = MainController.getAlias()
        const battery = shadow.battery || {}
        const level = Number(battery.batteryLevel || 0)
        if (level !== __batteryLevel) {
            __batteryLevel = level
            batteryLevelChanged(level)
        }
        const charging = battery.isCharging === true ? 1 : 0
        if (charging !== __batteryIsCharging) {
            __batteryIsCharging = charging
            batteryIsChargingChanged(charging === 1)
        }
        const memory = Number(shadow.availableMemory || 0)
        if (memory !== __availableMemory) {
            __availableMemory = memory
            availableMemoryChanged(memory)
        }
        const sn = String(shadow.serialNumber || "")
        if (sn.length > 0 && sn !== __serialNumber) {
            __serialNumber = sn
            if (typeof MainController.updateFirmware === "function")
                MainController.updateFirmware()
        }
    }

    Component.onCompleted: loadShadow()

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onDeviceShadowUpdated() {
            deviceConnectedPage.loadShadow()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            text: "Placeholder: DeviceConnectedPage"
        }
        Label {
            id: aliasTxt
            objectName: "aliasTxt"
            text: deviceConnectedPage.__alias
        }
        Label {
            id: serialNumberTxt
            objectName: "serialNumberTxt"
            text: deviceConnectedPage.__serialNumber
        }
        Button {
            id: settingsButton
            objectName: "settingsButton"
            text: "Settings"
            onClicked: deviceConnectedPage.showSettingsScreen()
        }
    }
}
