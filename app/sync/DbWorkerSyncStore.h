#pragma once

#include "sync/SyncStore.h"

#include <QHash>

#include <functional>
#include <memory>

class DbController;
class DbConnection;

// The synchronisation's store on the patients folder and the persistent database worker.
class DbWorkerSyncStore : public SyncStore
{
public:
    DbWorkerSyncStore(const QString &patientsDir, std::function<DbController *()> worker,
                      std::function<bool()> workerRunning);
    ~DbWorkerSyncStore() override;

    LastIds lastIds(const QString &serialNumber, int resetIndex) override;
    QList<PendingFrameEntry> pendingFrameEntries(const QString &serialNumber, int resetIndex) override;
    int countPatientMeasurements(int patientId, const QString &serialNumber, int resetIndex) override;
    QString lastMeasurementDateTime(int patientId, const QString &serialNumber, int resetIndex) override;
    FrameCounts storedFrameCounts(int resultsId) override;
    void forgetCompleteResults() override { m_completeThrough.clear(); }
    void holdOpen(bool hold) override;
    bool workerReady() override;
    bool workerBusy() override;
    bool handOverRecords(const QJsonObject &payload, const QString &serialNumber, int resetIndex) override;
    bool handOverFrames(const QJsonObject &payload, const FrameChunk &frames, const QString &serialNumber,
                        int resetIndex, int offset, int resultsId) override;

private:
    QString m_dir;
    // One connection kept open while a copy runs: without it every operation's close is the
    // last one, which checkpoints and deletes the write-ahead log and recreates it at the next.
    std::unique_ptr<DbConnection> m_held;
    std::function<DbController *()> m_worker;
    std::function<bool()> m_running;
    // By device (serial and reset index): every results row up to this id holds all its frames.
    // Rows only gain frames and new rows get higher ids, so the pending rows are looked for above
    // it: the query stays as short as the copy's own work instead of growing with the log.
    QHash<QString, int> m_completeThrough;
};
