import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "qrc:/components/MyDeviceSection/DetailedResults"
import "qrc:/components/MyDeviceSection/DetailedResults/WavefrontRules.js" as Rules

// The wavefront card (drawn through OpenGL) and the Zernike chart, on an X server with Mesa's
// software renderer: tabs and modes, the deferred refresh, the map bound and a full answer of
// the imaging job (tests/qml/fixtures/surfaces.json, written by tools/imaging-cli).
TestCase {
    id: testCase
    name: "MapsGl"
    when: windowShown
    width: 1200
    height: 900

    readonly property Item host: parent

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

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

    Component {
        id: zernikeComponent
        ZernikeCoefficient {
            width: 700
            height: 420
            popUpActive: false
            aberrationsMode: 1
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: surfacesComponent
        DetailedSurfaces { controller: MainController; requestId: 7 }
    }

    property var fixture

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
        fixture = TestSupport.readFixture("surfaces.json")
        verify(fixture && fixture.surface.length === 8637, "fixture answer of 8,637 points a surface")
    }

    function init() {
        ViewportStore.screenType = Sizes.ScreenSize.Large
    }

    // Rows as the page writes them: radius and angle as text, the height as a number.
    function fill(list, points) {
        list.clear()
        const rows = []
        for (const p of points)
            rows.push({ "radius": String(p.x), "angle": String(p.y), "magnitude": p.magnitude })
        list.append(rows)
    }

    function lists() {
        return { "all": listComponent.createObject(testCase), "loa": listComponent.createObject(testCase),
                 "hoa": listComponent.createObject(testCase) }
    }

    function wavefront(mode, l, extra) {
        const properties = { "aberrationsMode": mode, "lOAhOAResults": l.all, "lOAResults": l.loa, "hOAResults": l.hoa }
        for (const key in extra || {})
            properties[key] = extra[key]
        const card = createTemporaryObject(wavefrontComponent, host, properties)
        verify(card)
        return card
    }

    function raised(card) {
        const names = ["loaHoaRectForeground", "loaRectForeground", "hoaRectForeground"]
        const shown = []
        for (const n of names)
            if (findChild(card, n).visible)
                shown.push(n)
        return shown
    }

    function proxy(card) {
        return graph(card).seriesList[0].dataProxy
    }

    function graph(card) {
        return findChild(card, "scatter3D")
    }

    // --- the wavefront card --------------------------------------------------------------------

    // Created in mode 1: the LOA + HOA list, its tab raised, two refreshes at once and one 200 ms
    // later; no surface yet, so the range is 0 and the legend reads 0.0 throughout.
    function test_creation() {
        const l = lists()
        const card = wavefront(1, l)
        compare(raised(card), ["loaHoaRectForeground"])
        compare(proxy(card).itemModel, l.all)
        compare(card.loads, 2)
        tryCompare(card, "loads", 3, 1000)
        wait(300)
        compare(card.loads, 3)
        compare(card.__bound, 0)
        compare(findChild(card, "legendLabel0").text, "0.00")
        compare(findChild(card, "legendLabel8").text, "0.00")
        compare(findChild(card, "examDiameterLabel").text, "Exam diameter: 4.50 mm ")
        compare(graph(card).scene.activeCamera.zoomLevel, 80)
    }

    // A flat tab raises itself and reports its mode; the list follows only the mode given back.
    function test_tabs() {
        const l = lists()
        const card = wavefront(1, l)
        tryCompare(card, "loads", 3, 1000)
        const spy = createTemporaryObject(spyComponent, testCase, { "target": card, "signalName": "mode" })
        mouseClick(findChild(card, "loaRect"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], ENUMS.LOA)
        compare(raised(card), ["loaRectForeground"])
        compare(proxy(card).itemModel, l.all, "the embedding has not fed the mode back")

        card.aberrationsMode = ENUMS.LOA
        compare(proxy(card).itemModel, l.loa)
        compare(card.loads, 4)
        tryCompare(card, "loads", 5, 1000)

        // The raised tab takes the click: nothing is reported.
        mouseClick(findChild(card, "loaRectForeground"))
        compare(spy.count, 1)

        mouseClick(findChild(card, "hoaRect"))
        compare(spy.signalArguments[1][0], ENUMS.HOA)
        mouseClick(findChild(card, "loaHoaRect"))
        compare(spy.signalArguments[2][0], ENUMS.LOAHOA)
    }

    function test_modeFromOutside_data() {
        return [
            { tag: "HOA", mode: 3, raised: ["hoaRectForeground"], list: "hoa" },
            { tag: "LOA", mode: 2, raised: ["loaRectForeground"], list: "loa" },
            { tag: "unknown", mode: 4, raised: [], list: "all" }
        ]
    }
    function test_modeFromOutside(data) {
        const l = lists()
        const card = wavefront(1, l)
        card.aberrationsMode = data.mode
        compare(raised(card), data.raised)
        compare(proxy(card).itemModel, l[data.list])
    }

    // Three re-attachments in a row (six model changes) end in one refresh, and the list is the
    // current mode's whichever list the caller names.
    function test_forceModelUpdate() {
        const l = lists()
        const card = wavefront(1, l)
        tryCompare(card, "loads", 3, 1000)
        wait(250)
        card.forceModelUpdate(0)
        card.forceModelUpdate(1)
        card.forceModelUpdate(2)
        compare(proxy(card).itemModel, l.all)
        compare(card.loads, 3)
        tryCompare(card, "loads", 4, 1000)
        wait(300)
        compare(card.loads, 4)

        card.aberrationsMode = 0
        card.forceModelUpdate(2)
        compare(proxy(card).itemModel, l.all)
        card.aberrationsMode = 7
        card.forceModelUpdate(0)
        compare(proxy(card).itemModel, null)
    }

    // Only a change of axisVM refreshes at once; the LOA and HOA maxima act through the bound.
    function test_rangeChanges() {
        const l = lists()
        fill(l.all, [{ "x": 3, "y": 10, "magnitude": 0.5 }])
        const card = wavefront(1, l, { "axisVM": 1.24 })
        wait(450)
        const settled = card.loads
        compare(graph(card).axisY.max, 1.3)
        compare(graph(card).axisY.min, -1.3)
        compare(findChild(card, "legendLabel0").text, "1.3")
        compare(findChild(card, "legendLabel8").text, "-1.3")
        card.axisVM = 1.24
        card.axisVM_HOA = 0.04
        compare(card.loads, settled)
        card.axisVM = 2.0
        compare(card.loads, settled + 1)
        compare(graph(card).axisY.max, 2.0)
        card.aberrationsMode = 3
        compare(graph(card).axisY.max, 0.1, "a tiny HOA surface keeps a range of 0.1")
        compare(findChild(card, "legendLabel0").text, "0.10")
    }

    // A full answer of the imaging job: every point lies inside the axis ranges of its mode,
    // including the rim points beyond radius 37.5.
    function test_fullAnswer() {
        const l = lists()
        const card = wavefront(1, l)
        fill(l.all, fixture.surface)
        card.forceModelUpdate(0)
        fill(l.loa, fixture.LOA_surface)
        card.forceModelUpdate(1)
        fill(l.hoa, fixture.HOA_surface)
        card.forceModelUpdate(2)
        card.axisVM_LOA = fixture.maxCoeff_LOA
        card.axisVM_HOA = fixture.maxCoeff_HOA
        card.axisVM = fixture.maxCoeff_WM
        const series = graph(card).seriesList[0]
        verify(series.dataProxy.itemModel === l.all)
        compare(series.dataProxy.xPosRoleReplace, "-\\1")
        // The negated axis is labelled with the angles, counter-clockwise every 45 degrees.
        compare(graph(card).axisX.labels.slice(1), ["315", "270", "225", "180", "135", "90", "45", "0"])
        // The radial labels stand along half the floor: few enough to stay apart.
        compare(graph(card).axisZ.labels, ["0", "15", "30", "45", "60"])
        const modes = [{ "mode": 1, "points": fixture.surface }, { "mode": 2, "points": fixture.LOA_surface },
                       { "mode": 3, "points": fixture.HOA_surface }]
        for (const m of modes) {
            card.aberrationsMode = m.mode
            tryCompare(series.dataProxy, "itemCount", 8637, 5000)
            const axes = graph(card)
            const bound = axes.axisY.max
            verify(bound > 0)
            compare(axes.axisY.min, -bound)
            let outside = 0
            let beyondOldRim = 0
            for (const p of m.points) {
                // The proxy negates the angle (counter-clockwise on the graph's clockwise axis).
                if (-p.y < axes.axisX.min || -p.y > axes.axisX.max || p.x < axes.axisZ.min || p.x > axes.axisZ.max ||
                        Math.abs(p.magnitude) > bound + 1e-9)
                    ++outside
                if (p.x > 37.5)
                    ++beyondOldRim
            }
            compare(outside, 0, "mode " + m.mode)
            verify(beyondOldRim > 5000, "the rim beyond 37.5 is drawn")
            compare(findChild(card, "legendLabel0").text, bound.toFixed(bound < 1 ? 2 : 1))
        }
        wait(300)
        waitForRendering(card)
    }

    // The page's surface models, filled from the controller's answer, draw each mode's map as the
    // rows its former handler wrote into list models did.
    function test_surfaceModelsDrawAsRows() {
        const rows = lists()
        fill(rows.all, fixture.surface)
        fill(rows.loa, fixture.LOA_surface)
        fill(rows.hoa, fixture.HOA_surface)
        const surfaces = createTemporaryObject(surfacesComponent, testCase)
        MainController.sendSurfaces2QML(fixture.surface, fixture.LOA_surface, fixture.HOA_surface, 0, 0, 0, 0, [], 7)
        compare(surfaces.all.count, 8637)
        const models = { "all": surfaces.all, "loa": surfaces.loa, "hoa": surfaces.hoa }
        const extra = { "axisVM": fixture.maxCoeff_WM, "axisVM_LOA": fixture.maxCoeff_LOA,
                        "axisVM_HOA": fixture.maxCoeff_HOA }
        // One card at a time in the same place (the graph's edges shift with the position): its
        // picture once two grabs 200 ms apart agree, the graph drawing its points some frames
        // after its proxy has them.
        const picture = (mode, l) => {
            const card = wavefront(mode, l, extra)
            tryCompare(proxy(card), "itemCount", 8637, 5000)
            tryCompare(card, "loads", 3, 1000)
            let last = grabImage(card)
            let image = null
            tryVerify(() => {
                wait(200)
                image = grabImage(card)
                const same = image.equals(last)
                last = image
                return same
            }, 5000, "the picture settles")
            card.destroy()
            return image
        }
        const shown = []
        for (const mode of [1, 2, 3]) {
            shown.push(picture(mode, rows))
            verify(shown[mode - 1].equals(picture(mode, models)), "mode " + mode)
        }
        verify(!shown[0].equals(shown[2]), "the pictures show the surfaces")
    }

    function test_sliders() {
        const card = wavefront(1, lists())
        const camera = graph(card).scene.activeCamera
        const h = findChild(card, "horizontalSlider")
        const v = findChild(card, "verticalSlider")
        const z = findChild(card, "zoomSlider")
        compare([h.from, h.to, h.stepSize], [0, 180, 10])
        compare([v.from, v.to, v.stepSize], [0, 90, 10])
        compare([z.from, z.to, z.stepSize], [80, 200, 30])
        h.value = 180
        compare(camera.xRotation, 180)
        v.value = 90
        compare(camera.yRotation, 90)
        z.value = 140
        compare(camera.zoomLevel, 140)
        // Dragging the zoom slider lands on its steps only.
        mousePress(z, z.leftPadding + 2, z.height / 2)
        mouseMove(z, z.leftPadding + z.availableWidth * 0.3, z.height / 2)
        mouseRelease(z, z.leftPadding + z.availableWidth * 0.3, z.height / 2)
        verify([80, 110, 140, 170, 200].indexOf(z.value) >= 0, "zoom " + z.value)
    }

    // The wheel never reaches the graph, nor a flickable around the card.
    function test_wheelGuard() {
        const card = wavefront(1, lists())
        const camera = graph(card).scene.activeCamera
        const g = graph(card)
        mouseWheel(g, g.width / 2, g.height / 2, 0, 120)
        mouseWheel(g, g.width / 2, g.height / 2, 0, -240)
        compare(camera.zoomLevel, 80)
        compare(findChild(card, "zoomSlider").value, 80)
    }

    function test_popUpButton_data() {
        return [
            { tag: "large", type: Sizes.ScreenSize.Large, popUp: false, shown: true },
            { tag: "medium", type: Sizes.ScreenSize.Medium, popUp: false, shown: true },
            { tag: "small", type: Sizes.ScreenSize.Small, popUp: false, shown: false },
            { tag: "pop-up copy", type: Sizes.ScreenSize.Large, popUp: true, shown: false }
        ]
    }
    function test_popUpButton(data) {
        ViewportStore.screenType = data.type
        const card = wavefront(1, lists(), { "popUpActive": data.popUp })
        const button = findChild(card, "buttonPopUp")
        compare(button.visible, data.shown)
        if (!data.shown)
            return
        const spy = createTemporaryObject(spyComponent, testCase, { "target": card, "signalName": "popUpClicked" })
        mouseClick(button)
        compare(spy.count, 1)
        compare(raised(card), ["loaHoaRectForeground"])
    }

    // --- the Zernike chart -----------------------------------------------------------------------

    // z3..z5 = 0.3, -0.4, 0; z6..z14 = 0.01 .. 0.09 with z9 = -0.2; the rest must not count.
    readonly property var terms: [5, 5, 5, 0.3, -0.4, 0, 0.01, 0.02, 0.03, -0.2, 0.05, 0.06, 0.07, 0.08, 0.09,
                                  9, 9, 9, 9, 9, 9]

    function zernike(properties) {
        if (!("zernikeCoefficients" in properties))
            properties.zernikeCoefficients = []
        const card = createTemporaryObject(zernikeComponent, host, properties)
        verify(card)
        return card
    }

    function test_zernikeModes_data() {
        return [
            { tag: "LOA+HOA", mode: 1, hoa: false },
            { tag: "LOA", mode: 2, hoa: false },
            { tag: "HOA", mode: 3, hoa: true },
            { tag: "unknown", mode: 0, hoa: false }
        ]
    }
    function test_zernikeModes(data) {
        const card = zernike({ "aberrationsMode": data.mode, "zernikeCoefficients": terms })
        compare(findChild(card, "chartView").visible, !data.hoa)
        compare(findChild(card, "chartViewHOA").visible, data.hoa)
        compare(findChild(card, "chartBackgroundsContainer").visible, data.hoa)
        compare(card.__HOAVisible, data.hoa)
        compare(card.__LOAVisible, !data.hoa)
        compare(findChild(card, "loarectForeground").visible, !data.hoa)
        compare(findChild(card, "rect33").visible, data.hoa)
        const barset = findChild(card, "chartView").series(0).at(0)
        if (data.hoa) {
            compare(barset.values, [0.01, 0.02, 0.03, -0.2, 0.05, 0.06, 0.07, 0.08, 0.09])
            const hoa = findChild(card, "chartViewHOA").series(0)
            compare(hoa.at(0).values, [0.01, 0.02, 0.03, -0.2, 0, 0, 0, 0, 0])
            compare(hoa.at(1).values, [0, 0, 0, 0, 0.05, 0.06, 0.07, 0.08, 0.09])
            compare(findChild(card, "rmseLabel").text, Rules.rmsText(Rules.rms(terms.slice(6, 15))))
            compare(card.__maxValue, 0.1)
            compare(card.__minValue, -0.3)
        } else {
            compare(barset.values, [0.3, -0.4, 0])
            compare(findChild(card, "rmseLabel").text, "RMS: 0.50 µm")
            compare(card.__maxValue, 0.4)
            compare(card.__minValue, -0.5)
        }
        // The zero line lies at the value 0 of the chart once the delayed pass has run.
        const chart = findChild(card, "chartView")
        const line = findChild(card, "axisYzeroPosition")
        tryVerify(function() { return Math.abs(line.y - (chart.mapToPosition(Qt.point(0, 0), chart.series(0)).y - 1)) < 0.5 }, 1000)
        verify(line.y > 0 && line.y < chart.height)
    }

    // The tabs report the mode; the charts follow only the mode fed back.
    function test_zernikeTabs() {
        const card = zernike({ "zernikeCoefficients": terms })
        const spy = createTemporaryObject(spyComponent, testCase, { "target": card, "signalName": "mode" })
        verify(card.__LOAVisible)
        mouseClick(findChild(card, "loarectForeground"))
        compare(spy.count, 0, "the selected tab takes no click")
        mouseClick(findChild(card, "rect3"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], ENUMS.HOA)
        verify(card.__HOAVisible)
        verify(findChild(card, "chartView").visible, "charts wait for the mode")
        card.aberrationsMode = 3
        verify(findChild(card, "chartViewHOA").visible)
        card.aberrationsMode = 1
        verify(card.__LOAVisible)
    }

    // Hover bands: the value of the bar under the pointer with four decimals, hidden by a mode change.
    function test_zernikeHover() {
        const card = zernike({ "zernikeCoefficients": terms })
        waitForRendering(card)
        const tip = findChild(card, "toolTip")
        verify(!tip.visible)
        const band = findChild(card, "loaBand1")
        mouseMove(band, band.width / 2, band.height / 2)
        tryCompare(tip, "visible", true)
        compare(findChild(card, "toolTipText").text, "-0.4000")
        const chart = findChild(card, "chartView")
        const end = chart.mapToPosition(Qt.point(1, -0.4), chart.series(0))
        fuzzyCompare(tip.x, end.x, 0.5)
        fuzzyCompare(tip.y, end.y, 0.5)

        card.aberrationsMode = 3
        verify(!tip.visible)
        waitForRendering(card)
        const hoaBand = findChild(card, "hoaBand4")
        mouseMove(hoaBand, hoaBand.width / 2, hoaBand.height / 2)
        tryCompare(tip, "visible", true)
        compare(findChild(card, "toolTipText").text, "0.0500")
        // Leaving the chart keeps the value.
        mouseMove(card, 5, 5)
        verify(tip.visible)
    }

    // No list keeps the card as it is; an empty or short one draws zeros, never NaN.
    function test_zernikeBadLists() {
        const card = zernike({ "zernikeCoefficients": null })
        verify(!card.__LOAVisible && !card.__HOAVisible)
        card.zernikeCoefficients = []
        const barset = findChild(card, "chartView").series(0).at(0)
        compare(barset.values, [0, 0, 0])
        compare(findChild(card, "rmseLabel").text, "RMS: 0.00 µm")
        card.zernikeCoefficients = [0, 0, 0, 0.3, "x"]
        compare(barset.values, [0.3, 0, 0])
        compare(findChild(card, "rmseLabel").text, "RMS: 0.30 µm")
        card.aberrationsMode = 3
        compare(barset.values, [0, 0, 0, 0, 0, 0, 0, 0, 0])
    }

    // A set of zeros after a measured one shows an axis of its own, not the last set's.
    function test_zernikeZerosAfterASet() {
        const card = zernike({ "zernikeCoefficients": terms })
        const chart = findChild(card, "chartView")
        const axis = chart.axisY(chart.series(0))
        compare(axis.max, 0.4)
        card.zernikeCoefficients = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        compare(axis.max, 0.1)
        compare(axis.min, -0.1)
        compare(findChild(card, "rmseLabel").text, "RMS: 0.00 µm")
    }

    function test_zernikeZoomButton() {
        ViewportStore.screenType = Sizes.ScreenSize.Small
        const hidden = zernike({ "zernikeCoefficients": terms })
        verify(!findChild(hidden, "buttonPopUp").visible)
        ViewportStore.screenType = Sizes.ScreenSize.Large
        verify(findChild(hidden, "buttonPopUp").visible)
        const spy = createTemporaryObject(spyComponent, testCase, { "target": hidden, "signalName": "popUpClicked" })
        mouseClick(findChild(hidden, "buttonPopUp"))
        compare(spy.count, 1)
        const popUp = zernike({ "zernikeCoefficients": terms, "popUpActive": true })
        verify(!findChild(popUp, "buttonPopUp").visible)
    }
}
