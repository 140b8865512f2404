import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DetailedResults/DetailedConversions.js" as Conv
import "ShellTestUtils.js" as Utils

// The detailed results page: its conversion rules, its cards and top bar, and the page against
// the fake controller (options and status answered inside the call; the test delivers the
// surfaces and image notices, each with the id of the request it answers).
Item {
    id: root
    width: 1200
    height: 900

    ListModel { id: languageOptions }
    PatientResultsController { id: shownRules }

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function list(rows) {
        const model = listComponent.createObject(root)
        for (const row of rows || [])
            model.append(row)
        return model
    }

    // Eight prescription rows, sphere to far acuity; `od` gives the first right-eye values.
    function prescription(od) {
        const rows = []
        for (let i = 0; i < 8; ++i) {
            const row = { "OD": od && i < od.length ? od[i] : "-", "OS": "-" }
            if (i >= 6)
                row.Bino = "-"
            rows.push(row)
        }
        return list(rows)
    }

    TestCase {
        name: "DetailedConversions"

        // What the page hands the controller's rules: the row's numbers, read as the page reads
        // them, or null for a row without them.
        function test_valuesForTheRules() {
            compare(Conv.refractionValues({ "s": "-0.40", "c": "-0.20", "a": "10", "se": "-0.50" }),
                    [-0.4, -0.2, 10, -0.5])
            compare(Conv.refractionValues({ "s": 1, "c": 0 }), null)
            verify(isNaN(Conv.refractionValues({ "s": "-", "c": 0, "a": 0 })[0]))
            const row = { "k1Mm": 7.8, "k2Mm": "7.5", "kAvgMm": 7.65, "k1Axis": 92.7, "k2Axis": 2.7, "kCylAxis": 92.7,
                          "k1Diopter": 0, "k2Diopter": 0, "kAvgDiopter": 0, "kCylDiopter": 0 }
            compare(Conv.keratometryValues(row, true), [7.8, 7.5, 7.65, 92.7])
            compare(Conv.keratometryValues(row, false), null)
            const noPowers = Object.assign({}, row)
            delete noPowers.kCylDiopter
            compare(Conv.keratometryValues(noPowers, true), null)
        }

        // The page's values through the rules it calls: transposed on the unrounded values
        // (-0.40 and -0.20 at 0.25 D give a plus-cylinder sphere of -0.50, not -0.75), ties away
        // from zero, keratometry unstepped; options it lacks count as unknown.
        function test_shownThroughTheRules() {
            const plus = { "diopterPrecision": 0, "axisPrecision": 0, "cylinderNotation": 1, "keratometryIndex": 3 }
            const r = shownRules.shownRefractions(Conv.refractionValues({ "s": "-0.40", "c": "-0.20", "a": "10",
                                                                          "se": "-0.50" }), plus)
            compare([r[0], r[1], r[2], r[3]], [-0.5, 0.25, 100, -0.5])
            const tie = shownRules.shownRefractions([-0.375, -1.125, 47, 0.375], {})
            compare([tie[0], tie[1], tie[2], tie[3]], [-0.5, -1.25, 45, 0.5])
            const k = shownRules.shownKeratometries([7.8, 7.5, 7.65, 92.7], { "keratometryIndex": 3, "cylinderNotation": 0 })
            fuzzyCompare(k[0], 43.2692308, 1e-6)
            compare(k[1], 45)
            fuzzyCompare(k[2], 337.5 / 7.65, 1e-12)
            fuzzyCompare(k[3], -1.7307692, 1e-6)
            compare(k[4], 92.7)
            const turned = shownRules.shownKeratometries([7.8, 7.5, 7.65, 92.7], plus)
            fuzzyCompare(turned[3], 1.7307692, 1e-6)
            fuzzyCompare(turned[4], 2.7, 1e-9)
            fuzzyCompare(shownRules.shownKeratometries([7.5, 7.5, 7.5, 0], { "keratometryIndex": 1 })[0],
                         44.2666667, 1e-6)
            compare(shownRules.shownKeratometries([0, 7.5, 7.5, 0], {})[0], Infinity)
        }

        function test_formatPatientDate_data() {
            return [
                { tag: "patient log", v: "05/03/2024 14:22:10", out: "2024-03-05" },
                { tag: "day first, dashes", v: "05-03-2024 14:22", out: "2024-03-05" },
                { tag: "device", v: "2024-03-05 14:22:10", out: "2024-03-05" },
                { tag: "year first, slashes", v: "2024/03/05", out: "2024-03-05" },
                { tag: "dots", v: "05.03.2024 14:22", out: "05.03.2024 14:22" },
                { tag: "short year", v: "5/3/24 9:00", out: "5/3/24 9:00" },
                { tag: "empty", v: "", out: "" },
                { tag: "absent", v: undefined, out: "" }
            ]
        }

        function test_formatPatientDate(data) {
            compare(Conv.formatPatientDate(data.v), data.out)
        }

        function test_texts() {
            compare(Conv.refractionTexts(-1.25, -0.5, 90, -1.5), { "s": "-1.25 D", "c": "-0.50 D", "se": "-1.50 D ",
                                                                   "a": "90\u00B0" })
            compare(Conv.refractionTexts(-0, 0, 90, 0.125).a, "-")
            compare(Conv.refractionTexts(-0, -0, 90, 0.125).s, "0.00 D")
            compare(Conv.refractionTexts(0.375, 0.01, 5, -0.375), { "s": "+0.38 D", "c": "+0.01 D", "se": "-0.38 D ",
                                                                    "a": "5\u00B0" })
            // No cylinder to read: no axis beside it.
            compare(Conv.refractionTexts(1, NaN, 0, 0).a, "-")
            compare(Conv.valueText(1.005, false, ""), "1.00")
            compare(Conv.valueText(-0.125, false, ""), "-0.13")
            compare(Conv.valueText(-0.001, false, ""), "0.00")
            compare(Conv.pupilText(0), " -  mm")
            compare(Conv.pupilText(-0), " -  mm")
            compare(Conv.pupilText(0.004), "0.00 mm")
            compare(Conv.pupilText(4.125), "4.13 mm")
            compare(Conv.pupilText(4.005), "4.00 mm")
            compare(Conv.pupilText(3), "3.00 mm")
        }

        function test_keratometryRows() {
            const k = { "k1Diopter": 43.254, "k1Mm": 7.803, "k1Axis": 92, "k2Diopter": 45, "k2Mm": 7.5, "k2Axis": 2,
                        "kAvgDiopter": NaN, "kAvgMm": 7.65, "kCylDiopter": -0.75, "kCylAxis": 0 }
            const rows = Conv.keratometryRows(k)
            compare(rows[0], ["K1", "43.25 D  ", "/", " 7.80 mm"])
            compare(rows[1], ["A1", "92\u00B0", " ", " "])
            compare(rows[4][1], "NaN D  ")
            compare(rows[5], ["KCyl", "-0.75 D", " ", " "])
            compare(rows[6][1], "0\u00B0")
            k.kCylDiopter = -0
            compare(Conv.keratometryRows(k)[6][1], "-")
            // A corneal cylinder that reads "0.00 D" has no axis either.
            k.kCylDiopter = 0.004
            compare(Conv.keratometryRows(k)[6][1], "-")
            k.kCylDiopter = 0.005
            compare(Conv.keratometryRows(k)[6][1], "0\u00B0")
            compare(Conv.axisInput(179.9), 179)
            compare(Conv.axisInput(NaN), 0)
            compare(Conv.axisInput(Infinity), 0)
        }

        function test_header() {
            compare(Conv.headerText("Patient ID", "Device ID", "-", 7), "Device ID 0007")
            compare(Conv.headerText("Patient ID", "Device ID", "-", 12345), "Device ID 12345")
            compare(Conv.headerText("Patient ID", "Device ID", "", 12), "Device ID 0012")
            compare(Conv.headerText("Patient ID", "Device ID", "P-9", 12), "Patient ID P-9")
            compare(Conv.testText(Conv.testNumber(3, 3, true), 3), "1/3")
            compare(Conv.testText(Conv.testNumber(1, 3, true), 3), "3/3")
            compare(Conv.testText(Conv.testNumber(3, 3, false), 3), "3/3")
        }

        function test_zernikeTerms() {
            const row = {}
            for (let i = 3; i <= 20; ++i)
                row["zk" + i] = String(i / 100)
            const terms = Conv.zernikeTerms([{ "s": 1 }, row])
            compare(terms.length, 21)
            compare(terms.slice(0, 4), [0, 0, 0, "0.03"])
            compare(terms[20], "0.2")
            // Without terms the list is padded, so that the chart's RMS stays a number.
            compare(Conv.zernikeTerms([{ "s": 1 }]), new Array(21).fill(0))
            compare(Conv.zernikeTerms([{ "zk3": 0.5 }])[4], 0)
        }

        function test_correctionAvailable_data() {
            return [
                { tag: "sphere dash, cylinder 0.00", v: ["-", "0.00"], out: false },
                { tag: "sphere dash, cylinder 0", v: ["-", "0"], out: false },
                { tag: "sphere dash, cylinder -0.75", v: ["-", "-0.75"], out: true },
                { tag: "sphere 0.00", v: ["0.00", "-"], out: true },
                // A value never entered is no correction, whichever way it reads.
                { tag: "empty sphere", v: ["", "-"], out: false },
                { tag: "null sphere and cylinder", v: [null, undefined], out: false },
                { tag: "all dashes", v: ["-", "-", "-"], out: false },
                { tag: "empty model", v: [], out: false }
            ]
        }

        function test_correctionAvailable(data) {
            compare(Conv.correctionAvailable(data.v), data.out)
        }

        function test_grid() {
            compare(Conv.gridCounts(0, true), [2, 1, 2, 4])
            compare(Conv.gridCounts(0, false), [1, 2, 1, 5])
            compare(Conv.gridCounts(1, true), [2, 1, 1, 1])
            compare(Conv.gridCounts(1, false), [1, 2, 1, 2])
            compare(Conv.gridCounts(2, true), [1, 1, 2, 1])
            compare(Conv.gridCounts(2, false), [1, 1, 1, 2])
            compare(Conv.gridCounts(5, true), [2, 1, 2, 4])
            compare([Conv.contentHeight(2, true), Conv.contentHeight(2, false), Conv.contentHeight(0, true),
                     Conv.contentHeight(1, false)], [400, 400, 890, 2235])
        }

        function test_examDiameter() {
            compare([Conv.examDiameterBody(4.005), Conv.examDiameterPopUp(4.005)], [4.01, 4.005])
            compare(Conv.examDiameterBody("4.995"), 4.99)
            compare(Conv.examDiameterBody(4.5), 4.5)
            verify(isNaN(Conv.examDiameterBody("x")))
        }
    }

    // A host that mirrors as the window does in a right-to-left language.
    Item {
        id: mirroredHost
        width: 1200
        height: 900
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
    }

    TestCase {
        id: pageCase
        name: "DetailedResultsPage"
        when: windowShown

        property var zernikeRow: (function () {
            const r = {}
            for (let i = 3; i <= 20; ++i)
                r["zk" + i] = i === 4 ? "0.8" : "0"
            return r
        })()

        function row(fields) {
            return Object.assign({ "s": "-1.30", "c": "-0.55", "a": "92", "se": "-1.58", "spotSize": "4.10",
                                   "measureMode": 1, "kErrorType": 0, "kPupilSize": 3.456, "kPupilSizeMax": 4,
                                   "kPupilSizeMin": 0, "kPupilSizeSTD": 0.125 }, zernikeRow, fields || {})
        }

        function keratoRow(fields) {
            return row(Object.assign({ "measureMode": 0, "k1Mm": 7.8, "k2Mm": 7.5, "kAvgMm": 7.65, "k1Axis": 92.7,
                                       "k2Axis": 2.7, "kCylAxis": 92.7, "k1Diopter": 43.27, "k2Diopter": 45,
                                       "kAvgDiopter": 44.12, "kCylDiopter": -1.73 }, fields || {}))
        }

        function createPage(properties, resultRow) {
            const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DetailedResults.qml")
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, root, Object.assign({
                "width": 1200, "height": 900, "result": list([resultRow || row()]), "eye": "OD", "patientId": 7,
                "studyId": "-", "date": "05/03/2024 14:22:10", "deviceModel": false, "test": 1, "nTest": 1,
                "subjectiveRefraction": prescription(), "currentGlasses": prescription(), "isDevicePage": false,
                "zernikesFromShadow": false, "language": "EN", "languageOptions": languageOptions }, properties || {}))
            verify(page !== null)
            return page
        }

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        function requests() {
            return MainController.detailedResultsRequests
        }

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        function surface(n, magnitude) {
            const points = []
            for (let i = 0; i < n; ++i)
                points.push({ "x": i % 61, "y": (i * 7) % 360, "magnitude": magnitude })
            return points
        }

        function answer(id, magnitude, n) {
            const points = surface(n === undefined ? 5 : n, magnitude)
            const terms = new Array(21).fill(0)
            terms[4] = magnitude
            MainController.sendSurfaces2QML(points, points, points, 12.5, 1.2, 0.9, 0.3, terms, id)
        }

        function notice(id) {
            MainController.detailedResultsImagesSaved("file:///data/detailedResults/", id)
        }

        function init() {
            HvLanguage.updateLanguage("EN")
            ViewportStore.screenType = Sizes.ScreenSize.Large
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                                  "MatchCurrentDevice": 0, "VaNotation": 0 }
            MainController.deviceShadow = JSON.stringify({ "settings": {
                "diopter_precision": 2, "axis_precision": 1, "cyl_notation": 1, "eye_notation": 1,
                "keratometryUnit": 1, "keratometricIdx": 1 } })
            MainController.detailedResultsIds = []
            MainController.detailedResultsRequests = []
            MainController.clearCalls()
        }

        function cleanup() {
            ViewportStore.screenType = Sizes.ScreenSize.Small
        }

        // Patient-log case: the stored options (plus cylinder) are in force before the request,
        // which carries 21 terms, 3 / 7 / 6 prescription values and the pupil as a number.
        function test_startUpRequest() {
            MainController.unitDisplayOptions = Object.assign({}, MainController.unitDisplayOptions,
                                                              { "CylinderNotation": 1 })
            const page = createPage({ "currentGlasses": prescription(["-", "-0.75", "90", "-", "1.00", "0"]),
                                      "subjectiveRefraction": prescription(["-", "0.00"]) })
            const order = MainController.calls.filter(c => /^(getUnitDisplayOptions|getDetailedResults)/.test(c))
            compare(order.map(c => c.replace(/\(.*/, "")), ["getDetailedResults"])
            compare(requests().length, 1)
            const r = requests()[0]
            verify(r.id > 0)
            compare(page.__requestId, r.id)
            compare(r.cylinderNotation, 1)
            compare(r.zernikeCoefficients.length, 21)
            compare(r.zernikeCoefficients.slice(0, 5), [0, 0, 0, "0", "0.8"])
            compare(r.autorrefraction, ["-1.30", "-0.55", "92"])
            compare(r.currentGlasses, ["-", "-0.75", "90", "-", "1.00", "0"])
            compare(r.subjectiveRefraction.length, 7)
            fuzzyCompare(r.pupilSize, 4.1, 1e-6)
            verify(page.__currentGlassesAvailable)
            verify(!page.__subjectiveGlassesAvailable)
            // Plus cylinder: -1.30 + -0.55 = -1.85 -> -1.75 (half toward +inf), +0.55 -> 0.50, 92 -> 2.
            compare([page.__s, page.__c, page.__a, page.__se], [-1.75, 0.5, 2, -1.5])
        }

        function test_resultWithoutTermsSendsTwentyOneZeros() {
            const bare = row()
            for (let i = 3; i <= 20; ++i)
                delete bare["zk" + i]
            createPage({}, bare)
            compare(requests()[0].zernikeCoefficients, new Array(21).fill(0))
        }

        // Keratometry only: no request at start or after a display change, no lower grid.
        function test_keratometryOnly() {
            const page = createPage({ "deviceModel": true }, keratoRow({ "measureMode": 2 }))
            compare(requests().length, 0)
            MainController.setDisplayOption("cylinderNotation", 1)
            compare(requests().length, 0)
            compare(calls("setDisplayOption").length, 1)
            compare(page.__arcminValue, 0)
            compare(find(page, "scroll").contentHeight, 400)
            verify(!find(page, "wavefrontMapSection").visible)
            verify(!find(page, "gridLayout3").visible)
            verify(!find(page, "refractionCard").visible)
            verify(find(page, "keratometryCard").visible)
            verify(!find(page, "verticalScrollBar").visible)
            // Side by side on Large, stacked otherwise.
            const k = find(page, "keratometryCard"), p = find(page, "pupilSizeCard")
            waitForRendering(page)
            compare(k.y, p.y)
            verify(p.x > k.x)
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            waitForRendering(page)
            compare(k.x, p.x)
            verify(p.y > k.y)
        }

        function test_keratometryErrorHidesItsCards() {
            const page = createPage({ "deviceModel": true }, keratoRow({ "kErrorType": 3 }))
            verify(find(page, "refractionCard").visible)
            verify(!find(page, "keratometryCard").visible)
            verify(!find(page, "pupilSizeCard").visible)
            verify(find(page, "wavefrontMapSection").visible)
            verify(find(page, "gridLayout3").visible)
        }

        // A value refused stores nothing and leaves the options in force; each option stored
        // recomputes and asks again, the last with the new cylinder notation.
        function test_displayConfigurationChange() {
            const page = createPage()
            const bar = find(page, "topNavBar")
            MainController.clearCalls()
            verify(!MainController.setDisplayOption("eyeNotation", -1))
            compare(page.displayOptions.cylinderNotation, 0)
            compare(page.displayOptions.eyeNotation, 0)
            compare(bar.displayOptions.cylinderNotation, 0)
            compare(requests().length, 1)
            compare(page.__s, -1.25)
            MainController.setDisplayOption("diopterPrecision", 2)
            MainController.setDisplayOption("cylinderNotation", 1)
            compare(bar.displayOptions.cylinderNotation, 1)
            compare([page.__s, page.__c, page.__a], [-1.85, 0.55, 2])
            compare(requests().length, 3)
            compare(requests()[2].cylinderNotation, 1)
            compare(calls("getBluetoothStatus").length, 0)
            MainController.setDisplayOption("matchCurrentDevice", 1)
            compare(calls("getBluetoothStatus").length, 1)
        }

        // Only the answers to the page's latest request count; a second one replaces the first.
        function test_answersByRequestId() {
            MainController.detailedResultsIds = [1]
            const page = createPage()
            compare(page.__requestId, 1)
            answer(9, 0.5)
            compare(page.__LOAHOAResults.count, 0)
            answer(1, 0.25, 4)
            compare(page.__LOAHOAResults.count, 4)
            compare(page.__HOAResults.count, 4)
            const first = page.__LOAResults.get(1)
            compare([first.radius, first.angle, first.magnitude], ["1", "7", 0.25])
            compare(page.__arcminValue, 13)
            fuzzyCompare(page.__axisVM_HOA, 0.3, 1e-6)
            fuzzyCompare(find(page, "wavefrontMapSection").axisVM, 1.2, 1e-6)
            compare(find(page, "zernikeCoefficientsSection").zernikeCoefficients[4], 0.25)
            answer(1, 0.75, 3)
            compare(page.__LOAHOAResults.count, 3)
            compare(page.__LOAHOAResults.get(0).magnitude, 0.75)
            compare(find(page, "zernikeCoefficientsSection").zernikeCoefficients[4], 0.75)

            // Images: only the own notice hands the views their folder.
            const retinal = find(page, "retinalImageQualitySection")
            compare(retinal.imageFolder.toString(), "")
            notice(9)
            compare(retinal.imageFolder.toString(), "")
            notice(1)
            compare(retinal.imageFolder.toString(), "file:///data/detailedResults/")
            compare(retinal.imageSerial, 1)
            compare(find(page, "retinalImageQualitySectionPopUp").imageSerial, 1)
        }

        // Each picture shows work until its own answer: the map and the legend's scale until the
        // surface, the letter image until its file has been read (or could not be).
        function test_busyUntilThePicturesArrive() {
            MainController.detailedResultsIds = [1]
            const page = createPage()
            const busy = name => Utils.deepFindAll(page, name).filter(b => b.visible && b.running).length
            tryVerify(() => busy("surfaceBusy") >= 1)
            verify(busy("legendBusy") >= 1)
            verify(busy("letterBusy") >= 1)
            answer(9, 0.5) // another page's answer
            verify(busy("surfaceBusy") >= 1)
            answer(1, 0.25, 4)
            compare(busy("surfaceBusy"), 0)
            compare(busy("legendBusy"), 0)
            verify(busy("letterBusy") >= 1)
            notice(1)
            tryCompare(find(page, "convolveEimage"), "status", Image.Error)
            compare(busy("letterBusy"), 0)
        }

        // A request refused while another job runs is made again after the next notice.
        function test_refusedRequestAskedAgain() {
            MainController.detailedResultsIds = [0, 0, 12]
            const page = createPage()
            compare(page.__requestId, 0)
            answer(3, 0.5)
            compare(page.__LOAHOAResults.count, 0)
            notice(3)
            compare(requests().length, 2) // refused again
            compare(page.__requestId, 0)
            notice(4)
            compare(requests().length, 3)
            compare(page.__requestId, 12)
            answer(12, 0.5)
            notice(12)
            compare(page.__LOAHOAResults.count, 5)
            compare(find(page, "retinalImageQualitySection").imageSerial, 12)
            notice(13)
            compare(requests().length, 4) // stale: asked again at once, the page being visible
        }

        // Another job's notice rewrites the shared folder: the views show nothing, and the page
        // asks again when it is shown.
        function test_staleImagesAskedAgainWhenVisible() {
            MainController.detailedResultsIds = [1, 3]
            const page = createPage()
            answer(1, 0.5)
            notice(1)
            page.visible = false
            notice(2)
            const retinal = find(page, "retinalImageQualitySection")
            compare(retinal.imageFolder.toString(), "")
            compare(requests().length, 1)
            page.visible = true
            compare(requests().length, 2)
            compare(page.__requestId, 3)
            notice(3)
            compare(retinal.imageSerial, 3)
            compare(retinal.imageFolder.toString(), "file:///data/detailedResults/")
            // Two pages shown together do not take the folder from each other for ever.
            notice(8)
            compare(requests().length, 3)
            notice(4)
            notice(9)
            compare(requests().length, 3)
            compare(retinal.imageFolder.toString(), "")
        }

        // Device case: the device's units, kept over another page's options change; a device
        // state that does not parse keeps them.
        function test_deviceCaseOptions() {
            const page = createPage({ "zernikesFromShadow": true, "isDevicePage": true, "test": 3, "nTest": 3 })
            compare(calls("getUnitDisplayOptions").length, 0)
            compare([page.displayOptions.diopterPrecision, page.displayOptions.axisPrecision, page.displayOptions.cylinderNotation, page.displayOptions.eyeNotation,
                     page.displayOptions.keratometryIndex], [2, 1, 1, 1, 1])
            compare([page.__s, page.__c, page.__a], [-1.85, 0.55, 0])
            MainController.unitDisplayOptions = { "DiopterPrecision": 1, "AxisPrecision": 0, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                                  "MatchCurrentDevice": 0, "VaNotation": 0 }
            compare(page.displayOptions.diopterPrecision, 2)
            compare(page.displayOptions.cylinderNotation, 1)
            compare(page.displayOptions.vaNotation, 0)
            MainController.deviceShadow = JSON.stringify({ "settings": { "diopter_precision": 0 } })
            MainController.deviceShadowUpdated()
            compare(page.__s, -1.75)
            compare(requests().length, 1)
            ignoreWarning(/deviceShadow is no JSON object/)
            MainController.deviceShadow = "{ not json"
            MainController.deviceShadowUpdated()
            compare(page.displayOptions.diopterPrecision, 0)
            MainController.deviceShadow = JSON.stringify({ "serialNumber": "K1" })
            MainController.deviceShadowUpdated()
            compare(page.displayOptions.cylinderNotation, 1)
            // Only "Sign out" and "Language" in its menu.
            compare(find(page, "hamburgerMenu").page, ENUMS.SUPPORT_PAGE)
            compare(find(page, "boldSectionPatientInfo").text, "R Test 1/3")
        }

        function test_matchCurrentDeviceKeepsTheStatus() {
            MainController.unitDisplayOptions = Object.assign({}, MainController.unitDisplayOptions,
                                                              { "MatchCurrentDevice": 1 })
            MainController.bluetoothStatus = ENUMS.CONNECTED
            const page = createPage()
            compare(page.__deviceConnected, 1)
            verify(find(page, "topNavBar").deviceConnected)
            MainController.bluetoothStatus = ENUMS.BTON
            MainController.deviceShadowUpdated()
            compare(page.__deviceConnected, 0)
        }

        function test_panes() {
            const page = createPage({ "deviceModel": true },
                                    keratoRow({ "s": -1.25, "c": -0.5, "a": 90, "se": -1.5, "kCylAxis": 179.9 }))
            compare(find(page, "sValue").text, "-1.25 D")
            compare(find(page, "cValue").text, "-0.50 D")
            compare(find(page, "seValue").text, "-1.50 D ")
            compare(find(page, "axisValue").text, "90\u00B0")
            compare(find(page, "meanValue").text, "3.46 mm")
            compare(find(page, "sdValue").text, "0.13 mm")
            compare(find(page, "minValue").text, " -  mm")
            const k = find(page, "keratometryCard")
            compare(k.kCylAxis, 179)
            compare(k.k1Axis, 92)
            compare(find(k, "power_K2").text, "45.00 D  ")
            compare(find(k, "mm_K2").text, " 7.50 mm")
            compare(find(k, "mm_ACyl").text, "179\u00B0")
            compare(find(k, "power_ACyl").text, " ")
            compare(find(k, "mm_A1").text, "92\u00B0")
            // The radii column stays flush right and the slash column follows it.
            const mm = find(k, "columnvalueMm"), powers = find(k, "columnValues")
            verify(powers.x + powers.width <= mm.x)
            compare(find(page, "refractionText").text, "Refraction")
        }

        function test_topBar() {
            const page = createPage({ "studyId": "P-17", "isDevicePage": false, "test": 2, "nTest": 3 })
            const bar = find(page, "topNavBar")
            compare(find(bar, "boldSectionName").text, "Patient ID P-17")
            compare(find(bar, "boldSectionPatientInfo").text, "OD Test 2/3")
            verify(find(bar, "boldSectionPatientInfo").visible)
            verify(!find(bar, "boldSectionPatientInfoDown").visible)
            compare(find(bar, "dateSection").text, "2024-03-05")
            compare(find(bar, "hamburgerMenu").page, ENUMS.DETAILED_RESULTS_PAGE)
            compare(find(bar, "hamburgerMenu").deviceModel, 0)
            const dateHeight = find(bar, "dateSection").height
            compare(bar.height, 110 + dateHeight)
            ViewportStore.screenType = Sizes.ScreenSize.Medium
            compare(bar.height, 145 + dateHeight)
            verify(find(bar, "boldSectionPatientInfoDown").visible)

            const back = createTemporaryObject(signalSpy, pageCase, { "target": page, "signalName": "returnBtnClicked" })
            const language = createTemporaryObject(signalSpy, pageCase,
                                                   { "target": page, "signalName": "languageSelectedChanged" })
            const signOut = createTemporaryObject(signalSpy, pageCase, { "target": page, "signalName": "signOutBtnClicked" })
            waitForRendering(bar)
            mouseClick(find(bar, "backBtn"))
            compare(back.count, 1)
            find(bar, "hamburgerMenu").languageSelectedChanged("DE")
            compare(language.signalArguments[0][0], "DE")
            find(bar, "hamburgerMenu").signOutBtnClicked()
            compare(signOut.count, 1)

            const other = createPage({ "studyId": "", "patientId": 12, "eye": "OS", "deviceModel": true })
            compare(find(other, "boldSectionName").text, "Device ID 0012")
            compare(find(other, "boldSectionPatientInfoDown").text, "OS Test 1/1")
            compare(find(other, "hamburgerMenu").deviceModel, 1)
        }

        // Mirrored, the cards' titles move to the right with their info buttons before them; the
        // maps, the chart and the retinal images keep their sides, tabs included.
        function test_rightToLeft() {
            const plain = createPage()
            const mirrored = createPage({ "parent": mirroredHost })
            const card = find(mirrored, "refractionCard"), title = find(card, "refractionText")
            compare(title.x + title.width, card.width)
            verify(find(card, "infoBttn").mapToItem(card, 0, 0).x < title.x)
            compare(find(card, "refractionPane").x, 0)
            const pictures = [["wavefrontMapSection", ["loaRect", "hoaRect", "loaRectForeground", "horizontalSlider", "verticalSlider"]],
                              ["zernikeCoefficientsSection", ["loarect", "loarectForeground", "chartBackgroundsContainer"]],
                              ["retinalImageQualitySection", ["backgroundSubCorrRect", "backgroundGlassCorrRect",
                                                              "convBlock", "perfectEyeBlock"]]]
            for (const [section, names] of pictures) {
                const a = find(plain, section), b = find(mirrored, section)
                for (const name of names)
                    compare(find(b, name).mapToItem(b, 0, 0).x, find(a, name).mapToItem(a, 0, 0).x, section + " " + name)
            }
        }

        // One aberration mode for all four views, whichever of them picked it.
        function test_oneAberrationMode() {
            const page = createPage()
            const views = ["wavefrontMapSection", "wavefrontMapSectionPopUp", "zernikeCoefficientsSection",
                           "zernikeCoefficientSectionPopUp"].map(n => find(page, n))
            compare(views.map(v => v.aberrationsMode), [1, 1, 1, 1])
            views[2].mode(ENUMS.HOA)
            compare(views.map(v => v.aberrationsMode), [3, 3, 3, 3])
            views[1].mode(ENUMS.LOA)
            compare(views.map(v => v.aberrationsMode), [2, 2, 2, 2])
            compare(find(page, "wavefrontMapSection").examDiameter, 4.1)
            verify(find(page, "wavefrontMapSectionPopUp").popUpActive)
            verify(!find(page, "wavefrontMapSection").popUpActive)
        }

        function test_popUps() {
            const page = createPage()
            waitForRendering(page)
            const wave = find(page, "popupWaveFrontsMap")
            const zernike = find(page, "popupZernikeCoefficient")
            const retinal = find(page, "popupRetinalImage")
            find(page, "wavefrontMapSection").popUpClicked()
            tryCompare(wave, "opened", true)
            compare(wave.width, page.contentItem.width - 40)
            fuzzyCompare(wave.height, page.contentItem.height * 0.7, 1)
            keyClick(Qt.Key_Escape)
            tryCompare(wave, "visible", false)

            find(page, "zernikeCoefficientsSection").popUpClicked()
            tryCompare(zernike, "opened", true)
            const view = find(page, "zernikeCoefficientSectionPopUp")
            fuzzyCompare(view.width, zernike.width * 0.95, 0.5)
            keyClick(Qt.Key_Escape)
            wait(50)
            verify(zernike.opened, "Escape leaves the Zernike pop-up open")
            // A resize while open closes and reopens it at the new size.
            page.width = 1000
            tryCompare(zernike, "opened", true)
            fuzzyCompare(view.width, zernike.width * 0.95, 0.5)
            fuzzyCompare(view.width, (1000 - 40) * 0.95, 0.5)
            mouseClick(page, 5, page.height - 5)
            tryCompare(zernike, "visible", false)

            ViewportStore.screenType = Sizes.ScreenSize.Medium
            find(page, "retinalImageQualitySection").popUpClicked()
            tryCompare(retinal, "opened", true)
            fuzzyCompare(retinal.height, page.contentItem.height, 1)
            mouseClick(page, 2, page.height - 2)
            tryCompare(retinal, "visible", false)
        }

        function test_layoutBySizes() {
            const page = createPage({ "deviceModel": true }, keratoRow())
            const scroll = find(page, "scroll")
            compare(scroll.contentHeight, 890)
            verify(!find(page, "spacer").visible)
            waitForRendering(page)
            const r = find(page, "refractionCard"), k = find(page, "keratometryCard")
            const w = find(page, "wavefrontMapSection")
            compare(r.x, k.x) // keratometry model: one column
            verify(w.x > r.x + r.width)
            ViewportStore.screenType = Sizes.ScreenSize.Small
            compare(scroll.contentHeight, 2235)
            verify(find(page, "spacer").visible)
            verify(find(page, "verticalScrollBar").visible)
            waitForRendering(page)
            verify(find(page, "retinalImageQualitySection").height >= 750)
        }
    }
}
