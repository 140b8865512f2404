import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils
import "ConnectedRoad.js" as Road

// The connected page on the real controller against a simulated keratometry device (serial
// "K3100017"): a refraction-and-keratometry result with its keratometry lines, a refraction-only
// result whose keratometry shows "-", and a left-eye result whose keratometry failed with the
// error text of its code.
TestCase {
    id: testCase
    name: "E2EConnectedKerato"
    when: windowShown
    width: 1200
    height: 1000

    ListModel { id: languageOptions }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function test_keratometryCards() {
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        const section = createTemporaryObject(component, testCase.parent, {
            "width": 1200, "height": 1000, "backPressed": false, "refresh": false, "language": "EN",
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

        tryCompare(find(page.header, "serialNumberTxt"), "text", "Serial no. K3100017", 10000)
        compare(page.__deviceModel, ENUMS.ZVONE_PRO_KERATOMETRY)
        verify(find(page, "testResults").keratometry)
        tryVerify(() => Road.cards(page, Utils, "viewOD").length === 2 && Road.cards(page, Utils, "viewOS").length === 1,
                  10000, "three cards")

        const right = Road.cards(page, Utils, "viewOD")
        compare(right.map(c => c.title), ["OD Test 2/2", "OD Test 1/2"])
        // Refraction only: the keratometry lines show no value.
        compare(right[0].values.k1Result, "-")
        compare(right[0].values.kAvgDResult, "-")
        verify(right[0].values.sResult !== "-")
        // Refraction and keratometry, in the device's unit (mm): the radii with their axes.
        compare(right[1].values.k1Result, "7.80 mm")
        compare(right[1].values.k2Result, "7.60 mm")
        compare(right[1].values.kAvgDResult, "7.70 mm")
        compare(right[1].values.a1Result, "10°")
        compare(right[1].keraError, "")

        const left = Road.cards(page, Utils, "viewOS")
        compare(left[0].title, "OS Test 1/1")
        compare(left[0].keraError, "The eye is not centered. Make sure it is aligned with the red circle.")
        compare(left[0].values.k1Result, undefined) // hidden behind the error text
        verify(left[0].values.sResult !== "-")
        compare(E2E.violations(), [])
    }
}
