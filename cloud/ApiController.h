#pragma once

#include "CloudLimits.h"
#include "LogCategories.h"
#include "LogRedactor.h"
#include "ReplyClassifier.h"
#include "TicketBuilder.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// Client of the maker's cloud service and of the task tracker. One object serves one job: it
// authenticates the moment it is constructed, then runs the requests its owner's connections ask
// for, and reports every outcome through a signal. The owner moves it to a thread of its own.
//
// Base URLs and credentials are site values (SiteConfig): the cloud base URL, the cloud user and
// password, and the tracker's API root (its "/api/v4" path included).
//
// The order of the signals and slots below is the interface the owner connects to; keep it, and
// add no other slot. The jobs that own a client chain its private steps (requestSoftwareUrl after
// the version, ...) by function pointer.
class ApiController : public QObject
{
    Q_OBJECT
    friend class UpdateJobs;
    friend class UploadJobs;
    friend class SupportTicketJob;

public:
    ApiController(int deviceType, QString develStage, QString languageKey);
    ~ApiController() override;

    // The package-address reply of the last package download (its "sha256" and "size" bind the
    // package). Written before softwarePkgAvailable is emitted, never after.
    QJsonObject packageAddressReply() const { return m_packageAddressReply; }

    // Not slots: detailed debug lines and the bounds of the exchanges (the site's values from
    // construction on; tests shorten them).
    void setVerboseLogging(bool on) { m_verboseLogging = on; }
    void setLimits(const CloudLimits &limits) { m_limits = limits; }
    // Not slots either: the package download's progress (bytes received, of the size the
    // address announced or the reply's length, -1 when neither is known), called in this
    // object's thread; and whether the last download was cut off for being larger than allowed.
    void setDownloadProgressHook(std::function<void(qint64, qint64)> hook) { m_downloadProgress = std::move(hook); }
    bool downloadTooLarge() const { return m_downloadTooLarge; }
    // Not slots: called in this object's thread the moment the task request has left for the
    // tracker (from then on only the tracker's answer tells whether the ticket exists); the id of
    // the task the tracker created, once uploadTaskToWrikeFinished was emitted.
    void setTaskPostedHook(std::function<void()> hook) { m_taskPosted = std::move(hook); }
    QString taskId() const { return m_wrikeTaskId; }
    // Not a slot: the request's key, written into the task's description. With a valid
    // `lookUpSince` the request was sent before and got no answer: the tracker is first asked for
    // a task of this key created since then, and one it has stands for the created task (only its
    // attachments follow); without one the task is created.
    void setTicketKey(const QString &key, const QDateTime &lookUpSince = QDateTime());
    // Whether the last package download was given up because no byte came for the stall bound.
    bool downloadStalled() const { return m_downloadStalled; }

signals:
    void checkVersion(QString version, QString newFeatures);
    void checkLanguageVersion(QString version);
    void softwarePkgAvailable(QByteArray pkg);
    void languageDatabaseAvailable(QByteArray dataReceived);
    void languageValidationAvailable(QJsonObject languageValidation);
    void networkError();
    void serverError();
    void authenticationFinished();
    void uploadAttachmentToWrikeFinished();
    void uploadTaskToWrikeFinished();
    void uploadPatientDbFinished();

public slots:
    void setDeviceInfoValues(QString serialNumber, QString softwareVersion);
    void setComplainData(QJsonObject data, QJsonArray uploadedFilepaths);
    void setDatabaseToUpload(QJsonArray dbRecords);
    void requestVersion();
    void requestLanguageValidation();

private slots:
    void requestSoftwareUrl();
    void requestLanguageUrl();
    void tokenReceived(QNetworkReply *reply);
    void versionReceived(QNetworkReply *reply);
    void languageValidationReceived(QNetworkReply *reply);
    void languageUrlReceived(QNetworkReply *reply);
    void urlReceived(QNetworkReply *reply);
    void packageReceived(QNetworkReply *reply);
    void databaseReceived(QNetworkReply *reply);
    void saveSoftwareVersionAWS();
    void obtainWrikeToken();
    void wrikeTokenReceived(QNetworkReply *reply);
    void wrikeUploadResponse(QNetworkReply *reply);
    void uploadComplainToWrike();
    void uploadAttachmentsToWrikeTask();
    void uploadSingleAttachmentToWrikeTask(QString filePath);
    void uploadAttachmentWrikeResponse(QNetworkReply *reply);
    void uploadPatientDbToAWS();
    void uploadPatientDbResponseReceived(QNetworkReply *reply);

private:
    QJsonObject m_packageAddressReply;
    // One manager per kind of request; a new request of a kind replaces (and releases) the last.
    enum ManagerKind {
        AuthManager,
        VersionManager,
        TranslationManager,
        SoftwareUrlManager,
        DownloadManager,
        TrackerTokenManager,
        TrackerUploadManager,
        MeasurementUploadManager,
        ManagerKindCount
    };
    using ReplySlot = void (ApiController::*)(QNetworkReply *);

    void requestToken();
    void reauthenticate(const char *tag);

    QNetworkAccessManager *newManager(ManagerKind kind, ReplySlot slot);
    QNetworkRequest cloudRequest(const QUrl &url) const;
    QNetworkRequest trackerRequest(const QUrl &url, int timeoutMs) const;
    // Bounds the reply's body; a larger one is aborted and counts as a transport failure.
    void watchSize(QNetworkReply *reply, qint64 maxBytes) const;
    void sendCloudGet(ManagerKind kind, ReplySlot slot, const QString &path,
                      const QList<QPair<QString, QString>> &query, const char *tag);

    // Time-out or size cap: the exchange was cut off by this side.
    static bool wasCutOff(QNetworkReply *reply);
    // Connection-level failure (refused, closed, cut off...), as opposed to an HTTP error status.
    static bool isTransportFailure(QNetworkReply *reply);

    // Shared classification of the cloud's JSON replies. Emits the failure signals or
    // re-authenticates; the caller handles Success only. Does not release the reply.
    ReplyClassifier::Result classifyCloudReply(QNetworkReply *reply, ReplyClassifier::Endpoint endpoint,
                                               const char *tag);
    void startDownload(const QString &address, ReplySlot slot, const char *tag);
    // Download reply: the file bytes, or empty after a failure signal.
    bool readDownload(QNetworkReply *reply, const char *tag, QByteArray *data);
    void finishOrNextAttachment();
    // The tracker folder of the tasks from the field configuration; empty after saying why and
    // emitting serverError.
    QString trackerFolderId(const char *tag);
    // The search for the request's task, one page of the folder's tasks at a time.
    void lookUpTicket(const QString &pageToken);
    void ticketLookUpReceived(QNetworkReply *reply);

    int m_deviceType = 0;
    QString m_develStage;
    QString m_languageKey;
    QString m_platform;
    QString m_idToken;
    QString m_latestVersion;
    QString m_newFeatures;
    QString m_serialNumber;
    QString m_softwareVersion;

    QJsonObject m_complainData;
    QJsonArray m_uploadedFilepaths;
    QString m_wrikeToken;
    QJsonObject m_wrikeCustomFields;
    QString m_wrikeTaskId;
    QString m_ticketKey;
    QDateTime m_lookUpSince;
    int m_lookUpPages = 0;
    TicketBuilder::FieldIds m_fieldIds;
    QStringList m_attachmentPaths;
    int m_attachmentIndex = 0;

    QJsonArray m_dbRecords;
    std::function<void(qint64, qint64)> m_downloadProgress;
    bool m_downloadTooLarge = false;
    bool m_downloadStalled = false;
    std::function<void()> m_taskPosted;

    bool m_verboseLogging = lcCloud().isDebugEnabled();
    CloudLimits m_limits;
    int m_reauthentications = 0;
    QString m_cloudBaseUrl;
    QString m_trackerBaseUrl;
    LogRedactor m_redactor;

    std::array<QPointer<QNetworkAccessManager>, ManagerKindCount> m_managers;
};
