import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/Messages"
import "qrc:/components/HamburgerMenu"
import "qrc:/components/HamburgerMenu/MenuRules.js" as Rules
import "ShellTestUtils.js" as Utils

// The top-bar menu against the fake controller, with the report wizard and the screening
// settings it pushes: entries and heights by host page, the report checks, the back hand-over,
// the confirmation pages, the message blocks, the language and data protection pages, and the
// routes of every top bar's menu to the controller.
Item {
    id: root
    width: 1200
    height: 900

    readonly property var names: ["English", "Español", "Nederlands", "Français", "Deutsch", "Italiano", "Norsk",
                                  "Português", "Svenska", "中文 (简体)", "中文 (繁體)", "日本語", "العربية", "Polski",
                                  "Ελληνικά", "Türkçe", "Dansk"]

    // Every language validated except Japanese (11) and Turkish (15).
    // The TestCase running now: the shared helpers below use its checks.
    property var currentCase: null

    ListModel { id: langRows }
    ListModel { id: emptyOptions }

    Component.onCompleted: {
        for (let i = 0; i < names.length; ++i)
            langRows.append({ "value": names[i], "valid": i !== 11 && i !== 15 })
    }

    // The page below the top bar: it counts the clicks that reach it.
    MouseArea {
        id: pageBelow
        property int clicks: 0
        anchors.fill: parent
        onClicked: clicks++
    }

    Item {
        id: host
        width: 400
        height: 80
    }

    Component {
        id: menuComponent
        HamburgerMenu {
            width: 400
            height: 80
            languageOptions: langRows
            displayOptions: MainController.displayOptions
        }
    }

    Component {
        id: optionsComponent
        DisplayOptions {}
    }

    Component {
        id: listComponent
        ListModel {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function find(item, name) {
        return Utils.deepFind(item, name)
    }

    function spy(target, signalName) {
        return currentCase.createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
    }

    function model(rows) {
        const m = currentCase.createTemporaryObject(listComponent, root)
        for (const row of rows)
            m.append(row)
        return m
    }

    // Eight rows of current glasses: "-" everywhere but the values given as { row: [OD, OS] }.
    function glasses(values) {
        const rows = []
        for (let i = 0; i < 8; ++i) {
            const v = values && values[i] !== undefined ? values[i] : ["-", "-"]
            rows.push({ "OD": v[0], "OS": v[1], "Bino": "-" })
        }
        return model(rows)
    }

    function group(rightModes, leftModes) {
        const rows = modes => modes.map(m => m === null ? { "dateTime": "2025-01-01 10:00" }
                                                        : { "dateTime": "2025-01-01 10:00", "measureMode": m })
        return { "rightResults": model(rows(rightModes)), "leftResults": model(rows(leftModes)),
                 "nRightTests": rightModes.length, "nLeftTests": leftModes.length }
    }

    // The group with every row marked as a record the copy refused.
    function refused(g) {
        for (const rows of [g.rightResults, g.leftResults]) {
            for (let i = 0; i < rows.count; ++i)
                rows.setProperty(i, "notCopied", true)
        }
        return g
    }

    readonly property var displayOptionNames: ["diopterPrecision", "axisPrecision", "cylinderNotation", "eyeNotation",
                                               "keratometryUnit", "keratometryIndex", "matchCurrentDevice", "vaNotation"]

    // A menu; the display options among `props` go to display options of its own.
    function createMenu(props) {
        const all = { "language": "EN", "page": ENUMS.PATIENT_PAGE, "displayOptions": MainController.displayOptions }
        const shown = { "matchCurrentDevice": 0 }
        for (const key in props || {}) {
            if (displayOptionNames.indexOf(key) >= 0)
                shown[key] = props[key]
            else
                all[key] = props[key]
        }
        const m = currentCase.createTemporaryObject(menuComponent, host, all)
        currentCase.verify(m !== null)
        m.displayOptions = optionsComponent.createObject(m, shown)
        return m
    }

    function openMenu(m) {
        currentCase.mouseClick(find(m, "menuButton"))
        currentCase.verify(m.paneOpen)
        // The entry list is laid out once the pane shows.
        currentCase.waitForRendering(m)
    }

    function settle(m) {
        currentCase.tryCompare(m.stackView, "busy", false)
    }

    function entry(m, name) {
        const e = find(m.stackView.get(0), name)
        currentCase.verify(e !== null, "no entry " + name)
        return e
    }

    function clickEntry(m, name) {
        currentCase.mouseClick(entry(m, name))
    }

    function topPage(m) {
        return m.stackView.currentItem
    }

    function backVisible(m) {
        return find(m, "backBtnPaneContainer").visible
    }

    function clickBack(m) {
        currentCase.mouseClick(find(m, "menuBackBtn"))
    }

    TestCase {
        id: menuCase
        name: "Menu"
        when: windowShown

        function init() {
            root.currentCase = menuCase
            HvLanguage.updateLanguage("EN")
            ViewportStore.updateScreenType(1200, 900)
            MainController.clearCalls()
            if (!TestSupport.restoreScreening())
                throw new Error("the fixture guidelines did not load")
        }

        function test_entriesAndHeights_data() {
            const all = ["pdfReportEntry", "exportToTextEntry", "deleteRecordEntry", "exportAllEntry", "deleteAllEntry",
                         "unitDisplayOptionsEntry", "dataProtectionPageEntry", "signOutEntry", "languageEntry", "screeningEntry"]
            const pick = flags => all.filter((n, i) => flags[i] === "1")
            return [
                { tag: "patient", page: ENUMS.PATIENT_PAGE, shown: pick("1110010111"), height: 410 },
                { tag: "records", page: ENUMS.RECORDS_PAGE, shown: pick("0001110111"), height: 355 },
                { tag: "connected", page: ENUMS.CONNECTED_PAGE, shown: pick("1100000111"), height: 290 },
                { tag: "not connected", page: ENUMS.NOT_CONNECTED_PAGE, shown: pick("0000000110"), height: 120 },
                { tag: "detailed", page: ENUMS.DETAILED_RESULTS_PAGE, shown: pick("0000010110"), height: 180 },
                { tag: "support", page: ENUMS.SUPPORT_PAGE, shown: pick("0000000110"), height: 120 },
                { tag: "login", page: ENUMS.LOGIN_PAGE, shown: pick("0000000010"), height: 60 },
                { tag: "screening results", page: ENUMS.SCREENING_RESULTS_PAGE, shown: pick("0000000111"), height: 180 },
                { tag: "0", page: 0, shown: pick("0000000110"), height: 300 },
            ]
        }

        function test_entriesAndHeights(data) {
            const m = createMenu({ "page": data.page })
            verify(m.placeholder === undefined)
            const pane = find(m, "moreOptionsPane")
            verify(!pane.visible)
            verify(!find(m, "rightCornersRect").visible)
            openMenu(m)
            waitForRendering(m)
            const list = m.stackView.get(0)
            verify(list.isInitialPage)
            const shown = []
            let last = null
            for (let i = 0; i < list.children.length; ++i) {
                const e = list.children[i]
                if (e.visible) {
                    last = e
                    shown.push(e.objectName)
                    compare(e.height, 50)
                    compare(e.width, m.stackView.width)
                }
            }
            compare(shown, data.shown)
            // Hidden entries take no room: 50 px rows 10 apart.
            compare(last.y + last.height, shown.length * 60 - 10)
            compare(m.stackView.height, data.height)
            compare(pane.height, data.height + 110)
            compare(pane.width, 360)
            compare(pane.x + pane.width, m.width)
            const button = find(m, "buttonRectangle")
            compare(pane.y, button.y - 10)
            compare(button.x + button.width, m.width - 20)
            const strip = find(m, "rightCornersRect")
            verify(strip.visible)
            compare(strip.width, 20)
            compare(strip.height, pane.height)
            verify(!backVisible(m))
            mouseClick(find(m, "menuButton"))
            verify(!m.paneOpen)
        }

        function test_paneTakesThePointer() {
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE })
            openMenu(m)
            pageBelow.clicks = 0
            const pane = find(m, "moreOptionsPane")
            // A blank spot of the pane stays in the menu; a click beside it reaches the page and
            // leaves the pane open.
            mouseClick(pane, 5, pane.height - 5)
            compare(pageBelow.clicks, 0)
            mouseClick(root, 600, 300)
            compare(pageBelow.clicks, 1)
            verify(m.paneOpen)
        }

        function test_smallScreenPane() {
            ViewportStore.updateScreenType(500, 900)
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE })
            openMenu(m)
            compare(find(m, "moreOptionsPane").width, 380)
            ViewportStore.updateScreenType(1200, 900)
            compare(find(m, "moreOptionsPane").width, 360)
        }

        function test_reportChecks_data() {
            const ok = ["-0.50", "-0.25"]
            return [
                { tag: "results unset", results: undefined, glasses: {}, error: "count" },
                { tag: "empty groups", results: () => [group([], []), group([], [])], glasses: {}, error: "count" },
                { tag: "count before glasses", results: undefined, glasses: { 1: ["-0.50", "-"] }, error: "count" },
                { tag: "keratometry only", results: () => [group([ENUMS.K_MODE], [ENUMS.K_MODE, ENUMS.K_MODE])], glasses: {},
                  error: "mode" },
                { tag: "modes absent", results: () => [group([null], [])], glasses: {}, error: "mode" },
                // records the copy refused are no results a report may take
                { tag: "refused records only", results: () => [refused(group([ENUMS.AR_K_MODE], [ENUMS.AR_MODE]))],
                  glasses: {}, error: "count" },
                { tag: "refraction refused, keratometry copied",
                  results: () => [refused(group([ENUMS.AR_K_MODE], [])), group([ENUMS.K_MODE], [])], glasses: {},
                  error: "mode" },
                { tag: "one refraction in one eye", results: () => [group([], [ENUMS.AR_MODE]), group([ENUMS.K_MODE], [])],
                  glasses: {}, error: "" },
                { tag: "groups as an object", results: () => ({ "b": group([ENUMS.K_MODE], []),
                                                                "a": group([ENUMS.AR_K_MODE], []) }),
                  glasses: {}, error: "" },
                { tag: "glasses all missing", results: () => [group([ENUMS.AR_K_MODE], [])], glasses: {}, error: "" },
                { tag: "cylinder 0.00 without axis", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 0: ok, 1: ["0.00", "0.00"] }, error: "" },
                { tag: "cylinder 0.0 without axis", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 0: ok, 1: ["0.0", "0.00"] }, error: "glasses" },
                { tag: "left sphere missing with cylinder", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 0: ["-0.50", "-"], 1: ["-", "-0.50"], 2: ["-", "90"] }, error: "glasses" },
                { tag: "right equivalent without sphere", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 3: ["-0.25", "-"] }, error: "glasses" },
                { tag: "empty sphere counts as given", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 0: ["", "-"], 1: ["-1.00", "-"], 2: ["180", "-"] }, error: "" },
                { tag: "cylinder with axis", results: () => [group([ENUMS.AR_K_MODE], [])],
                  glasses: { 0: ok, 1: ["-1.00", "-0.75"], 2: ["90", "180"] }, error: "" },
            ]
        }

        function test_reportChecks(data) {
            const results = typeof data.results === "function" ? data.results() : data.results
            const m = createMenu({ "resultsGrouped": results, "currentGlasses": glasses(data.glasses) })
            openMenu(m)
            const readSpy = spy(m, "readSettings")
            clickEntry(m, "pdfReportEntry")
            verify(backVisible(m))
            if (data.error === "") {
                verify(topPage(m).isPdfReportPage)
                compare(m.__pdfMainPopUpScreenIndex, 2)
                compare(m.stackView.height, 370)
                compare(readSpy.count, 1)
                compare(topPage(m).resultsGrouped, results)
                return
            }
            compare(readSpy.count, 0)
            const page = topPage(m)
            verify(page.isPdfReportErrorPage)
            compare(m.stackView.height, 300)
            compare(page.msgType, Message.Type.Error)
            compare(page.standardButtons, Message.Buttons.Ok)
            const texts = {
                "count": ["Not enough measurements", "\nPlease, take at least one measurement of any eye"],
                "mode": ["Not enough measurements", "\nAt least one measurement per eye must include aberrometry data"],
                "glasses": ["The Current Glasses are not valid",
                            "\nMake sure the sphere, cylinder and axis are correctly included"]
            }[data.error]
            compare(page.primaryInfo, texts[0])
            compare(page.secondaryInfo, texts[1])
            if (data.error === "glasses")
                compare(m.__currentGlassesValid, false)
            settle(m)
            mouseClick(find(page, "okButton"))
            settle(m)
            verify(topPage(m).isInitialPage)
            verify(!backVisible(m))
            compare(m.stackView.height, 410)
            verify(m.paneOpen)
        }

        // The wizard names the eyes in the notation the menu was given.
        function test_wizardEyeNotation_data() {
            return [{ tag: "OD/OS", notation: 0, od: "OD", os: "OS" }, { tag: "R/L", notation: 1, od: "R", os: "L" }]
        }

        function test_wizardEyeNotation(data) {
            const m = createMenu({ "resultsGrouped": [group([ENUMS.AR_K_MODE], [ENUMS.AR_K_MODE])],
                                   "currentGlasses": glasses({}), "eyeNotation": data.notation })
            openMenu(m)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            const wizard = topPage(m)
            verify(wizard.isPdfReportPage)
            compare(wizard.eyeNotation, data.notation)
            const step = wizard.stackView.currentItem
            compare(find(step, "odColumn").heading, data.od)
            compare(find(step, "osColumn").heading, data.os)
        }

        function test_wizardBackHandOver() {
            const m = createMenu({ "resultsGrouped": [group([ENUMS.AR_K_MODE], [ENUMS.AR_K_MODE])],
                                   "currentGlasses": glasses({}) })
            openMenu(m)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            const wizard = topPage(m)
            verify(wizard.isPdfReportPage)
            const seen = []
            const connection = () => seen.push(wizard.userBackButton)
            wizard.userBackButtonChanged.connect(connection)
            const heights = [325, 520, 370, 520, 300, 225]
            for (const step of [0, 1, 3, 4, 5]) {
                seen.length = 0
                wizard.changeScreen(step)
                compare(m.stackView.height, heights[step], "step " + step)
                compare(find(m, "moreOptionsPane").height, heights[step] + 110)
                clickBack(m)
                // One rising edge per click, the wizard stays.
                compare(seen[seen.length - 1], true, "step " + step)
                compare(seen.filter(v => v === true).length, 1)
                verify(topPage(m) === wizard)
                verify(backVisible(m))
            }
            // An index the wizard does not have keeps the height.
            wizard.changeScreen(7)
            compare(m.stackView.height, 225)
            wizard.changeScreen(2)
            compare(m.stackView.height, 370)
            seen.length = 0
            clickBack(m)
            verify(seen.indexOf(true) < 0)
            settle(m)
            verify(topPage(m).isInitialPage)
            verify(!backVisible(m))
            compare(m.stackView.height, 410)
        }

        function test_closingMidWizardDiscardsIt() {
            const m = createMenu({ "resultsGrouped": [group([ENUMS.AR_K_MODE], [])], "currentGlasses": glasses({}) })
            openMenu(m)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            const first = topPage(m)
            first.changeScreen(3)
            compare(m.stackView.height, 520)
            mouseClick(find(m, "menuButton"))
            verify(!m.paneOpen)
            compare(m.stackView.depth, 1)
            openMenu(m)
            verify(topPage(m).isInitialPage)
            verify(!backVisible(m))
            compare(m.stackView.height, 410)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            verify(topPage(m).isPdfReportPage)
            verify(topPage(m) !== first)
            compare(m.__pdfMainPopUpScreenIndex, 2)
            compare(m.stackView.height, 370)
        }

        // The first step grows the pane to show its Next button whole, in a language whose texts wrap.
        function test_wizardFirstStepWhole_data() {
            return [{ tag: "EN", language: "EN" }, { tag: "JA", language: "JA" }, { tag: "DE", language: "DE" }]
        }

        function test_wizardFirstStepWhole(data) {
            HvLanguage.updateLanguage(data.language)
            const m = createMenu({ "resultsGrouped": [group([ENUMS.AR_K_MODE], [])], "currentGlasses": glasses({}) })
            openMenu(m)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            const page = topPage(m)
            verify(page.isPdfReportPage)
            const next = find(page, "nextBtn")
            const bottom = next.mapToItem(m.stackView, 0, next.height).y
            verify(bottom <= m.stackView.height, bottom + " > " + m.stackView.height)
            verify(m.stackView.height >= 370)
            compare(Rules.wizardStepHeight(2, 0), 370)
            compare(Rules.wizardStepHeight(2, 401.2), 402)
            compare(Rules.wizardStepHeight(-1, 500), -1)
            HvLanguage.updateLanguage("EN")
        }

        function test_wizardRelaysAndEnd() {
            const config = { "configStoreName": "Optics", "configStoreAddress": "Main St 1", "configStoreLogoDir": "/l.png",
                             "configVisualExamHandle1": 0.5, "configVisualExamHandle2": 1.5,
                             "configCustomMessage": "Hi", "configCustomMessageCheck": 1, "saveStatusPdfReport": true,
                             "studyId": "A17", "patientId": 17, "serialNumber": "ZV1", "screeningEnabled": true }
            const m = createMenu(Object.assign({ "resultsGrouped": [group([ENUMS.AR_K_MODE], [])],
                                                 "currentGlasses": glasses({}) }, config))
            openMenu(m)
            clickEntry(m, "pdfReportEntry")
            settle(m)
            const wizard = topPage(m)
            for (const key in config)
                compare(wizard[key], config[key], key)
            verify(wizard.pdfReportSavedStatus)
            const report = spy(m, "generatePdfReport")
            const settings = spy(m, "sendSettings")
            const logo = spy(m, "sendStoreLogoDir")
            const choice = { "odSelection": 1, "osSelection": 2, "useSubjRefr": true, "sections": { "a": true },
                             "pdfPath": "file:///tmp/r.pdf", "jpgPaths": ["file:///tmp/r-1.jpg"], "dicomPath": "",
                             "needPDF": true, "needJPG": true, "needDicom": false, "dicomWithPDF": false,
                             "dicomWithJPG": false }
            wizard.generatePdfReport(choice)
            compare(report.count, 1)
            compare(report.signalArguments[0][0], choice)
            wizard.sendSettings("S", "A", "/d.png", 0.1, 0.2, "M", 0)
            compare(Array.prototype.slice.call(settings.signalArguments[0]), ["S", "A", "/d.png", 0.1, 0.2, "M", 0])
            wizard.sendStoreLogoDir("/x.png")
            compare(logo.signalArguments[0][0], "/x.png")
            // The host gives the outcome first, then one pulse: the wizard sees both.
            const pulses = []
            wizard.pdfFinishedChanged.connect(() => pulses.push([wizard.pdfFinished, wizard.pdfSucceeded,
                                                                   wizard.pdfError]))
            m.pdfSucceeded = false
            m.pdfError = "disk full"
            m.pdfFinished = true
            m.pdfFinished = false
            compare(pulses, [[true, false, "disk full"], [false, false, "disk full"]])
            tryCompare(m.stackView, "height", 225)
            // Its close ends the menu.
            wizard.closeScreen()
            verify(!m.paneOpen)
            compare(m.stackView.depth, 1)
        }

        // In a low window the screening category page does not fit below the menu button:
        // the stack gives up height, so that the pane ends above the bottom bar, and takes it
        // back in a high window.
        function test_lowWindowKeepsThePaneAboveTheBottomBar() {
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE, "screeningEnabled": true, "serialNumber": "ZV1" })
            ViewportStore.updateHeight(520)
            try {
                openMenu(m)
                clickEntry(m, "screeningEntry")
                settle(m)
                topPage(m).__openCategory(1)
                tryCompare(m, "__screeningControllerPageIndex", 1)
                const pane = find(m, "moreOptionsPane")
                const bottom = pane.mapToItem(null, 0, pane.height).y
                const bar = ViewportStore.screenType === Sizes.ScreenSize.Large ? 0 : Sizes.itemNavBarHeight
                verify(bottom <= 520 - bar, "pane ends at " + bottom)
                verify(m.stackView.height < 450)
                ViewportStore.updateHeight(Sizes.preferredDesktopHeight)
                compare(m.stackView.height, 450)
            } finally {
                ViewportStore.updateHeight(Sizes.preferredDesktopHeight)
            }
        }

        function test_screeningBackHandOver() {
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE, "screeningEnabled": true, "serialNumber": "ZV1" })
            openMenu(m)
            clickEntry(m, "screeningEntry")
            settle(m)
            const screening = topPage(m)
            verify(screening.isScreeningPage)
            compare(screening.screeningEnabled, true)
            compare(screening.serialNumber, "ZV1")
            compare(m.__screeningControllerPageIndex, 0)
            compare(m.stackView.height, 340)
            for (const category of [1, 2, 3]) {
                screening.__openCategory(category)
                tryCompare(m, "__screeningControllerPageIndex", category)
                compare(m.stackView.height, 450)
                tryCompare(screening.stackView, "busy", false)
                clickBack(m)
                // The settings pop their own page; the menu keeps them.
                tryCompare(m, "__screeningControllerPageIndex", 0)
                compare(m.stackView.height, 340)
                verify(topPage(m) === screening)
                tryCompare(screening.stackView, "busy", false)
            }
            clickBack(m)
            settle(m)
            verify(topPage(m).isInitialPage)
            compare(m.stackView.height, 355)
            // The settings' reports go up unchanged.
            clickEntry(m, "screeningEntry")
            settle(m)
            const changed = spy(m, "screeningConfigurationChanged")
            const blocked = spy(m, "screeningInteractionBlocked")
            topPage(m).screeningConfigurationChanged(false)
            topPage(m).screeningInteractionBlocked()
            compare(changed.signalArguments[0][0], false)
            compare(blocked.count, 1)
        }

        function test_blockedScreeningEntry() {
            const m = createMenu({ "page": ENUMS.CONNECTED_PAGE, "screeningInteractionEnabled": false })
            openMenu(m)
            const blocked = spy(m, "screeningInteractionBlocked")
            clickEntry(m, "screeningEntry")
            compare(blocked.count, 1)
            clickEntry(m, "screeningEntry")
            compare(blocked.count, 2)
            compare(m.stackView.depth, 1)
            verify(!backVisible(m))
            compare(m.stackView.height, 290)
        }

        function test_confirmationPages_data() {
            return [
                { tag: "delete result", page: ENUMS.PATIENT_PAGE, header: "Results", entry: "deleteRecordEntry",
                  text: "Delete result", marker: "isDeteleRecordPage", height: 280, type: Message.Type.Warning,
                  title: "Delete this result record?", signal: "deleteBtnClicked" },
                { tag: "delete patient", page: ENUMS.PATIENT_PAGE, header: "Patients", entry: "deleteRecordEntry",
                  text: "Delete patient", marker: "isDeteleRecordPage", height: 280, type: Message.Type.Warning,
                  title: "Delete this patient record?", signal: "deleteBtnClicked" },
                { tag: "export all", page: ENUMS.RECORDS_PAGE, header: "Results", entry: "exportAllEntry",
                  text: "Export to CSV", marker: "isExportAllPage", height: 230, type: Message.Type.Standard,
                  title: "Export all records to a CSV file?", signal: "exportBtnClicked" },
                { tag: "erase all", page: ENUMS.RECORDS_PAGE, header: "Results", entry: "deleteAllEntry",
                  text: "Erase all logs", marker: "isDeteleAllPage", height: 280, type: Message.Type.Warning,
                  title: "Erase ALL patient data from the Companion App?", signal: "deleteBtnClicked" },
            ]
        }

        function test_confirmationPages(data) {
            const m = createMenu({ "page": data.page, "headerSelected": data.header })
            openMenu(m)
            compare(find(entry(m, data.entry), "entryText").text, data.text)
            const emitted = spy(m, data.signal)
            // Cancel returns to the list and reports nothing.
            clickEntry(m, data.entry)
            verify(topPage(m)[data.marker])
            compare(m.stackView.height, data.height)
            compare(topPage(m).msgType, data.type)
            compare(topPage(m).primaryInfo, data.title)
            compare(topPage(m).secondaryInfo, "")
            settle(m)
            mouseClick(find(topPage(m), "cancelButton"))
            settle(m)
            verify(topPage(m).isInitialPage)
            verify(!backVisible(m))
            compare(emitted.count, 0)
            // Ok reports once and closes the menu.
            clickEntry(m, data.entry)
            settle(m)
            mouseClick(find(topPage(m), "okButton"))
            compare(emitted.count, 1)
            verify(!m.paneOpen)
            compare(m.stackView.depth, 1)
        }

        // Erasing every log while a device that copies its results is connected: the question
        // says its results come straight back (the page grows to hold it); otherwise it says
        // nothing more.
        function test_eraseAllSaysTheConnectedDeviceCopiesAgain_data() {
            return [
                { tag: "connected, copying firmware", status: ENUMS.CONNECTED, version: "8.1.0", said: true },
                { tag: "connected, firmware too old to copy", status: ENUMS.CONNECTED, version: "8.0.9", said: false },
                { tag: "connected, no state yet", status: ENUMS.CONNECTED, version: "", said: false },
                { tag: "not connected", status: ENUMS.BTON, version: "8.1.0", said: false },
            ]
        }

        function test_eraseAllSaysTheConnectedDeviceCopiesAgain(data) {
            MainController.deviceShadow = JSON.stringify({ "serialNumber": "ZV1", "softwareVersion": data.version })
            MainController.bluetoothStatus = data.status
            try {
                const m = createMenu({ "page": ENUMS.RECORDS_PAGE, "headerSelected": "Results" })
                openMenu(m)
                clickEntry(m, "deleteAllEntry")
                settle(m)
                const page = topPage(m)
                verify(page.isDeteleAllPage)
                compare(page.primaryInfo, "Erase ALL patient data from the Companion App?")
                compare(page.secondaryInfo, data.said ? HvLanguage.translatedText.Messages.EraseAllCopiedAgainMsg : "")
                if (data.said) {
                    verify(page.secondaryInfo.indexOf("copied here again") > 0, page.secondaryInfo)
                    tryVerify(() => m.stackView.height >= page.neededHeight && m.stackView.height > 280)
                } else {
                    compare(m.stackView.height, 280)
                }
            } finally {
                MainController.bluetoothStatus = ENUMS.BTOFF
                MainController.deviceShadow = "{}"
            }
        }

        function test_pagesThatStayOrClose() {
            const m = createMenu({ "page": ENUMS.PATIENT_PAGE, "eyeNotation": 1, "keratometryUnit": 1, "deviceModel": 1,
                                   "diopterPrecision": 2, "axisPrecision": 2, "keratometryIndex": 4,
                                   "deviceConnected": true, "resultsGrouped": [group([ENUMS.AR_K_MODE], [])] })
            openMenu(m)
            // Unit display options: the menu's options in, each choice stored by its name; the menu stays.
            clickEntry(m, "unitDisplayOptionsEntry")
            const units = topPage(m)
            verify(units.isUnitDisplayOptionsPage)
            compare(m.stackView.height, 500)
            compare(units.displayOptions, m.displayOptions)
            compare([units.displayOptions.diopterPrecision, units.displayOptions.axisPrecision,
                     units.displayOptions.keratometryIndex, units.displayOptions.eyeNotation,
                     units.deviceModel, units.deviceConnected], [2, 2, 4, 1, 1, true])
            compare(find(units, "diopterPrecisionSection").selectedIndex, 2)
            settle(m)
            MainController.clearCalls()
            mouseClick(find(find(units, "diopterPrecisionSection"), "option1Rect"))
            compare(MainController.calls.filter(c => c.startsWith("setDisplayOption(")),
                    ["setDisplayOption(diopterPrecision,0)"])
            verify(m.paneOpen)
            settle(m)
            clickBack(m)
            settle(m)
            // Text export: its file goes up and the menu closes.
            clickEntry(m, "exportToTextEntry")
            const text = topPage(m)
            verify(text.isExportToTextFilePage)
            compare(m.stackView.height, 415)
            compare([text.eyeNotation, text.keratometryUnit], [1, 1])
            const exported = spy(m, "exportedToTextFile")
            text.exportedToTextFile("/tmp/t.txt", "line")
            compare(Array.prototype.slice.call(exported.signalArguments[0]), ["/tmp/t.txt", "line"])
            verify(!m.paneOpen)
            // Sign out: the button reports, the menu stays as it is.
            openMenu(m)
            clickEntry(m, "signOutEntry")
            verify(topPage(m).isSignOutPage)
            compare(m.stackView.height, 210)
            settle(m)
            const signOut = spy(m, "signOutBtnClicked")
            const button = find(topPage(m), "signOutButton")
            compare(button.bkgColor, Colors.lightGray)
            mousePress(button)
            compare(button.opacity, 1)
            mouseRelease(button)
            compare(signOut.count, 1)
            verify(m.paneOpen)
            verify(topPage(m).isSignOutPage)
        }

        function test_entryButton() {
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE })
            openMenu(m)
            const e = entry(m, "deleteAllEntry")
            const icon = find(e, "entryIcon")
            const label = find(e, "entryText")
            compare(icon.source, "qrc:/assets/images/TrashLightGray.svg")
            compare(label.color, Colors.darkGray)
            compare(label.x, 20)
            compare(label.x + label.width, icon.x - 10)
            compare(icon.x + icon.width, e.width)
            const clicked = spy(e, "clicked")
            // Pressed: the dark look; dragged out and released: the rest look, no click.
            mousePress(e, 30, 25)
            compare(icon.source, "qrc:/assets/images/TrashDarkGray.svg")
            compare(label.color, Colors.slateGray)
            mouseMove(e, 30, 200)
            mouseRelease(e, 30, 200)
            compare(icon.source, "qrc:/assets/images/TrashLightGray.svg")
            compare(label.color, Colors.darkGray)
            compare(clicked.count, 0)
            verify(topPage(m).isInitialPage)
            // Language changes follow at once.
            HvLanguage.updateLanguage("DE")
            verify(label.text !== "Erase all logs" && label.text !== "")
            HvLanguage.updateLanguage("EN")
            compare(label.text, "Erase all logs")
        }
    }

    Component {
        id: blockComponent
        TopNavBarMessageOption {
            width: 300
            height: 300
        }
    }

    TestCase {
        id: blockCase
        name: "MessageBlock"
        when: windowShown

        function init() {
            root.currentCase = blockCase
            HvLanguage.updateLanguage("EN")
        }

        function test_looks_data() {
            const S = Message.Type.Standard, E = Message.Type.Error, W = Message.Type.Warning
            const O = Message.Buttons.Ok, C = Message.Buttons.Cancel
            const rows = []
            const types = [["standard", S, "", Colors.hvOrange], ["error", E, "qrc:/assets/images/ErrorRed.svg", Colors.hvError],
                           ["warning", W, "qrc:/assets/images/WarningPink.svg", Colors.hvWarning]]
            for (const t of types) {
                rows.push({ tag: t[0] + " ok", type: t[1], buttons: O, icon: t[2], ok: t[3], cancel: null })
                rows.push({ tag: t[0] + " cancel", type: t[1], buttons: C, icon: t[2], ok: null, cancel: t[3] })
                rows.push({ tag: t[0] + " both", type: t[1], buttons: O | C, icon: t[2], ok: Colors.lightGray,
                            cancel: t[3] })
            }
            return rows
        }

        function test_looks(data) {
            const b = createTemporaryObject(blockComponent, root, { "msgType": data.type, "standardButtons": data.buttons,
                                                                     "primaryInfo": "Header", "secondaryInfo": "\nBody" })
            waitForRendering(b)
            compare(b.__iconSource, data.icon)
            const icon = find(b, "typeIcon")
            compare(icon.visible, data.icon !== "")
            const header = find(b, "primaryText")
            // The icon takes 35 only when shown; the 10 px gap always stands.
            compare(header.y, (data.icon !== "" ? 35 : 0) + 10)
            compare(header.height, 50)
            const body = find(b, "secondaryText")
            verify(body.text.startsWith("\n"))
            const ok = find(b, "okButton")
            const cancel = find(b, "cancelButton")
            compare(ok.visible, data.ok !== null)
            compare(cancel.visible, data.cancel !== null)
            if (data.ok !== null)
                compare(Qt.color(ok.bkgColor), data.ok)
            if (data.cancel !== null)
                compare(Qt.color(cancel.bkgColor), data.cancel)
            const okSpy = spy(b, "okButtonClicked")
            const cancelSpy = spy(b, "cancelButtonClicked")
            const shown = data.ok !== null ? ok : cancel
            mouseClick(shown)
            mouseClick(shown)
            compare((data.ok !== null ? okSpy : cancelSpy).count, 2)
            verify(b.visible)
            // Below the last button the 20 px gap ends the column (after Ok alone, 10 + 20).
            const column = find(b, "messageColumn")
            const last = data.cancel !== null ? cancel : ok
            compare(column.height, last.y + last.height + (data.cancel === null ? 10 : 0) + 20)
        }

        function test_emptyTextsTakeNoRoom() {
            const b = createTemporaryObject(blockComponent, root, { "msgType": Message.Type.Standard })
            verify(!find(b, "primaryText").visible)
            verify(!find(b, "secondaryText").visible)
            compare(find(b, "okButton").y, 10 + 25)
        }

        function test_messageLookRule() {
            const types = { "Warning": 4, "Error": 2 }
            const buttons = { "Ok": 1, "Cancel": 2 }
            const look = Rules.messageLook(4, 3, types, buttons, Colors)
            compare([look.icon, look.showOk, look.showCancel], ["qrc:/assets/images/WarningPink.svg", true, true])
            compare(look.ok, Colors.lightGray)
            compare(look.cancel, Colors.hvWarning)
            const unknown = Rules.messageLook(9, 1, types, buttons, Colors)
            compare([unknown.icon, unknown.cancel], ["", "transparent"])
            compare(unknown.ok, Colors.hvOrange)
        }
    }

    TestCase {
        id: languageCase
        name: "LanguagePage"
        when: windowShown

        function init() {
            root.currentCase = languageCase
            HvLanguage.updateLanguage("EN")
            ViewportStore.updateScreenType(1200, 900)
        }

        function openLanguage(m) {
            openMenu(m)
            clickEntry(m, "languageEntry")
            const page = topPage(m)
            verify(page.isLanguageSettingsPage)
            return page
        }

        // Rows are made only where the list shows them: scrolled to first.
        function clickRow(page, index) {
            const list = find(page, "optionsView")
            list.positionViewAtIndex(index, ListView.Contain)
            waitForRendering(page)
            mouseClick(find(page, "optionBtn" + index))
        }

        function rowColor(page, index) {
            return find(find(page, "optionBtn" + index), "languageText").color
        }

        function test_codesAndIndices() {
            const codes = ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR", "DK"]
            for (let i = 0; i < codes.length; ++i) {
                compare(Rules.languageIndex(codes[i]), i)
                compare(Rules.languageCode(i), codes[i])
            }
            compare(Rules.languageIndex(""), -1)
            compare(Rules.languageIndex("en"), -1)
            compare(Rules.languageIndex("Unknown"), -1)
            compare(Rules.languageCode(-1), "Unknown")
            compare(Rules.languageCode(17), "Unknown")
        }

        // A change of the language made elsewhere while the page shows rebuilds the rows and
        // leaves the list where it was scrolled.
        function test_outsideChangeKeepsScroll() {
            const m = createMenu({ "page": ENUMS.LOGIN_PAGE, "language": "EN" })
            const page = openLanguage(m)
            settle(m)
            const list = find(page, "optionsView")
            list.positionViewAtIndex(16, ListView.Contain)
            waitForRendering(page)
            verify(list.contentY > 0)
            const scrolled = list.contentY
            m.language = "DK"
            waitForRendering(page)
            compare(list.contentY, scrolled)
            compare(page.selectedLanguage, 16)
            compare(rowColor(page, 16), Colors.hvOrange)
            verify(m.paneOpen)
        }

        // A choice reports its code (nothing for the language in use) and closes the menu, as
        // the side bar's list does; a language not validated, once the page shows, warns after
        // the menu has closed, on its own.
        function test_choiceClosesMenu_data() {
            return [
                { tag: "validated", row: 10, code: "ZHT", warns: false, slidingIn: false },
                { tag: "the language in use", row: 4, code: "", warns: false, slidingIn: false },
                { tag: "not validated", row: 15, code: "TR", warns: true, slidingIn: false },
                { tag: "not validated, chosen while the page slides in", row: 11, code: "JA", warns: false, slidingIn: true },
            ]
        }

        function test_choiceClosesMenu(data) {
            const m = createMenu({ "page": ENUMS.LOGIN_PAGE, "language": "DE" })
            const chosen = spy(m, "languageSelectedChanged")
            const page = openLanguage(m)
            compare(m.stackView.height, 380)
            // The language in use at opening is marked, and is no choice.
            compare(page.selectedLanguage, 4)
            compare(chosen.count, 0)
            if (data.slidingIn) {
                verify(m.stackView.busy)
                page.__selectRow(data.row)
            } else {
                settle(m)
                verify(page.__stackActivated)
                waitForRendering(page)
                compare(rowColor(page, 4), Colors.hvOrange)
                clickRow(page, data.row)
            }
            compare(chosen.count, data.code === "" ? 0 : 1)
            if (data.code !== "")
                compare(chosen.signalArguments[0][0], data.code)
            verify(!page.translationMsg.opened && !page.translationMsg.visible)
            tryCompare(m, "paneOpen", false)
            compare(m.stackView.depth, 1)
            if (data.warns) {
                tryCompare(m.translationMsg, "visible", true)
                compare(m.translationMsg.secondaryInfo, HvLanguage.translatedText.Messages.TranslationMsg)
                verify(!m.paneOpen, "the warning shows on its own")
                mouseClick(find(m.translationMsg, "okButton"))
                tryCompare(m.translationMsg, "visible", false)
                verify(!m.paneOpen)
            } else {
                wait(50)
                verify(!m.translationMsg.opened && !m.translationMsg.visible)
            }
            compare(chosen.count, data.code === "" ? 0 : 1)
            // Opened again, the menu starts on its entry list.
            openMenu(m)
            verify(topPage(m).isLanguageSettingsPage !== true)
        }

        // A code no row has (the empty one of a first start, a system locale of no row) shows
        // the English texts: English is the row marked.
        function test_unknownCodeMarksEnglish_data() {
            return [ { tag: "empty", code: "" }, { tag: "unknown", code: "XX" } ]
        }

        function test_unknownCodeMarksEnglish(data) {
            const m = createMenu({ "page": ENUMS.SUPPORT_PAGE, "language": data.code })
            const chosen = spy(m, "languageSelectedChanged")
            const page = openLanguage(m)
            settle(m)
            compare(page.selectedLanguage, 0)
            waitForRendering(page)
            compare(rowColor(page, 0), Colors.hvOrange)
            for (let i = 1; i < 6; ++i)
                compare(rowColor(page, i), Colors.darkGray)
            compare(chosen.count, 0)
            // Until the first click the page follows the host's language.
            m.language = "ES"
            compare(page.selectedLanguage, 1)
            compare(chosen.signalArguments[0][0], "ES")
        }

        function test_hoverColours() {
            const m = createMenu({ "page": ENUMS.LOGIN_PAGE, "language": "EN" })
            const page = openLanguage(m)
            settle(m)
            waitForRendering(page)
            const row = find(page, "optionBtn2")
            mouseMove(row, 5, 5)
            compare(rowColor(page, 2), Colors.hvOrange)
            mouseMove(page, page.width - 5, page.height - 5)
            compare(rowColor(page, 2), Colors.slateGray)
            mouseMove(find(page, "optionBtn0"), 5, 5)
            mouseMove(page, page.width - 5, page.height - 5)
            compare(rowColor(page, 0), Colors.hvOrange)
        }

        function test_emptyOptions() {
            const m = createTemporaryObject(menuComponent, host, { "language": "EN", "page": ENUMS.LOGIN_PAGE,
                                                                    "languageOptions": emptyOptions })
            const page = openLanguage(m)
            settle(m)
            verify(find(page, "languageTabPageHeader").visible)
            compare(find(page, "optionsView").count, 0)
        }
    }

    Component {
        id: dataPageComponent
        DataProtectionPage {
            property var statuses: []
            width: 320
            height: 450
            onDataPolicyChanged: status => statuses.push(status)
        }
    }

    TestCase {
        id: dataCase
        name: "DataProtectionPage"
        when: windowShown

        function init() {
            root.currentCase = dataCase
            HvLanguage.updateLanguage("EN")
        }

        function test_consent_data() {
            return [
                { tag: "given", policy: 1, ticked: true, built: [1], clicks: [0, 1] },
                { tag: "not given", policy: 0, ticked: false, built: [], clicks: [1, 0] },
                { tag: "other value", policy: 2, ticked: false, built: [], clicks: [1, 0] },
                { tag: "negative", policy: -1, ticked: false, built: [], clicks: [1, 0] },
            ]
        }

        function test_consent(data) {
            const p = createTemporaryObject(dataPageComponent, root, { "dataUsagePolicy": data.policy })
            waitForRendering(p)
            const box = find(p, "acceptPoliciesCheckBox")
            compare(box.checked, data.ticked)
            compare(p.statuses, data.built)
            const indicator = find(p, "checkIndicator")
            compare(indicator.color, data.ticked ? Colors.hvOrange : Colors.hvWhite)
            // The statement beside the box takes no clicks.
            mouseClick(find(p, "acceptPoliciesText"))
            compare(p.statuses, data.built)
            mouseClick(box)
            mouseClick(box)
            compare(p.statuses, data.built.concat(data.clicks))
            compare(box.width, 25)
            compare(indicator.width, 17)
        }

        function test_layout() {
            const p = createTemporaryObject(dataPageComponent, root, { "dataUsagePolicy": 0 })
            waitForRendering(p)
            const header = find(p, "dataProtectionTabPageHeader")
            compare(header.text, "Data protection and privacy policy")
            const block = find(p, "complianceContainer")
            compare(block.y, header.y + header.contentHeight + 10)
            compare(block.y + block.height, p.height)
            const card = find(p, "paneContainer")
            compare(card.height, block.height * 0.8)
            compare(card.width, block.width - 10)
            compare(find(p, "complianceTextArea").text, "(To be defined)")
            verify(!find(p, "policyScrollBar").visible)
            compare(find(p, "rowContainer").y, card.height + 20)
        }

        function test_menuHidesTheEntryButHoldsThePage() {
            const m = createMenu({ "page": ENUMS.RECORDS_PAGE, "dataUsagePolicy": 1 })
            openMenu(m)
            verify(!entry(m, "dataProtectionPageEntry").visible)
            const changed = spy(m, "dataPolicyChanged")
            // The hidden entry still opens the page with the host's value.
            entry(m, "dataProtectionPageEntry").clicked()
            const page = topPage(m)
            verify(page.isDataProtectionPage)
            compare(m.stackView.height, 450)
            compare(changed.count, 1)
            compare(changed.signalArguments[0][0], 1)
        }
    }

    // The menu inside a host: the first object under `item` that is a menu.
    function findMenu(item) {
        if (!item)
            return null
        if (item.paneOpen !== undefined && item.showOptions !== undefined)
            return item
        const lists = [item.data, item.contentData, item.children]
        for (const list of lists) {
            if (!list)
                continue
            for (let i = 0; i < list.length; ++i) {
                const found = findMenu(list[i])
                if (found)
                    return found
            }
        }
        if (item.header)
            return findMenu(item.header)
        return null
    }

    ListModel { id: emptyRows }

    TestCase {
        id: barsCase
        name: "TopBars"
        when: windowShown

        function init() {
            root.currentCase = barsCase
            HvLanguage.updateLanguage("EN")
            ViewportStore.updateScreenType(1200, 900)
            MainController.clearCalls()
            MainController.bluetoothStatus = ENUMS.BTOFF
            if (!TestSupport.restoreScreening())
                throw new Error("the fixture guidelines did not load")
        }

        // Each host page with the page value its top bar gives the menu and, per menu signal,
        // the controller call it ends in ("signal:" + name: the host passes it up unchanged,
        // towards the window).
        function test_routes_data() {
            const language = ["languageSelectedChanged", ["DE"], "signal:languageSelectedChanged"]
            const signOut = ["signOutBtnClicked", [], "signal:signOutBtnClicked"]
            const detailed = { "result": emptyRows, "eye": "OD", "patientId": 3, "studyId": "", "date": "", "deviceModel": false,
                               "test": 1, "nTest": 1, "subjectiveRefraction": emptyRows, "currentGlasses": emptyRows,
                               "isDevicePage": false, "zernikesFromShadow": false }
            return [
                { tag: "patient", url: "qrc:/screens/PatientLog/PatientPage.qml",
                  props: { "headerSelected": "Results", "studyID": "ST7", "patientId": 7, "serialNumber": "SN7",
                           "resetIndex": 2, "active": true },
                  page: ENUMS.PATIENT_PAGE, display: MainController.displayOptions,
                  // The section deletes the result or the patient the page names (no patient is
                  // stored under the study ID, so the page names none: "-").
                  routes: [["deleteBtnClicked", [], "signal:deleteBtnClicked", ["-", 7, "SN7", 2]],
                           ["exportedToTextFile", ["/tmp/t.txt", "x"], "exportToTextFile(/tmp/t.txt,x)"],
                           ["readSettings", [], "getPdfConfig()"],
                           ["sendSettings", ["S", "A", "/l.png", 0.5, 1, "M", 1], "setPdfConfig(S,A,/l.png,0.5,1,M,1)"],
                           ["sendStoreLogoDir", ["/tmp/logo.png"], "copyStoreLogoToLocalFolder(/tmp/logo.png)"],
                           ["screeningConfigurationChanged", [true], "setScreeningConfiguration(true,"], language, signOut] },
                { tag: "not connected", url: "qrc:/screens/MyDeviceSection/DeviceNotConnectedPage.qml",
                  props: { "dataUsagePolicy": 0 }, page: ENUMS.NOT_CONNECTED_PAGE,
                  routes: [["dataPolicyChanged", [1], "setDataUsagePolicy(1)"], language, signOut] },
                { tag: "connected", url: "qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml",
                  props: { "studyID": "", "prevPatientID": 0, "active": false }, page: ENUMS.CONNECTED_PAGE,
                  routes: [["readSettings", [], "getPdfConfig()"],
                           ["sendSettings", ["S", "A", "/l.png", 0.5, 1, "M", 1], "setPdfConfig(S,A,/l.png,0.5,1,M,1)"],
                           ["sendStoreLogoDir", ["/tmp/logo.png"], "copyStoreLogoToLocalFolder(/tmp/logo.png)"],
                           ["exportedToTextFile", ["/tmp/t.txt", "x"], "exportToTextFile(/tmp/t.txt,x)"],
                           language, signOut] },
                { tag: "detailed, stored result", url: "qrc:/screens/MyDeviceSection/DetailedResults.qml",
                  props: detailed, page: ENUMS.DETAILED_RESULTS_PAGE, display: MainController.displayOptions,
                  routes: [language, signOut] },
                { tag: "detailed, device result", url: "qrc:/screens/MyDeviceSection/DetailedResults.qml",
                  props: Object.assign({}, detailed, { "isDevicePage": true, "zernikesFromShadow": true }),
                  page: ENUMS.SUPPORT_PAGE, display: MainController.deviceDisplayOptions, routes: [language, signOut] },
                { tag: "records", url: "qrc:/screens/PatientLog/RecordsPage.qml",
                  props: { "filter": "", "statusText": "", "lastSync": "", "lastIdSelected": 0,
                           "lastHeaderSelected": "Results", "dataUsagePolicy": 0, "active": true },
                  page: ENUMS.RECORDS_PAGE, display: MainController.displayOptions,
                  routes: [["deleteBtnClicked", [], "dbRestore()"], ["exportBtnClicked", [], "dbDownload()"],
                           ["dataPolicyChanged", [0], "setDataUsagePolicy(0)"],
                           ["screeningConfigurationChanged", [true], "setScreeningConfiguration(true,"], language, signOut] },
                { tag: "screening results", url: "qrc:/components/Screening/ScreeningResultsPage.qml",
                  props: { "eye": "OD", "patientId": 3, "studyId": "", "date": "", "deviceModel": false, "test": 1,
                           "nTest": 1, "isDevicePage": false },
                  page: ENUMS.SCREENING_RESULTS_PAGE,
                  routes: [["screeningConfigurationChanged", [false], "setScreeningConfiguration(false,"], language, signOut] },
                { tag: "login", url: "qrc:/screens/LoginPage/LoginPage.qml", props: {}, page: ENUMS.LOGIN_PAGE,
                  routes: [language] },
                { tag: "support", url: "qrc:/navigation_sections/SupportSection.qml", props: { "dataUsagePolicy": 0 },
                  page: ENUMS.SUPPORT_PAGE, routes: [["dataPolicyChanged", [1], "setDataUsagePolicy(1)"], language, signOut] },
            ]
        }

        function test_routes(data) {
            const component = Qt.createComponent(data.url)
            compare(component.status, Component.Ready, component.errorString())
            const hostPage = createTemporaryObject(component, root, Object.assign({
                "width": 1200, "height": 800, "language": "EN", "languageOptions": langRows }, data.props))
            verify(hostPage !== null)
            // The login pages make their menu once the first frame shows, and relay it once it is
            // complete (their top bar's menu).
            ViewportStore.firstFrameShown = true
            tryVerify(() => findMenu(hostPage) !== null && !(hostPage.header && hostPage.header.menu === null))
            const m = findMenu(hostPage)
            verify(m.placeholder === undefined)
            compare(m.page, data.page)
            // The menu shows the host page's display options, and stores its choices itself.
            if (data.display !== undefined)
                compare(m.displayOptions, data.display)
            for (const route of data.routes) {
                MainController.clearCalls()
                const expected = route[2]
                let hostSpy = null
                if (expected !== null && expected.startsWith("signal:"))
                    hostSpy = spy(hostPage, expected.substring(7))
                m[route[0]].apply(m, route[1])
                const calls = MainController.calls
                if (hostSpy !== null) {
                    compare(hostSpy.count, 1, route[0])
                    compare(Array.prototype.slice.call(hostSpy.signalArguments[0]), route.length > 3 ? route[3] : route[1],
                            route[0])
                } else {
                    verify(calls.some(c => c.startsWith(expected)), route[0] + ": " + calls.join(" "))
                }
            }
        }

        function test_windowRoutes() {
            MainController.languageValidation = { "EN": true, "DE": true }
            MainController.currentLanguage = "EN"
            MainController.loginFileExists = true
            const component = Qt.createComponent("qrc:/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            const w = component.createObject(null, { "width": 1200 })
            verify(w !== null)
            try {
                const stack = Utils.deepFind(w.contentItem, "stack")
                tryVerify(() => stack.currentItem !== null && stack.currentItem.currentItem
                          && stack.currentItem.currentItem.header.menu !== null)
                // A language chosen in the login page's menu is loaded and stored.
                MainController.clearCalls()
                findMenu(stack.currentItem).languageSelectedChanged("DE")
                verify(MainController.calls.indexOf("setCurrentLanguage(DE)") >= 0, MainController.calls.join(" "))
                compare(HvLanguage.selectedLanguage, "DE")
                // Sign out from a menu after the login closes the link and shows the login.
                stack.currentItem.login()
                tryVerify(() => Utils.deepFind(w.contentItem, "supportSection") !== null)
                MainController.clearCalls()
                findMenu(Utils.deepFind(w.contentItem, "supportSection")).signOutBtnClicked()
                compare(MainController.calls[0], "disconnectFromDevice()")
                compare(Utils.typeName(stack.currentItem), "LoginSection")
            } finally {
                w.destroy()
                HvLanguage.updateLanguage("EN")
            }
        }
    }
}
