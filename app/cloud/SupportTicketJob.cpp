#include "cloud/SupportTicketJob.h"

#include "ApiController.h"
#include "LogCategories.h"
#include "ProjectEnums.h"
#include "device/SupportArchive.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

SupportTicketJob::SupportTicketJob(std::function<QString()> channel, std::function<QString()> language, QObject *parent)
    : QObject(parent)
    , m_channel(std::move(channel))
    , m_language(std::move(language))
{}

SupportTicketJob::~SupportTicketJob()
{
    m_job.stopAndWait();
}

int SupportTicketJob::attachmentCount(const QJsonArray &uploadedFilepaths)
{
    int n = 0;
    for (const QJsonValue &v : uploadedFilepaths) {
        if (!v.toObject().value(QStringLiteral("path")).toString().isEmpty())
            ++n;
    }
    return n;
}

void SupportTicketJob::sendComplainFormToWrike(QString formData, QString uploadedFilepaths)
{
    if (m_job.exists())
        return;
    m_job = CloudJobThread::create(ProjectEnums::ZVONE_PRO_KERATOMETRY, m_channel(), m_language());
    ApiController *api = m_job.api();
    connect(api, &ApiController::authenticationFinished, api, &ApiController::obtainWrikeToken);
    m_taskFiled = std::make_shared<std::atomic_bool>(false);
    m_taskPosted = std::make_shared<std::atomic_bool>(false);
    m_cancelledLate = false;
    m_taskId = std::make_shared<QString>();
    connect(
        api, &ApiController::uploadTaskToWrikeFinished, api,
        [filed = m_taskFiled, id = m_taskId, api] {
            *id = api->taskId(); // published by the flag's store
            filed->store(true);
        },
        Qt::DirectConnection);
    api->setTaskPostedHook([posted = m_taskPosted] { posted->store(true); });
    connect(api, &ApiController::uploadTaskToWrikeFinished, this, &SupportTicketJob::onTaskFiled);
    connect(api, &ApiController::networkError, this, &SupportTicketJob::onJobNetworkError);
    connect(api, &ApiController::networkError, this, &SupportTicketJob::deleteTechnicalSupportApiCtl);
    connect(api, &ApiController::serverError, this, &SupportTicketJob::onJobServerError);
    connect(api, &ApiController::serverError, this, &SupportTicketJob::deleteTechnicalSupportApiCtl);

    const QJsonObject form = QJsonDocument::fromJson(formData.toUtf8()).object();
    // The page hands file URLs (a dialog's choice, the device-log file): each becomes the local
    // path the upload opens, as the transfers resolve theirs.
    QJsonArray files;
    for (const QJsonValue &v : QJsonDocument::fromJson(uploadedFilepaths.toUtf8()).array()) {
        QJsonObject entry = v.toObject();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (!path.isEmpty())
            entry.insert(QStringLiteral("path"), SupportArchive::resolveUserSelectedPath(path));
        files.append(entry);
    }
    // Decided by the paths themselves: a list of empty paths has no attachment end to wait for.
    void (ApiController::*last)() = &ApiController::uploadTaskToWrikeFinished;
    if (attachmentCount(files) > 0) {
        connect(api, &ApiController::uploadTaskToWrikeFinished, api, &ApiController::uploadAttachmentsToWrikeTask);
        last = &ApiController::uploadAttachmentToWrikeFinished;
    }
    // Said before the release, which makes later signals of this job another job's.
    connect(api, last, this, &SupportTicketJob::onJobFinished);
    connect(api, last, this, &SupportTicketJob::deleteTechnicalSupportApiCtl);
    m_job.endOn(last);
    m_job.endOn(&ApiController::serverError);
    m_job.endOn(&ApiController::networkError);
    api->setComplainData(form, files);
    // The same form again after a sending without answer is the same request: its key is looked
    // for first (tasks created a day before it was first sent and later, for the clocks' sake).
    if (!m_unanswered.key.isEmpty() && m_unanswered.form == formData) {
        m_request = m_unanswered;
        api->setTicketKey(m_request.key, m_request.firstSent.addDays(-1));
    } else {
        m_request = {formData, QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTimeUtc()};
        api->setTicketKey(m_request.key);
    }
    m_job.start();
}

bool SupportTicketJob::fromOtherJob() const
{
    const QObject *s = sender();
    return s && s != this && !m_job.owns(s);
}

void SupportTicketJob::deleteTechnicalSupportApiCtl()
{
    if (fromOtherJob())
        return;
    m_job.release();
}

bool SupportTicketJob::cancel()
{
    if (!m_job.exists() || m_cancelledLate)
        return false;
    if (taskPosted() && !taskFiled()) {
        // Aborting now would not withdraw the task: the tracker may create it all the same.
        // Its answer decides; the attachments stay here.
        m_cancelledLate = true;
        ApiController *api = m_job.api();
        QObject::disconnect(api, &ApiController::uploadTaskToWrikeFinished, api,
                            &ApiController::uploadAttachmentsToWrikeTask);
        qCInfo(lcCloud)
            << "[SupportTicketJob] request cancelled while the tracker answers its task; its answer decides";
        return false;
    }
    // Once the thread has stopped, no answer is taken any more and the flag is final.
    m_job.stopAndWait();
    const bool filed = taskFiled();
    qCInfo(lcCloud) << "[SupportTicketJob] request cancelled,"
                    << (filed ? "its task was filed already" : "nothing filed");
    return filed;
}

bool SupportTicketJob::endsCancelledRequest(const char *what)
{
    if (!m_cancelledLate)
        return false;
    m_cancelledLate = false;
    qCInfo(lcCloud) << "[SupportTicketJob] cancelled request not filed:" << what;
    m_job.stopAndWait();
    return true;
}

void SupportTicketJob::onTaskFiled()
{
    if (fromOtherJob())
        return;
    m_unanswered = {};
    if (!m_cancelledLate)
        return;
    m_cancelledLate = false;
    qCInfo(lcCloud) << "[SupportTicketJob] cancelled request filed all the same, task"
                    << (taskFiled() ? *m_taskId : QString());
    // Attachments already under way (the answer came as the cancel did) go with the job.
    m_job.stopAndWait();
    emit filedAfterCancel();
}

void SupportTicketJob::onJobFinished()
{
    if (fromOtherJob() || m_cancelledLate)
        return;
    emit sendComplainFormToWrikeFinishedToQML();
}

void SupportTicketJob::onJobNetworkError()
{
    if (fromOtherJob())
        return;
    // No answer once the task request left (or while its earlier sending is looked for): the
    // tracker may hold the ticket.
    const bool mayHaveArrived = !taskFiled() && (taskPosted() || resendsUnanswered());
    if (mayHaveArrived)
        m_unanswered = m_request;
    if (endsCancelledRequest("network error"))
        return;
    if (taskFiled())
        emit filedWithoutAttachments();
    else if (mayHaveArrived)
        emit ticketMayHaveArrived();
    else
        emit supportNetworkError();
}

void SupportTicketJob::onJobServerError()
{
    if (fromOtherJob())
        return;
    // The tracker answered the task request with a refusal: it holds no ticket of it.
    if (taskPosted() && !taskFiled())
        m_unanswered = {};
    if (endsCancelledRequest("the tracker refused the task"))
        return;
    if (taskFiled())
        emit filedWithoutAttachments();
    else
        emit supportServerError();
}
