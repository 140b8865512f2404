import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "ConnectedPageRules.js" as Rules

// The report the connected page's menu asks for: the wizard's choice and the page's patient and
// results become the request of MainController.generatePdfReport, each chosen result counted in
// the patient database just before.
QtObject {
    id: request

    // The results and the patient the report shows, the options it is written with, and the
    // page's top bar, which holds the groups the wizard saw and is told the job's id.
    required property PatientResultsController results
    required property PatientRecord patientRecord
    required property DisplayOptions displayOptions
    required property TopNavBarConnected bar

    // Indexes into the page's filtered lists, -1 for none.
    function updatePdfCounterRecord(odSelected, osSelected) {
        const right = results.rightResultsFiltered
        const left = results.leftResultsFiltered
        const od = odSelected >= 0 && odSelected < right.count ? Rows.rowObject(right, odSelected) : {}
        const os = osSelected >= 0 && osSelected < left.count ? Rows.rowObject(left, osSelected) : {}
        countReport(od, os)
    }

    function countReport(od, os) {
        for (const call of Rules.counterOrder(od, os)) {
            const row = call[1]
            MainController.updatePdfCounter(results.patientId, results.serialNumber, results.resetIndex,
                                            Rules.formatTimestamp(row.dateTime), call[0], String(row.measureMode),
                                            String(row.softwareVersion))
        }
    }

    // The row a wizard position names: mapped through the groups the wizard saw to the row's
    // identity and taken from the current list; null when it is gone meanwhile.
    function selectedRow(eye, position) {
        if (!(position > 0))
            return {}
        const identity = Rules.selectionIdentity(bar.menuResultsGrouped, eye, position)
        const list = eye === "OS" ? results.leftResultsFiltered : results.rightResultsFiltered
        const index = Rules.findRow(list, identity)
        return index < 0 ? null : Rows.rowObject(list, index)
    }

    // `choice`: the wizard's (PDFMainPopUp.generatePdfReport).
    function request(choice) {
        const od = selectedRow("OD", choice.odSelection)
        const os = selectedRow("OS", choice.osSelection)
        if (od === null || os === null) {
            console.warn("[DeviceConnectedPage] A chosen result is no longer on the device; no report")
            bar.reportStarted(0)
            return
        }
        countReport(od, os)
        const report = Rules.reportRequest(patientRecord.fields(), od, os, displayOptions.vaNotation, displayOptions.cylinderNotation, choice)
        const jobId = MainController.generatePdfReport(report)
        bar.reportStarted(Number(jobId) || 0)
    }
}
