import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0

// Placeholder of the connected-device page until its screens are built: alias, serial
// number and the device-state values the firmware dialogs rely on, and a developer's panel
// with the Bluetooth status, the device state as JSON and one field to change a setting.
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
    property string __shadowText: ""

    function statusName(status) {
        const names = ["BTOFF", "BTON", "PAIRING", "SCANNING", "CONNECTED"]
        return (status >= 0 && status < names.length) ? names[status] : String(status)
    }

    // The value typed in the panel as the type the setting takes: a whole number, true or
    // false, otherwise text (the controller has one overload per type).
    function settingValue(text) {
        const trimmed = String(text).trim()
        if (/^-?[0-9]+$/.test(trimmed))
            return parseInt(trimmed, 10)
        if (trimmed === "true" || trimmed === "false")
            return trimmed === "true"
        return String(text)
    }

    function applySetting(key, text) {
        const name = String(key).trim()
        if (name.length === 0 || typeof MainController.updateSettings !== "function")
            return false
        MainController.updateSettings(name, settingValue(text))
        return true
    }

    // The lines of the text split into the columns that fit the width.
    function shadowColumns(text, width, metrics) {
        const lines = String(text).split("\n")
        let widest = 1
        for (const line of lines)
            widest = Math.max(widest, metrics.advanceWidth(line))
        const spacing = 24
        const count = Math.max(1, Math.min(lines.length, Math.floor((width + spacing) / (widest + spacing))))
        const perColumn = Math.ceil(lines.length / count)
        const columns = []
        for (let i = 0; i < lines.length; i += perColumn)
            columns.push(lines.slice(i, i + perColumn).join("\n"))
        return columns
    }

    function loadShadow() {
        let shadow = {}
        if (typeof MainController.getDeviceShadow !== "function")
            return
        const text = MainController.getDeviceShadow()
        __shadowText = text
        try {
            shadow = JSON.parse(text)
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

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        RowLayout {
            spacing: 16
            Label {
                text: "Placeholder: DeviceConnectedPage"
            }
            Label {
                id: btStatusTxt
                objectName: "btStatusTxt"
                font.bold: true
                text: deviceConnectedPage.statusName(MainController.bluetoothStatus)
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
        RowLayout {
            spacing: 8
            TextField {
                id: settingKeyField
                objectName: "settingKeyField"
                Layout.preferredWidth: 200
                placeholderText: "Setting (e.g. screen_timeout)"
                onAccepted: settingValueField.forceActiveFocus()
            }
            TextField {
                id: settingValueField
                objectName: "settingValueField"
                Layout.preferredWidth: 160
                placeholderText: "Value"
                onAccepted: applySettingButton.clicked()
            }
            Button {
                id: applySettingButton
                objectName: "applySettingButton"
                text: "Send to device"
                enabled: settingKeyField.text.trim().length > 0
                onClicked: deviceConnectedPage.applySetting(settingKeyField.text, settingValueField.text)
            }
        }
        // The state text in as many columns as fit side by side, cut at line ends, so one
        // screen shows the whole report.
        ScrollView {
            id: shadowView
            objectName: "shadowView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            contentHeight: shadowColumns.height
            Row {
                id: shadowColumns
                spacing: 24
                Repeater {
                    model: deviceConnectedPage.shadowColumns(deviceConnectedPage.__shadowText, shadowView.availableWidth,
                                                             shadowMetrics)
                    TextEdit {
                        required property string modelData
                        objectName: "deviceShadowColumn"
                        readOnly: true
                        selectByMouse: true
                        font: shadowMetrics.font
                        color: palette.text
                        text: modelData
                    }
                }
            }
        }
        FontMetrics {
            id: shadowMetrics
            font.family: "monospace"
            font.pixelSize: 10
        }
    }
}
