import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "qrc:/components/PDFReport" as Report
import "../qml/ShellTestUtils.js" as Utils

// Reports through the wizard on the connected page of a keratometry model (serial "K3100017"),
// with the real controller writing them: PDF, JPG pages and DICOM file into one folder, a
// DICOM-only report into another, and a second report into the first folder that asks before
// it replaces the pages of the first.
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

    Component {
        id: wizardComponent
        Report.PDFMainPopUp {
            width: 420
            height: 700
        }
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

    // The wizard as the page's menu shows it: the menu's values in, its requests out.
    function openWizard(page) {
        const bar = page.header
        const menu = bar.menu
        const wizard = createTemporaryObject(wizardComponent, testCase.parent, {
            "studyId": page.__studyID, "patientId": page.__patientId,
            "serialNumber": page.__connectedDeviceSerialNumber, "resultsGrouped": bar.menuResultsGrouped,
            "subjectiveRefraction": page.__subjectiveRefraction, "pdfReportSavedStatus": false,
            "configStoreName": page.__configStoreName, "configStoreAddress": page.__configStoreAddress,
            "configStoreLogoDir": page.__configStoreLogoDir,
            "configVisualExamHandle1": page.__configVisualExamHandle1,
            "configVisualExamHandle2": page.__configVisualExamHandle2,
            "configCustomMessage": page.__configCustomMessage,
            "configCustomMessageCheck": page.__configCustomMessageCheck, "saveStatusPdfReport": false,
            "screeningEnabled": page.__screeningEnabled,
            "pdfFinished": Qt.binding(() => menu.pdfFinished),
            "pdfSucceeded": Qt.binding(() => menu.pdfSucceeded),
            "pdfError": Qt.binding(() => menu.pdfError) })
        wizard.generatePdfReport.connect(menu.generatePdfReport)
        wizard.readSettings.connect(menu.readSettings)
        mouseClick(find(wizard.stackView.currentItem, "nextBtn"))
        const sections = wizard.stackView.currentItem
        verify(sections.isCustomizationScreenPage)
        return wizard
    }

    function setFormats(sections, pdf, jpg, dicom) {
        if (jpg !== sections.jpgCheckBox.checked)
            sections.jpgCheckBox.clicked()
        if (dicom !== sections.dicomCheckBox.checked)
            sections.dicomCheckBox.clicked()
        if (pdf !== sections.pdfCheckBox.checked)
            sections.pdfCheckBox.clicked()
    }

    // A pick in a save dialog, announced as the dialog announces it.
    function pickFile(sections, name, path) {
        const dialog = find(sections, name)
        dialog.selectedFile = fileUrl(path)
        dialog.accepted()
    }

    function pickFolder(sections, path) {
        const dialog = find(sections, "jpgFolderDialog")
        dialog.selectedFolder = fileUrl(path)
        dialog.accept()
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

    function test_reportRoad() {
        const page = connectedPage()
        const full = E2E.makeFolder("full")
        const dicomOnly = E2E.makeFolder("dicom-only")
        verify(full !== "" && dicomOnly !== "")

        // 1. PDF, JPG pages and DICOM into one folder.
        let wizard = openWizard(page)
        let sections = wizard.stackView.currentItem
        const base = sections.__getDateBaseName()
        setFormats(sections, true, true, true)
        mouseClick(find(sections, "generateBtn"))
        pickFile(sections, "pdfSaveDialog", full + "/" + base + ".pdf")
        pickFolder(sections, full)
        pickFile(sections, "dicomSaveDialog", full + "/" + base + ".dcm")
        compare(wizard.stackView.currentItem.isLoadingScreenPage, true)
        waitForEnd(wizard, 1)
        const pages = checkPdf(full + "/" + base + ".pdf")
        verify(pages >= 2, "pages: " + pages)
        const jpgs = []
        for (let i = 1; i <= pages; ++i)
            jpgs.push(base + "_page_" + i + ".jpg")
        compare(E2E.fileNames(full), [base + ".dcm", base + ".pdf"].concat(jpgs).sort())
        checkDicom(full + "/" + base + ".dcm")
        tryVerify(() => E2E.openedReports().indexOf(full + "/" + base + ".pdf") >= 0, 5000)

        // 2. A DICOM file alone: nothing but it in its folder, nothing left behind elsewhere.
        wizard = openWizard(page)
        sections = wizard.stackView.currentItem
        setFormats(sections, false, false, true)
        mouseClick(find(sections, "generateBtn"))
        pickFile(sections, "dicomSaveDialog", dicomOnly + "/" + base + ".dcm")
        waitForEnd(wizard, 2)
        compare(E2E.fileNames(dicomOnly), [base + ".dcm"])
        checkDicom(dicomOnly + "/" + base + ".dcm")
        compare(E2E.fileNames(MainController.getPatientsDir() + "/../pdfReport"), [])

        // 3. The pages again into the first folder the same day: asked first, Cancel sends nothing.
        wizard = openWizard(page)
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
        compare(jobEnds.count, 2)
        // Asked again and confirmed: the pages are replaced, the folder holds no more files.
        mouseClick(find(sections, "generateBtn"))
        pickFolder(sections, full)
        tryCompare(question, "opened", true, 5000)
        question.okButtonClicked()
        waitForEnd(wizard, 3)
        compare(E2E.fileNames(full), [base + ".dcm", base + ".pdf"].concat(jpgs).sort())
        compare(E2E.violations(), [])
    }
}
