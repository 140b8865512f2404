import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global/."
import "../qml/ShellTestUtils.js" as Utils

// The log's synchronisation header during a copy of twenty results with their frames: it counts
// the copy, names no finished one while frames are missing, says what a cut-short copy leaves,
// and the next connection finishes the copy ("Last synced").
TestCase {
    id: testCase
    name: "E2ECopy"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    SignalSpy {
        id: updatedSpy
        target: MainController
        signalName: "databaseUpdated"
    }

    function find(root, name) {
        const found = Utils.deepFind(root, name)
        verify(found !== null, "no " + name)
        return found
    }

    function make(url) {
        const component = Qt.createComponent(url)
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, testCase.parent, {
            "width": 1000, "height": 880, "backPressed": false, "refresh": false, "language": "EN",
            "languageOptions": languageOptions, "active": true, "dataUsagePolicy": 0 })
    }

    function test_copyCutShortThenResumed() {
        HvLanguage.updateLanguage("EN")
        MainController.loadDatabase()
        tryVerify(() => updatedSpy.count > 0, 10000, "the database did not load")
        const log = make("qrc:/navigation_sections/PatientLogSection.qml")
        const device = make("qrc:/navigation_sections/MyDeviceSection.qml")
        const records = log.currentItem
        const header = find(records, "statusTxt")

        const discovery = device.currentItem
        tryCompare(discovery.__nearbyDevices, "count", 1, 10000)
        const mac = discovery.__nearbyDevices.get(0).devMAC
        MainController.connectToDevice(mac)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        device.visible = false // the log is the section shown

        // Frames copying: a count of results and frames, no "Last synced".
        tryVerify(() => MainController.syncProgress.copying === true && MainController.syncProgress.framesCopied > 0,
                  60000, "no frames copied")
        const progress = /^Syncing\.\.\. (\d+)\/20 results · (\d+)\/(\d+) frames$/
        tryVerify(() => progress.test(header.text.trim()), 5000, header.text)
        verify(header.text.indexOf("Last synced") < 0, header.text)
        compare(records.lastSync, "")

        // The device goes away mid-copy, its reconnections refused.
        compare(E2E.control({ "cmd": "refuse", "socket": "ui", "count": 3 }).event, "ok")
        compare(E2E.control({ "cmd": "close", "socket": "ui" }).event, "ok")
        tryVerify(() => MainController.bluetoothStatus !== ENUMS.CONNECTED, 10000)
        tryVerify(() => /^\d+ results still lack frames\. The copy resumes at the next connection\.$/.test(header.text.trim()),
                  10000, header.text)
        // Between connections the count is the store's.
        const lacking = MainController.syncProgress.resultsLackingStored
        verify(lacking > 0 && lacking <= 20, String(lacking))
        verify(header.text.trim().startsWith(lacking + " "), header.text)
        verify(records.__myDeviceRecords.count > 0) // the copied records stay listed

        // The next connection copies the rest and only then says "Last synced".
        tryCompare(MainController, "bluetoothStatus", ENUMS.SCANNING, 30000)
        MainController.connectToDevice(mac)
        tryCompare(MainController, "bluetoothStatus", ENUMS.CONNECTED, 10000)
        tryVerify(() => MainController.syncProgress.resultsLackingFrames === 0 && MainController.syncProgress.copying === false
                  && MainController.databaseStatus === ENUMS.SYNCED, 90000, JSON.stringify(MainController.syncProgress))
        tryVerify(() => header.text.startsWith("Last synced "), 5000, header.text)
        compare(E2E.violations(), [])
    }
}
