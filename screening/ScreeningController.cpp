/*
 * Runs each screening on a worker object in a thread of its own and passes the worker's results on
 * as signals with a run id. Starting a run cancels the one before it without waiting, so several
 * threads can be winding down at once; m_runs holds them until they finish, for the destructor,
 * while m_thread, m_worker and m_cancelFlag stand for the latest. Results of an older run are
 * dropped by comparing run ids.
 */
#include "ScreeningController.h"

#include "ScreeningWorker.h"
#include "ZvScreening.h"

ScreeningController::ScreeningController(ZvScreening *screening, QObject *parent)
    : QObject(parent)
    , m_screening(screening)
{}

ScreeningController::~ScreeningController()
{
    // The flags are all raised before the first wait, so the workers wind down at the same time
    // and not one after another.
    for (const Run &run : std::as_const(m_runs))
        run.cancelFlag->store(true);
    for (const Run &run : std::as_const(m_runs)) {
        if (!run.thread)
            continue;
        // The worker's queued quit would need this thread's event loop: quit directly.
        run.thread->quit();
        run.thread->wait();
    }
}

int ScreeningController::startScreening(const QVariantList &records, bool allRecordsMode, int cylinderNotation,
                                        int diopterPrecision, int axisPrecision, int keratometryIndex)
{
    return startScreeningRows(ScreeningRecords(records), allRecordsMode, cylinderNotation, diopterPrecision,
                              axisPrecision, keratometryIndex);
}

int ScreeningController::startScreeningRows(const ScreeningRecords &records, bool allRecordsMode, int cylinderNotation,
                                            int diopterPrecision, int axisPrecision, int keratometryIndex)
{
    cancel();

    const int runId = ++m_runId;
    auto *thread = new QThread(this);
    // Created without a parent, because moveToThread() refuses an object that has one.
    auto *worker = new ScreeningWorker();
    worker->records = records;
    worker->allRecordsMode = allRecordsMode;
    worker->dbPath = m_dbPath;
    worker->cylinderNotation = cylinderNotation;
    worker->diopterPrecision = diopterPrecision;
    worker->axisPrecision = axisPrecision;
    worker->keratometryIndex = keratometryIndex;
    if (m_screening)
        worker->config = m_screening->config();
    m_thread = thread;
    m_worker = worker;
    m_cancelFlag = worker->cancelFlag;
    m_runs.append(Run{thread, worker->cancelFlag});

    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &ScreeningWorker::run);
    connect(worker, &ScreeningWorker::finished, thread, &QThread::quit);
    connect(worker, &ScreeningWorker::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, thread] { forgetThread(thread); });
    // The run id is captured here: a disconnect would not drop calls already queued.
    connect(worker, &ScreeningWorker::resultsReady, this,
            [this, runId](const QList<int> &indexes, const QList<int> &outcomes) {
                // The id is compared again for each entry, because a slot called by these emits
                // may start a new run in the middle of a batch. cancel() leaves m_runId as it is,
                // so results already queued still go out after it.
                for (qsizetype i = 0; i < indexes.size() && runId == m_runId; ++i) {
                    if (outcomes.at(i) == ScreeningWorker::NoOutcome)
                        emit noOutcome(indexes.at(i), runId);
                    else
                        emit resultReady(indexes.at(i), outcomes.at(i) == ScreeningWorker::Passed, runId);
                }
            });
    connect(worker, &ScreeningWorker::finished, this, [this, runId] {
        if (runId == m_runId)
            emit finished(runId);
    });
    connect(worker, &ScreeningWorker::error, this, [this, runId](const QString &message) {
        if (runId == m_runId)
            emit errorOccurred(message, runId);
    });
    // Started last, when the worker has its inputs and the connections stand; otherwise started()
    // could pass unheard.
    thread->start(QThread::InheritPriority);
    return runId;
}

void ScreeningController::cancel()
{
    if (m_cancelFlag)
        m_cancelFlag->store(true);
}

void ScreeningController::setDbPath(const QString &path)
{
    m_dbPath = path;
}

void ScreeningController::forgetThread(QThread *thread)
{
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                                [thread](const Run &run) { return !run.thread || run.thread == thread; }),
                 m_runs.end());
    // Only the end of the latest run clears these: when thread 1 ends after run 2 has begun, they
    // already name run 2.
    if (m_thread == thread) {
        m_thread = nullptr;
        m_worker = nullptr;
    }
}
