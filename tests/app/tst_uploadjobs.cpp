/*
 * Drives the upload of patient results and the filing of support tickets against a scripted local
 * HTTP server, partly through the jobs themselves and partly through MainController. Each test
 * starts with a new server and a freshly initialised patient database, both made in init(). A test
 * scripts the replies first, then starts a job, waits for a signal or a database change, and
 * finally checks which requests the server saw and what the database holds. The jobs work
 * asynchronously and ignore a second start while one is running, so the tests wait for isRunning()
 * to turn false before they start the next.
 */
#include "CloudTestFixture.h"
#include "DbTestSupport.h"
#include "MainController.h"
#include "ScriptedHttpServer.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "cloud/SupportTicketJob.h"
#include "cloud/UploadJobs.h"

#include "DatabaseInitializer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CloudTest;
using Reply = ScriptedHttpServer::Reply;

namespace {

// Upper limit in milliseconds for a wait. The waits end as soon as their condition holds, so a
// passing run does not take this long.
constexpr int kWait = 10000;
const QByteArray kUploadPath = "/release/upload-companion-app-results";
const QByteArray kTokenPath = "/release/technical-support-companion-app";
// FOLDER1 is the wrike_id of kFields and TASK42 the id in the scripted task reply. A job reaches
// these paths only if it carries both ids over from the earlier answers.
const QByteArray kTaskPath = "/api/v4/folders/FOLDER1/tasks";
const QByteArray kAttachmentPath = "/api/v4/tasks/TASK42/attachments";
const QByteArray kFields = "{\"wrike_id\":\"FOLDER1\",\"Company name\":\"CF1\",\"Country\":\"CF2\","
                           "\"Product model\":\"CF3\",\"Customer name\":\"CF4\",\"Device number\":\"CF5\"}";

// n results with two aberrometry frames and one keratometry frame each (without expected counts,
// nothing left for the synchronisation to fetch), and one patient with personal details on the
// first.
bool addResults(const QString &file, int n, const QVariant &expectedAbe = QVariant())
{
    // All rows go in with one transaction, so another connection sees either all n results or
    // none, never a result whose frames are still missing. Any failure returns false before the
    // commit.
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open() || !conn.begin())
        return false;
    for (int i = 0; i < n; ++i) {
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("INSERT INTO results (device_serial_number, datetime, eye, expected_abe_count) "
                                 "VALUES ('N1', '05/03/2024 14:07', 'OD', ?)"));
        // The default, an invalid QVariant, is bound as NULL, which means no expected count. With
        // 80 bound and two frames stored, the result counts as incomplete.
        q.addBindValue(expectedAbe);
        if (!q.exec())
            return false;
        const qint64 id = q.lastInsertId().toLongLong();
        for (int f = 0; f < 2; ++f) {
            if (!conn.exec(
                    QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, %2)").arg(id).arg(f)))
                return false;
        }
        if (!conn.exec(QStringLiteral("INSERT INTO keratometry_db (results_id, nframe) VALUES (%1, 0)").arg(id)))
            return false;
    }
    return conn.commit();
}

int uploadedCount(const QString &file)
{
    // The uploaded flag is read from the database file itself, so the tests see what was really
    // stored and not what a job reports.
    return dbtest::scalar(file, QStringLiteral("SELECT COUNT(*) FROM results WHERE uploaded = 1")).toInt();
}

// A file of `content` in `dir`; its path, empty when it cannot be written.
QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write counts as a failure too. The file is closed and flushed when f goes out of
    // scope, before the caller hands the path to a job.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() ? path : QString();
}

int postedRecords(const ScriptedHttpServer::Request &r)
{
    // The upload body is a JSON array with one element per result. A body that is not such an
    // array gives 0, so a malformed post fails the comparison.
    return QJsonDocument::fromJson(r.body).array().size();
}

} // namespace

// Holds the two fixtures the tests share, the server and the patient database. Both are replaced
// for every test and every data row.
class TstUploadJobs : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> server;
    std::unique_ptr<TempPatients> patients;

    // Gives a job with all three conditions for an upload met: login, consent and an initialised
    // database. It must be called after init(), as it takes the path of the patient database from
    // there.
    std::unique_ptr<UploadJobs> readyJobs()
    {
        auto j = std::make_unique<UploadJobs>(
            patients->base(), []() { return QStringLiteral("Release"); }, []() { return QStringLiteral("EN"); });
        j->setLoggedIn();
        j->setConsent(1);
        j->setDatabaseReady();
        return j;
    }

    // Scripts the whole chain of a ticket: login, then the tracker token with the field ids, then
    // the task, then one attachment request per file. Each step needs the answer of the one
    // before.
    void scriptTicket()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath,
                       Reply::json("{\"access_token\":\"" + TrackerToken + "\",\"custom_fields\":" + kFields + "}"));
        server->script("POST", kTaskPath, Reply::json("{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}"));
        server->script("POST", kAttachmentPath, Reply::json("{\"kind\":\"attachments\",\"data\":[{\"id\":\"A1\"}]}"));
    }

private slots:
    void init()
    {
        server = std::make_unique<ScriptedHttpServer>();
        // The server must listen before the site is pointed at it, since its address is not
        // settled earlier. The reload then makes the configuration take up the new address.
        QVERIFY(server->listen());
        pointSiteAt(*server);
        SiteConfig::reload();
        patients = std::make_unique<TempPatients>();
        // Creates the tables that addResults() fills. An empty status means success.
        QVERIFY(DatabaseInitializer::run(patients->base()).status.isEmpty());
    }
    void cleanup()
    {
        server.reset();
        patients.reset();
    }

    // Start-up: the requests the main window makes while it loads go out after its first frame.
    void heldRequestsGoOutAfterTheFirstFrame()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        // Declared before the controller so that it is destroyed after it and the controller never
        // outlives its data directory.
        TestDataHome home;
        MainController c;
        c.holdCloudRequestsUntilFirstFrame();
        c.updateLanguageValidation();
        // A request that must not happen can be noticed only by giving it time to appear. Without
        // the wait the check would pass before the event loop had a chance to send anything.
        QTest::qWait(200);
        QVERIFY(server->requests().isEmpty());
        c.firstFrameShown();
        QTRY_VERIFY_WITH_TIMEOUT(!server->requests().isEmpty(), kWait);
        c.updateLanguageValidation(); // after the first frame: at once
    }

    void controllerUploadsOnlyAfterLoginConsentAndInitialisation()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("POST", kUploadPath, Reply::json("{\"statusCode\":201}"));
        TestDataHome home;
        MainController c;
        const QString file = DbConnection::patientDatabaseFile(c.getPatientsDir());
        c.setDataUsagePolicy(0);
        // The spy must exist before loadDatabase() starts, or the signal could be missed and the
        // wait would run into its limit.
        QSignalSpy ready(&c, &MainController::databaseUpdated);
        // This is the only explicit upload call in the test. The upload at the end is brought
        // about by login and consent alone.
        c.uploadPatientDbsToAWS(); // asked at start: before login, consent and initialisation
        c.loadDatabase();
        QVERIFY(ready.wait(kWait));
        QVERIFY(addResults(file, 3));
        // The personal details are stored encoded, as the application keeps them, and result 1 is
        // linked to the patient by the same study_ID. The three values are filled in by a single
        // arg() call, so a percent sign in one of them cannot be taken for a placeholder.
        QVERIFY(dbtest::execSql(
            file, QStringLiteral("INSERT INTO patients (study_ID, patient_name, patient_email) "
                                 "VALUES ('%1', '%2', '%3');\nUPDATE results SET study_ID = '%1' "
                                 "WHERE id = 1;")
                      .arg(dbtest::enc("P-7"), dbtest::enc("Ottilie Brandstetter"), dbtest::enc("ob@example.org"))));

        QVERIFY(!c.checkPIN(QStringLiteral("1234"))); // no PIN yet: not a login
        // Sets 1234 as the PIN. Creating it does not count as a login either, so the server must
        // still have seen nothing afterwards.
        QVERIFY(!c.generatePUK(QStringLiteral("1234")).isEmpty());
        QTest::qWait(100);
        QVERIFY(server->requests().isEmpty());
        QVERIFY(c.checkPIN(QStringLiteral("1234")));
        QTest::qWait(200);
        QVERIFY(server->requests().isEmpty()); // consent 0: nothing read or sent
        // Consent is the last condition to be met, and setting it must start the upload by itself.
        c.setDataUsagePolicy(1);
        QTRY_COMPARE_WITH_TIMEOUT(uploadedCount(file), 3, kWait);
        const auto posts = server->requestsTo(kUploadPath);
        // All three results travel in one request, including the two without a patient.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(postedRecords(posts.first()), 3);
        // Neither the name, the address nor the study id may appear in readable form in the body
        // that leaves the computer.
        for (const char *plain : {"Ottilie", "Brandstetter", "ob@example.org", "P-7"})
            QVERIFY2(!posts.first().body.contains(plain), plain);
        // The frames the reader read reach the writer through the job, which deletes them.
        QCOMPARE(dbtest::scalar(file, "SELECT COUNT(*) FROM aberrometry_db").toInt(), 0);
        QCOMPARE(dbtest::scalar(file, "SELECT COUNT(*) FROM keratometry_db").toInt(), 0);
    }

    void backlogDrainsInBatchesOfAHundred()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("POST", kUploadPath, Reply::json("{}"));
        // 150 is more than one batch and less than two, so the runs must send 100 and then 50.
        QVERIFY(addResults(patients->file(), 150));
        auto j = readyJobs();
        j->uploadPatientDbsToAWS();
        j->uploadPatientDbsToAWS(); // while one runs: nothing
        QTRY_COMPARE_WITH_TIMEOUT(uploadedCount(patients->file()), 100, kWait);
        // The flags are written before the job has finished. A call made in between would be
        // ignored, so the second batch has to wait for the job to be idle.
        QTRY_VERIFY(!j->isRunning());
        // A run sends one batch and stops. The remaining 50 results wait for the next call.
        QCOMPARE(server->requestsTo(kUploadPath).size(), 1);
        j->uploadPatientDbsToAWS();
        QTRY_COMPARE_WITH_TIMEOUT(uploadedCount(patients->file()), 150, kWait);
        QTRY_VERIFY(!j->isRunning());
        const auto posts = server->requestsTo(kUploadPath);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(postedRecords(posts.at(0)), 100);
        QCOMPARE(postedRecords(posts.at(1)), 50);

        // Nothing pending: no cloud request at all.
        server->clearRequests();
        j->uploadPatientDbsToAWS();
        QTRY_VERIFY(!j->isRunning());
        QVERIFY(server->requests().isEmpty());
    }

    void incompleteResultsDoNotHoldBackCompleteOnes()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("POST", kUploadPath, Reply::json("{}"));
        // Exactly one batch of incomplete results with the lowest ids, 1 to 100. If they were
        // counted towards the batch and dropped afterwards, the run would find nothing to send and
        // never reach the five complete ones.
        QVERIFY(addResults(patients->file(), 100, 80)); // 2 of 80 frames stored
        QVERIFY(addResults(patients->file(), 5));
        auto j = readyJobs();
        j->uploadPatientDbsToAWS();
        QTRY_COMPARE_WITH_TIMEOUT(uploadedCount(patients->file()), 5, kWait);
        QTRY_VERIFY(!j->isRunning());
        QCOMPARE(dbtest::scalar(patients->file(), "SELECT group_concat(id) FROM results WHERE uploaded = 1").toString(),
                 QStringLiteral("101,102,103,104,105"));
        // Of 210 frames, the 10 of the five uploaded results are gone. The 200 of the incomplete
        // ones must stay, because they have not been sent.
        QCOMPARE(dbtest::scalar(patients->file(), "SELECT COUNT(*) FROM aberrometry_db").toInt(), 200);
    }

    void failedUploadMarksNothing_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("server refuses") << false;
        QTest::newRow("no service") << true;
    }
    void failedUploadMarksNothing()
    {
        QFETCH(bool, network);
        QVERIFY(addResults(patients->file(), 4));
        if (network) {
            // With the server gone the configured address no longer answers, which has to be
            // reported as a network error. In the other case the server answers and refuses in the
            // JSON body, which is a server error.
            server.reset();
        } else {
            server->script("POST", "/release/auth", Reply::json(authOk()));
            server->script("POST", kUploadPath, Reply::json("{\"statusCode\":403,\"errorMessage\":\"refused\"}"));
        }
        auto j = readyJobs();
        QSignalSpy networkError(j.get(), &UploadJobs::uploadNetworkError);
        QSignalSpy serverError(j.get(), &UploadJobs::uploadServerError);
        j->uploadPatientDbsToAWS();
        // Waits for either signal, so that a failure reported as the wrong kind is caught by the
        // exact counts below instead of by a time-out.
        QTRY_VERIFY_WITH_TIMEOUT(networkError.count() + serverError.count() > 0, kWait);
        QTRY_VERIFY(!j->isRunning());
        QCOMPARE(networkError.count(), network ? 1 : 0);
        QCOMPARE(serverError.count(), network ? 0 : 1);
        QCOMPARE(uploadedCount(patients->file()), 0);
        // Four results with two frames each make 8. Frames may be deleted only after a confirmed
        // upload, otherwise a failed one would lose them for good.
        QCOMPARE(dbtest::scalar(patients->file(), "SELECT COUNT(*) FROM aberrometry_db").toInt(), 8);
    }

    // The letters name the requests in their order: A is the login, T the token, W1 the new task
    // and W2 one attachment.
    void ticket_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("emptyPath");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("no attachment") << 0 << false << QStringList{"A", "T", "W1"};
        QTest::newRow("two files") << 2 << false << QStringList{"A", "T", "W1", "W2", "W2"};
        // An entry with an empty path stands for no file. It is skipped and does not make the
        // ticket fail.
        QTest::newRow("one empty path") << 0 << true << QStringList{"A", "T", "W1"};
    }
    void ticket()
    {
        QFETCH(int, files);
        QFETCH(bool, emptyPath);
        QFETCH(QStringList, requests);
        scriptTicket();
        QTemporaryDir dir;
        QJsonArray list;
        for (int i = 0; i < files; ++i) {
            const QString path = dir.filePath(QStringLiteral("file%1.bin").arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of each loop pass, so its content is on disk before
            // the job reads it.
            f.write("data");
            list.append(QJsonObject{{"path", path}});
        }
        if (emptyPath)
            list.append(QJsonObject{{"path", ""}});
        SupportTicketJob job([]() { return QStringLiteral("Release"); }, []() { return QStringLiteral("EN"); });
        QSignalSpy done(&job, &SupportTicketJob::sendComplainFormToWrikeFinishedToQML);
        QSignalSpy serverError(&job, &SupportTicketJob::supportServerError);
        const QString form =
            QStringLiteral("{\"Name\":\"Ann\",\"Email\":\"a@example.org\",\"Issue description\":\"x\"}");
        job.sendComplainFormToWrike(form, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        // If this second call were not ignored, another round of A, T and W1 would appear in the
        // list compared below.
        job.sendComplainFormToWrike(form, QStringLiteral("[]")); // while one runs: nothing
        QVERIFY(done.wait(kWait));
        // The finished signal may come while the job is still winding up, so its end is awaited
        // separately.
        QTRY_VERIFY(!job.isRunning());
        QCOMPARE(letters(server->requests()), requests);
        QCOMPARE(serverError.count(), 0);
    }

    // The page hands its attachments as file URLs; a blank in the name is %-escaped there and
    // the file still reaches the tracker, with its own name.
    void attachmentGivenAsUrl()
    {
        scriptTicket();
        QTemporaryDir dir;
        const QString path = writtenFile(dir, QStringLiteral("device logs #1.enc"), "log bytes");
        QVERIFY(!path.isEmpty());
        // In a fully encoded URL the blank becomes %20 and the '#' becomes %23. Left as it is, the
        // '#' would start a fragment and cut the file name short.
        const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        QVERIFY(url.contains(QStringLiteral("%20")));
        // The second entry is the same file as a plain path with blanks around it. The blanks must
        // be trimmed, and the '#' inside must not be read as part of a URL. Naming one file twice
        // sends it twice.
        const QJsonArray list{QJsonObject{{"path", url}}, QJsonObject{{"path", "  " + path + " "}}};
        SupportTicketJob job([]() { return QStringLiteral("Release"); }, []() { return QStringLiteral("EN"); });
        QSignalSpy done(&job, &SupportTicketJob::sendComplainFormToWrikeFinishedToQML);
        job.sendComplainFormToWrike(QStringLiteral("{\"Name\":\"Ann\"}"),
                                    QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        QVERIFY(done.wait(kWait));
        QCOMPARE(letters(server->requests()), (QStringList{"A", "T", "W1", "W2", "W2"}));
        for (const auto &r : server->requests()) {
            if (r.path != kAttachmentPath)
                continue;
            // Each attachment goes in a request of its own with a single part. The body proves
            // that the right file was found and read, not merely that a request was made.
            QCOMPARE(r.parts.size(), 1);
            QCOMPARE(r.parts.first().body, QByteArray("log bytes"));
        }
    }

    // Cancel while the tracker has the task request: its answer decides. A task it creates is
    // said (the ticket stands) and its attachments are not sent; a refusal or no answer leaves
    // the request withdrawn, said by no message. Cancel before the task left withdraws it.
    void cancelWhileTheTrackerAnswers_data()
    {
        QTest::addColumn<QString>("taskAnswer");
        QTest::addColumn<bool>("cancelReturns");
        QTest::addColumn<int>("filedAfterCancel");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("task created late") << "created" << false << 1 << QStringList{"A", "T", "W1"};
        QTest::newRow("task refused late") << "refused" << false << 0 << QStringList{"A", "T", "W1"};
        QTest::newRow("task cut off") << "cutOff" << false << 0 << QStringList{"A", "T", "W1"};
        // The token request gets no answer, so the task was never sent. Cancelling can withdraw
        // everything and W1 must not appear.
        QTest::newRow("before the task left") << "tokenSilent" << false << 0 << QStringList{"A", "T"};
    }
    void cancelWhileTheTrackerAnswers()
    {
        QFETCH(QString, taskAnswer);
        QFETCH(bool, cancelReturns);
        QFETCH(int, filedAfterCancel);
        QFETCH(QStringList, requests);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        Reply token = Reply::json("{\"access_token\":\"" + TrackerToken + "\",\"custom_fields\":" + kFields + "}");
        if (taskAnswer == "tokenSilent")
            token = Reply::silent();
        server->script("GET", kTokenPath, token);
        Reply task = Reply::json("{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}");
        if (taskAnswer == "refused")
            task = Reply::json("{\"error\":\"not_authorized\"}", 403);
        else if (taskAnswer == "cutOff")
            task = Reply::cutOff("{\"kind\":\"tasks\",\"data\":[{\"id\":\"TASK42\"}]}");
        // The delay keeps the answer back long enough for cancel() to be called while the task
        // request is still open.
        task.delayMs = 400; // the tracker takes its time
        server->script("POST", kTaskPath, task);
        // Scripted although no attachment may be sent: a wrongly sent one would be answered
        // normally and show up as W2 in the request list.
        server->script("POST", kAttachmentPath, Reply::json("{\"kind\":\"attachments\",\"data\":[{\"id\":\"A1\"}]}"));
        QTemporaryDir dir;
        const QString path = writtenFile(dir, QStringLiteral("deviceLogs.enc"), "log");
        QVERIFY(!path.isEmpty());
        const QJsonArray list{QJsonObject{{"path", path}}};

        SupportTicketJob job([]() { return QStringLiteral("Release"); }, []() { return QStringLiteral("EN"); });
        // There is one spy for each way a ticket can end. After a cancel only filedAfterCancel may
        // fire, and only when the task was created.
        QSignalSpy done(&job, &SupportTicketJob::sendComplainFormToWrikeFinishedToQML);
        QSignalSpy filedLate(&job, &SupportTicketJob::filedAfterCancel);
        QSignalSpy errors(&job, &SupportTicketJob::supportServerError);
        QSignalSpy networkErrors(&job, &SupportTicketJob::supportNetworkError);
        QSignalSpy withoutAttachments(&job, &SupportTicketJob::filedWithoutAttachments);
        job.sendComplainFormToWrike(QStringLiteral("{\"Name\":\"Ann\"}"),
                                    QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        const QByteArray waitFor = taskAnswer == "tokenSilent" ? kTokenPath : kTaskPath;
        // Cancelling must happen after the request has reached the server. Earlier, the rows would
        // all test a withdrawal before the task was sent.
        QTRY_VERIFY_WITH_TIMEOUT(!server->requestsTo(waitFor).isEmpty(), kWait);
        QCOMPARE(job.cancel(), cancelReturns);
        QTRY_VERIFY_WITH_TIMEOUT(!job.isRunning(), kWait);
        // Leaves time for a late signal or a stray attachment request before the counts are
        // compared.
        QTest::qWait(100);
        QCOMPARE(filedLate.count(), filedAfterCancel);
        QCOMPARE(done.count() + errors.count() + networkErrors.count() + withoutAttachments.count(), 0);
        QCOMPARE(letters(server->requests()), requests);
    }

    // The tracker answers the task request after the time-out, having filed it: the request is
    // said to have perhaps arrived (not "network error, try again"). Sent again unchanged, the
    // tracker is asked for its task first, which it has: no second ticket, the attachment goes to
    // the first. A changed form is another request, filed without a search.
    void unansweredRequestIsNotFiledTwice()
    {
        // The time-out of 400 ms is shorter than the 1500 ms the first task answer takes, so the
        // client gives up although the tracker has created the task.
        qputenv("ZV_CLOUD_API_TIMEOUT_MS", "400");
        SiteConfig::reload();
        // Runs on every way out, including a failed check that returns early. Without it the short
        // time-out would remain in force for the tests that follow.
        const auto restore = qScopeGuard([] {
            qunsetenv("ZV_CLOUD_API_TIMEOUT_MS");
            SiteConfig::reload();
        });
        // The tracker stand-in: it keeps the tasks it creates and lists them; the first creation
        // is answered only after the client gave up.
        QJsonArray tasks;
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath,
                       Reply::json("{\"access_token\":\"" + TrackerToken + "\",\"custom_fields\":" + kFields + "}"));
        server->respond("POST", kTaskPath, [&tasks](const ScriptedHttpServer::Request &r) {
            // The id is formed before the task is appended, so the first task is TASK1 and the
            // second TASK2.
            const QString id = QStringLiteral("TASK%1").arg(tasks.size() + 1);
            tasks.append(QJsonObject{{"id", id},
                                     {"description", QJsonDocument::fromJson(r.body).object().value("description")}});
            Reply reply = Reply::json(
                QJsonDocument(QJsonObject{{"kind", "tasks"}, {"data", QJsonArray{QJsonObject{{"id", id}}}}}).toJson());
            // The new task is already in the list here, so a size of 1 means the first creation.
            // Later ones are answered at once.
            if (tasks.size() == 1)
                reply.delayMs = 1500;
            return reply;
        });
        // Lists the stored tasks with their descriptions, which hold the request key. This is what
        // a repeated request has to recognise its own task by.
        server->respond("GET", kTaskPath, [&tasks](const ScriptedHttpServer::Request &) {
            return Reply::json(QJsonDocument(QJsonObject{{"kind", "tasks"}, {"data", tasks}}).toJson());
        });
        // Only TASK1 can take attachments here, so the repeated request must go on with the task
        // that already exists.
        server->script("POST", "/api/v4/tasks/TASK1/attachments", Reply::json("{\"data\":[{\"id\":\"A1\"}]}"));
        QTemporaryDir dir;
        const QString path = writtenFile(dir, QStringLiteral("deviceLogs.enc"), "log");
        QVERIFY(!path.isEmpty());
        const QString attachments =
            QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"path", path}}}).toJson(QJsonDocument::Compact));
        const QString form = QStringLiteral("{\"Name\":\"Ann\",\"Issue description\":\"It beeps\"}");

        SupportTicketJob job([]() { return QStringLiteral("Release"); }, []() { return QStringLiteral("EN"); });
        QSignalSpy mayHaveArrived(&job, &SupportTicketJob::ticketMayHaveArrived);
        QSignalSpy networkErrors(&job, &SupportTicketJob::supportNetworkError);
        QSignalSpy done(&job, &SupportTicketJob::sendComplainFormToWrikeFinishedToQML);
        job.sendComplainFormToWrike(form, attachments);
        QVERIFY(mayHaveArrived.wait(kWait));
        QTRY_VERIFY(!job.isRunning());
        QCOMPARE(networkErrors.count(), 0);
        QCOMPARE(tasks.size(), 1); // the tracker has it
        // Creation and search use the same path and differ by method, so the GET requests have to
        // be counted separately.
        const auto gets = [this] {
            int n = 0;
            for (const auto &r : server->requestsTo(kTaskPath))
                n += r.method == "GET";
            return n;
        };
        // A first attempt does not search, since there is no earlier request whose fate is
        // unknown.
        QCOMPARE(gets(), 0);

        // Form and attachments are exactly as before, which marks this as a repetition of the
        // unanswered request.
        job.sendComplainFormToWrike(form, attachments);
        QVERIFY(done.wait(kWait));
        QCOMPARE(gets(), 1);
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(server->requestsTo("/api/v4/tasks/TASK1/attachments").size(), 1);
        // The 1 is the message of the first attempt. The repetition must add neither a doubt nor a
        // network error.
        QCOMPARE(mayHaveArrived.count() + networkErrors.count(), 1);

        // The job has to be idle first, or the next form would be ignored and the wait for its
        // signal would run out.
        QTRY_VERIFY(!job.isRunning());
        job.sendComplainFormToWrike(QStringLiteral("{\"Name\":\"Ann\",\"Issue description\":\"It beeps twice\"}"),
                                    QStringLiteral("[]"));
        QVERIFY(done.wait(kWait));
        // Still the one search of the repetition, and a second task: a changed form must not be
        // matched with the earlier ticket.
        QCOMPARE(gets(), 1);
        QCOMPARE(tasks.size(), 2);
        // Each ticket carries a key of its own.
        const QString first = tasks.at(0).toObject().value("description").toString();
        const QString second = tasks.at(1).toObject().value("description").toString();
        QVERIFY(first.contains(QStringLiteral("<b>Request key:</b><br>")));
        // Compared from the key label onwards. The descriptions as a whole differ anyway because
        // of "beeps twice", so comparing them in full would say nothing about the keys.
        QVERIFY(first.mid(first.indexOf("Request key")) != second.mid(second.indexOf("Request key")));
    }

    void trackerRefusalIsASupportServerError()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kTokenPath,
                       Reply::json("{\"access_token\":\"" + TrackerToken + "\",\"custom_fields\":" + kFields + "}"));
        // Here the refusal is an HTTP status of 403, after login and token have gone through.
        server->script("POST", kTaskPath, Reply::json("{\"error\":\"not_authorized\"}", 403));
        TestDataHome home;
        MainController c;
        // The controller passes on errors of support tickets and of firmware through separate
        // signals. A refusal by the tracker must reach the support one once and none of the
        // others.
        QSignalSpy supportServer(&c, &MainController::supportServerError);
        QSignalSpy supportNetwork(&c, &MainController::supportNetworkError);
        QSignalSpy firmwareServer(&c, &MainController::firmwareServerError);
        QSignalSpy firmwareNetwork(&c, &MainController::firmwareNetworkError);
        QSignalSpy done(&c, &MainController::sendComplainFormToWrikeFinishedToQML);
        c.sendComplainFormToWrike(QStringLiteral("{\"Name\":\"Ann\"}"), QStringLiteral("[]"));
        QVERIFY(supportServer.wait(kWait));
        // Gives a second or misdirected signal time to arrive before the counts are taken.
        QTest::qWait(50);
        QCOMPARE(supportServer.count(), 1);
        QCOMPARE(supportNetwork.count() + firmwareServer.count() + firmwareNetwork.count() + done.count(), 0);
    }

    // Follows the remembered hash through four comparisons. The first "abc" is new and asks for an
    // upload, the second is the same, "def" is new again, and after updateDbHash() "def" counts as
    // the same. The counts add up over the whole test, hence 2 at the end of each kind.
    void dormantHashCheck()
    {
        auto j = readyJobs();
        QSignalSpy send(j.get(), &UploadJobs::sendDatabaseToUploadToApiCtl);
        QSignalSpy same(j.get(), &UploadJobs::sameDatabasesDetected);
        j->compareDbHashes(QJsonArray{1}, QStringLiteral("abc"));
        QCOMPARE(send.count(), 1);
        j->compareDbHashes(QJsonArray{1}, QStringLiteral("abc"));
        QCOMPARE(same.count(), 1);
        j->compareDbHashes(QJsonArray{1}, QStringLiteral("def"));
        QCOMPARE(send.count(), 2);
        j->updateDbHash();
        j->compareDbHashes(QJsonArray{1}, QStringLiteral("def"));
        QCOMPARE(same.count(), 2);
    }
};

// Uses the fuller application object that the linked Qt modules provide, where the update rules
// need none. The moc file follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstUploadJobs)
#include "tst_uploadjobs.moc"
