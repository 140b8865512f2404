import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/PDFReport/ReportSettingsHost.js" as ReportSettingsHost
import "../MyDeviceSection/ConnectedPageRules.js" as Rules
import "../../components/MyDeviceSection/DeviceConnected"

// The report of the patient page: the stored report settings the wizard shows and stores again,
// and the report and counter requests of the rows chosen in it. The rows are found by the page's
// results controller: a wizard position names a row of the groups the wizard saw.
Item {
    id: report

    required property var results
    required property PatientRecord record
    // The groups shown, and those the menu holds while its pane is open.
    required property var shownGroups
    required property var menuGroups
    required property int vaNotation
    required property int cylinderNotation

    // The stored report settings, as the last readFinished gave them.
    property string storeName: ""
    property string storeAddress: ""
    property string storeLogoDir: ""
    property double visualExamHandle1: 1
    property double visualExamHandle2: 3
    property string customMessage: ""
    property int customMessageCheck: 0
    // What the settings' logo copy left for the settings that follow it.
    property var __settingsState: ({})

    // The settings screen's answers: a logo to copy (false when it is not in place), then the settings.
    function takeLogo(dir) {
        return ReportSettingsHost.answer(MainController, __settingsState, storeLogoDir, [dir])
    }

    function takeSettings(values) {
        return ReportSettingsHost.answer(MainController, __settingsState, storeLogoDir, values)
    }

    // The identity of the row a position names over the groups `ordered` (of one grouping).
    function __identity(ordered, eye, position) {
        const groups = ordered || []
        return groups.length > 0 ? results.patientSelection(groups[0].generation, groups.map(g => g.key), eye, position)
                                 : null
    }

    // Counts the reported rows of the eyes' report sequences (positions from 0; -1 none) of the
    // groups shown, left eye first.
    function countSequences(odSelected, osSelected) {
        const row = (eye, position) => {
            const identity = __identity(shownGroups, eye, position + 1)
            return (identity !== null ? results.patientShownRow(identity) : null) || {}
        }
        __count(odSelected >= 0 ? row("OD", odSelected) : {}, osSelected >= 0 ? row("OS", osSelected) : {})
    }

    function __count(od, os) {
        for (const call of Rules.counterOrder(od, os)) {
            const r = call[1]
            MainController.updatePdfCounter(Number(r.patientId), String(r.serialNumber), Number(r.resetIndex),
                                            Rules.formatTimestamp(r.dateTime), call[0], String(r.measureMode),
                                            String(r.softwareVersion))
        }
    }

    // The row a wizard position names: mapped through the groups the wizard saw to the row's
    // identity and taken from the current groups; null when it is gone meanwhile.
    function __selectedRow(eye, position) {
        if (!(position > 0))
            return {}
        const identity = __identity(menuGroups, eye, position)
        return identity !== null ? results.patientShownRow(identity) : null
    }

    // Starts the report of the wizard's choice (PDFMainPopUp.generatePdfReport) and gives its job
    // id; 0 when none started.
    function request(choice) {
        const od = __selectedRow("OD", choice.odSelection)
        const os = __selectedRow("OS", choice.osSelection)
        if (od === null || os === null) {
            console.warn("[PatientPage] A chosen result is no longer stored; no report")
            return 0
        }
        __count(od, os)
        return Number(MainController.generatePdfReport(Rules.reportRequest(record.fields(), od, os,
                                                                           vaNotation, cylinderNotation, choice))) || 0
    }

    Connections {
        target: MainController
        ignoreUnknownSignals: true
        function onReadFinished(data) {
            const settings = ReportSettingsHost.reportSettings(data)
            for (const name in settings)
                report[name] = settings[name]
        }
    }
}
