#include "DbController.h"

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "LegacyImport.h"
#include "MigrationRunner.h"
#include "PatientOperations.h"
#include "StudyIds.h"

#include <QDebug>
#include <QMetaType>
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

void DbController::doWork()
{
    // The record store joins with the synchronisation storage.
    emit finished(QString());
}

void DbController::processData()
{
    doWork();
}

void DbController::processFrameData()
{
    emit finished(QString());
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
