import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// A DICOM file from the connected page's wizard, read back with dcmdump: a patient with several
// measurements of each eye the same day, another than the first ticked on each eye; the file holds
// exactly those two, the store of the report settings and the patient's whole address.
TestCase {
    id: testCase
    name: "E2EReportDicom"
    when: windowShown
    width: 1200
    height: 900

    ListModel { id: languageOptions }

    SignalSpy {
        id: databaseReady
        target: MainController
        signalName: "databaseUpdated"
    }

    SignalSpy {
        id: jobEnds
        target: MainController
        signalName: "pdfReportFinished"
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    function connectedPage() {
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database is ready")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        const discovery = section.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + mac)
            return row !== null && row.index >= 0
        }, 10000, "no row of " + mac)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 10000)
        // The section takes no clicks while it still slides the connected page in.
        tryCompare(section, "busy", false, 10000)
        return section.currentItem
    }

    // The dcmdump lines of one top-level sequence, up to the next top-level element.
    function sequenceLines(dump, keyword) {
        const lines = dump.split("\n")
        const start = lines.findIndex(l => /^\(/.test(l) && l.indexOf(keyword) >= 0)
        if (start < 0)
            return []
        const end = lines.findIndex((l, i) => i > start && /^\(/.test(l))
        return lines.slice(start, end < 0 ? lines.length : end)
    }

    function value(lines, keyword) {
        const line = lines.find(l => l.indexOf("# ") >= 0 && l.trim().endsWith(keyword))
        if (!line)
            return undefined
        // Texts stand in brackets, binary numbers bare after the VR.
        const m = line.match(/\[([^\]]*)\]/) || line.match(/^\s*\([0-9a-f,]+\) [A-Z]{2} (\S+)/)
        return m ? m[1] : undefined
    }

    // "yyyy-MM-dd HH:mm:ss" or "dd/MM/yyyy HH:mm[:ss]" as the file's date and time.
    function dicomDateTime(text) {
        let m = String(text).match(/^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):?(\d{2})?/)
        if (m)
            return { "date": m[1] + m[2] + m[3], "time": m[4] + m[5] + (m[6] || "00") }
        m = String(text).match(/^(\d{2})\/(\d{2})\/(\d{4}) (\d{2}):(\d{2}):?(\d{2})?/)
        return m ? { "date": m[3] + m[2] + m[1], "time": m[4] + m[5] + (m[6] || "00") } : null
    }

    // Through the wizard of `menu` on the page `host`: the second row of each eye ticked, a
    // DICOM file alone into `folderName`, read back against the rows the wizard showed.
    function reportSecondRows(host, menu, folderName) {
        if (menu.paneOpen)
            mouseClick(find(menu, "menuButton"))
        waitForRendering(menu)
        const ends = jobEnds.count
        mouseClick(find(menu, "menuButton"))
        tryCompare(menu.stackView, "busy", false)
        waitForRendering(menu)
        mouseClick(find(menu.stackView.get(0), "pdfReportEntry"))
        tryCompare(menu.stackView, "busy", false)
        const wizard = menu.stackView.currentItem
        verify(wizard.isPdfReportPage === true, "the report entry refused: " + menu.__errorSecondaryInfo)
        const selection = wizard.stackView.currentItem
        // The second row of each eye, not the one ticked on opening.
        selection.toggleRow(wizard.rightTestsSelection, 1)
        selection.toggleRow(wizard.leftTestsSelection, 1)
        const chosen = {
            "OD": wizard.rightTestsSelection.get(1).text.split("\n")[1],
            "OS": wizard.leftTestsSelection.get(1).text.split("\n")[1]
        }
        const rows = { "OD": wizard.__row(wizard.rightResults, 2), "OS": wizard.__row(wizard.leftResults, 2) }
        mouseClick(find(selection, "nextBtn"))
        const sections = wizard.stackView.currentItem
        verify(sections.isCustomizationScreenPage === true)
        if (!sections.dicomCheckBox.checked)
            sections.dicomCheckBox.clicked()
        if (sections.pdfCheckBox.checked)
            sections.pdfCheckBox.clicked()
        compare(sections.pdfCheckBox.checked, false)
        const folder = E2E.makeFolder(folderName)
        mouseClick(find(sections, "generateBtn"))
        const dialog = find(sections, "dicomSaveDialog")
        dialog.selectedFile = fileUrl(folder + "/report.dcm")
        // The address as the patient panel holds it, "-" where nothing was entered; set just
        // before the request, as the page reloads its record now and then.
        host.__patientAddress = { "AddressLine1": "Calle Mayor 5", "AddressLine2": "-", "PostalCode": "28013",
                                  "City": "Madrid", "Country": "Spain" }
        dialog.accepted()
        tryVerify(() => wizard.stackView.currentItem && wizard.stackView.currentItem.isReadyScreenPage === true,
                  120000, "the report ends")
        compare(jobEnds.count, ends + 1)
        const outcome = jobEnds.signalArguments[jobEnds.count - 1]
        verify(outcome[1], "the job failed: " + outcome[2])

        const dump = E2E.run("dcmdump", ["+L", folder + "/report.dcm"])
        compare(dump.exitCode, 0, dump.output)
        const text = dump.output
        for (const eye of ["OD", "OS"]) {
            const seq = sequenceLines(text, eye === "OD" ? "AutorefractionRightEyeSequence"
                                                          : "AutorefractionLeftEyeSequence")
            verify(seq.length > 0, "no autorefraction sequence of " + eye + "\n" + text)
            const row = rows[eye]
            verify(row, "no chosen row of " + eye)
            const when = dicomDateTime(row.dateTime)
            verify(when !== null, row.dateTime)
            compare(value(seq, "AcquisitionDate"), when.date, eye + " date of " + chosen[eye])
            compare(value(seq, "AcquisitionTime"), when.time, eye + " time of " + chosen[eye])
            fuzzyCompare(Number(value(seq, "SpherePower")), Number(row.s), 0.001, eye + " sphere")
            if (Number(row.c) !== 0)
                fuzzyCompare(Number(value(seq, "CylinderPower")), Number(row.c), 0.001, eye + " cylinder")
        }
        compare(value(text.split("\n"), "InstitutionName"), "Optica Sol")
        compare(value(text.split("\n"), "InstitutionAddress"), "Gran Via 1, Madrid")
        compare(value(text.split("\n"), "PatientAddress"), "Calle Mayor 5, 28013 Madrid, Spain")
    }

    function test_dicomHoldsTheTickedMeasurements() {
        MainController.setPdfConfig("Optica Sol", "Gran Via 1, Madrid", "", 1.0, 100.0, "", 0)
        const page = connectedPage()
        // Two more of each eye, the same day as the profile's own.
        for (const eye of ["OD", "OS", "OD", "OS"])
            E2E.control({ "cmd": "newMeasurement", "eye": eye })
        tryVerify(() => page.__rightResultsFiltered.count >= 3 && page.__leftResultsFiltered.count >= 3, 20000,
                  "the new measurements are shown")

        reportSecondRows(page, page.header.menu, "connected")

        // The same patient's stored series from the patient log, once the copy has them all.
        tryVerify(() => MainController.getIsDbSynced(), 30000, "the copy finished")
        const serial = page.__connectedDeviceSerialNumber
        tryVerify(() => MainController.getResultsForEye("OD", 1, serial, 1).length >= 3
                        && MainController.getResultsForEye("OS", 1, serial, 1).length >= 3, 30000,
                  "the device's results are stored")
        const component = Qt.createComponent("qrc:/navigation_sections/PatientLogSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const log = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 5000)
        log.currentItem.recordSelected("", 1, 0, serial, 1, "Results")
        tryVerify(() => log.currentItem && Utils.deepFind(log.currentItem, "topNavBarPatient") !== null, 5000)
        tryVerify(() => !log.busy, 5000)
        const stored = log.currentItem
        tryVerify(() => stored.__orderedResults.length === 1, 5000)
        page.visible = false
        reportSecondRows(stored, find(stored, "topNavBarPatient").menu, "patient")
        compare(E2E.violations(), [])
    }
}
