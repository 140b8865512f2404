import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "PatientPageRules.js" as PageRules

// The result series the patient page shows: grouped, ordered and dated by its results controller
// with the rounding the result files use, and grouped again only when the stored rows or the
// options they are shown with changed.
Item {
    id: seriesResults

    required property var controller
    // The display options the results are rounded with.
    required property DisplayOptions display
    required property int deviceModel
    required property var subjectiveRefraction
    // While the menu holds the groups it opened with, a grouping leaves them as they were.
    required property bool frozen

    // The series by key in the order made, and newest first: plain objects of the controller's,
    // whose lists it owns.
    property var grouped: ({})
    property var ordered: []
    property string date: ""
    // The group whose series `date` belongs to, which the unlink detaches.
    property string dateGroupKey: ""
    // What the groups were last built from.
    property string __signature: ""

    // The results of the loaded series, regrouped when they or the options they are shown
    // with changed.
    function load(series) {
        const keys = PageRules.seriesKeys(series)
        // Most loads (a device state, a database update, a field of the patient) leave the
        // results as they were: their lists and the cards drawn from them stay then. The stored
        // rows are compared by the back end's fingerprint of them, read without converting them.
        const options = PageRules.groupingSignature(__groupingPage())
        const fingerprint = String(MainController.getResultsFingerprint(keys) || "")
        // A database that cannot be read gives no fingerprint: its rows are read (and compared) then.
        if (fingerprint !== "" && fingerprint + options === __signature)
            return
        if (fingerprint !== "") {
            __signature = fingerprint + options
            group(keys)
            return
        }
        // Both eyes of every series in one compact answer, as loadResults would read them.
        const table = MainController.getResultsTable(keys)
        const signature = JSON.stringify(table) + options
        if (signature !== __signature) {
            __signature = signature
            group(keys, table)
        }
    }

    // The series of those keys grouped by the controller, of the back end's table {keys, OD, OS}
    // if given, else of the one it reads itself (the rows never pass through JavaScript). A
    // series shown before keeps its lists: they take the new rows in place, so only a new or
    // changed result's card changes.
    function group(keys, table) {
        const page = __groupingPage()
        const made = table !== undefined ? controller.groupPatientTable(table, page, frozen)
                                         : controller.groupPatientResults(keys, page, frozen)
        const byKey = {}
        for (const series of made.series) {
            for (const name of ["rightResults", "leftResults", "rawRightResults", "rawLeftResults"])
                __defineList(series, made.generation, name)
            Object.defineProperty(series, "generation", { "value": made.generation })
            byKey[series.key] = series
        }
        grouped = byKey
        ordered = made.order.map(key => byKey[key])
        if (made.first !== null) {
            date = made.first.date
            dateGroupKey = made.first.key
        }
    }

    function __groupingPage() {
        return PageRules.groupingPage(display, deviceModel, Rows.subjectivePrism(subjectiveRefraction, "OD"),
                                      Rows.subjectivePrism(subjectiveRefraction, "OS"))
    }

    // The list `name` of a series, made by the controller when first read: a patient with many
    // series fills only those of the cards drawn, of a report or export, or of the detailed
    // results opened. Apart from group(), whose scope holds the series of the load.
    function __defineList(series, generation, name) {
        const key = series.key
        Object.defineProperty(series, name, {
            "enumerable": true,
            "get": () => controller.patientResults(generation, key, name)
        })
    }

    // The group of a series, undefined when none is shown.
    function groupOf(patientId, serialNumber, resetIndex) {
        return grouped[Rows.seriesKey(patientId, serialNumber, resetIndex)]
    }
}
