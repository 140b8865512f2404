/*
 * Sends stored measurements to the cloud in one run of three stages: a reader collects a batch, a
 * cloud job posts it, and a writer marks the posted ids. Each setter and the request itself call
 * tryStart, which begins once all conditions hold and no run exists. Reader and writer are created
 * together, but the writer's thread starts only after the upload was accepted. An empty batch, an
 * error and a finished marking each drop the writer, which lets isRunning turn false. The hash
 * comparison stands apart from this path.
 */
#include "cloud/UploadJobs.h"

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
    // Null pointers are accepted and the references are reset below, so a second call does
    // nothing. For a thread that was never started, wait() returns at once.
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
    // Only 1 is consent. Another value takes it back, and a waiting request then goes on waiting.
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
    // The request is used up by this run, while login, consent and database readiness stay set for
    // the next one.
    m_requested = false;

    m_reader = new DbController(m_patientsDir);
    m_readerThread = new QThread;
    m_reader->moveToThread(m_readerThread);
    // Created now although it works last: its existence keeps isRunning() true from the reader's
    // end to the marking, so no second run can slip in.
    m_writer = new DbController(m_patientsDir);
    m_writerThread = new QThread;
    m_writer->moveToThread(m_writerThread);

    connect(m_readerThread, &QThread::started, m_reader, &DbController::obtainPatientDBsToUpload);
    // Direct, so quit() is called on the worker's thread at the moment of the signal and its event
    // loop ends without waiting for this thread.
    connect(m_reader, &DbController::sendDatabaseToUploadToMainController, m_readerThread, &QThread::quit,
            Qt::DirectConnection);
    connect(m_reader, &DbController::sendDatabaseToUploadToMainController, this, &UploadJobs::onUploadRecordsReady);
    connect(m_reader, &DbController::sendDatabaseToUploadToMainController, this,
            &UploadJobs::deleteDbUploadDbReaderCtl);
    connect(m_writerThread, &QThread::started, m_writer, &DbController::markUploadedPatientResults);
    connect(m_writer, &DbController::markUploadedPatientResultsFinished, m_writerThread, &QThread::quit,
            Qt::DirectConnection);
    connect(m_writer, &DbController::markUploadedPatientResultsFinished, this, &UploadJobs::deleteDbUploadDbWriterCtl);
    m_readerThread->start();
}

void UploadJobs::onUploadRecordsReady(QJsonArray records, QList<int> resultIds, UploadFramesRead framesRead)
{
    // Records and ids must match in number, as the ids are what gets marked; with a difference,
    // results that were never sent could be marked as uploaded.
    if (records.isEmpty() || records.size() != resultIds.size()) {
        if (!records.isEmpty())
            qCWarning(lcApp) << "[UploadJobs] Batch and ids differ; nothing uploaded";
        // The reader has its own slot for this signal, so dropping the writer is all that is left
        // to end the run.
        dropWorker(m_writer, m_writerThread);
        return;
    }
    // Held until the service has accepted the batch; onPatientDbUploaded passes them to the
    // writer.
    m_uploadedIds = resultIds;
    m_framesRead = framesRead;
    m_upload = CloudJobThread::create(ProjectEnums::ZVONE_PRO_KERATOMETRY, m_channel(), m_language());
    ApiController *api = m_upload.api();
    connect(api, &ApiController::authenticationFinished, api, &ApiController::uploadPatientDbToAWS);
    connect(api, &ApiController::networkError, this, &UploadJobs::uploadNetworkError);
    connect(api, &ApiController::networkError, this, &UploadJobs::deleteUploadPatientDbCtl);
    // On an error the writer goes without having run, so the results of this batch stay unmarked.
    connect(api, &ApiController::networkError, this, &UploadJobs::deleteDbUploadDbWriterCtl);
    connect(api, &ApiController::serverError, this, &UploadJobs::uploadServerError);
    connect(api, &ApiController::serverError, this, &UploadJobs::deleteUploadPatientDbCtl);
    connect(api, &ApiController::serverError, this, &UploadJobs::deleteDbUploadDbWriterCtl);
    connect(api, &ApiController::uploadPatientDbFinished, this, &UploadJobs::deleteUploadPatientDbCtl);
    connect(api, &ApiController::uploadPatientDbFinished, this, &UploadJobs::onPatientDbUploaded);
    m_upload.endOn(&ApiController::networkError);
    m_upload.endOn(&ApiController::serverError);
    m_upload.endOn(&ApiController::uploadPatientDbFinished);
    api->setDatabaseToUpload(records);
    m_upload.start();
}

void UploadJobs::onPatientDbUploaded()
{
    // An error handled earlier has already dropped the writer, and then nothing is marked.
    if (!m_writer || !m_writerThread)
        return;
    // The writer's thread is not running yet, so these plain calls cannot race with it. Its
    // started signal then triggers the marking.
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
        const QString stored = QString::fromUtf8(file.readLine()).trimmed();
        // Equal hashes end here without an upload. With a different one the records are passed on,
        // and the file keeps its old hash until updateDbHash.
        if (stored == dbHash)
            emit sameDatabasesDetected();
        else
            emit sendDatabaseToUploadToApiCtl(dbRecords);
        return;
    }
    // Without a file there is nothing to compare: the hash is stored at once and the records are
    // passed on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        emit dbComparisonError();
        return;
    }
    file.write(dbHash.toUtf8());
    emit sendDatabaseToUploadToApiCtl(dbRecords);
}

void UploadJobs::updateDbHash()
{
    QFile file(hashFile());
    // Stores the hash last given to compareDbHashes, so the same hash is recognised next time.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(m_lastDbHash.toUtf8());
}
