#pragma once

#include "CloudJobThread.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <functional>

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

public slots:
    void sendComplainFormToWrike(QString formData, QString uploadedFilepaths);
    void deleteTechnicalSupportApiCtl();

signals:
    void sendComplainFormToWrikeFinishedToQML();
    void supportNetworkError();
    void supportServerError();

private:
    std::function<QString()> m_channel;
    std::function<QString()> m_language;
    CloudJobThread m_job;
};
