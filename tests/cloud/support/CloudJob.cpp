/*
 * Runs an ApiController in a thread of its own and keeps a text record of its signals on the
 * owner's thread. The constructor moves the object, connects the recorders and makes both failure
 * signals end the thread; the caller adds its wiring and then calls start(). Signals reach the
 * record through the owner's event loop, so that loop must run before events() or isFinished()
 * shows them.
 */
#include "CloudJob.h"

CloudJob::CloudJob(int deviceType, const QString &develStage, const QString &languageKey)
    : m_api(new ApiController(deviceType, develStage, languageKey))
    , m_thread(new QThread)
{
    m_api->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_api.data(), &QObject::deleteLater);
    // With this as context the flag is set on the owner's thread, queued behind the signals
    // emitted before the thread ended.
    connect(m_thread, &QThread::finished, this, [this]() { m_finished = true; });

    // Receiver on this thread: queued, recorded in order of emission.
    ApiController *a = m_api;
    connect(a, &ApiController::checkVersion, this,
            [this](const QString &v, const QString &f) { m_events << QStringLiteral("checkVersion:%1|%2").arg(v, f); });
    connect(a, &ApiController::checkLanguageVersion, this,
            [this](const QString &v) { m_events << QStringLiteral("checkLanguageVersion:") + v; });
    connect(a, &ApiController::softwarePkgAvailable, this, [this](const QByteArray &p) {
        // Shared with languageDatabaseAvailable, so the later of the two replaces the earlier
        // bytes.
        m_package = p;
        m_events << QStringLiteral("softwarePkgAvailable");
    });
    connect(a, &ApiController::languageDatabaseAvailable, this, [this](const QByteArray &p) {
        m_package = p;
        m_events << QStringLiteral("languageDatabaseAvailable");
    });
    connect(a, &ApiController::languageValidationAvailable, this, [this](const QJsonObject &o) {
        m_validation = o;
        m_events << QStringLiteral("languageValidationAvailable");
    });
    connect(a, &ApiController::networkError, this, [this]() { m_events << QStringLiteral("networkError"); });
    connect(a, &ApiController::serverError, this, [this]() { m_events << QStringLiteral("serverError"); });
    connect(a, &ApiController::authenticationFinished, this,
            [this]() { m_events << QStringLiteral("authenticationFinished"); });
    connect(a, &ApiController::uploadAttachmentToWrikeFinished, this,
            [this]() { m_events << QStringLiteral("uploadAttachmentToWrikeFinished"); });
    connect(a, &ApiController::uploadTaskToWrikeFinished, this,
            [this]() { m_events << QStringLiteral("uploadTaskToWrikeFinished"); });
    connect(a, &ApiController::uploadPatientDbFinished, this,
            [this]() { m_events << QStringLiteral("uploadPatientDbFinished"); });

    // Failures end every job.
    endOn(SIGNAL(networkError()));
    endOn(SIGNAL(serverError()));
}

CloudJob::~CloudJob()
{
    // The order matters: destroying a QThread that still runs aborts the program, so the loop is
    // told to end and waited for first.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void CloudJob::wire(const char *signal, const char *slot)
{
    connect(m_api, signal, m_api, slot);
}

void CloudJob::wireOwner(const char *ownerSignal, const char *slot)
{
    connect(this, ownerSignal, m_api, slot);
}

void CloudJob::endOn(const char *signal)
{
    // The QThread object belongs to the owner's thread, so a default connection would queue quit()
    // there and wait for that loop. Direct calls it at the emission, which is allowed because
    // quit() is thread-safe.
    connect(m_api, signal, m_thread, SLOT(quit()), Qt::DirectConnection);
}

void CloudJob::start()
{
    m_thread->start();
}

QStringList CloudJob::events() const
{
    return m_events;
}
