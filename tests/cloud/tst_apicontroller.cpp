/*
 * Runs the cloud client against a scripted local server and checks which requests it sends, in
 * which order, and which signals a job ends with. A helper builds and wires a CloudJob; a test
 * scripts the replies, starts the job, waits for it to finish and compares the recorded requests
 * and events. Request order is compared as letters: A authentication, V version, P package
 * address, L language validation, B language database address, U upload, D download. The site has
 * to point at the server before a job is built, because the authentication already leaves from the
 * constructor.
 */
#include "ApiController.h"
#include "CloudJob.h"
#include "CloudQuery.h"
#include "CloudTestFixture.h"
#include "ScriptedHttpServer.h"
#include "Timing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

using namespace CloudTest;
using Reply = ScriptedHttpServer::Reply;

namespace {

// Upper bound in milliseconds for each wait. The QTRY macros return as soon as their condition
// holds, so a large value costs time only when a test fails. It has to stay above the longest
// shortened time-out, the 2.4 s of a silent download.
constexpr int kWait = 10000;

// The "/release" prefix does not follow the stage a job is built with: the job built with "Patch"
// below asks under the same prefix and carries its stage in the develStage query item.
const QByteArray kVersionPathApp = "/release/software-version/zenvara-one-companion-app";
const QByteArray kPackagePathApp = "/release/software-package/zenvara-one-companion-app";
const QByteArray kVersionPathDevice = "/release/software-version/zenvara-one";
const QByteArray kPackagePathDevice = "/release/software-package/zenvara-one";
const QByteArray kValidationPath = "/release/language-validation-companion-app";
const QByteArray kDatabasePath = "/release/language-database-companion-app";
const QByteArray kUploadPath = "/release/upload-companion-app-results";
// Asked with GET: the record to save travels in the query, not in a body.
const QByteArray kSavePath = "/release/save-software-version-records-companion-app";

// The features are JSON inside a JSON string, hence the doubled escaping. Once the outer object is
// parsed, newFeaturesJson holds {"EN":"Faster sync","DE":"Schneller"}, and the client has to parse
// that text a second time to pick the entry of the job's language.
QByteArray versionReply(const QByteArray &version)
{
    return "{\"version\":\"" + version +
           "\",\"newFeaturesJson\":\"{\\\"EN\\\":\\\"Faster sync\\\",\\\"DE\\\":\\\"Schneller\\\"}\"}";
}

// The server puts its own base URL in place of {{BASE}} when it answers, since the port is unknown
// when the reply is written. The appended query lets a test check that the client follows the
// address unchanged.
QByteArray urlReply(const QByteArray &file)
{
    return "{\"url\":\"{{BASE}}/download/" + file + "?" + DownloadQuery + "\"}";
}

} // namespace

// Each test gets a new server from init(), so scripts, sequence positions and recorded requests do
// not carry over. Jobs are locals of the test functions and are therefore gone before cleanup()
// destroys the server they talk to.
class TstApiController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> server;

    // The app job as its owner wires it; `getApp` follows every `checkVersion`.
    std::unique_ptr<CloudJob> appJob(bool verbose = false)
    {
        // The first argument selects what requestVersion asks for: with 2 it is the app paths with
        // a platform query, with 1 or 0 the device paths with a device-model query.
        auto job = std::make_unique<CloudJob>(2, QStringLiteral("Release"), QStringLiteral("EN"));
        job->api()->setVerboseLogging(verbose);
        job->wire(SIGNAL(authenticationFinished()), SLOT(requestVersion()));
        // requestSoftwareUrl is a private slot of ApiController. It can be connected by its
        // signature string, while a member function pointer would not compile here.
        job->wireOwner(SIGNAL(getApp()), SLOT(requestSoftwareUrl()));
        job->endOn(SIGNAL(softwarePkgAvailable(QByteArray)));
        // The unique_ptr is moved out on return, but the object stays where it is, so the raw
        // pointer remains valid. It is also the context object of the connection, which therefore
        // ends with the job and cannot call into a destroyed one.
        CloudJob *raw = job.get();
        connect(job->api(), &ApiController::checkVersion, raw, [raw]() { emit raw->getApp(); });
        return job;
    }

    std::unique_ptr<CloudJob> firmwareJob(bool verbose = false)
    {
        auto job = std::make_unique<CloudJob>(1, QStringLiteral("Release"), QStringLiteral("EN"));
        job->api()->setVerboseLogging(verbose);
        job->wire(SIGNAL(authenticationFinished()), SLOT(requestVersion()));
        // Saving the record hangs on the same signal as the next step of the chain, so it runs
        // beside the download and does not hold it up. That is why the tests count its requests
        // apart from the letter sequence.
        job->wire(SIGNAL(checkVersion(QString, QString)), SLOT(saveSoftwareVersionAWS()));
        job->wireOwner(SIGNAL(getFirmware()), SLOT(requestSoftwareUrl()));
        job->endOn(SIGNAL(softwarePkgAvailable(QByteArray)));
        // These values end up in the query of the save request, as serial-number=K1234567 and
        // software-version=8.1.0. They have to be set before the version reply triggers that
        // request.
        job->api()->setDeviceInfoValues(QStringLiteral("K1234567"), QStringLiteral("8.1.0"));
        CloudJob *raw = job.get();
        connect(job->api(), &ApiController::checkVersion, raw, [raw]() { emit raw->getFirmware(); });
        return job;
    }

    std::unique_ptr<CloudJob> languageJob(bool verbose = false)
    {
        auto job = std::make_unique<CloudJob>(2, QStringLiteral("Release"), QStringLiteral("EN"));
        job->api()->setVerboseLogging(verbose);
        job->wire(SIGNAL(authenticationFinished()), SLOT(requestLanguageValidation()));
        job->wireOwner(SIGNAL(getLanguage()), SLOT(requestLanguageUrl()));
        job->endOn(SIGNAL(languageDatabaseAvailable(QByteArray)));
        CloudJob *raw = job.get();
        // Takes the place of the owner's decision to update: each reported language version leads
        // straight to the request for the database address, also after a re-authentication.
        connect(job->api(), &ApiController::checkLanguageVersion, raw, [raw]() { emit raw->getLanguage(); });
        return job;
    }

    std::unique_ptr<CloudJob> uploadJob(const QJsonArray &records, bool verbose = false)
    {
        auto job = std::make_unique<CloudJob>(1, QStringLiteral("Release"), QStringLiteral("EN"));
        job->api()->setVerboseLogging(verbose);
        job->wire(SIGNAL(authenticationFinished()), SLOT(uploadPatientDbToAWS()));
        job->endOn(SIGNAL(uploadPatientDbFinished()));
        // The authentication is already under way, but its reply cannot be handled until an event
        // loop runs. The records are therefore in place before authenticationFinished starts the
        // upload.
        job->api()->setDatabaseToUpload(records);
        return job;
    }

    // Scripts one reply for each step. Replies are appended, so a test that wants a different
    // first answer must script it before calling this; the reply added here then stands second in
    // the sequence.
    void scriptAppRun()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, Reply::json(versionReply("4.2.0")));
        server->script("GET", kPackagePathApp, Reply::json(urlReply("app.bin")));
        server->script("GET", "/download/app.bin", Reply::bytes("APPPACKAGE"));
    }

    void scriptFirmwareRun()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.2.0")));
        server->script("GET", kPackagePathDevice, Reply::json(urlReply("fw.bin")));
        // The length is given because the data begins with a NUL byte; converted as a plain C
        // string it would be empty. It shows that the package passes through as binary data.
        server->script("GET", "/download/fw.bin", Reply::bytes(QByteArray("\x00\x01FW\xff", 5)));
        server->script("GET", kSavePath, Reply::json("{}"));
    }

    void scriptLanguageRun()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kValidationPath, Reply::json("{\"languageVersion\":\"2.5\",\"EN\":true,\"DE\":false}"));
        server->script("GET", kDatabasePath, Reply::json(urlReply("lang.sqlite")));
        server->script("GET", "/download/lang.sqlite", Reply::bytes("SQLite format 3\0data"));
    }

private slots:
    void initTestCase()
    {
        // The client's debug lines are read for secrets: they are on here.
        QLoggingCategory::setFilterRules(QStringLiteral("zv.cloud.debug=true"));
        // The language requests report this as appVersion=4.1.0, so languageJobEndToEnd depends on
        // the value.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.1.0"));
        Timing::setScale(1.0);
    }

    // The order matters: the port is known only once the server listens, and the site has to point
    // at it before a test builds a job, whose constructor sends the first request.
    void init()
    {
        server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(server->listen());
        pointSiteAt(*server);
    }

    // Runs after a failed test as well. A failing check leaves the test function early, so the
    // time scale set by silentServerEndsTheJob has to be put back here, or it would shorten the
    // time-outs of the tests that follow.
    void cleanup()
    {
        Timing::setScale(1.0);
        server.reset();
    }

    // The owner connects by signature; the order is the interface.
    void metaObjectTable()
    {
        // One row for each method that moc lists for the class itself, signals first and then
        // slots, in declaration order. Adding, removing, renaming or moving a signal or slot needs
        // the same change here. Parameter names count too, because they are part of the compared
        // text.
        const struct
        {
            QMetaMethod::MethodType type;
            QMetaMethod::Access access;
            const char *signature;
        } rows[] = {
            {QMetaMethod::Signal, QMetaMethod::Public, "checkVersion(QString version, QString newFeatures)"},
            {QMetaMethod::Signal, QMetaMethod::Public, "checkLanguageVersion(QString version)"},
            {QMetaMethod::Signal, QMetaMethod::Public, "softwarePkgAvailable(QByteArray pkg)"},
            {QMetaMethod::Signal, QMetaMethod::Public, "languageDatabaseAvailable(QByteArray dataReceived)"},
            {QMetaMethod::Signal, QMetaMethod::Public, "languageValidationAvailable(QJsonObject languageValidation)"},
            {QMetaMethod::Signal, QMetaMethod::Public, "networkError()"},
            {QMetaMethod::Signal, QMetaMethod::Public, "serverError()"},
            {QMetaMethod::Signal, QMetaMethod::Public, "authenticationFinished()"},
            {QMetaMethod::Signal, QMetaMethod::Public, "uploadAttachmentToWrikeFinished()"},
            {QMetaMethod::Signal, QMetaMethod::Public, "uploadTaskToWrikeFinished()"},
            {QMetaMethod::Signal, QMetaMethod::Public, "uploadPatientDbFinished()"},
            {QMetaMethod::Slot, QMetaMethod::Public,
             "setDeviceInfoValues(QString serialNumber, QString softwareVersion)"},
            {QMetaMethod::Slot, QMetaMethod::Public, "setComplainData(QJsonObject data, QJsonArray uploadedFilepaths)"},
            {QMetaMethod::Slot, QMetaMethod::Public, "setDatabaseToUpload(QJsonArray dbRecords)"},
            {QMetaMethod::Slot, QMetaMethod::Public, "requestVersion()"},
            {QMetaMethod::Slot, QMetaMethod::Public, "requestLanguageValidation()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "requestSoftwareUrl()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "requestLanguageUrl()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "tokenReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "versionReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "languageValidationReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "languageUrlReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "urlReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "packageReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "databaseReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "saveSoftwareVersionAWS()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "obtainWrikeToken()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "wrikeTokenReceived(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "wrikeUploadResponse(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadComplainToWrike()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadAttachmentsToWrikeTask()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadSingleAttachmentToWrikeTask(QString filePath)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadAttachmentWrikeResponse(QNetworkReply* reply)"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadPatientDbToAWS()"},
            {QMetaMethod::Slot, QMetaMethod::Private, "uploadPatientDbResponseReceived(QNetworkReply* reply)"},
        };
        const QMetaObject &mo = ApiController::staticMetaObject;
        // methodOffset() skips the methods inherited from QObject, so the difference is the number
        // the class adds. Comparing it first also keeps the loop below from accepting a class with
        // extra methods at the end.
        QCOMPARE(mo.methodCount() - mo.methodOffset(), int(std::size(rows)));
        // A count equal to the offset means that the class adds none of its own; the same goes for
        // the enumerators on the next line.
        QCOMPARE(mo.propertyCount(), mo.propertyOffset());
        QCOMPARE(mo.enumeratorCount(), mo.enumeratorOffset());
        for (int i = 0; i < int(std::size(rows)); ++i) {
            // Rebuilds the signature from its parts, because QMetaMethod's own signature has no
            // parameter names. Row 0 becomes "checkVersion(QString version, QString newFeatures)",
            // and a method without parameters gives an empty list and so "networkError()".
            const QMetaMethod m = mo.method(mo.methodOffset() + i);
            QStringList params;
            for (int p = 0; p < m.parameterCount(); ++p)
                params << QString::fromLatin1(m.parameterTypeName(p) + ' ' + m.parameterNames().at(p));
            const QString signature = QString::fromLatin1(m.name()) + '(' + params.join(", ") + ')';
            QCOMPARE(signature, QString::fromLatin1(rows[i].signature));
            QCOMPARE(m.methodType(), rows[i].type);
            // Access is compared for slots only; the value in the signal rows is not looked at.
            if (rows[i].type == QMetaMethod::Slot)
                QCOMPARE(m.access(), rows[i].access);
        }
    }

    // The outcome follows the body more than the HTTP status. JSON that parses but yields no token
    // is a serverError, even with status 401 or when it is an array. A body that is empty, cut off
    // or not JSON is a networkError, as with the HTML page sent with 502.
    void authentication_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("ok") << Reply::json(authOk()) << "authenticationFinished";
        QTest::newRow("empty token") << Reply::json("{\"statusCode\":200,\"IdToken\":\"\"}") << "serverError";
        QTest::newRow("401 errorMessage")
            << Reply::json("{\"statusCode\":401,\"errorMessage\":\"bad\"}", 401) << "serverError";
        QTest::newRow("array") << Reply::json("[]") << "serverError";
        QTest::newRow("empty body") << Reply::json("") << "networkError";
        QTest::newRow("not json") << Reply::bytes("<html>bad gateway</html>", 502) << "networkError";
        QTest::newRow("closed mid-body") << Reply::cutOff(authOk()) << "networkError";
    }

    // Authentication leaves from the constructor; only success lets the job's first request go.
    void authentication()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, outcome);
        server->script("POST", "/release/auth", reply);
        // Holds the successful run at its second request. With an answer the job would go on to
        // the package address, and the exact comparison with A, V could miss its moment.
        server->script("GET", kVersionPathApp, Reply::silent());
        auto job = appJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(!job->events().isEmpty(), kWait);
        QCOMPARE(job->events().first(), outcome);
        if (outcome == QLatin1String("authenticationFinished")) {
            QTRY_COMPARE_WITH_TIMEOUT(letters(server->requests()), QStringList({"A", "V"}), kWait);
        } else {
            // A failed authentication has to finish the job by itself, with a single event and
            // without a further request.
            QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
            QCOMPARE(letters(server->requests()), QStringList({"A"}));
            QCOMPARE(job->events(), QStringList({outcome}));
        }
        const auto &auth = server->requests().first();
        QCOMPARE(auth.method, QByteArray("POST"));
        // No token exists yet, so this request must not carry the header.
        QVERIFY(!auth.hasHeader("Authorization"));
        // Compared byte for byte, so the key order, password before userName, and the absence of
        // blanks are part of the expectation.
        QCOMPARE(auth.body, "{\"password\":\"" + Password + "\",\"userName\":\"" + User + "\"}");
    }

    void appJobEndToEnd()
    {
        scriptAppRun();
        auto job = appJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "P", "D"}));
        // An event is the signal name, with its arguments after a colon and separated by "|".
        // Package bytes are not part of the event text; they are read through package().
        QCOMPARE(job->events(),
                 QStringList({"authenticationFinished", "checkVersion:4.2.0|Faster sync", "softwarePkgAvailable"}));
        QCOMPARE(job->package(), QByteArray("APPPACKAGE"));

        // The expected platform comes from the client's own helper so that the test runs on
        // different systems. It therefore checks that the name is sent, not which name belongs to
        // which system.
        const QByteArray platform = CloudQuery::platformName(QSysInfo::productType()).toUtf8();
        const auto &reqs = server->requests();
        QCOMPARE(reqs.at(1).query, "platform=" + platform + "&develStage=Release");
        QCOMPARE(reqs.at(2).path, kPackagePathApp);
        QCOMPARE(reqs.at(2).query, "platform=" + platform + "&develStage=Release");
        // Cloud requests carry the raw token; the storage address grants access by itself.
        QCOMPARE(reqs.at(1).header("Authorization"), Token);
        QCOMPARE(reqs.at(2).header("Authorization"), Token);
        QVERIFY(!reqs.at(3).hasHeader("Authorization"));
        QCOMPARE(reqs.at(3).query, DownloadQuery);
    }

    void firmwareJobEndToEnd()
    {
        scriptFirmwareRun();
        auto job = firmwareJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // The save request is independent of the signal that ends the job and may arrive after it,
        // so it is awaited on its own. It does not appear in the letters compared next.
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo(kSavePath).size(), 1, kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "P", "D"}));
        QCOMPARE(job->package(), QByteArray("\x00\x01FW\xff", 5));

        // The server records the query as it was sent, so blanks must show up as %20 here.
        const QByteArray query = "device-model=Zenvara%20One%20Pro%20Keratometry&develStage=Release";
        const QList<ScriptedHttpServer::Request> v = server->requestsTo(kVersionPathDevice);
        QCOMPARE(v.size(), 1);
        QCOMPARE(v.first().path + '?' + v.first().query, "/release/software-version/zenvara-one?" + query);
        QCOMPARE(server->requestsTo(kPackagePathDevice).first().query, query);

        const auto save = server->requestsTo(kSavePath).first();
        QCOMPARE(save.header("Authorization"), Token);
        // Anchored at both ends, so an additional item, another order or a zone suffix on the
        // timestamp fails the match. The query is percent-decoded first, because the colons of the
        // time may be sent encoded.
        const QRegularExpression form(QStringLiteral("^software-version=8\\.1\\.0&serial-number=K1234567&timestamp=("
                                                     "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)$"));
        const auto match = form.match(QUrl::fromPercentEncoding(save.query));
        QVERIFY2(match.hasMatch(), save.query.constData());
        const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Both times are read as local time. A UTC stamp in a zone one hour away would be off by
        // 3600 seconds and fail, while 120 seconds leave room for a slow run.
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 120); // local time, not UTC
    }

    void deviceWithoutKeratometryAsksForItsModel()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.0.0")));
        CloudJob job(0, QStringLiteral("Patch"), QStringLiteral("DE"));
        job.wire(SIGNAL(authenticationFinished()), SLOT(requestVersion()));
        // Ending on checkVersion stops the job before it asks for a package address, so no further
        // reply has to be scripted. The helper is not used because it wires the whole chain.
        job.endOn(SIGNAL(checkVersion(QString, QString)));
        job.start();
        QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), kWait);
        QCOMPARE(server->requestsTo(kVersionPathDevice).first().query,
                 QByteArray("device-model=Zenvara%20One&develStage=Patch"));
        QCOMPARE(job.events().last(), QStringLiteral("checkVersion:8.0.0|Schneller"));
    }

    // Feature text that is absent, broken, of the wrong type or lacking the job's language leaves
    // only the text empty; the version is still reported. A message next to a version is not taken
    // as a refused token, whereas a message without a version is, as expiryRestartsTheJob shows.
    // With neither, the job ends in serverError.
    void newFeatures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("event");
        QTest::newRow("absent") << QByteArray("{\"version\":\"1.0.0\"}") << "checkVersion:1.0.0|";
        QTest::newRow("not json") << QByteArray("{\"version\":\"1.0.0\",\"newFeaturesJson\":\"{oops\"}")
                                  << "checkVersion:1.0.0|";
        QTest::newRow("array") << QByteArray("{\"version\":\"1.0.0\",\"newFeaturesJson\":\"[\\\"EN\\\"]\"}")
                               << "checkVersion:1.0.0|";
        QTest::newRow("no EN") << QByteArray("{\"version\":\"1.0.0\",\"newFeaturesJson\":\"{\\\"DE\\\":\\\"x\\\"}\"}")
                               << "checkVersion:1.0.0|";
        QTest::newRow("version and message")
            << QByteArray("{\"version\":\"1.0.0\",\"message\":\"x\"}") << "checkVersion:1.0.0|";
        QTest::newRow("statusCode only") << QByteArray("{\"statusCode\":403}") << "serverError";
    }

    void newFeatures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, event);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, Reply::json(body));
        CloudJob job(2, QStringLiteral("Release"), QStringLiteral("EN"));
        job.wire(SIGNAL(authenticationFinished()), SLOT(requestVersion()));
        job.endOn(SIGNAL(checkVersion(QString, QString)));
        job.start();
        QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), kWait);
        QCOMPARE(job.events(), QStringList({"authenticationFinished", event}));
        // A second A here would mean that the reply was mistaken for an expired token.
        QCOMPARE(letters(server->requests()), QStringList({"A", "V"}));
    }

    void languageJobEndToEnd()
    {
        scriptLanguageRun();
        auto job = languageJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "L", "B", "D"}));
        QCOMPARE(job->events(), QStringList({"authenticationFinished", "checkLanguageVersion:2.5",
                                             "languageValidationAvailable", "languageDatabaseAvailable"}));
        QCOMPARE(job->validation().value("EN").toBool(), true);
        QCOMPARE(job->package(), QByteArray("SQLite format 3\0data"));
        // Both language requests carry the same query and the raw token, so they are checked
        // alike.
        for (const QByteArray &path : {kValidationPath, kDatabasePath}) {
            const auto r = server->requestsTo(path).first();
            QCOMPARE(r.query, QByteArray("develStage=Release&appVersion=4.1.0"));
            QCOMPARE(r.header("Authorization"), Token);
        }
    }

    // A body that does not parse is a networkError; a parsed object without languageVersion is a
    // serverError. The last row differs from the version request: there a lone message leads to a
    // new authentication, here it ends the job.
    void languageValidationFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("not json") << Reply::bytes("oops") << "networkError";
        QTest::newRow("empty object") << Reply::json("{}") << "serverError";
        QTest::newRow("no languageVersion") << Reply::json("{\"EN\":true}") << "serverError";
        QTest::newRow("message is no expiry here") << Reply::json("{\"message\":\"Unauthorized\"}") << "serverError";
    }

    void languageValidationFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, outcome);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kValidationPath, reply);
        auto job = languageJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events(), QStringList({"authenticationFinished", outcome}));
        QCOMPARE(letters(server->requests()), QStringList({"A", "L"}));
    }

    // Success needs HTTP status 200 exactly, plus a body that is empty, is not JSON or has
    // statusCode 201. HTTP 201 is thus a serverError, as is 200 with an inner statusCode of 200.
    // An errorMessage outweighs an inner 201, and with 401 or 500 the result is networkError
    // whatever the body says.
    void upload_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("200 empty") << Reply::json("") << "uploadPatientDbFinished";
        QTest::newRow("200 statusCode 201") << Reply::json("{\"statusCode\":201}") << "uploadPatientDbFinished";
        QTest::newRow("200 not json") << Reply::bytes("stored") << "uploadPatientDbFinished";
        QTest::newRow("200 statusCode 200") << Reply::json("{\"statusCode\":200}") << "serverError";
        QTest::newRow("201") << Reply::json("{\"statusCode\":201}", 201) << "serverError";
        QTest::newRow("200 errorMessage")
            << Reply::json("{\"statusCode\":201,\"errorMessage\":\"quota\"}") << "serverError";
        QTest::newRow("500") << Reply::json("{\"statusCode\":201}", 500) << "networkError";
        QTest::newRow("401") << Reply::json("{\"message\":\"Unauthorized\"}", 401) << "networkError";
    }

    void upload()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, outcome);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("POST", kUploadPath, reply);
        const QJsonArray records{QJsonObject{{"serialNumber", "K1"}, {"s", -1.25}},
                                 QJsonObject{{"serialNumber", "K1"}, {"s", 0.5}}};
        auto job = uploadJob(records);
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events(), QStringList({"authenticationFinished", outcome}));
        // The upload does not re-authenticate.
        QCOMPARE(letters(server->requests()), QStringList({"A", "U"}));
        const auto u = server->requestsTo(kUploadPath).first();
        QCOMPARE(u.method, QByteArray("POST"));
        QCOMPARE(u.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(u.header("Authorization"), Token);
        // The body must be the compact JSON array itself, without a wrapping object.
        QCOMPARE(u.body, QJsonDocument(records).toJson(QJsonDocument::Compact));
    }

    // Storage may refuse a download with an XML document, so a body that starts with "<?xml"
    // counts as a serverError even with status 200. Only the very start is decisive: the text file
    // row has a blank in front and is delivered unchanged. An empty or cut-off body is a
    // networkError, so that no partial database is handed on.
    void downloads_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("xml refusal") << Reply::bytes("<?xml version=\"1.0\"?><Error>AccessDenied</Error>", 403)
                                     << "serverError" << QByteArray();
        QTest::newRow("xml with 200") << Reply::bytes("<?xml version=\"1.0\"?><Error/>") << "serverError"
                                      << QByteArray();
        QTest::newRow("empty") << Reply::bytes("") << "networkError" << QByteArray();
        QTest::newRow("text file") << Reply::bytes(" <?xml not at start") << "languageDatabaseAvailable"
                                   << QByteArray(" <?xml not at start");
        QTest::newRow("binary") << Reply::bytes(QByteArray("\0\1\2\3", 4)) << "languageDatabaseAvailable"
                                << QByteArray("\0\1\2\3", 4);
        QTest::newRow("error page") << Reply::bytes("Not Found", 404) << "serverError" << QByteArray();
        QTest::newRow("closed mid-body") << Reply::cutOff(QByteArray(4000, 'x')) << "networkError" << QByteArray();
    }

    void downloads()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, bytes);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kValidationPath, Reply::json("{\"languageVersion\":\"2.5\"}"));
        server->script("GET", kDatabasePath, Reply::json(urlReply("lang.sqlite")));
        server->script("GET", "/download/lang.sqlite", reply);
        auto job = languageJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), outcome);
        // In the failing rows the expected bytes are empty, which checks that nothing was
        // delivered together with the error.
        QCOMPARE(job->package(), bytes);
        QCOMPARE(letters(server->requests()), QStringList({"A", "L", "B", "D"}));
        QVERIFY(!server->requestsTo("/download/lang.sqlite").first().hasHeader("Authorization"));
    }

    // A download address is only followed when it is absolute and in the cloud's own scheme.
    void downloadAddressChecked_data()
    {
        // The scripted server uses plain http, which makes https the foreign scheme in these
        // tests. The last row is a null array, as opposed to the empty one above it, and serves as
        // a mark for sending a number in place of a string.
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("other scheme") << QByteArray("https://127.0.0.1:1/download/x");
        QTest::newRow("file") << QByteArray("file:///etc/passwd");
        QTest::newRow("relative") << QByteArray("/download/x");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not a string") << QByteArray();
    }

    void downloadAddressChecked()
    {
        QFETCH(QByteArray, url);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, Reply::json(versionReply("4.2.0")));
        // A null array becomes {"url":7}; an empty one becomes {"url":""}. Both must be refused,
        // but they take different ways through the JSON reading.
        server->script("GET", kPackagePathApp,
                       Reply::json(url.isNull() ? QByteArray("{\"url\":7}") : "{\"url\":\"" + url + "\"}"));
        auto job = appJob();
        job->start();
        // Besides keeping the warning out of the output, this demands it: the test fails if the
        // message never appears. It has to be registered before the wait in which the warning is
        // emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Download address refused")));
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), QStringLiteral("serverError"));
        // The missing D shows that the refused address was not contacted on this server.
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "P"}));
    }

    // The re-authentication restarts the job at its first request, not at the refused one.
    void expiryRestartsTheJob_data()
    {
        // In the second row the version is asked again although it had already been answered: A,
        // V, P refused, then A, V, P, D from the start. The version script holds one reply in that
        // row, and it is simply repeated.
        QTest::addColumn<QString>("job");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("version message") << "app" << QStringList({"A", "V", "A", "V", "P", "D"});
        QTest::newRow("package Message") << "app" << QStringList({"A", "V", "P", "A", "V", "P", "D"});
        QTest::newRow("database Message") << "language" << QStringList({"A", "L", "B", "A", "L", "B", "D"});
    }

    void expiryRestartsTheJob()
    {
        QFETCH(QString, job);
        QFETCH(QStringList, requests);
        const QByteArray tag = QTest::currentDataTag();
        server->script("POST", "/release/auth", Reply::json(authOk()));
        // The refusal is scripted ahead of the good reply, so the first request gets the one and
        // the repeated request the other. In the rows without this tag the good reply comes first.
        if (tag == "version message")
            server->script("GET", kVersionPathApp, Reply::json("{\"message\":\"The incoming token has expired\"}"));
        server->script("GET", kVersionPathApp, Reply::json(versionReply("4.2.0")));
        if (tag == "package Message")
            server->script("GET", kPackagePathApp, Reply::json("{\"Message\":\"User is not authorized\"}"));
        server->script("GET", kPackagePathApp, Reply::json(urlReply("app.bin")));
        server->script("GET", "/download/app.bin", Reply::bytes("APP"));
        server->script("GET", kValidationPath, Reply::json("{\"languageVersion\":\"2.5\"}"));
        // Scripted for each row, but only the language job asks this path, so the refusal does not
        // touch the app rows. The address replies spell the key "Message", the version reply
        // "message"; both must be understood.
        server->script("GET", kDatabasePath, Reply::json("{\"Message\":\"User is not authorized\"}"));
        server->script("GET", kDatabasePath, Reply::json(urlReply("lang.sqlite")));
        server->script("GET", "/download/lang.sqlite", Reply::bytes("DB"));

        auto j = job == QLatin1String("app") ? appJob() : languageJob();
        j->start();
        QTRY_VERIFY_WITH_TIMEOUT(j->isFinished(), kWait);
        QCOMPARE(letters(server->requests()), requests);
        // Exactly two: the first authentication and the one after the refusal.
        QCOMPARE(j->events().count(QStringLiteral("authenticationFinished")), 2);
        QVERIFY(!j->events().contains(QStringLiteral("serverError")));
    }

    // Each new checkVersion of the firmware job sends another save record.
    void firmwareExpirySendsSaveRecordAgain()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.2.0")));
        server->script("GET", kPackagePathDevice, Reply::json("{\"Message\":\"User is not authorized\"}"));
        server->script("GET", kPackagePathDevice, Reply::json(urlReply("fw.bin")));
        server->script("GET", "/download/fw.bin", Reply::bytes("FW"));
        server->script("GET", kSavePath, Reply::json("{}"));
        auto job = firmwareJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // The version is answered twice, before and after the refused package request, and each
        // answer triggers a save.
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo(kSavePath).size(), 2, kWait);
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "P", "A", "V", "P", "D"}));
    }

    // A service that keeps refusing the token is not asked forever.
    void repeatedExpiryEndsTheJob()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, Reply::json("{\"message\":\"expired\"}"));
        auto job = appJob();
        job->start();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Token refused again")));
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        // The single scripted reply repeats, so each token is refused. The client authenticates
        // anew twice, and the third refusal ends the job, which gives three pairs of A and V.
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "A", "V", "A", "V"}));
        QCOMPARE(job->events().last(), QStringLiteral("serverError"));
        QCOMPARE(job->events().count(QStringLiteral("serverError")), 1);
    }

    // A hung service ends the job within the (shortened) time-out.
    void silentServerEndsTheJob_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("auth") << QByteArray("POST") << QByteArray("/release/auth") << QStringList({"A"});
        QTest::newRow("version") << QByteArray("GET") << kVersionPathApp << QStringList({"A", "V"});
        QTest::newRow("download") << QByteArray("GET") << QByteArray("/download/app.bin")
                                  << QStringList({"A", "V", "P", "D"});
    }

    void silentServerEndsTheJob()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QStringList, requests);
        // Set before the job is built, because the authentication is sent from the constructor and
        // has to run under the shortened time as well.
        Timing::setScale(0.02); // 600 ms for API calls, 2.4 s for downloads
        // Scripted before the normal run so that silence is the first answer on this path. If the
        // client asked again after the time-out, it would get the good reply, and the extra letter
        // would fail the comparison below.
        server->script(method, path, Reply::silent());
        scriptAppRun();
        auto job = appJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), QStringLiteral("networkError"));
        QCOMPARE(letters(server->requests()), requests);
    }

    // The bounds are site values; an unusable value keeps the default.
    void limitsFromSiteValues_data()
    {
        // One text is used for both time-outs and both size limits. The last row separates them:
        // 99999999999 is beyond the range of an int, so the time-outs keep their defaults, while
        // the 64-bit size limits accept it.
        const CloudLimits d;
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("set") << QByteArray("4321") << 4321 << qint64(4321);
        QTest::newRow("blanks") << QByteArray(" 4321 ") << 4321 << qint64(4321);
        QTest::newRow("not a number") << QByteArray("30s") << d.apiTimeoutMs << d.maxReplyBytes;
        QTest::newRow("zero") << QByteArray("0") << d.apiTimeoutMs << d.maxReplyBytes;
        QTest::newRow("negative") << QByteArray("-5") << d.apiTimeoutMs << d.maxReplyBytes;
        QTest::newRow("beyond a time-out") << QByteArray("99999999999") << d.apiTimeoutMs << qint64(99999999999);
    }

    void limitsFromSiteValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, timeoutMs);
        QFETCH(qint64, bytes);
        const CloudLimits d;
        const char *keys[] = {CloudLimits::ApiTimeoutKey, CloudLimits::TransferTimeoutKey,
                              CloudLimits::MaxReplyBytesKey, CloudLimits::MaxDownloadBytesKey};
        for (const char *key : keys)
            qputenv(QByteArray("ZV_") + key, value);
        const CloudLimits limits = CloudLimits::fromSiteConfig();
        // Removed right after reading and before the first comparison. A failing comparison leaves
        // the function, and variables still set would change the limits of the tests that follow.
        for (const char *key : keys)
            qunsetenv(QByteArray("ZV_") + key);
        // The rows state the expected API time-out only. Where it differs from the default, the
        // value was accepted and the transfer time-out must equal it too; otherwise that one must
        // have kept its own default. The download limit is derived from the reply limit in the
        // same way.
        const bool taken = timeoutMs != d.apiTimeoutMs;
        QCOMPARE(limits.apiTimeoutMs, timeoutMs);
        QCOMPARE(limits.transferTimeoutMs, taken ? timeoutMs : d.transferTimeoutMs);
        QCOMPARE(limits.maxReplyBytes, bytes);
        QCOMPARE(limits.maxDownloadBytes, bytes == d.maxReplyBytes ? d.maxDownloadBytes : bytes);
    }

    // The authentication leaves from the constructor under the site's time-out, before any
    // setter could shorten it.
    void siteTimeoutBoundsTheAuthentication()
    {
        // Needed only while the job is being built, where the limit for the authentication is
        // read. Removing it before start() shows that the value was taken by then.
        qputenv("ZV_CLOUD_API_TIMEOUT_MS", "300");
        server->script("POST", "/release/auth", Reply::silent());
        auto job = appJob();
        qunsetenv("ZV_CLOUD_API_TIMEOUT_MS");
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events(), QStringList({"networkError"}));
        QCOMPARE(letters(server->requests()), QStringList({"A"}));
    }

    // The token goes to the cloud's own origin only, redirect or not.
    void noRedirectToAnotherOrigin()
    {
        // Same host but another port, which already makes it a different origin. It offers a valid
        // version reply, so a client that followed the redirect would visibly succeed with 9.9.9.
        ScriptedHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.script("GET", kVersionPathApp, Reply::json(versionReply("9.9.9")));
        Reply redirect = Reply::json("", 302);
        redirect.headers.append(qMakePair(QByteArray("Location"), (elsewhere.baseUrl().toUtf8() + kVersionPathApp)));
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, redirect);
        auto job = appJob();
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QVERIFY(!job->events().last().startsWith(QLatin1String("checkVersion")));
        // The decisive check: not even a request without the token may arrive there.
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void oversizedBodiesAreAborted_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("version reply") << kVersionPathApp << QStringList({"A", "V"});
        QTest::newRow("download") << QByteArray("/download/app.bin") << QStringList({"A", "V", "P", "D"});
    }

    void oversizedBodiesAreAborted()
    {
        QFETCH(QByteArray, path);
        QFETCH(QStringList, requests);
        // Well over both limits set below, with 65536 filler bytes against 4096 and 8192, and yet
        // a valid version reply. Without the limit the version row would succeed, so the
        // networkError can be put down to the size.
        const QByteArray big = "{\"version\":\"4.2.0\",\"pad\":\"" + QByteArray(64 * 1024, 'p') + "\"}";
        // Placed in front of the normal reply that scriptAppRun() appends for the same path, so
        // that the large body is served first.
        server->script("GET", path, path.startsWith("/download") ? Reply::bytes(big) : Reply::json(big));
        scriptAppRun();
        auto job = appJob();
        // Starts from the defaults, so the time-outs stay as they are and only the two sizes
        // change.
        CloudLimits limits;
        limits.maxReplyBytes = 4096;
        limits.maxDownloadBytes = 8192;
        job->api()->setLimits(limits);
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), kWait);
        QCOMPARE(job->events().last(), QStringLiteral("networkError"));
        QCOMPARE(letters(server->requests()), requests);
    }

    // Verbose or not, no token, credential or self-authorising address reaches the log.
    void logsHoldNoSecrets()
    {
        // Has to exist before the jobs, since building one already sends the authentication and
        // may log it.
        LogCapture capture;
        // The three runs share one server and append their authentication replies to one sequence.
        // The replies are equal, so it does not matter which job receives which.
        scriptAppRun();
        scriptFirmwareRun();
        scriptLanguageRun();
        // The reply repeats the token, so that verbose logging of a reply body is tested as well
        // as the logging of what the client sends.
        server->script("POST", kUploadPath, Reply::json("{\"statusCode\":201,\"echo\":\"" + Token + "\"}"));
        {
            auto app = appJob(true);
            auto fw = firmwareJob(true);
            auto lang = languageJob(true);
            auto up = uploadJob(QJsonArray{QJsonObject{{"s", 1}}}, true);
            for (CloudJob *j : {app.get(), fw.get(), lang.get(), up.get()})
                j->start();
            QTRY_VERIFY_WITH_TIMEOUT(app->isFinished() && fw->isFinished() && lang->isFinished() && up->isFinished(),
                                     kWait);
            QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo(kSavePath).size(), 1, kWait);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            capture.text().contains(QLatin1String("[API Controller - saveSoftwareVersionAWS] Success:")), kWait);
        const QString log = capture.text();
        // These lines must be present before the search below means anything: an empty log would
        // hold no token either.
        QVERIFY(log.contains(QLatin1String("[API Controller - requestVersion]")));
        QVERIFY(log.contains(QLatin1String("[API Controller - packageReceived] data size:")));
        for (const QByteArray &secret : {Token, Password, User, DownloadQuery, QByteArray("sig0ab12cd34")})
            QVERIFY2(!log.contains(QString::fromUtf8(secret)), secret.constData());
    }

    // A type can be found by name only once it has been registered, so a job is built first.
    // Registration lasts for the whole process, which means that earlier tests may already have
    // brought it about.
    void replyTypeIsRegistered()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        CloudJob job(2, QStringLiteral("Release"), QStringLiteral("EN"));
        QVERIFY(QMetaType::fromName("QNetworkReply*").isValid());
    }
};

// Runs the tests under a QCoreApplication, which provides the event loop that network traffic
// needs without a display. The moc output is included below because the class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(TstApiController)
#include "tst_apicontroller.moc"
