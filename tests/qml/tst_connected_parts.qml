import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DeviceConnected"

// The parts of the connected device page, each made alone outside the page from the
// properties it declares: none of them may reach into a page by name (any warning fails), their
// bindings follow the objects handed in, and what they ask of the page goes out as a signal.
Item {
    id: root
    width: 1200
    height: 900

    ListModel { id: languageOptions }

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: sceneComponent
        Item { anchors.fill: parent }
    }

    Component {
        id: optionsComponent
        DisplayOptions {}
    }

    Component {
        id: resultsComponent
        PatientResultsController { source: MainController }
    }

    Component {
        id: recordComponent
        PatientRecord { makeList: rows => root.list(rows) }
    }

    function list(rows) {
        const model = listComponent.createObject(root)
        for (const row of rows || [])
            model.append(row)
        return model
    }

    TestCase {
        id: partsCase
        name: "ConnectedPageParts"
        when: windowShown

        // The objects a page hands its parts: its display options, its results controller on the
        // device record read, its patient record on a stored patient.
        // The parts go with it, before the objects they were handed.
        property Item scene: null
        property DisplayOptions options: null
        property PatientResultsController results: null
        property PatientRecord patientRecord: null

        function good(n, dateTime) {
            return { "display": true, "resultNumber": n, "goodResultNumber": n, "s": -1.25, "c": -0.5, "a": 90,
                     "se": -1.5, "dateTime": dateTime, "softwareVersion": "8.1.0", "measure_mode": 0 }
        }

        function shadow(fields) {
            const record = {
                "serialNumber": "N100", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
                "availableMemory": 2, "battery": { "batteryLevel": 55, "isCharging": false },
                "results": { "patientID": 3, "rightEye": [good(1, "2025-03-14 10:20:30"), good(2, "2025-03-14 10:22:10")],
                             "leftEye": [good(3, "2025-03-14 10:21:00")] },
                "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                              "keratometryUnit": 0, "keratometricIdx": 3, "va_notation": 0,
                              "screening_mode": false, "screening_pop_up": false },
                "screening_cfg": {}
            }
            for (const key in fields || {})
                record[key] = fields[key]
            return JSON.stringify(record)
        }

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function init() {
            // A part that reads a name only a page defines says so with a warning.
            failOnWarning(/.?/)
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceStateRefused = false
            MainController.deviceShadow = shadow()
            MainController.resetPatients()
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana", "patient_birthday": "2015-01-01" })
            scene = createTemporaryObject(sceneComponent, root)
            // The options a page hands its parts: here the device record's units.
            options = createTemporaryObject(optionsComponent, root, {
                "diopterPrecision": 0, "axisPrecision": 0, "cylinderNotation": 0, "eyeNotation": 0,
                "keratometryUnit": 0, "keratometryIndex": 3, "matchCurrentDevice": 0, "vaNotation": 0 })
            results = createTemporaryObject(resultsComponent, root, { "options": options })
            verify(results.readDeviceRecord())
            results.groupDeviceResults({ "patientId": 3, "resetIndex": 1, "prismOD": 0, "prismOS": 0 }, false)
            patientRecord = createTemporaryObject(recordComponent, root)
            patientRecord.load("P-1")
            MainController.clearCalls()
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, partsCase, { "target": target, "signalName": signalName })
        }

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        function make(url, properties) {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            const part = component.createObject(scene, properties || {})
            verify(part !== null, url)
            return part
        }

        function header() {
            return make("qrc:/screens/MyDeviceSection/ConnectedPageHeader.qml", {
                "results": results, "patientRecord": patientRecord, "displayOptions": options,
                "deviceName": "Room 2", "resultsGrouped": Array.from(results.orderedResults), "headerSelected": "Results",
                "language": "EN", "languageOptions": languageOptions })
        }

        function resultsPanel() {
            return make("qrc:/screens/MyDeviceSection/ConnectedResultsPanel.qml", {
                "width": 1100, "results": results, "displayOptions": options, "patientRecord": patientRecord,
                "resultsGrouped": Array.from(results.orderedResults), "headerSelected": "Results" })
        }

        function deviceRecord() {
            return make("qrc:/screens/MyDeviceSection/ConnectedDeviceRecord.qml", {
                "results": results, "displayOptions": options, "patientRecord": patientRecord, "active": true })
        }

        // Every part of the page made from its own properties only.
        function test_eachPartAlone_data() {
            return [
                { tag: "top bar", make: () => header() },
                { tag: "results panel", make: () => resultsPanel() },
                { tag: "device record", make: () => deviceRecord() },
                { tag: "report request", make: () => make("qrc:/screens/MyDeviceSection/ConnectedReportRequest.qml", {
                      "results": results, "patientRecord": patientRecord, "displayOptions": options, "bar": header() }) },
                { tag: "messages", make: () => make("qrc:/screens/MyDeviceSection/ConnectedPageMessages.qml") },
                { tag: "patient panel", make: () => make(
                      "qrc:/components/MyDeviceSection/DeviceConnected/PatientRecordPanel.qml", {
                          "width": 1100, "record": patientRecord, "store": results, "panelKey": "P-1",
                          "eyeNotation": 0, "vaNotation": 0, "folded": true, "filteredPatients": list([]),
                          "headerSelected": "Results" }) },
                { tag: "commit area", make: () => make("qrc:/components/MyDeviceSection/DeviceConnected/PanelCommitArea.qml") }
            ]
        }

        function test_eachPartAlone(data) {
            const part = data.make()
            if (part instanceof Item)
                waitForRendering(part)
        }

        // The bar shows the device, the patient and the options handed in, and follows each.
        function test_barFollowsWhatItIsGiven() {
            const bar = header()
            compare(bar.serialNumber, "N100")
            compare(bar.batteryLevelPercentage, 55)
            compare(bar.patientId, 3)
            compare(bar.studyId, "P-1")
            compare(bar.deviceName, "Room 2")
            compare(bar.screeningInteractionEnabled, true)
            MainController.deviceShadow = shadow({ "battery": { "batteryLevel": 20, "isCharging": true } })
            verify(results.readDeviceRecord())
            compare(bar.batteryLevelPercentage, 20)
            compare(bar.chargingState, true)
            options.vaNotation = 2
            options.eyeNotation = 1
            results.screeningEnabled = true
            compare(bar.displayOptions.vaNotation, 2)
            compare(bar.menu.displayOptions.vaNotation, 2)
            compare(bar.displayOptions.eyeNotation, 1)
            compare(bar.screeningEnabled, true)
            MainController.addFakePatient({ "study_ID": "P-2" })
            patientRecord.load("P-2")
            compare(bar.studyId, "P-2")
            compare(bar.menu.studyId, "P-2")
            verify(bar.currentGlasses === patientRecord.currentGlasses)
        }

        // The report the bar's wizard asks for counts the chosen rows of the controller's lists
        // for the controller's series.
        function test_barCountsTheReportOfItsSeries() {
            const bar = header()
            bar.report.updatePdfCounterRecord(0, 0)
            const counters = calls("updatePdfCounter(")
            compare(counters.length, 2)
            verify(counters[0].startsWith("updatePdfCounter(3,N100,1,14/03/2025 10:21,OS"), counters[0])
            verify(counters[1].startsWith("updatePdfCounter(3,N100,1,14/03/2025 10:22,OD"), counters[1])
        }

        // The panel shows the series handed in with the record's patient and the options, and its
        // cards' requests go out as the page's, or as a refusal while the software cannot screen.
        function test_resultsPanelRequests() {
            const panel = resultsPanel()
            compare(panel.studyId, "P-1")
            compare(panel.keratometry, false)
            compare(panel.eyeNotation, 0)
            options.eyeNotation = 2
            compare(panel.eyeNotation, 2)
            patientRecord.load("")
            compare(panel.studyId, "-")
            patientRecord.load("P-1")

            const detailed = spy(panel, "detailedResultsRequested")
            panel.detailedResultBtnPressed("OD", 1, "d", "3", "N100", "1")
            compare(detailed.count, 1)
            const args = detailed.signalArguments[0]
            compare(args[0], "P-1")
            compare(args[1].count, 2)
            compare([args[2], args[3], args[5], args[6]], ["OD", 2, 2, 3])
            verify(args[8] === patientRecord.currentGlasses)
            verify(args[9] === patientRecord.subjectiveRefraction)
            panel.detailedResultBtnPressed("OD", 1, "d", "4", "N100", "1") // no such series
            compare(detailed.count, 1)

            const screening = spy(panel, "screeningResultsRequested")
            const blocked = spy(panel, "screeningBlocked")
            panel.screeningResultBtnPressed("OS", 1, "d", "3", "N100", "1")
            compare(screening.count, 1)
            compare(Array.from(screening.signalArguments[0]), ["P-1", "OS", 1, "d", 1, 3, 0, "N100", true, 2])
            results.screeningVersionValid = false
            panel.screeningResultBtnPressed("OS", 1, "d", "3", "N100", "1")
            compare(screening.count, 1)
            compare(blocked.count, 1)
        }

        // A change of the stored display options is said once; the screening answers write the
        // device's flags, which stay off for a software that cannot screen.
        function test_deviceRecordAnswers() {
            const record = deviceRecord()
            const units = spy(record, "unitsChanged")
            MainController.setDisplayOption("cylinderNotation", 1)
            compare(units.count, 1)

            MainController.getScreeningConfigurationResults({ "SCREENING_MODE": true, "SCREENING_POP_UP": true })
            compare([results.screeningEnabled, results.screeningShowPopUp], [true, true])
            results.screeningVersionValid = false
            MainController.getScreeningConfigurationResults({ "SCREENING_MODE": true, "SCREENING_POP_UP": true })
            compare([results.screeningEnabled, results.screeningShowPopUp], [false, false])
        }

        // A load groups the controller's series anew only when the results or the patient's prisms
        // changed, and says each time that the lists were looked at.
        function test_deviceRecordLoads() {
            const record = deviceRecord()
            const rebuilt = spy(record, "resultsRebuilt")
            const grouped = spy(results, "resultsChanged")
            record.load()
            compare(rebuilt.count, 1)
            compare(grouped.count, 1)
            MainController.deviceShadow = shadow({ "battery": { "batteryLevel": 20, "isCharging": false } })
            record.load()
            compare(rebuilt.count, 2)
            compare(grouped.count, 1)
            MainController.addFakePatient({ "study_ID": "P-2", "subjective_prism_right": "2" })
            patientRecord.load("P-2")
            record.load()
            compare(rebuilt.count, 3)
            compare(grouped.count, 2)
            compare(results.rightResultsFiltered.count, 2)
        }
    }
}
