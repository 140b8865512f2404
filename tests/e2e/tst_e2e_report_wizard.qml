import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// Reports through the wizard of the top-bar menu on a keratometry model's results (serial
// "K3100017"), with the real controller writing them: once synchronised, PDF, JPG pages and DICOM file from the stored
// series' patient page and then from the connected page, each into its own folder; a DICOM-only
// report from the connected page into another, and a second report into the connected page's
// folder that asks before it replaces the pages of the first.
TestCase {
    id: testCase
    name: "E2EReportWizard"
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
        const page = section.currentItem
        tryVerify(() => page.__rightResultsFiltered.count === 2 && page.__leftResultsFiltered.count === 1, 10000)
        return page
    }

    // The wizard as the page's menu opens it: the menu's button, then its report entry, and the
    // wizard's first step answered with Next. An open pane is closed first, so the entry list shows.
    function openWizard(menu) {
        if (menu.paneOpen)
            mouseClick(find(menu, "menuButton"))
        waitForRendering(menu)
        mouseClick(find(menu, "menuButton"))
        verify(menu.paneOpen)
        tryCompare(menu.stackView, "busy", false)
        waitForRendering(menu)
        mouseClick(find(menu.stackView.get(0), "pdfReportEntry"))
        tryCompare(menu.stackView, "busy", false)
        const wizard = menu.stackView.currentItem
        verify(wizard.isPdfReportPage === true, "the report entry refused: " + menu.__errorSecondaryInfo)
        mouseClick(find(wizard.stackView.currentItem, "nextBtn"))
        verify(wizard.stackView.currentItem.isCustomizationScreenPage === true)
        return wizard
    }

    // The patient log showing a stored result's patient page, opened from its Results tab.
    function patientPage(serial, patientId, reset) {
        const component = Qt.createComponent("qrc:/navigation_sections/PatientLogSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const log = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        tryVerify(() => log.currentItem && log.currentItem.__title === "RecordsPage", 5000)
        log.currentItem.recordSelected("", patientId, 0, serial, reset, "Results")
        tryVerify(() => log.currentItem && Utils.deepFind(log.currentItem, "topNavBarPatient") !== null, 5000)
        tryVerify(() => !log.busy, 5000)
        const page = log.currentItem
        tryVerify(() => page.__orderedResults.length === 1, 5000)
        return log
    }

    function setFormats(sections, pdf, jpg, dicom) {
        if (jpg !== sections.jpgCheckBox.checked)
            sections.jpgCheckBox.clicked()
        if (dicom !== sections.dicomCheckBox.checked)
            sections.dicomCheckBox.clicked()
        if (pdf !== sections.pdfCheckBox.checked)
            sections.pdfCheckBox.clicked()
    }

    // The controller's dialog for `dialog`: the user goes to the folder of `path` (to `path`
    // itself for a folder), types its name and accepts with one click.
    function typeAndAccept(dialog, path, acceptText, replace) {
        tryVerify(() => E2E.fileDialog().open, 10000, "no file dialog")
        verify(dialog.opened)
        const state = E2E.fileDialog()
        verify(state.title !== "", "a dialog without a title")
        compare(state.acceptText, acceptText)
        const folder = acceptText === "Choose"
        const slash = path.lastIndexOf("/")
        verify(E2E.goToFolder(folder ? path : path.substring(0, slash)), "no folder " + path)
        if (!folder)
            verify(E2E.typeInFileDialog(path.substring(slash + 1)))
        verify(E2E.clickFileDialog(true, replace === true), "the accept button is disabled")
        tryVerify(() => !dialog.opened, 5000, "one click did not accept")
    }

    function pickFile(sections, name, path) {
        typeAndAccept(find(sections, name), path, "Save")
    }

    function pickFolder(sections, path) {
        typeAndAccept(find(sections, "jpgFolderDialog"), path, "Choose")
    }

    function waitForEnd(wizard, ends) {
        tryVerify(() => wizard.stackView.currentItem && wizard.stackView.currentItem.isReadyScreenPage === true,
                  120000, "the report ends")
        compare(jobEnds.count, ends)
        const outcome = jobEnds.signalArguments[ends - 1]
        verify(outcome[1], "the job failed: " + outcome[2])
        compare(find(wizard.stackView.currentItem, "readyText").text, "Patient report is ready")
    }

    function checkPdf(path) {
        const check = E2E.run("qpdf", ["--check", path])
        compare(check.exitCode, 0, check.output)
        const pages = E2E.run("qpdf", ["--show-npages", path])
        compare(pages.exitCode, 0, pages.output)
        return Number(pages.output.trim())
    }

    function checkDicom(path) {
        const verdict = E2E.run("dciodvfy", [path])
        verify(verdict.output.length > 0, "dciodvfy said nothing")
        const errors = verdict.output.split("\n").filter(line => line.startsWith("Error"))
        compare(errors, [], verdict.output)
    }

    // PDF, JPG pages and DICOM into one folder: the base name of the files, the page names.
    function fullReport(wizard, folder, ends) {
        const sections = wizard.stackView.currentItem
        const base = sections.__getDateBaseName()
        setFormats(sections, true, true, true)
        mouseClick(find(sections, "generateBtn"))
        pickFile(sections, "pdfSaveDialog", folder + "/" + base + ".pdf")
        pickFolder(sections, folder)
        pickFile(sections, "dicomSaveDialog", folder + "/" + base + ".dcm")
        compare(wizard.stackView.currentItem.isLoadingScreenPage, true)
        waitForEnd(wizard, ends)
        const pages = checkPdf(folder + "/" + base + ".pdf")
        verify(pages >= 2, "pages: " + pages)
        const jpgs = []
        for (let i = 1; i <= pages; ++i)
            jpgs.push(base + "_page_" + i + ".jpg")
        compare(E2E.fileNames(folder), [base + ".dcm", base + ".pdf"].concat(jpgs).sort())
        checkDicom(folder + "/" + base + ".dcm")
        tryVerify(() => E2E.openedReports().indexOf(folder + "/" + base + ".pdf") >= 0, 5000)
        return { "base": base, "jpgs": jpgs }
    }

    function test_reportRoad() {
        const page = connectedPage()
        const full = E2E.makeFolder("full")
        const dicomOnly = E2E.makeFolder("dicom-only")
        const patientFolder = E2E.makeFolder("patient")
        verify(full !== "" && dicomOnly !== "" && patientFolder !== "")

        // 1. The synchronised series reported from its patient page: PDF, JPG pages and DICOM.
        const serial = page.__connectedDeviceSerialNumber
        compare(serial, "K3100017")
        tryVerify(() => MainController.getResultsForEye("OD", 1, serial, 1).length === 2
                        && MainController.getResultsForEye("OS", 1, serial, 1).length === 1, 30000,
                  "the device's results are stored")
        const log = patientPage(serial, 1, 1)
        const stored = log.currentItem
        const storedBar = find(stored, "topNavBarPatient")
        let wizard = openWizard(storedBar.menu)
        compare(wizard.serialNumber, serial)
        compare(wizard.studyId, "-")
        compare(wizard.rightTestsSelection.count, 2)
        compare(wizard.leftTestsSelection.count, 1)
        const fromPatient = fullReport(wizard, patientFolder, 1)
        // A record without a patient: named by its device number, as its pages name it.
        verify(fromPatient.base.startsWith("Device ID 0001_"), fromPatient.base)
        log.visible = false

        // 2. The same on the connected page, into another folder.
        wizard = openWizard(page.header.menu)
        const report = fullReport(wizard, full, 2)
        const base = report.base
        const jpgs = report.jpgs

        // 3. A DICOM file alone: nothing but it in its folder, nothing left behind elsewhere.
        wizard = openWizard(page.header.menu)
        let sections = wizard.stackView.currentItem
        setFormats(sections, false, false, true)
        mouseClick(find(sections, "generateBtn"))
        pickFile(sections, "dicomSaveDialog", dicomOnly + "/" + base + ".dcm")
        waitForEnd(wizard, 3)
        compare(E2E.fileNames(dicomOnly), [base + ".dcm"])
        checkDicom(dicomOnly + "/" + base + ".dcm")
        compare(E2E.fileNames(MainController.getPatientsDir() + "/../pdfReport"), [])

        // 4. The pages again into the second folder the same day: asked first, Cancel sends nothing.
        wizard = openWizard(page.header.menu)
        sections = wizard.stackView.currentItem
        setFormats(sections, false, true, false)
        mouseClick(find(sections, "generateBtn"))
        pickFolder(sections, full)
        const question = find(sections, "replaceFilesMsg")
        tryCompare(question, "opened", true, 5000)
        compare(question.secondaryInfo, jpgs.join("\n"))
        question.cancelButtonClicked()
        compare(wizard.stackView.currentItem, sections)
        wait(200)
        compare(jobEnds.count, 3)
        // Asked again and confirmed: the pages are replaced, the folder holds no more files.
        mouseClick(find(sections, "generateBtn"))
        pickFolder(sections, full)
        tryCompare(question, "opened", true, 5000)
        question.okButtonClicked()
        waitForEnd(wizard, 4)
        compare(E2E.fileNames(full), [base + ".dcm", base + ".pdf"].concat(jpgs).sort())
        // The patient page's files stay as they were written.
        compare(E2E.fileNames(patientFolder).length, fromPatient.jpgs.length + 2)

        // 5. A PDF name longer than the disk takes: said before the report is written, nothing sent.
        const refused = E2E.makeFolder("refused")
        wizard = openWizard(page.header.menu)
        sections = wizard.stackView.currentItem
        // PDF ticked first: the pages of the last report, the only format ticked, stay ticked otherwise.
        if (!sections.pdfCheckBox.checked)
            sections.pdfCheckBox.clicked()
        setFormats(sections, true, false, false)
        mouseClick(find(sections, "generateBtn"))
        tryVerify(() => E2E.fileDialog().open, 10000, "no file dialog")
        verify(E2E.goToFolder(refused))
        const tooLong = "This file name is too long for the disk. Please choose a shorter name."
        // The dialog itself takes no more than 255 characters, and says so.
        verify(E2E.typeInFileDialog("N".repeat(300) + ".pdf"))
        compare(E2E.fileDialog().acceptEnabled, false)
        compare(E2E.fileDialog().notice, tooLong)
        // 204 characters of 404 bytes: the dialog takes them, the disk would not.
        verify(E2E.typeInFileDialog("é".repeat(200) + ".pdf"))
        compare(E2E.fileDialog().notice, tooLong)
        verify(E2E.clickFileDialog(true, false), "the accept button is disabled")
        const saidMsg = find(sections, "nameRefusedMsg")
        tryCompare(saidMsg, "opened", true, 5000)
        compare(saidMsg.primaryInfo, tooLong)
        saidMsg.okButtonClicked()
        wait(200)
        compare(jobEnds.count, 4)
        compare(E2E.fileNames(refused), [])
        compare(E2E.violations(), [])
    }
}
