/*
 * Drives a support-ticket job from sign-in to its last upload against a local scripted HTTP
 * server, then checks which requests arrived, in what order, and which event ended the job. A test
 * scripts the server's replies and creates its attachment files first, then builds the job through
 * supportJob, starts it and lets the event loop run until it is finished. Replies, expected
 * warnings, limits and the ticket key must be in place before start. The server and the temporary
 * folder are shared members, renewed around every test function and data row, so recorded requests
 * do not carry over.
 */
#include "ApiController.h"
#include "CloudJob.h"
#include "CloudTestFixture.h"
#include "ScriptedHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace CloudTest;
using Reply = ScriptedHttpServer::Reply;

namespace {

// Upper limit in milliseconds for a job to finish. The waiting macro polls, so a passing test goes
// on as soon as the job ends. It must stay well above the 1500 ms delay of the late reply further
// down.
constexpr int kWait = 10000;
const QByteArray kTokenPath = "/release/technical-support-companion-app";
// FOLDER1 here and TASK42 below repeat the ids handed out by kAllFields and by the scripted task
// reply. Change them together, or the job will ask for paths that have no scripted reply.
const QByteArray kTaskPath = "/api/v4/folders/FOLDER1/tasks";
const QByteArray kAttachmentPath = "/api/v4/tasks/TASK42/attachments";

// QJsonObject keeps its keys sorted, whatever order they are written in. Address sorts first and
// State region last, which is where the description checks expect them. Product seller holds
// markup characters on purpose, to show that values are escaped.
QJsonObject form()
{
    return QJsonObject{{"Name", "Ann Lee"},
                       {"Email", "ann@example.org"},
                       {"Company name", "Optics Ltd"},
                       {"Phone number", "+1 555"},
                       {"Address", "1 Main St"},
                       {"City", "Springfield"},
                       {"Postal Code", "12345"},
                       {"State region", "IL"},
                       {"Country", "USA"},
                       {"Product Model", "Zenvara One"},
                       {"Device serial", "K123"},
                       {"Product seller", "<b>&"},
                       {"Issue description", "It beeps"},
                       {"Selected Issues", "Bluetooth<br><br>Battery<br><br>"}};
}

// The fields text is pasted in unquoted, so it must be a complete JSON value in itself, such as an
// object.
QByteArray tokenReply(const QByteArray &fields)
{
    return "{\"access_token\":\"" + TrackerToken + "\",\"custom_fields\":" + fields + "}";
}

// Besides the folder id there are five field ids, hence the five custom fields expected in a full
// ticket. "Product model" is spelled with a small m here and with a capital in the form, and the
// value must still reach CF3.
const QByteArray kAllFields = "{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Country\":\"CF2\","
                              "\"Product model\":\"CF3\",\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}";

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data supplies the rows for the slot
// without that ending, so the two must be renamed together. init and cleanup run around every row.
class TstApiTicket : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> server;
    // Deletes its folder when destroyed, so attachment files stay readable until cleanup.
    std::unique_ptr<QTemporaryDir> files;

    // Gives back the full path, or an empty string if the file cannot be opened. The file object
    // closes on return, which flushes the content before a job reads it.
    QString makeFile(const QString &name, const QByteArray &content)
    {
        const QString path = files->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(content);
        return path;
    }

    // The support job as its owner wires it: with attachments the task's completion starts the
    // uploads and the last upload ends the job; without, the task ends it.
    std::unique_ptr<CloudJob> supportJob(const QJsonArray &attachments, bool verbose = false)
    {
        auto job = std::make_unique<CloudJob>(1, QStringLiteral("Release"), QStringLiteral("EN"));
        job->api()->setVerboseLogging(verbose);
        // Needed with and without attachments: the end of sign-in starts the request for the
        // tracker token.
        job->wire(SIGNAL(authenticationFinished()), SLOT(obtainWrikeToken()));
        const QByteArray text = QJsonDocument(attachments).toJson(QJsonDocument::Compact);
        // An empty list is "[]", 2 bytes, while a single entry with an empty path is already 13
        // bytes: [{"path":""}]. The limit of 11 therefore separates no entries from some entries,
        // not from usable ones, and a list of empty paths takes the upload branch.
        if (text.size() < 11) {
            job->endOn(SIGNAL(uploadTaskToWrikeFinished()));
        } else {
            job->wire(SIGNAL(uploadTaskToWrikeFinished()), SLOT(uploadAttachmentsToWrikeTask()));
            job->endOn(SIGNAL(uploadAttachmentToWrikeFinished()));
        }
        job->api()->setComplainData(form(), attachments);
        return job;
    }

    // Scripts one good reply for every step of a ticket. The single attachment reply also has to
    // serve tickets with several files, as ticketWithAttachments sends two. Pass other fields to
    // change what the token reply says about the folder and the custom fields.
    void scriptTicket(const QByteArray &fields = kAllFields)
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, Reply::json(tokenReply(fields)));
        server->script("POST", kTaskPath, Reply::json("{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}"));
        server->script("POST", kAttachmentPath, Reply::json("{\"kind\":\"attachments\",\"data\":[{\"id\":\"ATT1\"}]}"));
    }

    // Keeps the order of the paths, which is the order in which the tests expect the uploads.
    static QJsonArray pathList(const QStringList &paths)
    {
        QJsonArray a;
        for (const QString &p : paths)
            a.append(QJsonObject{{"path", p}});
        return a;
    }

private slots:
    // The client's debug lines are read for secrets: they are on here.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zv.cloud.debug=true")); }
    void init()
    {
        server = std::make_unique<ScriptedHttpServer>();
        // A failed check returns from init at once, so the site settings are not touched unless
        // the server is listening.
        QVERIFY(server->listen());
        pointSiteAt(*server);
        files = std::make_unique<QTemporaryDir>();
    }

    // Runs after a failed test too. The jobs are local to the test functions, so they are gone
    // before the server and the files are.
    void cleanup()
    {
        server.reset();
        files.reset();
    }

    void ticketWithAttachments()
    {
        scriptTicket();
        // The length is given because the content starts with a zero byte, and without it the
        // array would end there and be empty. The five bytes are 0, 1, l, o and g, so an upload
        // that treated the file as text would show up.
        const QString a = makeFile("device-log.enc", QByteArray("\x00\x01log", 5));
        const QString b = makeFile("photo.jpg", QByteArray(3000, 'j'));
        auto job = supportJob(pathList({a, b}));
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // A is the sign-in, T the tracker token request, W1 the task and W2 an attachment.
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1", "W2", "W2"}));
        // Two files are uploaded but the finished event comes once, after the last of them.
        QCOMPARE(job->events(), QStringList({"authenticationFinished", "uploadTaskToWrikeFinished",
                                             "uploadAttachmentToWrikeFinished"}));

        const auto &r = server->requests();
        // The tracker token comes from the cloud with the cloud's raw token.
        QCOMPARE(r.at(1).method, QByteArray("GET"));
        QCOMPARE(r.at(1).query, QByteArray());
        QCOMPARE(r.at(1).header("Authorization"), Token);

        const auto &task = r.at(2);
        QCOMPARE(task.method, QByteArray("POST"));
        QCOMPARE(task.header("Authorization"), "Bearer " + TrackerToken);
        QCOMPARE(task.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(task.body).object();
        QCOMPARE(body.value("title").toString(),
                 QStringLiteral("Initiate complaint form in servicing app (Throught Companion App)"));
        const QString description = body.value("description").toString();
        // Every form field becomes a bold name, a break, the value and two breaks.
        QVERIFY(description.startsWith(QStringLiteral("<b>Address:</b><br>1 Main St<br><br><b>City:</b>")));
        QVERIFY(description.endsWith(QStringLiteral("<b>State region:</b><br>IL<br><br>")));
        // The form's value <b>& must arrive as &lt;b&gt;&amp;, so that user text cannot be read as
        // markup between the real tags.
        QVERIFY(description.contains(QStringLiteral("<b>Product seller:</b><br>&lt;b&gt;&amp;<br><br>")));
        QCOMPARE(body.value("customFields").toArray().size(), 5);

        const QList<QPair<QString, QByteArray>> expected = {{"device-log.enc", QByteArray("\x00\x01log", 5)},
                                                            {"photo.jpg", QByteArray(3000, 'j')}};
        for (int i = 0; i < 2; ++i) {
            // Requests 0 to 2 are the sign-in, the token and the task, so the uploads are at 3 and
            // 4, in list order.
            const auto &upload = r.at(3 + i);
            QCOMPARE(upload.path, kAttachmentPath);
            QCOMPARE(upload.header("Authorization"), "Bearer " + TrackerToken);
            QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data; boundary="));
            QCOMPARE(upload.parts.size(), 1);
            const auto &part = upload.parts.first();
            // The whole header is compared, so the file name must be the bare name without the
            // temporary folder's path.
            QCOMPARE(part.header("Content-Disposition"),
                     "form-data; name=\"file\"; filename=\"" + expected.at(i).first.toUtf8() + "\"");
            QCOMPARE(part.headers.size(), 1); // no part Content-Type
            QCOMPARE(part.body, expected.at(i).second);
        }
    }

    void ticketWithoutAttachments()
    {
        scriptTicket();
        auto job = supportJob(QJsonArray());
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1"}));
        QCOMPARE(job->events().last(), QStringLiteral("uploadTaskToWrikeFinished"));
    }

    // A custom field whose id the cloud does not supply is left out, not sent blank. Without CF2
    // four entries remain, and CF3 moves up to index 1 with the form's product model as its value.
    void noCountryFieldGivesFourCustomFields()
    {
        scriptTicket("{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Product model\":\"CF3\","
                     "\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}");
        auto job = supportJob(QJsonArray());
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        const QJsonArray fields = QJsonDocument::fromJson(server->requestsTo(kTaskPath).first().body)
                                      .object()
                                      .value("customFields")
                                      .toArray();
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(1).toObject().value("id").toString(), QStringLiteral("CF3"));
        QCOMPARE(fields.at(1).toObject().value("value").toString(), QStringLiteral("Zenvara One"));
    }

    void missingFolderId_data()
    {
        QTest::addColumn<QByteArray>("fields");
        // The explicit QByteArray is needed: Qt Test stores a bare literal as a QString, which
        // would not match the column's type.
        QTest::newRow("empty") << QByteArray("{\"wrike_id\":\"\",\"Company name\":\"CF1\"}");
        QTest::newRow("absent") << QByteArray("{\"Company name\":\"CF1\"}");
    }

    // Without a folder id there is no path to post the task to, so the job must end after the
    // token reply with a server error. An empty id and an absent one are treated alike.
    void missingFolderId()
    {
        QFETCH(QByteArray, fields);
        scriptTicket(fields);
        auto job = supportJob(QJsonArray());
        // Must be registered before the job starts. It matches the text exactly, and the test also
        // fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "[API Controller - uploadComplainToWrike] ERROR: wrike_id is empty!");
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "T"}));
        QCOMPARE(job->events().last(), QStringLiteral("serverError"));
    }

    // Ids from replies cannot walk the tracker's paths.
    void folderIdStaysOneSegment()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, Reply::json(tokenReply("{\"wrike_id\":\"a/../b\"}")));
        // Each slash in the id becomes %2F, so a/../b fills one path segment. Left as it is, the
        // path would resolve to /api/v4/folders/b/tasks, another folder. The task id T/1 gets the
        // same treatment in the next path.
        server->script("POST", "/api/v4/folders/a%2F..%2Fb/tasks", Reply::json("{\"data\":[{\"id\":\"T/1\"}]}"));
        server->script("POST", "/api/v4/tasks/T%2F1/attachments", Reply::json("{\"data\":[{\"id\":\"A\"}]}"));
        auto job = supportJob(pathList({makeFile("a.txt", "a")}));
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), QStringLiteral("uploadAttachmentToWrikeFinished"));
        QCOMPARE(server->requests().at(2).path, QByteArray("/api/v4/folders/a%2F..%2Fb/tasks"));
        QCOMPARE(server->requests().at(3).path, QByteArray("/api/v4/tasks/T%2F1/attachments"));
    }

    // Text that does not parse as JSON counts as a network error. JSON that parses but lacks a
    // usable token or custom fields object counts as a server error.
    void tokenReplyFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("not json") << Reply::bytes("oops") << "networkError";
        QTest::newRow("empty object") << Reply::json("{}") << "serverError";
        QTest::newRow("array") << Reply::json("[]") << "serverError";
        QTest::newRow("error") << Reply::json("{\"error\":\"invalid_grant\",\"error_description\":\"x\"}")
                               << "serverError";
        QTest::newRow("no custom_fields") << Reply::json("{\"access_token\":\"t\"}") << "serverError";
        QTest::newRow("custom_fields not object")
            << Reply::json("{\"access_token\":\"t\",\"custom_fields\":[]}") << "serverError";
    }

    void tokenReplyFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, outcome);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, reply);
        auto job = supportJob(QJsonArray());
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // No W1: the tracker must not be contacted on the strength of a bad token reply.
        QCOMPARE(letters(server->requests()), QStringList({"A", "T"}));
        QCOMPARE(job->events().last(), outcome);
    }

    // A task reply without a usable id is a server error, whether the list is empty, the id is
    // missing or blank, or the status reports a failure.
    void taskReplyFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("empty data") << Reply::json("{\"data\":[]}");
        QTest::newRow("no id") << Reply::json("{\"data\":[{\"title\":\"x\"}]}");
        QTest::newRow("empty id") << Reply::json("{\"data\":[{\"id\":\"\"}]}");
        QTest::newRow("not json") << Reply::bytes("<html>", 502);
        QTest::newRow("error status") << Reply::json("{\"error\":\"not_authorized\"}", 401);
    }

    void taskReplyFailures()
    {
        QFETCH(Reply, reply);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, Reply::json(tokenReply(kAllFields)));
        server->script("POST", kTaskPath, reply);
        // A readable file is attached so that the missing W2 below means something: with no task
        // id the upload must not be tried.
        auto job = supportJob(pathList({makeFile("a.txt", "a")}));
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1"}));
        QCOMPARE(job->events().last(), QStringLiteral("serverError"));
    }

    // uploads is the number of true flags: true, false, true gives 2. With none readable the job
    // must still end normally, with no upload at all.
    void unreadableAttachmentsAreSkipped_data()
    {
        QTest::addColumn<QList<bool>>("readable");
        QTest::addColumn<int>("uploads");
        QTest::newRow("second of three") << QList<bool>{true, false, true} << 2;
        QTest::newRow("last") << QList<bool>{true, false} << 1;
        QTest::newRow("all") << QList<bool>{false, false} << 0;
    }

    void unreadableAttachmentsAreSkipped()
    {
        QFETCH(QList<bool>, readable);
        QFETCH(int, uploads);
        scriptTicket();
        QStringList paths;
        QStringList sent;
        for (int i = 0; i < readable.size(); ++i) {
            const QString name = QStringLiteral("file%1.txt").arg(i);
            if (readable.at(i)) {
                // The content is the file's own name, and sent collects the names expected to
                // arrive, in order.
                paths << makeFile(name, name.toUtf8());
                sent << name;
            } else {
                paths << files->filePath(name); // never created
                // A pattern is used because the temporary folder's path in the message differs
                // from run to run. One expectation is registered per missing file.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not open file:.*") + name));
            }
        }
        auto job = supportJob(pathList(paths));
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), QStringLiteral("uploadAttachmentToWrikeFinished"));
        const auto attachments = server->requestsTo(kAttachmentPath);
        QCOMPARE(attachments.size(), uploads);
        // For "second of three" the sent names are file0.txt and file2.txt, so the second upload
        // must be file2.txt: a skipped file leaves no gap and does not change the order.
        for (int i = 0; i < attachments.size(); ++i)
            QCOMPARE(QString::fromUtf8(attachments.at(i).parts.first().filename), sent.at(i));
    }

    // The sequence is strictly one at a time: a rejected file stops it.
    void rejectedAttachmentStopsTheSequence()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, Reply::json(tokenReply(kAllFields)));
        server->script("POST", kTaskPath, Reply::json("{\"data\":[{\"id\":\"TASK42\"}]}"));
        server->script("POST", kAttachmentPath, Reply::json("{\"error\":\"invalid_request\"}", 400));
        auto job = supportJob(pathList({makeFile("one.txt", "1"), makeFile("two.txt", "2")}));
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // One W2 for two files: the 400 reply to the first keeps the second from being sent.
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1", "W2"}));
        QCOMPARE(job->events().last(), QStringLiteral("serverError"));
    }

    // A list whose every path is empty still ends the job.
    void emptyPathsEndTheJob()
    {
        scriptTicket();
        // This list is 25 bytes as compact JSON, so supportJob waits for the upload signal, which
        // has to come although no file is ever sent.
        const QJsonArray list{QJsonObject{{"path", ""}}, QJsonObject{{"path", ""}}};
        auto job = supportJob(list);
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1"}));
        QCOMPARE(job->events().last(), QStringLiteral("uploadAttachmentToWrikeFinished"));
    }

    // The request's key ends the description. Sent before without an answer, the request is
    // first looked for in the folder's tasks created since its first sending, page by page: a
    // task holding its key stands for the created one (only the attachments go, to it); without
    // one the task is created; a list that cannot be read files nothing.
    void requestSentAgainLooksForItsTask_data()
    {
        QTest::addColumn<bool>("sentBefore");
        QTest::addColumn<QList<QByteArray>>("pages");
        QTest::addColumn<int>("searches");
        QTest::addColumn<QByteArray>("attachedTo"); // empty: nothing attached
        QTest::addColumn<QString>("outcome");
        // Holds a different key, so taking just any task in the folder, or any task with a key,
        // would attach the file to the wrong one.
        const QByteArray other = "{\"id\":\"OTHER\",\"description\":\"<b>Request key:</b><br>b0b0-1<br><br>\"}";
        // As the tracker may give it back: its own markup around the key.
        const QByteArray mine = "{\"id\":\"TASK7\",\"description\":\"<b>Name:</b><br />Ann<br /><br />"
                                "<b>Request key:</b><br />4f1c-key-77<br /><br />\"}";
        // The key is set in this row too, but with no earlier sending there is nothing to search
        // for and the task is created directly.
        QTest::newRow("first sending") << false << QList<QByteArray>{} << 0 << QByteArray(kAttachmentPath)
                                       << "uploadAttachmentToWrikeFinished";
        QTest::newRow("found") << true << QList<QByteArray>{"{\"data\":[" + other + "," + mine + "]}"} << 1
                               << QByteArray("/api/v4/tasks/TASK7/attachments") << "uploadAttachmentToWrikeFinished";
        // The first page holds only the other task and names a next page, so a search that stopped
        // there would create a duplicate.
        QTest::newRow("found on the second page")
            << true
            << QList<QByteArray>{"{\"data\":[" + other + "],\"nextPageToken\":\"PAGE2\"}", "{\"data\":[" + mine + "]}"}
            << 2 << QByteArray("/api/v4/tasks/TASK7/attachments") << "uploadAttachmentToWrikeFinished";
        QTest::newRow("not there") << true << QList<QByteArray>{"{\"kind\":\"tasks\",\"data\":[" + other + "]}"} << 1
                                   << QByteArray(kAttachmentPath) << "uploadAttachmentToWrikeFinished";
        QTest::newRow("unreadable list") << true << QList<QByteArray>{"{\"error\":\"not_allowed\"}"} << 1
                                         << QByteArray() << "serverError";
    }

    void requestSentAgainLooksForItsTask()
    {
        QFETCH(bool, sentBefore);
        QFETCH(QList<QByteArray>, pages);
        QFETCH(int, searches);
        QFETCH(QByteArray, attachedTo);
        QFETCH(QString, outcome);
        scriptTicket();
        // The pages are scripted for the same method and path and are expected back in this order.
        // The creating POST shares the path but has its own reply from scriptTicket.
        for (const QByteArray &page : pages)
            server->script("GET", kTaskPath, Reply::json(page));
        server->script("POST", "/api/v4/tasks/TASK7/attachments", Reply::json("{\"data\":[{\"id\":\"ATT7\"}]}"));
        auto job = supportJob(pathList({makeFile("device-log.enc", "log")}));
        // Given in UTC so that the expected start time, ending in T08:30:00Z, does not depend on
        // the time zone of the machine.
        const QDateTime firstSent(QDate(2026, 12, 29), QTime(8, 30), Qt::UTC);
        // A null time means the request was not sent before. The key is passed either way, since
        // it must end the description of a newly created task.
        job->api()->setTicketKey(QStringLiteral("4f1c-key-77"), sentBefore ? firstSent : QDateTime());
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), outcome);

        QList<ScriptedHttpServer::Request> gets;
        QList<ScriptedHttpServer::Request> posts;
        // requestsTo selects by path alone, so the searches and the creation are told apart by
        // method here.
        for (const auto &r : server->requestsTo(kTaskPath))
            (r.method == "GET" ? gets : posts).append(r);
        QCOMPARE(gets.size(), searches);
        for (int i = 0; i < gets.size(); ++i) {
            const QUrlQuery query(QString::fromUtf8(gets.at(i).query));
            // Full decoding is needed because the value is JSON, and its quotes could otherwise
            // stay percent-encoded.
            QCOMPARE(query.queryItemValue("fields", QUrl::FullyDecoded), QStringLiteral("[\"description\"]"));
            QCOMPARE(query.queryItemValue("createdDate", QUrl::FullyDecoded),
                     QStringLiteral("{\"start\":\"2026-12-29T08:30:00Z\"}"));
            // A missing item reads as an empty string, so the first search must carry no page
            // token and the second must carry the one from the first page.
            QCOMPARE(query.queryItemValue("nextPageToken"), i == 0 ? QString() : QStringLiteral("PAGE2"));
            QCOMPARE(gets.at(i).header("Authorization"), "Bearer " + TrackerToken);
        }
        // Attachments go to TASK42 only if the task was created in this run. A found task gives
        // the TASK7 path and an unreadable list gives an empty one, and both mean no POST.
        const bool created = attachedTo == kAttachmentPath;
        QCOMPARE(posts.size(), created ? 1 : 0);
        if (created) {
            const QString description =
                QJsonDocument::fromJson(posts.first().body).object().value("description").toString();
            QVERIFY(description.startsWith(QStringLiteral("<b>Address:</b><br>1 Main St<br><br>")));
            QVERIFY2(description.endsWith(QStringLiteral("<b>State region:</b><br>IL<br><br>"
                                                         "<b>Request key:</b><br>4f1c-key-77<br><br>")),
                     qPrintable(description));
        }
        // Counts the uploads to both tasks, so one sent to the wrong task or to both is noticed.
        // The last check then pins down which task got it.
        const int attached =
            server->requestsTo(kAttachmentPath).size() + server->requestsTo("/api/v4/tasks/TASK7/attachments").size();
        QCOMPARE(attached, attachedTo.isEmpty() ? 0 : 1);
        if (!attachedTo.isEmpty())
            QCOMPARE(server->requestsTo(attachedTo).size(), 1);
    }

    // No answer to the task request within the time-out, or one cut short: a network error,
    // since the tracker may have created the task.
    void taskWithoutAnswerIsANetworkError_data()
    {
        QTest::addColumn<Reply>("reply");
        // Both rows carry a valid body with a task id, so what fails is the delivery and not the
        // content.
        Reply late = Reply::json("{\"data\":[{\"id\":\"TASK42\"}]}");
        late.delayMs = 1500;
        QTest::newRow("late") << late;
        QTest::newRow("cut short") << Reply::cutOff("{\"data\":[{\"id\":\"TASK42\"}]}");
    }

    void taskWithoutAnswerIsANetworkError()
    {
        QFETCH(Reply, reply);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath, Reply::json(tokenReply(kAllFields)));
        server->script("POST", kTaskPath, reply);
        auto job = supportJob(QJsonArray());
        // Starts from the site's own limits so that only the time-out changes. At 400 ms the job
        // gives up long before the late reply is due at 1500 ms.
        CloudLimits limits = CloudLimits::fromSiteConfig();
        limits.apiTimeoutMs = 400;
        job->api()->setLimits(limits);
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // A single W1 shows that the job does not repeat the task request by itself, which could
        // create a second task.
        QCOMPARE(letters(server->requests()), QStringList({"A", "T", "W1"}));
        QCOMPARE(job->events().last(), QStringLiteral("networkError"));
    }

    void logsHoldNoSecrets()
    {
        // Created before the job so that its first lines are captured as well. The job lives in an
        // inner block, so whatever it logs while being destroyed is in the text too.
        LogCapture capture;
        scriptTicket();
        {
            // Verbose logging is on, and the missing file adds the warning path to what is
            // searched.
            auto job = supportJob(pathList({makeFile("a.txt", "a"), files->filePath("missing.txt")}), true);
            job->start();
            QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        }
        const QString log = capture.text();
        // Proves that the capture worked and the job got to its end. With an empty log the search
        // for secrets would pass without showing anything.
        QVERIFY(log.contains(QLatin1String("[API Controller] All attachments uploaded!")));
        for (const QByteArray &secret : {Token, TrackerToken, Password, User})
            QVERIFY2(!log.contains(QString::fromUtf8(secret)), secret.constData());
    }
};

// Supplies a main function with a QCoreApplication, which gives the network code its event loop
// without needing a display. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TstApiTicket)
#include "tst_apiticket.moc"
