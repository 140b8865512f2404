/*
 * Pairs a client with its thread and ties both lifetimes to the thread's finished() signal. The
 * handle holds guarded pointers, which turn null by themselves once the objects are deleted, so a
 * job that has already ended can still be released or stopped.
 */
#include "cloud/CloudJobThread.h"

#include "ApiController.h"

#include <QThread>

CloudJobThread CloudJobThread::create(int deviceType, const QString &channel, const QString &language)
{
    CloudJobThread job;
    job.m_api = new ApiController(deviceType, channel, language);
    job.m_thread = new QThread;
    job.m_api->moveToThread(job.m_thread);
    QObject::connect(job.m_thread, &QThread::finished, job.m_api.data(), &QObject::deleteLater);
    QObject::connect(job.m_thread, &QThread::finished, job.m_thread.data(), &QObject::deleteLater);
    return job;
}

bool CloudJobThread::owns(const QObject *sender) const
{
    return sender && sender == m_api.data();
}

void CloudJobThread::start() const
{
    if (m_thread)
        m_thread->start();
}

void CloudJobThread::release()
{
    if (m_thread) {
        // A thread that has already finished needs nothing here, since finished() has scheduled
        // both deletions.
        if (m_thread->isRunning())
            m_thread->quit();
        else if (!m_thread->isFinished()) {
            // Never started: nothing will delete the pair through finished().
            delete m_api.data();
            delete m_thread.data();
        }
    }
    m_api.clear();
    m_thread.clear();
}

void CloudJobThread::stopAndWait()
{
    if (m_thread) {
        // Unlike release(), this blocks the caller, so it must not be called from the job's own
        // thread.
        m_thread->quit();
        m_thread->wait();
        // The client went with the thread's end; the thread's own deleteLater is not awaited.
        delete m_thread.data();
    }
    m_api.clear();
    m_thread.clear();
}
