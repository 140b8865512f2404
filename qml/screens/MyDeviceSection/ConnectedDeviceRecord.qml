import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The connected device's record as its page shows it: read in C++ by the results controller
// into the device's fields, the unit options and the screening flags; the screening options
// handed on to the controller and the device's guidelines to the screening engine; the results
// grouped into series. It also takes the controller's answers on the unit display and screening
// options, and hands the engine's new configuration to the device.
QtObject {
    id: record

    required property Item page
    required property PatientResultsController results

    // The device's guidelines replaced the application's since the notice last showed.
    property bool guidelinesReplaced: false
    // The screening options of a newly connected device are asked for and not answered yet.
    property bool pendingScreeningCheck: false
    // The screening options last handed to the controller (none yet).
    property var __sentScreeningOptions: null
    // What the result lists were last built from.
    property string __resultsSignature: ""

    // False, with a warning, for a record that is no JSON object.
    function read(unitsOnly) {
        if (unitsOnly ? results.readDeviceUnits() : results.readDeviceRecord())
            return true
        console.warn("[DeviceConnectedPage] Unreadable device state; the page keeps its values")
        return false
    }

    function load() {
        if (!read(false))
            return
        if (page.__screeningVersionValid) {
            const enabled = page.__screeningEnabled
            const showPopUp = page.__screeningShowPopUp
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
                page.__offerGuidelinesNotice()
            }
        }
        rebuildResults(JSON.stringify([results.rightKeys, results.leftKeys, page.__connectedDeviceSerialNumber,
                                       results.notCopied]))
    }

    // The controller groups the record's results into series, the page shows the newest.
    // `items` is the text of the record's results. A record that repeats the results (most
    // updates change the battery or the options only) keeps the lists and their cards; the
    // views still return to their first card. A series shown before keeps its cards: its lists
    // take the new rows in place, but not while the menu holds the series it opened with (the
    // controller is frozen then).
    function rebuildResults(items) {
        const options = [page.__diopterPrecision, page.__axisPrecision, page.__cylinderNotation,
                         page.__keratometryUnit, page.__keratometryIndex, page.__deviceModel]
        const prismOD = Rows.subjectivePrism(page.__subjectiveRefraction, "OD")
        const prismOS = Rows.subjectivePrism(page.__subjectiveRefraction, "OS")
        const signature = JSON.stringify([items, page.__patientId, page.__resetIndex, options, prismOD, prismOS])
        if (signature !== __resultsSignature) {
            __resultsSignature = signature
            results.groupDeviceResults({ "patientId": page.__patientId, "resetIndex": page.__resetIndex,
                                         "prismOD": prismOD, "prismOS": prismOS }, false)
        }
        page.__newShadow = !page.__newShadow
    }

    property Connections __engine: Connections {
        target: typeof ZvScreening !== "undefined" ? ZvScreening : null
        ignoreUnknownSignals: true
        function onConfigChanged(isShadow) {
            if (!isShadow && record.page.active) {
                ZvScreening.noteSentToDevice(ZvScreening.config)
                MainController.updateScreeningCfg(ZvScreening.config)
            }
        }
    }

    property Connections __answers: Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onGetUnitDisplayConfigurationResults(answer) {
            const page = record.page
            const asInt = (value, fallback) => (value === undefined || value === null ? fallback : Number(value))
            page.__diopterPrecision = asInt(answer.DiopterPrecision, page.__diopterPrecision)
            page.__axisPrecision = asInt(answer.AxisPrecision, page.__axisPrecision)
            page.__cylinderNotation = asInt(answer.CylinderNotation, page.__cylinderNotation)
            page.__eyeNotation = asInt(answer.EyeNotation, page.__eyeNotation)
            page.__keratometryUnit = asInt(answer.KeratometryUnit, page.__keratometryUnit)
            page.__keratometryIndex = asInt(answer.KeratometryIndex, page.__keratometryIndex)
            page.__matchCurrentDevice = asInt(answer.MatchCurrentDevice, page.__matchCurrentDevice)
            page.__vaNotation = asInt(answer.VaNotation, page.__vaNotation)
            page.loadShadowUnits()
            page.loadDatabase()
        }
        function onGetScreeningConfigurationResults(answer) {
            const page = record.page
            if (!page.__screeningVersionValid) {
                page.__screeningEnabled = false
                page.__screeningShowPopUp = false
            } else {
                page.__screeningEnabled = answer.SCREENING_MODE === true
                page.__screeningShowPopUp = answer.SCREENING_POP_UP === true
            }
            record.pendingScreeningCheck = false
        }
        function onSetScreeningConfigurationResults() {
            MainController.getScreeningOptions()
        }
    }
}
