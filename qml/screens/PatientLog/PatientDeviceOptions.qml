import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Messages"
import "PatientPageRules.js" as PageRules

// The display options of the patient page and the state of the device they may follow: the
// stored unit options or, with matchCurrentDevice, the connected device's; the connection, the
// device's software version and its screening switches. It asks the controller, takes its
// answers and the menu's changes, and asks the page to load again with `reloadWanted`.
Item {
    id: options

    // The page's results controller, which reads the device record into `deviceRecord`.
    required property var resultsController
    required property var deviceRecord
    required property var messages

    property int diopterPrecision: 0
    property int axisPrecision: 0
    property int cylinderNotation: 0
    property int eyeNotation: 0
    property int keratometryUnit: 0
    property int keratometryIndex: 0
    property int matchCurrentDevice: 0
    property int vaNotation: 0

    property bool deviceConnected: false
    property string softwareVersion: ""
    property bool screeningVersionValid: false
    property bool screeningEnabled: false
    property bool screeningShowPopUp: false
    readonly property bool screeningBlocked: deviceConnected && !screeningVersionValid

    signal reloadWanted

    // The display options in the top bar's order (PageRules.displayOptionNames).
    readonly property var __displayNames: ["diopterPrecision", "axisPrecision", "cylinderNotation", "eyeNotation",
                                           "keratometryUnit", "keratometryIndex", "matchCurrentDevice", "vaNotation"]

    // The device's record, read by the controller into `deviceRecord`: the version and the
    // screening flags, and with `units` the unit options (each kept where the record has none).
    // False, with the values kept, for a record that is no JSON object.
    function __readDeviceRecord(units) {
        const names = ["diopterPrecision", "axisPrecision", "cylinderNotation", "eyeNotation", "keratometryUnit",
                       "keratometryIndex", "vaNotation"]
        for (const name of names)
            deviceRecord[name] = options[name]
        if (!resultsController.readDeviceRecord()) {
            console.warn("[PatientPage] Unreadable device state; the page keeps its values")
            return false
        }
        softwareVersion = resultsController.softwareVersion
        screeningVersionValid = deviceRecord.screeningVersionValid
        if (units) {
            for (const name of names)
                options[name] = deviceRecord[name]
        }
        if (!screeningVersionValid) {
            screeningEnabled = false
            screeningShowPopUp = false
            return true
        }
        screeningEnabled = deviceRecord.screeningEnabled
        screeningShowPopUp = deviceRecord.screeningShowPopUp
        MainController.setScreeningConfiguration(screeningEnabled, screeningShowPopUp)
        // The engine refuses an empty configuration; the device has none until it sent one.
        const cfg = resultsController.screeningConfig
        if (typeof ZvScreening !== "undefined" && Object.keys(cfg).length > 0)
            ZvScreening.takeDeviceConfig(cfg)
        return true
    }

    function loadShadowScreening() {
        if (deviceConnected)
            __readDeviceRecord(false)
    }

    function loadShadowUnits() {
        if (deviceConnected)
            __readDeviceRecord(true)
    }

    function __take(values) {
        __displayNames.forEach((name, i) => { options[name] = values[i] })
    }

    // The menu's display options, in the top bar's order; one still unset (-1) stores none.
    function change(values) {
        __take(values)
        if (values.indexOf(-1) >= 0)
            return
        MainController.setUnitDisplayConfiguration(...values)
        reloadWanted()
        if (matchCurrentDevice === 1)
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
        if (matchCurrentDevice === 1)
            loadShadowUnits()
        else
            reloadWanted()
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onGetUnitDisplayConfigurationResults(results) {
            options.__take(PageRules.displayValues(results, options.__displayNames.map(name => options[name])))
            MainController.getBluetoothStatus()
            options.loadShadowScreening()
            options.refresh()
        }
        function onGetScreeningConfigurationResults(results) {
            if (options.screeningBlocked) {
                options.screeningEnabled = false
                options.screeningShowPopUp = false
                return
            }
            options.screeningEnabled = results.SCREENING_MODE === true
            options.screeningShowPopUp = results.SCREENING_POP_UP === true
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
            }
        }
    }
}
