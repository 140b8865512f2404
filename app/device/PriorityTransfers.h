#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

// Firmware updates, configuration imports and device-log exports over the UI link, with the
// hand-back to the database synchronisation. Everything runs on the controller's thread; every
// delayed step re-checks the flags when it fires, so nothing is stopped individually.
//
// Modern devices take a JSON handshake and then one ZVTF frame at a time, each acknowledged;
// legacy devices take one JSON message with the whole file.
class PriorityTransfers : public QObject
{
    Q_OBJECT

public:
    // The link and the rest of the controller, as the transfers need them.
    struct Hooks
    {
        std::function<bool()> connected;                      // Bluetooth status CONNECTED
        std::function<bool()> modernDevice;                   // firmware 8.1.0 or later
        std::function<bool(const QJsonObject &)> sendRequest; // false: no socket took it
        std::function<bool(const QByteArray &)> sendBinary;   // false: no socket worker
        std::function<void(bool ui)> setFileTransferSocket;   // no-op without a manager
        std::function<void()> resetDatabaseConnection;        // queued soft reset of the DB link
        std::function<QJsonObject()> deviceRecord;            // the state record as JSON
        std::function<void()> releaseFirmwareJob;             // the package reached the link
        std::function<void()> stopFirmwareJob;                // cancel: quit and wait, then release
        std::function<QString()> passphrase;                  // support-file passphrase
    };

    static constexpr int ChunkBytes = 8192;
    static constexpr const char *FirmwarePath = "../";
    static constexpr const char *FirmwareFilename = "ZV_One_update.tar";

    // Nominal delays (scaled by Timing).
    static constexpr int ReadyDelayMs = 200;
    static constexpr int AckFallbackMs = 350;
    static constexpr int FlushPacingMs = 150;
    static constexpr int ResumeGuardMs = 250;
    static constexpr int LegacyCancelResetMs = 450;
    static constexpr int ReadyTimeoutMs = 10000;
    static constexpr int AckTimeoutMs = 10000;
    static constexpr int ExportChunkTimeoutMs = 10000;
    static constexpr int ExportChunkRetries = 3;
    static constexpr int ImportResultTimeoutMs = 30000;
    static constexpr int FirmwareResultTimeoutMs = 120000;
    // How long a device that accepted its firmware may keep the link before it counts as not
    // restarting.
    static constexpr int FirmwareRestartTimeoutMs = 90000;

    explicit PriorityTransfers(Hooks hooks, QObject *parent = nullptr);

    // The five flags that hold back the synchronisation's recovery.
    bool isPriorityTransferActive() const;
    bool technicalSupportUsesChunkedTransfer() const;

    // Firmware.
    void beginFirmwareUpdateSession();
    void endFirmwareUpdateSession();
    void requestNewFirmware(const QByteArray &pkg);
    void sendFirmwareHandshakeRequest();
    void scheduleFirstFirmwareChunkAfterReady();
    void sendNextFirmwareBinaryChunk();
    void clearFirmwareTransferState();
    void cancelFirmwareUpdate();
    // The download ended in an error.
    void onFirmwareDownloadFailed();

    // Configuration import.
    void requestConfigurationImport(const QString &filePath);
    void startBinaryImportTransfer();
    void scheduleFirstImportChunkAfterReady();
    void sendNextImportBinaryChunk();
    void clearTechnicalSupportImportState();
    void sendConfigurationFile(const QJsonObject &payload);

    // Device-log export; an empty path is the default file.
    void requestLogsExport(const QString &filePath);
    void sendLogsExportRequest();
    void cancelLogsExportRequest();

    // Pacing and the hand-back.
    void onDbOutboundInfoAckFlushed();
    void scheduleResumeAfterExportAck();
    void armNextExportChunkAfterAck();
    void armNextImportChunkAfterAck();
    void armNextFirmwareChunkAfterAck();

    // "fileTransfer", "fileResult" and "firmwareUpdateResult" from the device.
    void handleResponse(const QString &kind, const QJsonValue &payload);
    // A state report arrived: a firmware flag reset that found the link down goes now.
    void onDeviceStateReport();

    // The link went down (any status but CONNECTED, accepted): every transfer is dropped.
    void dropForLostConnection();
    // The user disconnects: a running export is cancelled, the firmware flags cleared.
    void prepareUserDisconnect();

    void setDefaultExportPath(const QString &path) { defaultExportPath = path; }
    QString supportFile() const { return supportFilePath; }

    // Read access for the controller's tests.
    bool exportRunning() const { return exportActive; }
    bool importRunning() const { return importActive || importHandshakePending || legacyImportPending; }
    bool firmwareOpen() const { return firmwareUpdateOpen; }
    bool firmwareSending() const { return firmwareTransferActive; }
    bool resumePending() const { return resumeAfterAckPending; }
    int resumeGeneration() const { return priorityResumeGeneration; }

signals:
    // The link was lost while the update was open (downloading or being sent): it ended there.
    void firmwareUpdateInterrupted();
    void technicalSupportProgressChanged(int progressPercent);
    void technicalSupportBusyChanged(bool busy);
    // The outcome of every export requestLogsExport took on or refused, once; true only when
    // the file was written. The user's cancel ends an export without one.
    void exportFileFinished(bool ok);
    void importFileFinished(bool ok);
    // The chosen file is no configuration (or cannot be read as one); importFileFinished(false) follows.
    void importFileNotConfiguration();
    void firmwareUpdateCancel();
    // After firmwareUpdateCancel when the update ended in a failure: refusedByDevice with the
    // device's own result text (empty when it gave none), else the link or the device's silence.
    void firmwareUpdateFailed(bool refusedByDevice, QString reason);
    // Chunks of the package the link took, of its total.
    void firmwareTransferProgress(int sentChunks, int totalChunks);
    // The device accepted the package and is to restart.
    void firmwareInstalled();
    // It accepted it but kept the link past the restart time-out.
    void firmwareRestartOverdue();
    void newSettingsShadow(QJsonObject settingsShadow);
    // A transfer took over: the synchronisation stops its watchdog and cancels a pending resume.
    void priorityTransferStarted();
    // A transfer ended or was dropped: the synchronisation may restart.
    void priorityTransferFinished();

private:
    enum class Wait { None, Ready, Ack, Result, Chunk };

    bool isConnected() const { return hooks.connected && hooks.connected(); }
    bool isModern() const { return hooks.modernDevice && hooks.modernDevice(); }
    bool send(const QJsonObject &request) const { return hooks.sendRequest && hooks.sendRequest(request); }
    void setTransferSocket();
    // Sends the next step after the acknowledgement fallback unless the flush did it first.
    void armAckFallback(bool &awaitingAck, const bool &active, void (PriorityTransfers::*sendNext)());
    QString passphrase() const { return hooks.passphrase ? hooks.passphrase() : QString(); }

    void onReady(bool emptyPayload);
    void onChunkAck(const QJsonObject &payload);
    void onExportChunk(const QJsonObject &payload);
    void onLegacyExport(const QJsonObject &payload);
    void onImportResult(const QJsonValue &payload);
    void onFirmwareResult(const QJsonValue &payload);

    void sendExportCancel();
    void sendImportCancel();
    void endExportDirectly();
    // The outcome of the export taken on, when one is still owed.
    void finishExport(bool ok);
    void failExport(const char *why);
    void failImport(const char *why);
    void failFirmware(const char *why);
    // "updateFirmware" false in the settings of the device whose update failed, sent once the
    // link is up (at once when it is).
    void markFirmwareFlagReset();
    void sendFirmwareFlagReset();
    QJsonObject deviceRecord() const { return hooks.deviceRecord ? hooks.deviceRecord() : QJsonObject(); }
    void clearImportFields();
    void clearExportFields();
    void bumpResumeGeneration();
    // The file of an import, read and checked; false when it must not reach the device.
    bool loadImportFile(QJsonObject *config, QByteArray *bytes, QString *path, QString *filename) const;

    // The timeouts: each arming voids the previous one of its transfer.
    void armFirmwareWait(Wait wait);
    void armImportWait(Wait wait);
    void armExportWait();
    void onFirmwareWaitExpired(int generation);
    void armRestartWait();
    void onImportWaitExpired(int generation);
    void onExportWaitExpired(int generation);

    Hooks hooks;
    QString defaultExportPath;

    QString supportFilePath;
    bool exportActive = false;
    bool exportOutcomeOwed = false;
    bool exportAwaitingAck = false;
    int exportChunkIndex = 0;
    QByteArray exportBuffer;
    QString exportPath;
    QString exportFilename;
    int exportCancelGeneration = 0;

    bool importHandshakePending = false;
    bool importActive = false;
    bool importAwaitingAck = false;
    int importChunkIndex = 0;
    QByteArray importBytes;
    QString importPath;
    QString importFilename;

    bool firmwareUpdateOpen = false;
    bool firmwareTransferActive = false;
    bool firmwareAwaitingAck = false;
    int firmwareChunkIndex = 0;
    QByteArray firmwarePackage;
    quint32 firmwarePackageCrc32 = 0;
    bool firmwareFlagResetPending = false;
    bool restartAwaited = false;
    int restartWaitGeneration = 0;
    QString firmwareFlagResetSerial;

    bool resumeAfterAckPending = false;
    int priorityResumeGeneration = 0;

    // Legacy devices: a "fileImport" waiting for its empty answer, content sent and waiting for
    // "fileResult", an export waiting for its one message.
    bool legacyImportPending = false;
    bool legacyImportSent = false;
    bool legacyExportPending = false;

    Wait firmwareWait = Wait::None;
    int firmwareWaitGeneration = 0;
    Wait importWait = Wait::None;
    int importWaitGeneration = 0;
    bool exportWaiting = false;
    int exportWaitGeneration = 0;
    int exportRetries = 0;
};
