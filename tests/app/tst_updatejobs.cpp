/*
 * Runs the firmware, app and language update jobs against a scripted HTTP server and checks the
 * signals, settings and requests that come of it. A test scripts the replies, builds the jobs,
 * attaches its signal spies and only then starts a session, since a spy counts nothing emitted
 * before it exists. A firmware session signs in, asks for the version, then for the package's
 * address and at last for the package; a language session runs alike with the database. A few
 * tests skip the network and pass an address reply and a package straight to the jobs. The server,
 * the temporary folder and the settings are members that are renewed before each test row.
 */
#include "CloudTestFixture.h"
#include "LanguageDbFixture.h"
#include "ScriptedHttpServer.h"
#include "SiteConfig.h"
#include "TarPackage.h"
#include "Timing.h"
#include "cloud/UpdateJobs.h"
#include "settings/AppSettings.h"
#include "settings/LanguageDatabase.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CloudTest;
using Reply = ScriptedHttpServer::Reply;

namespace {

// Milliseconds, an upper bound only: a wait ends as soon as its condition holds, so a large value
// slows nothing but a failing test.
constexpr int kWait = 10000;
// These paths serve both to script the replies and to look up the requests afterwards, so the two
// uses cannot drift apart.
const QByteArray kVersionPathDevice = "/release/software-version/zenvara-one";
const QByteArray kPackagePathDevice = "/release/software-package/zenvara-one";
const QByteArray kVersionPathApp = "/release/software-version/zenvara-one-companion-app";
const QByteArray kValidationPath = "/release/language-validation-companion-app";
const QByteArray kDatabasePath = "/release/language-database-companion-app";
const QByteArray kSavePath = "/release/save-software-version-records-companion-app";

// newFeaturesJson is a string that holds a JSON document of its own, hence the doubled escaping:
// the inner quotes must still be escaped in the reply's text. It has one entry per language, and
// the tests expect the EN one, "Faster sync".
QByteArray versionReply(const QByteArray &version)
{
    return "{\"version\":\"" + version +
           "\",\"newFeaturesJson\":\"{\\\"EN\\\":\\\"Faster sync\\\",\\\"DE\\\":\\\"Schneller\\\"}\"}";
}

QByteArray urlReply(const QByteArray &file, const QByteArray &sha256 = QByteArray())
{
    // Without a digest the member is left out altogether, not sent as an empty string, so that a
    // reply that announces nothing can be told from one that announces a digest.
    const QByteArray digest = sha256.isEmpty() ? QByteArray() : ",\"sha256\":\"" + sha256 + "\"";
    return "{\"url\":\"{{BASE}}/download/" + file + "?" + DownloadQuery + "\"" + digest + "}";
}

} // namespace

class TstUpdateJobs : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> server;
    // Removed with its contents after each test row. The "Databases" folder in it is not made
    // here; a test that puts a file there first has to create it.
    std::unique_ptr<QTemporaryDir> dir;
    // The jobs get a pointer to this object, so a test sets the starting state here and reads the
    // result back from here. It has to outlive the jobs.
    AppSettings settings;
    // Counts how often the jobs called the save callback that jobs() gives them.
    int saves = 0;

    // Builds the jobs on the shared settings and the temporary folder. The callback captures this
    // object, and the returned pointer is a local of the test, so the jobs are gone before
    // cleanup() takes the server and the folder away.
    std::unique_ptr<UpdateJobs> jobs()
    {
        // Fixes the language that picks the feature text. Other settings stay as they are, so a
        // test may fill them in before it calls jobs().
        settings.language = QStringLiteral("EN");
        return std::make_unique<UpdateJobs>(
            &settings, [this]() { ++saves; }, dir->filePath("Databases"));
    }

    // Has to name the same folder that jobs() passes on, or the tests would look at a file the
    // jobs never touch.
    QString databaseFile() const { return LanguageDatabase::databaseFile(dir->filePath("Databases")); }

    // The jobs of a device on 8.1.0 offered 8.2.0, whose download sends half of `package` and
    // then stays silent.
    std::unique_ptr<UpdateJobs> stalledDownload(const QByteArray &package)
    {
        // One script per path is enough even if a path is asked twice: tests that run a sign-in or
        // a check again get the same reply again.
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.2.0")));
        server->script("GET", kSavePath, Reply::json("{}"));
        server->script("GET", kPackagePathDevice, Reply::json(urlReply("fw.bin")));
        server->script("GET", "/download/fw.bin", Reply::stalled(package));
        auto j = jobs();
        j->setDevice(QStringLiteral("N1"), QStringLiteral("8.1.0"));
        return j;
    }

private slots:
    // Runs before each row of a data-driven test too, so no row sees the requests, files or
    // settings of the one before.
    void init()
    {
        server = std::make_unique<ScriptedHttpServer>();
        // The server must listen before the site is pointed at it, and the reload must follow, so
        // that the configuration in use holds the new server's address.
        QVERIFY(server->listen());
        pointSiteAt(*server);
        SiteConfig::reload();
        dir = std::make_unique<QTemporaryDir>();
        // The test object lives for the whole run, so its members keep their values unless they
        // are put back here.
        settings = AppSettings();
        saves = 0;
    }
    // Called after a failed row as well, so a failure leaves no server or folder behind for the
    // next one.
    void cleanup()
    {
        server.reset();
        dir.reset();
    }

    void firmwareComparison_data()
    {
        // An empty "shown" stands for an expected server error, and "jobKept" tells whether the
        // job must remain for a later download, which only a real offer needs.
        QTest::addColumn<QByteArray>("latest");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("jobKept");
        QTest::newRow("newer") << QByteArray("8.2.0") << "8.2.0"
                               << "Faster sync" << true;
        QTest::newRow("same") << QByteArray("8.1.0") << "upToDate"
                              << "" << false;
        // 8.0.9 has the higher last number than 8.1.0 (9 against 0) but the lower second one (0
        // against 1), so this row fails if the parts are not compared from the left.
        QTest::newRow("older") << QByteArray("8.0.9") << "upToDate"
                               << "" << false;
        // No version can be read: a server error, neither an offer nor "up to date".
        QTest::newRow("no number") << QByteArray("banana") << ""
                                   << "" << false;
        QTest::newRow("empty") << QByteArray("") << ""
                               << "" << false;
        // Has the dots of a version but no digit between them.
        QTest::newRow("dots only") << QByteArray("v..") << ""
                                   << "" << false;
    }
    void firmwareComparison()
    {
        QFETCH(QByteArray, latest);
        QFETCH(QString, shown);
        QFETCH(QString, features);
        QFETCH(bool, jobKept);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply(latest)));
        server->script("GET", kSavePath, Reply::json("{}"));
        auto j = jobs();
        // The suffix " (b)" must not disturb the comparison: the "same" row expects 8.1.0 to count
        // as equal to "8.1.0 (b)".
        j->setDevice(QStringLiteral("N0001234"), QStringLiteral("8.1.0 (b)"), QStringLiteral("Beta"));
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        QSignalSpy serverError(j.get(), &UpdateJobs::firmwareServerError);
        j->updateFirmware();
        // Waits for either outcome, so that a wrong one shows up at once in the counts below
        // instead of as a time-out.
        QTRY_VERIFY_WITH_TIMEOUT(offered.count() + serverError.count() > 0, kWait);
        if (shown.isEmpty()) {
            QCOMPARE(serverError.count(), 1);
            QCOMPARE(offered.count(), 0);
        } else {
            QCOMPARE(serverError.count(), 0);
            QCOMPARE(offered.at(0).at(0).toString(), shown);
            QCOMPARE(offered.at(0).at(1).toString(), features);
        }
        // Compared without a retry: where nothing is offered, the job has to be gone by the time
        // its signal has been seen.
        QCOMPARE(j->hasFirmwareJob(), jobKept);
        const auto versions = server->requestsTo(kVersionPathDevice);
        QCOMPARE(versions.size(), 1);
        // The model and the channel travel in the query. The space in the model name is sent as
        // %20, not as a plus sign.
        QCOMPARE(versions.first().query, QByteArray("device-model=Zenvara%20One&develStage=Beta"));
    }

    // A serial that begins with K asks for another model than the N serial above, and here the
    // channel "Release" goes out as "Patch".
    void keratometrySerialAndPatchChannel()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        // The device's own version, which still raises firmwareAvailable, with "upToDate" in place
        // of a number. That signal is what the test waits for.
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("6.0.3")));
        auto j = jobs();
        j->setDevice(QStringLiteral("K7700001"), QStringLiteral("6.0.3"), QStringLiteral("Release"));
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        j->updateFirmware();
        // wait() only sees a signal emitted after it is called, so this relies on updateFirmware()
        // returning before the reply is handled.
        QVERIFY(offered.wait(kWait));
        QCOMPARE(server->requestsTo(kVersionPathDevice).first().query,
                 QByteArray("device-model=Zenvara%20One%20Pro%20Keratometry&develStage=Patch"));
    }

    void unreachableCloudGivesTheOfflineHintToOldDevices_data()
    {
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<bool>("hint");
        // The two rows sit on either side of the limit: 6.0.3 still gets the hint, 6.0.4 no longer
        // does.
        QTest::newRow("6.0.3") << "6.0.3" << true;
        QTest::newRow("6.0.4") << "6.0.4" << false;
    }
    void unreachableCloudGivesTheOfflineHintToOldDevices()
    {
        QFETCH(QString, deviceVersion);
        QFETCH(bool, hint);
        server.reset(); // nothing listens at the configured address any more
        auto j = jobs();
        j->setDevice(QStringLiteral("N1"), deviceVersion);
        QSignalSpy network(j.get(), &UpdateJobs::firmwareNetworkError);
        QSignalSpy offline(j.get(), &UpdateJobs::firmwareOfflineAvailable);
        QSignalSpy failed(j.get(), &UpdateJobs::firmwareDownloadFailed);
        j->updateFirmware();
        QVERIFY(network.wait(kWait));
        // The job thread posts one queued call per connection; the job is released by the last one,
        // so once it is gone every earlier reaction has run.
        QTRY_VERIFY(!j->hasFirmwareJob());
        // Delivers calls that are still queued, so that the count of zero for 6.0.4 is not just a
        // signal yet to come.
        QCoreApplication::processEvents();
        QCOMPARE(offline.count(), hint ? 1 : 0);
        // The failure is said once although no download had begun; the version request alone was
        // enough to end the session.
        QCOMPARE(failed.count(), 1);
    }

    void firmwareDownload_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QByteArray>("announcedSha256");
        // Held as text because it goes into an environment variable. Empty leaves the variable
        // unset.
        QTest::addColumn<QByteArray>("maxDownloadBytes");
        QTest::addColumn<bool>("handedOver");
        // The length 8 is given because the content starts with a zero byte; without it the array
        // would end there and be empty.
        const QByteArray binary = tarPackage("ZV_One_update.img", QByteArray("\x00\x01ZVFW\xfe\xff", 8));
        QTest::newRow("binary") << binary << QByteArray() << QByteArray() << true;
        // The same package with its true digest, so a check that refuses every announced digest
        // fails here.
        QTest::newRow("binary, digest announced")
            << binary << FirmwarePackageCheck::sha256Hex(binary).toLatin1() << QByteArray() << true;
        // Refused by the application itself: the file is unusable, which is no server's error.
        QTest::newRow("binary, other digest announced") << binary << QByteArray(64, 'a') << QByteArray() << false;
        QTest::newRow("html error page") << QByteArray("  <html><body>Bad gateway</body></html>") << QByteArray()
                                         << QByteArray() << false;
        QTest::newRow("json error") << QByteArray("{\"errorMessage\":\"nope\"}") << QByteArray() << QByteArray()
                                    << false;
        // 1300 bytes that are no firmware package, with no digest or size to bind them.
        QTest::newRow("no package's form")
            << QByteArray("\x00\x01ZVFW\xfe\xff", 8).repeated(163).left(1300) << QByteArray() << QByteArray() << false;
        // Cut off for its size: no network error either.
        QTest::newRow("larger than allowed") << QByteArray(4096, 'x') << QByteArray() << QByteArray("1024") << false;
    }
    void firmwareDownload()
    {
        QFETCH(QByteArray, package);
        QFETCH(QByteArray, announcedSha256);
        QFETCH(QByteArray, maxDownloadBytes);
        QFETCH(bool, handedOver);
        // The limit is read from the configuration, which takes up the variable only when it is
        // reloaded.
        if (!maxDownloadBytes.isEmpty()) {
            qputenv("ZV_CLOUD_MAX_DOWNLOAD_BYTES", maxDownloadBytes);
            SiteConfig::reload();
        }
        // QCOMPARE and its kin return from the function on failure, so the clean-up sits in a
        // guard. It reloads as well, or the limit of 1024 bytes would stay in force for the tests
        // that follow.
        const auto restore = qScopeGuard([] {
            qunsetenv("ZV_CLOUD_MAX_DOWNLOAD_BYTES");
            SiteConfig::reload();
        });
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.2.0")));
        server->script("GET", kSavePath, Reply::json("{}"));
        server->script("GET", kPackagePathDevice, Reply::json(urlReply("fw.bin", announcedSha256)));
        server->script("GET", "/download/fw.bin", Reply::bytes(package));
        auto j = jobs();
        j->setDevice(QStringLiteral("N1"), QStringLiteral("8.1.0"));
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        QSignalSpy serverError(j.get(), &UpdateJobs::firmwareServerError);
        QSignalSpy networkError(j.get(), &UpdateJobs::firmwareNetworkError);
        QSignalSpy refused(j.get(), &UpdateJobs::firmwarePackageRefused);
        QSignalSpy failed(j.get(), &UpdateJobs::firmwareDownloadFailed);
        QSignalSpy progress(j.get(), &UpdateJobs::firmwareDownloadProgress);

        j->downloadFirmware(); // nothing offered yet: no request
        j->updateFirmware();
        QVERIFY(offered.wait(kWait));
        j->downloadFirmware();
        // Takes any of the four outcomes, so an unexpected one is reported by the comparisons
        // below and not after the full wait.
        QTRY_VERIFY_WITH_TIMEOUT(ready.count() + refused.count() + serverError.count() + networkError.count() > 0,
                                 kWait);
        QTRY_VERIFY(!j->hasFirmwareJob());
        QCoreApplication::processEvents();
        // Holds for the refused rows too: a file that is turned down must not be blamed on the
        // server or the network.
        QCOMPARE(serverError.count(), 0);
        QCOMPARE(networkError.count(), 0);
        if (handedOver) {
            QCOMPARE(ready.count(), 1);
            QCOMPARE(ready.at(0).at(0).toByteArray(), package);
            QCOMPARE(refused.count(), 0);
            // The bytes as they came, of the reply's announced length.
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.last().at(0).toLongLong(), qint64(package.size()));
            QCOMPARE(progress.last().at(1).toLongLong(), qint64(package.size()));
        } else {
            QCOMPARE(ready.count(), 0);
            QCOMPARE(refused.count(), 1);
            // A refusal is followed by the general failure signal, which also comes after network
            // errors and stalls, so it marks the end of a session that brought no package.
            QCOMPARE(failed.count(), 1);
        }
        // Two calls of downloadFirmware() but one request: this is what shows that the first call,
        // before the offer, asked for nothing.
        QCOMPARE(server->requestsTo(kPackagePathDevice).size(), 1);
    }

    // A download that stops halfway is given up within the stall bound (30 s, here scaled) and
    // said as a stall: no network error, nothing handed over, the session ended.
    void stalledDownloadIsSaidWithinItsBound()
    {
        // The scale is global to the process, so the old value is kept and put back even if a
        // check below returns early.
        const double scale = Timing::scale();
        const auto restore = qScopeGuard([scale] { Timing::setScale(scale); });
        Timing::setScale(0.02); // 30 s become 600 ms; the transfer time-out would be 2.4 s
        const QByteArray package = tarPackage("fw.img", QByteArray(200000, 'z'));
        auto j = stalledDownload(package);
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        QSignalSpy stalled(j.get(), &UpdateJobs::firmwareDownloadStalled);
        QSignalSpy networkError(j.get(), &UpdateJobs::firmwareNetworkError);
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        QSignalSpy failed(j.get(), &UpdateJobs::firmwareDownloadFailed);
        QSignalSpy progress(j.get(), &UpdateJobs::firmwareDownloadProgress);
        j->updateFirmware();
        QVERIFY(offered.wait(kWait));
        // Started after the offer, so the sign-in and the version request do not count towards the
        // measured time.
        QElapsedTimer since;
        since.start();
        j->downloadFirmware();
        QVERIFY(stalled.wait(kWait));
        const qint64 took = since.elapsed();
        // 2000 ms lies between the stall bound of 600 ms and the transfer time-out of 2.4 s, so a
        // download ended by the time-out instead would fail here.
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        QTRY_VERIFY(!j->hasFirmwareJob());
        QCoreApplication::processEvents();
        QCOMPARE(stalled.count(), 1);
        QCOMPARE(networkError.count(), 0);
        QCOMPARE(ready.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(!progress.isEmpty()); // half of it came and was shown
    }

    // Half of the package comes at once, then nothing: the bytes that came are said while the
    // download waits, long before the stall is given up, not only the first ones of the reply.
    void stalledDownloadShowsWhatCame()
    {
        const double scale = Timing::scale();
        const auto restore = qScopeGuard([scale] { Timing::setScale(scale); });
        Timing::setScale(0.2); // the stall bound of 30 s becomes 6 s
        const QByteArray package = tarPackage("fw.img", QByteArray(3 * 1048576, 'z'));
        auto j = stalledDownload(package);
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        QSignalSpy stalled(j.get(), &UpdateJobs::firmwareDownloadStalled);
        QSignalSpy progress(j.get(), &UpdateJobs::firmwareDownloadProgress);
        j->updateFirmware();
        QVERIFY(offered.wait(kWait));
        j->downloadFirmware();
        // The division has to give the same number of bytes as the stalled reply sends, since the
        // progress is compared for equality below.
        const qint64 half = package.size() / 2;
        // 4 s is less than the stall bound of 6 s, so the halfway count has to be shown while the
        // download is still waiting. Only the last report is looked at; earlier, smaller ones are
        // allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toLongLong() == half, 4000);
        QCOMPARE(stalled.count(), 0);
        // The total is the announced length of the whole package, although only half of it came.
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(package.size()));
        // Lets the session end by itself; the 6 s bound fits within the 10 s of kWait.
        QVERIFY(stalled.wait(kWait));
    }

    // A gateway's HTML page in place of the version reply: the service answered and refused.
    void htmlVersionReplyIsAServerError()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice,
                       Reply::bytes("<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>", 502));
        auto j = jobs();
        // 6.0.3 is a version that gets the offline hint when the cloud cannot be reached. That it
        // gets none here is therefore due to the kind of error and not to the version.
        j->setDevice(QStringLiteral("N1"), QStringLiteral("6.0.3"));
        QSignalSpy serverError(j.get(), &UpdateJobs::firmwareServerError);
        QSignalSpy networkError(j.get(), &UpdateJobs::firmwareNetworkError);
        QSignalSpy offline(j.get(), &UpdateJobs::firmwareOfflineAvailable);
        j->updateFirmware();
        QVERIFY(serverError.wait(kWait));
        QTRY_VERIFY(!j->hasFirmwareJob());
        QCoreApplication::processEvents();
        QCOMPARE(networkError.count(), 0);
        QCOMPARE(offline.count(), 0); // the internet is there
    }

    void emptyPackageNeverReachesTheDevice()
    {
        auto j = jobs();
        j->setDevice(QStringLiteral("N1"), QStringLiteral("8.1.0"));
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        QSignalSpy refused(j.get(), &UpdateJobs::firmwarePackageRefused);
        // Handed over directly, without a session or a server. The answer comes within the call,
        // so the counts are read without waiting.
        j->onFirmwarePackage(QByteArray());
        QCOMPARE(ready.count(), 0);
        QCOMPARE(refused.count(), 1);
    }

    void packageBoundToTheAnnouncedDigest()
    {
        auto j = jobs();
        const QByteArray package = tarPackage("fw.img", QByteArray("\x00\x01ZVFW", 6));
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        QSignalSpy refused(j.get(), &UpdateJobs::firmwarePackageRefused);
        // The announced digest is kept for the next package. It has the right length and form, so
        // the package is refused because the digest differs.
        j->onFirmwarePackageAddress(QJsonObject{{"url", "x"}, {"sha256", QString(64, QLatin1Char('a'))}});
        j->onFirmwarePackage(package);
        QCOMPARE(ready.count(), 0);
        QCOMPARE(refused.count(), 1);
        // A second address reply replaces the first one's expectation, so the same bytes now pass.
        // The size is given as a double because JSON numbers are held that way.
        j->onFirmwarePackageAddress(
            QJsonObject{{"sha256", FirmwarePackageCheck::sha256Hex(package)}, {"size", double(package.size())}});
        j->onFirmwarePackage(package);
        QCOMPARE(ready.count(), 1);
    }

    // A size no file can have (found by fuzz_firmware_package: 46 digits) binds the download to a
    // size no package has; within range it is taken as announced.
    void announcedSizeBeyondAnyFile_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("size");
        QTest::newRow("46 digits") << QByteArray(
                                          R"({"url":"le/tv","size":9999999999999999999999999999999999999999999275})")
                                   << qint64(-1);
        QTest::newRow("-1e300") << QByteArray(R"({"size":-1e300})") << qint64(-1);
        // One more than the largest qint64, 9223372036854775807, so this is the first whole number
        // above the range.
        QTest::newRow("2^63") << QByteArray(R"({"size":9223372036854775808})") << qint64(-1);
        QTest::newRow("2048 bytes") << QByteArray(R"({"size":2048})") << qint64(2048);
        // A size sent as a string counts like the number.
        QTest::newRow("as text") << QByteArray(R"({"size":"2048"})") << qint64(2048);
    }
    void announcedSizeBeyondAnyFile()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, size);
        const QJsonObject address = QJsonDocument::fromJson(reply).object();
        // A reply that fails to parse gives an empty object, which would look like a reply that
        // announces nothing.
        QVERIFY(!address.isEmpty());
        const FirmwarePackageCheck::Expectation expected = FirmwarePackageCheck::expectationFrom(address);
        // A size that was dropped as not announced would read as 0 here, a value no row expects,
        // so it cannot pass for -1 or 2048.
        QCOMPARE(expected.size.value_or(0), size);
        const QByteArray package = tarPackage("fw.img", QByteArray("\x00\x01ZVFW", 6)); // 2048 bytes
        // refusal() returns an empty text for an accepted package. With 2048 expected the 2048
        // bytes pass; with -1 no package can match, so it is refused.
        QCOMPARE(FirmwarePackageCheck::refusal(package, expected).isEmpty(), size == package.size());

        // The same reply and package once more, now through the jobs, to show that they apply the
        // expectation and do not merely compute it.
        auto j = jobs();
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        j->onFirmwarePackageAddress(address);
        j->onFirmwarePackage(package);
        QCOMPARE(ready.count(), size == package.size() ? 1 : 0);
    }

    void tokenExpiryDuringADownloadContinuesIt()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathDevice, Reply::json(versionReply("8.2.0")));
        server->script("GET", kSavePath, Reply::json("{}"));
        // Two replies for one path are given out in the order they were scripted: the first
        // request is told that the token has expired, the second gets the address.
        server->script("GET", kPackagePathDevice, Reply::json("{\"Message\":\"The incoming token has expired\"}"));
        server->script("GET", kPackagePathDevice, Reply::json(urlReply("fw.bin")));
        server->script("GET", "/download/fw.bin", Reply::bytes(tarPackage("fw.img", QByteArray("\x00\x01ZVFW", 6))));
        auto j = jobs();
        j->setDevice(QStringLiteral("N1"), QStringLiteral("8.1.0"));
        QSignalSpy offered(j.get(), &UpdateJobs::firmwareAvailable);
        QSignalSpy ready(j.get(), &UpdateJobs::firmwarePackageReady);
        j->updateFirmware();
        QVERIFY(offered.wait(kWait));
        j->downloadFirmware();
        // On failure the message lists the requests made so far, which shows at what step the
        // session stopped.
        QVERIFY2(ready.wait(kWait), qPrintable(letters(server->requests()).join(',')));
        QCOMPARE(offered.count(), 1); // the repeated version reply offered nothing
        // The refused package request (P) leads to a new sign-in (A), a new version request (V)
        // and a second P, whose address starts the download (D).
        QCOMPARE(letters(server->requests()), QStringList({"A", "V", "P", "A", "V", "P", "D"}));
    }

    void appComparison_data()
    {
        QTest::addColumn<QByteArray>("latest");
        QTest::addColumn<QString>("shown");
        QTest::newRow("newer") << QByteArray("4.2.0") << "4.2.0";
        QTest::newRow("same") << QByteArray("4.1.0") << "upToDate";
    }
    void appComparison()
    {
        QFETCH(QByteArray, latest);
        QFETCH(QString, shown);
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kVersionPathApp, Reply::json(versionReply(latest)));
        auto j = jobs();
        // The app's own version takes the place of the device's here, so the session needs no
        // setDevice().
        j->setAppVersion(QStringLiteral("4.1.0"));
        QSignalSpy offered(j.get(), &UpdateJobs::appAvailable);
        j->updateApp();
        QVERIFY(offered.wait(kWait));
        QCOMPARE(offered.at(0).at(0).toString(), shown);
        // Cancelling drops the job within the call: the next line checks it without running the
        // event loop. Both rows come here, so it must hold after "upToDate" too.
        j->cancelAppUpdate();
        QVERIFY(!j->hasAppJob());
        j->cancelAppUpdate(); // without a job: nothing
    }

    void languageFlagsAndEqualVersions()
    {
        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kValidationPath, Reply::json("{\"languageVersion\":\"2.3.9\",\"EN\":true,\"DE\":true}"));
        // 2.3.1 and 2.3.9 differ only in the third number, which does not count for the language
        // database, so the two are taken as equal.
        settings.languageVersion = QStringLiteral("2.3.1");
        // All flags start at 1, so a 0 afterwards proves that a language absent from the reply was
        // cleared and not just left alone.
        settings.languageValidation.fill(1);
        auto j = jobs();
        QSignalSpy results(j.get(), &UpdateJobs::getLanguageValidationConfigurationResults);
        j->updateLanguageValidation();
        QVERIFY(results.wait(kWait));
        QCOMPARE(results.at(0).at(0).toJsonObject().value("languageVersion").toString(), QStringLiteral("2.3.9"));
        QCOMPARE(settings.languageValidation[0], 1); // EN
        QCOMPARE(settings.languageValidation[4], 1); // DE
        QCOMPARE(settings.languageValidation[1], 0); // ES missing
        QCOMPARE(settings.languageValidation[16], 0);
        // At least one save is asked for; the exact number is left open.
        QVERIFY(saves >= 1);
        QTRY_VERIFY(!j->hasLanguageJob());
        // Equal versions fetch no database, and the stored version stays 2.3.1 although the reply
        // named 2.3.9, because no newer file was installed.
        QCOMPARE(server->requestsTo(kDatabasePath).size(), 0);
        QCOMPARE(settings.languageVersion, QStringLiteral("2.3.1"));
    }

    void languageDownload_data()
    {
        // Only a name, not the bytes: the data function runs before init(), when there is no
        // temporary folder yet in which a database could be built.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("installed");
        QTest::newRow("valid") << "valid" << true;
        QTest::newRow("html") << "html" << false;
        QTest::newRow("truncated") << "truncated" << false;
        QTest::newRow("without Screening") << "noScreening" << false;
    }
    void languageDownload()
    {
        QFETCH(QString, kind);
        QFETCH(bool, installed);
        // The folder must exist before the fixture can write the installed database into it.
        QVERIFY(QDir().mkpath(dir->filePath("Databases")));
        QVERIFY(langfixture::write(databaseFile(), "installed"));
        // Kept to show later that a refused download left the installed file unchanged to the
        // byte.
        const QByteArray before = langfixture::readFile(databaseFile());
        QByteArray body;
        // "truncated" keeps the first 5000 bytes of a valid file, so its beginning looks right.
        // The last branch is "noScreening", a database that lacks only Screening.
        if (kind == "valid")
            body = langfixture::bytes(dir->path(), "newer");
        else if (kind == "html")
            body = "<html>denied</html>";
        else if (kind == "truncated")
            body = langfixture::bytes(dir->path(), "newer").left(5000);
        else
            body = langfixture::bytes(dir->path(), "newer", {QStringLiteral("Screening")});

        server->script("POST", "/release/auth", Reply::json(authOk()));
        server->script("GET", kValidationPath, Reply::json("{\"languageVersion\":\"2.5\",\"EN\":true}"));
        server->script("GET", kDatabasePath, Reply::json(urlReply("lang.sqlite")));
        server->script("GET", "/download/lang.sqlite", Reply::bytes(body));
        // 2.4 against the offered 2.5 differs in the second number, which is enough to start the
        // download.
        settings.languageVersion = QStringLiteral("2.4");
        auto j = jobs();
        QSignalSpy serverError(j.get(), &UpdateJobs::langServerError);
        QSignalSpy refusalSaid(j.get(), &UpdateJobs::languageDownloadRefused);
        j->updateLanguageValidation();
        // The download request is awaited first, so a job that ended without fetching the file
        // fails here and is not taken for a refusal.
        QTRY_VERIFY_WITH_TIMEOUT(server->requestsTo("/download/lang.sqlite").size() == 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!j->hasLanguageJob(), kWait);
        QCoreApplication::processEvents();
        if (installed) {
            QCOMPARE(settings.languageVersion, QStringLiteral("2.5"));
            QCOMPARE(langfixture::readFile(databaseFile()), body);
            QCOMPARE(serverError.count(), 0);
            QCOMPARE(refusalSaid.count(), 0);
        } else {
            // The version changes only together with the file. Since it stays at 2.4, the next
            // check finds 2.5 newer again and repeats the download, which the second round below
            // relies on.
            QCOMPARE(settings.languageVersion, QStringLiteral("2.4"));
            QCOMPARE(langfixture::readFile(databaseFile()), before);
            QVERIFY(serverError.count() >= 1);
            // Said on screen, once: the file, not the server, was at fault; a second check that
            // is refused the same file says nothing more.
            QCOMPARE(refusalSaid.count(), 1);
            j->updateLanguageValidation();
            // The server's list covers both rounds, so the second download makes the count 2.
            QTRY_VERIFY_WITH_TIMEOUT(server->requestsTo("/download/lang.sqlite").size() == 2, kWait);
            QTRY_VERIFY_WITH_TIMEOUT(!j->hasLanguageJob(), kWait);
            QCoreApplication::processEvents();
            QCOMPARE(refusalSaid.count(), 1);
        }
    }
};

// Runs with a QCoreApplication, which gives the event loop the spies and queued calls need without
// a display. The moc file has to be included below because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(TstUpdateJobs)
#include "tst_updatejobs.moc"
