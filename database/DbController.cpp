#include "DbController.h"

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "FrameStore.h"
#include "LegacyImport.h"
#include "MigrationRunner.h"
#include "PatientOperations.h"
#include "RecordStore.h"
#include "StudyIds.h"

#include <QDebug>
#include <QJsonArray>
#include <QMetaType>
#include <QMutexLocker>
#include <QVector>

DbController::DbController(const QString &basePath, QObject *parent)
    : QObject(parent)
    , m_basePath(basePath)
{
    // Connections made by signature text name the id list this way.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

DbController::~DbController() = default;

QString DbController::patientDatabaseFile(const QString &basePath)
{
    return DbConnection::patientDatabaseFile(basePath);
}

void DbController::applyConnectionPragmas(QSqlDatabase db)
{
    DbConnection::applyConnectionPragmas(db);
}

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

bool DbController::updateOldDB(const QString &basePath)
{
    return LegacyImport::run(basePath) != LegacyImport::Outcome::Failed;
}

bool DbController::claim()
{
    QMutexLocker lock(&m_busyLock);
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

void DbController::release()
{
    QMutexLocker lock(&m_busyLock);
    m_busy = false;
}

bool DbController::isBusy()
{
    QMutexLocker lock(&m_busyLock);
    return m_busy;
}

bool DbController::setInfoToSave(const QJsonObject &data, const QString &serialNumber, int resetIndex)
{
    if (!claim())
        return false;
    QMutexLocker lock(&m_dataLock);
    m_pendingRecords = data;
    m_pendingRecordsSerial = serialNumber;
    m_pendingRecordsResetIndex = resetIndex;
    if (m_verbose)
        qDebug() << "[DbController::setInfoToSave] Data locked and set. Records count:"
                 << data.value(QLatin1String("database")).toArray().size();
    return true;
}

bool DbController::setFrameInfoToSave(const QJsonObject &frames, const QString &serialNumber, int resetIndex,
                                      int frameOffset, int resultsId)
{
    if (!claim())
        return false;
    QMutexLocker lock(&m_dataLock);
    m_pendingFrames = frames;
    m_pendingFramesSerial = serialNumber;
    m_pendingFramesResetIndex = resetIndex;
    m_pendingFramesOffset = frameOffset;
    m_pendingFramesResultId = resultsId;
    return true;
}

void DbController::setResultIdsToMark(const QList<int> &ids)
{
    m_resultIdsToMark = ids;
}

QString DbController::saveDeviceRecords()
{
    QJsonObject packet;
    QString serialNumber;
    int resetIndex = 0;
    {
        QMutexLocker lock(&m_dataLock);
        packet = m_pendingRecords;
        serialNumber = m_pendingRecordsSerial;
        resetIndex = m_pendingRecordsResetIndex;
    }
    return RecordStore::save(m_basePath, packet, serialNumber, resetIndex);
}

void DbController::doWork()
{
    if (m_verbose)
        qDebug() << "[DbController::doWork] STARTING worker";
    {
        QMutexLocker lock(&m_busyLock);
        m_busy = true;
    }
    const QString status = saveDeviceRecords();
    release();
    if (m_verbose)
        qDebug() << "[DbController::doWork] FINISHED. Error:" << (status.isEmpty() ? QStringLiteral("None") : status);
    emit finished(status);
}

void DbController::processData()
{
    doWork();
}

void DbController::processFrameData()
{
    QJsonObject chunk;
    QString serialNumber;
    int resetIndex = 0;
    int offset = 0;
    int resultsId = -1;
    {
        QMutexLocker lock(&m_dataLock);
        chunk = m_pendingFrames;
        serialNumber = m_pendingFramesSerial;
        resetIndex = m_pendingFramesResetIndex;
        offset = m_pendingFramesOffset;
        resultsId = m_pendingFramesResultId;
    }
    {
        QMutexLocker lock(&m_busyLock);
        m_busy = true;
    }
    const QString status = FrameStore::save(m_basePath, chunk, serialNumber, resetIndex, offset, resultsId);
    release();
    emit finished(status);
}

int DbController::getConnectedResetIndex(const QString &basePath, const QString &serialNumber)
{
    return SyncQueries::getConnectedResetIndex(basePath, serialNumber);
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
                                                           int resetIndex)
{
    return SyncQueries::pendingFrameEntries(basePath, serialNumber, resetIndex);
}

void DbController::initializeDatabase()
{
    const DatabaseInitializer::Outcome outcome = DatabaseInitializer::run(m_basePath, m_verbose);
    if (outcome.status.isEmpty()) {
        // Until an import has committed, every start offers the legacy results again.
        LegacyImport::run(m_basePath, m_verbose);
    }
    emit finished(outcome.status);
}

void DbController::obtainPatientDBsToUpload()
{
    // The upload reader joins with the upload records; until then nothing is pending.
    emit sendDatabaseToUploadToMainController(QJsonArray(), QList<int>());
}

void DbController::markUploadedPatientResults()
{
    emit markUploadedPatientResultsFinished();
}
