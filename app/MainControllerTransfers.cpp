// The controller's published members of the priority transfers, forwarded to PriorityTransfers,
// and the firmware job's hand-over of its package to the device link.
#include "MainController.h"

#include "BtManager.h"
#include "LogCategories.h"
#include "cloud/UpdateJobs.h"
#include "device/BluetoothControl.h"
#include "device/DeviceStateController.h"
#include "device/PriorityTransfers.h"
#include "device/SupportArchive.h"
#include "sync/DatabaseSync.h"

#include <QMetaObject>

// The connects and the synchronisation probe below use bluetooth, device, m_updates and m_sync
// directly, so all four must exist before this runs.
void MainController::initPriorityTransfers()
{
    // The hooks are how PriorityTransfers reaches the controller's parts. Each captures this and
    // reads the member when called, not now, and a null member gives false, an empty object or no
    // action.
    PriorityTransfers::Hooks hooks;
    hooks.connected = [this] {
        return bluetooth && bluetooth->status() == ProjectEnums::CONNECTED;
    };
    hooks.modernDevice = [this] {
        return device && device->deviceSupportsModernDbSync();
    };
    hooks.sendRequest = [this](const QJsonObject &request) {
        return bluetooth && bluetooth->sendRequest(request);
    };
    hooks.sendBinary = [this](const QByteArray &frame) {
        return bluetooth && bluetooth->manager() && bluetooth->manager()->sendBinary(frame);
    };
    hooks.setFileTransferSocket = [this](bool ui) {
        if (bluetooth && bluetooth->manager())
            bluetooth->manager()->setFileTransferSocket(ui);
    };
    hooks.resetDatabaseConnection = [this] {
        if (bluetooth)
            bluetooth->resetDatabaseConnection();
    };
    hooks.deviceRecord = [this] {
        return device ? device->parseDeviceShadowToJson() : QJsonObject();
    };
    hooks.releaseFirmwareJob = [this] {
        if (m_updates)
            m_updates->deleteFirmwareApiCtl();
    };
    hooks.stopFirmwareJob = [this] {
        if (m_updates)
            m_updates->cancelFirmwareUpdate();
    };
    hooks.passphrase = [] {
        return SupportArchive::passphrase();
    };
    // The controller becomes the QObject parent and so owns the object. The hooks are moved into
    // it, so they must all be set before this line.
    transfers = new PriorityTransfers(std::move(hooks), this);
    // The path is plain concatenation, read once: deviceLogsDir must already be set and end with
    // its separator, as "/data/logs/" gives "/data/logs/deviceLogs.enc".
    transfers->setDefaultExportPath(deviceLogsDir + QStringLiteral("deviceLogs.enc"));

    connect(transfers, &PriorityTransfers::technicalSupportProgressChanged, this,
            &MainController::technicalSupportProgressChanged);
    connect(transfers, &PriorityTransfers::technicalSupportBusyChanged, this,
            &MainController::technicalSupportBusyChanged);
    connect(transfers, &PriorityTransfers::exportFileFinished, this, &MainController::exportFileFinished);
    connect(transfers, &PriorityTransfers::importFileFinished, this, &MainController::importFileFinished);
    connect(transfers, &PriorityTransfers::importFileNotConfiguration, this,
            &MainController::importFileNotConfiguration);
    connect(transfers, &PriorityTransfers::firmwareUpdateCancel, this, &MainController::firmwareUpdateCancel);
    connect(transfers, &PriorityTransfers::newSettingsShadow, this, &MainController::newSettingsShadow);
    connect(transfers, &PriorityTransfers::firmwareUpdateFailed, this, &MainController::firmwareUpdateFailed);
    // The flag falls before the signal goes out, so a link error from then on is reported as an
    // ordinary one again.
    connect(transfers, &PriorityTransfers::firmwareRestartOverdue, this, [this] {
        m_restartAfterUpdate = false;
        emit firmwareRestartOverdue();
    });
    // From here until the next CONNECTED or an overdue restart, a lost link is expected. Clearing
    // m_restartAnnounced allows one announcement for this update.
    connect(transfers, &PriorityTransfers::firmwareInstalled, this, [this] {
        m_restartAfterUpdate = true;
        m_restartAnnounced = false;
    });
    // The first argument tells the two phases apart: 1 while the package downloads, 2 while it
    // goes to the device. 50 of 200 sent arrives as (2, 50, 200), so a listener must expect the
    // count to start again at the second phase.
    connect(transfers, &PriorityTransfers::firmwareTransferProgress, this,
            [this](int sent, int total) { emit firmwareUpdateProgress(2, sent, total); });
    connect(m_updates, &UpdateJobs::firmwareDownloadProgress, this,
            [this](qint64 received, qint64 total) { emit firmwareUpdateProgress(1, double(received), double(total)); });
    connect(m_updates, &UpdateJobs::firmwarePackageRefused, this, &MainController::firmwarePackageRefused);
    connect(m_updates, &UpdateJobs::firmwareDownloadStalled, this, &MainController::firmwareDownloadStalled);
    // The link went while the update was downloading or on its way to the device: nothing was
    // installed, and the offer comes back once the device is connected again.
    connect(transfers, &PriorityTransfers::firmwareUpdateInterrupted, this, [this] {
        // Once the firmware is installed, a dropped link belongs to the restart and must not be
        // shown as an interrupted update.
        if (!m_restartAfterUpdate)
            emit firmwareUpdateInterrupted();
    });

    // The update check waits for the state of this connection; a restart after an update is no loss.
    connect(bluetooth, &BluetoothControl::bluetoothStatusChanged, this,
            [this](int status) { onBluetoothStatusForUpdates(status); });
    connect(device, &DeviceStateController::deviceShadowUpdated, this, [this] {
        m_stateOnThisLink = true;
        // A device state can also arrive while the link is not up; the held check then stays held
        // and waits for a later update of the state.
        if (m_firmwareCheckHeld && bluetooth->status() == ProjectEnums::CONNECTED)
            updateFirmware();
    });

    // The firmware job: its package request and its failures.
    connect(m_updates, &UpdateJobs::getFirmware, this, &MainController::getFirmware);
    // The failure goes straight to the transfers. The controller's own onFirmwareDownloadFailed
    // runs the other way, into the job.
    connect(m_updates, &UpdateJobs::firmwareDownloadFailed, transfers, &PriorityTransfers::onFirmwareDownloadFailed);

    // The synchronisation gives way while a transfer runs and takes over again when it ends.
    m_sync->setPriorityTransferProbe([this] { return transfers && transfers->isPriorityTransferActive(); });
    // With m_sync as the context object the connection ends when it is destroyed. Both timers are
    // stopped so that neither restarts database work in the middle of a transfer.
    connect(transfers, &PriorityTransfers::priorityTransferStarted, m_sync, [this] {
        m_sync->stopDatabaseWatchdog();
        m_sync->cancelPendingSyncResumeTimer();
    });
    connect(transfers, &PriorityTransfers::priorityTransferFinished, m_sync, &DatabaseSync::onPriorityTransferFinished);
}

// Each status other than CONNECTED counts as a lost link. After an install, two such statuses
// followed by CONNECTED give one deviceRestartingForUpdate, from the first, and the last ends the
// restart.
void MainController::onBluetoothStatusForUpdates(int status)
{
    if (status == ProjectEnums::CONNECTED) {
        // m_stateOnThisLink is not raised here: being connected is not enough, the device's state
        // must also have arrived over this link.
        m_restartAfterUpdate = false;
        return;
    }
    // A state received over the old link says nothing about the next one, so the update check has
    // to wait again.
    m_stateOnThisLink = false;
    if (m_restartAfterUpdate && !m_restartAnnounced) {
        // Set before the signal, so a handler that leads back here or to relayConnectionError
        // cannot cause a second announcement.
        m_restartAnnounced = true;
        emit deviceRestartingForUpdate();
    }
}

// The status change and the error can come in either order; whichever is first announces the
// restart, and the shared flag keeps the other silent. During a restart the error is logged but
// not passed on.
void MainController::relayConnectionError(ProjectEnums::BluetoothConnectionError error)
{
    if (m_restartAfterUpdate) {
        qCInfo(lcApp) << "[MainController] link closed while the device restarts after its update:" << error;
        if (!m_restartAnnounced) {
            m_restartAnnounced = true;
            emit deviceRestartingForUpdate();
        }
        return;
    }
    emit btConnectionErrorOccurred(error);
}

void MainController::downloadFirmware()
{
    // The session opens only when the package will be asked for, so a refused download holds nothing.
    if (m_updates->canDownloadFirmware())
        transfers->beginFirmwareUpdateSession();
    // The job is called even when the check above fails, so the handling of a refused download
    // stays with it.
    m_updates->downloadFirmware();
}

// Cancelling starts at the transfers, not at the job; the stopFirmwareJob hook is their way to the
// job's own cancel. Like the other forwarders to transfers, this needs initPriorityTransfers to
// have run, as the pointer is not tested.
void MainController::cancelFirmwareUpdate()
{
    transfers->cancelFirmwareUpdate();
}

void MainController::requestNewFirmware(QByteArray pkg)
{
    transfers->requestNewFirmware(pkg);
}

void MainController::onFirmwareDownloadFailed()
{
    m_updates->onFirmwareDownloadFailed();
}

void MainController::checkFirmwareVersion(QString latestVersion, QString newFeatures)
{
    m_updates->checkFirmwareVersion(latestVersion, newFeatures);
}

// The same job call as the releaseFirmwareJob hook makes, but without its null test, so m_updates
// must be set.
void MainController::deleteFirmwareApiCtl()
{
    m_updates->deleteFirmwareApiCtl();
}

void MainController::firmwareOfflineCheck()
{
    m_updates->firmwareOfflineCheck();
}

void MainController::requestConfigurationImport(QString filePath)
{
    transfers->requestConfigurationImport(filePath);
}

void MainController::cancelLogsExportRequest()
{
    transfers->cancelLogsExportRequest();
}

void MainController::requestLogsExport(QString filePath)
{
    transfers->requestLogsExport(filePath);
}

// Uses no member of the controller, so it also works before initPriorityTransfers. The results
// come back through the three pointers, which are handed on as given.
bool MainController::extractImportPayloadFromConfig(QJsonObject config, QByteArray *outBytes, QString *outPath,
                                                    QString *outFilename)
{
    return SupportArchive::extractImportPayloadFromConfig(config, outBytes, outPath, outFilename);
}

void MainController::sendConfigurationFile(QJsonObject payload)
{
    transfers->sendConfigurationFile(payload);
}

void MainController::onDbOutboundInfoAckFlushed()
{
    transfers->onDbOutboundInfoAckFlushed();
}

// The chunk calls from here on keep no state in the controller; progress and outcome come back
// through the signals connected in initPriorityTransfers.
void MainController::startBinaryImportTransfer()
{
    transfers->startBinaryImportTransfer();
}

void MainController::scheduleFirstImportChunkAfterReady()
{
    transfers->scheduleFirstImportChunkAfterReady();
}

void MainController::sendNextImportBinaryChunk()
{
    transfers->sendNextImportBinaryChunk();
}

void MainController::sendNextFirmwareBinaryChunk()
{
    transfers->sendNextFirmwareBinaryChunk();
}

bool MainController::technicalSupportUsesChunkedTransfer()
{
    return transfers->technicalSupportUsesChunkedTransfer();
}

// Opens the session without the canDownloadFirmware test that downloadFirmware makes first, so a
// caller has to decide that for itself.
void MainController::beginFirmwareUpdateSession()
{
    transfers->beginFirmwareUpdateSession();
}

void MainController::scheduleFirstFirmwareChunkAfterReady()
{
    transfers->scheduleFirstFirmwareChunkAfterReady();
}

void MainController::sendFirmwareHandshakeRequest()
{
    transfers->sendFirmwareHandshakeRequest();
}

void MainController::endFirmwareUpdateSession()
{
    transfers->endFirmwareUpdateSession();
}

void MainController::clearFirmwareTransferState()
{
    transfers->clearFirmwareTransferState();
}

void MainController::clearTechnicalSupportImportState()
{
    transfers->clearTechnicalSupportImportState();
}

void MainController::scheduleResumeAfterExportAck()
{
    transfers->scheduleResumeAfterExportAck();
}

void MainController::armNextExportChunkAfterAck()
{
    transfers->armNextExportChunkAfterAck();
}

void MainController::armNextImportChunkAfterAck()
{
    transfers->armNextImportChunkAfterAck();
}

void MainController::armNextFirmwareChunkAfterAck()
{
    transfers->armNextFirmwareChunkAfterAck();
}
