// The controller's published database synchronisation: wiring and forwarders to DatabaseSync.
#include "LogCategories.h"
#include "MainController.h"

#include "BtManager.h"
#include "BtSocketWorker.h"
#include "SyncQueries.h"
#include "device/BluetoothControl.h"
#include "device/DeviceStateController.h"
#include "patients/PatientService.h"
#include "sync/DatabaseSync.h"
#include "sync/DbWorkerSyncStore.h"
#include "sync/SyncRules.h"

#include <QDebug>

// Builds the store first, then the engine on top of it, then the signal wiring, and hands the
// hooks to the device last. It uses device and bluetooth directly, so both must exist before it
// runs, and the forwarders further down that call m_sync unchecked rely on it having run.
void MainController::createDatabaseSync()
{
    // The worker and its running flag are passed as functions, so the store reads their current
    // values at each call and a worker created or replaced later is still picked up.
    m_syncStore = std::make_unique<DbWorkerSyncStore>(
        patientsDir, [this] { return dbWorker; }, [this] { return dbWorkerRunning; });
    DatabaseSync::Link link;
    // The link callbacks check bluetooth on each call: without it, connected and sendRequest
    // answer false and the void callbacks do nothing.
    link.connected = [this] {
        return bluetooth && bluetooth->status() == ProjectEnums::CONNECTED;
    };
    link.sendRequest = [this](const QJsonObject &request) {
        return bluetooth && bluetooth->sendRequest(request);
    };
    link.resetDbBlockSize = [this] {
        if (bluetooth && bluetooth->manager())
            bluetooth->manager()->resetDbBlockSize();
    };
    link.abortDbPartialFrame = [this] {
        if (bluetooth && bluetooth->manager())
            bluetooth->manager()->abortDbPartialFrame();
    };
    link.resetDatabaseConnection = [this] {
        if (bluetooth)
            bluetooth->resetDatabaseConnection();
    };
    link.rxInProgress = [] {
        return dbRxInProgress();
    };
    link.rxStalledFor = [](int ms) {
        return dbRxStalledFor(ms);
    };
    link.setJustUiConnected = [this](bool on) {
        if (bluetooth)
            bluetooth->setJustUiConnected(on);
    };
    // The engine gets a raw pointer to the store, which m_syncStore keeps owning, so the store
    // must not be reset while the engine may still use it. The device record comes through a
    // function returning a reference, so reads see its present state. The debug flag is sampled
    // once, here. link is moved from and must not be used afterwards.
    m_sync = new DatabaseSync(
        m_syncStore.get(), std::move(link), [this]() -> const DeviceShadowRecord & { return device->record(); },
        lcSync().isDebugEnabled(), this);
    // Whatever the engine reports, a database left at an older schema shows as DB_ERROR, without
    // a synchronisation time (nothing is copied into it); one that cannot be written to (a full
    // disk) shows DB_ERROR until a store succeeds again.
    m_sync->setLastSync(m_settings.lastSync);
    // Connected after setLastSync, so restoring the saved time cannot come back through this
    // handler.
    connect(m_sync, &DatabaseSync::dbStatusChanged, this, [this](int status, const QString &lastSync) {
        // The time of a finished copy outlives the session; an erase of every log forgets it.
        if (m_sync->lastSync() != m_settings.lastSync) {
            m_settings.lastSync = m_sync->lastSync();
            saveSettings();
        }
        // The order matters: with both failures set, the first branch wins and the time is
        // blanked, while a storage failure alone still passes lastSync on.
        if (m_sync->databaseFailed())
            emit dbStatusChanged(ProjectEnums::DB_ERROR, QString());
        else if (m_sync->storageFailed())
            emit dbStatusChanged(ProjectEnums::DB_ERROR, lastSync);
        else
            emit dbStatusChanged(status, lastSync);
    });
    // A study ID given while its result waited on the device is tied before the pages hear of it.
    connect(m_sync, &DatabaseSync::databaseUpdated, this, [this] {
        patientService()->tieWaitingSeries();
        emit databaseUpdated();
    });
    connect(m_sync, &DatabaseSync::syncProgressChanged, this, [this] {
        emit syncProgressChanged(syncProgress());
        noteStoredLackingFrames();
    });
    // What the store holds changes with the database and is told while no copy runs.
    connect(this, &MainController::databaseUpdated, this, &MainController::noteStoredLackingFrames);
    // This connection is made before the one that calls uiConnected, and Qt calls slots in
    // connection order, so on a direct connection the count is refreshed before the engine hears
    // of the new link.
    connect(bluetooth, &BluetoothControl::bluetoothStatusChanged, this, &MainController::noteStoredLackingFrames);
    connect(m_sync, &DatabaseSync::patientLogRecordsArrived, this, &MainController::patientLogRecordsArrived);
    // m_sync is the context object, so Qt drops this connection when the engine is destroyed.
    connect(bluetooth, &BluetoothControl::bluetoothStatusChanged, m_sync, [this](int status) {
        if (status == ProjectEnums::CONNECTED)
            m_sync->uiConnected();
    });

    // Each hook dereferences m_sync unchecked, so they may be installed only once the engine has
    // been assigned.
    DeviceStateController::SyncHooks hooks;
    hooks.syncInProgress = [this] {
        return m_sync->syncRunning();
    };
    hooks.requestDatabase = [this] {
        m_sync->requestDatabase();
    };
    hooks.newResultRule = [this] {
        return m_sync->newResultRule();
    };
    hooks.dbIdIgnored = [this] {
        return m_sync->dbIdIgnored();
    };
    hooks.packetQueueEmpty = [this] {
        return m_sync->packetQueueEmpty();
    };
    device->setSyncHooks(std::move(hooks));

    // Priority transfers (isPriorityTransferActive, their start and end) are wired in
    // initPriorityTransfers, MainControllerTransfers.cpp.
}

// Before the engine exists this answers SYNCED, although databaseSynced answers false at the same
// moment.
int MainController::currentDatabaseStatus() const
{
    return m_sync ? m_sync->databaseStatus() : int(ProjectEnums::SYNCED);
}

// Adds the stored count to the engine's map, replacing any value under the same key. Without an
// engine the map holds that one entry alone.
QVariantMap MainController::syncProgress() const
{
    QVariantMap progress = m_sync ? m_sync->syncProgress() : QVariantMap();
    progress.insert(QStringLiteral("resultsLackingStored"), m_storedLackingFrames);
    return progress;
}

// Recounts the stored results that lack frames and tells the pages only when the number changes.
// Several signals lead here, so repeated calls must stay quiet: with 3 remembered, a count of 3
// emits nothing, while 2 is stored and sent out.
void MainController::noteStoredLackingFrames()
{
    // While a copy runs the remembered count stays as it was; a later signal, arriving once the
    // copy has stopped, brings it up to date.
    if (!m_patientDbReady || !m_sync || m_sync->syncRunning())
        return;
    const int lacking = SyncQueries::resultsLackingFrames(patientsDir);
    if (lacking == m_storedLackingFrames)
        return;
    // Must be set before the emit, because syncProgress() reads this member to fill the map.
    m_storedLackingFrames = lacking;
    emit syncProgressChanged(syncProgress());
}

QString MainController::lastSyncText() const
{
    return m_sync ? m_sync->lastSync() : QString();
}

bool MainController::databaseSynced() const
{
    return m_sync && m_sync->isDbSynced();
}

QString MainController::dbLastSync()
{
    return lastSyncText();
}

bool MainController::getIsDbSynced()
{
    return databaseSynced();
}

// A payload that is not a JSON object converts to an empty one, so it is dropped here together
// with a truly empty object, before the status is touched.
void MainController::databaseRecordsArrived(const QString &, const QJsonValue &payloadValue)
{
    const QJsonObject payload = payloadValue.toObject();
    if (payload.isEmpty())
        return;
    // Called before the records are handed over, so that a status set while they are processed
    // comes after this one and is not overwritten by it.
    m_sync->showSyncing();
    m_sync->recordsArrived(payload);
}

// The kind is reduced to a yes or no: "databaseAbe" gives true and any other text gives false.
// Unlike records, an empty payload is still passed on.
void MainController::databaseFramesArrived(const QString &kind, const QJsonValue &payload)
{
    m_sync->framesArrived(kind == QLatin1String("databaseAbe"), payload.toObject());
}

void MainController::dbSavePatientFinished(QString status)
{
    m_sync->dbSavePatientFinished(status);
}

void MainController::requestDatabase()
{
    m_sync->requestDatabase();
}

void MainController::startSequentialSync(qint64 fromRecordId)
{
    m_sync->startSequentialSync(fromRecordId);
}

void MainController::requestNextRecord()
{
    m_sync->requestNextRecord();
}

void MainController::startPhaseADelta()
{
    m_sync->startPhaseADelta();
}

void MainController::restartPhaseAAfterInterruption(const char *reason)
{
    // A null reason becomes an empty byte array, and the text is copied, so the caller's buffer
    // need not outlive the call.
    m_sync->restartPhaseAAfterInterruption(QByteArray(reason ? reason : ""));
}

void MainController::dbConnected()
{
    m_sync->dbConnected();
}

void MainController::handleResetDatabaseConnection()
{
    m_sync->handleResetDatabaseConnection();
}

void MainController::dbUpdate()
{
    m_sync->dbUpdate();
}

void MainController::startBatchB()
{
    m_sync->startBatchB();
}

void MainController::requestNextAbePatient()
{
    m_sync->requestNextAbePatient();
}

void MainController::startBatchC()
{
    m_sync->startBatchC();
}

void MainController::requestNextKerPatient()
{
    m_sync->requestNextKerPatient();
}

void MainController::onBatchCycleComplete()
{
    m_sync->onBatchCycleComplete();
}

void MainController::rebuildSyncBatchFromLocalDb()
{
    m_sync->rebuildSyncBatchFromLocalDb();
}

bool MainController::ensureSyncBatchForFrames()
{
    return m_sync->ensureSyncBatchForFrames();
}

void MainController::pauseFrameSyncForNewRecord()
{
    m_sync->pauseFrameSyncForNewRecord();
}

void MainController::resumeFrameSyncAfterPhaseA()
{
    m_sync->resumeFrameSyncAfterPhaseA();
}

void MainController::onDatabaseWatchdogTimeout()
{
    m_sync->onDatabaseWatchdogTimeout();
}

void MainController::onDbRxFrameDropped()
{
    m_sync->onDbRxFrameDropped();
}

bool MainController::isPriorityTransferActive()
{
    return m_sync->isPriorityTransferActive();
}

void MainController::onPriorityTransferFinished()
{
    m_sync->onPriorityTransferFinished();
}

void MainController::scheduleSyncResumeAfterPriorityTransfer()
{
    m_sync->scheduleSyncResumeAfterPriorityTransfer();
}

void MainController::resumeDbSyncAfterPriorityTransfer()
{
    m_sync->resumeDbSyncAfterPriorityTransfer();
}

void MainController::cancelPendingSyncResumeTimer()
{
    m_sync->cancelPendingSyncResumeTimer();
}

void MainController::resumePriorityTransferAfterDbReconnect()
{
    m_sync->resumePriorityTransferAfterDbReconnect();
}

// The answer is a constant, independent of any transfer state; isPriorityTransferActive is the
// call that asks the engine.
bool MainController::shouldDeferDbSync()
{
    return false;
}

void MainController::setDbUpdateTimer()
{
    m_sync->setDbUpdateTimer();
}

void MainController::deleteDbCtl()
{
    // No separate legacy database controller is ever created.
    if (verboseLogging)
        qCDebug(lcSync) << "[MainController] deleteDbCtl";
}

// Goes to SyncRules, not to the engine, so it works before createDatabaseSync has run;
// getLastTimeShadow does the same.
int MainController::countDisplayTrue(QJsonArray jsonArray)
{
    return SyncRules::countDisplayTrue(jsonArray);
}

QString MainController::getLastTimeShadow(QJsonArray jsonArray)
{
    return SyncRules::getLastTimeShadow(jsonArray);
}

void MainController::compareLastDate(QString lastPatientIDLastDate, QString lastTimeShadowOD, QString lastTimeShadowOS)
{
    m_sync->compareLastDate(lastPatientIDLastDate, lastTimeShadowOD, lastTimeShadowOS);
}

void MainController::pauseDbSyncForPriorityTransfer(bool force)
{
    m_sync->pauseDbSyncForPriorityTransfer(force);
}
