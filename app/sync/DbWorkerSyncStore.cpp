/*
 * Gives the synchronisation its access to the patient database. Queries run directly against the
 * patients directory, while writes are handed to the DbController worker: the data is set first,
 * then its processing is queued. The worker is fetched through a callback on each use and may be
 * null. Between calls the store keeps an optional held connection and, per device, the row up to
 * which results need no further scan.
 */
#include "sync/DbWorkerSyncStore.h"

#include "DbConnection.h"
#include "DbController.h"

#include <QFile>
#include <algorithm>

#include <QMetaObject>

// Both functions are later called without a test for emptiness, so they must be callable.
DbWorkerSyncStore::DbWorkerSyncStore(const QString &patientsDir, std::function<DbController *()> worker,
                                     std::function<bool()> workerRunning)
    : m_dir(patientsDir)
    , m_worker(std::move(worker))
    , m_running(std::move(workerRunning))
{}

DbWorkerSyncStore::~DbWorkerSyncStore() = default;

void DbWorkerSyncStore::holdOpen(bool hold)
{
    if (DbController *w = m_worker()) {
        w->setHoldConnection(hold);
        if (!hold) // closed on its own thread
            QMetaObject::invokeMethod(w, &DbController::releaseHeldConnection, Qt::QueuedConnection);
    }
    if (!hold) {
        m_held.reset();
        return;
    }
    const QString file = DbConnection::patientDatabaseFile(m_dir);
    if (m_held || !QFile::exists(file)) // never create the file before its initialisation
        return;
    m_held = std::make_unique<DbConnection>(file, QStringLiteral("syncHeld"), DbConnection::BulkPragmas);
    // A failed open leaves m_held empty, so the next call with hold set tries again.
    if (!m_held->open())
        m_held.reset();
}

LastIds DbWorkerSyncStore::lastIds(const QString &serialNumber, int resetIndex)
{
    return DbController::getLastIds(m_dir, serialNumber, resetIndex);
}

QList<PendingFrameEntry> DbWorkerSyncStore::pendingFrameEntries(const QString &serialNumber, int resetIndex)
{
    // The mark belongs to serial number and reset index together, so a new reset index starts its
    // scan at 0.
    const QString device = serialNumber + QLatin1Char('/') + QString::number(resetIndex);
    // The highest row first: a row stored after the scan lies above it and is looked at next time.
    const int last = SyncQueries::lastResultsRowId(m_dir, serialNumber, resetIndex);
    const QList<PendingFrameEntry> entries =
        DbController::pendingFrameEntries(m_dir, serialNumber, resetIndex, m_completeThrough.value(device, 0));
    // The mark stops just below the lowest pending row: with last row 50 and rows 42 and 47
    // pending it becomes 41. With nothing pending it becomes 50, and it never moves back.
    int through = last;
    for (const PendingFrameEntry &e : entries)
        through = std::min(through, e.resultsId - 1);
    m_completeThrough.insert(device, std::max(through, m_completeThrough.value(device, 0)));
    return entries;
}

int DbWorkerSyncStore::countPatientMeasurements(int patientId, const QString &serialNumber, int resetIndex)
{
    return DbController::countPatientMeasurements(m_dir, patientId, serialNumber, resetIndex);
}

QString DbWorkerSyncStore::lastMeasurementDateTime(int patientId, const QString &serialNumber, int resetIndex)
{
    return DbController::getLastMeasurementDateTime(m_dir, patientId, serialNumber, resetIndex);
}

// Falls back to a database query if there is no worker or it has no counts for this result.
FrameCounts DbWorkerSyncStore::storedFrameCounts(int resultsId)
{
    // The worker read them in the transaction that stored the result's last chunk.
    FrameCounts counts;
    DbController *w = m_worker();
    if (w && w->lastStoredFrameCounts(resultsId, &counts))
        return counts;
    return SyncQueries::storedFrameCounts(m_dir, resultsId);
}

bool DbWorkerSyncStore::workerReady()
{
    return m_worker() && m_running();
}

// A missing worker counts as not busy, so false alone does not mean that data can be handed over.
bool DbWorkerSyncStore::workerBusy()
{
    DbController *w = m_worker();
    return w && w->isBusy();
}

bool DbWorkerSyncStore::handOverRecords(const QJsonObject &payload, const QString &serialNumber, int resetIndex)
{
    DbController *w = m_worker();
    if (!w || !w->setInfoToSave(payload, serialNumber, resetIndex))
        return false;
    QMetaObject::invokeMethod(w, &DbController::processData, Qt::QueuedConnection);
    return true;
}

// True means that the worker took the chunk, not that it is stored. On false nothing was queued,
// and the caller may offer the same chunk again.
bool DbWorkerSyncStore::handOverFrames(const QJsonObject &payload, const FrameChunk &frames,
                                       const QString &serialNumber, int resetIndex, int offset, int resultsId)
{
    DbController *w = m_worker();
    if (!w || !w->setFrameInfoToSave(payload, frames, serialNumber, resetIndex, offset, resultsId))
        return false;
    QMetaObject::invokeMethod(w, &DbController::processFrameData, Qt::QueuedConnection);
    return true;
}
