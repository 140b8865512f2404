import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The records page on the real controller after a copy of twelve results (three series): what
// its exports write and where (the chosen file, nothing left in the patients folder), a ticked
// series deleted meanwhile exporting nothing, and the deletion of the newest series the device
// still holds saying it will be copied again.
TestCase {
    id: testCase
    name: "E2EPatientData"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: updatedSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: savedSpy
        target: MainController
        signalName: "databaseSaved"
    }

    SignalSpy {
        id: nothingSpy
        target: MainController
        signalName: "exportNothingSelected"
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function sections() {
        const make = (url) => {
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            return createTemporaryObject(component, testCase.parent, {
                "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
                "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        }
        return [make("qrc:/navigation_sections/PatientLogSection.qml"), make("qrc:/navigation_sections/MyDeviceSection.qml")]
    }

    // The CSV's records as lists of fields (quoted fields may hold commas and line breaks).
    function csvRecords(text) {
        const out = []
        let fields = [], field = "", quoted = false
        for (let i = 0; i < text.length; ++i) {
            const c = text[i]
            if (quoted) {
                if (c === '"' && text[i + 1] === '"') { field += '"'; ++i }
                else if (c === '"') quoted = false
                else field += c
            } else if (c === '"') {
                quoted = true
            } else if (c === ",") {
                fields.push(field); field = ""
            } else if (c === "\n") {
                fields.push(field); out.push(fields); fields = []; field = ""
            } else {
                field += c
            }
        }
        return out
    }

    function csvInPatientsFolder() {
        return E2E.fileNames(MainController.getPatientsDir()).filter(n => n.toLowerCase().endsWith(".csv"))
    }

    function test_exportsAndDeletion() {
        HvLanguage.updateLanguage("EN")
        const texts = HvLanguage.translatedText
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const both = sections()
        const records = both[0].currentItem
        compare(records.__title, "RecordsPage")
        const discovery = both[1].currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        MainController.connectToDevice(discovery.__nearbyDevices.get(0).devMAC)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        both[1].visible = false
        tryCompare(MainController, "databaseStatus", ENUMS.SYNCED, 60000)
        tryCompare(records.__myDeviceRecords, "count", 3, 10000)

        // The menu's whole export: no notice about assigned results; the controller's dialog,
        // titled, reading "Save", in the Documents folder with the export's name; one typed name
        // and one click save it, and the page says where. The file has one study_ID column and
        // acuity named logMAR.
        const dialog = find(records, "exportCSVFileDialog")
        find(records, "topNavBar").exportCSV()
        tryVerify(() => savedSpy.count === 1, 20000, "the export did not finish")
        verify(!find(records, "warningExportingCsvMsg").opened)
        tryVerify(() => E2E.fileDialog().open, 5000, "no save dialog")
        verify(dialog.opened)
        let state = E2E.fileDialog()
        compare(state.title, texts.PatientLog.CSVFileTitle)
        compare(state.acceptText, "Save")
        compare(state.folder, E2E.documentsFolder())
        compare(state.name, "patientDB.csv")
        compare(csvInPatientsFolder(), [])
        const path = E2E.documentsFolder() + "/whole.csv"
        verify(E2E.typeInFileDialog("whole"))
        verify(E2E.fileDialog().acceptEnabled, "the save button stays grey after a typed name")
        verify(E2E.clickFileDialog(true))
        tryVerify(() => !dialog.opened, 5000, "one click did not save")
        verify(!E2E.fileDialog().open)
        verify(!find(records, "exportErrorMsg").opened)
        const done = find(records, "exportedMsg")
        verify(done.opened)
        compare(done.secondaryInfo, texts.Messages.ExportedToMsg.replace("%1", path))
        done.okButtonClicked()
        const all = csvRecords(E2E.readFile(path))
        verify(all.length > 1, "no rows in the export")
        const header = all[0]
        compare(header.filter(h => h === "study_ID").length, 1)
        for (const name of header.filter(h => h.indexOf("_va_") >= 0 || h.startsWith("uncorrected_va")))
            verify(name.endsWith("_logMAR"), name)
        compare(csvInPatientsFolder(), [])

        // A ticked export: the ticks stay while its dialog is open, which proposes the export's
        // name afresh (not the last one); a cancel leaves no export behind and ends the ticks.
        records.checkboxAction(0, 0)
        mouseClick(find(records, "exportBtn"))
        find(records, "msg").okButtonClicked()
        tryVerify(() => savedSpy.count === 2, 20000, "the ticked export did not finish")
        tryVerify(() => E2E.fileDialog().open, 5000, "no save dialog")
        state = E2E.fileDialog()
        compare(state.name, "patientDB.csv")
        compare(state.folder, E2E.documentsFolder())
        compare(records.__nChecked, 1)
        verify(records.__myDeviceRecords.get(0).checked)
        verify(E2E.clickFileDialog(false))
        tryVerify(() => !dialog.opened, 5000, "the cancel did not end the dialog")
        compare(records.__nChecked, 0)
        compare(csvInPatientsFolder(), [])
        const savedAfterCancel = E2E.temporaryPath("after-cancel.csv")
        verify(!MainController.saveDatabase("file://" + savedAfterCancel))
        compare(E2E.readFile(savedAfterCancel), "")
        find(records, "exportErrorMsg").close()

        // A ticked series deleted meanwhile: nothing is written and the page says so.
        records.checkboxAction(1, 0)
        const gone = records.__myDeviceRecords.get(1)
        verify(MainController.dbDeleteRecord(gone.patientId, gone.serialNumber, gone.resetIndex))
        mouseClick(find(records, "exportBtn"))
        find(records, "msg").okButtonClicked()
        tryVerify(() => nothingSpy.count === 1, 20000, "no answer for the empty selection")
        compare(savedSpy.count, 2)
        const notice = find(records, "warningExportingCsvMsg")
        verify(notice.opened)
        compare(notice.secondaryInfo, texts.Messages.ExportNothingSelectedMsg)
        notice.close()
        verify(!dialog.opened)
        verify(!E2E.fileDialog().open)
        compare(csvInPatientsFolder(), [])

        // Deleting the newest series the connected device still holds says it will come back,
        // naming it; an older one, behind a series kept, does not come back and is not named.
        records.refreshRecordsFromDb()
        tryCompare(records.__myDeviceRecords, "count", 2, 10000)
        const rowsNow = [0, 1].map(i => records.__myDeviceRecords.get(i))
        const newest = rowsNow[0].patientId > rowsNow[1].patientId ? 0 : 1
        const question = find(records, "msg")
        for (const [at, back] of [[newest, true], [1 - newest, false]]) {
            records.checkboxAction(at, 0)
            mouseClick(find(records, "deleteBtn"))
            verify(question.opened)
            const row = records.__myDeviceRecords.get(at)
            const named = ("000" + row.patientId).slice(-4) + " (" + row.date + ")"
            compare(question.secondaryInfo, back
                    ? texts.Messages.EraseSelectedMsg + "\n\n" + texts.Messages.DeleteCopiedAgainMsg.replace("%1", named)
                    : texts.Messages.EraseSelectedMsg)
            question.cancelButtonClicked()
            records.checkboxAction(at, 0)
        }
        compare(E2E.violations(), [])
    }
}
