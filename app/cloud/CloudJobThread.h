#pragma once

#include "ApiController.h"

#include <QPointer>
#include <QString>
#include <QThread>

// One cloud job: a fresh ApiController on a QThread of its own. The client is deleted in its
// thread when the thread ends, and the thread object after it, so releasing a job is quitting
// its thread; whoever holds the handle only forgets it.
class CloudJobThread
{
public:
    // Constructs the client (it authenticates at once) and moves it to a new, not yet started thread.
    static CloudJobThread create(int deviceType, const QString &channel, const QString &language);

    ApiController *api() const { return m_api; }
    QThread *thread() const { return m_thread; }
    bool exists() const { return !m_thread.isNull(); }
    bool owns(const QObject *sender) const;

    // Connects a job signal to the thread's quit, direct: the loop ends in the job's own thread.
    template <typename... Args> void endOn(void (ApiController::*signal)(Args...)) const
    {
        QObject::connect(m_api.data(), signal, m_thread.data(), &QThread::quit, Qt::DirectConnection);
    }
    void start() const;
    // Lets the thread end (which deletes the client) and forgets the job.
    void release();
    // Quits, waits without a time limit and deletes the thread; the client goes with it.
    void stopAndWait();

private:
    QPointer<ApiController> m_api;
    QPointer<QThread> m_thread;
};
