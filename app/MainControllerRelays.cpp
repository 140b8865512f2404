// The controller's published slots whose work lives in the job classes: each hands the call to
// the job that the cloud, upload, support and report flows wire directly, so a call by name
// acts as the job's own slot does.
#include "MainController.h"

#include "DetailedResultsJobRunner.h"
#include "ReportController.h"
#include "SupportTicketJob.h"
#include "UpdateJobs.h"
#include "UploadJobs.h"

#include <QMetaObject>

void MainController::checkAppVersion(QString latestVersion, QString newFeatures)
{
    m_updates->checkAppVersion(latestVersion, newFeatures);
}

void MainController::checkLanguageVersion(QString latestVersion)
{
    m_updates->checkLanguageVersion(latestVersion);
}

void MainController::languageValidationAvailable(QJsonObject languageValidation)
{
    m_updates->languageValidationAvailable(languageValidation);
}

void MainController::saveLanguageDatabase(QByteArray dataReceived)
{
    m_updates->saveLanguageDatabase(dataReceived);
}

void MainController::deleteAppApiCtl()
{
    m_updates->deleteAppApiCtl();
}

void MainController::deleteLangApiCtl()
{
    m_updates->deleteLangApiCtl();
}

void MainController::deleteTechnicalSupportApiCtl()
{
    m_support->deleteTechnicalSupportApiCtl();
}

void MainController::deleteUploadPatientDbCtl()
{
    m_uploads->deleteUploadPatientDbCtl();
}

void MainController::compareDbHashes(QJsonArray dbRecords, QString dbHash)
{
    m_uploads->compareDbHashes(dbRecords, dbHash);
}

void MainController::updateDbHash()
{
    m_uploads->updateDbHash();
}

void MainController::deleteDbUploadDbWriterCtl()
{
    m_uploads->deleteDbUploadDbWriterCtl();
}

void MainController::deleteDbUploadDbReaderCtl()
{
    m_uploads->deleteDbUploadDbReaderCtl();
}

// The detailed-results runner keeps this slot private to its own wiring; a call by name reaches it.
void MainController::deleteDetailedResultsCtl()
{
    QMetaObject::invokeMethod(detailedResultsJobs, "deleteDetailedResultsCtl", Qt::DirectConnection);
}

// Empty on purpose: published for the interface, it has nothing to do.
void MainController::syncPriorityTransferSocketGuards() {}
