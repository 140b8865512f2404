/*
 * Passes database requests on to the classes that carry them out and runs the longer jobs: storing
 * device packets, preparing the file, building uploads and marking them. A packet is handed over
 * in two steps: a setter claims the busy flag and parks the data under m_dataLock, then
 * processData or processFrameData takes it out, stores it, frees the flag and emits finished. Both
 * storing jobs can share one connection kept open between packets. Initialisation and legacy
 * import take turns under a process-wide lock. An empty status text in finished means success.
 */
#include "DbController.h"
#include "LogCategories.h"

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "FrameStore.h"
#include "LegacyImport.h"
#include "MigrationRunner.h"
#include "PatientEdits.h"
#include "PatientLogQueries.h"
#include "PatientOperations.h"
#include "PatientReads.h"
#include "RecordStore.h"
#include "StudyIds.h"
#include "Timing.h"
#include "UploadMarker.h"
#include "UploadPayload.h"
#include "UploadReader.h"

#include <QDate>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QMetaType>
#include <QMutexLocker>
#include <QVector>

#include <utility>

DbController::DbController(const QString &basePath, QObject *parent)
    : QObject(parent)
    , m_basePath(basePath)
{
    // Connections made by signature text name the id list this way.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    // A queued signal copies its arguments through Qt's type registry;
    // sendDatabaseToUploadToMainController carries this type, so it has to be registered before
    // the first such delivery.
    qRegisterMetaType<UploadFramesRead>("UploadFramesRead");
}

// Destroying m_held closes a connection that is still kept: ~DbConnection rolls back an open
// transaction and finalizes the cached statements first. Qt ties a connection to the thread that
// opened it, so that thread should have let go of it by now.
DbController::~DbController() = default;

QString DbController::patientDatabaseFile(const QString &basePath)
{
    return DbConnection::patientDatabaseFile(basePath);
}

// SQLite stores the WAL mode in the file, but the busy timeout and the synchronous level belong to
// the connection, so each new connection needs this call again.
void DbController::applyConnectionPragmas(QSqlDatabase db)
{
    DbConnection::applyConnectionPragmas(db);
}

// Works on the caller's connection instead of a folder, so it must run in the thread that opened
// db.
QString DbController::applyMigrationScript(QSqlDatabase db, const QString &resourcePath,
                                           const QMap<QString, QString> &placeholders, bool verbose)
{
    return MigrationRunner::applyMigrationScript(db, resourcePath, placeholders, verbose);
}

QString DbController::backupBeforeMigration(QSqlDatabase db, const QString &version)
{
    return MigrationRunner::backupBeforeMigration(db, version);
}

QString DbController::resultsInsertColumns()
{
    return ResultRowBuilder::resultsInsertColumns();
}

BoundStatement DbController::buildResultsInsert(const QJsonObject &record, const QString &serialNumber, int resetIndex)
{
    return ResultRowBuilder::buildResultsInsert(record, serialNumber, resetIndex);
}

// The forwarders from here to exportToCSV get what they need as arguments and touch no member:
// they neither look at the busy flag nor use the held connection, and can run while a packet is
// being stored.
QString DbController::addPatient(const QString &basePath)
{
    return PatientOperations::addPatient(basePath);
}

QString DbController::createPatient(const QString &basePath, const QString &plainStudyId)
{
    return PatientOperations::createPatient(basePath, plainStudyId);
}

bool DbController::assignResultToPatient(const QString &basePath, const QString &plainStudyId, int patientId,
                                         const QString &serialNumber, int resetIndex)
{
    return PatientOperations::assignResultToPatient(basePath, plainStudyId, patientId, serialNumber, resetIndex);
}

bool DbController::dbDeletePatient(const QString &basePath, const QString &plainStudyId)
{
    return PatientOperations::dbDeletePatient(basePath, plainStudyId);
}

bool DbController::dbDeleteRecord(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex)
{
    return PatientOperations::dbDeleteRecord(basePath, patientId, serialNumber, resetIndex);
}

bool DbController::dbRestore(const QString &basePath)
{
    return PatientOperations::dbRestore(basePath);
}

// The id arrives as encStudyId, where the neighbouring calls take plainStudyId. It is passed on as
// it is; nothing in this class converts one form into the other.
bool DbController::refreshLastDatetime(QSqlDatabase db, const QString &encStudyId)
{
    return PatientOperations::refreshLastDatetime(db, encStudyId);
}

QString DbController::valueOrDash(const QVariantList &list, int index, const QString &key)
{
    return PatientOperations::valueOrDash(list, index, key);
}

QString DbController::nextStudyId(const QString &id)
{
    return StudyIds::nextStudyId(id);
}

QVariantList DbController::getAllPatients(const QString &basePath)
{
    return PatientReads::getAllPatients(basePath);
}

int DbController::getAndUpdateQuickstart(const QString &basePath)
{
    return PatientReads::getAndUpdateQuickstart(basePath);
}

QVariantMap DbController::getPatient(const QString &basePath, const QString &plainStudyId)
{
    return PatientReads::getPatient(basePath, plainStudyId);
}

QVariantMap DbController::getPatientFields(const QString &basePath, const QString &plainStudyId)
{
    return PatientReads::getPatientFields(basePath, plainStudyId);
}

QVariantList DbController::getResultsForEye(const QString &basePath, const QString &eye, int patientId,
                                            const QString &serialNumber, int resetIndex)
{
    return PatientReads::getResultsForEye(basePath, eye, patientId, serialNumber, resetIndex);
}

QString DbController::getResultsFingerprint(const QString &basePath, const QVariantList &series)
{
    return PatientReads::getResultsFingerprint(basePath, series);
}

QVariantMap DbController::getResultsTable(const QString &basePath, const QVariantList &series)
{
    return PatientReads::getResultsTable(basePath, series);
}

// The serial number stands before the patient id here, the reverse of getResultsForEye and
// countPatientMeasurements.
QString DbController::getStudyIdForPatient(const QString &basePath, const QString &serialNumber, int patientId,
                                           int resetIndex)
{
    return PatientReads::getStudyIdForPatient(basePath, serialNumber, patientId, resetIndex);
}

bool DbController::isStudyResultAssignedToPatient(const QString &basePath, const QString &plainStudyId)
{
    return PatientReads::isStudyResultAssignedToPatient(basePath, plainStudyId);
}

QString DbController::csvValueOrDash(const QString &value, const QString &column, bool blankDetail)
{
    return PatientReads::csvValueOrDash(value, column, blankDetail);
}

QVariantList DbController::getFilteredRecords(const QString &basePath, bool patientsTab, const QString &filter,
                                              const QString &connectedSN, int connectedResetIdx,
                                              const QString &snFilter, const QString &dateFrom, const QString &dateTo)
{
    return PatientLogQueries::getFilteredRecordRows(basePath, patientsTab, filter, connectedSN, connectedResetIdx,
                                                    snFilter, dateFrom, dateTo);
}

QJsonArray DbController::getUnassignedFilteredRecords(const QString &basePath, const QString &filter)
{
    return PatientLogQueries::getUnassignedFilteredRecords(basePath, filter);
}

QStringList DbController::getDistinctSerialNumbers(const QString &basePath, const QString &dateFrom,
                                                   const QString &dateTo)
{
    return PatientLogQueries::getDistinctSerialNumbers(basePath, dateFrom, dateTo);
}

QVariantList DbController::getInfoRowsByStudyId(const QString &basePath, const QString &plainStudyId)
{
    return PatientLogQueries::getInfoRowsByStudyId(basePath, plainStudyId);
}

bool DbController::updatePatientField(const QString &basePath, const QString &field, const QString &value,
                                      const QString &plainStudyId)
{
    return PatientEdits::updatePatientField(basePath, field, value, plainStudyId);
}

bool DbController::updatePatientAddress(const QString &basePath, const QVariantMap &address,
                                        const QString &plainStudyId)
{
    return PatientEdits::updatePatientAddress(basePath, address, plainStudyId);
}

bool DbController::updatePatientEyeConditions(const QString &basePath, const QVariantList &conditions,
                                              const QString &plainStudyId)
{
    return PatientEdits::updatePatientEyeConditions(basePath, conditions, plainStudyId);
}

bool DbController::updatePatientGlasses(const QString &basePath, const QVariantList &data, const QString &plainStudyId)
{
    return PatientEdits::updatePatientGlasses(basePath, data, plainStudyId);
}

bool DbController::updatePatientPrescription(const QString &basePath, const QVariantList &data,
                                             const QString &plainStudyId)
{
    return PatientEdits::updatePatientPrescription(basePath, data, plainStudyId);
}

bool DbController::updatePatientVaUncorrected(const QString &basePath, const QString &od, const QString &os,
                                              const QString &bino, const QString &plainStudyId)
{
    return PatientEdits::updatePatientVaUncorrected(basePath, od, os, bino, plainStudyId);
}

// The new id comes first and the old one second. Both are strings, so swapped arguments still
// compile.
bool DbController::updatePatientStudyId(const QString &basePath, const QString &newPlainId, const QString &oldPlainId)
{
    return PatientEdits::updatePatientStudyId(basePath, newPlainId, oldPlainId);
}

bool DbController::studyIdExistsInPatients(const QString &basePath, const QString &plainStudyId)
{
    return PatientEdits::studyIdExistsInPatients(basePath, plainStudyId);
}

bool DbController::unassignResult(const QString &basePath, const QString &date)
{
    return PatientEdits::unassignResult(basePath, date);
}

// The patient id, serial number and reset index go along with the date, so the arguments can tell
// apart two results that share a date, which the overload above cannot express.
bool DbController::unassignResult(const QString &basePath, const QString &date, int patientId,
                                  const QString &serialNumber, int resetIndex)
{
    return PatientEdits::unassignResult(basePath, date, patientId, serialNumber, resetIndex);
}

bool DbController::updatePdfCounter(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex,
                                    const QString &datetime, const QString &eye, const QString &measureMode,
                                    const QString &softwareVersion)
{
    return PatientEdits::updatePdfCounter(basePath, patientId, serialNumber, resetIndex, datetime, eye, measureMode,
                                          softwareVersion);
}

// The screening pointer is only handed through: this class neither keeps nor deletes it, so it
// stays the caller's and must live until the call returns.
bool DbController::exportToCSV(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                               CsvScreeningSource *screening)
{
    return CsvExport::exportToCSV(basePath, options, selection, screening);
}

namespace {
// The loader's initialisation and import, and the interface's import, one at a time in the
// process: an import never runs on a file still being migrated, nor twice at once.
QMutex &initialisationLock()
{
    // A function-local static is constructed once, at its first use, even when threads race for
    // it, and is shared by all controllers of the process. The mutex is not recursive: code
    // running under it must not call updateOldDB or initializeDatabase, or the thread waits for
    // itself.
    static QMutex lock;
    return lock;
}
} // namespace

// Blocks while another thread initialises or imports, which can last as long as a migration. True
// says only that the outcome was not Failed, not that rows were brought over.
bool DbController::updateOldDB(const QString &basePath)
{
    QMutexLocker lock(&initialisationLock());
    return LegacyImport::run(basePath) != LegacyImport::Outcome::Failed;
}

// Tests and sets the flag under one lock, so of two threads that call at the same moment exactly
// one gets true. The other gets false at once and does not wait.
bool DbController::claim()
{
    QMutexLocker lock(&m_busyLock);
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

// Clears the flag whoever set it, so it belongs only at the end of the job for which the flag was
// claimed.
void DbController::release()
{
    QMutexLocker lock(&m_busyLock);
    m_busy = false;
}

// The answer can be out of date as soon as the lock is dropped. To hand over a packet, rely on
// what the setter returns instead of asking here first.
bool DbController::isBusy()
{
    QMutexLocker lock(&m_busyLock);
    return m_busy;
}

// On false nothing is stored and the packet being worked on stays as it was. On true the flag
// remains set after the return: processData has to run next, since doWork frees the flag at its
// end and until then every other hand-over is refused. claim() drops m_busyLock before m_dataLock
// is taken, so the two are never held together.
bool DbController::setInfoToSave(const QJsonObject &data, const QString &serialNumber, int resetIndex)
{
    if (!claim())
        return false;
    QMutexLocker lock(&m_dataLock);
    m_pendingRecords = data;
    m_pendingRecordsSerial = serialNumber;
    m_pendingRecordsResetIndex = resetIndex;
    if (m_verbose)
        qCDebug(lcDb) << "[DbController::setInfoToSave] Data locked and set. Records count:"
                      << data.value(QLatin1String("database")).toArray().size();
    return true;
}

// The rows are converted by FrameChunk::fromPayload before the flag is tried, so that work is done
// even when the hand-over is then refused. The whole payload also goes along as the keys.
bool DbController::setFrameInfoToSave(const QJsonObject &frames, const QString &serialNumber, int resetIndex,
                                      int frameOffset, int resultsId)
{
    return setFrameInfoToSave(frames, FrameChunk::fromPayload(frames), serialNumber, resetIndex, frameOffset,
                              resultsId);
}

// Follows the rule of setInfoToSave, with processFrameData as the job that must run after true.
// The result id also decides later for which result lastStoredFrameCounts answers.
bool DbController::setFrameInfoToSave(const QJsonObject &keys, const FrameChunk &frames, const QString &serialNumber,
                                      int resetIndex, int frameOffset, int resultsId)
{
    if (!claim())
        return false;
    QMutexLocker lock(&m_dataLock);
    m_pendingFrames = keys;
    m_pendingFrameRows = frames;
    m_pendingFramesSerial = serialNumber;
    m_pendingFramesResetIndex = resetIndex;
    m_pendingFramesOffset = frameOffset;
    m_pendingFramesResultId = resultsId;
    return true;
}

// Has to be called, like setFramesReadToMark, before markUploadedPatientResults starts, which
// reads both. The values stay in place after marking until the next call replaces them.
void DbController::setResultIdsToMark(const QList<int> &ids)
{
    m_resultIdsToMark = ids;
}

void DbController::setFramesReadToMark(const UploadFramesRead &framesRead)
{
    m_framesReadToMark = framesRead;
}

QString DbController::saveDeviceRecords()
{
    QJsonObject packet;
    QString serialNumber;
    int resetIndex = 0;
    {
        // Held only while the members are taken over. Storing can last long, and a thread that
        // needs m_dataLock must not wait for it.
        QMutexLocker lock(&m_dataLock);
        // Taken, not copied: the packet is then freed here, not on the thread handing the next over.
        packet = std::exchange(m_pendingRecords, QJsonObject());
        serialNumber = m_pendingRecordsSerial;
        resetIndex = m_pendingRecordsResetIndex;
    }
    {
        // A record packet may replace frames: the counts of the last frame store no longer hold.
        QMutexLocker lock(&m_countsLock);
        // No result matches -1, because lastStoredFrameCounts refuses ids of 0 and below. Done
        // before the save, so old counts are not handed out during it or after one that failed
        // halfway.
        m_lastCountsResultId = -1;
    }
    // heldConnection() gives null when no connection is to be kept or the file does not exist yet,
    // so the folder is passed as well.
    return RecordStore::save(heldConnection(), m_basePath, packet, serialNumber, resetIndex);
}

// Only sets the flag. After a change to false the open connection lasts until the next
// heldConnection or releaseHeldConnection, and is closed in the thread that makes that call.
void DbController::setHoldConnection(bool hold)
{
    m_holdConnection = hold;
}

// Gives the kept connection, opening it when needed, or null. The pointer stays owned by m_held
// and a later call may replace the connection, so fetch it anew for each packet and do not store
// it. Call it from one thread only, as Qt allows a connection to be used only where it was
// created.
DbConnection *DbController::heldConnection()
{
    if (!m_holdConnection) {
        m_held.reset();
        return nullptr;
    }
    // The kept connection is opened without the ReadOnly option, so its readOnly() repeats what
    // writesRefused said at that moment. If it was opened writable (false) and the file is refused
    // later (true), the two differ and it is reopened read-only; when a refusal is lifted, the
    // same test brings back a writable one.
    const QString file = DbConnection::patientDatabaseFile(m_basePath);
    // Opened while the loader still checked the file, or before it refused it.
    if (m_held && m_held->readOnly() != DbConnection::writesRefused(file))
        m_held.reset();
    if (!m_held) {
        if (!QFile::exists(file)) // never create the file before its initialisation
            return nullptr;
        // Without SharedRead, opening and closing this connection each raise connectionGeneration
        // for the file. The commits made in between do not.
        m_held = std::make_unique<DbConnection>(file, QStringLiteral("workerHeld"), DbConnection::BulkPragmas);
        if (!m_held->open()) {
            // A connection that failed to open is not kept, so the next packet tries again from
            // the start.
            m_held.reset();
            return nullptr;
        }
        // A copy writes about 30 log pages a result: checkpointed every 10,000 pages (40 MB of log
        // at most) instead of every 1,000, the pages that every commit writes again (the trees'
        // last leaves and inner pages) reach the file once per checkpoint, and the file and its
        // log are synced a tenth as often. The log is still checkpointed as the copy goes.
        m_held->exec(QStringLiteral("PRAGMA wal_autocheckpoint = 10000"));
    }
    return m_held.get();
}

// Does nothing while the connection is still to be kept: setHoldConnection(false) has to come
// first.
void DbController::releaseHeldConnection()
{
    if (!m_holdConnection)
        m_held.reset();
}

// Answers only for the result whose frames were stored last. After a successful save for result 7,
// asking for 7 gives its counts and asking for 8 gives false; once a record packet is processed, 7
// gives false too. On false *counts is left untouched.
bool DbController::lastStoredFrameCounts(int resultsId, FrameCounts *counts)
{
    QMutexLocker lock(&m_countsLock);
    if (resultsId <= 0 || resultsId != m_lastCountsResultId)
        return false;
    *counts = m_lastCounts;
    return true;
}

void DbController::doWork()
{
    if (m_verbose)
        qCDebug(lcDb) << "[DbController::doWork] STARTING worker";
    {
        // Set directly and not through claim(): after setInfoToSave the flag is already true, and
        // claim() would report a refusal.
        QMutexLocker lock(&m_busyLock);
        m_busy = true;
    }
    const QString status = saveDeviceRecords();
    // Freed before the signal goes out. A directly connected slot may hand over the next packet at
    // once, and with the flag still set that packet would be refused.
    release();
    if (m_verbose)
        qCDebug(lcDb) << "[DbController::doWork] FINISHED. Error:"
                      << (status.isEmpty() ? QStringLiteral("None") : status);
    emit finished(status);
}

void DbController::processData()
{
    doWork();
}

// Stores one parked chunk of frames: takes it out under m_dataLock, saves it with no lock held,
// records the counts, frees the flag and reports.
void DbController::processFrameData()
{
    QJsonObject chunk;
    FrameChunk frames;
    QString serialNumber;
    int resetIndex = 0;
    int offset = 0;
    int resultsId = -1;
    {
        QMutexLocker lock(&m_dataLock);
        // Swapped for empty objects, so running this again without a new hand-over does not store
        // the same rows twice. The serial number, reset index, offset and result id are copied and
        // stay behind.
        chunk = std::exchange(m_pendingFrames, QJsonObject());
        frames = std::exchange(m_pendingFrameRows, FrameChunk());
        serialNumber = m_pendingFramesSerial;
        resetIndex = m_pendingFramesResetIndex;
        offset = m_pendingFramesOffset;
        resultsId = m_pendingFramesResultId;
    }
    {
        QMutexLocker lock(&m_busyLock);
        m_busy = true;
    }
    FrameCounts counts;
    const QString status = FrameStore::save(heldConnection(), m_basePath, chunk, frames, serialNumber, resetIndex,
                                            offset, resultsId, &counts);
    {
        QMutexLocker lock(&m_countsLock);
        // Id and counts change under one lock, so a reader never pairs the id of one result with
        // the counts of another. A failed save writes -1, which keeps its possibly incomplete
        // counts from being handed out.
        m_lastCountsResultId = status.isEmpty() ? resultsId : -1;
        m_lastCounts = counts;
    }
    // Comes after the counts are in place, so a slot of finished can read them and can also hand
    // over the next chunk.
    release();
    emit finished(status);
}

// This and the SyncQueries calls below work from the folder given by the caller and do not go
// through heldConnection, even when a connection is being kept.
int DbController::getConnectedResetIndex(const QString &basePath, const QString &serialNumber)
{
    return SyncQueries::getConnectedResetIndex(basePath, serialNumber);
}

QList<int> DbController::patientsCopiedAgain(const QString &basePath, const QString &serialNumber, int resetIndex,
                                             const QList<int> &deleted)
{
    return SyncQueries::patientsCopiedAgain(basePath, serialNumber, resetIndex, deleted);
}

LastIds DbController::getLastIds(const QString &basePath, const QString &serialNumber, int resetIndex)
{
    return SyncQueries::getLastIds(basePath, serialNumber, resetIndex);
}

int DbController::countPatientMeasurements(const QString &basePath, int patientId, const QString &serialNumber,
                                           int resetIndex)
{
    return SyncQueries::countPatientMeasurements(basePath, patientId, serialNumber, resetIndex);
}

QString DbController::getLastMeasurementDateTime(const QString &basePath, int patientId, const QString &serialNumber,
                                                 int resetIndex)
{
    return SyncQueries::getLastMeasurementDateTime(basePath, patientId, serialNumber, resetIndex);
}

QList<PendingFrameEntry> DbController::pendingFrameEntries(const QString &basePath, const QString &serialNumber,
                                                           int resetIndex, int afterId)
{
    return SyncQueries::pendingFrameEntries(basePath, serialNumber, resetIndex, afterId);
}

// Import follows only when initialisation returned an empty status, and under the same lock, so no
// other import can slip in between. The result of the import is not examined and does not show in
// finished.
void DbController::initializeDatabase()
{
    DatabaseInitializer::Outcome outcome;
    {
        QMutexLocker lock(&initialisationLock());
        outcome = DatabaseInitializer::run(m_basePath, m_verbose);
        // A legacy database not yet recorded as imported is imported now.
        if (outcome.status.isEmpty())
            LegacyImport::run(m_basePath, m_verbose);
    }
    // Both signals go out after the lock is released: a directly connected slot that calls
    // updateOldDB would otherwise block on its own thread's lock. The problem is sent first, so a
    // receiver in the same thread knows it when finished arrives. It is tested apart from the
    // status.
    if (outcome.problem != DatabaseInitializer::Problem::None)
        emit databaseProblem(DatabaseInitializer::problemName(outcome.problem), outcome.file, outcome.backupPath);
    emit finished(outcome.status);
}

void DbController::obtainPatientDBsToUpload()
{
    // The reader's connection has a name of its own (never the GUI thread's "patientDB").
    QJsonArray database;
    QList<int> ids;
    UploadFramesRead framesRead;
    {
        // This scope ends before the signal is sent, so the connection is already closed when the
        // receivers start their own work on the file.
        DbConnection conn(patientDatabaseFile(m_basePath), QStringLiteral("uploadReader"));
        if (conn.open()) {
            QList<UploadRecord> records;
            if (UploadReader::readUploadBatch(conn.db(), FieldCipher::passphrase(), Timing::today(), &records, &ids,
                                              &framesRead)) {
                for (const UploadRecord &r : records)
                    database.append(UploadPayload::buildUploadMeasurement(r));
            } else {
                // The reader may have collected ids before it failed. Sent along with an empty
                // payload, they would name results that were never put into it.
                ids.clear();
            }
        } else if (m_verbose) {
            qCWarning(lcDb) << "[DbController] ERROR opening database for upload payload build";
        }
    }
    if (m_verbose)
        qCDebug(lcDb) << "[DbController] Upload payload (" << database.size() << "measurements)";
    // Sent in every case, also with an empty array when the file could not be opened or read, so
    // the receiver is never left waiting.
    emit sendDatabaseToUploadToMainController(database, ids, framesRead);
}

// Opens the file by its path and not through the held connection. The signal carries no result, so
// it tells that the attempt is over and not that the rows were marked.
void DbController::markUploadedPatientResults()
{
    UploadMarker::markUploaded(patientDatabaseFile(m_basePath), m_resultIdsToMark, m_framesReadToMark, m_verbose);
    emit markUploadedPatientResultsFinished();
}

// Uses the same builder as obtainPatientDBsToUpload, so a record gives the same object here as in
// the batch.
QJsonObject DbController::buildUploadMeasurement(const UploadRecord &record)
{
    return UploadPayload::buildUploadMeasurement(record);
}
