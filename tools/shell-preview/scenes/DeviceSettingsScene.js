.pragma library

// The device state the device settings scenes start from.
function shadow(fields, settings) {
    const record = {
        "serialNumber": "N2100081", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
        "availableMemory": 3.5, "battery": { "batteryLevel": 85, "isCharging": false },
        "settings": { "language": "EN", "screen_timeout": 1, "shutdown_time": 2, "eye_notation": 0,
                      "cyl_notation": 0, "diopter_precision": 0, "axis_precision": 0, "keratometryUnit": 0,
                      "keratometricIdx": 3, "va_notation": 0, "usageReminder": false, "measurementTips": true,
                      "foggingLensSuggestion": false, "detailedResults": true, "screening_mode": true,
                      "screening_pop_up": false }
    }
    for (const key in fields || {})
        record[key] = fields[key]
    for (const key in settings || {})
        record.settings[key] = settings[key]
    return JSON.stringify(record)
}
