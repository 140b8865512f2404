#pragma once

#include "FrameChunk.h"
#include "SyncQueries.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the database synchronisation needs of the local database: the bookkeeping queries and
// the hand-over to the persistent worker, whose finished(status) comes back to the engine.
class SyncStore
{
public:
    virtual ~SyncStore() = default;

    virtual LastIds lastIds(const QString &serialNumber, int resetIndex) = 0;
    virtual QList<PendingFrameEntry> pendingFrameEntries(const QString &serialNumber, int resetIndex) = 0;
    virtual int countPatientMeasurements(int patientId, const QString &serialNumber, int resetIndex) = 0;
    virtual QString lastMeasurementDateTime(int patientId, const QString &serialNumber, int resetIndex) = 0;
    virtual FrameCounts storedFrameCounts(int resultsId) = 0;

    // A new connection: what the store remembers of results already complete is read again (the
    // database may have been replaced meanwhile).
    virtual void forgetCompleteResults() {}

    // While a synchronisation runs the store may keep the file open between its operations.
    virtual void holdOpen(bool hold) { Q_UNUSED(hold) }

    virtual bool workerReady() = 0;
    virtual bool workerBusy() = 0;
    // False when the worker refused the hand-over (busy); nothing was handed then.
    virtual bool handOverRecords(const QJsonObject &payload, const QString &serialNumber, int resetIndex) = 0;
    // payload gives the measurement keys, frames the rows to store.
    virtual bool handOverFrames(const QJsonObject &payload, const FrameChunk &frames, const QString &serialNumber,
                                int resetIndex, int offset, int resultsId) = 0;
};
