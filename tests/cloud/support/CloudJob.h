#pragma once

#include "ApiController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

// Runs one ApiController job the way its owner does: made on this thread (the authentication
// leaves at once), moved to a QThread of its own, connected by signature, setters called, thread
// started. The ending signals quit the thread; the object is deleted in its thread when it ends.
// Every signal of the job is recorded on this thread as text.
class CloudJob : public QObject
{
    Q_OBJECT

public:
    CloudJob(int deviceType, const QString &develStage, const QString &languageKey);
    ~CloudJob() override;

    ApiController *api() const { return m_api; }
    // Connects a signal of the job (SIGNAL() form) to a slot of the job (SLOT() form).
    void wire(const char *signal, const char *slot);
    // Connects one of this owner's signals (getApp, getFirmware, getLanguage) to a slot of the job.
    void wireOwner(const char *ownerSignal, const char *slot);
    // The job's signal that ends it: quits the thread (direct, in the job's thread).
    void endOn(const char *signal);
    void start();

    bool isFinished() const { return m_finished; }
    QStringList events() const;
    QByteArray package() const { return m_package; }
    QJsonObject validation() const { return m_validation; }

signals:
    void getApp();
    void getFirmware();
    void getLanguage();

private:
    QPointer<ApiController> m_api;
    QThread *m_thread = nullptr;
    bool m_finished = false;
    QStringList m_events;
    QByteArray m_package;
    QJsonObject m_validation;
};
