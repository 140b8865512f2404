/*
 * Runs the transfers that take precedence over the database synchronisation: firmware and
 * configuration files to the device, and its log export back. With a modern device, files go out
 * as binary frames, one per acknowledgement, after a handshake and a ready answer, and the export
 * is asked for chunk by chunk; with an older one whole files travel in JSON messages. Answers
 * enter through handleResponse, and onDbOutboundInfoAckFlushed paces the next step.
 * priorityTransferFinished hands the link back. Timers are not stopped: one that is out of date
 * finds a newer generation number or a cleared flag and does nothing.
 */
#include "device/PriorityTransfers.h"

#include "Checksums.h"
#include "LogCategories.h"
#include "Timing.h"
#include "TransferFrame.h"
#include "device/SupportArchive.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kRequest = QStringLiteral("request");
const QString kPayload = QStringLiteral("payload");

QJsonObject transferRequest(const char *kind, const QJsonObject &payload)
{
    return QJsonObject{{kRequest, QLatin1String(kind)}, {kPayload, payload}};
}

int totalChunks(qint64 size)
{
    // Rounds up: if ChunkBytes were 4, 8 bytes would give 2 chunks, 9 would give 3 and 0 would
    // give none.
    return int((size + PriorityTransfers::ChunkBytes - 1) / PriorityTransfers::ChunkBytes);
}

// The frame of chunk `index` of `bytes`, and its sentBytes and more.
QByteArray chunkFrame(const QByteArray &bytes, int index, const QString &path, const QString &filename,
                      qint64 *sentBytes, bool *more)
{
    // Widened before the multiplication, so that a large index does not overflow int.
    const qint64 offset = qint64(index) * PriorityTransfers::ChunkBytes;
    const QByteArray chunk = bytes.mid(offset, PriorityTransfers::ChunkBytes);
    TransferFrameHeader h;
    h.messageId = -1;
    h.chunkIndex = index;
    h.totalChunks = totalChunks(bytes.size());
    h.totalBytes = bytes.size();
    // Counts everything up to the end of this chunk, not the chunk alone. If ChunkBytes were 4,
    // chunk 2 of 10 bytes would start at 8, hold 2 bytes, give 10 here and have nothing after it.
    h.sentBytes = qMin<qint64>(bytes.size(), offset + chunk.size());
    h.path = path;
    h.filename = filename;
    h.more = offset + chunk.size() < bytes.size();
    *sentBytes = h.sentBytes;
    *more = h.more;
    return TransferFrame::buildTransferFrame(h, chunk);
}

} // namespace

PriorityTransfers::PriorityTransfers(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks(std::move(hooks))
{}

bool PriorityTransfers::isPriorityTransferActive() const
{
    // An open firmware session counts even before its first byte is sent. The flags of a legacy
    // import or export are not part of this.
    return exportActive || importActive || importHandshakePending || firmwareTransferActive || firmwareUpdateOpen;
}

bool PriorityTransfers::technicalSupportUsesChunkedTransfer() const
{
    return isModern();
}

void PriorityTransfers::setTransferSocket()
{
    if (hooks.setFileTransferSocket)
        hooks.setFileTransferSocket(isModern());
}

void PriorityTransfers::bumpResumeGeneration()
{
    // Withdraws a hand-back that is still pending: its timer finds another number, and the flush
    // handler finds the flag down. Without this, the end of an old transfer could resume the
    // synchronisation in the middle of a new one.
    resumeAfterAckPending = false;
    ++priorityResumeGeneration;
}

// ---- firmware -------------------------------------------------------------------------------

void PriorityTransfers::beginFirmwareUpdateSession()
{
    // Open from here on, so export and import requests are turned away while the package is still
    // being fetched.
    firmwareUpdateOpen = true;
    restartAwaited = false;
    // Makes the restart timer of an earlier update stale.
    ++restartWaitGeneration;
    bumpResumeGeneration();
    emit priorityTransferStarted();
    setTransferSocket();
    if (exportActive) {
        // The outcome must be told before the cancel, which drops exportOutcomeOwed and would end
        // the export without a word.
        finishExport(false);
        cancelLogsExportRequest();
    }
    if (importActive || importHandshakePending) {
        clearTechnicalSupportImportState();
        armImportWait(Wait::None);
    }
}

void PriorityTransfers::endFirmwareUpdateSession()
{
    // Read before the state is cleared, which resets both flags. With no session there is nothing
    // to wait for and the link is handed back at once; otherwise the hand-back waits for the
    // acknowledgement flush or the guard time.
    const bool wasOpen = firmwareUpdateOpen || firmwareTransferActive;
    clearFirmwareTransferState();
    if (!wasOpen)
        emit priorityTransferFinished();
    else
        scheduleResumeAfterExportAck();
}

void PriorityTransfers::clearFirmwareTransferState()
{
    firmwareTransferActive = false;
    firmwareUpdateOpen = false;
    firmwareAwaitingAck = false;
    firmwareChunkIndex = 0;
    firmwarePackage.clear();
    firmwarePackageCrc32 = 0;
    // Arming None also raises the generation, which makes a running timeout stale.
    armFirmwareWait(Wait::None);
}

void PriorityTransfers::requestNewFirmware(const QByteArray &pkg)
{
    if (!isConnected()) {
        endFirmwareUpdateSession();
        return;
    }
    if (!firmwareUpdateOpen)
        beginFirmwareUpdateSession();
    if (pkg.isEmpty()) {
        // Nothing to send: an open session would hold the synchronisation for ever.
        qCWarning(lcApp) << "[PriorityTransfers] empty firmware package, update ended";
        emit firmwareUpdateCancel();
        endFirmwareUpdateSession();
        return;
    }
    firmwarePackage = pkg;
    firmwarePackageCrc32 = crc32(pkg);
    firmwareChunkIndex = 0;
    firmwareAwaitingAck = false;
    // A modern device first gets only the announcement; the bytes follow after its ready answer.
    if (isModern()) {
        emit priorityTransferStarted();
        sendFirmwareHandshakeRequest();
        return;
    }
    firmwareTransferActive = true;
    // The whole package goes in one request. The checksum covers the raw bytes, not their base64
    // text, and is sent as a decimal number in a string.
    QJsonObject request{{kRequest, QStringLiteral("firmware")},
                        {kPayload, QString::fromLatin1(pkg.toBase64())},
                        {QStringLiteral("package_checksum"), QString::number(Checksums::crc16X25(pkg))}};
    if (send(request)) {
        if (hooks.releaseFirmwareJob)
            hooks.releaseFirmwareJob();
        // There is no ready answer or chunk acknowledgement on this path, so the result is the
        // next thing to wait for.
        armFirmwareWait(Wait::Result);
    } else {
        firmwareTransferActive = false;
        endFirmwareUpdateSession();
    }
}

void PriorityTransfers::sendFirmwareHandshakeRequest()
{
    if (!firmwareUpdateOpen || firmwarePackage.isEmpty())
        return;
    if (!isConnected()) {
        endFirmwareUpdateSession();
        return;
    }
    // The CRC goes as hexadecimal text without leading zeros, so 255 would be "ff".
    const QJsonObject payload{{QStringLiteral("transferEncoding"), QStringLiteral("bin_v1")},
                              {QStringLiteral("chunking"), true},
                              {QStringLiteral("packageCrc32"), QString::number(firmwarePackageCrc32, 16)},
                              {QStringLiteral("totalBytes"), double(firmwarePackage.size())}};
    // Set before the request goes out, because onReady tells by this flag that the answer belongs
    // to the firmware. A failed send takes it back.
    firmwareTransferActive = true;
    firmwareAwaitingAck = false;
    firmwareChunkIndex = 0;
    if (send(transferRequest("firmware", payload))) {
        if (hooks.releaseFirmwareJob)
            hooks.releaseFirmwareJob();
        armFirmwareWait(Wait::Ready);
    } else {
        firmwareTransferActive = false;
        endFirmwareUpdateSession();
    }
}

void PriorityTransfers::scheduleFirstFirmwareChunkAfterReady()
{
    // Here the flag means that a chunk is owed. Either this timer or onDbOutboundInfoAckFlushed
    // takes it down and sends, whichever comes first, so the first chunk goes out once.
    firmwareAwaitingAck = true;
    Timing::singleShot(ReadyDelayMs, this, [this] {
        if (firmwareAwaitingAck && firmwareTransferActive) {
            firmwareAwaitingAck = false;
            sendNextFirmwareBinaryChunk();
        }
    });
}

void PriorityTransfers::sendNextFirmwareBinaryChunk()
{
    if (exportActive || importActive) {
        firmwareAwaitingAck = false;
        return;
    }
    if (!firmwareTransferActive || firmwarePackage.isEmpty())
        return;
    if (!isConnected()) {
        endFirmwareUpdateSession();
        return;
    }
    const qint64 offset = qint64(firmwareChunkIndex) * ChunkBytes;
    // The index comes from the device's acknowledgement, so a negative one is possible; it is
    // treated like one past the end and sends nothing.
    if (offset >= firmwarePackage.size() || firmwareChunkIndex < 0) {
        // Nothing left to send: the device's result decides.
        armFirmwareWait(Wait::Result);
        return;
    }
    qint64 sent = 0;
    bool more = false;
    const QByteArray frame = chunkFrame(firmwarePackage, firmwareChunkIndex, QLatin1String(FirmwarePath),
                                        QLatin1String(FirmwareFilename), &sent, &more);
    // A hook that is not set counts as a failed send.
    if (!hooks.sendBinary || !hooks.sendBinary(frame)) {
        firmwareTransferActive = false;
        // The dialog is told the update ended; the cancel itself sends nothing to the device.
        emit firmwareUpdateCancel();
        emit firmwareUpdateFailed(false, QString());
        cancelFirmwareUpdate();
        return;
    }
    // Progress counts chunks, not bytes: index 0 of a package of 8 chunks reports 1 of 8.
    emit firmwareTransferProgress(firmwareChunkIndex + 1, totalChunks(firmwarePackage.size()));
    // Armed anew for each frame, so the limit applies to one chunk and not to the whole transfer.
    armFirmwareWait(Wait::Ack);
}

void PriorityTransfers::cancelFirmwareUpdate()
{
    // Cleared before the job is stopped: if stopping it leads to onFirmwareDownloadFailed, that
    // finds no session and does not end it a second time.
    clearFirmwareTransferState();
    if (hooks.stopFirmwareJob)
        hooks.stopFirmwareJob();
    emit priorityTransferFinished();
}

void PriorityTransfers::onFirmwareDownloadFailed()
{
    if (firmwareUpdateOpen || firmwareTransferActive)
        endFirmwareUpdateSession();
}

void PriorityTransfers::failFirmware(const char *why)
{
    qCWarning(lcApp) << "[PriorityTransfers] firmware update failed:" << why;
    // The device would otherwise keep its flag for an update that is not coming.
    markFirmwareFlagReset();
    emit firmwareUpdateCancel();
    emit firmwareUpdateFailed(false, QString());
    endFirmwareUpdateSession();
}

void PriorityTransfers::markFirmwareFlagReset()
{
    firmwareFlagResetPending = true;
    // The serial number ties the pending reset to the device whose update failed, as another one
    // may be connected by the time it can be sent.
    firmwareFlagResetSerial = deviceRecord().value(QStringLiteral("serialNumber")).toString();
    sendFirmwareFlagReset();
}

void PriorityTransfers::sendFirmwareFlagReset()
{
    if (!firmwareFlagResetPending || !isConnected())
        return;
    const QJsonObject record = deviceRecord();
    const QString serial = record.value(QStringLiteral("serialNumber")).toString();
    if (serial != firmwareFlagResetSerial) {
        if (!serial.isEmpty())
            firmwareFlagResetPending = false; // another device: its flag is not ours to change
        return;                               // empty: the state of this connection is still to come
    }
    // Taken down before the emit, so that a state report arriving in reaction does not send the
    // reset again.
    firmwareFlagResetPending = false;
    // The settings are sent whole, from the record as it is now and not as it was when the update
    // failed, so later changes are not undone.
    QJsonObject settings = record.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("updateFirmware"), false);
    emit newSettingsShadow(settings);
}

void PriorityTransfers::onDeviceStateReport()
{
    // A reset that could not go when the update failed, for want of a link or of the serial
    // number, gets its next try here.
    sendFirmwareFlagReset();
}

void PriorityTransfers::onFirmwareResult(const QJsonValue &payload)
{
    if (!firmwareUpdateOpen && !firmwareTransferActive)
        return; // no update waits for a result
    // Only the exact text "OK" is success; "ok", true or an object is taken as a refusal.
    if (payload.isString() && payload.toString() == QLatin1String("OK")) {
        // The device restarts; the synchronisation is not resumed from here.
        clearFirmwareTransferState();
        emit firmwareInstalled();
        armRestartWait();
        return;
    }
    // The device's text is shown as its reason: a string of reasonable length, nothing else.
    static constexpr int MaxReasonLength = 200;
    // simplified() turns line breaks and runs of spaces into single spaces, so the reason is one
    // line. A payload that is not text gives an empty reason.
    QString reason = payload.isString() ? payload.toString().simplified() : QString();
    // Shown in a message that would take a tag for markup.
    reason.replace(QLatin1Char('<'), QChar(0x2039)).replace(QLatin1Char('>'), QChar(0x203A));
    // The replacements above are one character for one, so the length still fits the text: 250
    // characters become 200 and an ellipsis, 201 in all.
    if (reason.size() > MaxReasonLength)
        reason = reason.left(MaxReasonLength) + QChar(0x2026);
    qCWarning(lcApp) << "[PriorityTransfers] the device refused the firmware:" << reason;
    markFirmwareFlagReset();
    emit firmwareUpdateCancel();
    // True marks a refusal by the device, with its reason; a failure found on this side passes
    // false and no text.
    emit firmwareUpdateFailed(true, reason);
    endFirmwareUpdateSession();
}

void PriorityTransfers::armRestartWait()
{
    // The wait normally ends in dropForLostConnection, as the restart breaks the link. The timer
    // matters only if that does not happen.
    restartAwaited = true;
    const int generation = ++restartWaitGeneration;
    Timing::singleShot(FirmwareRestartTimeoutMs, this, [this, generation] {
        if (generation != restartWaitGeneration || !restartAwaited)
            return;
        restartAwaited = false;
        // With the link gone there is nothing to report; with it still up the restart is overdue,
        // and the link is handed back so that the synchronisation can go on.
        if (!isConnected())
            return;
        qCWarning(lcApp) << "[PriorityTransfers] the device accepted its firmware but has not restarted";
        emit firmwareRestartOverdue();
        emit priorityTransferFinished();
    });
}

// ---- configuration import -------------------------------------------------------------------

void PriorityTransfers::requestConfigurationImport(const QString &filePath)
{
    supportFilePath = SupportArchive::resolveUserSelectedPath(filePath);
    if (firmwareTransferActive || firmwareUpdateOpen)
        return;
    // The chosen file is read before anything goes to the device: a file that is no
    // configuration (a device-log export has the same layout) is refused here.
    {
        QJsonObject config;
        QByteArray bytes;
        QString path;
        QString filename;
        // Loaded only for the check: the content is dropped at the end of this block, and the file
        // is read again when the device is ready for it.
        bool usable = loadImportFile(&config, &bytes, &path, &filename);
        if (usable && !SupportArchive::isConfigurationArchive(config)) {
            qCWarning(lcApp) << "[PriorityTransfers] the chosen file is not a configuration, nothing sent";
            usable = false;
        }
        if (!usable) {
            emit importFileNotConfiguration();
            emit importFileFinished(false);
            emit priorityTransferFinished();
            return;
        }
    }
    // From here the import replaces what ran before, so a hand-back still pending from an earlier
    // transfer must not fire during it.
    bumpResumeGeneration();
    if (exportActive) {
        exportActive = false;
        exportAwaitingAck = false;
        exportWaiting = false;
        sendExportCancel();
    }
    // A legacy export is only forgotten: no cancel goes out for it, and its late answer finds this
    // flag down and is dropped by onLegacyExport.
    legacyExportPending = false;
    // Tells the outcome of the export just replaced, if one is still owed; otherwise it does
    // nothing.
    finishExport(false);
    clearImportFields();
    setTransferSocket();
    if (!isConnected()) {
        importHandshakePending = false;
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    if (isModern()) {
        // Raised before the request, as onReady starts the chunks only while it is set.
        importHandshakePending = true;
        emit priorityTransferStarted();
        emit technicalSupportProgressChanged(0);
        emit technicalSupportBusyChanged(true);
        const QJsonObject payload{{QStringLiteral("transferEncoding"), QStringLiteral("bin_v1")},
                                  {QStringLiteral("chunking"), true}};
        if (!send(transferRequest("fileImport", payload))) {
            importHandshakePending = false;
            emit technicalSupportBusyChanged(false);
            emit importFileFinished(false);
            emit priorityTransferFinished();
            return;
        }
        armImportWait(Wait::Ready);
        return;
    }
    // The legacy request names no encoding. Its empty "fileTransfer" answer makes onReady send the
    // whole file.
    if (!send(QJsonObject{{kRequest, QStringLiteral("fileImport")}})) {
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    legacyImportPending = true;
    armImportWait(Wait::Ready);
}

bool PriorityTransfers::loadImportFile(QJsonObject *config, QByteArray *bytes, QString *path, QString *filename) const
{
    *config = SupportArchive::readScrambledJsonFile(supportFilePath, passphrase());
    if (!SupportArchive::extractImportPayloadFromConfig(*config, bytes, path, filename)) {
        qCWarning(lcApp) << "[PriorityTransfers] configuration file unusable, nothing sent";
        return false;
    }
    // Path and name come from the chosen file and would go to the device with it, so a file
    // failing either check is refused as a whole.
    if (!SupportArchive::isSafeDevicePath(*path) || !SupportArchive::isSafeDeviceFilename(*filename)) {
        qCWarning(lcApp) << "[PriorityTransfers] configuration file names an unsafe device path, nothing sent";
        return false;
    }
    return true;
}

void PriorityTransfers::startBinaryImportTransfer()
{
    QJsonObject config;
    QByteArray bytes;
    QString path;
    QString filename;
    // The file may have changed or gone since the request was made, so this second reading needs
    // its own way to fail.
    if (!loadImportFile(&config, &bytes, &path, &filename)) {
        clearTechnicalSupportImportState();
        armImportWait(Wait::None);
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    importBytes = bytes;
    importPath = path;
    importFilename = filename;
    importChunkIndex = 0;
    importActive = true;
    importAwaitingAck = false;
    // Ends the wait for the ready answer; the next timeout is armed once the first frame has gone
    // out.
    armImportWait(Wait::None);
    emit technicalSupportProgressChanged(0);
    emit technicalSupportBusyChanged(true);
    scheduleFirstImportChunkAfterReady();
}

void PriorityTransfers::scheduleFirstImportChunkAfterReady()
{
    // The same hand-over as for firmware: the timer or the flush handler sends the first chunk,
    // whichever takes the flag down first.
    importAwaitingAck = true;
    Timing::singleShot(ReadyDelayMs, this, [this] {
        if (importAwaitingAck && importActive) {
            importAwaitingAck = false;
            sendNextImportBinaryChunk();
        }
    });
}

void PriorityTransfers::sendNextImportBinaryChunk()
{
    // Firmware goes first: the import ends with its failure here instead of mixing its frames with
    // those of the update.
    if (firmwareTransferActive || firmwareUpdateOpen) {
        importActive = false;
        importAwaitingAck = false;
        armImportWait(Wait::None);
        emit technicalSupportBusyChanged(false);
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    if (!importActive || importBytes.isEmpty())
        return;
    if (!isConnected()) {
        importActive = false;
        armImportWait(Wait::None);
        emit technicalSupportBusyChanged(false);
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    const qint64 offset = qint64(importChunkIndex) * ChunkBytes;
    // All bytes are out, or the index from the device is negative: nothing more is sent and its
    // result decides.
    if (offset >= importBytes.size() || importChunkIndex < 0) {
        armImportWait(Wait::Result);
        return;
    }
    qint64 sent = 0;
    bool more = false;
    const QByteArray frame = chunkFrame(importBytes, importChunkIndex, importPath, importFilename, &sent, &more);
    // The product is formed in 64 bits, as a file above about 21 MB would overflow int. Early
    // frames show at least 1 and the last one 100: 5 of 1000 bytes gives 0 and is shown as 1,
    // while 995 gives 99.
    int percent = int(sent * 100 / importBytes.size());
    percent = more ? qMin(percent, 99) : 100;
    emit technicalSupportProgressChanged(qMax(percent, 1));
    if (!hooks.sendBinary || !hooks.sendBinary(frame)) {
        importActive = false;
        armImportWait(Wait::None);
        emit technicalSupportBusyChanged(false);
        emit importFileFinished(false);
        emit priorityTransferFinished();
        return;
    }
    armImportWait(Wait::Ack);
}

void PriorityTransfers::clearImportFields()
{
    // Signals nothing, which lets requestConfigurationImport clear old fields before a new start.
    // clearTechnicalSupportImportState does the same and also ends the busy display.
    importActive = false;
    importAwaitingAck = false;
    importHandshakePending = false;
    importChunkIndex = 0;
    importBytes.clear();
    importPath.clear();
    importFilename.clear();
    legacyImportPending = false;
    legacyImportSent = false;
}

void PriorityTransfers::clearTechnicalSupportImportState()
{
    clearImportFields();
    emit technicalSupportBusyChanged(false);
}

void PriorityTransfers::sendConfigurationFile(const QJsonObject &payload)
{
    if (!isConnected())
        return;
    // The checksum covers the payload alone in compact form, not the request around it, so a
    // change of the text format would change the checksum.
    const QByteArray text = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    const QJsonObject request{{kRequest, QStringLiteral("fileTransfer")},
                              {kPayload, payload},
                              {QStringLiteral("package_checksum"), QString::number(Checksums::crc16X25(text))}};
    // The result is not looked at here: onReady arms the result timeout right after, and a send
    // that failed ends the import there.
    send(request);
}

void PriorityTransfers::failImport(const char *why)
{
    qCWarning(lcApp) << "[PriorityTransfers] configuration import failed:" << why;
    clearTechnicalSupportImportState();
    armImportWait(Wait::None);
    emit importFileFinished(false);
    emit priorityTransferFinished();
}

void PriorityTransfers::onImportResult(const QJsonValue &payload)
{
    // Covers each stage at which an answer can be due: handshake, chunks, legacy request and
    // legacy file. It must be read before the state is cleared.
    const bool outstanding = importActive || importHandshakePending || legacyImportPending || legacyImportSent;
    if (!outstanding)
        return; // no import waits for a result
    const bool ok = payload.isString() && payload.toString() == QLatin1String("OK");
    clearTechnicalSupportImportState();
    armImportWait(Wait::None);
    emit importFileFinished(ok);
    // On success the device restarts; the synchronisation is not resumed from here.
    if (!ok)
        scheduleResumeAfterExportAck();
}

// ---- device-log export ----------------------------------------------------------------------

void PriorityTransfers::requestLogsExport(const QString &filePath)
{
    if (firmwareTransferActive || firmwareUpdateOpen || importActive || importHandshakePending || legacyImportPending) {
        // Emitted directly, because exportOutcomeOwed is not yet set for this request and
        // finishExport would stay silent.
        emit exportFileFinished(false);
        return;
    }
    // From here the caller is owed one outcome. finishExport pays it at whichever end comes first,
    // and only the user's cancel writes it off.
    exportOutcomeOwed = true;
    setTransferSocket();
    supportFilePath =
        SupportArchive::resolveUserSelectedPath(filePath.trimmed().isEmpty() ? defaultExportPath : filePath);
    if (isModern()) {
        // The target stays as it is until the new archive replaces it.
        clearExportFields();
        exportChunkIndex = 0;
        exportActive = true;
        exportRetries = 0;
        // A database reset still waiting from an earlier cancel becomes stale and does not break
        // into this export.
        ++exportCancelGeneration;
        emit technicalSupportProgressChanged(0);
        emit technicalSupportBusyChanged(true);
        bumpResumeGeneration();
        emit priorityTransferStarted();
    } else {
        exportRetries = 0;
    }
    sendLogsExportRequest();
}

void PriorityTransfers::sendLogsExportRequest()
{
    if (firmwareTransferActive || firmwareUpdateOpen) {
        endExportDirectly();
        return;
    }
    QJsonObject payload;
    // Serves the first request, the following ones and the retries alike, since it asks for
    // whatever exportChunkIndex holds. If the export ended while a timer was on its way here,
    // nothing is sent.
    if (isModern()) {
        if (!exportActive)
            return;
        payload = QJsonObject{{QStringLiteral("chunking"), true},
                              {QStringLiteral("chunkIndex"), exportChunkIndex},
                              {QStringLiteral("transferEncoding"), QStringLiteral("bin_v1")}};
    } else {
        payload = QJsonObject{{QStringLiteral("chunking"), false}};
    }
    if (!isConnected() || !send(transferRequest("fileExport", payload))) {
        endExportDirectly();
        return;
    }
    if (!isModern())
        legacyExportPending = true;
    // A new timeout for each request, which makes that of the previous one stale.
    armExportWait();
}

void PriorityTransfers::endExportDirectly()
{
    // The flags go down before the signals, so a listener that asks finds no export active.
    exportActive = false;
    exportAwaitingAck = false;
    exportWaiting = false;
    legacyExportPending = false;
    emit technicalSupportBusyChanged(false);
    finishExport(false);
    emit priorityTransferFinished();
}

void PriorityTransfers::finishExport(bool ok)
{
    if (!exportOutcomeOwed)
        return;
    // Cleared before the signal: a listener may start the next export at once, which sets it
    // again, and clearing it afterwards would lose that export's outcome.
    exportOutcomeOwed = false;
    emit exportFileFinished(ok);
}

void PriorityTransfers::clearExportFields()
{
    exportBuffer.clear();
    exportPath.clear();
    exportFilename.clear();
}

void PriorityTransfers::failExport(const char *why)
{
    qCWarning(lcApp) << "[PriorityTransfers] log export failed:" << why;
    clearExportFields();
    exportChunkIndex = 0;
    exportActive = false;
    exportAwaitingAck = false;
    exportWaiting = false;
    // Remembered before it is cleared, because the two kinds end differently: a legacy export
    // hands the link back at once, a modern one after the acknowledgement flush or the guard time.
    const bool legacy = legacyExportPending;
    legacyExportPending = false;
    emit technicalSupportBusyChanged(false);
    finishExport(false);
    if (legacy)
        emit priorityTransferFinished();
    else
        scheduleResumeAfterExportAck();
}

void PriorityTransfers::onExportChunk(const QJsonObject &payload)
{
    exportWaiting = false;
    // Makes the running timeout stale; the next request arms its own.
    ++exportWaitGeneration;
    const bool eof = payload.value(QStringLiteral("eof")).toBool(false);
    // -1 stands for a missing percentage, in which case the display keeps its last value.
    const int percent = payload.value(QStringLiteral("transferProgressPercent")).toInt(-1);
    if (percent >= 0)
        emit technicalSupportProgressChanged(percent);
    const QJsonArray files = payload.value(QStringLiteral("files")).toArray();
    // Only the first entry of the list is read, so one export carries one file.
    if (files.isEmpty() || !files.first().isObject()) {
        failExport("chunk without a file");
        return;
    }
    const QJsonObject file = files.first().toObject();
    const QString path = file.value(QStringLiteral("path")).toString();
    const QString filename = file.value(QStringLiteral("filename")).toString();
    const QByteArray bytes = QByteArray::fromBase64(file.value(QStringLiteral("content")).toString().toLatin1());

    // Only the chunk asked for is taken (the device counts from 1 in its answers), and its
    // byte counts must agree with what has arrived.
    const qint64 idx = payload.value(QStringLiteral("transferChunkIndex")).toInteger(-1);
    // Requests count from 0 and answers from 1: after asking for index 2 only answer 3 fits, while
    // a repeated 2 or an early 4 fails the export.
    if (idx != qint64(exportChunkIndex) + 1) {
        failExport("chunk out of order");
        return;
    }
    // The first chunk starts the buffer afresh and fixes path and name; those of later chunks
    // matter only where the first gave none.
    if (idx == 1) {
        exportBuffer.clear();
        exportPath = path;
        exportFilename = filename;
    }
    exportBuffer.append(bytes);
    const QJsonValue sentBytes = payload.value(QStringLiteral("transferSentBytes"));
    // The count is cumulative: after chunks of 100 and 50 bytes it must be 150. A missing count is
    // accepted, while one that is not a number reads as -1 and fails.
    if (!sentBytes.isUndefined() && sentBytes.toInteger(-1) != exportBuffer.size()) {
        failExport("sent bytes disagree");
        return;
    }
    if (!eof) {
        // The answer's number, counted from 1, is also the next index counted from 0: answer 1
        // leads to a request for index 1.
        exportChunkIndex = int(idx);
        exportRetries = 0;
        // The next request waits until the acknowledgement of this chunk is flushed. The timer
        // below stands in if that is not reported, and the flag lets only one of the two send.
        exportAwaitingAck = true;
        Timing::singleShot(AckFallbackMs, this, [this] {
            if (exportAwaitingAck && exportActive) {
                exportAwaitingAck = false;
                sendLogsExportRequest();
            }
        });
        return;
    }
    const QJsonValue totalBytes = payload.value(QStringLiteral("transferTotalBytes"));
    if (!totalBytes.isUndefined() && totalBytes.toInteger(-1) != exportBuffer.size()) {
        failExport("total bytes disagree");
        return;
    }
    // Stays false for an export without any bytes, which therefore ends as failed and leaves the
    // target file as it was.
    bool written = false;
    if (!exportBuffer.isEmpty()) {
        const QJsonObject entry{{QStringLiteral("path"), exportPath.isEmpty() ? path : exportPath},
                                {QStringLiteral("filename"), exportFilename.isEmpty() ? filename : exportFilename},
                                {QStringLiteral("content"), QString::fromLatin1(exportBuffer.toBase64())}};
        written = SupportArchive::replaceScrambledJsonFile(QJsonObject{{QStringLiteral("files"), QJsonArray{entry}}},
                                                           passphrase(), supportFilePath);
        if (!written)
            qCWarning(lcApp) << "[PriorityTransfers] log export could not be written";
    }
    clearExportFields();
    exportChunkIndex = 0;
    exportActive = false;
    exportAwaitingAck = false;
    emit technicalSupportProgressChanged(100);
    emit technicalSupportBusyChanged(false);
    finishExport(written);
    // Not handed back at once: the acknowledgement of this last chunk may still have to go out.
    scheduleResumeAfterExportAck();
}

void PriorityTransfers::onLegacyExport(const QJsonObject &payload)
{
    if (!legacyExportPending)
        return; // nothing was asked for
    legacyExportPending = false;
    exportWaiting = false;
    ++exportWaitGeneration;
    // The payload is stored as it came, since the legacy answer brings the whole file list in one
    // message.
    const bool written = SupportArchive::replaceScrambledJsonFile(payload, passphrase(), supportFilePath);
    if (!written)
        qCWarning(lcApp) << "[PriorityTransfers] log export could not be written";
    finishExport(written);
    emit priorityTransferFinished();
}

void PriorityTransfers::sendExportCancel()
{
    send(transferRequest("fileExport",
                         QJsonObject{{QStringLiteral("chunking"), true}, {QStringLiteral("cancel"), true}}));
}

void PriorityTransfers::sendImportCancel()
{
    send(transferRequest("fileImport",
                         QJsonObject{{QStringLiteral("chunking"), true}, {QStringLiteral("cancel"), true}}));
}

void PriorityTransfers::cancelLogsExportRequest()
{
    // Both kinds are noted before their flags are cleared, as the cancel messages are sent further
    // down.
    const bool wasExporting = exportActive || legacyExportPending;
    // The user's cancel: the export ends without an outcome.
    exportOutcomeOwed = false;
    const bool wasImporting = importActive || importHandshakePending || legacyImportPending || legacyImportSent;
    exportChunkIndex = 0;
    exportActive = false;
    exportAwaitingAck = false;
    exportWaiting = false;
    legacyExportPending = false;
    bumpResumeGeneration();
    clearExportFields();
    if (wasImporting) {
        clearImportFields();
        armImportWait(Wait::None);
    } else {
        emit technicalSupportProgressChanged(0);
    }
    emit technicalSupportBusyChanged(false);
    if (hooks.sendRequest) {
        if (wasExporting)
            sendExportCancel();
        if (wasImporting)
            sendImportCancel();
    }
    if (isModern()) {
        // The link is handed back only after the cancel had time to go out.
        scheduleResumeAfterExportAck();
        return;
    }
    // A legacy device drops its DB link after a cancelled export: reset it a little later.
    const int generation = ++exportCancelGeneration;
    // Each cancel takes a new number, so two in quick succession reset the link once,
    // LegacyCancelResetMs after the second.
    Timing::singleShot(LegacyCancelResetMs, this, [this, generation] {
        if (generation == exportCancelGeneration && hooks.resetDatabaseConnection)
            hooks.resetDatabaseConnection();
    });
}

// ---- pacing and hand-back -------------------------------------------------------------------

void PriorityTransfers::armAckFallback(bool &awaitingAck, const bool &active, void (PriorityTransfers::*sendNext)())
{
    // The timer keeps references to both flags after this method returns, so they must be members;
    // a reference to a local variable would dangle.
    awaitingAck = true;
    Timing::singleShot(AckFallbackMs, this, [this, &awaitingAck, &active, sendNext] {
        if (awaitingAck && active) {
            awaitingAck = false;
            (this->*sendNext)();
        }
    });
}

void PriorityTransfers::armNextExportChunkAfterAck()
{
    armAckFallback(exportAwaitingAck, exportActive, &PriorityTransfers::sendLogsExportRequest);
}

void PriorityTransfers::armNextImportChunkAfterAck()
{
    armAckFallback(importAwaitingAck, importActive, &PriorityTransfers::sendNextImportBinaryChunk);
}

void PriorityTransfers::armNextFirmwareChunkAfterAck()
{
    armAckFallback(firmwareAwaitingAck, firmwareTransferActive, &PriorityTransfers::sendNextFirmwareBinaryChunk);
}

void PriorityTransfers::scheduleResumeAfterExportAck()
{
    // The hand-back has two triggers, the flush of an acknowledgement and this guard timer. The
    // first to come takes the flag down, so the signal goes out once, and the new number makes an
    // earlier guard timer stale.
    ++priorityResumeGeneration;
    resumeAfterAckPending = true;
    const int generation = priorityResumeGeneration;
    Timing::singleShot(ResumeGuardMs, this, [this, generation] {
        if (generation == priorityResumeGeneration && resumeAfterAckPending) {
            resumeAfterAckPending = false;
            emit priorityTransferFinished();
        }
    });
}

void PriorityTransfers::onDbOutboundInfoAckFlushed()
{
    if (resumeAfterAckPending) {
        // Another transfer began while the hand-back was pending: it is withdrawn, and the end of
        // that transfer brings its own.
        if (isPriorityTransferActive()) {
            bumpResumeGeneration();
        } else {
            resumeAfterAckPending = false;
            emit priorityTransferFinished();
        }
    }
    if (!isModern())
        return;
    // At most one transfer moves on per flush. The flag goes down before the pacing timer starts,
    // so the fallback timer of the same chunk finds nothing left to send.
    if (exportAwaitingAck && exportActive) {
        exportAwaitingAck = false;
        Timing::singleShot(FlushPacingMs, this, [this] {
            if (exportActive)
                sendLogsExportRequest();
        });
    } else if (importAwaitingAck && importActive) {
        importAwaitingAck = false;
        Timing::singleShot(FlushPacingMs, this, [this] { sendNextImportBinaryChunk(); });
    } else if (firmwareAwaitingAck && firmwareTransferActive) {
        firmwareAwaitingAck = false;
        Timing::singleShot(FlushPacingMs, this, [this] { sendNextFirmwareBinaryChunk(); });
    }
}

// ---- responses ------------------------------------------------------------------------------

void PriorityTransfers::handleResponse(const QString &kind, const QJsonValue &payloadValue)
{
    if (kind == QLatin1String("fileResult")) {
        onImportResult(payloadValue);
        return;
    }
    if (kind == QLatin1String("firmwareUpdateResult")) {
        onFirmwareResult(payloadValue);
        return;
    }
    if (kind != QLatin1String("fileTransfer"))
        return;
    const QJsonObject payload = payloadValue.toObject();
    // One message kind carries several answers, told apart by their members, so the order of the
    // tests matters. A payload that is not an object has become an empty one here and reads as a
    // ready answer.
    if (payload.isEmpty()) {
        onReady(true);
    } else if (payload.value(QStringLiteral("transferChunkAck")).toBool(false) &&
               (importActive || firmwareTransferActive)) {
        onChunkAck(payload);
    } else if (payload.value(QStringLiteral("transferReady")).toBool(false)) {
        onReady(false);
    } else if (exportActive && isModern()) {
        onExportChunk(payload);
    } else if (!isModern()) {
        onLegacyExport(payload);
    }
}

void PriorityTransfers::onReady(bool emptyPayload)
{
    // Firmware is asked first, so a ready answer goes to the update whenever one is under way.
    if (firmwareTransferActive) {
        armFirmwareWait(Wait::None);
        scheduleFirstFirmwareChunkAfterReady();
    } else if (firmwareUpdateOpen && !firmwarePackage.isEmpty()) {
        firmwareTransferActive = true;
        armFirmwareWait(Wait::None);
        scheduleFirstFirmwareChunkAfterReady();
    } else if (importHandshakePending && isModern()) {
        // Taken down before the start: from there on importActive marks the import as running.
        importHandshakePending = false;
        startBinaryImportTransfer();
    } else if (emptyPayload && legacyImportPending) {
        // The legacy answer to "fileImport": the whole file goes now, if it may.
        legacyImportPending = false;
        QJsonObject config;
        QByteArray bytes;
        QString path;
        QString filename;
        if (!loadImportFile(&config, &bytes, &path, &filename)) {
            failImport("configuration file unusable");
            return;
        }
        sendConfigurationFile(config);
        // Takes over from legacyImportPending, so that the import still counts as outstanding when
        // its result, its timeout or a lost link arrives.
        legacyImportSent = true;
        armImportWait(Wait::Result);
    }
}

void PriorityTransfers::onChunkAck(const QJsonObject &payload)
{
    const int percent = payload.value(QStringLiteral("transferProgressPercent")).toInt(-1);
    if (percent >= 0)
        emit technicalSupportProgressChanged(percent);
    const bool eof = payload.value(QStringLiteral("eof")).toBool(false);
    // The device names the next index itself, so it can ask for a chunk again. If it names none,
    // the transfer goes back to index 0.
    const int next = payload.value(QStringLiteral("transferChunkIndex")).toInt(0);
    if (importActive) {
        if (eof) {
            emit technicalSupportProgressChanged(100);
            armImportWait(Wait::Result);
            return;
        }
        importChunkIndex = next;
        // No timeout runs between this acknowledgement and the next frame; the fallback timer
        // armed below makes sure that frame comes.
        armImportWait(Wait::None);
        armNextImportChunkAfterAck();
    } else if (firmwareTransferActive) {
        if (eof) {
            armFirmwareWait(Wait::Result);
            return;
        }
        firmwareChunkIndex = next;
        armFirmwareWait(Wait::None);
        armNextFirmwareChunkAfterAck();
    }
}

// ---- lost link ------------------------------------------------------------------------------

void PriorityTransfers::dropForLostConnection()
{
    // A device that restarts after its update drops the link: that is the restart awaited.
    restartAwaited = false;
    ++restartWaitGeneration;
    finishExport(false);
    legacyExportPending = false;
    exportWaiting = false;
    // A pending hand-back is settled here as well: the flush it waits for belongs to the link that
    // is gone.
    if (exportActive || resumeAfterAckPending) {
        exportChunkIndex = 0;
        exportActive = false;
        exportAwaitingAck = false;
        resumeAfterAckPending = false;
        ++priorityResumeGeneration;
        exportBuffer.clear();
        emit technicalSupportProgressChanged(0);
        emit technicalSupportBusyChanged(false);
        emit priorityTransferFinished();
    }
    // An import cut short ends with its failure, so that its progress does not wait for ever.
    if (importActive || importHandshakePending) {
        clearTechnicalSupportImportState();
        armImportWait(Wait::None);
        emit importFileFinished(false);
        emit priorityTransferFinished();
    } else if (legacyImportPending || legacyImportSent) {
        // No busy or hand-back signal here, since a legacy import raises neither when it starts.
        clearImportFields();
        armImportWait(Wait::None);
        emit importFileFinished(false);
    }
    if (firmwareUpdateOpen || firmwareTransferActive) {
        // Downloading or on its way to the device: nothing was installed, and the download that
        // may still run is for a session that is gone.
        qCWarning(lcApp) << "[PriorityTransfers] firmware update interrupted: the link was lost";
        // Cleared before the download is stopped, as in cancelFirmwareUpdate, so that a failure it
        // reports finds no session to end.
        clearFirmwareTransferState();
        if (hooks.stopFirmwareJob)
            hooks.stopFirmwareJob();
        emit firmwareUpdateInterrupted();
        emit priorityTransferFinished();
    }
}

void PriorityTransfers::prepareUserDisconnect()
{
    restartAwaited = false;
    ++restartWaitGeneration;
    // cancelLogsExportRequest handles imports too and sends the device its cancel, so this method
    // has to run while the link is still up.
    const bool importing = importActive || importHandshakePending || legacyImportPending || legacyImportSent;
    if (exportActive) {
        finishExport(false);
        cancelLogsExportRequest();
    } else if (importing) {
        cancelLogsExportRequest();
        emit importFileFinished(false);
    }
    // Without finishing: the synchronisation is cleared by the disconnect as well.
    clearFirmwareTransferState();
}

// ---- timeouts -------------------------------------------------------------------------------

void PriorityTransfers::armFirmwareWait(Wait wait)
{
    firmwareWait = wait;
    // Each arming takes a new number, and only the timer holding the latest one counts. If Ready
    // is armed as 5 and the answer then arms None as 6, timer 5 expires, differs from 6 and is
    // ignored.
    const int generation = ++firmwareWaitGeneration;
    if (wait == Wait::None)
        return;
    const int ms = wait == Wait::Result ? FirmwareResultTimeoutMs : wait == Wait::Ready ? ReadyTimeoutMs : AckTimeoutMs;
    Timing::singleShot(ms, this, [this, generation] { onFirmwareWaitExpired(generation); });
}

void PriorityTransfers::onFirmwareWaitExpired(int generation)
{
    if (generation != firmwareWaitGeneration || firmwareWait == Wait::None)
        return;
    if (!firmwareUpdateOpen && !firmwareTransferActive)
        return;
    // Chosen before firmwareWait is reset, as the text depends on it.
    const char *what = firmwareWait == Wait::Ready ? "no ready answer"
                       : firmwareWait == Wait::Ack ? "no chunk acknowledgement"
                                                   : "no result";
    firmwareWait = Wait::None;
    failFirmware(what);
}

void PriorityTransfers::armImportWait(Wait wait)
{
    importWait = wait;
    // Counted apart from the firmware's number, so arming one wait does not make the other's
    // timeout stale.
    const int generation = ++importWaitGeneration;
    if (wait == Wait::None)
        return;
    const int ms = wait == Wait::Result ? ImportResultTimeoutMs : wait == Wait::Ready ? ReadyTimeoutMs : AckTimeoutMs;
    Timing::singleShot(ms, this, [this, generation] { onImportWaitExpired(generation); });
}

void PriorityTransfers::onImportWaitExpired(int generation)
{
    if (generation != importWaitGeneration || importWait == Wait::None)
        return;
    // The legacy flags belong here too: that path arms the same waits without setting
    // importActive.
    if (!importActive && !importHandshakePending && !legacyImportPending && !legacyImportSent)
        return;
    const char *what = importWait == Wait::Ready ? "no ready answer"
                       : importWait == Wait::Ack ? "no chunk acknowledgement"
                                                 : "no result";
    importWait = Wait::None;
    failImport(what);
}

void PriorityTransfers::armExportWait()
{
    exportWaiting = true;
    const int generation = ++exportWaitGeneration;
    Timing::singleShot(ExportChunkTimeoutMs, this, [this, generation] { onExportWaitExpired(generation); });
}

void PriorityTransfers::onExportWaitExpired(int generation)
{
    if (generation != exportWaitGeneration || !exportWaiting)
        return;
    if (!exportActive && !legacyExportPending)
        return;
    exportWaiting = false;
    // The count goes back to 0 with each accepted chunk that is not the last, so the limit holds
    // per chunk: if ExportChunkRetries were 2, a chunk that never comes would be asked for three
    // times before the export fails.
    if (exportRetries < ExportChunkRetries) {
        ++exportRetries;
        sendLogsExportRequest(); // the same chunk again
        return;
    }
    failExport("no chunk from the device");
}
