import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The detailed results road on the real controller and imaging worker against a keratometry
// device: the device section's page gets its own request's surfaces and images; a second page
// (the patient-log case) opened while that job runs is refused, asks again and gets its own
// answer, and neither page shows the other's images.
TestCase {
    id: testCase
    name: "E2EDetailed"
    when: windowShown
    width: 1200
    height: 900

    ListModel { id: languageOptions }
    ListModel { id: storedResult; dynamicRoles: true }
    ListModel { id: noPrescription }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function fill(model) {
        for (let i = 0; i < 8; ++i)
            model.append(i >= 6 ? { "OD": "-", "OS": "-", "Bino": "-" } : { "OD": "-", "OS": "-" })
    }

    function retinal(page) {
        return find(page, "retinalImageQualitySection")
    }

    function test_twoPagesTakeTheirOwnAnswers() {
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 900, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })

        // Connect through the discovery page, then open the first result's detailed results.
        const discovery = section.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        let row = null
        tryVerify(() => {
            row = Utils.deepFind(find(discovery, "nearbyDevicesList"), "device_" + discovery.__nearbyDevices.get(0).devMAC)
            return row !== null && row.index >= 0
        }, 10000)
        mouseClick(row)
        tryVerify(() => section.currentItem && section.currentItem.__title === "DeviceConnectedPage", 15000)
        const connected = section.currentItem
        // The oldest right-eye card: the simulator's good-result numbers count from 1, where the
        // page adds 1 to the device's count from 0, so only there does the card's number fall
        // inside its eye's series.
        let button = null
        tryVerify(() => {
            const cards = Utils.deepFindAll(connected, "resultsCard").filter(c => c.visible && c.eye === "OD")
            cards.sort((a, b) => a.test - b.test)
            button = cards.length > 0 ? Utils.deepFind(cards[0], "detailedResultBtn") : null
            return button !== null && button.visible
        }, 15000, "no detailed results button")
        // The busy card shows at once; the page is built once the card is on screen and asks
        // at once; no event runs before the second page asks.
        button.clicked()
        verify(Utils.deepFind(section, "detailedResultsComing").opened, "no busy card")
        tryVerify(() => section.currentItem && section.currentItem.__requestId !== undefined, 3000,
                  "no detailed results page")
        const devicePage = section.currentItem
        compare(devicePage.result.count, 1)
        const deviceId = devicePage.__requestId
        verify(deviceId > 0)
        compare(devicePage.zernikesFromShadow, true)

        // Opened while that job runs: refused, so it waits for the next notice.
        fill(noPrescription)
        const terms = { "s": -0.75, "c": -0.25, "a": 10, "se": -0.88, "spotSize": 4.5, "measureMode": 1,
                        "kErrorType": 0 }
        for (let i = 3; i <= 20; ++i)
            terms["zk" + i] = i === 4 ? 0.3 : 0
        storedResult.append(terms)
        const pageComponent = Qt.createComponent("qrc:/screens/MyDeviceSection/DetailedResults.qml")
        compare(pageComponent.status, Component.Ready, pageComponent.errorString())
        const logPage = createTemporaryObject(pageComponent, testCase.parent, {
            "width": 1200, "height": 900, "result": storedResult, "eye": "OD", "patientId": 3, "studyId": "P-3",
            "date": "14/03/2025 10:20:30", "deviceModel": true, "test": 1, "nTest": 1,
            "subjectiveRefraction": noPrescription, "currentGlasses": noPrescription, "isDevicePage": false,
            "zernikesFromShadow": false, "language": "EN", "languageOptions": languageOptions, "visible": false })
        compare(logPage.__requestId, 0)
        verify(logPage.__askAgain)

        // The device page's own answer: three surfaces of 8,637 points and its images.
        tryCompare(retinal(devicePage), "imageSerial", deviceId, 30000)
        compare(devicePage.__LOAHOAResults.count, 8637)
        compare(devicePage.__LOAResults.count, 8637)
        compare(devicePage.__HOAResults.count, 8637)
        verify(devicePage.__arcminValue !== 0)
        const folder = retinal(devicePage).imageFolder.toString()
        verify(folder.startsWith("file://") && folder.endsWith("/detailedResults/"), folder)

        // The refused page asked again at that notice and gets its own answer.
        tryVerify(() => logPage.__requestId > 0, 5000, "the refused page did not ask again")
        const logId = logPage.__requestId
        verify(logId !== deviceId)
        tryCompare(retinal(logPage), "imageSerial", logId, 30000)
        compare(logPage.__LOAHOAResults.count, 8637)
        fuzzyCompare(logPage.__zernikeCoefficients[4], 0.3, 1e-6)
        verify(Math.abs(devicePage.__zernikeCoefficients[4] - 0.3) > 1e-6, "the device page kept its own terms")

        // The shared folder now holds the other page's images: the shown device page does not
        // show them and asks again; the hidden page's images go stale in turn.
        tryVerify(() => devicePage.__requestId !== deviceId, 5000, "the stale device page did not ask again")
        const againId = devicePage.__requestId
        tryCompare(retinal(devicePage), "imageSerial", againId, 30000)
        verify(retinal(devicePage).imageFolder.toString() !== "")
        tryCompare(logPage, "__imagesStale", true, 5000)
        compare(retinal(logPage).imageFolder.toString(), "")
        compare(logPage.__requestId, logId)

        // Shown again, the log page asks; the device page, having asked once while shown,
        // then shows nothing rather than the other page's images.
        logPage.visible = true
        tryVerify(() => logPage.__requestId !== logId, 5000)
        const shownId = logPage.__requestId
        tryCompare(retinal(logPage), "imageSerial", shownId, 30000)
        tryVerify(() => retinal(devicePage).imageFolder.toString() === "", 5000)
        compare(devicePage.__requestId, againId)
        compare(E2E.violations(), [])
    }
}
