import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/screens/MyDeviceSection/ConnectedPageRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The connected device page: its pure rules (time stamps, suggestions, field parsers, the
// study-ID change table, the report arguments), its top bar and the page against the fake
// controller.
Item {
    id: root
    width: 1200
    height: 900

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    function list(rows) {
        const model = listComponent.createObject(root)
        for (const row of rows || [])
            model.append(row)
        return model
    }

    TestCase {
        id: rulesCase
        name: "ConnectedPageRules"

        function test_formatTimestamp_data() {
            return [
                { tag: "device form", value: "2024-03-07 09:05:41", expected: "07/03/2024 09:05" },
                { tag: "year end", value: "2024-12-31 23:59:59", expected: "31/12/2024 23:59" },
                { tag: "no seconds", value: "2024-03-07 09:05", expected: "07/03/2024 09:05" },
                { tag: "date only", value: "2024-03-07", expected: "07/03/2024" },
                { tag: "empty", value: "", expected: "" },
                { tag: "not a date", value: "yesterday", expected: "yesterday" }
            ]
        }

        function test_formatTimestamp(data) {
            compare(Rules.formatTimestamp(data.value), data.expected)
        }

        function test_formatTimestamp_nonText() {
            compare(Rules.formatTimestamp(null), null)
            compare(Rules.formatTimestamp(undefined), undefined)
            compare(Rules.formatTimestamp(5), 5)
        }

        function ids(rows) {
            return rows.map(r => r.StudyId)
        }

        function test_filterPatients_data() {
            const patients = [{ "StudyId": "B-20" }, { "StudyId": "A-17", "PatientName": "Ana Ruiz" },
                              { "StudyId": "C-1", "PatientName": "Bob" }]
            return [
                { tag: "case ignored", patients: patients, text: "b-2", expected: ["Create patient", "B-20"] },
                { tag: "name only", patients: patients, text: "ruiz", expected: ["Create patient", "A-17"] },
                { tag: "id or name", patients: patients, text: "b", expected: ["Create patient", "B-20", "C-1"] },
                { tag: "empty keeps all, newest first", patients: patients, text: "",
                  expected: ["Create patient", "B-20", "A-17", "C-1"] },
                { tag: "no match", patients: patients, text: "zz", expected: ["Create patient"] },
                { tag: "no patients", patients: [], text: undefined, expected: ["Create patient"] }
            ]
        }

        function test_filterPatients(data) {
            const rows = Rules.filterPatients(data.patients, data.text)
            compare(ids(rows), data.expected)
            for (const row of rows)
                compare(typeof row.PatientName, "string")
        }

        function test_filterPatients_tenThousand() {
            const patients = []
            for (let i = 0; i < 10000; ++i)
                patients.push({ "StudyId": "S-" + i, "PatientName": "Name " + i })
            const rows = Rules.filterPatients(patients, "s-999")
            compare(rows.length, 1 + 11) // S-999 and S-9990 .. S-9999
            // Keystrokes over one list share its rows; a reloaded list of the same length is read afresh.
            verify(Rules.filterPatients(patients, "s-9999")[1] === rows[11])
            const reloaded = patients.map(p => ({ "StudyId": p.StudyId, "PatientName": "Other " + p.StudyId }))
            compare(Rules.filterPatients(reloaded, "other s-9999")[1].PatientName, "Other S-9999")
            compare(Rules.filterPatients(patients, "other").length, 1)
        }

        // The outcome table of a study-ID edit; "P-1" and "P-2" are known patients.
        function test_studyIdDecision_data() {
            return [
                { tag: "enter, same id", current: "P-1", typed: "P-1", newId: "P-1", index: -1, action: "keep" },
                { tag: "enter, empty", current: "-", typed: "", newId: "", index: -1, action: "empty" },
                { tag: "enter, dash counts empty", current: "-", typed: "--", newId: "--", index: -1, action: "empty" },
                { tag: "enter, tied, emptied", current: "P-1", typed: "", newId: "", index: -1, action: "empty" },
                { tag: "enter, unknown", current: "-", typed: "N-9", newId: "N-9", index: -1, action: "change",
                  target: "N-9", create: true },
                { tag: "enter, unknown, tied", current: "P-1", typed: "N-9", newId: "N-9", index: -1, action: "ask",
                  target: "N-9", create: true },
                { tag: "enter, known, untied", current: "-", typed: "P-2", newId: "P-2", index: -1, action: "change",
                  target: "P-2", create: false },
                { tag: "enter, known, tied", current: "P-1", typed: "P-2", newId: "P-2", index: -1, action: "ask",
                  target: "P-2", create: false },
                { tag: "create, empty, untied", current: "-", typed: "", newId: "Create patient", index: 0,
                  action: "change", target: "", create: true },
                { tag: "create, empty, tied", current: "P-1", typed: "", newId: "Create patient", index: 0,
                  action: "ask", target: "", create: true },
                { tag: "create, new id", current: "-", typed: "N-9", newId: "Create patient", index: 0,
                  action: "change", target: "N-9", create: true },
                { tag: "create, new id, tied", current: "P-1", typed: "N-9", newId: "Create patient", index: 0,
                  action: "ask", target: "N-9", create: true },
                { tag: "create, known id", current: "-", typed: "P-2", newId: "Create patient", index: 0,
                  action: "change", target: "P-2", create: false },
                { tag: "create, current id", current: "P-1", typed: "P-1", newId: "Create patient", index: 0,
                  action: "keep" },
                { tag: "row, current patient", current: "P-1", typed: "P", newId: "P-1", index: 2, action: "keep" },
                { tag: "row, other, untied", current: "-", typed: "P", newId: "P-2", index: 1, action: "change",
                  target: "P-2", create: false },
                { tag: "row, other, tied", current: "P-1", typed: "P", newId: "P-2", index: 1, action: "ask",
                  target: "P-2", create: false }
            ]
        }

        function test_studyIdDecision(data) {
            const known = id => id === "P-1" || id === "P-2"
            const d = Rules.studyIdDecision(data.current, data.typed, data.newId, data.index, known)
            compare(d.action, data.action)
            if (data.target !== undefined) {
                compare(d.target, data.target)
                compare(d.create, data.create)
            }
        }

        function test_reportRequestMap() {
            // The fields of no patient, as the controller keys them.
            const fields = MainController.getPatient("")
            const glasses = list(fields.currentGlasses)
            glasses.setProperty(0, "OD", "-1")
            glasses.setProperty(7, "OS", "0.5")
            glasses.setProperty(7, "Bino", "0.9")
            fields.subjectiveRefraction = list(fields.subjectiveRefraction)
            fields.currentGlasses = glasses
            const r = Rules.reportRequest(fields, {}, { "s": "-1.25" }, 2, 1, {
                                              "odSelection": 1, "osSelection": 2, "sections": { "a": true },
                                              "pdfPath": "/tmp/r.pdf", "jpgPaths": ["a.jpg"], "dicomPath": "",
                                              "useSubjRefr": true, "needPDF": true, "needJPG": false,
                                              "needDicom": false, "dicomWithPDF": false, "dicomWithJPG": true })
            compare(r.patient.studyID, "-")
            compare(r.patient.patientAddress.Country, "-")
            compare(r.patient.uncorrectedVa, { "OD": "-", "OS": "-", "Bino": "-" })
            compare(r.patient.correctionGiven, false)
            compare(r.patient.eyeHealthConditions, [])
            compare(r.selectedOD, {})
            compare(r.selectedOS.s, "-1.25")
            compare(r.patient.subjectiveRefraction.map(row => row.OD), ["-", "-", "-", "-", "-", "-", "-", "-"])
            compare(r.patient.currentGlasses.length, 8)
            compare(r.patient.currentGlasses[0].OD, "-1")
            compare(r.patient.currentGlasses[7], { "OD": "-", "OS": "0.5", "Bino": "0.9" })
            compare([r.vaNotation, r.cylinderNotation, r.pdfPath, r.jpgPaths, r.dicomPath],
                    [2, 1, "/tmp/r.pdf", ["a.jpg"], ""])
            compare(r.sections, { "a": true })
            compare([r.useSubjRefr, r.needPDF, r.needJPG, r.needDicom, r.dicomWithPDF, r.dicomWithJPG],
                    [true, true, false, false, false, true])
            verify(!("odSelection" in r) && !("osSelection" in r))
            compare(Rules.counterOrder({ "a": 1 }, { "b": 2 }).map(c => c[0]), ["OS", "OD"])
            compare(Rules.counterOrder({}, { "b": 2 }).map(c => c[0]), ["OS"])
        }

        // Positions of the wizard counted over the groups it saw, mapped to row identities and
        // back into the page's current list.
        function test_selectionIdentity() {
            const groups = [{ "rightResults": list([{ "dateTime": "d2", "resultNumber": 5 }]),
                              "leftResults": list([]) },
                            { "rightResults": list([{ "dateTime": "d1", "resultNumber": 3 },
                                                    { "dateTime": "d1", "resultNumber": 2 }]),
                              "leftResults": list([{ "dateTime": "d1", "resultNumber": 4 }]) }]
            compare(Rules.selectionIdentity(groups, "OD", 0), null)
            compare(Rules.selectionIdentity(groups, "OD", 3), { "eye": "OD", "dateTime": "d1", "resultNumber": 2 })
            compare(Rules.selectionIdentity(groups, "OS", 1).resultNumber, 4)
            compare(Rules.selectionIdentity(groups, "OD", 4), null)
            // A new measurement shifted the list: the same row is found at its new place.
            const now = list([{ "dateTime": "d1", "resultNumber": 9 }, { "dateTime": "d1", "resultNumber": 3 },
                              { "dateTime": "d1", "resultNumber": 2 }])
            compare(Rules.findRow(now, Rules.selectionIdentity(groups, "OD", 3)), 2)
            compare(Rules.findRow(now, { "dateTime": "d1", "resultNumber": 7 }), -1)
            // The wizard offers no record the copy refused: its positions pass over them.
            const withRefused = [{ "rightResults": list([{ "dateTime": "d3", "resultNumber": 8, "notCopied": true },
                                                         { "dateTime": "d2", "resultNumber": 5 }]),
                                   "leftResults": list([]) }].concat(groups)
            compare(Rules.selectionIdentity(withRefused, "OD", 1).resultNumber, 5)
            compare(Rules.selectionIdentity(withRefused, "OD", 3), { "eye": "OD", "dateTime": "d1", "resultNumber": 3 })
            compare(Rules.selectionIdentity(withRefused, "OD", 5), null)
        }
    }

    // The page against the fake controller: a device of software 8.1.0, patient 3, reset 1,
    // two right-eye and one left-eye results, stored in the fake's patient database (the real
    // database layer) as the copy of the device database would store them.
    TestCase {
        id: pageCase
        name: "DeviceConnectedPage"
        when: windowShown

        ListModel { id: languageOptions }

        function good(n, dateTime) {
            return { "display": true, "resultNumber": n, "goodResultNumber": n, "s": -1.25, "c": -0.5, "a": 90,
                     "se": -1.5, "dateTime": dateTime || "2025-03-14 10:20:30", "softwareVersion": "8.1.0",
                     "measure_mode": 0 }
        }

        function shadow(fields) {
            const record = {
                "serialNumber": "N100", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
                "availableMemory": 2, "battery": { "batteryLevel": 55, "isCharging": false },
                "results": { "patientID": 3, "rightEye": [good(1), good(2, "2025-03-14 10:22:10")],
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

        function createPage(properties) {
            const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, root, Object.assign({
                "studyID": "", "prevPatientID": 0, "language": "EN", "languageOptions": languageOptions,
                "active": true }, properties || {}))
            verify(page !== null)
            return page
        }

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        // The device's three results as stored rows of series 3/N100/1.
        function storeSeries() {
            for (const r of [["OD", 1, "14/03/2025 10:20"], ["OD", 2, "14/03/2025 10:22"], ["OS", 3, "14/03/2025 10:21"]])
                verify(MainController.addFakeResult({ "device_serial_number": "N100", "patient_id": 3, "reset_index": 1,
                                                      "eye": r[0], "measurement_number": r[1], "datetime": r[2],
                                                      "measure_mode": 0, "softwareVersion": "8.1.0" }))
        }

        function storedStudyId() {
            return MainController.getStudyIdForPatient("N100", 3, 1)
        }

        function init() {
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceStateRefused = false
            MainController.deviceShadow = shadow()
            MainController.alias = "Bench unit"
            MainController.unitDisplayOptions = { "DiopterPrecision": 2, "MatchCurrentDevice": 1 }
            MainController.createPatientFails = false
            MainController.exportSucceeds = true
            MainController.nextPdfJobId = 7
            MainController.updatesSucceed = true
            MainController.resetPatients()
            storeSeries()
            MainController.clearCalls()
        }

        // The options are in force before the first record load, which loads the patient; the
        // device's own display settings win over the stored ones except MatchCurrentDevice.
        function test_startUpOrder() {
            const page = createPage()
            const order = MainController.calls.filter(c => /^(getUnitDisplayOptions|getAlias|getStudyIdForPatient)/.test(c))
            compare(order.slice(0, 2), ["getAlias()", "getStudyIdForPatient(N100,3,1)"])
            compare(page.displayOptions.matchCurrentDevice, 1)
            compare(page.displayOptions.diopterPrecision, 0)
            compare(page.__alias, "Bench unit")
            compare(page.__connectedDeviceSerialNumber, "N100")
            compare(page.__rightResultsFiltered.count, 2)
            compare(page.__leftResultsFiltered.count, 1)
            compare(page.studyID, "")
            compare(page.__studyID, "-")
        }

        // A page that starts on another patient than the section remembered does not ask to be
        // re-created; a later change does, once, after the handler.
        function test_patientChange() {
            const spy = createTemporaryObject(signalSpy, pageCase)
            const page = createPage({ "prevPatientID": 2 })
            spy.target = page
            spy.signalName = "refreshPage"
            wait(0)
            compare(spy.count, 0)
            compare(page.prevPatientID, 3)
            MainController.deviceShadow = shadow({ "results": { "patientID": 4, "rightEye": [], "leftEye": [] } })
            MainController.deviceShadowUpdated()
            compare(page.__newPatient, true)
            compare(page.prevPatientID, 4)
            compare(spy.count, 0) // after the handler, not inside it
            tryCompare(spy, "count", 1)
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }

        // The study-ID flow through the panel's input: create row with an empty input ties a
        // generated patient; a failed creation ties nothing and shows the error.
        function test_createRow() {
            const page = createPage()
            const input = Utils.deepFind(page, "idTextInput")
            verify(input !== null)
            input.text = ""
            page.updateStudyId("Create patient", 0)
            compare(calls("assignResultToPatient("), ["assignResultToPatient(00001,3,N100,1)"])
            compare(page.__studyID, "00001")
            compare(storedStudyId(), "00001")
            compare(MainController.getAllPatients().map(p => p.StudyId), ["00001"])

            MainController.resetPatients()
            MainController.createPatientFails = true
            MainController.clearCalls()
            const again = createPage()
            Utils.deepFind(again, "idTextInput").text = "-"
            again.updateStudyId("Create patient", 0)
            compare(calls("assignResultToPatient("), [])
            const error = Utils.deepFind(again, "errorMsg")
            verify(error.opened)
            compare(error.msgType, 2) // Error
        }

        // Firmware below 8.1.0 has no result copied: creating or choosing a patient says that its
        // results cannot be tied, and makes no patient; 8.1.0 and later tie as before.
        function test_tieNeedsTheCopyFirmware_data() {
            return [
                { tag: "create, 8.0.9", version: "8.0.9", typed: "", newId: "Create patient", index: 0, ties: false },
                { tag: "create with an id, 7.9.9", version: "7.9.9", typed: "N-9", newId: "Create patient", index: 0,
                  ties: false },
                { tag: "a known patient, 8.0.0", version: "8.0.0", typed: "", newId: "P-2", index: 1, ties: false },
                { tag: "create, 8.1.0", version: "8.1.0", typed: "", newId: "Create patient", index: 0, ties: true },
                { tag: "a known patient, 8.2.3", version: "8.2.3", typed: "", newId: "P-2", index: 1, ties: true }
            ]
        }
        function test_tieNeedsTheCopyFirmware(data) {
            MainController.addFakePatient({ "study_ID": "P-2" })
            MainController.deviceShadow = shadow({ "softwareVersion": data.version })
            const page = createPage()
            compare(page.__softwareVersion, data.version)
            Utils.deepFind(page, "idTextInput").text = data.typed
            MainController.clearCalls()
            page.updateStudyId(data.newId, data.index)
            const notice = Utils.deepFind(page, "legacyNoTieMsg")
            compare(notice.opened, !data.ties)
            compare(calls("createPatient(").length, data.ties && data.index === 0 ? 1 : 0)
            compare(calls("assignResultToPatient(").length, data.ties ? 1 : 0)
            if (!data.ties) {
                compare(notice.secondaryInfo, HvLanguage.translatedText.Messages.LegacyNoTieMsg)
                compare(MainController.getAllPatients().map(p => p.StudyId), ["P-2"])
                compare(page.__studyID, "-")
                notice.close()
            }
        }

        // The page follows the device's display settings, whatever the application's options say:
        // its results header says so, and the panel beside the cards labels the eyes as the
        // cards do. An empty Snellen acuity cell reads "-", not "20/-".
        function test_notationAsSetOnTheDevice_data() {
            return [
                { tag: "device OD/OS, options R/L", device: 0, options: 1 },
                { tag: "device R/L, options OD/OS", device: 1, options: 0 }
            ]
        }
        function test_notationAsSetOnTheDevice(data) {
            HvLanguage.updateLanguage("EN")
            MainController.unitDisplayOptions = { "DiopterPrecision": 2, "CylinderNotation": 1, "EyeNotation": data.options,
                                                  "VaNotation": 0, "MatchCurrentDevice": 0 }
            const record = JSON.parse(shadow())
            record.settings.eye_notation = data.device
            record.settings.va_notation = 2
            MainController.deviceShadow = JSON.stringify(record)
            const page = createPage()
            const note = Utils.deepFind(page, "notationNote")
            verify(note !== null && note.visible)
            compare(note.text, HvLanguage.translatedText.PatientRecord.UnitsAsSetOnDevice)
            const t = HvLanguage.translatedText
            const od = data.device === 0 ? t.PatientRecord.OD : t.Settings.R
            const os = data.device === 0 ? t.PatientRecord.OS : t.Settings.L
            verify(od !== t.PatientRecord.OD || os !== t.Settings.L)
            tryVerify(() => Utils.deepFindAll(page, "testText").length === 3)
            const titles = Utils.deepFindAll(page, "testText").map(c => String(c.text))
            compare(titles.filter(c => c.startsWith(od + " ")).length, 2, titles.join(" | "))
            compare(titles.filter(c => c.startsWith(os + " ")).length, 1, titles.join(" | "))
            for (const form of ["subjectiveRefractionForm", "currentGlassesForm"]) {
                const panel = Utils.deepFind(page, form)
                verify(panel !== null, form)
                compare(Utils.deepFind(panel, "odHeader").text, od, form)
                compare(Utils.deepFind(panel, "osHeader").text, os, form)
                for (const cell of Utils.deepFindAll(panel, "notationText"))
                    compare(cell.text, "", form + ": an empty acuity shows no prefix")
            }
        }

        // A patient given while the copy has not stored the series yet stays shown, and is tied
        // to the results once they are stored.
        function test_patientGivenBeforeTheCopyIsTiedOnceStored() {
            MainController.resetPatients()
            MainController.addFakePatient({ "study_ID": "P-7" })
            const page = createPage()
            verify(["", "-"].indexOf(page.__studyID) >= 0, page.__studyID)
            page.assignResult("P-7", 3, "N100", 1)
            compare(page.__studyID, "P-7")
            verify(["", "-"].indexOf(storedStudyId()) >= 0, storedStudyId())
            storeSeries()
            MainController.databaseUpdated()
            compare(storedStudyId(), "P-7")
            compare(page.__studyID, "P-7")
            compare(page.__pendingStudyId, "")
        }

        // Reassign question: each answer runs its own handler once.
        function test_reassign() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.addFakePatient({ "study_ID": "P-2" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            compare(page.__studyID, "P-1")
            // The suggestions of the stored patients, newest first, behind the create row.
            const rows = page.filterPatients("p-")
            compare(rows.count, 3)
            compare([0, 1, 2].map(i => rows.get(i).StudyId), ["Create patient", "P-2", "P-1"])
            compare(page.filterPatients("2").count, 2)
            const question = Utils.deepFind(page, "reassignMsg")
            page.updateStudyId("P-2", 1)
            verify(question.opened)
            question.cancelButtonClicked()
            compare(calls("assignResultToPatient("), [])
            page.updateStudyId("P-2", 1)
            question.okButtonClicked()
            compare(calls("assignResultToPatient("), ["assignResultToPatient(P-2,3,N100,1)"])
            compare(page.__studyID, "P-2")
            compare(storedStudyId(), "P-2")
        }

        // The base model's keratometry stays the device's own; the group's date is its newest
        // shown right-eye result's.
        function test_baseModelRowsAndDate() {
            const withK = (n, dateTime) => Object.assign(good(n, dateTime), { "k1Diopter": 43.5, "k2Diopter": 44.25,
                                                                              "kAvgDiopter": 43.88 })
            MainController.deviceShadow = shadow({ "results": { "patientID": 3,
                "rightEye": [withK(1), withK(2, "2025-03-14 10:22:10")],
                "leftEye": [withK(3, "2025-03-14 10:21:00")] } })
            const page = createPage()
            tryCompare(page.__rightResultsFiltered, "count", 2)
            compare(page.__rightResultsFiltered.get(0).k1Diopter, 43.5)
            compare(page.__rightResultsFiltered.get(0).k2Diopter, 44.25)
            compare(page.__leftResultsFiltered.get(0).kAvgDiopter, 43.88)
            compare(page.__date, "2025-03-14 10:22:10")
        }

        // Unlink sends the page's series with the database form of the date, which the database
        // matches to the stored minute; another minute detaches nothing.
        function test_unlink() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            compare(page.__studyID, "P-1")
            const widget = Utils.deepFind(page, "testResults")
            const question = Utils.deepFind(page, "unassignMsg")
            widget.unassignResultBtnPressed("2025-03-14 10:23:00", "", "", "")
            question.okButtonClicked()
            compare(page.__studyID, "P-1")
            widget.unassignResultBtnPressed("2025-03-14 10:21:00", "", "", "")
            compare(question.__date, "14/03/2025 10:21")
            question.okButtonClicked()
            compare(calls("unassignResult("), ["unassignResult(14/03/2025 10:23,3,N100,1)",
                                               "unassignResult(14/03/2025 10:21,3,N100,1)"])
            compare(page.__studyID, "-")
            compare(storedStudyId(), "")
            verify(MainController.studyIdExistsInPatients("P-1"), "the patient stays")
        }

        // Each edit of the panel is stored at once and the panel shows the stored state: a
        // refused write shows the stored value again.
        function test_editsWriteThrough() {
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            compare(page.__patientName, "Ana")
            const panel = () => Utils.deepFind(page, "patientInfoLoader").item
            panel().edited("patientName", "Ana Ruiz")
            compare(MainController.storedPatient("P-1").patient_name, "Ana Ruiz")
            compare(page.__patientName, "Ana Ruiz")

            const glasses = list(MainController.getPatient("P-1").currentGlasses)
            glasses.setProperty(0, "OD", "-1.25")
            glasses.setProperty(7, "Bino", "0.8")
            panel().edited("currentGlasses", glasses)
            compare(page.__currentGlasses.get(0).OD, "-1.25")
            compare(page.__currentGlasses.get(7).Bino, "0.8")
            compare(page.__currentGlasses.get(7).OS, "-")

            const conditions = list(MainController.getPatient("P-1").eyeHealthConditions)
            conditions.setProperty(3, "checked", true) // DryEye
            conditions.setProperty(4, "checked", true) // Glaucoma
            panel().edited("eyeHealthConditions", conditions)
            compare(MainController.storedPatient("P-1").eye_health_conditions, "DryEye;Glaucoma")
            compare(Rules.conditionArray(page.__eyeHealthConditions).filter(r => r.checked).map(r => r.key),
                    ["DryEye", "Glaucoma"])

            panel().edited("patientAddress", { "AddressLine1": "Main St 1", "AddressLine2": "", "PostalCode": "1234",
                                               "City": "Oslo", "Country": "Norway" })
            compare(page.__patientAddress.City, "Oslo")
            compare(page.__patientAddress.Country, "Norway")

            MainController.updatesSucceed = false
            panel().edited("patientName", "Bob")
            compare(page.__patientName, "Ana Ruiz")
            compare(panel().record.patientName, "Ana Ruiz")
        }

        // A refused write of the patient or its results is said, with the one error message
        // and the text of what was refused; a stored one says nothing.
        function test_refusedWritesAreSaid_data() {
            const address = { "AddressLine1": "Main St 1", "AddressLine2": "", "PostalCode": "1234", "City": "Oslo",
                              "Country": "Norway" }
            return [
                { tag: "field", succeed: false, edit: panel => panel.edited("patientName", "Bob") },
                { tag: "field stored", succeed: true, edit: panel => panel.edited("patientName", "Bob") },
                { tag: "address", succeed: false, edit: panel => panel.edited("patientAddress", address) },
                { tag: "acuity", succeed: false, edit: panel => panel.edited("uncorrectedVa", { "OD": "1", "OS": "", "Bino": "" }) },
                { tag: "prescription", succeed: false,
                  edit: panel => panel.edited("subjectiveRefraction", list(MainController.getPatient("P-1").subjectiveRefraction)) },
                { tag: "glasses", succeed: false,
                  edit: panel => panel.edited("currentGlasses", list(MainController.getPatient("P-1").currentGlasses)) },
                { tag: "conditions", succeed: false,
                  edit: panel => {
                      const conditions = list(MainController.getPatient("P-1").eyeHealthConditions)
                      conditions.setProperty(3, "checked", true) // DryEye
                      panel.edited("eyeHealthConditions", conditions)
                  } }
            ]
        }

        function test_refusedWritesAreSaid(data) {
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            const error = Utils.deepFind(page, "errorMsg")
            MainController.updatesSucceed = data.succeed
            data.edit(Utils.deepFind(page, "patientInfoLoader").item)
            compare(error.opened, !data.succeed)
            if (!data.succeed)
                compare(error.secondaryInfo, HvLanguage.translatedText.Messages.PatientEditFailedMsg)
            MainController.updatesSucceed = true
        }

        // An unlink the database refuses (no stored result at that time) is said.
        function test_refusedUnlinkIsSaid() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            page.unassignResult("01/01/2000 00:00")
            const error = Utils.deepFind(page, "errorMsg")
            verify(error.opened)
            compare(error.secondaryInfo, HvLanguage.translatedText.Messages.UnassignFailedMsg)
        }

        // A record that changes the battery only keeps the result lists (and the cards drawn from
        // them); a changed or new result of the series updates its lists in place; another series
        // makes new ones. Rows without `display` or `goodResultNumber` are shown, not counted and
        // left in place.
        function test_recordRepeatingItsResults() {
            const page = createPage()
            const right = page.__rightResultsFiltered
            const series = page.__orderedResults
            const flip = page.__newShadow
            MainController.deviceShadow = shadow({ "battery": { "batteryLevel": 54, "isCharging": true } })
            MainController.deviceShadowUpdated()
            compare(page.__batteryLevel, 54)
            verify(page.__rightResultsFiltered === right)
            verify(page.__orderedResults === series)
            compare(page.__newShadow, !flip)

            const bare = good(9, "2025-03-14 10:23:00")
            delete bare.display
            delete bare.goodResultNumber
            const changed = JSON.parse(shadow())
            changed.results.rightEye = [bare, good(1), good(2, "2025-03-14 10:22:10")]
            MainController.deviceShadow = JSON.stringify(changed)
            MainController.deviceShadowUpdated()
            verify(page.__rightResultsFiltered === right, "the series' list takes the new rows")
            verify(page.__orderedResults[0].rightResults === right)
            const rows = page.__rightResultsFiltered
            compare(rows.count, 3)
            compare([rows.get(0).resultNumber, rows.get(1).resultNumber, rows.get(2).resultNumber], [9, 2, 1])
            compare(page.__nRightTests, 2)

            const again = page.__rightResultsFiltered
            MainController.deviceShadow = JSON.stringify(Object.assign(changed, { "resetIndex": 2 }))
            MainController.deviceShadowUpdated()
            verify(page.__rightResultsFiltered !== again)
            compare(page.__orderedResults[0].resetIndex, "2")
        }

        // A refused state report is said on the page. While no report was read on the connection
        // there is no state to show: no empty serial number, 0 % battery or "no results"; once one
        // was read, the page keeps it under the note until a report is read again.
        function test_refusedStateIsSaid() {
            MainController.deviceShadow = shadow({ "serialNumber": "", "battery": { "batteryLevel": 0, "isCharging": false },
                                                   "results": { "patientID": 0, "rightEye": [], "leftEye": [] } })
            MainController.deviceStateRefused = true
            const page = createPage()
            const note = Utils.deepFind(page, "stateRefusedNote")
            verify(note.visible)
            compare(note.text, HvLanguage.translatedText.Device.StateReportRefused)
            verify(note.text.length > 0)
            verify(!Utils.deepFind(page, "testResults").visible)
            verify(!Utils.deepFind(page, "patientInfoLoader").visible)
            verify(!Utils.deepFind(page.header, "serialNumberTxt").visible)
            verify(!Utils.deepFind(page.header, "batteryRow").visible)

            // A report read: the device's state, no note.
            MainController.deviceStateRefused = false
            MainController.deviceShadow = shadow()
            MainController.deviceShadowUpdated()
            verify(!note.visible)
            verify(Utils.deepFind(page, "testResults").visible)
            verify(Utils.deepFind(page.header, "serialNumberTxt").visible)
            compare(Utils.deepFind(page.header, "serialNumberTxt").text, HvLanguage.translatedText.PatientLog.SerialNo + " N100")

            // Refused again: the note over the state read before.
            MainController.deviceStateRefused = true
            verify(note.visible)
            verify(Utils.deepFind(page, "testResults").visible)
            verify(Utils.deepFind(page.header, "batteryRow").visible)
        }

        // The open menu works on the series it opened with: a record meanwhile changes the page's
        // series and lists but not the menu's, whose lists keep their rows; once it closes the
        // menu takes the series shown.
        function test_openMenuKeepsItsSeries() {
            const page = createPage()
            const menu = page.header.menu
            compare(page.header.menuResultsGrouped, page.__orderedResults)
            const held = page.__rightResultsFiltered
            compare(held.count, 2)
            menu.menuClicked()
            verify(menu.paneOpen)
            const opened = page.header.menuResultsGrouped
            const changed = JSON.parse(shadow())
            changed.results.rightEye.push(good(4, "2025-03-14 10:25:00"))
            MainController.deviceShadow = JSON.stringify(changed)
            MainController.deviceShadowUpdated()
            compare(page.__nRightTests, 3)
            verify(page.__rightResultsFiltered !== held, "the page's series take new lists")
            verify(page.header.menuResultsGrouped === opened)
            verify(opened[0].rightResults === held)
            compare(held.count, 2)
            menu.menuClicked()
            verify(!menu.paneOpen)
            verify(page.header.menuResultsGrouped === page.__orderedResults)
            compare(page.header.menuResultsGrouped[0].rightResults.count, 3)
        }

        // A new result makes its own card and a changed one shows its new values on its card;
        // the cards of the other results stay.
        function test_newResultKeepsTheOtherCards() {
            const page = createPage()
            const cards = () => Utils.deepFindAll(page, "resultsCard")
            tryVerify(() => cards().length === 3)
            const before = cards()
            const leftCard = before.find(card => card.eye === "OS")
            compare(leftCard.s, -1.25)
            const changed = JSON.parse(shadow())
            changed.results.rightEye.push(good(4, "2025-03-14 10:25:00"))
            changed.results.leftEye[0].s = -2
            MainController.deviceShadow = JSON.stringify(changed)
            MainController.deviceShadowUpdated()
            tryVerify(() => cards().length === 4)
            const after = cards()
            for (const card of before)
                verify(after.indexOf(card) >= 0, "the card of " + card.eye + " " + card.date + " stays")
            const made = after.filter(card => before.indexOf(card) < 0)
            compare(made.length, 1)
            compare(made[0].date, "2025-03-14 10:25:00")
            compare(made[0].test, 5) // the device counts its good results from 0
            compare(leftCard.s, -2)
            compare(page.__rightResultsFiltered.count, 3)
            compare(page.__rightResultsFiltered.get(0).resultNumber, 4)
            // The view shows the new result's card first, not the one it pushed aside.
            const view = Utils.deepFind(page, "viewOD")
            compare(view.currentIndex, 0)
            tryCompare(view, "contentX", view.originX, 500)
        }

        // Results that stay from the last record are paired anew with the other eye's rows, and
        // processed anew when the display options change.
        function test_keptResultsPairedAndProcessedAnew() {
            const page = createPage()
            const right = page.__rightResultsFiltered
            compare([right.get(0).resultNumber, right.get(1).resultNumber], [2, 1])
            compare(right.get(0).anisometropia, 0)
            compare(right.get(0).anisometropiaAvailable, true)
            const changed = JSON.parse(shadow())
            changed.results.leftEye[0].s = -2.25
            MainController.deviceShadow = JSON.stringify(changed)
            MainController.deviceShadowUpdated()
            verify(page.__rightResultsFiltered === right)
            compare(right.get(0).anisometropia, 1)
            compare(page.__leftResultsFiltered.get(0).anisometropia, 1)
            compare(right.get(1).anisometropia, 0)
            compare(right.get(1).anisometropiaAvailable, false)
            compare(Number(right.get(0).s), -1.25)

            changed.settings.cyl_notation = 1
            MainController.deviceShadow = JSON.stringify(changed)
            MainController.deviceShadowUpdated()
            const rows = page.__rightResultsFiltered
            for (let i = 0; i < 2; ++i) {
                compare(Number(rows.get(i).s), -1.75)
                compare(Number(rows.get(i).c), 0.5)
                compare(rows.get(i).myopia, -1.75)
                compare(rows.get(i).hyperopia, -1.25)
            }
            compare(Number(page.__leftResultsFiltered.get(0).s), -2.75)
            compare(rows.get(0).anisometropia, 1)
        }

        // New records of a tied series are tied only while the database still names that patient.
        function test_databaseUpdatedDeletedPatient() {
            MainController.addFakePatient({ "study_ID": "P-1" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            const page = createPage()
            MainController.deviceShadowUpdated()
            compare(page.__newPatient, false)
            MainController.fakeDbRows("DELETE FROM patients") // the patient was deleted meanwhile
            compare(storedStudyId(), "P-1") // the series still names it
            MainController.clearCalls()
            MainController.databaseUpdated()
            compare(calls("assignResultToPatient("), [])
            compare(calls("createPatient("), [])
        }

        // A mode the device did not get stays off the page, and the page says so.
        function test_screeningModeNotSent() {
            const page = createPage()
            verify(!page.__screeningEnabled)
            MainController.settingsSent = false
            page.header.screeningConfigurationChanged(true)
            MainController.settingsSent = true
            verify(!page.__screeningEnabled)
            const msg = Utils.deepFind(page, "settingNotSentMsg")
            tryCompare(msg, "opened", true)
            compare(msg.secondaryInfo, "The setting did not reach the device.")
            msg.close()
            page.header.screeningConfigurationChanged(true)
            verify(page.__screeningEnabled)
        }

        // One request by name, the left-eye counter first, and the bar answers only the page's job.
        function test_reportRequest() {
            const page = createPage()
            const bar = page.header
            bar.generatePdfReport({ "odSelection": 2, "osSelection": 1, "useSubjRefr": false,
                                    "sections": { "a": true, "b": false }, "pdfPath": "/tmp/r.pdf", "jpgPaths": [],
                                    "dicomPath": "", "needPDF": true, "needJPG": false, "needDicom": false,
                                    "dicomWithPDF": false, "dicomWithJPG": false })
            compare(MainController.lastReportRequest.sections, { "a": true, "b": false })
            compare(MainController.lastReportRequest.pdfPath, "/tmp/r.pdf")
            verify(MainController.lastReportRequest.selectedOD.dateTime !== undefined)
            const counters = calls("updatePdfCounter(")
            compare(counters.length, 2)
            verify(counters[0].indexOf(",OS,") > 0)
            verify(counters[1].indexOf("14/03/2025 10:20,OD") > 0)
            // The stored rows of the two chosen results count the report, no other.
            compare(MainController.fakeDbRows("SELECT eye, measurement_number AS n, pdf_counter AS c FROM results "
                                              + "ORDER BY id").map(r => r.eye + r.n + ":" + r.c),
                    ["OD1:1", "OD2:0", "OS3:1"])

            const menu = bar.menu
            const edges = createTemporaryObject(signalSpy, pageCase, { "target": menu, "signalName": "pdfFinishedChanged" })
            MainController.pdfReportFinished(5, true, "") // another page's job
            compare(edges.count, 0)
            MainController.pdfReportFinished(7, true, "")
            compare(edges.count, 2)
            compare(menu.pdfSucceeded, true)
            compare(menu.pdfFinished, false)
            MainController.nextPdfJobId = 0 // a report still running
            bar.generatePdfReport({ "odSelection": 1, "osSelection": 0, "useSubjRefr": false, "sections": { "a": true },
                                    "pdfPath": "", "jpgPaths": [], "dicomPath": "", "needPDF": true, "needJPG": false,
                                    "needDicom": false, "dicomWithPDF": false, "dicomWithJPG": false })
            compare(edges.count, 4)
            compare(menu.pdfSucceeded, false)
        }

        // A written text export says where it went; a failed one says that it failed.
        function test_textExportOutcome_data() {
            return [
                { tag: "written", ok: true, url: "file:///home/u/Documents/my%20results.txt",
                  shown: "/home/u/Documents/my results.txt" },
                { tag: "failed", ok: false, url: "file:///nowhere/x.txt" }
            ]
        }

        function test_textExportOutcome(data) {
            const page = createPage()
            MainController.exportSucceeds = data.ok
            page.header.exportedToTextFile(data.url, "text")
            compare(Utils.deepFind(page, "errorMsg").opened, !data.ok)
            const done = Utils.deepFind(page, "exportedMsg")
            compare(done.opened, data.ok)
            if (data.ok)
                compare(done.secondaryInfo, HvLanguage.translatedText.Messages.ExportedToMsg.replace("%1", data.shown))
            MainController.exportSucceeds = true
        }

        function test_disconnectOnce() {
            const page = createPage()
            page.showConfirmDisconnectionMessage()
            Utils.deepFind(page, "msg").cancelButtonClicked()
            page.showConfirmDisconnectionMessage()
            Utils.deepFind(page, "msg").okButtonClicked()
            compare(calls("disconnectFromDevice("), ["disconnectFromDevice()"])
        }
    }
}
