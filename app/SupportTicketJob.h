#pragma once

#include "CloudJobThread.h"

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
    // that ticket stands, only its attachments still pending are dropped.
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

private slots:
    void onJobNetworkError();
    void onJobServerError();

private:
    bool fromOtherJob() const;
    bool taskFiled() const { return m_taskFiled && m_taskFiled->load(); }

    std::function<QString()> m_channel;
    std::function<QString()> m_language;
    CloudJobThread m_job;
    // Set in the job's thread the moment the tracker answered the task with its id.
    std::shared_ptr<std::atomic_bool> m_taskFiled;
};
