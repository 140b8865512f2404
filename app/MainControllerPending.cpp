// Bodies of the controller's published members whose behaviour is not built yet: each
// returns an empty value and says so once, so a call from a page is visible in the log
// and nothing pretends to work.
#include "MainController.h"

#include <QDebug>
#include <QMutex>
#include <QSet>

namespace {

void notBuiltYet(const char *name)
{
    static QMutex mutex;
    static QSet<QByteArray> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(name))
        return;
    reported.insert(name);
    qDebug().noquote() << QStringLiteral("[Main Controller] %1 not built yet").arg(QLatin1String(name));
}

} // namespace

void MainController::requestDatabase()
{
    notBuiltYet("requestDatabase");
}

void MainController::startSequentialSync(int fromRecordId)
{
    Q_UNUSED(fromRecordId)
    notBuiltYet("startSequentialSync");
}

void MainController::requestNextRecord()
{
    notBuiltYet("requestNextRecord");
}

void MainController::startPhaseADelta()
{
    notBuiltYet("startPhaseADelta");
}

void MainController::restartPhaseAAfterInterruption(const char *reason)
{
    Q_UNUSED(reason)
    notBuiltYet("restartPhaseAAfterInterruption");
}

void MainController::dbConnected()
{
    notBuiltYet("dbConnected");
}

void MainController::handleResetDatabaseConnection()
{
    notBuiltYet("handleResetDatabaseConnection");
}

void MainController::dbUpdate()
{
    notBuiltYet("dbUpdate");
}

QString MainController::dbLastSync()
{
    notBuiltYet("dbLastSync");
    return {};
}

bool MainController::getIsDbSynced()
{
    notBuiltYet("getIsDbSynced");
    return {};
}

void MainController::startBatchB()
{
    notBuiltYet("startBatchB");
}

void MainController::requestNextAbePatient()
{
    notBuiltYet("requestNextAbePatient");
}

void MainController::startBatchC()
{
    notBuiltYet("startBatchC");
}

void MainController::requestNextKerPatient()
{
    notBuiltYet("requestNextKerPatient");
}

void MainController::onBatchCycleComplete()
{
    notBuiltYet("onBatchCycleComplete");
}

void MainController::rebuildSyncBatchFromLocalDb()
{
    notBuiltYet("rebuildSyncBatchFromLocalDb");
}

bool MainController::ensureSyncBatchForFrames()
{
    notBuiltYet("ensureSyncBatchForFrames");
    return {};
}

void MainController::pauseFrameSyncForNewRecord()
{
    notBuiltYet("pauseFrameSyncForNewRecord");
}

void MainController::resumeFrameSyncAfterPhaseA()
{
    notBuiltYet("resumeFrameSyncAfterPhaseA");
}

void MainController::onDatabaseWatchdogTimeout()
{
    notBuiltYet("onDatabaseWatchdogTimeout");
}

void MainController::onDbRxFrameDropped()
{
    notBuiltYet("onDbRxFrameDropped");
}

bool MainController::isPriorityTransferActive()
{
    notBuiltYet("isPriorityTransferActive");
    return {};
}

void MainController::onPriorityTransferFinished()
{
    notBuiltYet("onPriorityTransferFinished");
}

void MainController::scheduleSyncResumeAfterPriorityTransfer()
{
    notBuiltYet("scheduleSyncResumeAfterPriorityTransfer");
}

void MainController::resumeDbSyncAfterPriorityTransfer()
{
    notBuiltYet("resumeDbSyncAfterPriorityTransfer");
}

void MainController::cancelPendingSyncResumeTimer()
{
    notBuiltYet("cancelPendingSyncResumeTimer");
}

void MainController::resumePriorityTransferAfterDbReconnect()
{
    notBuiltYet("resumePriorityTransferAfterDbReconnect");
}

bool MainController::shouldDeferDbSync()
{
    notBuiltYet("shouldDeferDbSync");
    return {};
}

void MainController::setDbUpdateTimer()
{
    notBuiltYet("setDbUpdateTimer");
}

void MainController::deleteDbCtl()
{
    notBuiltYet("deleteDbCtl");
}

int MainController::countDisplayTrue(QJsonArray jsonArray)
{
    Q_UNUSED(jsonArray)
    notBuiltYet("countDisplayTrue");
    return {};
}

QString MainController::getLastTimeShadow(QJsonArray jsonArray)
{
    Q_UNUSED(jsonArray)
    notBuiltYet("getLastTimeShadow");
    return {};
}

void MainController::compareLastDate(QString lastPatientIDLastDate, QString lastTimeShadowOD, QString lastTimeShadowOS)
{
    Q_UNUSED(lastPatientIDLastDate)
    Q_UNUSED(lastTimeShadowOD)
    Q_UNUSED(lastTimeShadowOS)
    notBuiltYet("compareLastDate");
}

void MainController::pauseDbSyncForPriorityTransfer(bool force)
{
    Q_UNUSED(force)
    notBuiltYet("pauseDbSyncForPriorityTransfer");
}

void MainController::checkAppVersion(QString latestVersion, QString newFeatures)
{
    Q_UNUSED(latestVersion)
    Q_UNUSED(newFeatures)
    notBuiltYet("checkAppVersion");
}

void MainController::checkLanguageVersion(QString latestVersion)
{
    Q_UNUSED(latestVersion)
    notBuiltYet("checkLanguageVersion");
}

void MainController::languageValidationAvailable(QJsonObject languageValidation)
{
    Q_UNUSED(languageValidation)
    notBuiltYet("languageValidationAvailable");
}

void MainController::saveLanguageDatabase(QByteArray dataReceived)
{
    Q_UNUSED(dataReceived)
    notBuiltYet("saveLanguageDatabase");
}

void MainController::deleteAppApiCtl()
{
    notBuiltYet("deleteAppApiCtl");
}

void MainController::deleteLangApiCtl()
{
    notBuiltYet("deleteLangApiCtl");
}

void MainController::deleteTechnicalSupportApiCtl()
{
    notBuiltYet("deleteTechnicalSupportApiCtl");
}

void MainController::deleteUploadPatientDbCtl()
{
    notBuiltYet("deleteUploadPatientDbCtl");
}

void MainController::compareDbHashes(QJsonArray dbRecords, QString dbHash)
{
    Q_UNUSED(dbRecords)
    Q_UNUSED(dbHash)
    notBuiltYet("compareDbHashes");
}

void MainController::updateDbHash()
{
    notBuiltYet("updateDbHash");
}

void MainController::deleteDbUploadDbWriterCtl()
{
    notBuiltYet("deleteDbUploadDbWriterCtl");
}

void MainController::deleteDbUploadDbReaderCtl()
{
    notBuiltYet("deleteDbUploadDbReaderCtl");
}

void MainController::deleteDetailedResultsCtl()
{
    notBuiltYet("deleteDetailedResultsCtl");
}

void MainController::deleteDetailedResultsCtlOD()
{
    notBuiltYet("deleteDetailedResultsCtlOD");
}

void MainController::deleteDetailedResultsCtlOS()
{
    notBuiltYet("deleteDetailedResultsCtlOS");
}

void MainController::deleteGeneratePdfReportCtl()
{
    notBuiltYet("deleteGeneratePdfReportCtl");
}

void MainController::ODDetailedResultFinished()
{
    notBuiltYet("ODDetailedResultFinished");
}

void MainController::OSDetailedResultFinished()
{
    notBuiltYet("OSDetailedResultFinished");
}

void MainController::bothEyesDetailedResultFinished()
{
    notBuiltYet("bothEyesDetailedResultFinished");
}

void MainController::onPdfGenerationCompleted(bool success)
{
    Q_UNUSED(success)
    notBuiltYet("onPdfGenerationCompleted");
}

// Empty on purpose: published for the interface, it has nothing to do.
void MainController::syncPriorityTransferSocketGuards() {}
