// The controller's published slots whose work lives in the job classes: each hands the call to
// the job that the cloud, upload, support, detailed-results and report flows wire directly, so a
// call by name acts as the job's own slot does.
#include "MainController.h"

#include "cloud/SupportTicketJob.h"
#include "cloud/UpdateJobs.h"
#include "cloud/UploadJobs.h"
#include "reports/DetailedResultsJobRunner.h"
#include "reports/ReportController.h"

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

void MainController::deleteDetailedResultsCtl()
{
    detailedResultsJobs->deleteDetailedResultsCtl();
}

// The report chain's steps live in ReportController; these published names reach the same ones.
void MainController::ODDetailedResultFinished()
{
    m_reports->ODDetailedResultFinished();
}

void MainController::OSDetailedResultFinished()
{
    m_reports->OSDetailedResultFinished();
}

void MainController::bothEyesDetailedResultFinished()
{
    m_reports->bothEyesDetailedResultFinished();
}

void MainController::deleteDetailedResultsCtlOD()
{
    m_reports->deleteDetailedResultsCtlOD();
}

void MainController::deleteDetailedResultsCtlOS()
{
    m_reports->deleteDetailedResultsCtlOS();
}

void MainController::deleteGeneratePdfReportCtl()
{
    m_reports->deleteGeneratePdfReportCtl();
}

void MainController::onPdfGenerationCompleted(bool success)
{
    m_reports->onPdfGenerationCompleted(success);
}

// Empty on purpose: published for the interface, it has nothing to do.
void MainController::syncPriorityTransferSocketGuards() {}
