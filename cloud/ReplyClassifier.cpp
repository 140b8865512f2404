/*
 * Turns replies of the cloud service and the task tracker into outcomes the job can act on. The
 * replies listed in Endpoint share classify(), which takes its key names from successKey() and
 * expiryKey(); authentication, downloads, uploads and tracker tasks each have rules of their own.
 * No state is kept between calls. stringMember() makes absent and wrongly typed members alike read
 * as empty, and the callers build on that.
 */
#include "ReplyClassifier.h"

#include "CloudQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

// The presence of this key is enough for classify() to report Success; its value is not examined
// there.
QString ReplyClassifier::successKey(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Version:
        return QStringLiteral("version");
    case Endpoint::SoftwareUrl:
    case Endpoint::LanguageUrl:
        return QStringLiteral("url");
    case Endpoint::LanguageValidation:
        return QStringLiteral("languageVersion");
    case Endpoint::TrackerToken:
        return QStringLiteral("access_token");
    }
    return QString();
}

// An empty result makes classify() skip the expiry test, so LanguageValidation and TrackerToken
// never end in Reauthenticate.
QString ReplyClassifier::expiryKey(Endpoint endpoint)
{
    // The two spellings belong to different services behind the gateway; matched exactly.
    switch (endpoint) {
    case Endpoint::Version:
        return QStringLiteral("message");
    case Endpoint::SoftwareUrl:
    case Endpoint::LanguageUrl:
        return QStringLiteral("Message");
    case Endpoint::LanguageValidation:
    case Endpoint::TrackerToken:
        return QString();
    }
    return QString();
}

QString ReplyClassifier::failureKey(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Version:
    case Endpoint::SoftwareUrl:
    case Endpoint::LanguageUrl:
        return QStringLiteral("errorMessage");
    case Endpoint::TrackerToken:
        return QStringLiteral("error");
    case Endpoint::LanguageValidation:
        return QString();
    }
    return QString();
}

bool ReplyClassifier::isMarkupPage(const QByteArray &body)
{
    // An empty or blank body has no first byte and so is no page.
    const QByteArray start = body.trimmed().left(1);
    return start == "<";
}

QString ReplyClassifier::stringMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString() : QString();
}

ReplyClassifier::Result ReplyClassifier::classify(const QByteArray &body, Endpoint endpoint)
{
    Result r;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isNull()) {
        // A gateway's or proxy's HTML page is an answer, and a refusal: the service is reachable.
        r.outcome = isMarkupPage(body) ? Outcome::ServerError : Outcome::NetworkError;
        return r;
    }
    // An array or an object without members is valid JSON, yet nothing can be looked up in it: the
    // service answered, but unexpectedly.
    if (!doc.isObject() || doc.object().isEmpty()) {
        r.outcome = Outcome::ServerError;
        return r;
    }
    r.object = doc.object();
    // The error texts are filled before the outcome is known, so a caller can find them beside any
    // outcome decided below. The tracker uses other member names than the cloud service.
    if (endpoint == Endpoint::TrackerToken) {
        r.errorType = stringMember(r.object, QStringLiteral("error"));
        r.errorMessage = stringMember(r.object, QStringLiteral("error_description"));
    } else {
        r.errorType = stringMember(r.object, QStringLiteral("errorType"));
        r.errorMessage = stringMember(r.object, QStringLiteral("errorMessage"));
    }
    // The success key is tested first: a SoftwareUrl reply with both "url" and "Message" is
    // Success, one with "Message" alone is Reauthenticate.
    const QString expiry = expiryKey(endpoint);
    if (r.object.contains(successKey(endpoint)))
        r.outcome = Outcome::Success;
    else if (!expiry.isEmpty() && r.object.contains(expiry))
        r.outcome = Outcome::Reauthenticate;
    else
        r.outcome = Outcome::ServerError; // the failure key and anything else alike
    return r;
}

ReplyClassifier::Auth ReplyClassifier::classifyAuth(const QByteArray &body)
{
    Auth a;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Unlike in classify(), a markup page is not told apart here: any body that does not parse is
    // NetworkError.
    if (doc.isNull()) {
        a.outcome = Outcome::NetworkError;
        return a;
    }
    if (!doc.isObject() || doc.object().isEmpty()) {
        a.outcome = Outcome::ServerError;
        return a;
    }
    const QJsonObject o = doc.object();
    a.errorType = stringMember(o, QStringLiteral("errorType"));
    a.errorMessage = stringMember(o, QStringLiteral("errorMessage"));
    a.outcome = Outcome::ServerError;
    // toInt(0) gives 0 for a value that is not a number, so a "statusCode" sent as the string
    // "200" is refused.
    if (o.contains(QStringLiteral("statusCode")) && o.value(QStringLiteral("statusCode")).toInt(0) == 200 &&
        o.contains(QStringLiteral("IdToken"))) {
        a.token = stringMember(o, QStringLiteral("IdToken"));
        // An "IdToken" that is empty or not a string leaves the outcome at ServerError, which
        // keeps Success tied to a usable token.
        if (!a.token.isEmpty())
            a.outcome = Outcome::Success;
    }
    return a;
}

ReplyClassifier::Outcome ReplyClassifier::classifyDownload(int httpStatus, const QByteArray &body)
{
    // Status 0 passes, so that the body alone decides. 404 ends here, while 206 goes on to the
    // body checks.
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299))
        return Outcome::ServerError;
    if (body.isEmpty())
        return Outcome::NetworkError;
    // Compared at the very first byte, without skipping blanks as isMarkupPage() does.
    if (body.startsWith("<?xml"))
        return Outcome::ServerError;
    return Outcome::Success;
}

ReplyClassifier::Outcome ReplyClassifier::classifyUpload(bool networkFailed, int httpStatus, const QByteArray &body)
{
    if (networkFailed)
        return Outcome::NetworkError;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that is no JSON object counts as an empty one, so HTTP 200 with an empty body is
    // Success.
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    const bool statusOk =
        !o.contains(QStringLiteral("statusCode")) || o.value(QStringLiteral("statusCode")).toInt(0) == 201;
    // Two different codes are expected: 200 from the transport and, when the body carries a code,
    // 201 in it.
    if (httpStatus == 200 && statusOk && !o.contains(QStringLiteral("errorMessage")))
        return Outcome::Success;
    return Outcome::ServerError;
}

ReplyClassifier::Outcome ReplyClassifier::classifyTask(const QByteArray &body, QString *taskId)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return Outcome::ServerError;
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
    if (!data.isArray() || data.toArray().isEmpty() || !data.toArray().first().isObject())
        return Outcome::ServerError;
    const QJsonObject task = data.toArray().first().toObject();
    if (!task.contains(QStringLiteral("id")))
        return Outcome::ServerError;
    const QString id = stringMember(task, QStringLiteral("id"));
    if (!CloudQuery::isUsableId(id))
        return Outcome::ServerError; // it goes into the attachment path
    // Written on success only; after a refusal the caller's string is unchanged. A null pointer
    // asks for the check alone.
    if (taskId)
        *taskId = id;
    return Outcome::Success;
}

ReplyClassifier::Outcome ReplyClassifier::findTicket(const QByteArray &body, const QString &needle, QString *taskId,
                                                     QString *nextPageToken)
{
    // Both results are cleared first, so nothing from an earlier page survives a failure. Neither
    // pointer may be null.
    taskId->clear();
    nextPageToken->clear();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject() || !doc.object().value(QStringLiteral("data")).isArray())
        return Outcome::ServerError;
    for (const QJsonValue &v : doc.object().value(QStringLiteral("data")).toArray()) {
        const QJsonObject task = v.toObject();
        // An empty needle must match nothing: contains() is true for an empty string and would
        // pick the first task with a usable id.
        const QString id = stringMember(task, QStringLiteral("id"));
        // The id goes into the attachment path.
        if (CloudQuery::isUsableId(id) && !needle.isEmpty() &&
            stringMember(task, QStringLiteral("description")).contains(needle)) {
            *taskId = id;
            // The page token stays empty on a match. A caller going through the pages continues
            // only while no id was found and a token was given.
            return Outcome::Success;
        }
    }
    *nextPageToken = stringMember(doc.object(), QStringLiteral("nextPageToken"));
    return Outcome::Success;
}

bool ReplyClassifier::isAttachmentAccepted(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return false;
    // Only the first entry is looked at, and it is enough that it is an object.
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
    return data.isArray() && !data.toArray().isEmpty() && data.toArray().first().isObject();
}
