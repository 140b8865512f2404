/*
 * Runs one upload of patient databases at a time as a chain of three threads: a reader collects
 * the records, a cloud job sends them, and a writer marks the sent results. A request is held
 * until login, consent and database readiness have all been reported, whatever their order. The
 * reader, writer and job pointers double as the busy state, so each ending has to clear its own
 * part before another run can begin. Apart from that chain, a hash kept on disk tells whether the
 * databases differ from those last recorded.
 */
#include "UploadJobs.h"

#include "ApiController.h"
#include "DbController.h"
#include "ProjectEnums.h"

#include "LogCategories.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {
// Stops a worker's thread and deletes both; the worker is idle once its thread has ended.
void dropWorker(DbController *&worker, QThread *&thread)
{
    // The wait must come before the deletes, because the worker may still be inside a slot on that
    // thread. With both pointers already null the whole call does nothing, so error and success
    // paths may each call it.
    if (thread) {
        thread->quit();
        thread->wait();
    }
    delete worker;
    delete thread;
    worker = nullptr;
    thread = nullptr;
}
} // namespace

UploadJobs::UploadJobs(const QString &patientsDir, std::function<QString()> channel, std::function<QString()> language,
                       QObject *parent)
    : QObject(parent)
    , m_patientsDir(patientsDir)
    , m_channel(std::move(channel))
    , m_language(std::move(language))
{}

UploadJobs::~UploadJobs()
{
    // The job goes first and the two database workers after it; each step blocks until its thread
    // has ended, so no thread outlives this object.
    m_upload.stopAndWait();
    dropWorker(m_reader, m_readerThread);
    dropWorker(m_writer, m_writerThread);
}

void UploadJobs::setLoggedIn()
{
    m_loggedIn = true;
    tryStart();
}

void UploadJobs::setConsent(int dataUsagePolicy)
{
    // Only the value 1 counts as consent. Another value closes the gate again for a request still
    // waiting, but does not stop a run under way.
    m_consent = dataUsagePolicy == 1;
    tryStart();
}

void UploadJobs::setDatabaseReady()
{
    m_databaseReady = true;
    tryStart();
}

bool UploadJobs::isRunning() const
{
    return m_upload.exists() || m_reader || m_writer;
}

void UploadJobs::uploadPatientDbsToAWS()
{
    // A request made during a run is dropped, not queued.
    if (isRunning())
        return;
    // The interface asks at start, before login and consent: the request waits for both.
    m_requested = true;
    tryStart();
}

void UploadJobs::tryStart()
{
    if (!m_requested || !m_loggedIn || !m_consent || !m_databaseReady || isRunning())
        return;
    // Cleared so that one request gives one run: a later login or consent report finds nothing
    // pending.
    m_requested = false;

    m_reader = new DbController(m_patientsDir);
    m_readerThread = new QThread;
    m_reader->moveToThread(m_readerThread);
    // Created now though its thread starts only after a successful upload. Its existence keeps
    // isRunning() true from the reading to the marking.
    m_writer = new DbController(m_patientsDir);
    m_writerThread = new QThread;
    m_writer->moveToThread(m_writerThread);

    connect(m_readerThread, SIGNAL(started()), m_reader, SLOT(obtainPatientDBsToUpload()));
    // Direct, so quit() is called in the reader's own thread as it emits; the loop ends once the
    // slot has returned, and the wait in dropWorker() can finish.
    connect(m_reader, SIGNAL(sendDatabaseToUploadToMainController(QJsonArray, QList<int>, UploadFramesRead)),
            m_readerThread, SLOT(quit()), Qt::DirectConnection);
    connect(m_reader, SIGNAL(sendDatabaseToUploadToMainController(QJsonArray, QList<int>, UploadFramesRead)), this,
            SLOT(onUploadRecordsReady(QJsonArray, QList<int>, UploadFramesRead)));
    // Connected after the records slot, and slots run in connection order: by the time the reader
    // is dropped, the upload exists or the run has been given up.
    connect(m_reader, SIGNAL(sendDatabaseToUploadToMainController(QJsonArray, QList<int>, UploadFramesRead)), this,
            SLOT(deleteDbUploadDbReaderCtl()));
    connect(m_writerThread, SIGNAL(started()), m_writer, SLOT(markUploadedPatientResults()));
    connect(m_writer, SIGNAL(markUploadedPatientResultsFinished()), m_writerThread, SLOT(quit()), Qt::DirectConnection);
    connect(m_writer, SIGNAL(markUploadedPatientResultsFinished()), this, SLOT(deleteDbUploadDbWriterCtl()));
    m_readerThread->start();
}

void UploadJobs::onUploadRecordsReady(QJsonArray records, QList<int> resultIds, UploadFramesRead framesRead)
{
    // Ids are paired with the batch by count: 3 records with 2 ids upload nothing, since the
    // marking could not be matched to what was sent. An empty batch is a normal end without a
    // warning. Dropping the writer here, and the reader in the next slot, frees the object for a
    // new request.
    if (records.isEmpty() || records.size() != resultIds.size()) {
        if (!records.isEmpty())
            qCWarning(lcApp) << "[UploadJobs] Batch and ids differ; nothing uploaded";
        dropWorker(m_writer, m_writerThread);
        return;
    }
    m_uploadedIds = resultIds;
    m_framesRead = framesRead;
    m_upload = CloudJobThread::create(ProjectEnums::ZVONE_PRO_KERATOMETRY, m_channel(), m_language());
    ApiController *api = m_upload.api();
    connect(api, SIGNAL(authenticationFinished()), api, SLOT(uploadPatientDbToAWS()));
    // Both kinds of error take the same three steps: tell the interface, let the job go, drop the
    // writer unstarted. No result is marked for an upload that failed.
    connect(api, SIGNAL(networkError()), this, SIGNAL(uploadNetworkError()));
    connect(api, SIGNAL(networkError()), this, SLOT(deleteUploadPatientDbCtl()));
    connect(api, SIGNAL(networkError()), this, SLOT(deleteDbUploadDbWriterCtl()));
    connect(api, SIGNAL(serverError()), this, SIGNAL(uploadServerError()));
    connect(api, SIGNAL(serverError()), this, SLOT(deleteUploadPatientDbCtl()));
    connect(api, SIGNAL(serverError()), this, SLOT(deleteDbUploadDbWriterCtl()));
    // Releasing before the marking is harmless, as the ids and frames to mark are kept in this
    // object and not in the client.
    connect(api, SIGNAL(uploadPatientDbFinished()), this, SLOT(deleteUploadPatientDbCtl()));
    connect(api, SIGNAL(uploadPatientDbFinished()), this, SLOT(onPatientDbUploaded()));
    m_upload.endOn(SIGNAL(networkError()));
    m_upload.endOn(SIGNAL(serverError()));
    m_upload.endOn(SIGNAL(uploadPatientDbFinished()));
    // The client's thread is not running yet, so the records can be set by a plain call; they must
    // be in place before authentication triggers the upload.
    api->setDatabaseToUpload(records);
    m_upload.start();
}

void UploadJobs::onPatientDbUploaded()
{
    if (!m_writer || !m_writerThread)
        return;
    // Both setters are called from this thread, which is possible only because the writer's thread
    // has not started; its started() signal then begins the marking.
    m_writer->setResultIdsToMark(m_uploadedIds);
    m_writer->setFramesReadToMark(m_framesRead);
    m_uploadedIds.clear();
    m_framesRead = {};
    m_writerThread->start();
}

void UploadJobs::deleteDbUploadDbReaderCtl()
{
    dropWorker(m_reader, m_readerThread);
}

void UploadJobs::deleteDbUploadDbWriterCtl()
{
    dropWorker(m_writer, m_writerThread);
}

void UploadJobs::deleteUploadPatientDbCtl()
{
    m_upload.release();
}

QString UploadJobs::hashFile() const
{
    return m_patientsDir + QStringLiteral("/Databases/last_hash.hash");
}

void UploadJobs::compareDbHashes(QJsonArray dbRecords, QString dbHash)
{
    m_lastDbHash = dbHash;
    QFile file(hashFile());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            emit dbComparisonError();
            return;
        }
        // Trimmed so that a line end after the stored hash does not count as a difference. On a
        // difference the file keeps its old hash until updateDbHash() replaces it.
        const QString stored = QString::fromUtf8(file.readLine()).trimmed();
        if (stored == dbHash)
            emit sameDatabasesDetected();
        else
            emit sendDatabaseToUploadToApiCtl(dbRecords);
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        emit dbComparisonError();
        return;
    }
    file.write(dbHash.toUtf8());
    emit sendDatabaseToUploadToApiCtl(dbRecords);
}

void UploadJobs::updateDbHash()
{
    // Writes the hash remembered by the latest compareDbHashes(), so that call has to come first.
    QFile file(hashFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(m_lastDbHash.toUtf8());
}
