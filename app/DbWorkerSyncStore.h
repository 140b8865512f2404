/*
 * Implements the SyncStore interface around a folder path and two callables instead of a worker
 * pointer, so an object can be built before a worker exists. DbController is only
 * forward-declared, which is enough while this header names nothing but pointers to it.
 */
#pragma once

#include "SyncStore.h"

#include <functional>

class DbController;

// The synchronisation's store on the patients folder and the persistent database worker.
class DbWorkerSyncStore : public SyncStore
{
public:
    DbWorkerSyncStore(const QString &patientsDir, std::function<DbController *()> worker,
                      std::function<bool()> workerRunning);

    LastIds lastIds(const QString &serialNumber, int resetIndex) override;
    QList<PendingFrameEntry> pendingFrameEntries(const QString &serialNumber, int resetIndex) override;
    int countPatientMeasurements(int patientId, const QString &serialNumber, int resetIndex) override;
    QString lastMeasurementDateTime(int patientId, const QString &serialNumber, int resetIndex) override;
    FrameCounts storedFrameCounts(int resultsId) override;
    bool workerReady() override;
    bool workerBusy() override;
    bool handOverRecords(const QJsonObject &payload, const QString &serialNumber, int resetIndex) override;
    bool handOverFrames(const QJsonObject &payload, const QString &serialNumber, int resetIndex, int offset,
                        int resultsId) override;

private:
    QString m_dir;
    // Kept as a function so that the worker can be asked for at the time of use. Calling an empty
    // std::function throws std::bad_function_call.
    std::function<DbController *()> m_worker;
    std::function<bool()> m_running;
};
