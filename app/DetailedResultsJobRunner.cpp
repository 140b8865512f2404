/*
 * Runs one detailed-results job at a time on a thread made for that job and relays its signals
 * with the request's id. The worker pointer doubles as the busy flag: set when a job is accepted,
 * cleared once its images are saved and the thread has ended.
 */
#include "DetailedResultsJobRunner.h"

#include "DetailedResults.h"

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
        // quit() only ends the event loop, so this blocks the caller until a running job returns;
        // deleting a running QThread would abort the program.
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
            qDebug() << "[Main Controller] Detailed Results not possible";
        return 0;
    }
    // Ids stay positive: 0 is the refusal.
    lastRequestId = lastRequestId == std::numeric_limits<int>::max() ? 1 : lastRequestId + 1;
    // The lambdas below copy this id, so a later request cannot change what they report. After
    // 2147483647 the next id is 1.
    const int requestId = lastRequestId;
    const QString folderUrl = QUrl::fromLocalFile(detailedResultsDir).toString();
    detailedResultsCtl = new DetailedResults(detailedResultsDir);
    detailedResultsThread = new QThread();
    detailedResultsCtl->moveToThread(detailedResultsThread);

    DetailedResults *worker = detailedResultsCtl;
    // These names are matched at run time: renaming the slot still compiles, but the job would
    // never start and the runner would stay busy.
    connect(detailedResultsThread, SIGNAL(started()), worker, SLOT(generateImagesforDetailedResultsPage()));
    connect(worker, &DetailedResults::sendSurfaces2MainController, this,
            [this, requestId](const QJsonArray &surface, const QJsonArray &loa, const QJsonArray &hoa, float arcmin,
                              float axisWM, float axisWM_LOA, float axisWM_HOA, const QVariantList &zernikeList) {
                emit sendSurfaces2QML(surface, loa, hoa, arcmin, axisWM, axisWM_LOA, axisWM_HOA, zernikeList,
                                      requestId);
            });
    // Clean-up first, so the page may ask again as soon as it hears the images are saved.
    connect(worker, &DetailedResults::allImagesSaved, this, &DetailedResultsJobRunner::deleteDetailedResultsCtl);
    // The thread object belongs to the runner's thread. A queued quit would sit behind the
    // clean-up, which blocks in wait(), and neither would ever finish; the direct call runs in the
    // emitting thread.
    connect(worker, &DetailedResults::allImagesSaved, detailedResultsThread, &QThread::quit, Qt::DirectConnection);
    connect(worker, &DetailedResults::allImagesSaved, this,
            [this, folderUrl, requestId]() { emit detailedResultsImagesSaved(folderUrl, requestId); });

    // Called directly although the worker has been moved: its thread starts only afterwards, so
    // the inputs are in place before the job reads them.
    worker->setZernikeValues(zernikeCoefficients, pupilSize, autorrefractionOneEye, subjectiveRefractionOneEye,
                             currentGlassesOneEye, cylinderNotation);
    detailedResultsThread->start(QThread::InheritPriority);
    return requestId;
}

void DetailedResultsJobRunner::deleteDetailedResultsCtl()
{
    if (!detailedResultsCtl)
        return;
    if (verboseLogging)
        qDebug() << "[Main Controller] Deleting deleteDetailedResultsCtl";
    // allImagesSaved has told the thread to quit; the worker goes only once the thread is done
    // with it (the job slot may still be returning).
    detailedResultsThread->wait();
    delete detailedResultsCtl;
    detailedResultsCtl = nullptr;
    delete detailedResultsThread;
    // With both pointers null, the next request is accepted and the destructor has nothing left to
    // stop.
    detailedResultsThread = nullptr;
}
