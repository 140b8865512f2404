.pragma library

// The texts of the firmware update that depend on the device's state and the update's progress.
// `texts` is HvLanguage.translatedText.Messages.

// One line per readiness condition the device misses (battery above 40 %, charging, more than
// 1.0 GB free); none when it is ready.
function missingConditions(batteryLevel, isCharging, availableMemory, texts) {
    const lines = []
    if (!(batteryLevel > 40))
        lines.push(String(texts.CannotUpdateBattery).replace("%1", String(Math.round(Number(batteryLevel) || 0))))
    if (isCharging !== true)
        lines.push(String(texts.CannotUpdatePower))
    if (!(availableMemory > 1.0))
        lines.push(String(texts.CannotUpdateStorage).replace("%1", (Number(availableMemory) || 0).toFixed(1)))
    return lines
}

function __megabytes(bytes) {
    return (bytes / 1048576).toFixed(1)
}

// Stage 1: bytes downloaded of the announced size (unknown below 1); stage 2: parts of the
// package the device took. "" for anything else.
function progressText(stage, done, total, texts) {
    if (stage === 1) {
        if (total > 0)
            return String(texts.FirmwareDownloadProgress).replace("%1", __megabytes(Math.min(done, total)))
                                                         .replace("%2", __megabytes(total))
        return String(texts.FirmwareDownloadProgressBytes).replace("%1", __megabytes(done))
    }
    if (stage === 2 && total > 0)
        return String(texts.FirmwareTransferProgress).replace("%1", String(Math.min(done, total)))
                                                     .replace("%2", String(total))
    return ""
}
