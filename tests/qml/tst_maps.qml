import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "qrc:/components/MyDeviceSection/DetailedResults/WavefrontRules.js" as Rules

// The rules of the wavefront map, its legend and the Zernike chart, and the retinal image view
// against letter images written into a temporary folder. The views drawn through OpenGL and the
// charts are tested under Xvfb (tests/qml/gl/tst_maps.qml).
TestCase {
    id: testCase
    name: "Maps"
    when: windowShown
    width: 1200
    height: 800

    readonly property Item host: parent

    Component {
        id: retinalComponent
        RetinalImageQuality {
            width: 900
            height: 520
            popUpActive: false
            currentGlassesAvailable: false
            subjectiveGlassesAvailable: false
            arcminValue: 0
        }
    }
    Component {
        id: legendComponent
        ColorMapLegend { width: 30; height: 400; maximumValue: 0; minimumValue: 0 }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: wavefrontComponent
        WaveFrontsMaps {
            property int loads: 0
            width: 700
            height: 560
            examDiameter: 4.5
            onSurfaceLoaded: loads++
        }
    }
    ListModel { id: loaHoaList }
    ListModel { id: loaList }

    // Offscreen the card has no 3-D graph (no OpenGL) but keeps its tabs, lists and refreshes,
    // so a page around it runs in offscreen tests.
    function test_wavefrontWithoutGraph() {
        const card = createTemporaryObject(wavefrontComponent, host, { "aberrationsMode": 1, "lOAhOAResults": loaHoaList,
                                                                        "lOAResults": loaList })
        verify(card)
        compare(findChild(card, "scatter3D"), null)
        compare(card.loads, 2)
        tryCompare(card, "loads", 3, 1000)
        compare(card.__shownList, loaHoaList)
        const spy = createTemporaryObject(spyComponent, testCase, { "target": card, "signalName": "mode" })
        mouseClick(findChild(card, "loaRect"))
        compare(spy.signalArguments[0][0], ENUMS.LOA)
        verify(findChild(card, "loaRectForeground").visible)
        card.aberrationsMode = ENUMS.LOA
        compare(card.__shownList, loaList)
        tryCompare(card, "loads", 5, 1000)
        compare(findChild(card, "examDiameterLabel").text, "Exam diameter: 4.50 mm ")
    }

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
        compare(HvLanguage.translatedText.DetailedResults.Simulation, "Simulation")
    }

    function init() {
        ViewportStore.screenType = Sizes.ScreenSize.Large
    }

    // --- pure rules -------------------------------------------------------------------------

    function test_rms_data() {
        return [
            { tag: "3-4-0", values: [0.3, -0.4, 0], text: "RMS: 0.50 µm" },
            { tag: "half up", values: [0.125, 0, 0], text: "RMS: 0.13 µm" },
            { tag: "nine terms", values: [0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1], text: "RMS: 0.30 µm" },
            { tag: "empty", values: [], text: "RMS: 0.00 µm" }
        ]
    }
    function test_rms(data) {
        compare(Rules.rmsText(Rules.rms(data.values)), data.text)
    }

    // Missing or non-numeric terms count as 0, so a short or broken list never gives NaN.
    function test_coefficientsOfBadLists() {
        compare(Rules.coefficients([0, 0, 0, 0.3, "x", undefined], 3, 5), [0.3, 0, 0])
        compare(Rules.coefficients([], 6, 14), [0, 0, 0, 0, 0, 0, 0, 0, 0])
        compare(Rules.coefficients(null, 3, 5), [0, 0, 0])
        compare(Rules.rmsText(Rules.rms(Rules.coefficients([0, 0, 0, "NaN", 0.4], 3, 5))), "RMS: 0.40 µm")
    }

    function test_chartRange_data() {
        return [
            { tag: "both sides", values: [-0.39, 0.8, 1.2], max: 1.4, min: -0.5 },
            { tag: "positive", values: [0.2, 0.5, 0.3], max: 0.6, min: 0 },
            { tag: "negative", values: [-0.2, -0.5], max: 0, min: -0.6 },
            { tag: "small", values: [0.05, -0.05], max: 0.1, min: -0.1 },
            { tag: "zeros", values: [0, 0, 0], max: 0.1, min: -0.1 },
            { tag: "exactly one", values: [1.0], max: 1.1, min: 0 },
            { tag: "empty", values: [], max: 0.1, min: -0.1 }
        ]
    }
    function test_chartRange(data) {
        const r = Rules.chartRange(data.values)
        fuzzyCompare(r.max, data.max, 1e-12)
        fuzzyCompare(r.min, data.min, 1e-12)
        verify(!Object.is(r.min, -0), "no negative zero bound")
    }

    function test_hoverText_data() {
        return [
            { tag: "0.2", v: 0.2, text: "0.2000" },
            { tag: "-0.05", v: -0.05, text: "-0.0500" },
            { tag: "round", v: 1.23456, text: "1.2346" },
            { tag: "zero", v: 0, text: "0.0000" },
            { tag: "tiny negative", v: -0.00004, text: "-0.0000" }
        ]
    }
    function test_hoverText(data) {
        compare(Rules.hoverText(data.v), data.text)
    }

    // The bound never cuts a peak: the next tenth up, exact tenths stay, and a surface that has
    // arrived gets at least 0.1 (before any surface the range is 0).
    function test_mapBound_data() {
        return [
            { tag: "1.24", v: 1.24, arrived: true, m: 1.3 },
            { tag: "1.26", v: 1.26, arrived: true, m: 1.3 },
            { tag: "0.04 arrived", v: 0.04, arrived: true, m: 0.1 },
            { tag: "0.04 not arrived", v: 0.04, arrived: false, m: 0.1 },
            { tag: "flat surface", v: 0, arrived: true, m: 0.1 },
            { tag: "nothing yet", v: 0, arrived: false, m: 0 },
            { tag: "tenth 1.2", v: 1.2, arrived: true, m: 1.2 },
            { tag: "tenth 0.3", v: 0.3, arrived: true, m: 0.3 },
            { tag: "tenth 0.7", v: 0.7, arrived: true, m: 0.7 },
            { tag: "float 0.30000001", v: 0.1 + 0.2, arrived: true, m: 0.3 },
            { tag: "just above", v: 0.3001, arrived: true, m: 0.4 },
            { tag: "NaN", v: NaN, arrived: true, m: 0.1 }
        ]
    }
    function test_mapBound(data) {
        compare(Rules.mapBound(data.v, data.arrived), data.m)
    }

    function test_selectedMaximum() {
        compare(Rules.selectedMaximum(true, false, 1, 2, 3), 1)
        compare(Rules.selectedMaximum(false, true, 1, 2, 3), 2)
        compare(Rules.selectedMaximum(false, false, 1, 2, 3), 3)
    }

    function test_legendLabels_data() {
        return [
            { tag: "zero", max: 0, min: -0, labels: ["0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"] },
            { tag: "1.0", max: 1.0, min: -1.0, labels: ["1.0", "0.8", "0.5", "0.3", "0.0", "-0.3", "-0.5", "-0.8", "-1.0"] },
            { tag: "1.2", max: 1.2, min: -1.2, labels: ["1.2", "0.9", "0.6", "0.3", "0.0", "-0.3", "-0.6", "-0.9", "-1.2"] },
            // Nine distinct labels, none of them "-0.00", for every bound from 0.1 up.
            { tag: "0.1", max: 0.1, min: -0.1, labels: ["0.10", "0.08", "0.05", "0.03", "0.00", "-0.03", "-0.05", "-0.08", "-0.10"] },
            { tag: "0.3", max: 0.3, min: -0.3, labels: ["0.30", "0.22", "0.15", "0.07", "0.00", "-0.07", "-0.15", "-0.22", "-0.30"] },
            { tag: "0.9", max: 0.9, min: -0.9, labels: ["0.90", "0.68", "0.45", "0.23", "0.00", "-0.23", "-0.45", "-0.68", "-0.90"] },
            { tag: "unsorted", max: 2.0, min: 1.0, labels: ["2.0", "1.5", "1.0", "0.5", "0.0", "0.3", "0.5", "0.8", "1.0"] }
        ]
    }
    function test_legendLabels(data) {
        compare(Rules.legendLabels(data.max, data.min), data.labels)
    }

    // The legend draws the labels of its bounds, top to bottom, centred on nine equal bands.
    function test_legendItem() {
        const legend = createTemporaryObject(legendComponent, host, { "maximumValue": 1.3, "minimumValue": -1.3 })
        const texts = []
        for (let k = 0; k < 9; ++k) {
            const label = findChild(legend, "legendLabel" + k)
            texts.push(label.text)
            fuzzyCompare(label.y, (k + 0.5) / 9 * 400, 0.01)
        }
        compare(texts, ["1.3", "1.0", "0.7", "0.3", "0.0", "-0.3", "-0.7", "-1.0", "-1.3"])
    }

    function test_examDiameterText() {
        compare(Rules.examDiameterText("Exam diameter", 4.5), "Exam diameter: 4.50 mm ")
        compare(Rules.examDiameterText("Exam diameter", 5.456), "Exam diameter: 5.46 mm ")
        compare(Rules.examDiameterText("Exam diameter", NaN), "Exam diameter: NaN mm ")
    }

    function test_zoomButtonRule_data() {
        return [
            { tag: "pop-up", popUp: true, type: 2, landscape: false, shown: false },
            { tag: "large", popUp: false, type: 2, landscape: true, shown: true },
            { tag: "medium portrait", popUp: false, type: 1, landscape: false, shown: true },
            { tag: "medium landscape", popUp: false, type: 1, landscape: true, shown: false },
            { tag: "small", popUp: false, type: 0, landscape: false, shown: false }
        ]
    }
    function test_zoomButtonRule(data) {
        compare(Rules.zoomButtonVisible(data.popUp, data.type, data.landscape), data.shown)
    }

    function test_letterImageUrl() {
        compare(Rules.letterImageUrl("", 0), "")
        compare(Rules.letterImageUrl("file:///d/detailedResults/", 1), "file:///d/detailedResults/LetterConvAutorrefraction.png")
        compare(Rules.letterImageUrl("file:///d/detailedResults", 3), "file:///d/detailedResults/LetterConvCurrentGlasses.png")
    }

    // --- the retinal view -------------------------------------------------------------------

    function retinal(properties) {
        const card = createTemporaryObject(retinalComponent, host, properties || {})
        verify(card)
        const image = findChild(card, "convolveEimage")
        const spy = createTemporaryObject(spyComponent, testCase, { "target": image, "signalName": "sourceChanged" })
        return { "card": card, "image": image, "spy": spy }
    }

    function fileName(url) {
        const s = String(url)
        return s.substring(s.lastIndexOf("/") + 1)
    }

    function clickTab(card, name) {
        const area = findChild(card, "foreground" + name + "MouseArea")
        verify(area, name)
        mouseClick(area)
    }

    // Before the page has its own answer nothing shows, whatever the data folder holds.
    function test_noImageBeforeFolder() {
        const r = retinal()
        wait(50)
        compare(String(r.image.source), "")
        compare(r.image.status, Image.Null)
    }

    function test_folderThenSerialReload() {
        const r = retinal()
        const folder = TestSupport.writeLetterImages(10)
        r.card.imageSerial = 4
        r.card.imageFolder = folder
        // Folder and id set together give one reload (the source was still empty).
        tryCompare(r.image, "status", Image.Ready)
        compare(fileName(r.image.source), "LetterConvUncorrected.png")
        compare(r.spy.count, 1)
        // A new id reads the same name again: cleared, then set.
        r.card.imageSerial = 5
        tryCompare(r.spy, "count", 3)
        compare(fileName(r.image.source), "LetterConvUncorrected.png")
        compare(r.image.status, Image.Ready)
        // The same id again changes nothing.
        r.card.imageSerial = 5
        wait(50)
        compare(r.spy.count, 3)
        // Back to no folder (the page's images gone stale): nothing shows.
        r.card.imageFolder = ""
        tryCompare(r.image, "status", Image.Null)
        compare(String(r.image.source), "")
    }

    // Selection: Uncorrected and Autorefraction always, the other two while available; a click
    // on the selected tab or a refused one reads nothing.
    function test_selection() {
        const r = retinal({ "imageFolder": TestSupport.writeLetterImages(10) })
        tryCompare(r.image, "status", Image.Ready)
        const base = r.spy.count
        verify(r.card.__uncorrectedVisible)

        clickTab(r.card, "UncCorr")
        compare(r.spy.count, base, "a click on the selected tab reloads nothing")

        const subjective = findChild(r.card, "foregroundSubCorrMouseArea")
        compare(subjective.cursorShape, Qt.ForbiddenCursor)
        clickTab(r.card, "SubCorr")
        clickTab(r.card, "GlassCorr")
        compare(r.spy.count, base, "unavailable corrections are refused")
        verify(r.card.__uncorrectedVisible && !r.card.__subjectiveVisible && !r.card.__currentGlassesVisible)
        compare(findChild(r.card, "backgroundSubCorrRect").color, Colors.hvWhite)

        clickTab(r.card, "AutoCorr")
        compare(r.spy.count, base + 2)
        compare(fileName(r.image.source), "LetterConvAutorrefraction.png")
        verify(r.card.__autorefractionVisible && !r.card.__uncorrectedVisible)
        verify(findChild(r.card, "foregroundAutoCorrRect").visible)
        verify(!findChild(r.card, "foregroundUncCorrRect").visible)

        r.card.subjectiveGlassesAvailable = true
        compare(subjective.cursorShape, Qt.PointingHandCursor)
        clickTab(r.card, "SubCorr")
        compare(fileName(r.image.source), "LetterConvSubjectiveRefraction.png")
        compare(findChild(r.card, "backgroundSubCorrRect").color, Colors.darkGray)
        // Losing the availability keeps the selection, greys the label and refuses it again later.
        r.card.subjectiveGlassesAvailable = false
        verify(r.card.__subjectiveVisible)
        compare(findChild(r.card, "foregroundSubCorrText").color, Colors.lightGray)

        r.card.currentGlassesAvailable = true
        clickTab(r.card, "GlassCorr")
        compare(fileName(r.image.source), "LetterConvCurrentGlasses.png")
        compare(r.image.status, Image.Ready)
        clickTab(r.card, "SubCorr")
        verify(r.card.__currentGlassesVisible, "Subjective refused once it is no longer available")

        // A new answer keeps the selection and reads that correction's picture.
        const before = r.spy.count
        r.card.imageSerial = 9
        tryCompare(r.spy, "count", before + 2)
        compare(fileName(r.image.source), "LetterConvCurrentGlasses.png")
    }

    // The gaps between the tabs and the margin before the first take no click.
    function test_clickInGap() {
        const r = retinal({ "imageFolder": TestSupport.writeLetterImages(10) })
        tryCompare(r.image, "status", Image.Ready)
        const flick = findChild(r.card, "foregroundFlick")
        mouseClick(flick, 165, 15) // between Uncorrected and Autorefraction
        mouseClick(flick, 5, 15)
        verify(r.card.__uncorrectedVisible)
        mouseClick(flick, 171, 15) // the leftmost pixels of Autorefraction
        verify(r.card.__autorefractionVisible)
    }

    // Each copy keeps its own selection.
    function test_copiesIndependent() {
        const folder = TestSupport.writeLetterImages(10)
        const a = retinal({ "imageFolder": folder })
        const b = retinal({ "imageFolder": folder, "popUpActive": true, "y": 530 })
        clickTab(a.card, "AutoCorr")
        verify(a.card.__autorefractionVisible)
        verify(b.card.__uncorrectedVisible)
    }

    // A missing picture leaves the image empty, without a message of the card.
    function test_missingImage() {
        const r = retinal({ "imageFolder": TestSupport.writeLetterImages(10, "LetterConvAutorrefraction.png") })
        tryCompare(r.image, "status", Image.Ready)
        ignoreWarning(new RegExp("LetterConvAutorrefraction.png"))
        clickTab(r.card, "AutoCorr")
        tryCompare(r.image, "status", Image.Error)
        compare(r.image.implicitWidth, 0)
    }

    // The read really goes to the disk: the grey of the file shown is the file's.
    function test_readsFilesAnew() {
        const folder = TestSupport.writeLetterImages(10)
        compare(TestSupport.centreGrey(folder + "LetterConvAutorrefraction.png"), 50)
        const r = retinal({ "imageFolder": folder })
        tryCompare(r.image, "status", Image.Ready)
        compare(r.image.cache, false)
        compare(r.image.sourceSize.width, 300)
    }

    // The tabs share the card's width down to 100 pixels each (4 x 100 and four 10-pixel gaps):
    // only a narrower card scrolls them.
    function test_scrollBar_data() {
        return [
            { tag: "narrow", width: 300, shown: true },
            { tag: "439", width: 439, shown: true },
            { tag: "440", width: 440, shown: false },
            { tag: "a 1080-pixel window's card", width: 480, shown: false },
            { tag: "wide", width: 900, shown: false }
        ]
    }
    function test_scrollBar(data) {
        const r = retinal({ "width": data.width })
        const bar = findChild(r.card, "backgroundScrollBar")
        compare(bar.visible, data.shown)
        compare(bar.height, 5)
        if (data.shown)
            fuzzyCompare(bar.size, data.width / 440, 1e-9)
        const fg = findChild(r.card, "foregroundFlick")
        compare(bar.y + bar.height, fg.y)
        verify(fg.contentWidth <= Math.max(data.width, 440) + 0.5, "tabs end at " + fg.contentWidth)
    }

    // In every language the eight tab labels (the faces and the raised panes) take one size and
    // stay inside their tabs, in full: at the narrowest tabs, at a 1080-pixel window's card and at
    // full size.
    function test_tabLabelsFit_data() {
        const rows = []
        for (const code of ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR", "DK"])
            for (const width of [440, 510, 900])
                rows.push({ tag: code + " " + width, language: code, width: width })
        return rows
    }
    function test_tabLabelsFit(data) {
        HvLanguage.updateLanguage(data.language)
        try {
            const r = retinal({ "width": data.width })
            const names = ["UncCorr", "AutoCorr", "SubCorr", "GlassCorr"]
            const labels = names.map(n => findChild(r.card, "foreground" + n + "Text"))
                .concat(names.map(n => findChild(r.card, "background" + n + "Text")))
            const lineHeight = labels[0].contentHeight
            for (const text of labels) {
                verify(text.text.length > 0, text.objectName)
                verify(text.contentWidth <= text.width + 0.5, text.text + " " + text.contentWidth + " in " + text.width)
                verify(!text.truncated, text.text + " elided")
                verify(text.width <= text.parent.width)
                compare(text.lineCount, 1, text.text)
                fuzzyCompare(text.contentHeight, lineHeight, 0.5, text.text + " in another size")
                // Drawn in the middle of its tab.
                const offset = text.verticalAlignment === Text.AlignVCenter ? (text.height - text.contentHeight) / 2
                             : text.verticalAlignment === Text.AlignBottom ? text.height - text.contentHeight : 0
                fuzzyCompare(text.y + offset, (text.parent.height - text.contentHeight) / 2, 1, text.text + " off centre")
            }
        } finally {
            HvLanguage.updateLanguage("EN")
        }
    }

    // The two tab layers move together; a difference of a pixel or less is not passed on.
    function test_layersInStep() {
        const r = retinal({ "width": 300 })
        const fg = findChild(r.card, "foregroundFlick")
        const bg = findChild(r.card, "backgroundFlick")
        compare(fg.contentWidth, 440)
        compare(bg.contentWidth, 440)
        fg.contentX = 120
        compare(bg.contentX, 120)
        bg.contentX = 200
        compare(fg.contentX, 200)
        fg.contentX = 201
        compare(bg.contentX, 200)
        fg.contentX = 202.5
        compare(bg.contentX, 202.5)
        const bar = findChild(r.card, "backgroundScrollBar")
        fuzzyCompare(bar.position, 202.5 / 440, 1e-9)
    }

    function test_gridByScreenType_data() {
        return [
            { tag: "large", type: Sizes.ScreenSize.Large, popUp: false, columns: 3, rows: 1, side: true, button: true },
            { tag: "large pop-up", type: Sizes.ScreenSize.Large, popUp: true, columns: 3, rows: 1, side: true, button: false },
            { tag: "medium", type: Sizes.ScreenSize.Medium, popUp: false, columns: 1, rows: 3, side: false, button: true },
            { tag: "small", type: Sizes.ScreenSize.Small, popUp: false, columns: 1, rows: 2, side: false, button: false }
        ]
    }
    function test_gridByScreenType(data) {
        ViewportStore.screenType = data.type
        const r = retinal({ "popUpActive": data.popUp, "height": 900 })
        const grid = findChild(r.card, "gridLayout")
        compare(grid.columns, data.columns)
        compare(grid.rows, data.rows)
        const conv = findChild(r.card, "convBlock")
        const eye = findChild(r.card, "perfectEyeBlock")
        const button = findChild(r.card, "buttonPopUp")
        waitForRendering(r.card)
        compare(button.visible, data.button)
        if (data.side) {
            compare(conv.y, eye.y)
            verify(eye.x > conv.x + conv.width)
            // Two equal shares of what the button's column and the spacing leave.
            fuzzyCompare(conv.width, (grid.width - (data.button ? 42 : 10)) / 2, 1)
        } else {
            compare(conv.x, eye.x)
            verify(eye.y > conv.y + conv.height)
            fuzzyCompare(conv.height, (grid.height - (data.button ? 42 : 10)) / 2, 1)
        }
        if (data.button) {
            // The button sits in the grid's bottom-right corner.
            fuzzyCompare(button.x + button.width, grid.width, 1)
            fuzzyCompare(button.y + button.height, grid.height, 1)
        }
    }

    function test_zoomButtonClick() {
        const r = retinal()
        const spy = createTemporaryObject(spyComponent, testCase, { "target": r.card, "signalName": "popUpClicked" })
        mouseClick(findChild(r.card, "buttonPopUp"))
        compare(spy.count, 1)
        verify(r.card.__uncorrectedVisible)
    }

    function test_arcminLabels_data() {
        return [
            { tag: "0", value: 0, top: "0", bottom: "0", left: "0", right: "0" },
            { tag: "-60", value: -60, top: "60", bottom: "-60", left: "-60", right: "60" },
            { tag: "positive reverses", value: 30, top: "-30", bottom: "30", left: "30", right: "-30" }
        ]
    }
    function test_arcminLabels(data) {
        const r = retinal({ "arcminValue": data.value })
        for (const suffix of ["", "PSF"]) {
            compare(findChild(r.card, "topArcMin" + suffix + "Left").text, data.top, suffix)
            compare(findChild(r.card, "bottomArcMin" + suffix + "Left").text, data.bottom, suffix)
            compare(findChild(r.card, "leftArcMin" + suffix + "Bottom").text, data.left, suffix)
        }
        compare(findChild(r.card, "rightArcMinBottom").text, data.right)
        compare(findChild(r.card, "rightArcPSFMinBottom").text, data.right)
    }

    // The simulated image is as large as its labels allow; the perfect eye is min(W, H) - 25.
    function test_imageSides() {
        const r = retinal({ "arcminValue": -60 })
        waitForRendering(r.card)
        const conv = findChild(r.card, "convBlock")
        const right = findChild(r.card, "rightArcMinBottom")
        const square = findChild(r.card, "psfImageWithBorder")
        const eye = findChild(r.card, "perfectEyeBlock")
        verify(r.image.width > 0)
        verify(conv.width > 0 && eye.width > 0)
        compare(r.image.width, r.image.height)
        verify(r.image.width <= conv.width - right.width - 10 + 0.01)
        compare(square.parent.width, eye.width)
        verify(square.parent.height < eye.height, "the caption takes the top")
        fuzzyCompare(square.width, Math.min(square.parent.width - 25, square.parent.height - 25), 0.01)
    }
}
