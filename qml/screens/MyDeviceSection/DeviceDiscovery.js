.pragma library

// Decisions of the device discovery page, free of items so the tests call them directly.
// Device rows are { devName, devMAC }; addresses compare as exact text.

const addressPattern = /^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$/

function isAddress(text) {
    return addressPattern.test(String(text))
}

// The controller's "name,address;name,address" text as rows, in its order. An entry without a
// name or with anything but six colon-separated hex pairs as its address is skipped; parts
// after the second are ignored.
function parsePairedDevices(text) {
    const rows = []
    const source = text === undefined || text === null ? "" : String(text)
    if (source.length === 0)
        return rows
    for (const entry of source.split(";")) {
        const parts = entry.split(",")
        if (parts.length < 2 || parts[0].length === 0 || !isAddress(parts[1]))
            continue
        rows.push({ "devName": parts[0], "devMAC": parts[1] })
    }
    return rows
}

// The rows whose name contains the filter, case ignored; the empty filter keeps every row.
function filterDevices(rows, filter) {
    const needle = String(filter === undefined || filter === null ? "" : filter).toLowerCase()
    return rows.filter(row => String(row.devName).toLowerCase().indexOf(needle) >= 0)
}

function containsAddress(rows, mac) {
    return rows.some(row => row.devMAC === mac)
}

// A device a scan reports joins the nearby list when it has a name and an address and is
// neither paired (also when the filter hides it) nor listed already.
function acceptsScanReport(name, mac, pairedRows, nearbyRows) {
    return String(name).length > 0 && String(mac).length > 0 && !containsAddress(pairedRows, mac)
            && !containsAddress(nearbyRows, mac)
}

// Three columns only on a large screen with Bluetooth on.
function columnCount(isLargeScreen, bluetoothOn) {
    return isLargeScreen && bluetoothOn ? 3 : 1
}

// What a status report does to the page: whether it is taken as the page's status, what
// becomes of a connection attempt (true, false, or null for unchanged), whether the give-up
// timer stops or (during an attempt) starts afresh, and what happens to the nearby list.
function statusEffect(status, enums) {
    switch (status) {
    case enums.BTOFF:
        return { "take": true, "connecting": false, "stopTimer": true, "armTimer": false, "clearNearby": true, "addNearby": false }
    case enums.BTON:
        // Reported between the controller's own retries and after its last one: the attempt
        // stays, but only for as long as a further retry could take to start.
        return { "take": true, "connecting": null, "stopTimer": false, "armTimer": true, "clearNearby": false, "addNearby": false }
    case enums.PAIRING:
        return { "take": true, "connecting": true, "stopTimer": true, "armTimer": false, "clearNearby": false, "addNearby": false }
    case enums.SCANNING:
        return { "take": true, "connecting": false, "stopTimer": true, "armTimer": false, "clearNearby": false, "addNearby": true }
    case enums.CONNECTED:
        return { "take": true, "connecting": false, "stopTimer": true, "armTimer": false, "clearNearby": false, "addNearby": false }
    default:
        return { "take": false, "connecting": null, "stopTimer": false, "armTimer": false, "clearNearby": false, "addNearby": false }
    }
}

// Whether an attempt that ends this way still owes the user a message: it ended without a
// connection, without the user's Cancel and without a connection error shown meanwhile.
function attemptFailedSilently(endStatus, errorShown, enums) {
    return !errorShown && endStatus !== enums.CONNECTED && endStatus !== enums.BTOFF
}

// The scan button starts a new scan in every state but an attempt (and Bluetooth off).
function scanAllowed(status, connecting, enums) {
    return !connecting && status !== enums.PAIRING && status !== enums.BTOFF && status !== enums.CONNECTED
}

// The message of a connection error: its type name, the TextIDs of its two texts in table
// Messages and its buttons; null for a code without a message.
function connectionErrorMessage(errorType, enums) {
    switch (errorType) {
    case enums.PAIRING_ERROR:
        return { "type": "Error", "primary": "BTError1", "secondary": "BTError1_2", "buttons": "Ok" }
    case enums.NO_HOST_AVAILABLE:
        return { "type": "Error", "primary": "BTError2", "secondary": "BTError2_2", "buttons": "Ok" }
    case enums.READ_WRITE_ERROR:
    case enums.UNKOWN_CONN_ERROR:
        return { "type": "Error", "primary": "BTError3", "secondary": "BTError3_2", "buttons": "Ok" }
    case enums.HOST_CLOSED_CONNECTION:
        return { "type": "Warning", "primary": "BTError4", "secondary": "BTError4_2", "buttons": "Ok" }
    default:
        return null
    }
}

// The same for a scan error. A powered-off adapter and an input/output error show nothing.
function scanErrorMessage(errorType, enums) {
    switch (errorType) {
    case enums.UNSUPPORTED_PLATFORM:
    case enums.UNSUPPORTED_DISCOVERY:
        return { "type": "Error", "primary": "ScanError1", "secondary": "ScanError1_2", "buttons": "Ok" }
    case enums.LOCATION_IS_OFF:
        return { "type": "Standard", "primary": "ScanError2", "secondary": "ScanError2_2", "buttons": "Ok" }
    case enums.UNKNOWN_SCAN_ERROR:
        return { "type": "Error", "primary": "ScanError1", "secondary": "ScanError3_2", "buttons": "Ok" }
    case enums.NO_LOCAL_ADAPTER:
        return { "type": "Error", "primary": "ScanError4", "secondary": "ScanError4_2", "buttons": "None" }
    default:
        return null
    }
}

// Discovery pages alive in this engine. The controller's "page active" flag is one for all:
// it goes false only when the last page goes, so a page replaced by another cannot clear it.
let livePages = 0

function pageCreated() {
    return ++livePages
}

function pageDestroyed() {
    livePages = Math.max(0, livePages - 1)
    return livePages
}
