import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// A link lost and brought back by the controller's own reconnection (at the real pace: scaled
// down, a loaded machine can bring the link back before the warning reaches its page):
// the lost connection's warning does not just vanish with its page, the connected page says
// "Reconnected".
TestCase {
    id: testCase
    name: "E2EReconnected"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }
    SignalSpy { id: databaseReady; target: MainController; signalName: "databaseUpdated" }

    property var section: null
    // The pages and warnings as they come: at a tenth of the time the lost page may last less
    // than one poll of a loaded machine, so it is recorded, not polled.
    property var seen: []

    Connections {
        target: testCase.section
        function onCurrentItemChanged() {
            const item = testCase.section.currentItem
            if (!item)
                return
            testCase.seen.push(item.__title)
            if (item.__title !== "DeviceNotConnectedPage")
                return
            item.connectionLostShownChanged.connect(() => {
                if (item.connectionLostShown)
                    testCase.seen.push("shown: " + Utils.deepFind(item, "msg").primaryInfo)
            })
        }
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function page() {
        return section.currentItem
    }

    function test_linkBackByItself() {
        // As the main document does once it has loaded: the patient database is made first, so
        // the copy of the connection has its tables.
        MainController.loadDatabase()
        tryVerify(() => databaseReady.count > 0, 10000, "the patient database is ready")
        HvLanguage.updateLanguage("EN")
        const component = Qt.createComponent("qrc:/navigation_sections/MyDeviceSection.qml")
        compare(component.status, Component.Ready, component.errorString())
        section = createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
        compare(page().__title, "DeviceNotConnectedPage")
        tryCompare(page().__nearbyDevices, "count", 1, 10000)
        const mac = page().__nearbyDevices.get(0).devMAC
        let row = null
        tryVerify(() => (row = Utils.deepFind(find(page(), "nearbyDevicesList"), "device_" + mac)) !== null
                  && row.index >= 0, 10000, "no row of the device")
        mouseClick(row)
        tryVerify(() => page() && page().__title === "DeviceConnectedPage", 10000)

        seen = []
        compare(E2E.control({ "cmd": "close", "socket": "ui" }).event, "ok")
        tryVerify(() => seen.indexOf("DeviceConnectedPage") >= 0, 20000, "the connected page is back")
        compare(seen.slice(0, 3), ["DeviceNotConnectedPage", "shown: Connection lost", "DeviceConnectedPage"])
        compare(page().__title, "DeviceConnectedPage")
        const said = find(section, "reconnectedMsg")
        tryCompare(said, "opened", true, 5000)
        compare(said.primaryInfo, "Reconnected")
        mouseClick(find(said, "okButton"))
        tryCompare(said, "opened", false, 2000)
        compare(E2E.violations(), [])
    }
}
