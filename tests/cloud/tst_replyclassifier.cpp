/*
 * Feeds literal reply bodies to ReplyClassifier and checks which Outcome comes back, since that
 * value tells a network problem, a refusal, an expired login and a success apart. JSON replies go
 * through classify(), which also needs the endpoint because success and expiry keys differ between
 * endpoints. Authentication, downloads, uploads, task creation and attachments each have their own
 * function with their own rules. Most tables start from an accepted reply and then spoil one
 * condition per row, so a failing row name points at the rule that changed.
 */
#include "ReplyClassifier.h"

#include <QtTest>

using Outcome = ReplyClassifier::Outcome;
using Endpoint = ReplyClassifier::Endpoint;

// Registers the enums with Qt's meta-type system, which the test data columns use to store them.
// The macro belongs at global scope, with the full type name.
Q_DECLARE_METATYPE(ReplyClassifier::Outcome)
Q_DECLARE_METATYPE(ReplyClassifier::Endpoint)

class TstReplyClassifier : public QObject
{
    Q_OBJECT

private slots:
    // One table: reply bodies x reply slot. The two spellings of the expiry key belong to
    // different endpoints; the other spelling falls through to serverError.
    void classification_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");

        // One entry per endpoint: the prefix for its row names, the enum value, and a body holding
        // the key that endpoint accepts. The trailing underscore is needed because "slots" is a Qt
        // keyword macro.
        const struct
        {
            const char *name;
            Endpoint endpoint;
            const char *success;
        } slots_[] = {{"version", Endpoint::Version, "{\"version\":\"8.2.0\"}"},
                      {"url", Endpoint::SoftwareUrl, "{\"url\":\"https://x/p\"}"},
                      {"languageUrl", Endpoint::LanguageUrl, "{\"url\":\"https://x/d\"}"},
                      {"validation", Endpoint::LanguageValidation, "{\"languageVersion\":\"2.4\"}"},
                      {"trackerToken", Endpoint::TrackerToken, "{\"access_token\":\"t\"}"}};

        for (const auto &s : slots_) {
            // Validation and tracker token match neither flag, so both spellings of the message
            // key are expected to give ServerError there.
            const bool lowerExpires = s.endpoint == Endpoint::Version;
            const bool upperExpires = s.endpoint == Endpoint::SoftwareUrl || s.endpoint == Endpoint::LanguageUrl;
            // Builds row names such as "version/empty". Taking the body as QByteArray lets the
            // calls below pass plain literals. Five endpoints times eleven calls give 55 rows.
            auto row = [&](const char *what, const QByteArray &body, Outcome o) {
                QTest::addRow("%s/%s", s.name, what) << s.endpoint << body << o;
            };
            // NetworkError means that nothing usable arrived: no bytes, or text that is neither
            // JSON nor markup.
            row("empty", QByteArray(), Outcome::NetworkError);
            row("not json", "not json", Outcome::NetworkError);
            // A gateway's page in place of the reply: the service answered, and refused.
            row("html page", "\r\n <!DOCTYPE html><html><body>502 Bad Gateway</body></html>", Outcome::ServerError);
            // An XML document counts as an answer just like the HTML page above, whose leading
            // line break and space must not hide the markup.
            row("xml refusal", "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code></Error>", Outcome::ServerError);
            // Valid JSON of the wrong shape is still an answer from the service, hence ServerError
            // and not NetworkError.
            row("array", "[]", Outcome::ServerError);
            row("empty object", "{}", Outcome::ServerError);
            row("success", s.success, Outcome::Success);
            // For example, "version/message" expects Reauthenticate, but "url/message" expects
            // ServerError, because the url endpoint only knows the capitalised key.
            row("message", "{\"message\":\"Unauthorized\"}",
                lowerExpires ? Outcome::Reauthenticate : Outcome::ServerError);
            row("Message", "{\"Message\":\"User is not authorized\"}",
                upperExpires ? Outcome::Reauthenticate : Outcome::ServerError);
            row("errorMessage", "{\"errorType\":\"E\",\"errorMessage\":\"bad\"}", Outcome::ServerError);
            // A status of 200 inside the body proves nothing here; without the endpoint's own key
            // the reply is refused.
            row("other", "{\"statusCode\":200}", Outcome::ServerError);
        }
        // The success key is looked at before the expiry key.
        QTest::newRow("version and message")
            << Endpoint::Version << QByteArray("{\"version\":\"1\",\"message\":\"x\"}") << Outcome::Success;
        QTest::newRow("tracker error") << Endpoint::TrackerToken
                                       << QByteArray("{\"error\":\"invalid\",\"error_description\":\"d\"}")
                                       << Outcome::ServerError;
    }

    void classification()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QCOMPARE(ReplyClassifier::classify(body, endpoint).outcome, outcome);
    }

    void errorMembersAreKept()
    {
        // The error texts travel in the same result as the outcome, so a caller can report them
        // without parsing the body again.
        const auto r =
            ReplyClassifier::classify("{\"errorType\":\"Forbidden\",\"errorMessage\":\"no\"}", Endpoint::SoftwareUrl);
        QCOMPARE(r.errorType, QStringLiteral("Forbidden"));
        QCOMPARE(r.errorMessage, QStringLiteral("no"));
    }

    void authentication_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("token");
        // Success takes both a numeric statusCode of 200 and a non-empty string IdToken. The rows
        // below break one of these at a time.
        QTest::newRow("ok") << QByteArray("{\"statusCode\":200,\"IdToken\":\"abc\"}") << Outcome::Success << "abc";
        QTest::newRow("empty token") << QByteArray("{\"statusCode\":200,\"IdToken\":\"\"}") << Outcome::ServerError
                                     << "";
        QTest::newRow("token not a string")
            << QByteArray("{\"statusCode\":200,\"IdToken\":5}") << Outcome::ServerError << "";
        QTest::newRow("no token") << QByteArray("{\"statusCode\":200}") << Outcome::ServerError << "";
        QTest::newRow("401") << QByteArray("{\"statusCode\":401,\"errorMessage\":\"wrong\"}") << Outcome::ServerError
                             << "";
        // The status is not converted from text: "200" in quotes does not count as 200.
        QTest::newRow("status as text") << QByteArray("{\"statusCode\":\"200\",\"IdToken\":\"abc\"}")
                                        << Outcome::ServerError << "";
        QTest::newRow("no status") << QByteArray("{\"IdToken\":\"abc\"}") << Outcome::ServerError << "";
        QTest::newRow("array") << QByteArray("[]") << Outcome::ServerError << "";
        QTest::newRow("empty object") << QByteArray("{}") << Outcome::ServerError << "";
        QTest::newRow("empty body") << QByteArray() << Outcome::NetworkError << "";
        // Unlike classify(), which takes an HTML page for a server's refusal, classifyAuth()
        // reports it as NetworkError, like an empty body.
        QTest::newRow("html") << QByteArray("<html>502</html>") << Outcome::NetworkError << "";
    }

    void authentication()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QFETCH(QString, token);
        const auto a = ReplyClassifier::classifyAuth(body);
        QCOMPARE(a.outcome, outcome);
        // The token only has meaning together with Success; the empty strings in the other rows
        // just fill the column.
        if (outcome == Outcome::Success)
            QCOMPARE(a.token, token);
    }

    void download_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        // The length is given explicitly because the content is binary: two control bytes plus
        // "pkg" make 5.
        QTest::newRow("file") << 200 << QByteArray("\x01\x02pkg", 5) << Outcome::Success;
        QTest::newRow("text file") << 200 << QByteArray("hello") << Outcome::Success;
        // The body can overrule the status: an XML document is taken as a refusal even under 200,
        // so it is not stored as the downloaded file.
        QTest::newRow("xml refusal") << 200 << QByteArray("<?xml version=\"1.0\"?><Error/>") << Outcome::ServerError;
        QTest::newRow("xml refusal 403") << 403 << QByteArray("<?xml version=\"1.0\"?><Error/>")
                                         << Outcome::ServerError;
        // No bytes under status 200 is a failed transfer, not a valid empty file.
        QTest::newRow("empty") << 200 << QByteArray() << Outcome::NetworkError;
        QTest::newRow("error page") << 404 << QByteArray("Not Found") << Outcome::ServerError;
        // A status of 0 stands for a reply without one. It is not held against the data, whereas
        // 404 above is.
        QTest::newRow("no status") << 0 << QByteArray("bytes") << Outcome::Success;
    }

    void download()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QCOMPARE(ReplyClassifier::classifyDownload(status, body), outcome);
    }

    // The transport status must be 200, the body's status member (when present) 201.
    void upload_data()
    {
        QTest::addColumn<bool>("networkFailed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        // An empty or non-JSON body has no status member to contradict the transport status, so
        // 200 alone is enough.
        QTest::newRow("200 empty") << false << 200 << QByteArray() << Outcome::Success;
        QTest::newRow("200 not json") << false << 200 << QByteArray("ok") << Outcome::Success;
        QTest::newRow("200 statusCode 201") << false << 200 << QByteArray("{\"statusCode\":201}") << Outcome::Success;
        // The two numbers are not interchangeable: 200 in the body is refused here, and 201 as
        // transport status is refused in the next row.
        QTest::newRow("200 statusCode 200")
            << false << 200 << QByteArray("{\"statusCode\":200}") << Outcome::ServerError;
        QTest::newRow("201") << false << 201 << QByteArray("{\"statusCode\":201}") << Outcome::ServerError;
        // An errorMessage outweighs two correct status numbers.
        QTest::newRow("200 errorMessage")
            << false << 200 << QByteArray("{\"statusCode\":201,\"errorMessage\":\"x\"}") << Outcome::ServerError;
        // The failure flag is decisive: the result is NetworkError even though a status of 500 is
        // passed along.
        QTest::newRow("network") << true << 500 << QByteArray() << Outcome::NetworkError;
    }

    void upload()
    {
        QFETCH(bool, networkFailed);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QCOMPARE(ReplyClassifier::classifyUpload(networkFailed, status, body), outcome);
    }

    void task_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("id");
        // A created task needs a data array whose first element is an object with a usable string
        // id. The rows below each miss one step of that chain.
        QTest::newRow("ok") << QByteArray("{\"data\":[{\"id\":\"IEAB\"}]}") << true << "IEAB";
        QTest::newRow("empty data") << QByteArray("{\"data\":[]}") << false << "";
        QTest::newRow("data not array") << QByteArray("{\"data\":{\"id\":\"x\"}}") << false << "";
        QTest::newRow("first not object") << QByteArray("{\"data\":[\"x\"]}") << false << "";
        QTest::newRow("no id") << QByteArray("{\"data\":[{\"title\":\"t\"}]}") << false << "";
        QTest::newRow("empty id") << QByteArray("{\"data\":[{\"id\":\"\"}]}") << false << "";
        // The id has to be usable as a path segment later, so ".." is refused although it is a
        // non-empty string.
        QTest::newRow("dot id") << QByteArray("{\"data\":[{\"id\":\"..\"}]}") << false << "";
        QTest::newRow("not json") << QByteArray("nope") << false << "";
        QTest::newRow("array") << QByteArray("[]") << false << "";
    }

    void task()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, created);
        QFETCH(QString, id);
        QString taskId;
        // Only success or failure is compared; which failure outcome is returned is left open. The
        // id is written through the pointer and read back only after a success.
        QCOMPARE(ReplyClassifier::classifyTask(body, &taskId) == Outcome::Success, created);
        if (created)
            QCOMPARE(taskId, id);
    }

    void attachment()
    {
        // The answer is a plain yes or no: data must hold an object, so an empty array, a bare
        // number, an error reply and unparsable text all count as not accepted.
        QVERIFY(ReplyClassifier::isAttachmentAccepted("{\"data\":[{\"id\":\"A1\"}]}"));
        QVERIFY(!ReplyClassifier::isAttachmentAccepted("{\"data\":[]}"));
        QVERIFY(!ReplyClassifier::isAttachmentAccepted("{\"data\":[1]}"));
        QVERIFY(!ReplyClassifier::isAttachmentAccepted("{\"errorDescription\":\"x\"}"));
        QVERIFY(!ReplyClassifier::isAttachmentAccepted("not json"));
    }
};

QTEST_GUILESS_MAIN(TstReplyClassifier)
#include "tst_replyclassifier.moc"
