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

// Empty on purpose: published for the interface, it has nothing to do.
void MainController::syncPriorityTransferSocketGuards() {}
