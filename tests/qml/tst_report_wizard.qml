import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/PDFReport/PDFReportRules.js" as Rules
import "qrc:/components/UI/FileChoiceRules.js" as FileChoiceRules
import "qrc:/components/PDFReport" as Report
import "qrc:/components/MyDeviceSection/DeviceConnected" as Connected
import "ShellTestUtils.js" as Utils

// The report wizard: its pure rules, its screens and their order, the save chains of the three
// platforms and the end of the job as the connected page's top bar reports it.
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

    function subjective(sphere, cylinder, axis) {
        const rows = [sphere, cylinder, axis]
        while (rows.length < 8)
            rows.push({ "OD": "-", "OS": "-" })
        return list(rows)
    }

    function result(dateTime, fields) {
        return Object.assign({ "dateTime": dateTime, "measureMode": 0, "kErrorType": 0, "serialNumber": "K100" },
                             fields || {})
    }

    TestCase {
        name: "PDFReportRules"

        // A failed job's tagged lines in the interface language, under a heading that says
        // whether some of its files are on disk; lines and texts the rules lack show as they came.
        function test_reportOutcome_data() {
            const half = "[PDF] PDF file saved: /out/p.pdf\n"
                    + "[PDF] JPG pages saved: 1 of 2; not saved: page 2 (No space left on device)\n"
                    + "[DICOM] The DICOM file could not be written: The report's JPG pages were not written, so no DICOM "
                    + "file was made"
            const dicomAfterPdf = "[PDF] PDF file saved: /out/p.pdf\n[PDF] JPG pages saved: 2 of 2\n"
                    + "[DICOM] The DICOM file could not be written: [ERROR] There was an error trying to generate DICOM: "
                    + "Failed to save DICOM file: No such file or directory"
            const noPdf = "[PDF] Cannot save the PDF file: /out/a (1).pdf (No space left on device)\n"
                    + "[DICOM] The DICOM file could not be written: The report's PDF was not written, so no DICOM file was made"
            return [
                { tag: "half written EN", language: "EN", error: half, partly: true,
                  heading: "The report was only partly saved.",
                  text: "PDF file saved: /out/p.pdf\nJPG pages saved: 1 of 2. Not saved: page 2 (No space left on device)\n"
                        + "No DICOM file was made, as the report’s JPG pages were not saved." },
                { tag: "half written DE", language: "DE", error: half, partly: true,
                  heading: "Der Bericht wurde nur teilweise gespeichert.",
                  text: "PDF-Datei gespeichert: /out/p.pdf\n"
                        + "JPG-Seiten gespeichert: 1 von 2. Nicht gespeichert: Seite 2 (No space left on device)\n"
                        + "Es wurde keine DICOM-Datei erstellt, da die JPG-Seiten des Berichts nicht gespeichert wurden." },
                { tag: "half written JA", language: "JA", error: half, partly: true,
                  heading: "レポートは一部しか保存されませんでした。",
                  text: "PDF ファイルを保存しました：/out/p.pdf\n"
                        + "保存した JPG ページ：2 ページ中 1 ページ。保存されなかったページ：2（No space left on device）\n"
                        + "レポートの JPG ページが保存されなかったため、DICOM ファイルは作成されませんでした。" },
                { tag: "DICOM writer fails after the files DE", language: "DE", error: dicomAfterPdf, partly: true,
                  heading: "Der Bericht wurde nur teilweise gespeichert.",
                  text: "PDF-Datei gespeichert: /out/p.pdf\nJPG-Seiten gespeichert: 2 von 2\n"
                        + "Die DICOM-Datei konnte nicht geschrieben werden: Failed to save DICOM file: No such file or directory" },
                { tag: "nothing saved EN", language: "EN", error: noPdf, partly: false,
                  heading: "The report could not be created.",
                  text: "The PDF file could not be saved: /out/a (1).pdf (No space left on device)\n"
                        + "No DICOM file was made, as the report’s PDF was not saved." },
                { tag: "nothing saved DE", language: "DE", error: noPdf, partly: false,
                  heading: "Der Bericht konnte nicht erstellt werden.",
                  text: "Die PDF-Datei konnte nicht gespeichert werden: /out/a (1).pdf (No space left on device)\n"
                        + "Es wurde keine DICOM-Datei erstellt, da das PDF des Berichts nicht gespeichert wurde." },
                { tag: "disk full DE", language: "DE", partly: false,
                  error: "[PDF] Cannot save the PDF file: /out/a.pdf (The disk is full)\n"
                         + "[PDF] JPG pages saved: 0 of 2; not saved: page 1, 2 (The disk is full)",
                  heading: "Der Bericht konnte nicht erstellt werden.",
                  text: "Die PDF-Datei konnte nicht gespeichert werden: /out/a.pdf (Der Datenträger ist voll)\n"
                        + "JPG-Seiten gespeichert: 0 von 2. Nicht gespeichert: Seite 1, 2 (Der Datenträger ist voll)" },
                { tag: "no JPG page saved", language: "EN", partly: false,
                  error: "[PDF] JPG pages saved: 0 of 2; not saved: page 1, 2 (No space left on device)",
                  heading: "The report could not be created.",
                  text: "JPG pages saved: 0 of 2. Not saved: page 1, 2 (No space left on device)" },
                { tag: "DICOM saved without the PDF JA", language: "JA", partly: true,
                  error: "[PDF] Cannot create the PDF file: /no/x.pdf\n[DICOM] DICOM file saved",
                  heading: "レポートは一部しか保存されませんでした。",
                  text: "PDF ファイルを作成できませんでした：/no/x.pdf\nDICOM ファイルを保存しました。" },
                { tag: "fixed PDF failures", language: "EN", partly: false,
                  error: "[PDF] The report could not be written\n[PDF] Not enough output paths provided: 2 paths for 3 pages\n"
                         + "[DICOM] The DICOM file could not be written\n"
                         + "[DICOM] The DICOM file could not be written: No eye measurement data available",
                  heading: "The report could not be created.",
                  text: "The PDF file was not written.\nThe JPG pages were not saved: a file name is missing.\n"
                        + "The DICOM file could not be written.\nNo DICOM file was made: there is no eye measurement." },
                { tag: "unknown lines as they came", language: "DE", partly: false,
                  error: "[DICOM] Cannot write\nA report is already being created.",
                  heading: "Der Bericht konnte nicht erstellt werden.",
                  text: "[DICOM] Cannot write\nA report is already being created." },
                { tag: "no message", language: "EN", error: "", partly: false,
                  heading: "The report could not be created.", text: "" }
            ]
        }

        function test_reportOutcome(data) {
            HvLanguage.updateLanguage(data.language)
            try {
                const outcome = Rules.reportOutcome(data.error, HvLanguage.translatedText)
                compare(outcome.text, data.text)
                compare(outcome.heading, data.heading)
                compare(outcome.partlySaved, data.partly)
            } finally {
                HvLanguage.updateLanguage("EN")
            }
        }

        // A language table without the texts shows the lines as they came.
        function test_reportOutcomeWithoutTexts() {
            const error = "[PDF] PDF file saved: /out/p.pdf\n[DICOM] DICOM file saved"
            compare(Rules.reportOutcome(error, { "Messages": {} }).text, error)
            compare(Rules.reportOutcome(error, undefined).text, error)
            compare(Rules.reportOutcome(error, undefined).heading, "")
        }

        function test_checkSubj_data() {
            const d = { "OD": "-", "OS": "-" }
            return [
                { tag: "no sphere", rows: [d, d, d], expected: false },
                { tag: "one sphere, no cylinders", rows: [{ "OD": "-1.00", "OS": "-" }, d, d], expected: true },
                { tag: "cylinder without axis", rows: [{ "OD": "-1.00", "OS": "-1.00" }, { "OD": "-1.25", "OS": "-" }, d],
                  expected: false },
                { tag: "left cylinder without axis", rows: [{ "OD": "-1.00", "OS": "-1.00" }, { "OD": "-", "OS": "-0.50" },
                                                             { "OD": "-", "OS": "-" }], expected: false },
                { tag: "0.00 needs no axis", rows: [{ "OD": "1.00", "OS": "-" }, { "OD": "0.00", "OS": "-" }, d],
                  expected: true },
                { tag: "a bare 0 needs one", rows: [{ "OD": "1.00", "OS": "-" }, { "OD": 0, "OS": "-" }, d],
                  expected: false },
                { tag: "null is missing", rows: [{ "OD": null, "OS": null }, d, d], expected: false },
                { tag: "cylinder with axis", rows: [{ "OD": "1.00", "OS": "-" }, { "OD": "-0.75", "OS": "-" },
                                                    { "OD": "90", "OS": "-" }], expected: true },
                // An untouched form field stores an empty text: nothing was entered.
                { tag: "empty is missing", rows: [{ "OD": "", "OS": " " }, d, d], expected: false },
                // Asked only for an eye with a chosen measurement.
                { tag: "sphere of the chosen eye", rows: [{ "OD": "-1.00", "OS": "-" }, d, d], eyes: ["OD"],
                  expected: true },
                { tag: "sphere of the other eye only", rows: [{ "OD": "-", "OS": "-1.00" }, d, d], eyes: ["OD"],
                  expected: false },
                { tag: "no eye chosen", rows: [{ "OD": "-1.00", "OS": "-1.00" }, d, d], eyes: [], expected: false }
            ]
        }

        function test_checkSubj(data) {
            compare(Rules.checkSubj(data.rows, data.eyes), data.expected)
        }

        function test_availability_data() {
            const k = { "measureMode": 0, "kErrorType": 0, "serialNumber": "K100" }
            return [
                { tag: "both eyes, all modes", od: k, os: k, study: "A17", screening: true, subj: false,
                  expected: [true, true, true, true, true, true, true] },
                { tag: "keratometry only", od: { "measureMode": 2, "kErrorType": 0, "serialNumber": "K1" }, os: null,
                  study: "A17", screening: false, subj: false, expected: [true, false, true, false, false, false, false] },
                { tag: "keratometry error", od: { "measureMode": 2, "kErrorType": 3, "serialNumber": "K1" }, os: null,
                  study: "A17", screening: false, subj: false, expected: [true, false, false, false, false, false, false] },
                { tag: "autorefraction only, K serial", od: { "measureMode": 1, "kErrorType": 0, "serialNumber": "K1" },
                  os: null, study: "-", screening: false, subj: false,
                  expected: [false, true, false, true, true, true, false] },
                { tag: "autorefraction only, N serial", od: { "measureMode": 1, "kErrorType": 0, "serialNumber": "N1" },
                  os: null, study: "--", screening: false, subj: false,
                  expected: [false, true, false, true, false, false, false] },
                { tag: "no eye, empty study", od: null, os: null, study: "", screening: true, subj: false,
                  expected: [false, false, false, false, false, false, true] },
                { tag: "subjective refraction drops screening", od: null, os: k, study: "A17", screening: true,
                  subj: true, expected: [true, true, true, true, true, true, false] },
                // Keratometry comes from the keratometry model ("K" serials) alone, as on every page.
                { tag: "numeric serial", od: { "measureMode": 0, "kErrorType": 0, "serialNumber": 12 }, os: null,
                  study: "A17", screening: false, subj: false, expected: [true, true, false, true, false, false, false] },
                { tag: "all modes, serial of another model", od: { "measureMode": 0, "kErrorType": 0,
                  "serialNumber": "ZV1-SIM-0810" }, os: k, study: "A17", screening: false, subj: false,
                  expected: [true, true, true, true, true, true, false] },
                { tag: "all modes, serial of another model alone", od: { "measureMode": 0, "kErrorType": 0,
                  "serialNumber": "ZV1-SIM-0810" }, os: null, study: "A17", screening: false, subj: false,
                  expected: [true, true, false, true, false, false, false] }
            ]
        }

        function test_availability(data) {
            const allowed = Rules.availability(data.od, data.os, data.study, data.screening, data.subj)
            compare(Rules.sectionKeys.map(key => allowed[key]), data.expected)
        }

        function test_baseName_data() {
            return [
                { tag: "A17", study: "A17", date: new Date(2025, 2, 5), expected: "A17_03-05-2025" },
                { tag: "empty", study: "", date: new Date(2025, 2, 5), expected: "_03-05-2025" },
                { tag: "December", study: "X", date: new Date(2024, 11, 31), expected: "X_12-31-2024" },
                { tag: "separators", study: "a/b\\c:d", date: new Date(2025, 0, 9), expected: "a_b_c_d_01-09-2025" },
                { tag: "reserved", study: "*?\"<>|", date: new Date(2025, 0, 9), expected: "_______01-09-2025" },
                { tag: "control", study: "a\tb\u0001", date: new Date(2025, 0, 9), expected: "a_b__01-09-2025" },
                { tag: "trailing dots and blanks", study: "A17. .", date: new Date(2025, 0, 9),
                  expected: "A17____01-09-2025" },
                { tag: "inner dots stay", study: "A.17 b", date: new Date(2025, 0, 9), expected: "A.17 b_01-09-2025" },
                // No hidden file: leading dots become "_" too.
                { tag: "leading dot", study: ".A17", date: new Date(2025, 0, 9), expected: "_A17_01-09-2025" },
                { tag: "two dots", study: "..", date: new Date(2025, 0, 9), expected: "___01-09-2025" },
                { tag: "a path upwards", study: "../../tmp/x", date: new Date(2025, 0, 9),
                  expected: "___.._tmp_x_01-09-2025" },
                // The save dialog trims the name: a leading run of blanks and dots goes whole.
                { tag: "dots", study: "..x", date: new Date(2025, 0, 9), expected: "__x_01-09-2025" },
                { tag: "blank and dot", study: " .x", date: new Date(2025, 0, 9), expected: "__x_01-09-2025" },
                { tag: "no-break space and dot", study: "\u00A0.x", date: new Date(2025, 0, 9),
                  expected: "__x_01-09-2025" },
                { tag: "figure space and dot", study: "\u2007.x", date: new Date(2025, 0, 9),
                  expected: "__x_01-09-2025" },
                { tag: "ideographic space and dots", study: "\u3000..x", date: new Date(2025, 0, 9),
                  expected: "___x_01-09-2025" },
                { tag: "two blanks and a dot", study: "  .x", date: new Date(2025, 0, 9),
                  expected: "___x_01-09-2025" },
                { tag: "trailing dot", study: "x.", date: new Date(2025, 0, 9), expected: "x__01-09-2025" },
                { tag: "trailing no-break space", study: "x\u00A0", date: new Date(2025, 0, 9),
                  expected: "x__01-09-2025" },
                // A long ID is cut so that the longest name made of it still fits in 255 bytes.
                { tag: "300 letters", study: "A".repeat(300), date: new Date(2025, 0, 9),
                  expected: "A".repeat(230) + "_01-09-2025" },
                { tag: "two bytes each", study: "é".repeat(300), date: new Date(2025, 0, 9),
                  expected: "é".repeat(115) + "_01-09-2025" },
                { tag: "three bytes each", study: "患".repeat(100), date: new Date(2025, 0, 9),
                  expected: "患".repeat(76) + "_01-09-2025" },
                { tag: "never inside a character", study: "😀".repeat(100), date: new Date(2025, 0, 9),
                  expected: "😀".repeat(57) + "_01-09-2025" },
                { tag: "cut before dots", study: "A".repeat(229) + "..B", date: new Date(2025, 0, 9),
                  expected: "A".repeat(229) + "__01-09-2025" }
            ]
        }

        function test_baseName(data) {
            const base = Rules.baseName(data.study, data.date)
            compare(base, data.expected)
            verify(Rules.utf8Length(base + "_page_9999.jpg") <= 255)
            // No hidden file, however the dialog trims the name.
            compare(base.trim(), base)
            verify(!base.startsWith("."), base)
        }

        function test_nameRefused_data() {
            return [
                { tag: "255 bytes", url: "file:///out/" + "a".repeat(251) + ".pdf", refused: false },
                { tag: "256 bytes", url: "file:///out/" + "a".repeat(252) + ".pdf", refused: true },
                { tag: "encoded, 256 bytes", url: "file:///out/" + "%C3%A9".repeat(126) + ".pdf", refused: true },
                { tag: "encoded, 252 bytes", url: "file:///out/" + "%C3%A9".repeat(124) + ".pdf", refused: false },
                { tag: "a long path of short names", url: "file://" + ("/" + "d".repeat(200)).repeat(21) + "/a.pdf",
                  refused: true },
                { tag: "a path", url: "/out/" + "b".repeat(300) + ".dcm", refused: true },
                { tag: "short", url: "file:///out/A17_03-05-2025.pdf", refused: false }
            ]
        }

        function test_nameRefused(data) {
            compare(Rules.nameRefused(data.url), data.refused)
        }

        function test_labels_data() {
            const texts = { "PatientReportMenu": { "Refraction": "Refraktion", "Keratometry": "" },
                            "DetailedResults": { "ZernikeCoefs": "" }, "Screening": "flat" }
            return [
                { tag: "text", key: "PatientReportMenu.Refraction", expected: "Refraktion" },
                { tag: "empty text", key: "PatientReportMenu.Keratometry", expected: "Keratometry" },
                { tag: "ZernikeCoefs while empty", key: "DetailedResults.ZernikeCoefs", expected: "ZernikeCoefs" },
                { tag: "missing id", key: "PatientReportMenu.Nope", expected: "Nope" },
                { tag: "missing table", key: "Nope.Refraction", expected: "Refraction" },
                { tag: "table itself", key: "PatientReportMenu", expected: "PatientReportMenu" },
                { tag: "walk past a text", key: "Screening.Screening", expected: "Screening" },
                { tag: "no key", key: "", expected: "" },
                { tag: "undefined key", key: undefined, expected: "" }
            ]
        }

        function test_labels(data) {
            const texts = { "PatientReportMenu": { "Refraction": "Refraktion", "Keratometry": "" },
                            "DetailedResults": { "ZernikeCoefs": "" }, "Screening": "flat" }
            compare(Rules.sectionLabel(texts, data.key), data.expected)
        }

        function test_labelsWhileTextsAreEmpty() {
            compare(Rules.sectionKeys.map(key => Rules.sectionLabel({}, key)),
                    ["PatientInfo", "Refraction", "Keratometry", "VisualAc", "WavefrontMaps", "ZernikeCoefs",
                     "Screening"])
        }

        function test_nextGate_data() {
            return [
                { tag: "both ticked", od: [true, false], os: [true], expected: true },
                { tag: "one eye", od: [false, false], os: [true], expected: true },
                { tag: "none ticked", od: [false, false], os: [false], expected: false },
                { tag: "one unticked row each", od: [false], os: [false], expected: false },
                { tag: "empty lists", od: [], os: [], expected: false }
            ]
        }

        function test_nextGate(data) {
            compare(Rules.nextOpen(data.od, data.os), data.expected)
        }

        function test_rowTexts() {
            compare(Rules.measurementText("Test", 2, 3, "14/03/2025 10:20"), "Test 2/3\n14/03/2025 10:20")
            compare(Rules.rowLabel("Test 2/3\n14/03/2025 10:20"), "Test 2/3\n14/03/2025")
            compare(Rules.rowLabel("nospace"), "")
            compare(Rules.lastChecked([false, true, false, true]), 4)
            compare(Rules.lastChecked([]), 0)
        }

        function test_chainSteps_data() {
            return [
                { tag: "windows PDF", os: "windows", f: [1, 0, 0, 0], steps: ["pdf"] },
                { tag: "windows JPG", os: "windows", f: [0, 1, 0, 0], steps: ["jpgFolder"] },
                { tag: "windows DICOM with JPG", os: "windows", f: [0, 0, 1, 1], steps: ["dicom"] },
                { tag: "windows all", os: "windows", f: [1, 1, 1, 0], steps: ["pdf", "jpgFolder", "dicom"] },
                { tag: "linux JPG and DICOM", os: "linux", f: [0, 1, 1, 0], steps: ["jpgFolder", "dicom"] },
                { tag: "macOS JPG", os: "osx", f: [0, 1, 0, 0], steps: ["pdf", "jpgFolder"] },
                { tag: "macOS DICOM with JPG", os: "osx", f: [0, 0, 1, 1], steps: ["pdf", "jpgFolder", "dicom"] },
                { tag: "macOS DICOM with PDF", os: "osx", f: [0, 0, 1, 0], steps: ["pdf", "dicom"] },
                { tag: "android JPG", os: "android", f: [0, 1, 0, 0], steps: ["pdf", "jpgPages"] },
                { tag: "android DICOM", os: "android", f: [0, 0, 1, 0], steps: ["pdf", "dicom"] }
            ]
        }

        function test_chainSteps(data) {
            compare(Rules.chainSteps(data.os, !!data.f[0], !!data.f[1], !!data.f[2], !!data.f[3]), data.steps)
        }

        function test_pagePaths() {
            compare(Rules.jpgPagePaths("file:///tmp/out", "A 17_03-05-2025", 2),
                    ["file:///tmp/out/A%2017_03-05-2025_page_1.jpg", "file:///tmp/out/A%2017_03-05-2025_page_2.jpg"])
            compare(Rules.jpgPagePaths("/tmp/out", "A#1", 1), ["/tmp/out/A#1_page_1.jpg"])
            compare(Rules.jpgPagePaths("file:///tmp", "B", 0), [])
            compare(Rules.fileName("file:///tmp/out/A%2017_page_1.jpg"), "A 17_page_1.jpg")
            compare(Rules.fileName("/tmp/a%20b.jpg"), "a%20b.jpg")
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: wizardCase
        name: "PDFMainPopUp"
        when: windowShown

        property var groups: null

        function find(item, name) {
            return Utils.deepFind(item, name)
        }

        function twoEyes() {
            return { "g1": { "nRightTests": 2, "nLeftTests": 3,
                             "rightResults": list([result("14/03/2025 10:20"), result("14/03/2025 10:22")]),
                             "leftResults": list([result("14/03/2025 10:21"), result("14/03/2025 10:23"),
                                                  result("14/03/2025 10:25", { "measureMode": 2 })]) } }
        }

        function makeWizard(properties) {
            const component = Qt.createComponent("qrc:/components/PDFReport/PDFMainPopUp.qml")
            compare(component.status, Component.Ready, component.errorString())
            const wizard = createTemporaryObject(component, root, Object.assign({
                "width": 420, "height": 700, "studyId": "A17", "patientId": 3, "serialNumber": "K100",
                "resultsGrouped": twoEyes(), "subjectiveRefraction": subjective({ "OD": "-", "OS": "-" },
                                                                                  { "OD": "-", "OS": "-" },
                                                                                  { "OD": "-", "OS": "-" }),
                "pdfReportSavedStatus": false, "configStoreName": "Store", "configStoreAddress": "Street 1",
                "configStoreLogoDir": "", "configVisualExamHandle1": 1.0, "configVisualExamHandle2": 1.0,
                "configCustomMessage": "", "configCustomMessageCheck": 0, "saveStatusPdfReport": false,
                "pdfFinished": false }, properties || {}))
            verify(wizard !== null)
            return wizard
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, wizardCase, { "target": target, "signalName": signalName })
        }

        function current(wizard) {
            return wizard.stackView.currentItem
        }

        function clickIn(item, name) {
            const target = name ? find(item, name) : item
            verify(target !== null, "no " + name)
            mouseClick(target)
        }

        function init() {
            HvLanguage.updateLanguage("EN")
            ViewportStore.platformOs = "windows"
            ViewportStore.reportChoices = ({})
            MainController.clearCalls()
            MainController.existingFileList = []
            MainController.reportPages = 3
            MainController.nextPdfJobId = 7
        }

        function cleanup() {
            ViewportStore.platformOs = Qt.platform.os
        }

        // Rows, first ticks, the screen announced and the settings asked for on opening.
        function test_opening() {
            const host = createTemporaryObject(hostComponent, root, { "groups": twoEyes() })
            const wizard = host.wizard
            compare(host.reads, 1)
            compare(host.screens, [2, 2])
            compare(wizard.rightTestsSelection.count, 2)
            compare(wizard.leftTestsSelection.count, 3)
            compare(wizard.rightTestsSelection.get(0).text, "Test 2/2\n14/03/2025 10:20")
            compare(wizard.rightTestsSelection.get(1).text, "Test 1/2\n14/03/2025 10:22")
            compare(wizard.leftTestsSelection.get(2).text, "Test 1/3\n14/03/2025 10:25")
            compare([0, 1].map(i => wizard.rightTestsSelection.get(i).checked), [true, false])
            compare([0, 1, 2].map(i => wizard.leftTestsSelection.get(i).checked), [true, false, false])
            compare(wizard.stackView.depth, 2)
            verify(current(wizard).isMeasurementsSelectionPage)
            compare(find(current(wizard), "nextBtn").opacity, 1)
            const labels = Utils.deepFindAll(find(current(wizard), "odColumn"), "rowLabel")
            compare(labels[0].text, "Test 2/2\n14/03/2025")
        }

        // Groups follow each other; the numbering starts again in each, one first tick per eye.
        function test_twoGroups() {
            const groups = twoEyes()
            groups["g2"] = { "nRightTests": 1, "nLeftTests": 0, "rightResults": list([result("15/03/2025 09:00")]),
                             "leftResults": list([]) }
            const wizard = makeWizard({ "resultsGrouped": groups })
            compare(wizard.rightTestsSelection.count, 3)
            compare(wizard.rightTestsSelection.get(2).text, "Test 1/1\n15/03/2025 09:00")
            compare([0, 1, 2].map(i => wizard.rightTestsSelection.get(i).checked), [true, false, false])
        }

        // A record the copy refused (marked on the device page) is offered to no report: the
        // wizard lists the copied results only, numbered among themselves, and an eye of refused
        // records only has none.
        function test_refusedRecordsNotOffered() {
            const groups = { "g1": { "nRightTests": 3, "nLeftTests": 1,
                                     "rightResults": list([result("14/03/2025 10:20"),
                                                           result("31/02/2026 10:21", { "notCopied": true, "s": -9.75 }),
                                                           result("14/03/2025 10:22")]),
                                     "leftResults": list([result("31/02/2026 10:23", { "notCopied": true })]) } }
            const wizard = makeWizard({ "resultsGrouped": groups })
            compare(wizard.rightTestsSelection.count, 2)
            compare(wizard.rightTestsSelection.get(0).text, "Test 2/2\n14/03/2025 10:20")
            compare(wizard.rightTestsSelection.get(1).text, "Test 1/2\n14/03/2025 10:22")
            compare(wizard.leftTestsSelection.count, 0)
            for (let i = 0; i < wizard.rightResults.count; ++i)
                verify(wizard.rightResults.get(i).notCopied !== true, JSON.stringify(wizard.rightResults.get(i)))
            compare(Rules.candidateRows(groups.g1.rightResults).map(r => r.dateTime),
                    ["14/03/2025 10:20", "14/03/2025 10:22"])
            compare(Rules.candidateRows(groups.g1.rightResults, 2).length, 1)
            compare(Rules.candidateRows(null), [])
        }

        // Next: the last ticked row of each eye; no subjective step without a usable refraction.
        function test_nextWithoutSubjective() {
            const wizard = makeWizard()
            const step = current(wizard)
            const osRows = find(step, "osColumn").list
            // Tick OD row 2, untick OS.
            wizard.rightTestsSelection.setProperty(0, "checked", false)
            wizard.rightTestsSelection.setProperty(1, "checked", true)
            step.toggleRow(wizard.leftTestsSelection, 0)
            compare(step.osSelected, false)
            clickIn(step, "nextBtn")
            compare(wizard.stackView.indexScreen, 1)
            compare(wizard.__odSelection, 2)
            compare(wizard.__osSelection, 0)
            compare(wizard.__useSubjRefr, false)
            const sections = current(wizard)
            verify(sections.isCustomizationScreenPage)
            compare(sections.odSelection, 2)
            compare(sections.selectedResultOD.dateTime, "14/03/2025 10:22")
            compare(Object.keys(sections.selectedResultOS).length, 0)
        }

        // The Next gate: shut while no row of either eye is ticked.
        function test_nextGate() {
            const wizard = makeWizard()
            const step = current(wizard)
            step.toggleRow(wizard.rightTestsSelection, 0)
            step.toggleRow(wizard.leftTestsSelection, 0)
            const next = find(step, "nextBtn")
            compare(next.opacity, 0.6)
            const screens = spy(wizard, "changeScreen")
            mouseClick(next)
            compare(screens.count, 0)
            // Clicking an unticked row moves the eye's tick there.
            step.toggleRow(wizard.leftTestsSelection, 2)
            compare([0, 1, 2].map(i => wizard.leftTestsSelection.get(i).checked), [false, false, true])
            compare(next.opacity, 1)
            step.toggleRow(wizard.leftTestsSelection, 1)
            compare([0, 1, 2].map(i => wizard.leftTestsSelection.get(i).checked), [false, true, false])
            mouseClick(next)
            compare(wizard.__osSelection, 2)
            compare(wizard.__odSelection, 0)
        }

        function test_rowClicksThroughTheBox() {
            const wizard = makeWizard()
            const step = current(wizard)
            const rows = Utils.deepFindAll(find(step, "odColumn"), "rowCheckBox")
            compare(rows.length, 2)
            mouseClick(rows[1])
            compare([0, 1].map(i => wizard.rightTestsSelection.get(i).checked), [false, true])
            mouseClick(rows[1])
            compare([0, 1].map(i => wizard.rightTestsSelection.get(i).checked), [false, false])
            compare(step.odSelected, false)
        }

        // The question comes only for an eye that has both a chosen measurement and an entered
        // subjective sphere; an empty form field is no entry.
        function test_subjectiveAskedForTheChosenEye_data() {
            return [
                { tag: "left entered, right chosen", sphere: { "OD": "-", "OS": "-1.00" }, od: true, os: false,
                  asked: false },
                { tag: "left entered, left chosen", sphere: { "OD": "-", "OS": "-1.00" }, od: false, os: true,
                  asked: true },
                { tag: "empty fields, both chosen", sphere: { "OD": "", "OS": "" }, od: true, os: true, asked: false }
            ]
        }

        function test_subjectiveAskedForTheChosenEye(data) {
            const wizard = makeWizard({ "subjectiveRefraction": subjective(data.sphere, { "OD": "", "OS": "" },
                                                                           { "OD": "", "OS": "" }) })
            const step = current(wizard)
            if (!data.od)
                step.toggleRow(wizard.rightTestsSelection, 0)
            if (!data.os)
                step.toggleRow(wizard.leftTestsSelection, 0)
            clickIn(step, "nextBtn")
            compare(wizard.stackView.indexScreen, data.asked ? 0 : 1)
            compare(wizard.__useSubjRefr, false)
        }

        // Yes and No set the refraction choice; screening is not offered with the subjective one.
        function test_subjectiveStep_data() {
            return [{ tag: "yes", button: "yesBtn", subj: true }, { tag: "no", button: "noBtn", subj: false }]
        }

        function test_subjectiveStep(data) {
            const wizard = makeWizard({ "screeningEnabled": true,
                                        "subjectiveRefraction": subjective({ "OD": "-1.00", "OS": "-" },
                                                                           { "OD": "0.00", "OS": "-" },
                                                                           { "OD": "-", "OS": "-" }) })
            verify(wizard.__subjRefrAvailable)
            clickIn(current(wizard), "nextBtn")
            compare(wizard.stackView.indexScreen, 0)
            clickIn(current(wizard), data.button)
            compare(wizard.stackView.indexScreen, 1)
            compare(wizard.__useSubjRefr, data.subj)
            compare(wizard.componentList.get(6).valid, !data.subj)
            compare(wizard.componentList.get(6).checked, !data.subj)
            // Back: the subjective step again, then the measurements; a back there changes nothing.
            wizard.userBackButton = true
            wizard.userBackButton = false
            compare(wizard.stackView.indexScreen, 0)
            wizard.userBackButton = true
            wizard.userBackButton = false
            compare(wizard.stackView.indexScreen, 2)
            const depth = wizard.stackView.depth
            wizard.userBackButton = true
            wizard.userBackButton = false
            compare(wizard.stackView.depth, depth)
            compare(wizard.stackView.indexScreen, 2)
        }

        function sectionsOf(wizard, properties) {
            clickIn(current(wizard), "nextBtn")
            const sections = current(wizard)
            verify(sections.isCustomizationScreenPage)
            sections.__now = () => new Date(2025, 2, 5, 23, 59)
            return sections
        }

        // Refraction stays ticked; other rows toggle; invalid rows ignore clicks; the settings
        // screen keeps the ticks; a language change resets them.
        function test_sectionRows() {
            const wizard = makeWizard({ "studyId": "-" })
            const sections = sectionsOf(wizard)
            const boxes = Utils.deepFindAll(find(sections, "sectionsList"), "selectionCheckBox")
            compare(boxes.length, 7)
            compare(wizard.componentList.get(0).valid, false)
            mouseClick(boxes[0])
            compare(wizard.componentList.get(0).checked, false)
            mouseClick(boxes[1])
            mouseClick(boxes[1])
            compare(wizard.componentList.get(1).checked, true)
            mouseClick(boxes[2])
            compare(wizard.componentList.get(2).checked, false)
            const labels = Utils.deepFindAll(find(sections, "sectionsList"), "sectionLabel")
            compare(labels[5].text, "Zernike coefficients")
            // To the settings and back: a new sections step with the same ticks.
            const screens = spy(wizard, "changeScreen")
            clickIn(sections, "settingsButton")
            compare(wizard.stackView.indexScreen, 3)
            const settings = current(wizard)
            verify(settings.isSettingsScreenPage)
            compare(settings.configStoreName, "Store")
            settings.goBack()
            compare(wizard.stackView.indexScreen, 1)
            verify(current(wizard) !== sections)
            compare(wizard.componentList.get(2).checked, false)
            compare(screens.signalArguments.map(a => a[0]), [3, 1])
            // Back shows the settings screen again.
            wizard.userBackButton = true
            wizard.userBackButton = false
            compare(wizard.stackView.indexScreen, 3)
            HvLanguage.updateLanguage("DE")
            HvLanguage.updateLanguage("EN")
            compare(wizard.componentList.get(2).checked, true)
        }

        // Generate stays shut without a section; the formats keep one ticked; DICOM's contents.
        function test_formatsAndGate() {
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            for (let i = 0; i < 7; ++i)
                wizard.componentList.setProperty(i, "checked", false)
            const generate = find(sections, "generateBtn")
            compare(generate.opacity, 0.6)
            mouseClick(generate)
            compare(MainController.calls.filter(c => c.startsWith("reportPageCount")).length, 0)
            wizard.componentList.setProperty(1, "checked", true)
            compare(generate.opacity, 1)

            const pdf = sections.pdfCheckBox, jpg = sections.jpgCheckBox, dicom = sections.dicomCheckBox
            pdf.clicked()
            verify(pdf.checked)
            dicom.clicked()
            verify(find(sections, "pdfDicomCheckBox").visible)
            verify(sections.pdfDicomCheckBox.checked)
            sections.jpgDicomCheckBox.clicked()
            verify(sections.jpgDicomCheckBox.checked && !sections.pdfDicomCheckBox.checked)
            sections.jpgDicomCheckBox.clicked()
            verify(sections.jpgDicomCheckBox.checked && !sections.pdfDicomCheckBox.checked)
            pdf.clicked()
            verify(!pdf.checked)
            // DICOM alone cannot go; ticking it again starts with PDF contents.
            dicom.clicked()
            verify(dicom.checked)
            verify(sections.pdfDicomCheckBox.checked && !sections.jpgDicomCheckBox.checked)
            jpg.clicked()
            dicom.clicked()
            verify(!dicom.checked)
            sections.pdfDicomCheckBox.clicked()
            verify(!sections.pdfDicomCheckBox.checked)
        }

        function dialog(sections, name) {
            const d = find(sections, name)
            verify(d !== null, "no " + name)
            return d
        }

        // The file or folder the user picked in the controller's dialog that `d` opened.
        function acceptFile(d, url) {
            verify(d.opened)
            verify(MainController.lastFileChoice.title !== "", "a dialog without a title")
            MainController.answerFileChoice(url)
            verify(!d.opened)
        }

        function acceptFolder(d, url) {
            compare(MainController.lastFileChoice.mode, "folder")
            acceptFile(d, url)
        }

        function setFormats(sections, pdf, jpg, dicom, jpgInDicom) {
            if (jpg !== sections.jpgCheckBox.checked)
                sections.jpgCheckBox.clicked()
            if (dicom !== sections.dicomCheckBox.checked)
                sections.dicomCheckBox.clicked()
            if (pdf !== sections.pdfCheckBox.checked)
                sections.pdfCheckBox.clicked()
            if (jpgInDicom)
                sections.jpgDicomCheckBox.clicked()
        }

        // Every chain accepted to its end: the request's paths, empty for what was not asked for.
        function test_chains_data() {
            return [
                { tag: "windows all", os: "windows", f: [1, 1, 1, 0], steps: ["pdf", "folder", "dicom"],
                  pdf: "file:///out/p.pdf", jpgs: 3, dicom: "file:///out/r.dcm", page3: "p_page_3.jpg" },
                { tag: "windows DICOM with JPG", os: "windows", f: [0, 0, 1, 1], steps: ["dicom"], pdf: "", jpgs: 0,
                  dicom: "file:///out/r.dcm" },
                { tag: "windows JPG", os: "windows", f: [0, 1, 0, 0], steps: ["folder"], pdf: "", jpgs: 3, dicom: "",
                  page3: "A17_03-05-2025_page_3.jpg" },
                { tag: "macOS JPG", os: "osx", f: [0, 1, 0, 0], steps: ["pdf", "folder"], pdf: "", jpgs: 3, dicom: "",
                  page3: "A17_03-05-2025_page_3.jpg" },
                { tag: "macOS PDF and DICOM", os: "osx", f: [1, 0, 1, 0], steps: ["pdf", "dicom"],
                  pdf: "file:///out/p.pdf", jpgs: 0, dicom: "file:///out/r.dcm" },
                { tag: "android JPG and DICOM", os: "android", f: [0, 1, 1, 0], steps: ["pdf", "page", "page", "page",
                                                                                       "dicom"],
                  pdf: "", jpgs: 3, dicom: "content://d/r.dcm" }
            ]
        }

        function test_chains(data) {
            ViewportStore.platformOs = data.os
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, !!data.f[0], !!data.f[1], !!data.f[2], !!data.f[3])
            clickIn(sections, "generateBtn")
            const proposals = []
            for (const step of data.steps) {
                compare(requests.count, 0)
                if (step === "pdf") {
                    const d = dialog(sections, "pdfSaveDialog")
                    proposals.push(MainController.lastFileChoice.name)
                    compare(MainController.lastFileChoice.folder, sections.__startFolder)
                    acceptFile(d, data.os === "android" ? "content://d/p.pdf" : "file:///out/p.pdf")
                } else if (step === "folder") {
                    acceptFolder(dialog(sections, "jpgFolderDialog"), "file:///out/my%20dir")
                } else if (step === "page") {
                    const d = sections.__pageDialog
                    verify(d !== null)
                    proposals.push(MainController.lastFileChoice.name)
                    acceptFile(d, "content://d/page" + d.pageIndex + ".jpg")
                } else {
                    const d = dialog(sections, "dicomSaveDialog")
                    proposals.push(MainController.lastFileChoice.name)
                    acceptFile(d, data.dicom)
                }
            }
            compare(requests.count, 1)
            const a = requests.signalArguments[0][0]
            compare(a.odSelection, 1)
            compare(a.osSelection, 1)
            compare(a.useSubjRefr, false)
            compare(a.sections, Rules.sectionChoice(wizard.componentList))
            compare(Object.keys(a.sections), Rules.sectionKeys)
            compare(a.pdfPath, data.pdf)
            compare(a.jpgPaths.length, data.jpgs)
            if (data.jpgs > 0 && data.os !== "android")
                compare(a.jpgPaths[2], "file:///out/my%20dir/" + encodeURIComponent(data.page3))
            if (data.os === "android")
                compare(a.jpgPaths, ["content://d/page1.jpg", "content://d/page2.jpg", "content://d/page3.jpg"])
            compare(a.dicomPath, data.dicom)
            compare([a.needPDF, a.needJPG, a.needDicom, a.dicomWithPDF, a.dicomWithJPG],
                    [!!data.f[0], !!data.f[1], !!data.f[2], !data.f[3] && !!data.f[2], !!data.f[3]])
            for (const name of proposals)
                verify(name.indexOf("A17_03-05-2025") === 0, name)
            compare(wizard.stackView.indexScreen, 4)
        }

        // Fault: the dialogs' file types read "PDF files (*.pdf)" in every language. The words
        // come from the language, the patterns stay the dialog's own.
        function test_dialogFiltersInTheLanguage() {
            HvLanguage.updateLanguage("ES")
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            setFormats(sections, true, false, true, false)
            clickIn(sections, "generateBtn")
            const pdf = dialog(sections, "pdfSaveDialog")
            compare(MainController.lastFileChoice.filters, ["Archivos PDF (*.pdf)"])
            acceptFile(pdf, "file:///out/p.pdf")
            dialog(sections, "dicomSaveDialog")
            compare(MainController.lastFileChoice.filters, ["Archivos DICOM (*.dcm)"])
            HvLanguage.updateLanguage("EN")
        }

        function test_nameFilter() {
            compare(FileChoiceRules.nameFilter("PDF files", "*.pdf"), "PDF files (*.pdf)")
            compare(FileChoiceRules.nameFilter("画像", "*.png *.jpg"), "画像 (*.png *.jpg)")
            // Brackets in the words would change the patterns the dialog reads.
            compare(FileChoiceRules.nameFilter("Files (*.exe) ", "*.pdf"), "Files *.exe (*.pdf)")
            compare(FileChoiceRules.nameFilter(undefined, "*"), "(*)")
        }

        // A cancel at any dialog ends the chain unsent; the next click asks everything again.
        function test_cancelAtEachDialog_data() {
            return [
                { tag: "windows pdf", os: "windows", at: 0 }, { tag: "windows folder", os: "windows", at: 1 },
                { tag: "windows dicom", os: "windows", at: 2 },
                { tag: "osx pdf", os: "osx", at: 0 }, { tag: "osx folder", os: "osx", at: 1 },
                { tag: "osx dicom", os: "osx", at: 2 },
                { tag: "android pdf", os: "android", at: 0 }, { tag: "android page 2", os: "android", at: 2 },
                { tag: "android dicom", os: "android", at: 4 }
            ]
        }

        function test_cancelAtEachDialog(data) {
            ViewportStore.platformOs = data.os
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, true, true, true, false)
            const steps = data.os === "android" ? ["pdf", "page", "page", "page", "dicom"] : ["pdf", "folder", "dicom"]
            for (let round = 0; round < 2; ++round) {
                clickIn(sections, "generateBtn")
                for (let i = 0; i < steps.length; ++i) {
                    const d = steps[i] === "pdf" ? dialog(sections, "pdfSaveDialog")
                                                 : steps[i] === "folder" ? dialog(sections, "jpgFolderDialog")
                                                                         : steps[i] === "page" ? sections.__pageDialog
                                                                                               : dialog(sections, "dicomSaveDialog")
                    verify(d !== null)
                    if (round === 0 && i === data.at) {
                        d.reject()
                        break
                    }
                    if (steps[i] === "folder")
                        acceptFolder(d, "file:///out")
                    else
                        acceptFile(d, "file:///out/f" + i)
                }
                compare(requests.count, round)
                if (round === 0) {
                    verify(sections.__pageDialog === null)
                    compare(wizard.stackView.indexScreen, 1)
                }
            }
            compare(requests.count, 1)
            // The dialog's answer as it came (the dialog itself adds a missing suffix).
            compare(requests.signalArguments[0][0].pdfPath, "file:///out/f0")
        }

        // A name the disk does not take is said before anything is sent, and the proposal for a
        // very long ID fits.
        function test_nameTooLongIsSaid() {
            const wizard = makeWizard({ "studyId": "." + "Z".repeat(299) })
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, true, false, true, false)
            clickIn(sections, "generateBtn")
            const proposed = MainController.lastFileChoice.name
            compare(MainController.lastFileChoice.nameTooLongText, HvLanguage.translatedText.Messages.FileNameTooLongMsg)
            verify(proposed.startsWith("_ZZZ"), proposed)
            verify(Rules.utf8Length(proposed) <= 255, String(Rules.utf8Length(proposed)))
            acceptFile(dialog(sections, "pdfSaveDialog"), "file:///out/" + proposed)
            acceptFile(dialog(sections, "dicomSaveDialog"), "file:///out/" + "Q".repeat(300) + ".dcm")
            const msg = find(sections, "nameRefusedMsg")
            tryCompare(msg, "opened", true)
            compare(msg.primaryInfo, HvLanguage.translatedText.Messages.FileNameTooLongMsg)
            verify(msg.primaryInfo !== "")
            compare(msg.secondaryInfo, "Q".repeat(40) + "…" + "Q".repeat(12) + ".dcm")
            compare(requests.count, 0)
            msg.okButtonClicked()
            tryCompare(msg, "opened", false)
            compare(requests.count, 0)
            // The next click asks again from the start.
            clickIn(sections, "generateBtn")
            verify(dialog(sections, "pdfSaveDialog").opened)
        }

        // Pages of an earlier report in the chosen folder: named, replaced on OK, kept on Cancel.
        function test_replaceConfirmation() {
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, false, true, false, false)
            MainController.existingFileList = ["file:///out/A17_03-05-2025_page_1.jpg",
                                               "file:///out/A17_03-05-2025_page_3.jpg"]
            for (const answer of ["cancel", "ok"]) {
                clickIn(sections, "generateBtn")
                acceptFolder(dialog(sections, "jpgFolderDialog"), "file:///out")
                const msg = find(sections, "replaceFilesMsg")
                tryCompare(msg, "opened", true)
                compare(msg.primaryInfo, "These files exist and will be replaced:")
                compare(msg.secondaryInfo, "A17_03-05-2025_page_1.jpg\nA17_03-05-2025_page_3.jpg")
                compare(requests.count, 0)
                if (answer === "cancel")
                    msg.cancelButtonClicked()
                else
                    msg.okButtonClicked()
                tryCompare(msg, "opened", false)
            }
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0].jpgPaths.length, 3)
            compare(MainController.calls.filter(c => c.startsWith("existingFiles(")).length, 2)
        }

        // An earlier PDF or DICOM file at the chosen place: the replace question names it before
        // anything is sent; Cancel keeps it, OK sends the request. The dialogs themselves do not ask.
        function test_replaceQuestionForPdfAndDicom_data() {
            return [
                { tag: "pdf", f: [1, 0, 0], existing: ["file:///out/p.pdf"], named: "p.pdf" },
                { tag: "dicom", f: [0, 0, 1], existing: ["file:///out/r.dcm"], named: "r.dcm" },
                { tag: "both", f: [1, 0, 1], existing: ["file:///out/p.pdf", "file:///out/r.dcm"],
                  named: "p.pdf\nr.dcm" },
                { tag: "none there", f: [1, 0, 1], existing: [], named: "" }
            ]
        }

        function test_replaceQuestionForPdfAndDicom(data) {
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, !!data.f[0], !!data.f[1], !!data.f[2], false)
            compare(dialog(sections, "pdfSaveDialog").request().confirmOverwrite, false)
            compare(dialog(sections, "dicomSaveDialog").request().confirmOverwrite, false)
            MainController.existingFileList = data.existing
            const msg = find(sections, "replaceFilesMsg")
            for (const answer of ["cancel", "ok"]) {
                clickIn(sections, "generateBtn")
                if (data.f[0])
                    acceptFile(dialog(sections, "pdfSaveDialog"), "file:///out/p.pdf")
                if (data.f[2])
                    acceptFile(dialog(sections, "dicomSaveDialog"), "file:///out/r.dcm")
                if (data.named === "") {
                    compare(msg.opened, false)
                    compare(requests.count, 1)
                    return
                }
                tryCompare(msg, "opened", true)
                compare(msg.primaryInfo, "These files exist and will be replaced:")
                compare(msg.secondaryInfo, data.named)
                compare(requests.count, 0)
                if (answer === "cancel")
                    msg.cancelButtonClicked()
                else
                    msg.okButtonClicked()
                tryCompare(msg, "opened", false)
            }
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0].pdfPath, data.f[0] ? "file:///out/p.pdf" : "")
            compare(requests.signalArguments[0][0].dicomPath, data.f[2] ? "file:///out/r.dcm" : "")
        }

        // A record without a patient proposes its files under the device number, as its pages
        // name it, not under the "-" that stands for no study ID.
        function test_proposedNameWithoutPatient_data() {
            return [
                { tag: "dash", study: "-", expected: "Device ID 0003_03-05-2025.pdf" },
                { tag: "empty", study: "", expected: "Device ID 0003_03-05-2025.pdf" },
                { tag: "patient", study: "A17", expected: "A17_03-05-2025.pdf" }
            ]
        }

        function test_proposedNameWithoutPatient(data) {
            const wizard = makeWizard({ "studyId": data.study })
            const sections = sectionsOf(wizard)
            setFormats(sections, true, false, false, false)
            clickIn(sections, "generateBtn")
            compare(MainController.lastFileChoice.name, data.expected)
            dialog(sections, "pdfSaveDialog").reject()
        }

        // The "Report settings" label beside the gear opens the settings as the gear does, on each
        // screen that shows the two.
        function test_settingsLabel_data() {
            return [{ tag: "measurements", screen: 2 }, { tag: "subjective", screen: 0 }, { tag: "sections", screen: 1 }]
        }

        function test_settingsLabel(data) {
            const wizard = makeWizard({ "subjectiveRefraction": subjective({ "OD": "-1.00", "OS": "-" },
                                                                           { "OD": "0.00", "OS": "-" },
                                                                           { "OD": "-", "OS": "-" }) })
            if (data.screen !== 2)
                clickIn(current(wizard), "nextBtn")
            if (data.screen === 1)
                clickIn(current(wizard), "noBtn")
            compare(wizard.stackView.indexScreen, data.screen)
            const label = find(current(wizard), "settingsLabelButton")
            verify(label !== null)
            mouseClick(label)
            compare(wizard.stackView.indexScreen, 3)
            verify(current(wizard).isSettingsScreenPage)
        }

        // The sections and formats of a report are those of the next one while the application
        // runs; a section the next record cannot show stays off without losing the earlier tick.
        function test_choicesKeptForTheNextReport() {
            const first = makeWizard()
            let sections = sectionsOf(first)
            compare(first.componentList.get(2).checked, true)
            mouseClick(Utils.deepFindAll(find(sections, "sectionsList"), "selectionCheckBox")[2])
            compare(first.componentList.get(2).checked, false)
            setFormats(sections, false, true, true, true)
            clickIn(sections, "generateBtn")
            acceptFolder(dialog(sections, "jpgFolderDialog"), "file:///out")
            acceptFile(dialog(sections, "dicomSaveDialog"), "file:///out/r.dcm")

            const next = makeWizard()
            sections = sectionsOf(next)
            compare(next.componentList.get(2).checked, false)
            compare(next.componentList.get(3).checked, true)
            compare(next.componentList.get(1).checked, true)
            compare([sections.pdfCheckBox.checked, sections.jpgCheckBox.checked, sections.dicomCheckBox.checked,
                     sections.pdfDicomCheckBox.checked, sections.jpgDicomCheckBox.checked],
                    [false, true, true, false, true])
        }

        // JPG pages go under the name the PDF was saved as.
        function test_pagesNamedAfterThePdf_data() {
            return [
                { tag: "a chosen name", pdf: "file:///out/Mrs%20Ann.pdf", page: "file:///pages/Mrs%20Ann_page_1.jpg" },
                { tag: "upper-case suffix", pdf: "file:///out/visit.PDF", page: "file:///pages/visit_page_1.jpg" }
            ]
        }

        function test_pagesNamedAfterThePdf(data) {
            const wizard = makeWizard()
            const sections = sectionsOf(wizard)
            const requests = spy(wizard, "generatePdfReport")
            setFormats(sections, true, true, false, false)
            clickIn(sections, "generateBtn")
            acceptFile(dialog(sections, "pdfSaveDialog"), data.pdf)
            acceptFolder(dialog(sections, "jpgFolderDialog"), "file:///pages")
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0].jpgPaths[0], data.page)
        }

        // The end of the job through the connected page's top bar: only its own job, ready or failed.
        function test_endThroughTheTopBar_data() {
            return [
                { tag: "ready", jobId: 7, ok: true, error: "", text: "Patient report is ready" },
                { tag: "failed", jobId: 7, ok: false, error: "[DICOM] Cannot write",
                  text: "The report could not be created." },
                { tag: "half written, German", jobId: 7, ok: false, language: "DE",
                  error: "[PDF] PDF file saved: /out/p.pdf\n[DICOM] The DICOM file could not be written: No eye measurement "
                         + "data available",
                  text: "Der Bericht wurde nur teilweise gespeichert.",
                  shown: "PDF-Datei gespeichert: /out/p.pdf\n"
                         + "Es wurde keine DICOM-Datei erstellt: Es gibt keine Augenmessung." },
                { tag: "refused", jobId: 0, ok: false,
                  error: "A report is already being created. Wait until it is ready, then try again.",
                  text: "The report could not be created." }
            ]
        }

        function test_endThroughTheTopBar(data) {
            HvLanguage.updateLanguage(data.language || "EN")
            const bar = topBarComponent.createObject(root)
            verify(bar !== null)
            MainController.nextPdfJobId = data.jobId
            const wizard = makeWizard({ "pdfFinished": Qt.binding(() => bar.menu.pdfFinished),
                                        "pdfSucceeded": Qt.binding(() => bar.menu.pdfSucceeded),
                                        "pdfError": Qt.binding(() => bar.menu.pdfError) })
            wizard.generatePdfReport.connect(bar.menu.generatePdfReport)
            bar.generatePdfReport.connect(choice => bar.reportStarted(Number(MainController.generatePdfReport(
                { "patient": {}, "sections": {}, "needPDF": true })) || 0))
            const closes = spy(wizard, "closeScreen")
            const sections = sectionsOf(wizard)
            clickIn(sections, "generateBtn")
            acceptFile(dialog(sections, "pdfSaveDialog"), "file:///out/p.pdf")
            if (data.jobId > 0) {
                compare(wizard.stackView.indexScreen, 4)
                // Cancel shows the sections again; the job goes on.
                clickIn(current(wizard), "cancelBtn")
                compare(wizard.stackView.indexScreen, 1)
                MainController.pdfReportFinished(5, true, "") // another page's job
                compare(wizard.stackView.indexScreen, 1)
                MainController.pdfReportFinished(data.jobId, data.ok, data.error)
            }
            compare(wizard.stackView.indexScreen, 5)
            const end = current(wizard)
            compare(find(end, "readyText").text, data.text)
            compare(find(end, "errorText").visible, data.error !== "")
            compare(find(end, "errorText").text, data.shown !== undefined ? data.shown : data.error)
            // Back changes nothing.
            wizard.userBackButton = true
            compare(wizard.stackView.indexScreen, 5)
            clickIn(end, "okBtn")
            if (data.ok) {
                // OK closes the finished wizard.
                compare(wizard.stackView.depth, 1)
                compare(closes.count, 1)
            } else {
                // OK after a failure goes back to the last step with the choices made.
                compare(closes.count, 0)
                compare(wizard.stackView.indexScreen, 1)
                verify(current(wizard).isCustomizationScreenPage === true)
                compare(find(current(wizard), "pdfCheckBox").checked, true)
            }
            bar.destroy()
        }

        // Cancel on the loading screen says that the report goes on; a second Generate meanwhile
        // is refused with that reason before any save dialog opens (a file chosen there would have
        // no report to go to once the first one ends), and the first report's outcome still ends
        // the wizard.
        function test_secondGenerateWhileAReportRuns() {
            const bar = topBarComponent.createObject(root)
            verify(bar !== null)
            const wizard = makeWizard({ "pdfFinished": Qt.binding(() => bar.menu.pdfFinished),
                                        "pdfSucceeded": Qt.binding(() => bar.menu.pdfSucceeded),
                                        "pdfError": Qt.binding(() => bar.menu.pdfError) })
            wizard.generatePdfReport.connect(bar.menu.generatePdfReport)
            bar.generatePdfReport.connect(choice => bar.reportStarted(Number(MainController.generatePdfReport(
                { "patient": {}, "sections": {}, "needPDF": true })) || 0))
            const sections = sectionsOf(wizard)
            MainController.nextPdfJobId = 7
            clickIn(sections, "generateBtn")
            acceptFile(dialog(sections, "pdfSaveDialog"), "file:///out/p.pdf")
            compare(wizard.stackView.indexScreen, 4)
            const hint = find(current(wizard), "cancelHintText")
            verify(hint.visible)
            compare(hint.text, "Cancel only hides this progress: the report is still created, and shown here when it is ready.")
            clickIn(current(wizard), "cancelBtn")
            compare(wizard.stackView.indexScreen, 1)
            const again = current(wizard)
            const requests = spy(bar, "generatePdfReport")
            clickIn(again, "generateBtn")
            verify(!dialog(again, "pdfSaveDialog").visible)
            compare(requests.count, 0)
            compare(wizard.stackView.indexScreen, 5)
            compare(find(current(wizard), "readyText").text, "The report could not be created.")
            compare(find(current(wizard), "errorText").text,
                    "A report is already being created. Wait until it is ready, then try again.")
            MainController.pdfReportFinished(7, true, "")
            compare(wizard.stackView.indexScreen, 5)
            compare(find(current(wizard), "readyText").text, "Patient report is ready")
            verify(!find(current(wizard), "errorText").visible)
            bar.destroy()
        }
    }

    ListModel { id: langOptions }

    Component {
        id: hostComponent
        Item {
            id: host
            property var groups: null
            property var screens: []
            property int reads: 0
            property alias wizard: popUp
            width: 420
            height: 700
            Report.PDFMainPopUp {
                id: popUp
                anchors.fill: parent
                studyId: "A17"
                patientId: 3
                serialNumber: "K100"
                resultsGrouped: host.groups
                subjectiveRefraction: emptySubjective
                pdfReportSavedStatus: false
                configStoreName: ""
                configStoreAddress: ""
                configStoreLogoDir: ""
                configVisualExamHandle1: 1.0
                configVisualExamHandle2: 1.0
                configCustomMessage: ""
                configCustomMessageCheck: 0
                saveStatusPdfReport: false
                pdfFinished: false
                onChangeScreen: index => host.screens = host.screens.concat([index])
                onReadSettings: ++host.reads
            }
        }
    }

    ListModel {
        id: emptySubjective
        Component.onCompleted: {
            for (let i = 0; i < 8; ++i)
                append({ "OD": "-", "OS": "-" })
        }
    }

    ListModel { id: noRows }

    Component {
        id: topBarComponent
        Connected.TopNavBarConnected {
            patientId: 3
            deviceName: "Bench"
            serialNumber: "K100"
            batteryLevelPercentage: 50
            chargingState: false
            studyId: "A17"
            headerSelected: "Results"
            resultsGrouped: ({})
            configStoreName: ""
            configStoreAddress: ""
            configStoreLogoDir: ""
            configVisualExamHandle1: 1.0
            configVisualExamHandle2: 1.0
            configCustomMessage: ""
            configCustomMessageCheck: 0
            saveStatusPdfReport: false
            subjectiveRefraction: noRows
            currentGlasses: noRows
            displayOptions: DisplayOptions {
                diopterPrecision: 0; axisPrecision: 0; cylinderNotation: 0; eyeNotation: 0; keratometryUnit: 0
                keratometryIndex: 3; matchCurrentDevice: 0; vaNotation: 0
            }
            deviceModel: 0
            language: "EN"
            languageOptions: langOptions
        }
    }
}
