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

// The report jobs keep these slots private to their own wiring; a call by name reaches them.
void MainController::deleteDetailedResultsCtl()
{
    QMetaObject::invokeMethod(detailedResultsJobs, "deleteDetailedResultsCtl", Qt::DirectConnection);
}

void MainController::deleteDetailedResultsCtlOD()
{
    QMetaObject::invokeMethod(m_reports, "deleteDetailedResultsCtlOD", Qt::DirectConnection);
}

void MainController::deleteDetailedResultsCtlOS()
{
    QMetaObject::invokeMethod(m_reports, "deleteDetailedResultsCtlOS", Qt::DirectConnection);
}

void MainController::deleteGeneratePdfReportCtl()
{
    QMetaObject::invokeMethod(m_reports, "deleteGeneratePdfReportCtl", Qt::DirectConnection);
}

void MainController::ODDetailedResultFinished()
{
    QMetaObject::invokeMethod(m_reports, "ODDetailedResultFinished", Qt::DirectConnection);
}

void MainController::OSDetailedResultFinished()
{
    QMetaObject::invokeMethod(m_reports, "OSDetailedResultFinished", Qt::DirectConnection);
}

void MainController::bothEyesDetailedResultFinished()
{
    QMetaObject::invokeMethod(m_reports, "bothEyesDetailedResultFinished", Qt::DirectConnection);
}

void MainController::onPdfGenerationCompleted(bool success)
{
    QMetaObject::invokeMethod(m_reports, "onPdfGenerationCompleted", Qt::DirectConnection, Q_ARG(bool, success));
}

// Empty on purpose: published for the interface, it has nothing to do.
void MainController::syncPriorityTransferSocketGuards() {}
