import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Messages"

// The display options of the patient page and the state of the device they may follow: the
// application's display options (MainController.displayOptions: the stored ones or, with
// matchCurrentDevice, the connected device's); the connection, the device's software version and
// its screening switches. It asks the controller, takes its answers and the menu's changes, and
// asks the page to load again with `reloadWanted`.
Item {
    id: options

    // The page's results controller, which reads the device record.
    required property var resultsController
    required property var messages

    readonly property DisplayOptions displayOptions: MainController.displayOptions

    property bool deviceConnected: false
    property string softwareVersion: ""
    property bool screeningVersionValid: false
    property bool screeningEnabled: false
    property bool screeningShowPopUp: false
    readonly property bool screeningBlocked: deviceConnected && !screeningVersionValid

    signal reloadWanted

    // The device's record, read by the controller: the version and the screening flags (its
    // units are in the display options already). False, with the values kept, when the results
    // controller has no source to read.
    function __readDeviceRecord() {
        if (!resultsController.readDeviceRecord()) {
            console.warn("[PatientPage] Unreadable device state; the page keeps its values")
            return false
        }
        softwareVersion = resultsController.softwareVersion
        screeningVersionValid = resultsController.screeningVersionValid
        if (!screeningVersionValid) {
            screeningEnabled = false
            screeningShowPopUp = false
            return true
        }
        screeningEnabled = resultsController.screeningEnabled
        screeningShowPopUp = resultsController.screeningShowPopUp
        MainController.setScreeningConfiguration(screeningEnabled, screeningShowPopUp)
        // The engine refuses an empty configuration; the device has none until it sent one.
        const cfg = resultsController.screeningConfig
        if (typeof ZvScreening !== "undefined" && Object.keys(cfg).length > 0)
            ZvScreening.takeDeviceConfig(cfg)
        return true
    }

    function loadShadowScreening() {
        if (deviceConnected)
            __readDeviceRecord()
    }

    function loadShadowUnits() {
        if (deviceConnected)
            __readDeviceRecord()
    }

    // The page's start: the connection, the device's record and a load.
    function start() {
        MainController.getBluetoothStatus()
        loadShadowScreening()
        refresh()
    }

    // A display option stored from the menu of the page shown: the page loads again.
    function __displayOptionSet() {
        if (!visible)
            return
        reloadWanted()
        if (displayOptions.matchCurrentDevice === 1)
            MainController.getBluetoothStatus()
    }

    // The menu's screening switch: sent to a connected device whose version has screening, else stored.
    function switchScreening(enabled) {
        if (deviceConnected) {
            if (!screeningVersionValid) {
                messages.screeningVersionBlocked.open()
                return
            }
            if (MainController.updateSettings(SHADOW_KEYS.screening_mode, enabled === true))
                screeningEnabled = enabled === true
            else
                messages.showFailure(Message.Type.Warning, HvLanguage.translatedText.Messages.SettingNotSentMsg)
            return
        }
        MainController.setScreeningConfiguration(enabled === true, screeningShowPopUp)
    }

    // The page shown again: the device's units when they follow it, else a load.
    function refresh() {
        if (displayOptions.matchCurrentDevice === 1)
            loadShadowUnits()
        else
            reloadWanted()
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onGetScreeningConfigurationResults(results) {
            if (options.screeningBlocked) {
                options.screeningEnabled = false
                options.screeningShowPopUp = false
                return
            }
            options.screeningEnabled = results.SCREENING_MODE === true
            options.screeningShowPopUp = results.SCREENING_POP_UP === true
        }
        function onDisplayOptionSet() {
            options.__displayOptionSet()
        }
        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }
        function onBluetoothStatusRetrieved(status) {
            options.reloadWanted()
            options.deviceConnected = status === ENUMS.CONNECTED
        }
        function onDeviceShadowUpdated() {
            MainController.getBluetoothStatus()
        }
        function onBluetoothStatusChanged(status, name, mac, error) {
            if (status !== ENUMS.CONNECTED) {
                options.deviceConnected = false
                MainController.getScreeningOptions()
                // The device's units went with it: the results take the stored ones.
                if (options.displayOptions.matchCurrentDevice === 1)
                    options.reloadWanted()
            }
        }
    }
}
