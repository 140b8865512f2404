#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What a reply of the cloud service or the task tracker means for the job. Plain functions of the
// body (and, for the upload, of the HTTP status): every body ends in exactly one outcome.
class ReplyClassifier
{
public:
    enum class Outcome {
        NetworkError,  // no usable reply
        ServerError,   // the service answered but refused or answered unexpectedly
        Success,       // the endpoint's success key is present
        Reauthenticate // the token was refused: authenticate again
    };

    // The reply slots that share the classification of JSON replies.
    enum class Endpoint { Version, SoftwareUrl, LanguageUrl, LanguageValidation, TrackerToken };

    struct Result
    {
        Outcome outcome = Outcome::ServerError;
        QJsonObject object; // the reply object when it is one
        QString errorType;
        QString errorMessage;
    };

    static QString successKey(Endpoint endpoint);
    // Empty for endpoints without an expiry key.
    static QString expiryKey(Endpoint endpoint);
    static QString failureKey(Endpoint endpoint);

    // A JSON reply: its success key, the expiry key (Reauthenticate), anything else ServerError. A
    // body that is no JSON is NetworkError, unless it is an HTML or XML page (ServerError).
    static Result classify(const QByteArray &body, Endpoint endpoint);
    // The body begins, after blanks, with "<".
    static bool isMarkupPage(const QByteArray &body);

    // Authentication reply: Success carries a non-empty token in `token`.
    struct Auth
    {
        Outcome outcome = Outcome::ServerError;
        QString token;
        QString errorType;
        QString errorMessage;
    };
    static Auth classifyAuth(const QByteArray &body);

    // A downloaded file: an HTTP error status (the storage's error page is no file) or the
    // storage's "<?xml" refusal is ServerError, an empty body NetworkError. Status 0: none known.
    static Outcome classifyDownload(int httpStatus, const QByteArray &body);

    // The measurement upload: the transport must report no error and status 200, the body's
    // "statusCode" (when present) must be 201, and no "errorMessage" may be present.
    static Outcome classifyUpload(bool networkFailed, int httpStatus, const QByteArray &body);

    // The tracker's task reply: Success carries the id of the created task.
    static Outcome classifyTask(const QByteArray &body, QString *taskId);
    // The tracker's attachment reply.
    static bool isAttachmentAccepted(const QByteArray &body);
    // A page of the tracker's task list ({"data": [{"id", "description"}, ...], "nextPageToken"}):
    // Success when it is one; `taskId` is then the first task whose description holds `needle`
    // (empty when none does) and `nextPageToken` the token of the next page (empty on the last).
    static Outcome findTicket(const QByteArray &body, const QString &needle, QString *taskId, QString *nextPageToken);

    // The string value of a member; empty when absent or not a string.
    static QString stringMember(const QJsonObject &object, const QString &key);
};
