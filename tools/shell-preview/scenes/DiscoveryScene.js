.pragma library

// Helpers of the discovery page scenes: the fake controller's state before the page exists.

const pairedDevices = "Lab unit 1,AA:BB:CC:DD:EE:01;Front desk,AA:BB:CC:DD:EE:02;Zenvara One 0412,AA:BB:CC:DD:EE:03"

// Sets the controller's state and creates the page in the loader.
function showPage(controller, loader, status, paired) {
    controller.bluetoothStatus = status
    controller.pairedDevicesList = paired === undefined ? pairedDevices : paired
    controller.noLocalAdapter = false
    loader.active = true
    return loader.item
}

// Devices a scan reports, as the controller reports them.
function reportNearby(controller, enums) {
    controller.bluetoothStatusChanged(enums.SCANNING, "", "", "")
    controller.bluetoothStatusChanged(enums.SCANNING, "Zenvara One SIM", "02:5A:56:00:00:01", "")
    controller.bluetoothStatusChanged(enums.SCANNING, "Zenvara One 0977", "02:5A:56:00:00:02", "")
}

// The first object named `name` below `obj`, pop-ups included (they sit in `data`, not among
// the visual children).
function findObject(obj, name) {
    if (!obj)
        return null
    if (obj.objectName === name)
        return obj
    const lists = [obj.data, obj.contentData, obj.contentItem ? [obj.contentItem] : undefined]
    for (const list of lists) {
        if (!list)
            continue
        for (let i = 0; i < list.length; ++i) {
            const found = findObject(list[i], name)
            if (found)
                return found
        }
    }
    return null
}
