import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0

// The documents' calls as they reach the real controller: argument counts the meta-object
// publishes as default-argument forms, and a property read from its own change handler.
TestCase {
    id: root
    name: "RealController"

    property var statusSeen: []

    Connections {
        target: MainController
        function onBluetoothStatusChanged(status, name, mac, error) {
            root.statusSeen.push({ "emitted": status, "read": MainController.bluetoothStatus })
        }
    }

    function skipWhilePending(names) {
        const waiting = names.filter(n => pendingMembers.indexOf(n) >= 0)
        if (waiting.length > 0)
            skip("not built yet (pending in the interface contract): " + waiting.join(", "))
    }

    function test_filteredRecordsWithFourArguments_data() {
        return [
            { tag: "patients tab", patientsTab: true, serialFilters: false },
            { tag: "results tab", patientsTab: false, serialFilters: true }
        ]
    }

    function test_filteredRecordsWithFourArguments(data) {
        const four = MainController.getFilteredRecords(data.patientsTab, "", "", 0)
        const seven = MainController.getFilteredRecords(data.patientsTab, "", "", 0, "", "", "")
        verify(four.length > 0, "the fixture lists records")
        compare(JSON.stringify(four), JSON.stringify(seven))
        // On the results tab a serial filter as the fifth argument does narrow the list, so the
        // equality above is the defaults at work and not arguments being ignored.
        if (!data.serialFilters)
            return
        const narrowed = MainController.getFilteredRecords(data.patientsTab, "", "", 0, "N0000002")
        verify(narrowed.length > 0 && narrowed.length < four.length,
               "narrowed " + narrowed.length + " of " + four.length)
    }

    function test_distinctSerialNumbersWithoutArguments() {
        const none = MainController.getDistinctSerialNumbers()
        compare(none.length, 2)
        compare(JSON.stringify(none), JSON.stringify(MainController.getDistinctSerialNumbers("", "")))
        compare(JSON.stringify(MainController.getDistinctSerialNumbers("")), JSON.stringify(none))
    }

    function test_statusHandlerReadsTheNewStatus() {
        skipWhilePending(["bluetoothStatus", "disconnectFromDevice"])
        statusSeen = []
        // The user's disconnect reports BTON at once.
        MainController.manualDisconnectCheck()
        MainController.disconnectFromDevice()
        tryVerify(() => root.statusSeen.length > 0, 5000, "bluetoothStatusChanged after a disconnect")
        for (const seen of statusSeen)
            compare(seen.read, seen.emitted)
        compare(statusSeen[0].emitted, ENUMS.BTON)
    }
}
