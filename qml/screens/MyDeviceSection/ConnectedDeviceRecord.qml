import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The connected device's record as its page shows it: read in C++ by the results controller
// into the device's fields and the screening flags; the screening options handed on to the
// controller and the device's guidelines to the screening engine; the results grouped into
// series. It also takes the controller's answers on the screening options, and hands the
// engine's new configuration to the device.
QtObject {
    id: record

    required property PatientResultsController results
    // The options the result rows are shown with.
    required property DisplayOptions displayOptions
    // The patient shown: its subjective prisms go into the rows' metrics.
    required property PatientRecord patientRecord
    // The engine's new configuration goes to the device only while the page is shown.
    required property bool active

    // The device's guidelines replaced the application's (guidelinesReplaced is set).
    signal guidelinesTaken
    // The result lists were looked at again after a record (rebuilt or kept).
    signal resultsRebuilt
    // The stored display options were changed (the device's own units stay as they are).
    signal unitsChanged

    // The device's guidelines replaced the application's since the notice last showed.
    property bool guidelinesReplaced: false
    // The screening options of a newly connected device are asked for and not answered yet.
    property bool pendingScreeningCheck: false
    // The screening options last handed to the controller (none yet).
    property var __sentScreeningOptions: null
    // What the result lists were last built from.
    property string __resultsSignature: ""

    // False, with a warning, for a record that is no JSON object.
    function read() {
        if (results.readDeviceRecord())
            return true
        console.warn("[DeviceConnectedPage] Unreadable device state; the page keeps its values")
        return false
    }

    function load() {
        if (!read())
            return
        if (results.screeningVersionValid) {
            const enabled = results.screeningEnabled
            const showPopUp = results.screeningShowPopUp
            // Hand on only what changed: the device record repeats the same options and an
            // empty configuration until the device has sent one.
            const sent = __sentScreeningOptions
            if (sent === null || sent.enabled !== enabled || sent.showPopUp !== showPopUp) {
                __sentScreeningOptions = { "enabled": enabled, "showPopUp": showPopUp }
                MainController.setScreeningConfiguration(enabled, showPopUp)
            }
            const cfg = results.screeningConfig
            // The device's guidelines replace the application's only when they differ and are not an
            // older report than the configuration the application last sent it.
            if (typeof ZvScreening !== "undefined" && Object.keys(cfg).length > 0 && ZvScreening.takeDeviceConfig(cfg) === true) {
                guidelinesReplaced = true
                guidelinesTaken()
            }
        }
        rebuildResults(JSON.stringify([results.rightKeys, results.leftKeys, results.serialNumber,
                                       results.notCopied]))
    }

    // The controller groups the record's results into series, the page shows the newest.
    // `items` is the text of the record's results. A record that repeats the results (most
    // updates change the battery or the options only) keeps the lists and their cards; the
    // views still return to their first card. A series shown before keeps its cards: its lists
    // take the new rows in place, but not while the menu holds the series it opened with (the
    // controller is frozen then).
    function rebuildResults(items) {
        const options = [displayOptions.diopterPrecision, displayOptions.axisPrecision, displayOptions.cylinderNotation,
                         displayOptions.keratometryUnit, displayOptions.keratometryIndex, results.deviceModel]
        const prismOD = Rows.subjectivePrism(patientRecord.subjectiveRefraction, "OD")
        const prismOS = Rows.subjectivePrism(patientRecord.subjectiveRefraction, "OS")
        const signature = JSON.stringify([items, results.patientId, results.resetIndex, options, prismOD, prismOS])
        if (signature !== __resultsSignature) {
            __resultsSignature = signature
            results.groupDeviceResults({ "patientId": results.patientId, "resetIndex": results.resetIndex,
                                         "prismOD": prismOD, "prismOS": prismOS }, false)
        }
        resultsRebuilt()
    }

    property Connections __engine: Connections {
        target: typeof ZvScreening !== "undefined" ? ZvScreening : null
        ignoreUnknownSignals: true
        function onConfigChanged(isShadow) {
            if (!isShadow && record.active) {
                ZvScreening.noteSentToDevice(ZvScreening.config)
                MainController.updateScreeningCfg(ZvScreening.config)
            }
        }
    }

    property Connections __answers: Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onGetScreeningConfigurationResults(answer) {
            const results = record.results
            if (!results.screeningVersionValid) {
                results.screeningEnabled = false
                results.screeningShowPopUp = false
            } else {
                results.screeningEnabled = answer.SCREENING_MODE === true
                results.screeningShowPopUp = answer.SCREENING_POP_UP === true
            }
            record.pendingScreeningCheck = false
        }
        function onDisplayOptionSet() {
            record.unitsChanged()
        }
        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }
    }
}
