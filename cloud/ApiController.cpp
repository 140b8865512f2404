#include "ApiController.h"
#include "LogCategories.h"

#include "CloudQuery.h"
#include "SiteConfig.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

constexpr const char *kOversizeProperty = "zvOversize";
// The pause in a download after which the bytes received so far are reported.
constexpr int kProgressSettleMs = 100;

// "[API Controller - operation]", the opening of every line about one operation.
QString tagged(const char *operation)
{
    return QStringLiteral("[API Controller - %1]").arg(QLatin1String(operation));
}

int httpStatus(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

ApiController::ApiController(int deviceType, QString develStage, QString languageKey)
    : QObject(nullptr)
    , m_deviceType(deviceType)
    , m_develStage(std::move(develStage))
    , m_languageKey(std::move(languageKey))
{
    qRegisterMetaType<QNetworkReply *>();
    m_cloudBaseUrl = SiteConfig::value(SiteConfig::CloudBaseUrl);
    m_trackerBaseUrl = SiteConfig::value(SiteConfig::TrackerBaseUrl);
    // Before the authentication below, which leaves at once under these bounds.
    m_limits = CloudLimits::fromSiteConfig();

    if (m_deviceType == 2) {
        m_platform = CloudQuery::platformName(QSysInfo::productType());
        if (m_platform.isEmpty() && m_verboseLogging)
            qCDebug(lcCloud) << "[API Controller] Unknown platform";
    }
    requestToken();
}

ApiController::~ApiController()
{
    // A manager made before the move to the job thread still belongs to the constructing thread.
    for (QPointer<QNetworkAccessManager> &manager : m_managers) {
        if (!manager)
            continue;
        if (manager->thread() == QThread::currentThread())
            delete manager.data();
        else
            manager->deleteLater();
    }
}

// ---- Request frame ---------------------------------------------------------------------------

QNetworkAccessManager *ApiController::newManager(ManagerKind kind, ReplySlot slot)
{
    if (m_managers[kind])
        m_managers[kind]->deleteLater(); // its reply has been handled: requests of a kind are sequential
    auto *manager = new QNetworkAccessManager();
    connect(manager, &QNetworkAccessManager::finished, this, slot);
    m_managers[kind] = manager;
    return manager;
}

// Requests that carry the token or the credentials follow no redirect to another origin: the
// headers and body would go along.
QNetworkRequest ApiController::cloudRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The gateway takes the raw token, no scheme word in front of it.
    request.setRawHeader("Authorization", m_idToken.toUtf8());
    request.setTransferTimeout(Timing::scaled(m_limits.apiTimeoutMs));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QNetworkRequest ApiController::trackerRequest(const QUrl &url, int timeoutMs) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + m_wrikeToken.toUtf8());
    request.setTransferTimeout(Timing::scaled(timeoutMs));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

void ApiController::watchSize(QNetworkReply *reply, qint64 maxBytes) const
{
    // Runs in the reply's own thread, whatever thread this object lives in.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty(kOversizeProperty, true);
            reply->abort();
        }
    });
}

void ApiController::sendCloudGet(ManagerKind kind, ReplySlot slot, const QString &path,
                                 const QList<QPair<QString, QString>> &query, const char *tag)
{
    QNetworkAccessManager *manager = newManager(kind, slot);
    const QUrl url = CloudQuery::endpoint(m_cloudBaseUrl, path, query);
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << tagged(tag) << "GET" << m_redactor.url(url);
    watchSize(manager->get(cloudRequest(url)), m_limits.maxReplyBytes);
}

bool ApiController::wasCutOff(QNetworkReply *reply)
{
    return reply->property(kOversizeProperty).toBool() || reply->error() == QNetworkReply::OperationCanceledError ||
           reply->error() == QNetworkReply::TimeoutError;
}

bool ApiController::isTransportFailure(QNetworkReply *reply)
{
    const int code = reply->error();
    return code > QNetworkReply::NoError && code < QNetworkReply::ProxyConnectionRefusedError;
}

// ---- Authentication --------------------------------------------------------------------------

void ApiController::requestToken()
{
    const QString user = SiteConfig::value(SiteConfig::CloudUser);
    const QString password = SiteConfig::value(SiteConfig::CloudPassword);
    m_redactor.addSecret(user);
    m_redactor.addSecret(password);

    QNetworkAccessManager *manager = newManager(AuthManager, &ApiController::tokenReceived);
    const QJsonObject body{{QStringLiteral("userName"), user}, {QStringLiteral("password"), password}};
    const QUrl url = CloudQuery::endpoint(m_cloudBaseUrl, QStringLiteral("/release/auth"));
    QNetworkRequest request(url);
    // No content type of the client's own: this is the one the network stack sends by default,
    // named so that it does not warn on every authentication.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(Timing::scaled(m_limits.apiTimeoutMs));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << "[API Controller - requestToken] POST" << m_redactor.url(url);
    watchSize(manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)), m_limits.maxReplyBytes);
}

void ApiController::tokenReceived(QNetworkReply *reply)
{
    if (wasCutOff(reply) || isTransportFailure(reply)) {
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << "[API Controller - tokenReceived] Network error:"
                                         << m_redactor.text(reply->errorString());
        reply->deleteLater();
        emit networkError();
        return;
    }
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const ReplyClassifier::Auth auth = ReplyClassifier::classifyAuth(body);
    switch (auth.outcome) {
    case ReplyClassifier::Outcome::Success:
        m_idToken = auth.token;
        m_redactor.addSecret(m_idToken);
        if (m_verboseLogging)
            qCDebug(lcCloud) << "[API Controller - tokenReceived] Authenticated.";
        emit authenticationFinished();
        return;
    case ReplyClassifier::Outcome::NetworkError:
        if (m_verboseLogging)
            qCDebug(lcCloud) << "[API Controller - tokenReceived] No JSON reply.";
        emit networkError();
        return;
    default:
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << "[API Controller - tokenReceived] Refused:"
                                         << m_redactor.text(auth.errorType) << m_redactor.text(auth.errorMessage);
        emit serverError();
        return;
    }
}

void ApiController::reauthenticate(const char *tag)
{
    // A service that refuses every token would otherwise be asked forever.
    if (m_reauthentications >= m_limits.maxReauthentications) {
        qCWarning(lcCloud).noquote() << tagged(tag) << "Token refused again; giving up.";
        emit serverError();
        return;
    }
    ++m_reauthentications;
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << tagged(tag) << "Token expired; authenticating again.";
    requestToken();
}

ReplyClassifier::Result ApiController::classifyCloudReply(QNetworkReply *reply, ReplyClassifier::Endpoint endpoint,
                                                          const char *tag)
{
    ReplyClassifier::Result result;
    if (wasCutOff(reply) || isTransportFailure(reply)) {
        result.outcome = ReplyClassifier::Outcome::NetworkError;
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << tagged(tag) << "Network error:" << m_redactor.text(reply->errorString());
    } else {
        const QByteArray body = reply->readAll();
        result = ReplyClassifier::classify(body, endpoint);
        if (m_verboseLogging && endpoint != ReplyClassifier::Endpoint::TrackerToken)
            qCDebug(lcCloud).noquote() << tagged(tag) << "Reply:" << m_redactor.body(body);
    }
    switch (result.outcome) {
    case ReplyClassifier::Outcome::Success:
        break;
    case ReplyClassifier::Outcome::NetworkError:
        emit networkError();
        break;
    case ReplyClassifier::Outcome::Reauthenticate:
        reauthenticate(tag);
        break;
    case ReplyClassifier::Outcome::ServerError:
        if (m_verboseLogging && (!result.errorType.isEmpty() || !result.errorMessage.isEmpty()))
            qCWarning(lcCloud).noquote() << tagged(tag) << "Error:" << m_redactor.text(result.errorType)
                                         << m_redactor.text(result.errorMessage);
        emit serverError();
        break;
    }
    return result;
}

// ---- Downloads -------------------------------------------------------------------------------

void ApiController::startDownload(const QString &address, ReplySlot slot, const char *tag)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!CloudQuery::isAcceptableDownload(url, m_cloudBaseUrl)) {
        qCWarning(lcCloud).noquote() << tagged(tag) << "Download address refused:" << m_redactor.url(url, true);
        emit serverError();
        return;
    }
    QNetworkAccessManager *manager = newManager(DownloadManager, slot);
    QNetworkRequest request(url); // the address grants access by itself: no Authorization
    // The firmware download has a user watching it: silence for the stall bound ends it.
    const bool package = slot == &ApiController::packageReceived;
    request.setTransferTimeout(Timing::scaled(package ? qMin(m_limits.stallTimeoutMs, m_limits.transferTimeoutMs)
                                                      : m_limits.transferTimeoutMs));
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << tagged(tag) << "GET" << m_redactor.url(url, true);
    QNetworkReply *reply = manager->get(request);
    watchSize(reply, m_limits.maxDownloadBytes);
    m_downloadTooLarge = false;
    m_downloadStalled = false;
    if (m_downloadProgress) {
        const qint64 announced = slot == &ApiController::packageReceived
                                     ? m_packageAddressReply.value(QStringLiteral("size")).toInteger(-1)
                                     : -1;
        connect(reply, &QNetworkReply::downloadProgress, this, [this, announced](qint64 received, qint64 total) {
            m_downloadProgress(received, announced > 0 ? announced : total);
        });
        // The reply reports its progress at most every 100 ms, and never again for bytes that came
        // within that time before a silence: what arrived is told once the bytes rest. Nothing is
        // read from the reply before it ends, so what it holds is what came.
        auto *settled = new QTimer(reply);
        settled->setSingleShot(true);
        settled->setInterval(kProgressSettleMs);
        connect(reply, &QNetworkReply::readyRead, settled, [settled] {
            if (!settled->isActive())
                settled->start();
        });
        connect(reply, &QNetworkReply::finished, settled, &QTimer::stop);
        connect(settled, &QTimer::timeout, this, [this, reply, announced] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            m_downloadProgress(reply->bytesAvailable(),
                               announced > 0 ? announced : (length.isValid() ? length.toLongLong() : -1));
        });
    }
}

bool ApiController::readDownload(QNetworkReply *reply, const char *tag, QByteArray *data)
{
    // A cut-off or truncated transfer is no file, whatever bytes arrived.
    if (wasCutOff(reply) || isTransportFailure(reply)) {
        m_downloadTooLarge = reply->property(kOversizeProperty).toBool();
        // The transfer time-out is one of silence: an abort by it, not by the size cap, is a stall.
        m_downloadStalled = !m_downloadTooLarge && (reply->error() == QNetworkReply::OperationCanceledError ||
                                                    reply->error() == QNetworkReply::TimeoutError);
        if (m_downloadStalled)
            qCWarning(lcCloud).noquote() << tagged(tag) << "Download stalled: nothing received for"
                                         << Timing::scaled(m_limits.stallTimeoutMs) << "ms";
        else if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << tagged(tag) << "Network error:" << m_redactor.text(reply->errorString());
        emit networkError();
        return false;
    }
    *data = reply->readAll();
    switch (ReplyClassifier::classifyDownload(httpStatus(reply), *data)) {
    case ReplyClassifier::Outcome::Success:
        return true;
    case ReplyClassifier::Outcome::NetworkError:
        if (m_verboseLogging)
            qCDebug(lcCloud).noquote() << tagged(tag) << "Empty download.";
        emit networkError();
        return false;
    default:
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << tagged(tag) << "Download refused, HTTP status" << httpStatus(reply);
        emit serverError();
        return false;
    }
}

// ---- Setters ---------------------------------------------------------------------------------

void ApiController::setDeviceInfoValues(QString serialNumber, QString softwareVersion)
{
    m_serialNumber = std::move(serialNumber);
    m_softwareVersion = std::move(softwareVersion);
}

void ApiController::setComplainData(QJsonObject data, QJsonArray uploadedFilepaths)
{
    m_complainData = std::move(data);
    m_uploadedFilepaths = std::move(uploadedFilepaths);
}

void ApiController::setDatabaseToUpload(QJsonArray dbRecords)
{
    m_dbRecords = std::move(dbRecords);
}

// ---- Versions and packages -------------------------------------------------------------------

void ApiController::requestVersion()
{
    sendCloudGet(VersionManager, &ApiController::versionReceived,
                 QStringLiteral("/release/software-version") + CloudQuery::productSuffix(m_deviceType),
                 CloudQuery::productQuery(m_deviceType, m_platform, m_develStage), "requestVersion");
}

void ApiController::versionReceived(QNetworkReply *reply)
{
    const ReplyClassifier::Result r = classifyCloudReply(reply, ReplyClassifier::Endpoint::Version, "versionReceived");
    reply->deleteLater();
    if (r.outcome != ReplyClassifier::Outcome::Success)
        return;
    m_latestVersion = ReplyClassifier::stringMember(r.object, QStringLiteral("version"));
    const QJsonDocument features =
        QJsonDocument::fromJson(ReplyClassifier::stringMember(r.object, QStringLiteral("newFeaturesJson")).toUtf8());
    m_newFeatures = features.isObject() ? ReplyClassifier::stringMember(features.object(), m_languageKey) : QString();
    emit checkVersion(m_latestVersion, m_newFeatures);
}

void ApiController::requestSoftwareUrl()
{
    if (m_verboseLogging)
        qCDebug(lcCloud) << "[API Controller - requestSoftwareUrl] develStage" << m_develStage << "deviceType"
                         << m_deviceType;
    sendCloudGet(SoftwareUrlManager, &ApiController::urlReceived,
                 QStringLiteral("/release/software-package") + CloudQuery::productSuffix(m_deviceType),
                 CloudQuery::productQuery(m_deviceType, m_platform, m_develStage), "requestSoftwareUrl");
}

void ApiController::urlReceived(QNetworkReply *reply)
{
    const ReplyClassifier::Result r = classifyCloudReply(reply, ReplyClassifier::Endpoint::SoftwareUrl, "urlReceived");
    reply->deleteLater();
    if (r.outcome == ReplyClassifier::Outcome::Success) {
        m_packageAddressReply = r.object;
        startDownload(ReplyClassifier::stringMember(r.object, QStringLiteral("url")), &ApiController::packageReceived,
                      "urlReceived");
    }
}

void ApiController::packageReceived(QNetworkReply *reply)
{
    QByteArray data;
    const bool ok = readDownload(reply, "packageReceived", &data);
    reply->deleteLater();
    if (!ok)
        return;
    qCDebug(lcCloud) << "[API Controller - packageReceived] data size: " << data.size();
    qCDebug(lcCloud) << "[API Controller - packageReceived] checksum: " << quint16(qChecksum(QByteArrayView(data)));
    emit softwarePkgAvailable(data);
}

void ApiController::saveSoftwareVersionAWS()
{
    // The record belongs to no job: it runs on the main thread from copies and outlives the object.
    const QString softwareVersion = m_softwareVersion;
    const QString serialNumber = m_serialNumber;
    const QString idToken = m_idToken;
    const bool verbose = m_verboseLogging;
    const QString cloudBaseUrl = m_cloudBaseUrl;
    const int timeoutMs = m_limits.apiTimeoutMs;
    const qint64 maxBytes = m_limits.maxReplyBytes;
    const LogRedactor redactor = m_redactor;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [=]() {
            auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
            const QString timestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            const QUrl url = CloudQuery::endpoint(
                cloudBaseUrl, QStringLiteral("/release/save-software-version-records-companion-app"),
                CloudQuery::saveRecordQuery(softwareVersion, serialNumber, timestamp));
            QNetworkRequest request(url);
            request.setRawHeader("Authorization", idToken.toUtf8());
            request.setTransferTimeout(Timing::scaled(timeoutMs));
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
            QNetworkReply *reply = manager->get(request);
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                             [reply, maxBytes](qint64 received, qint64) {
                                 if (received > maxBytes)
                                     reply->abort();
                             });
            QObject::connect(reply, &QNetworkReply::finished, manager, [=]() {
                if (verbose) {
                    if (reply->error() != QNetworkReply::NoError)
                        qCWarning(lcCloud).noquote() << "[API Controller - saveSoftwareVersionAWS] Error:"
                                                     << redactor.text(reply->errorString());
                    else
                        qCDebug(lcCloud).noquote()
                            << "[API Controller - saveSoftwareVersionAWS] Success: " << redactor.body(reply->readAll());
                }
                reply->deleteLater();
                manager->deleteLater();
            });
        },
        Qt::QueuedConnection);
}

// ---- Translation database --------------------------------------------------------------------

void ApiController::requestLanguageValidation()
{
    sendCloudGet(TranslationManager, &ApiController::languageValidationReceived,
                 QStringLiteral("/release/language-validation-companion-app"),
                 CloudQuery::languageQuery(m_develStage, QCoreApplication::applicationVersion()),
                 "requestLanguageValidation");
}

void ApiController::languageValidationReceived(QNetworkReply *reply)
{
    const ReplyClassifier::Result r =
        classifyCloudReply(reply, ReplyClassifier::Endpoint::LanguageValidation, "languageValidationReceived");
    reply->deleteLater();
    if (r.outcome != ReplyClassifier::Outcome::Success)
        return;
    m_latestVersion = ReplyClassifier::stringMember(r.object, QStringLiteral("languageVersion"));
    emit checkLanguageVersion(m_latestVersion);
    emit languageValidationAvailable(r.object);
}

void ApiController::requestLanguageUrl()
{
    sendCloudGet(TranslationManager, &ApiController::languageUrlReceived,
                 QStringLiteral("/release/language-database-companion-app"),
                 CloudQuery::languageQuery(m_develStage, QCoreApplication::applicationVersion()), "requestLanguageUrl");
}

void ApiController::languageUrlReceived(QNetworkReply *reply)
{
    const ReplyClassifier::Result r =
        classifyCloudReply(reply, ReplyClassifier::Endpoint::LanguageUrl, "languageUrlReceived");
    reply->deleteLater();
    if (r.outcome == ReplyClassifier::Outcome::Success)
        startDownload(ReplyClassifier::stringMember(r.object, QStringLiteral("url")), &ApiController::databaseReceived,
                      "languageUrlReceived");
}

void ApiController::databaseReceived(QNetworkReply *reply)
{
    QByteArray data;
    const bool ok = readDownload(reply, "databaseReceived", &data);
    reply->deleteLater();
    if (ok)
        emit languageDatabaseAvailable(data);
}

// ---- Measurement upload ----------------------------------------------------------------------

void ApiController::uploadPatientDbToAWS()
{
    QNetworkAccessManager *manager =
        newManager(MeasurementUploadManager, &ApiController::uploadPatientDbResponseReceived);
    const QUrl url = CloudQuery::endpoint(m_cloudBaseUrl, QStringLiteral("/release/upload-companion-app-results"));
    QNetworkRequest request = cloudRequest(url);
    request.setTransferTimeout(Timing::scaled(m_limits.transferTimeoutMs));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << "[API Controller - uploadPatientDbToAWS] POST" << m_redactor.url(url)
                                   << m_dbRecords.size() << "records";
    watchSize(manager->post(request, QJsonDocument(m_dbRecords).toJson(QJsonDocument::Compact)),
              m_limits.maxReplyBytes);
}

void ApiController::uploadPatientDbResponseReceived(QNetworkReply *reply)
{
    const int status = httpStatus(reply);
    const bool failed = reply->error() != QNetworkReply::NoError || wasCutOff(reply);
    const QByteArray body = failed ? QByteArray() : reply->readAll();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    switch (ReplyClassifier::classifyUpload(failed, status, body)) {
    case ReplyClassifier::Outcome::Success:
        emit uploadPatientDbFinished();
        return;
    case ReplyClassifier::Outcome::NetworkError:
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << "[API Controller - uploadPatientDbResponseReceived] Network error:"
                                         << m_redactor.text(errorText);
        emit networkError();
        return;
    default: {
        if (m_verboseLogging) {
            const QJsonObject o = QJsonDocument::fromJson(body).object();
            const QString code = o.contains(QStringLiteral("statusCode"))
                                     ? QString::number(o.value(QStringLiteral("statusCode")).toInt())
                                     : QString::number(status);
            qCWarning(lcCloud).noquote() << "[API Controller - uploadPatientDbResponseReceived] Refused:" << code
                                         << m_redactor.text(
                                                ReplyClassifier::stringMember(o, QStringLiteral("errorMessage")));
        }
        emit serverError();
        return;
    }
    }
}

// ---- Task-tracker tickets --------------------------------------------------------------------

void ApiController::obtainWrikeToken()
{
    sendCloudGet(TrackerTokenManager, &ApiController::wrikeTokenReceived,
                 QStringLiteral("/release/technical-support-companion-app"), {}, "obtainWrikeToken");
}

void ApiController::wrikeTokenReceived(QNetworkReply *reply)
{
    // The reply carries the tracker token: never written out, verbose or not.
    const ReplyClassifier::Result r =
        classifyCloudReply(reply, ReplyClassifier::Endpoint::TrackerToken, "wrikeTokenReceived");
    reply->deleteLater();
    if (r.outcome != ReplyClassifier::Outcome::Success)
        return;
    m_wrikeToken = ReplyClassifier::stringMember(r.object, QStringLiteral("access_token"));
    m_redactor.addSecret(m_wrikeToken);
    const QJsonValue fields = r.object.value(QStringLiteral("custom_fields"));
    if (!fields.isObject()) {
        if (m_verboseLogging)
            qCDebug(lcCloud) << "[API Controller - wrikeTokenReceived] No field configuration.";
        emit serverError();
        return;
    }
    m_wrikeCustomFields = fields.toObject();
    m_fieldIds = TicketBuilder::fieldIds(m_wrikeCustomFields);
    if (m_lookUpSince.isValid())
        lookUpTicket(QString());
    else
        uploadComplainToWrike();
}

void ApiController::setTicketKey(const QString &key, const QDateTime &lookUpSince)
{
    m_ticketKey = key;
    m_lookUpSince = key.isEmpty() ? QDateTime() : lookUpSince;
    m_lookUpPages = 0;
}

QString ApiController::trackerFolderId(const char *tag)
{
    const QString folderId = ReplyClassifier::stringMember(m_wrikeCustomFields, QStringLiteral("wrike_id"));
    if (folderId.isEmpty()) {
        qCWarning(lcCloud).noquote() << tagged(tag) << "ERROR: wrike_id is empty!";
        emit serverError();
        return QString();
    }
    if (!CloudQuery::isUsableId(folderId)) {
        qCWarning(lcCloud).noquote() << tagged(tag) << "ERROR: wrike_id is not a folder id!";
        emit serverError();
        return QString();
    }
    return folderId;
}

void ApiController::lookUpTicket(const QString &pageToken)
{
    const QString folderId = trackerFolderId("lookUpTicket");
    if (folderId.isEmpty())
        return;
    QNetworkAccessManager *manager = newManager(TrackerUploadManager, &ApiController::ticketLookUpReceived);
    const QUrl url = CloudQuery::endpoint(
        m_trackerBaseUrl, QStringLiteral("/folders/") + CloudQuery::pathSegment(folderId) + QStringLiteral("/tasks"),
        CloudQuery::taskSearchQuery(m_lookUpSince, pageToken));
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << "[API Controller - lookUpTicket] GET" << m_redactor.url(url);
    watchSize(manager->get(trackerRequest(url, m_limits.apiTimeoutMs)), m_limits.maxReplyBytes);
}

void ApiController::ticketLookUpReceived(QNetworkReply *reply)
{
    // A bound on the pages, should the tracker hand out tokens without end.
    static constexpr int MaxPages = 50;
    const bool failed = wasCutOff(reply) || isTransportFailure(reply);
    const QByteArray body = failed ? QByteArray() : reply->readAll();
    reply->deleteLater();
    if (failed) {
        qCWarning(lcCloud) << "[API Controller - ticketLookUpReceived] Network error.";
        emit networkError();
        return;
    }
    QString taskId;
    QString nextPage;
    // The key alone is looked for: the tracker may write the description's markup its own way.
    if (ReplyClassifier::findTicket(body, m_ticketKey, &taskId, &nextPage) != ReplyClassifier::Outcome::Success) {
        qCWarning(lcCloud).noquote() << "[API Controller - ticketLookUpReceived] Unreadable task list:"
                                     << m_redactor.body(body.left(200));
        emit serverError();
        return;
    }
    if (!taskId.isEmpty()) {
        // The earlier sending arrived: that task is the request's ticket.
        qCInfo(lcCloud) << "[API Controller - ticketLookUpReceived] The request's task exists already.";
        m_wrikeTaskId = taskId;
        emit uploadTaskToWrikeFinished();
        return;
    }
    if (!nextPage.isEmpty() && ++m_lookUpPages < MaxPages) {
        lookUpTicket(nextPage);
        return;
    }
    if (!nextPage.isEmpty()) {
        qCWarning(lcCloud) << "[API Controller - ticketLookUpReceived] Too many pages of tasks.";
        emit serverError();
        return;
    }
    uploadComplainToWrike();
}

void ApiController::uploadComplainToWrike()
{
    const QByteArray task =
        QJsonDocument(TicketBuilder::task(m_complainData, m_fieldIds, m_ticketKey)).toJson(QJsonDocument::Compact);
    const QString folderId = trackerFolderId("uploadComplainToWrike");
    if (folderId.isEmpty())
        return;
    QNetworkAccessManager *manager = newManager(TrackerUploadManager, &ApiController::wrikeUploadResponse);
    const QUrl url = CloudQuery::endpoint(
        m_trackerBaseUrl, QStringLiteral("/folders/") + CloudQuery::pathSegment(folderId) + QStringLiteral("/tasks"));
    QNetworkRequest request = trackerRequest(url, m_limits.apiTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << "[API Controller - uploadComplainToWrike] POST" << m_redactor.url(url);
    watchSize(manager->post(request, task), m_limits.maxReplyBytes);
    if (m_taskPosted)
        m_taskPosted();
}

void ApiController::wrikeUploadResponse(QNetworkReply *reply)
{
    // No answer, or one cut short: the tracker may have created the task all the same.
    const bool cutOff = wasCutOff(reply) || isTransportFailure(reply);
    const QByteArray body = cutOff ? QByteArray() : reply->readAll();
    reply->deleteLater();
    if (cutOff) {
        if (m_verboseLogging)
            qCWarning(lcCloud) << "[API Controller - wrikeUploadResponse] Network error.";
        emit networkError();
        return;
    }
    QString taskId;
    if (ReplyClassifier::classifyTask(body, &taskId) != ReplyClassifier::Outcome::Success) {
        if (m_verboseLogging)
            qCWarning(lcCloud).noquote() << "[API Controller - wrikeUploadResponse] Task not created:"
                                         << m_redactor.body(body);
        emit serverError();
        return;
    }
    m_wrikeTaskId = taskId;
    if (m_verboseLogging)
        qCDebug(lcCloud) << "[API Controller - wrikeUploadResponse] Task created.";
    emit uploadTaskToWrikeFinished();
}

void ApiController::uploadAttachmentsToWrikeTask()
{
    m_attachmentPaths = TicketBuilder::attachmentPaths(m_uploadedFilepaths);
    m_attachmentIndex = 0;
    if (m_attachmentPaths.isEmpty()) {
        // Nothing to send still ends the job, or the owner would wait for it forever.
        qCDebug(lcCloud) << "[API Controller] No attachments to upload.";
        emit uploadAttachmentToWrikeFinished();
        return;
    }
    uploadSingleAttachmentToWrikeTask(m_attachmentPaths.first());
}

void ApiController::uploadSingleAttachmentToWrikeTask(QString filePath)
{
    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcCloud).noquote()
            << "[API Controller - uploadSingleAttachmentToWrikeTask] ERROR: Could not open file:" << filePath
            << "- Reason:" << file->errorString();
        delete file;
        ++m_attachmentIndex;
        finishOrNextAttachment();
        return;
    }
    QNetworkAccessManager *manager = newManager(TrackerUploadManager, &ApiController::uploadAttachmentWrikeResponse);
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setRawHeader("Content-Disposition", TicketBuilder::contentDisposition(QFileInfo(filePath).fileName()));
    part.setBodyDevice(file);
    file->setParent(multiPart);
    multiPart->append(part);

    const QUrl url =
        CloudQuery::endpoint(m_trackerBaseUrl, QStringLiteral("/tasks/") + CloudQuery::pathSegment(m_wrikeTaskId) +
                                                   QStringLiteral("/attachments"));
    if (m_verboseLogging)
        qCDebug(lcCloud).noquote() << "[API Controller - uploadSingleAttachmentToWrikeTask] POST" << m_redactor.url(url)
                                   << filePath;
    QNetworkReply *reply = manager->post(trackerRequest(url, m_limits.transferTimeoutMs), multiPart);
    multiPart->setParent(reply); // the body and its file live until the reply is released
    watchSize(reply, m_limits.maxReplyBytes);
}

void ApiController::uploadAttachmentWrikeResponse(QNetworkReply *reply)
{
    const bool cutOff = wasCutOff(reply);
    const QByteArray body = cutOff ? QByteArray() : reply->readAll();
    reply->deleteLater();
    if (cutOff) {
        qCWarning(lcCloud) << "[API Controller] Upload failed; stopping sequence.";
        emit networkError();
        return;
    }
    if (!ReplyClassifier::isAttachmentAccepted(body)) {
        qCWarning(lcCloud) << "[API Controller] Upload failed; stopping sequence.";
        emit serverError();
        return;
    }
    ++m_attachmentIndex;
    finishOrNextAttachment();
}

void ApiController::finishOrNextAttachment()
{
    if (m_attachmentIndex < m_attachmentPaths.size()) {
        qCDebug(lcCloud) << "[API Controller] NEXT";
        uploadSingleAttachmentToWrikeTask(m_attachmentPaths.at(m_attachmentIndex));
        return;
    }
    qCDebug(lcCloud) << "[API Controller] All attachments uploaded!";
    emit uploadAttachmentToWrikeFinished();
}
