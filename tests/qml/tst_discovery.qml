import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global/."
import "qrc:/store/."
import "qrc:/screens/MyDeviceSection/DeviceDiscovery.js" as Discovery
import "ShellTestUtils.js" as Utils

// The device discovery page against the fake controller, English texts loaded.
TestCase {
    id: testCase
    name: "Discovery"
    when: windowShown
    width: 1000
    height: 880

    ListModel { id: languageOptions }

    readonly property string fourDevices: "Alpha,AA:BB:CC:DD:EE:01;Bravo,AA:BB:CC:DD:EE:02;"
                                          + "Charlie,AA:BB:CC:DD:EE:03;Delta,AA:BB:CC:DD:EE:04"
    property int __savedWidth: 0
    property int __savedHeight: 0

    function initTestCase() {
        HvLanguage.updateLanguage("EN")
        __savedWidth = ViewportStore.viewportWidth
        __savedHeight = ViewportStore.viewportHeight
    }

    function init() {
        MainController.bluetoothStatus = ENUMS.BTON
        MainController.pairedDevicesList = ""
        MainController.noLocalAdapter = false
        ViewportStore.platformOs = Qt.platform.os
        ViewportStore.updateScreenType(1000, 880)
        MainController.clearCalls()
    }

    function cleanup() {
        ViewportStore.platformOs = Qt.platform.os
        ViewportStore.updateScreenType(__savedWidth, __savedHeight)
    }

    function createPage(properties) {
        const component = Qt.createComponent("qrc:/screens/MyDeviceSection/DeviceNotConnectedPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        const all = Object.assign({ "language": "EN", "languageOptions": languageOptions, "dataUsagePolicy": 0 },
                                  properties || {})
        const page = createTemporaryObject(component, testCase.parent, all)
        verify(page !== null)
        wait(50) // laid out, so clicks land where the items show
        return page
    }

    function find(page, name) {
        const found = Utils.deepFind(page, name)
        verify(found !== null, "no " + name)
        return found
    }

    // A row of a list as shown: the delegate named after the device's address (a list view
    // creates its rows at its next layout).
    function row(page, mac) {
        tryVerify(() => Utils.deepFind(page, "device_" + mac) !== null, 1000, "no row of " + mac)
        return Utils.deepFind(page, "device_" + mac)
    }

    function names(model) {
        const out = []
        for (let i = 0; i < model.count; ++i)
            out.push(model.get(i).devName)
        return out
    }

    function callsStartingWith(prefix) {
        return MainController.calls.filter(c => c.startsWith(prefix))
    }

    function scanReport(name, mac) {
        MainController.bluetoothStatusChanged(ENUMS.SCANNING, name, mac, "")
    }

    // ---- the page's decisions as plain functions ----

    function test_parsePairedDevices_data() {
        return [
            { tag: "empty", text: "", expected: [] },
            { tag: "order kept", text: "B,AA:BB:CC:DD:EE:02;A,AA:BB:CC:DD:EE:01", expected: ["B AA:BB:CC:DD:EE:02", "A AA:BB:CC:DD:EE:01"] },
            { tag: "no comma", text: "Lone;A,AA:BB:CC:DD:EE:01", expected: ["A AA:BB:CC:DD:EE:01"] },
            { tag: "empty name", text: ",AA:BB:CC:DD:EE:01", expected: [] },
            { tag: "empty address", text: "A,", expected: [] },
            { tag: "five pairs", text: "A,AA:BB:CC:DD:EE", expected: [] },
            { tag: "not hex", text: "A,AA:BB:CC:DD:EE:0G", expected: [] },
            { tag: "a name cut at a comma is no address", text: "Lab, left,AA:BB:CC:DD:EE:01", expected: [] },
            { tag: "parts after the address ignored", text: "A,aa:bb:cc:dd:ee:01,extra", expected: ["A aa:bb:cc:dd:ee:01"] },
            { tag: "empty entries", text: ";A,AA:BB:CC:DD:EE:01;", expected: ["A AA:BB:CC:DD:EE:01"] },
        ]
    }

    function test_parsePairedDevices(data) {
        compare(Discovery.parsePairedDevices(data.text).map(r => r.devName + " " + r.devMAC), data.expected)
    }

    function test_filterAndScanAcceptance() {
        const rows = [{ "devName": "Lab Unit", "devMAC": "1" }, { "devName": "Unit 2", "devMAC": "2" }]
        compare(Discovery.filterDevices(rows, "ab").map(r => r.devName), ["Lab Unit"])
        compare(Discovery.filterDevices(rows, "UNIT").length, 2)
        compare(Discovery.filterDevices(rows, "").length, 2)

        const paired = [{ "devName": "P", "devMAC": "AA:BB:CC:DD:EE:01" }]
        const nearby = [{ "devName": "N", "devMAC": "AA:BB:CC:DD:EE:02" }]
        verify(Discovery.acceptsScanReport("New", "AA:BB:CC:DD:EE:03", paired, nearby))
        verify(!Discovery.acceptsScanReport("P again", "AA:BB:CC:DD:EE:01", paired, nearby))
        verify(!Discovery.acceptsScanReport("N again", "AA:BB:CC:DD:EE:02", paired, nearby))
        verify(!Discovery.acceptsScanReport("", "AA:BB:CC:DD:EE:03", paired, nearby))
        verify(!Discovery.acceptsScanReport("New", "", paired, nearby))
    }

    // ---- completion and the lists ----

    function test_completionOrder_data() {
        return [
            { tag: "Bluetooth on and idle: a scan first", status: ENUMS.BTON, expected: ["startScanning()", "isDeviceNotConnectedPageActive(true)"] },
            { tag: "Bluetooth off", status: ENUMS.BTOFF, expected: ["isDeviceNotConnectedPageActive(true)"] },
            { tag: "already scanning", status: ENUMS.SCANNING, expected: ["isDeviceNotConnectedPageActive(true)"] },
        ]
    }

    function test_completionOrder(data) {
        MainController.bluetoothStatus = data.status
        MainController.pairedDevicesList = fourDevices
        const page = createPage()
        compare(MainController.calls, data.expected)
        compare(page.__btStatus, data.status)
        compare(names(page.__pairedDevicesFiltered), ["Alpha", "Bravo", "Charlie", "Delta"])
    }

    function test_nearbyListFollowsScans() {
        MainController.pairedDevicesList = "Lab Unit,AA:BB:CC:DD:EE:01"
        const page = createPage()
        page.__filter = "zzz" // the paired check covers rows the filter hides
        page.filterPairedDevicesList("zzz")
        scanReport("", "")
        scanReport("Lab Unit", "AA:BB:CC:DD:EE:01")
        scanReport("Zenvara One A", "AA:BB:CC:DD:EE:0A")
        scanReport("Zenvara One A", "AA:BB:CC:DD:EE:0A")
        scanReport("", "AA:BB:CC:DD:EE:0B")
        scanReport("Zenvara One C", "AA:BB:CC:DD:EE:0C")
        compare(names(page.__nearbyDevices), ["Zenvara One A", "Zenvara One C"])
        verify(row(page, "AA:BB:CC:DD:EE:0C").visible)

        MainController.startScanningStarted()
        compare(page.__nearbyDevices.count, 0)
        scanReport("Zenvara One A", "AA:BB:CC:DD:EE:0A")
        MainController.bluetoothStatusChanged(ENUMS.BTOFF, "", "", "")
        compare(page.__nearbyDevices.count, 0)
    }

    // The filter decides which device a row index names, for taps and deletions alike.
    function test_filterAppliesToTapsDeletionsAndNewLists() {
        MainController.pairedDevicesList = "Unit 2,AA:BB:CC:DD:EE:02;Lab Unit,AA:BB:CC:DD:EE:01;Abacus,AA:BB:CC:DD:EE:03"
        const page = createPage()
        const paired = find(page, "pairedDevicesList")
        paired.searchDevicesChanged("AB")
        compare(page.__filter, "AB")
        compare(paired.searchText, "AB")
        compare(names(page.__pairedDevicesFiltered), ["Lab Unit", "Abacus"])

        paired.deviceClicked(1)
        compare(callsStartingWith("connectToDevice"), ["connectToDevice(AA:BB:CC:DD:EE:03)"])
        MainController.bluetoothStatusChanged(ENUMS.CONNECTED, "", "", "") // ends the attempt

        paired.deleteDeviceClicked(0)
        tryCompare(MainController, "pairedDevicesList", "Unit 2,AA:BB:CC:DD:EE:02;Abacus,AA:BB:CC:DD:EE:03")
        compare(callsStartingWith("deletePairedDevice"), ["deletePairedDevice(AA:BB:CC:DD:EE:01)"])
        compare(names(page.__pairedDevicesFiltered), ["Abacus"]) // the filter holds for the new list
        compare(names(page.__pairedDevices), ["Unit 2", "Abacus"])
    }

    // One press deletes exactly the checked rows, whatever the controller reports in between.
    function test_deletePressDeletesTheCheckedRows_data() {
        return [
            { tag: "rows 0 and 2", checks: [0, 2], deleted: ["AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:03"], left: ["Bravo", "Delta"] },
            { tag: "rows 2 then 0", checks: [2, 0], deleted: ["AA:BB:CC:DD:EE:03", "AA:BB:CC:DD:EE:01"], left: ["Bravo", "Delta"] },
            { tag: "three rows", checks: [3, 1, 2], deleted: ["AA:BB:CC:DD:EE:04", "AA:BB:CC:DD:EE:02", "AA:BB:CC:DD:EE:03"], left: ["Alpha"] },
            { tag: "checked and unchecked", checks: [1, 1], deleted: [], left: ["Alpha", "Bravo", "Charlie", "Delta"] },
        ]
    }

    function test_deletePressDeletesTheCheckedRows(data) {
        MainController.pairedDevicesList = fourDevices
        const page = createPage()
        const paired = find(page, "pairedDevicesList")
        const deleteBtn = find(paired, "deleteBtn")
        const macs = ["AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:02", "AA:BB:CC:DD:EE:03", "AA:BB:CC:DD:EE:04"]
        for (const index of data.checks) {
            const item = row(page, macs[index])
            mouseMove(item, item.width / 2, item.height / 2)
            const box = find(item, "checkBtn")
            tryCompare(box, "visible", true)
            mouseClick(box)
        }
        compare(deleteBtn.visible, data.deleted.length > 0)
        if (deleteBtn.visible)
            mouseClick(deleteBtn)
        tryCompare(page.__pairedDevices, "count", data.left.length)
        wait(0)
        compare(callsStartingWith("deletePairedDevice"), data.deleted.map(m => "deletePairedDevice(" + m + ")"))
        compare(names(page.__pairedDevicesFiltered), data.left)
        compare(paired.__indexArray, [])
        compare(deleteBtn.visible, false)
    }

    // Check marks name rows of one state of the model: a new list clears them.
    function test_newListClearsCheckMarks() {
        MainController.pairedDevicesList = fourDevices
        const page = createPage()
        const paired = find(page, "pairedDevicesList")
        const item = row(page, "AA:BB:CC:DD:EE:02")
        mouseMove(item, item.width / 2, item.height / 2)
        mouseClick(find(item, "checkBtn"))
        compare(paired.__indexArray, [1])
        MainController.pairedDevicesListChanged("Bravo,AA:BB:CC:DD:EE:02;Alpha,AA:BB:CC:DD:EE:01")
        compare(paired.__indexArray, [])
        verify(!find(paired, "deleteBtn").visible)
    }

    function test_deviceNamesArePlainText() {
        MainController.pairedDevicesList = "<b>Bold</b>,AA:BB:CC:DD:EE:01"
        const page = createPage()
        scanReport("<img src=\"http://127.0.0.1:9/x.png\">Scanned", "AA:BB:CC:DD:EE:02")
        for (const mac of ["AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:02"]) {
            const text = find(row(page, mac), "textDevice")
            compare(text.textFormat, Text.PlainText)
        }
        compare(find(row(page, "AA:BB:CC:DD:EE:01"), "textDevice").text, "<b>Bold</b>")
    }

    // ---- the connection attempt ----

    // Each sequence starts with a tap on a nearby device; "wait" lets the give-up timer run out.
    // msg: the message the user is left with ("" for none); disconnects: disconnectFromDevice
    // calls after the tap; scans: startScanning calls after the tap.
    function test_attempt_data() {
        const failed = "Connection error"
        const refused = "Connection refused"
        return [
            { tag: "a tap alone gives up", events: ["wait"], connecting: false, msg: failed, disconnects: 1, scans: 1 },
            { tag: "a second tap does nothing", events: ["tap"], connecting: true, msg: "", disconnects: 0 },
            { tag: "PAIRING stops the timer", events: ["PAIRING", "wait"], connecting: true, msg: "", disconnects: 0 },
            { tag: "BTON between retries keeps the attempt a while", events: ["PAIRING", "BTON", "short", "PAIRING", "wait"], connecting: true, msg: "", disconnects: 0 },
            { tag: "silence after the last retry ends it", events: ["PAIRING", "BTON", "PAIRING", "BTON", "wait"], connecting: false, msg: failed, disconnects: 1, scans: 1 },
            { tag: "an error re-arms the timer", events: ["PAIRING", "BTON", "error", "wait"], connecting: false, msg: refused, disconnects: 1, scans: 1 },
            { tag: "an error closed, then silence: no second message", events: ["PAIRING", "error", "ok", "BTON", "wait"], connecting: false, msg: "", disconnects: 1 },
            { tag: "PAIRING after an error keeps it", events: ["error", "PAIRING", "wait"], connecting: true, msg: refused, disconnects: 0 },
            { tag: "the controller's scan after its last retry", events: ["PAIRING", "BTON", "SCANNING"], connecting: false, msg: failed, disconnects: 0, scans: 0 },
            { tag: "an error, then the scan", events: ["PAIRING", "error", "BTON", "SCANNING"], connecting: false, msg: refused, disconnects: 0 },
            { tag: "BTOFF ends it", events: ["BTOFF"], connecting: false, msg: "", disconnects: 0, listsHidden: true },
            { tag: "CONNECTED ends it", events: ["PAIRING", "CONNECTED"], connecting: false, msg: "", disconnects: 0 },
            { tag: "a scan error ends it", events: ["PAIRING", "BTON", "scanError"], connecting: false, msg: "", disconnects: 0 },
            { tag: "an unknown status changes nothing", events: ["PAIRING", "status 9", "wait"], connecting: true, msg: "", disconnects: 0 },
            { tag: "Cancel right after the tap", events: ["cancel", "wait"], connecting: false, msg: "", disconnects: 1, scans: 1 },
            { tag: "Cancel while pairing", events: ["PAIRING", "cancel", "wait"], connecting: false, msg: "", disconnects: 1, scans: 1 },
            { tag: "Cancel between retries", events: ["PAIRING", "BTON", "cancel", "wait"], connecting: false, msg: "", disconnects: 1, scans: 1 },
            { tag: "Cancel after an error", events: ["PAIRING", "error", "ok", "BTON", "cancel", "wait"], connecting: false, msg: "", disconnects: 1, scans: 1 },
        ]
    }

    function test_attempt(data) {
        const page = createPage({ "__giveUpInterval": 150 })
        const nearby = find(page, "nearbyDevicesList")
        const spinner = find(page, "connectingSpinner")
        const loading = find(page, "loadingInd")
        const msg = find(page, "msg")
        scanReport("Zenvara One SIM", "AA:BB:CC:DD:EE:0A")
        mouseClick(row(page, "AA:BB:CC:DD:EE:0A"))
        verify(page.__connecting)
        verify(spinner.visible)
        verify(loading.visible) // its Cancel is there from the tap on
        verify(!nearby.enabled)
        compare(nearby.opacity, 0.4)
        MainController.clearCalls()
        for (const event of data.events) {
            switch (event) {
            case "wait": wait(400); break
            case "short": wait(50); break
            case "tap": nearby.deviceClicked(0); break
            case "cancel": mouseClick(find(loading, "cancelButton")); break
            case "ok": mouseClick(find(msg, "okButton")); break
            case "error": MainController.btConnectionErrorOccurred(ENUMS.NO_HOST_AVAILABLE); break
            case "scanError": MainController.btScanErrorOccurred(ENUMS.INPUT_OUTPUT_ERROR); break
            case "status 9": MainController.bluetoothStatusChanged(9, "", "", ""); break
            default: MainController.bluetoothStatusChanged(ENUMS[event], "", "", "")
            }
        }
        compare(page.__connecting, data.connecting)
        compare(spinner.visible, data.connecting)
        compare(nearby.enabled, !data.connecting)
        compare(find(page, "pairedDevicesList").enabled, !data.connecting)
        compare(msg.visible, data.msg !== "")
        if (data.msg !== "")
            compare(msg.primaryInfo, data.msg)
        compare(callsStartingWith("disconnectFromDevice").length, data.disconnects)
        if (data.scans !== undefined)
            compare(callsStartingWith("startScanning").length, data.scans)
        compare(callsStartingWith("connectToDevice"), [])
        if (data.connecting || data.listsHidden)
            return
        // The page is usable afterwards: once the message is closed, a tap starts a new attempt.
        if (msg.visible)
            mouseClick(find(msg, "okButton"))
        verify(!loading.visible)
        mouseClick(row(page, "AA:BB:CC:DD:EE:0A"))
        compare(callsStartingWith("connectToDevice"), ["connectToDevice(AA:BB:CC:DD:EE:0A)"])
    }

    function test_errorWithoutAttemptStartsNoTimer() {
        const page = createPage({ "__giveUpInterval": 100 })
        MainController.btConnectionErrorOccurred(ENUMS.HOST_CLOSED_CONNECTION)
        verify(find(page, "msg").visible)
        verify(!find(page, "connectGiveUpTimer").running)
        verify(!page.__connecting)
    }

    function test_scanButton_data() {
        return [
            { tag: "idle", status: ENUMS.BTON, scans: 1 },
            { tag: "scanning: a new scan", status: ENUMS.SCANNING, scans: 1 },
            { tag: "pairing", status: ENUMS.PAIRING, scans: 0 },
        ]
    }

    function test_scanButtonDuringAnAttempt() {
        const page = createPage()
        scanReport("Zenvara One SIM", "AA:BB:CC:DD:EE:0A")
        mouseClick(row(page, "AA:BB:CC:DD:EE:0A"))
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        MainController.clearCalls()
        find(page, "nearbyDevicesList").scanClicked()
        compare(callsStartingWith("startScanning"), [])
    }

    // A scan reports an address once: deleting a paired device starts a new scan, whose report
    // of that device lists it among the nearby ones.
    function test_deletedDeviceComesBackInTheNextScan() {
        MainController.bluetoothStatus = ENUMS.SCANNING
        MainController.pairedDevicesList = "Alpha,AA:BB:CC:DD:EE:01;Bravo,AA:BB:CC:DD:EE:02"
        const page = createPage()
        scanReport("Alpha", "AA:BB:CC:DD:EE:01")
        compare(page.__nearbyDevices.count, 0)
        const item = row(page, "AA:BB:CC:DD:EE:01")
        mouseMove(item, item.width / 2, item.height / 2)
        mouseClick(find(item, "checkBtn"))
        MainController.clearCalls()
        mouseClick(find(find(page, "pairedDevicesList"), "deleteBtn"))
        tryCompare(page.__pairedDevices, "count", 1)
        wait(0)
        compare(MainController.calls, ["deletePairedDevice(AA:BB:CC:DD:EE:01)", "startScanning()"])
        MainController.startScanningStarted()
        scanReport("", "")
        scanReport("Alpha", "AA:BB:CC:DD:EE:01")
        compare(names(page.__nearbyDevices), ["Alpha"])
        verify(row(page, "AA:BB:CC:DD:EE:01").visible)
    }

    // The scan's spinner plays only while it shows: a hidden page's playing image would still ask
    // for a frame at each of its frames (a scan goes on while another section is open).
    function test_scanSpinnerStopsWhileHidden() {
        MainController.bluetoothStatus = ENUMS.SCANNING
        const page = createPage()
        const spinner = find(find(page, "nearbyDevicesList"), "animatedImg")
        verify(spinner.visible)
        verify(spinner.playing)
        page.visible = false
        verify(!spinner.playing)
        page.visible = true
        verify(spinner.playing)
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        verify(!spinner.playing)
    }

    function test_scanButton(data) {
        MainController.bluetoothStatus = ENUMS.SCANNING
        const page = createPage()
        const nearby = find(page, "nearbyDevicesList")
        MainController.bluetoothStatusChanged(data.status, "", "", "")
        compare(find(nearby, "animatedImg").visible, data.status === ENUMS.SCANNING)
        MainController.clearCalls()
        mouseClick(find(nearby, "scanButton"))
        compare(callsStartingWith("startScanning").length, data.scans)
    }

    // ---- the messages ----

    function test_connectionErrors_data() {
        return [
            { tag: "PAIRING_ERROR", code: 0, type: "Error", primary: "Pairing error", secondary: "Please ensure your device is paired" },
            { tag: "NO_HOST_AVAILABLE", code: 1, type: "Error", primary: "Connection refused", secondary: "Please make sure your Zenvara One is turned ON and Bluetooth is in discoverable mode" },
            { tag: "READ_WRITE_ERROR", code: 2, type: "Error", primary: "Connection error", secondary: "There was a problem connecting to the device" },
            { tag: "HOST_CLOSED_CONNECTION", code: 3, type: "Warning", primary: "Connection lost", secondary: "Your Zenvara One is no longer available" },
            { tag: "UNKOWN_CONN_ERROR", code: 4, type: "Error", primary: "Connection error", secondary: "There was a problem connecting to the device" },
            { tag: "unknown code", code: 7 },
        ]
    }

    function test_connectionErrors(data) {
        const page = createPage()
        const msg = find(page, "msg")
        MainController.btConnectionErrorOccurred(data.code)
        checkMessage(msg, data, "Ok")
    }

    function test_scanErrors_data() {
        return [
            { tag: "POWERED_OFF_ERROR", code: 0 },
            { tag: "INPUT_OUTPUT_ERROR", code: 1 },
            { tag: "UNSUPPORTED_PLATFORM", code: 2, type: "Error", primary: "Scan error", secondary: "It's not possible to scan nearby bluetooth devices in your device" },
            { tag: "UNSUPPORTED_DISCOVERY", code: 3, type: "Error", primary: "Scan error", secondary: "It's not possible to scan nearby bluetooth devices in your device" },
            { tag: "LOCATION_IS_OFF", code: 4, type: "Standard", primary: "Location required", secondary: "To scan for nearby Zenvara One devices location must be ON" },
            { tag: "UNKNOWN_SCAN_ERROR", code: 5, type: "Error", primary: "Scan error", secondary: "Unable to scan for nearby Zenvara One devices" },
            { tag: "NO_LOCAL_ADAPTER", code: 6, type: "Error", primary: "BLUETOOTH ERROR", secondary: "No bluetooth adapter detected.", buttons: "None" },
            { tag: "unknown code", code: 9 },
        ]
    }

    function test_scanErrors(data) {
        const page = createPage()
        const msg = find(page, "msg")
        MainController.btScanErrorOccurred(data.code)
        checkMessage(msg, data, data.buttons || "Ok")
    }

    function checkMessage(msg, data, buttons) {
        if (data.type === undefined) {
            verify(!msg.visible)
            return
        }
        verify(msg.visible)
        compare(msg.msgType, ({ "Standard": 1, "Error": 2, "Warning": 4 })[data.type])
        compare(msg.primaryInfo, data.primary)
        compare(msg.secondaryInfo, data.secondary)
        compare(msg.standardButtons, buttons === "None" ? 3 : 1)
        mouseClick(find(msg, buttons === "None" ? "cancelButton" : "okButton"))
        verify(!msg.visible)
    }

    function test_errorReplacesAnOpenMessage() {
        const page = createPage()
        const msg = find(page, "msg")
        MainController.btConnectionErrorOccurred(ENUMS.HOST_CLOSED_CONNECTION)
        MainController.btScanErrorOccurred(ENUMS.NO_LOCAL_ADAPTER)
        verify(msg.visible)
        compare(msg.primaryInfo, "BLUETOOTH ERROR")
        compare(msg.standardButtons, 3)
    }

    function test_noLocalAdapterOnEveryLanguageLoad_data() {
        return [
            { tag: "no adapter", noAdapter: true, os: Qt.platform.os, shown: true },
            { tag: "no adapter on macOS", noAdapter: true, os: "osx", shown: false },
            { tag: "an adapter", noAdapter: false, os: Qt.platform.os, shown: false },
        ]
    }

    function test_noLocalAdapterOnEveryLanguageLoad(data) {
        MainController.noLocalAdapter = data.noAdapter
        ViewportStore.platformOs = data.os
        const page = createPage()
        const msg = find(page, "msg")
        verify(!msg.visible)
        for (let round = 0; round < 2; ++round) {
            MainController.clearCalls()
            HvLanguage.updateLanguage("EN")
            compare(callsStartingWith("isNoLocalAdapterAvailable").length, 1)
            compare(msg.visible, data.shown)
            if (data.shown) {
                compare(msg.primaryInfo, "BLUETOOTH ERROR")
                mouseClick(find(msg, "okButton"))
            }
        }
    }

    // ---- the security code ----

    function typeCode(dialog, code) {
        const field = find(dialog, "securityCode")
        field.forceActiveFocus()
        for (const digit of code)
            keyClick(digit)
    }

    function test_securityFlow() {
        const page = createPage()
        const loading = find(page, "loadingInd")
        const dialog = find(page, "btSecurityMsg")
        scanReport("Zenvara One SIM", "AA:BB:CC:DD:EE:0A")
        mouseClick(row(page, "AA:BB:CC:DD:EE:0A"))
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        verify(loading.visible)
        compare(loading.info, "Connecting...")

        // The field has the focus as the dialog opens; Return submits a whole code.
        MainController.bluetoothSecurityRequested()
        verify(dialog.visible)
        tryVerify(() => find(dialog, "securityCode").activeFocus)
        for (const digit of "4321")
            keyClick(digit)
        keyClick(Qt.Key_Return)
        compare(callsStartingWith("sendBtSecurityCode"), ["sendBtSecurityCode(4321)"])
        MainController.clearCalls()

        // An incomplete code goes nowhere; four digits with a leading zero do.
        MainController.bluetoothSecurityRequested()
        verify(dialog.visible)
        typeCode(dialog, "081")
        mouseClick(find(dialog, "okButton"))
        compare(callsStartingWith("sendBtSecurityCode"), [])
        verify(dialog.visible)
        typeCode(dialog, "5")
        mouseClick(find(dialog, "okButton"))
        compare(callsStartingWith("sendBtSecurityCode"), ["sendBtSecurityCode(0815)"])
        verify(!dialog.visible)

        // A wrong code: the error form, whose Ok disconnects and leaves a usable page.
        MainController.badSecurityCode()
        verify(dialog.visible)
        compare(find(dialog, "subheader").text, "WRONG CODE")
        mouseClick(find(dialog, "okButton"))
        verify(!dialog.visible)
        compare(callsStartingWith("disconnectFromDevice").length, 1)
        verify(!page.__connecting)
        verify(!loading.visible)
        verify(find(page, "nearbyDevicesList").enabled)
        MainController.clearCalls()
        mouseClick(row(page, "AA:BB:CC:DD:EE:0A"))
        compare(callsStartingWith("connectToDevice"), ["connectToDevice(AA:BB:CC:DD:EE:0A)"])
    }

    function test_securityCancelAndStatusReports() {
        const page = createPage()
        const dialog = find(page, "btSecurityMsg")
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        MainController.bluetoothSecurityRequested()
        verify(dialog.visible)
        mouseClick(find(dialog, "cancelButton"))
        verify(!dialog.visible)
        compare(callsStartingWith("disconnectFromDevice").length, 1)
        verify(!page.__connecting)

        // Any status report closes an open security message.
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        MainController.bluetoothSecurityRequested()
        verify(dialog.visible)
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        verify(!dialog.visible)
    }

    function test_loadingIndicatorCancel() {
        const page = createPage()
        const loading = find(page, "loadingInd")
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        verify(page.__connecting) // an attempt the controller started by itself
        verify(loading.visible)
        mouseClick(find(loading, "cancelButton"))
        compare(callsStartingWith("disconnectFromDevice").length, 1)
        verify(!loading.visible)
        verify(!page.__connecting)
        MainController.bluetoothStatusChanged(ENUMS.PAIRING, "", "", "")
        verify(loading.visible) // a retry shows it again
    }

    // ---- layout and life ----

    function test_columnsAcrossTheLargeBreakpoint() {
        const page = createPage()
        compare(page.__nColumns, 1)
        ViewportStore.updateScreenType(1200, 880)
        compare(page.__nColumns, 3)
        verify(find(page, "midCol").visible)
        MainController.bluetoothStatusChanged(ENUMS.BTOFF, "", "", "")
        compare(page.__nColumns, 1)
        verify(find(page, "btOffSpacer").visible)
        verify(!find(page, "pairedDevicesList").visible)
        verify(!find(page, "nearbyDevicesList").visible)
        MainController.bluetoothStatusChanged(ENUMS.BTON, "", "", "")
        compare(page.__nColumns, 3)
        ViewportStore.updateScreenType(1040, 880)
        compare(page.__nColumns, 1)
        verify(!find(page, "midCol").visible)
    }

    function test_pageActiveFlagFollowsThePages() {
        const first = createPage()
        const second = createPage()
        MainController.clearCalls()
        first.destroy()
        wait(0)
        compare(callsStartingWith("isDeviceNotConnectedPageActive"), [])
        second.destroy()
        wait(0)
        compare(callsStartingWith("isDeviceNotConnectedPageActive"), ["isDeviceNotConnectedPageActive(false)"])
    }

    function test_topBarSignals() {
        const page = createPage()
        const languageSpy = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "languageSelectedChanged" })
        const signOutSpy = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "signOutBtnClicked" })
        const menu = find(page, "hamburgerMenu")
        compare(menu.page, ENUMS.NOT_CONNECTED_PAGE)
        compare(find(page, "sectionName").text, "Add device")
        menu.languageSelectedChanged("DE")
        menu.signOutBtnClicked()
        menu.dataPolicyChanged(1)
        compare(languageSpy.count, 1)
        compare(languageSpy.signalArguments[0][0], "DE")
        compare(signOutSpy.count, 1)
        compare(callsStartingWith("setDataUsagePolicy"), ["setDataUsagePolicy(1)"])
    }

    function test_autoConnect_data() {
        return [
            { tag: "off", autoConnect: false, expected: [] },
            { tag: "on: the first device found, once", autoConnect: true, expected: ["connectToDevice(AA:BB:CC:DD:EE:02)"] },
        ]
    }

    function test_autoConnect(data) {
        MainController.pairedDevicesList = "Bench unit,AA:BB:CC:DD:EE:01" // paired, not a nearby device
        createPage({ "__autoConnect": data.autoConnect })
        scanReport("Bench unit", "AA:BB:CC:DD:EE:01")
        scanReport("First", "AA:BB:CC:DD:EE:02")
        scanReport("Second", "AA:BB:CC:DD:EE:03")
        compare(callsStartingWith("connectToDevice"), data.expected)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
