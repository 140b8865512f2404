#pragma once

#include "UploadRecord.h"
#include "cloud/CloudJobThread.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DbController;
class QThread;

// The measurement upload: a reader DbController builds one batch on a thread of its own, a
// cloud client posts it, and a writer DbController marks exactly those results once the service
// accepted them. A run starts only when it was asked for, the user has logged in during this
// run of the application, has consented to the data usage, and the database initialisation
// has succeeded; one run at a time.
class UploadJobs : public QObject
{
    Q_OBJECT

public:
    // channel and language are read when a job starts (the device's update folder, the
    // interface language).
    UploadJobs(const QString &patientsDir, std::function<QString()> channel, std::function<QString()> language,
               QObject *parent = nullptr);
    ~UploadJobs() override;

    void setLoggedIn();
    void setConsent(int dataUsagePolicy);
    void setDatabaseReady();
    bool isRunning() const;

public slots:
    void uploadPatientDbsToAWS();
    void onUploadRecordsReady(QJsonArray records, QList<int> resultIds, UploadFramesRead framesRead);
    void onPatientDbUploaded();
    void deleteDbUploadDbReaderCtl();
    void deleteDbUploadDbWriterCtl();
    void deleteUploadPatientDbCtl();

    // Kept for a comparison of database hashes that nothing reaches yet.
    void compareDbHashes(QJsonArray dbRecords, QString dbHash);
    void updateDbHash();

signals:
    void uploadNetworkError();
    void uploadServerError();
    void sendDatabaseToUploadToApiCtl(QJsonArray dbRecords);
    void sameDatabasesDetected();
    void dbComparisonError();

private:
    void tryStart();
    QString hashFile() const;

    QString m_patientsDir;
    std::function<QString()> m_channel;
    std::function<QString()> m_language;
    bool m_requested = false;
    bool m_loggedIn = false;
    bool m_consent = false;
    bool m_databaseReady = false;

    DbController *m_reader = nullptr;
    QThread *m_readerThread = nullptr;
    DbController *m_writer = nullptr;
    QThread *m_writerThread = nullptr;
    CloudJobThread m_upload;
    QList<int> m_uploadedIds;
    UploadFramesRead m_framesRead;
    QString m_lastDbHash;
};
