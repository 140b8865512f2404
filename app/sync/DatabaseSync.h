#pragma once

#include "FrameChunk.h"
#include "ProjectEnums.h"
#include "SyncQueries.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class DeviceShadowRecord;
class SyncStore;

// Copies the device's measurement database into the local one over the DB link: phase A the
// result records after the watermark, one request at a time; phases B and C the aberrometry and
// keratometry frames of every stored result that still misses some; a watchdog for lost and
// stalled answers; and a completion check against the device state. Runs on the controller's
// thread; the saving runs on the persistent database worker behind the store.
class DatabaseSync : public QObject
{
    Q_OBJECT
public:
    // The device link as the engine sees it.
    struct Link
    {
        std::function<bool()> connected; // the UI link is CONNECTED
        std::function<bool(const QJsonObject &)> sendRequest;
        std::function<void()> resetDbBlockSize;
        std::function<void()> abortDbPartialFrame;
        std::function<void()> resetDatabaseConnection; // soft reset of the DB link
        std::function<bool()> rxInProgress;            // a database frame is being received
        std::function<bool(int)> rxStalledFor;         // ... and has not grown for that long
        std::function<void(bool)> setJustUiConnected;
    };
    enum Kind { Records = 0, Abe = 1, Ker = 2 };

    DatabaseSync(SyncStore *store, Link link, std::function<const DeviceShadowRecord &()> device, bool verbose,
                 QObject *parent = nullptr);
    ~DatabaseSync() override;

    void setPriorityTransferProbe(std::function<bool()> probe) { m_priorityProbe = std::move(probe); }
    void setCleanupInProgress() { m_cleanup = true; }

    // The patient database could not be brought to the current schema: nothing more is copied
    // into it, and the status stays DB_ERROR.
    void setDatabaseFailed();
    bool databaseFailed() const { return m_databaseFailed; }
    // The database refused at start (held by another program) is usable after all: the copy
    // starts when a device is connected.
    void setDatabaseUsable();
    // Storing failed (a full disk): DB_ERROR shows until a store succeeds again; the copy is tried
    // again on its own while the device stays connected.
    bool storageFailed() const { return m_storageFailed; }

    // ---- state ----
    int databaseStatus() const
    {
        return m_databaseFailed || m_storageFailed ? int(ProjectEnums::DB_ERROR) : m_databaseStatus;
    }
    QString lastSync() const { return m_lastSync; }
    // The last finished copy of an earlier session, until this one finishes one.
    void setLastSync(const QString &lastSync) { m_lastSync = lastSync; }
    bool isDbSynced() const { return m_isDbSynced; }
    bool dbSyncInProgress() const { return m_inProgress; }
    int phase() const { return m_phase; }
    bool syncRunning() const { return m_inProgress || m_phase != 0; }
    qint64 currentSyncRecordId() const { return m_watermark; }
    bool inFlight() const { return m_inFlight; }
    int retry() const { return m_retry; }
    bool dbIdIgnored() const { return m_dbIdIgnored; }
    bool packetQueueEmpty() const { return m_queue.isEmpty(); }
    int shadowDBTime() const { return m_shadowDBTime; }
    bool watchdogArmed() const { return m_watchdogArmed; }
    const QList<PendingFrameEntry> &syncBatch() const { return m_batch; }
    int batchIdx() const { return m_batchIdx; }
    bool pauseFramesForDelta() const { return m_pauseForDelta; }
    // The frame copy of this connection (kept after a link loss until the next one):
    // {"copying", "resultsAnnounced", "resultsCopied", "resultsLackingFrames", "framesAnnounced",
    // "framesCopied", "recordsRefused", "diskFull"}; a result counts once every frame its record
    // announces is stored; "recordsRefused" counts the records of the device of the last copy
    // that could not be stored (recordsRefused()); "diskFull" is set while storing stopped for
    // want of room.
    QVariantMap syncProgress() const;
    // Records of that device, each counted once, refused since the start: a value its column
    // cannot hold (ResultRowBuilder::refusalOf). They are not stored and not asked for again.
    int recordsRefused() const;
    // The refused records of a device series as its state report shows them: {"patientId", "eye"
    // (as the record names it), "dateTime" ("yyyy-MM-dd HH:mm", reordered from the record's
    // text), "s", "c", "a"}, for the device page to mark the results that were not copied.
    QVariantList refusedResults(const QString &serialNumber, int resetIndex) const;

    // ---- triggers, phase A ----
    void requestDatabase();
    void startSequentialSync(qint64 fromRecordId);
    void requestNextRecord();
    void startPhaseADelta();
    void restartPhaseAAfterInterruption(const QByteArray &reason);
    void dbConnected();
    void handleResetDatabaseConnection();
    void dbUpdate();
    // The persistent worker's finished(status): "" success, else an error text.
    void dbSavePatientFinished(const QString &status);
    // A "database" answer (the dispatcher has shown SYNCING already).
    void recordsArrived(const QJsonObject &payload);
    // A "databaseAbe" / "databaseKer" answer.
    void framesArrived(bool aberrometry, const QJsonObject &payload);
    // The same of a binary answer, its frames read into rows already.
    void framesArrived(bool aberrometry, const QJsonObject &payload, const FrameChunk &frames);
    // A state report holds more results than the one before; true when its handling ends here.
    bool newResultRule();
    // The dispatcher saw a "database" answer: SYNCING shown.
    void showSyncing();
    // The local copy was erased ("Erase all logs") while the device keeps its records: they are
    // copied again at once when it is connected, from the first, as a new measurement would
    // start it, else at the next connection.
    void copyAgainAfterErase();
    // Stored records of a device were deleted (a series, or all of them): the watermark and the
    // store's complete results no longer skip them, so the next copy asks for them again.
    void forgetDeletedRecords(bool all);
    // The UI link came up: a new connection, new completion-reset allowance.
    void uiConnected();
    // The link went down: nothing runs any more (the packet queue stays).
    void clearSyncState();
    // Status after a link loss: SYNCED with lastSync kept; an interrupted copy is not synced.
    void markDatabaseSynced(bool interrupted);

    // ---- phases B and C ----
    void startBatchB();
    void startBatchC();
    void requestNextAbePatient();
    void requestNextKerPatient();
    void rebuildSyncBatchFromLocalDb();
    void resumeFrameSyncAfterPhaseA();
    void onBatchCycleComplete();
    bool ensureSyncBatchForFrames();
    void pauseFrameSyncForNewRecord();

    // ---- watchdog, recovery, completion ----
    void armDatabaseWatchdog(int ms);
    void stopDatabaseWatchdog();
    void onDatabaseWatchdogTimeout();
    void onDbRxFrameDropped();
    bool isPriorityTransferActive() const { return m_priorityProbe && m_priorityProbe(); }
    void onPriorityTransferFinished();
    void scheduleSyncResumeAfterPriorityTransfer();
    void resumeDbSyncAfterPriorityTransfer();
    void cancelPendingSyncResumeTimer();
    void pauseDbSyncForPriorityTransfer(bool force);
    void resumePriorityTransferAfterDbReconnect();
    void setDbUpdateTimer();
    void compareLastDate(const QString &storedDate, const QString &deviceTimeOD, const QString &deviceTimeOS);
    void runCompletionCheck();
    // A trigger (a report of new results, a start asked while a copy ran) that no records request
    // has seen yet: the pass ending now is followed by phase A from the watermark.
    bool copyAgainAsked() const { return m_again; }

signals:
    void dbStatusChanged(int status, QString lastSync);
    void databaseUpdated();
    void patientLogRecordsArrived(QVariantList records);
    void syncProgressChanged(QVariantMap progress);

private:
    struct QueuedPacket
    {
        QJsonObject payload;
        qint64 topId = 0;
        bool drives = false; // the answer of a phase A request of this run
        int attempts = 0;
    };

    const DeviceShadowRecord &record() const { return m_device(); }
    bool connected() const { return m_link.connected && m_link.connected(); }
    bool modern() const;
    bool send(const QJsonObject &request);
    // Runs `fn` after `ms` unless the run it belongs to was ended meanwhile.
    void later(int ms, std::function<void()> fn);
    // The same for the pause after a stored answer: it runs from the answer's arrival, so the
    // answer is stored while the pause passes; the request still leaves only after the save.
    void laterAfterAnswer(int ms, std::function<void()> fn);
    // At a driving answer's arrival: the clock of its pause, and a timer of the pause that the
    // step after its save will most likely ask for (one timer from the arrival keeps the pause
    // without rounding what is left of it to whole milliseconds).
    void startAnswerPause(int likelyMs);
    void markPhaseADone();
    // Takes the batch's frame counts into the connection's tally and reports a changed one.
    void noteBatchProgress(bool rebuilt);
    // The frames announced and still missing of one result of the run, the totals kept with them.
    void noteRunCounts(int resultsId, int expected, int missing);
    void noteEntryProgress(const PendingFrameEntry &e);
    void publishProgress();
    // The records of an answer that can be stored; the others are logged and counted once.
    QJsonArray takeStorable(const QJsonArray &records);
    // Refused records of the device's series and patient, which the device still counts.
    int refusedOfPatient(const QString &serialNumber, int resetIndex, int patientId) const;
    void notifyDatabaseUpdated();
    void recomputePhaseAWatermark();
    void recordsSaved(const QString &status);
    void framesSaved(const QString &status);
    void phaseAStep(bool afterAnswer = false);
    void frameStep(bool kindDone, bool afterAnswer = false);
    void sendFrameRequest(bool aberrometry, bool resend);
    void handOverFrameChunk(const QJsonObject &chunk, const FrameChunk &frames, int offset, int resultsId, Kind kind,
                            quint64 gen);
    // Runs `fn` once the answers owed for `kind` came, or one watchdog period later.
    void whenSettled(Kind kind, std::function<void()> fn);
    void answerCame(Kind kind);
    void forgetOwedAnswers();
    // Ends the running phase: the state every way out of a run shares.
    void stopRun();
    // `status` is the store's error: a full disk is named to the user.
    void noteStorageFailure(const QString &status);
    void noteStorageWorks();
    void retryAfterStorageFailure();
    void endPhaseAUnfinished(const char *why);
    // Starts phase A when a trigger waits and nothing runs; true when it started.
    bool copyAgainIfAsked();
    void endSynchronisation();
    int watchdogLimit() const { return m_phase == 1 ? 4000 : 8000; }
    void replaceWatchdogWithResetTimer();
    // One timer slot shared by the watchdog and the reset timer: arming either stops the other.
    void armWatchdogTimer(int ms, std::function<void()> onExpiry);

    SyncStore *m_store;
    Link m_link;
    std::function<const DeviceShadowRecord &()> m_device;
    std::function<bool()> m_priorityProbe;
    bool m_verbose;
    bool m_cleanup = false;
    bool m_databaseFailed = false;
    bool m_storageFailed = false;
    bool m_diskFull = false; // the last storage failure ran out of room
    bool m_storageRetryArmed = false;

    // The synchronisation state.
    int m_databaseStatus = 1; // SYNCED
    QString m_lastSync;
    bool m_isDbSynced = false; // true only after a completion check that matched
    bool m_inProgress = false;
    int m_phase = 0;
    qint64 m_watermark = 0; // a record id: 32-bit unsigned on the device
    // The device series the watermark belongs to: another series starts from what is stored.
    QString m_watermarkSerial;
    int m_watermarkResetIndex = 0;
    bool m_hasMore = false;
    bool m_inFlight = false;
    bool m_batchAComplete = false;
    int m_pendingSaves = 0;
    int m_retry = 0;
    bool m_dbIdIgnored = false;
    bool m_again = false; // see copyAgainAsked()
    bool m_justDbConnected = false;
    bool m_pauseForDelta = false;
    bool m_deltaQueuedDuringPhaseA = false;
    int m_resumeIdx = 0;
    int m_resumePhase = 2;
    QList<QueuedPacket> m_queue;
    bool m_saving = false; // a hand-over is with the worker
    Kind m_savingKind = Records;
    QList<PendingFrameEntry> m_batch;
    int m_batchIdx = 0;
    bool m_abeHasMore = false;
    bool m_kerHasMore = false;
    int m_abeChunkCount = 0;
    int m_kerChunkCount = 0;
    bool m_passStoredFrames = false;
    int m_shadowDBTime = 0;
    // DB link resets of this connection after a completion check found the device ahead; the
    // last one is outstanding until a check shows whether its copy stored results above the
    // baseline (the highest stored device id when it was asked for).
    int m_completionResets = 0;
    bool m_completionResetOutstanding = false;
    qint64 m_completionResetBaseline = 0;

    // Frames announced and still missing per result of this connection's copy, and their sums
    // (a chunk's progress changes one result: the totals follow it without a walk of all).
    struct RunCounts
    {
        int expected = 0;
        int missing = 0;
        int gap() const { return qMin(missing, expected); }
    };
    QHash<int, RunCounts> m_run;
    int m_runFrames = 0;  // frames announced
    int m_runGap = 0;     // frames still missing, at most the announced ones of each result
    int m_runLacking = 0; // results still missing frames
    // Refused records by "serial number|reset index|id", with their patient (-1 unknown).
    QHash<QString, int> m_refused;
    QHash<QString, QVariantMap> m_refusedResults; // the same keys: what identifies each one
    QString m_copySerial;                         // the device of the last records answer
    QVariantMap m_lastProgress;

    // Answers owed per kind, and whether the current request still wants one.
    int m_owed[3] = {0, 0, 0};
    bool m_awaiting[3] = {false, false, false};
    std::function<void()> m_afterSettle;
    Kind m_settleKind = Records;
    quint64 m_settleGen = 0;

    // Started when the answer that drives the run arrives; the pause before the next request
    // counts from there.
    QElapsedTimer m_answerClock;
    QTimer m_pauseTimer;
    int m_pauseLikely = -1;
    std::function<void()> m_afterPause;

    bool m_watchdogArmed = false;
    QTimer m_watchdogTimer;
    std::function<void()> m_watchdogExpiry;
    quint64 m_runGen = 0;

    bool m_syncPausedForTransfer = false;
    bool m_syncResumeScheduled = false;
    quint64 m_resumeGen = 0;
};
