#include "reports/DetailedResultsJobRunner.h"
#include "LogCategories.h"

#include "reports/ImagingModule.h"

#include <QDebug>
#include <QThread>
#include <QUrl>

#include <limits>

DetailedResultsJobRunner::DetailedResultsJobRunner(QString dir, QObject *parent)
    : QObject(parent)
    , detailedResultsDir(std::move(dir))
{}

DetailedResultsJobRunner::~DetailedResultsJobRunner()
{
    // A job cannot be interrupted; let it finish before its worker goes.
    if (detailedResultsThread) {
        detailedResultsThread->quit();
        detailedResultsThread->wait();
    }
    delete detailedResultsCtl;
    delete detailedResultsThread;
}

int DetailedResultsJobRunner::getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                                                 QVariantList subjectiveRefractionOneEye,
                                                 QVariantList currentGlassesOneEye, float pupilSize,
                                                 int cylinderNotation)
{
    if (detailedResultsCtl) {
        if (verboseLogging)
            qCWarning(lcImaging) << "[DetailedResultsJobRunner] Detailed Results not possible";
        return 0;
    }
    // Ids stay positive: 0 is the refusal.
    lastRequestId = lastRequestId == std::numeric_limits<int>::max() ? 1 : lastRequestId + 1;
    const int requestId = lastRequestId;
    QObject *worker = ImagingModule::createDetailedResults(detailedResultsDir);
    if (!worker)
        return 0;
    currentRequestId = requestId;
    currentFolderUrl = QUrl::fromLocalFile(detailedResultsDir).toString();
    detailedResultsCtl = worker;
    detailedResultsThread = new QThread();
    worker->moveToThread(detailedResultsThread);

    // The worker comes from the imaging module: it is reached through its signals and slots.
    connect(detailedResultsThread, SIGNAL(started()), worker, SLOT(generateImagesforDetailedResultsPage()));
    connect(worker,
            SIGNAL(sendSurfaces2MainController(QJsonArray, QJsonArray, QJsonArray, float, float, float, float,
                                               QVariantList)),
            this, SLOT(relaySurfaces(QJsonArray, QJsonArray, QJsonArray, float, float, float, float, QVariantList)));
    // Clean-up first, so the page may ask again as soon as it hears the images are saved.
    connect(worker, SIGNAL(allImagesSaved()), this, SLOT(deleteDetailedResultsCtl()));
    connect(worker, SIGNAL(allImagesSaved()), detailedResultsThread, SLOT(quit()), Qt::DirectConnection);
    connect(worker, SIGNAL(allImagesSaved()), this, SLOT(relayImagesSaved()));

    QMetaObject::invokeMethod(worker, "setZernikeValues", Qt::DirectConnection,
                              Q_ARG(QVariantList, zernikeCoefficients), Q_ARG(float, pupilSize),
                              Q_ARG(QVariantList, autorrefractionOneEye),
                              Q_ARG(QVariantList, subjectiveRefractionOneEye),
                              Q_ARG(QVariantList, currentGlassesOneEye), Q_ARG(int, cylinderNotation));
    detailedResultsThread->start(QThread::InheritPriority);
    return requestId;
}

void DetailedResultsJobRunner::deleteDetailedResultsCtl()
{
    if (!detailedResultsCtl)
        return;
    if (verboseLogging)
        qCDebug(lcImaging) << "[DetailedResultsJobRunner] Deleting deleteDetailedResultsCtl";
    // allImagesSaved has told the thread to quit; the worker goes only once the thread is done
    // with it (the job slot may still be returning).
    detailedResultsThread->wait();
    delete detailedResultsCtl;
    detailedResultsCtl = nullptr;
    delete detailedResultsThread;
    detailedResultsThread = nullptr;
}

void DetailedResultsJobRunner::relaySurfaces(const QJsonArray &surface, const QJsonArray &loa, const QJsonArray &hoa,
                                             float arcmin, float axisWM, float axisWM_LOA, float axisWM_HOA,
                                             const QVariantList &zernikeList)
{
    emit sendSurfaces2QML(surface, loa, hoa, arcmin, axisWM, axisWM_LOA, axisWM_HOA, zernikeList, currentRequestId);
}

void DetailedResultsJobRunner::relayImagesSaved()
{
    emit detailedResultsImagesSaved(currentFolderUrl, currentRequestId);
}
