#pragma once

#include "cloud/CloudJobThread.h"

#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The support ticket of the technical-support page: one cloud job that files the task with the
// tracker and then uploads its attachments, one ticket at a time.
class SupportTicketJob : public QObject
{
    Q_OBJECT

public:
    SupportTicketJob(std::function<QString()> channel, std::function<QString()> language, QObject *parent = nullptr);
    ~SupportTicketJob() override;

    bool isRunning() const { return m_job.exists(); }
    // The non-empty "path" members of the attachment list.
    static int attachmentCount(const QJsonArray &uploadedFilepaths);

    // Aborts the requests not yet answered. True when the tracker had created the task already:
    // that ticket stands, only its attachments still pending are dropped. While the tracker has
    // the task request but has not answered it, its answer decides: the job waits for it (no
    // attachment is sent) and a task created after all is said by filedAfterCancel.
    bool cancel();

public slots:
    void sendComplainFormToWrike(QString formData, QString uploadedFilepaths);
    void deleteTechnicalSupportApiCtl();

signals:
    void sendComplainFormToWrikeFinishedToQML();
    void supportNetworkError();
    void supportServerError();
    // The task was created but an attachment could not be added: the request is filed without it
    // (filing it again would make a second ticket).
    void filedWithoutAttachments();
    // The request was cancelled too late: the tracker created its task (the ticket stands).
    void filedAfterCancel();
    // The tracker did not answer the task request (or the search for it): it may have filed the
    // request. Sent again unchanged, the tracker is asked for its task first.
    void ticketMayHaveArrived();

private slots:
    void onJobNetworkError();
    void onJobServerError();
    void onTaskFiled();
    void onJobFinished();

private:
    bool fromOtherJob() const;
    bool taskFiled() const { return m_taskFiled && m_taskFiled->load(); }
    bool taskPosted() const { return m_taskPosted && m_taskPosted->load(); }
    // A failure after a cancel: the request was withdrawn, nothing is said.
    bool endsCancelledRequest(const char *what);

    // A service request: its form, its key in the ticket and when it was first sent.
    struct Request
    {
        QString form;
        QString key;
        QDateTime firstSent;
    };
    // The request being sent is the one whose earlier sending got no answer.
    bool resendsUnanswered() const { return !m_unanswered.key.isEmpty() && m_unanswered.key == m_request.key; }

    std::function<QString()> m_channel;
    std::function<QString()> m_language;
    CloudJobThread m_job;
    // Set in the job's thread the moment the tracker answered the task with its id.
    std::shared_ptr<std::atomic_bool> m_taskFiled;
    // Set in the job's thread when the task request has left for the tracker.
    std::shared_ptr<std::atomic_bool> m_taskPosted;
    // The created task's id, written before m_taskFiled is set.
    std::shared_ptr<QString> m_taskId;
    // Cancelled while the tracker had the task request: its answer is awaited.
    bool m_cancelledLate = false;
    Request m_request;
    // The last request whose task the tracker may hold without having said so.
    Request m_unanswered;
};
