// End to end: firmware updates, configuration imports and log exports of a headless controller
// on the simulated backend against zv-device-sim, in its modern and legacy profiles.
#include "BtBackend.h"
#include "MainController.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "TestDataHome.h"
#include "device/PriorityTransfers.h"
#include "device/SupportArchive.h"

#include "Checksums.h"
#include "CloudTestFixture.h"
#include "DbController.h"
#include "SiteConfig.h"
#include "TarPackage.h"
#include "Timing.h"
#include "cloud/FirmwarePackageCheck.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Given to the simulated device as its address, and the address open() looks for among the scan
// results.
const QString kMac = QStringLiteral("02:5A:56:00:00:11");
const QString kPass = QStringLiteral("1234ABCDEFabcdefghij"); // test value
// Real milliseconds: the limit does not go through Timing, so it stays the same when a test
// changes the scale.
constexpr int kWaitMs = 15000;

// Repeatable content in which shifted or swapped blocks show. The product alone would repeat every
// 256 bytes for an odd seed; i / 97 adds a slow drift. With seed 3, byte 100 is (300 + 1) & 0xff =
// 45, while byte 356 is (1068 + 3) & 0xff = 47.
QByteArray pattern(int size, int seed = 3)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * seed + i / 97) & 0xff);
    return b;
}

// The macro has to expand to a quoted string literal, because it is joined to the rest of the path
// at compile time.
QString profilePath(const QString &name)
{
    return QStringLiteral(ZV_DEVICE_SIM_PROFILES "/%1.json").arg(name);
}

// One simulated device with a controller connected to it.
struct Road
{
    // Members are destroyed from the bottom up, so the controller goes while its device process
    // and its data home still exist.
    SimDeviceProcess sim;
    TestDataHome home;
    std::unique_ptr<MainController> c;

    PriorityTransfers *t() const { return c->priorityTransfers(); }
    // Asks the device process instead of the application, so it shows what really arrived there. A
    // missing transfer or member gives an empty object and from it an empty string, 0 or false,
    // which lets tests poll before a transfer has begun. The bytes flag is set where a test needs
    // the received content back as base64.
    QJsonObject status(const char *which, bool bytes = false)
    {
        return sim.control({{"cmd", "transfers"}, {"bytes", bytes}})
            .value("transfers")
            .toObject()
            .value(QLatin1String(which))
            .toObject();
    }
    QJsonObject fault(const QJsonObject &f)
    {
        QJsonObject cmd = f;
        cmd.insert("cmd", "fault");
        return sim.control(cmd);
    }
    // Calls the slot by name. True means only that it was found and called; how the update went
    // has to be read from the signals and from status().
    bool firmware(const QByteArray &pkg)
    {
        return QMetaObject::invokeMethod(c.get(), "requestNewFirmware", Q_ARG(QByteArray, pkg));
    }
    // What the application sent on the UI socket, as requests of one kind.
    QList<QJsonObject> sent(const QString &kind) { return sim.receivedOfKind(kind, "ui"); }
    // The transfer frames the device received.
    int framesIn()
    {
        int n = 0;
        for (const QJsonValue &v : sim.transcript()) {
            const QJsonObject e = v.toObject();
            // A messageId of -1 marks a transfer frame. An entry without one reads as 0 and is not
            // counted.
            if (e.value("socket").toString() == QLatin1String("ui") &&
                e.value("dir").toString() == QLatin1String("in") && e.value("messageId").toInteger(0) == -1)
                ++n;
        }
        return n;
    }
};

// Takes the first argument of each recorded emission, in the order they came.
QList<int> values(const QSignalSpy &spy)
{
    QList<int> v;
    for (const QList<QVariant> &a : spy)
        v << a.first().toInt();
    return v;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One number from the controller's patient database.
int scalar(const QString &patientsDir, const QString &sql)
{
    // The value stays -1 while the database or the table cannot be read, so a test can poll for a
    // count from the very start.
    int value = -1;
    {
        // The inner block ends the query and the database handle before removeDatabase(), which
        // must not be called while either still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tst_transfers_probe");
        db.setDatabaseName(DbController::patientDatabaseFile(patientsDir));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("tst_transfers_probe");
    return value;
}

// Writes an archive with a single file entry: path, name and content, the last as base64 because
// JSON cannot hold raw bytes. Returning the path lets the call stand directly as an argument of
// the import request.
QString writeConfig(const QString &path, const QByteArray &bytes, const QString &devicePath, const QString &name)
{
    const QJsonObject archive{
        {"files",
         QJsonArray{QJsonObject{{"path", devicePath}, {"filename", name}, {"content", QString(bytes.toBase64())}}}}};
    SupportArchive::writeScrambledJsonFile(archive, kPass, path, false);
    return path;
}

} // namespace

class TstTransfers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void firmware_data();
    void firmware();
    void firmwareFaults_data();
    void firmwareFaults();
    void import_data();
    void import();
    void importFaults_data();
    void importFaults();
    void importRefusesLogExport_data();
    void importRefusesLogExport();
    void exportLogs_data();
    void exportLogs();
    void exportFaults_data();
    void exportFaults();
    void cancels_data();
    void cancels();
    void linkLoss_data();
    void linkLoss();
    void synchronisationGoesOn();
    void firmwareFromTheCloud_data();
    void firmwareFromTheCloud();

private:
    std::unique_ptr<Road> open(const QString &profile, const QStringList &extra = {});

    // One directory serves the whole run, so files outlive the test that wrote them. A test that
    // checks for a file's absence therefore uses a name of its own, such as cancelled.enc or
    // lost.enc.
    QTemporaryDir dir;
    QString env;
};

// The variables have to be in place before SiteConfig::reload(), and the backend comes last
// because a SiteConfig value selects it. The support file passphrase is kPass, so the tests can
// write archives the controller reads and read those it writes.
void TstTransfers::initTestCase()
{
    env = dir.filePath("environment.json");
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_SUPPORT_FILE_PASSPHRASE", kPass.toUtf8());
    qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Test-Only.Passphrase1");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    SiteConfig::reload();
    // At this scale a wait of Timing::scaled(12000) takes 600 ms.
    Timing::setScale(0.05);
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
}

// Runs after every data row, even one that failed halfway, and so undoes the smaller scale
// firmwareFaults() sets for one of its rows.
void TstTransfers::cleanup()
{
    Timing::setScale(0.05);
}

// Brings up a device and a controller connected to it, one step after the other, and returns null
// at the first step that fails or times out, so callers check the result before using it. Each spy
// is created before the call whose signals it records; a signal sent earlier would be missed and
// the wait would run out.
std::unique_ptr<Road> TstTransfers::open(const QString &profile, const QStringList &extra)
{
    auto r = std::make_unique<Road>();
    if (!r->sim.start(QStringList{"--profile", profilePath(profile), "--announce", env, "--address", kMac} + extra))
        return nullptr;
    // Has to follow the start of the device process, which is given this same file to announce
    // itself in.
    if (!SimBluetoothEnvironment::instance().loadFile(env))
        return nullptr;
    r->c = std::make_unique<MainController>();
    MainController *c = r->c.get();
    // The patient database is ready before the device's records arrive, as the window asks at start.
    QSignalSpy dbReady(c, &MainController::databaseUpdated);
    c->loadDatabase();
    if (!QTest::qWaitFor([&] { return dbReady.count() >= 1; }, kWaitMs))
        return nullptr;
    QSignalSpy status(c, &MainController::bluetoothStatusChanged);
    QSignalSpy updated(c, &MainController::deviceShadowUpdated);
    c->isDeviceNotConnectedPageActive(true);
    c->startScanning();
    // The third argument of the status signal carries the address, so the wait ends when this
    // device has been found, whatever else is reported.
    if (!QTest::qWaitFor(
            [&] {
                return std::any_of(status.begin(), status.end(),
                                   [](const QList<QVariant> &a) { return a.at(2).toString() == kMac; });
            },
            kWaitMs))
        return nullptr;
    c->connectToDevice(kMac);
    // Being connected is not enough: the first shadow update shows that the device's state has
    // arrived too, and tests may start from there.
    if (!QTest::qWaitFor([&] { return c->bluetoothStatus() == ProjectEnums::CONNECTED && updated.count() >= 1; },
                         kWaitMs))
        return nullptr;
    return r;
}

// ---- firmware ---------------------------------------------------------------------------------

void TstTransfers::firmware_data()
{
    // The chunk count is the size divided by 8192, rounded up: 20000 bytes give 3, and 8193 give 2
    // with a single byte in the second. Zero marks the legacy form, which uses no transfer frames.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<bool>("restart");
    QTest::newRow("modern 20000") << "modern" << 20000 << 3 << false;
    QTest::newRow("modern 8193") << "modern" << 8193 << 2 << false;
    QTest::newRow("modern, device restarts") << "modern" << 20000 << 3 << true;
    QTest::newRow("legacy 20000") << "legacy" << 20000 << 0 << false;
}

void TstTransfers::firmware()
{
    QFETCH(QString, profile);
    QFETCH(int, size);
    QFETCH(int, chunks);
    QFETCH(bool, restart);
    auto r = open(profile, restart ? QStringList{"--restart-after-firmware"} : QStringList());
    QVERIFY(r);
    QSignalSpy cancelled(r->c.get(), &MainController::firmwareUpdateCancel);
    // Created after open() has connected, so an entry other than CONNECTED can only come from a
    // change during this test.
    QSignalSpy status(r->c.get(), &MainController::bluetoothStatusChanged);
    const QByteArray pkg = pattern(size);
    QVERIFY(r->firmware(pkg));
    // The device's own result is awaited first and the application's release second. Reading the
    // details only after both means that neither side is still working on the transfer.
    QTRY_COMPARE_WITH_TIMEOUT(r->status("firmware").value("result").toString(), QStringLiteral("OK"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);

    const QJsonObject fw = r->status("firmware", true);
    QCOMPARE(fw.value("form").toString(), profile);
    QCOMPARE(QByteArray::fromBase64(fw.value("base64").toString().toLatin1()), pkg);
    QCOMPARE(fw.value("violations").toArray(), QJsonArray());
    const QList<QJsonObject> requests = r->sent("firmware");
    QCOMPARE(requests.size(), 1);
    // The modern handshake announces the size and a CRC-32 in hexadecimal without leading zeros.
    // The legacy request carries a CRC-16 in decimal instead, and no transfer frame may follow it.
    if (chunks) {
        QCOMPARE(fw.value("chunks").toInt(), chunks);
        QCOMPARE(r->framesIn(), chunks);
        const QJsonObject handshake = requests.first().value("payload").toObject();
        QCOMPARE(handshake.value("totalBytes").toInteger(), qint64(size));
        QCOMPARE(handshake.value("packageCrc32").toString(), QString::number(crc32(pkg), 16));
        QCOMPARE(handshake.value("transferEncoding").toString(), QStringLiteral("bin_v1"));
    } else {
        QCOMPARE(requests.first().value("package_checksum").toString(), QString::number(Checksums::crc16X25(pkg)));
        QCOMPARE(r->framesIn(), 0);
    }
    // The device's own word ends it.
    const QJsonArray transcript = r->sim.transcript();
    // A transcript entry keeps the message as JSON text in its json member, so it takes a second
    // parse to reach the response and its payload.
    QVERIFY(std::any_of(transcript.begin(), transcript.end(), [](const QJsonValue &v) {
        const QJsonObject m = QJsonDocument::fromJson(v.toObject().value("json").toString().toUtf8()).object();
        return v.toObject().value("dir").toString() == QLatin1String("out") &&
               m.value("response").toString() == QLatin1String("firmwareUpdateResult") &&
               m.value("payload").toString() == QLatin1String("OK");
    }));
    if (restart) // the links close after the result: nothing is left to drop
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(status.begin(), status.end(),
                        [](const QList<QVariant> &a) { return a.first().toInt() != ProjectEnums::CONNECTED; }),
            kWaitMs);
    QVERIFY(!r->t()->isPriorityTransferActive());
    // In the restart row the link goes down after the result; that must not be reported as a
    // cancelled update.
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// Each fault ends the update through its failure path: the dialog is told, nothing more goes
// to the device, the hold on the synchronisation is released.
void TstTransfers::firmwareFaults_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("settingsReset");
    QTest::newRow("rejected") << QJsonObject{{"fault", "rejectFirmware"}, {"text", "ERROR: bad package"}} << true;
    // A fault name has the kind of fault before the colon and the message it applies to after it.
    QTest::newRow("skipped index") << QJsonObject{{"fault", "skipIndex:transferAck"}} << true;
    // This row and the two below it leave the application without an answer, so it is a timeout
    // that has to end the update, not a reply from the device.
    QTest::newRow("no ready answer") << QJsonObject{{"fault", "drop:transferReady"}} << true;
    QTest::newRow("no acknowledgement") << QJsonObject{{"fault", "drop:transferAck"}} << true;
    QTest::newRow("no result") << QJsonObject{{"fault", "drop:firmwareUpdateResult"}} << true;
}

void TstTransfers::firmwareFaults()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, settingsReset);
    // Set before open(), so the controller runs at this scale from its creation; cleanup() puts
    // the usual one back.
    if (fault.value("fault").toString() == QLatin1String("drop:firmwareUpdateResult"))
        Timing::setScale(0.01); // the result is awaited longest
    auto r = open("modern");
    QVERIFY(r);
    QSignalSpy cancelled(r->c.get(), &MainController::firmwareUpdateCancel);
    // Armed once the connection is up and before the update starts. The device has to confirm it,
    // since a fault that was not armed would leave the test waiting for a failure that does not
    // come.
    QCOMPARE(r->fault(fault).value("event").toString(), QStringLiteral("ok"));
    QVERIFY(r->firmware(pattern(20000)));
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);
    // The count is taken after the failure and compared again after a pause. A late retry would
    // raise the number of frames, and a second failure path the number of cancel signals.
    const int frames = r->framesIn();
    QTest::qWait(Timing::scaled(12000));
    QCOMPARE(r->framesIn(), frames);
    QCOMPARE(cancelled.count(), 1);
    const QList<QJsonObject> settings = r->sent("newSettings");
    if (settingsReset) {
        QCOMPARE(settings.size(), 1);
        // The default of true makes a missing updateFirmware member fail the comparison as well;
        // only an explicit false passes.
        QCOMPARE(settings.first().value("payload").toObject().value("updateFirmware").toBool(true), false);
    } else {
        QCOMPARE(settings.size(), 0);
    }
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// ---- configuration import -------------------------------------------------------------------

void TstTransfers::import_data()
{
    // The progress column holds the sender's percentage after each chunk, rounded down: of 20000
    // bytes, 8192 are 40 %, 16384 are 81 % and the rest makes 100 %. A file of 100 bytes fits one
    // chunk and goes straight to 100. The legacy rows leave the list empty because their branch
    // does not look at it.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<QString>("devicePath");
    QTest::newRow("modern 20000") << "modern" << 20000 << QList<int>{40, 81, 100} << "config/screening";
    QTest::newRow("modern 100") << "modern" << 100 << QList<int>{100} << "config/screening";
    QTest::newRow("modern, absolute folder") << "modern" << 100 << QList<int>{100} << "/var/log/zenvara";
    QTest::newRow("legacy") << "legacy" << 300 << QList<int>{} << "config/screening";
    QTest::newRow("legacy, absolute folder") << "legacy" << 300 << QList<int>{} << "/var/log/zenvara";
}

void TstTransfers::import()
{
    QFETCH(QString, profile);
    QFETCH(int, size);
    QFETCH(QList<int>, progress);
    QFETCH(QString, devicePath);
    auto r = open(profile);
    QVERIFY(r);
    QSignalSpy finished(r->c.get(), SIGNAL(importFileFinished(bool)));
    QSignalSpy shown(r->c.get(), &MainController::technicalSupportProgressChanged);
    const QByteArray bytes = pattern(size, 5);
    // The space in the file name is deliberate input: the name must reach the device unchanged.
    const QString file = writeConfig(dir.filePath("import.enc"), bytes, devicePath, "zv one.json");
    r->c->requestConfigurationImport(QStringLiteral("file://") + file);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.first().first().toBool(), true);

    const QJsonObject imp = r->status("import", true);
    QCOMPARE(imp.value("form").toString(), profile);
    QCOMPARE(imp.value("result").toString(), QStringLiteral("OK"));
    QCOMPARE(imp.value("violations").toArray(), QJsonArray());
    if (profile == QLatin1String("modern")) {
        QCOMPARE(imp.value("path").toString(), devicePath);
        QCOMPARE(imp.value("filename").toString(), QStringLiteral("zv one.json"));
        QCOMPARE(QByteArray::fromBase64(imp.value("base64").toString().toLatin1()), bytes);
        // The sender's own values, in order, among the device's percentages.
        QList<int> own;
        // Keeps the first appearance of each expected value in the order shown. A run of 10, 40,
        // 40, 60, 81, 100 is reduced to 40, 81, 100 and passes; if 81 came before 40, the lists
        // would differ.
        for (int p : values(shown))
            if (progress.contains(p) && !own.contains(p))
                own << p;
        QCOMPARE(own, progress);
        QCOMPARE(values(shown).last(), 100);
    } else {
        // In the legacy form the device receives the archive as one object, so path and content
        // are read from its first file entry and not from the members of a transfer.
        const QJsonObject entry = imp.value("object").toObject().value("files").toArray().first().toObject();
        QCOMPARE(entry.value("path").toString(), devicePath);
        QCOMPARE(QByteArray::fromBase64(entry.value("content").toString().toLatin1()), bytes);
    }
    QVERIFY(!r->t()->isPriorityTransferActive());
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

void TstTransfers::importFaults_data()
{
    // An empty fault means that nothing is armed on the device: in those rows the path alone has
    // to make the application refuse the file.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("devicePath");
    QTest::newRow("rejected") << "modern" << QJsonObject{{"fault", "rejectImport"}} << "cfg";
    QTest::newRow("legacy rejected") << "legacy" << QJsonObject{{"fault", "rejectImport"}} << "cfg";
    QTest::newRow("no ready answer") << "modern" << QJsonObject{{"fault", "drop:transferReady"}} << "cfg";
    QTest::newRow("no acknowledgement") << "modern" << QJsonObject{{"fault", "drop:transferAck"}} << "cfg";
    QTest::newRow("no result") << "modern" << QJsonObject{{"fault", "drop:fileResult"}} << "cfg";
    QTest::newRow("unsafe path") << "modern" << QJsonObject() << "../../etc";
    // Starts like the absolute folder that import() expects to be accepted but climbs out of it,
    // so looking at the beginning of the path is not enough to refuse it.
    QTest::newRow("legacy unsafe path") << "legacy" << QJsonObject() << "/var/log/../../etc";
}

// An exported device-log archive chosen for the import: refused when read, before any request.
void TstTransfers::importRefusesLogExport_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("name");
    QTest::newRow("modern, log archive") << "modern"
                                         << "deviceLogs.tar";
    QTest::newRow("modern, log file") << "modern"
                                      << "device.log";
    QTest::newRow("legacy, log archive") << "legacy"
                                         << "deviceLogs.tar";
}

void TstTransfers::importRefusesLogExport()
{
    QFETCH(QString, profile);
    QFETCH(QString, name);
    auto r = open(profile);
    QVERIFY(r);
    QSignalSpy finished(r->c.get(), SIGNAL(importFileFinished(bool)));
    // Uses the same folder that import() sends successfully, so the refusal has to come from the
    // file's name.
    const QString file = writeConfig(dir.filePath("deviceLogs.enc"), pattern(20000), "/var/log/zenvara", name);
    r->c->requestConfigurationImport(QStringLiteral("file://") + file);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!r->t()->isPriorityTransferActive());
    // Gives a request sent by mistake the time to reach the device before its absence is checked.
    // These are 300 real milliseconds, independent of the scale.
    QTest::qWait(300);
    // Checks both request kinds an import could use, so that one test body serves the modern and
    // the legacy rows.
    QCOMPARE(r->sent("fileImport").size(), 0);
    QCOMPARE(r->sent("fileTransfer").size(), 0);
    QCOMPARE(r->framesIn(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

void TstTransfers::importFaults()
{
    QFETCH(QString, profile);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, devicePath);
    auto r = open(profile);
    QVERIFY(r);
    QSignalSpy finished(r->c.get(), SIGNAL(importFileFinished(bool)));
    // Rows without a fault skip the arming; they are told apart again further down, where the
    // device must have seen nothing.
    if (!fault.isEmpty())
        QCOMPARE(r->fault(fault).value("event").toString(), QStringLiteral("ok"));
    // At 20000 bytes the file takes three chunks in the modern form, so a lost acknowledgement
    // leaves data still to be sent.
    const QString file = writeConfig(dir.filePath("bad-import.enc"), pattern(20000), devicePath, "zv.json");
    r->c->requestConfigurationImport(file);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.first().first().toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);
    if (fault.isEmpty()) {
        // Refused before anything of the file reached the device.
        QCOMPARE(r->framesIn(), 0);
        // Neither the opening request nor any byte of content may have gone out: the path has to
        // be checked before the transfer is announced.
        QCOMPARE(r->sent("fileTransfer").size(), 0);
        QCOMPARE(r->status("import").value("bytesReceived").toInteger(), qint64(0));
    }
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// ---- log export -------------------------------------------------------------------------------

void TstTransfers::exportLogs_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("modern") << "modern" << QJsonObject();
    QTest::newRow("legacy") << "legacy" << QJsonObject();
    // A chunk failing its CRC is dropped by the link; the timeout asks for it again.
    QTest::newRow("corrupt chunk") << "modern" << QJsonObject{{"fault", "corrupt:exportChunk"}};
    // A lost chunk can be made good by asking again, so the export must still succeed. A chunk
    // that arrives with a wrong index or count is another matter; exportFaults() expects failure
    // there.
    QTest::newRow("dropped chunk") << "modern" << QJsonObject{{"fault", "drop:exportChunk"}};
}

void TstTransfers::exportLogs()
{
    QFETCH(QString, profile);
    QFETCH(QJsonObject, fault);
    auto r = open(profile);
    QVERIFY(r);
    const QByteArray log = pattern(20000, 11);
    // Loads the device with a known log, folder and name, which are compared with the written
    // archive at the end. It has to happen before the export is requested.
    QCOMPARE(r->sim
                 .control({{"cmd", "transferConfig"},
                           {"exportLogBase64", QString(log.toBase64())},
                           {"exportPath", "logs/"},
                           {"exportFilename", "device.log"}})
                 .value("event")
                 .toString(),
             QStringLiteral("ok"));
    if (!fault.isEmpty())
        QCOMPARE(r->fault(fault).value("event").toString(), QStringLiteral("ok"));
    QSignalSpy done(r->c.get(), &MainController::exportFileFinished);
    const QString target = dir.filePath(profile + "-deviceLogs.enc");
    r->c->requestLogsExport(target);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
    QCOMPARE(done.first().first().toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);

    // Reads the finished file back with the same passphrase, so the comparison covers the transfer
    // and the writing of the archive together.
    const QJsonObject back = SupportArchive::readScrambledJsonFile(target, kPass);
    const QJsonObject entry = back.value("files").toArray().first().toObject();
    QCOMPARE(QByteArray::fromBase64(entry.value("content").toString().toLatin1()), log);
    QCOMPARE(entry.value("path").toString(), QStringLiteral("logs/"));
    QCOMPARE(entry.value("filename").toString(), QStringLiteral("device.log"));
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

void TstTransfers::exportFaults_data()
{
    // At 8192 bytes a chunk, 30000 bytes make four chunks, so more would follow the faulty second
    // one. 12000 bytes make two, which puts the wrong total on the last chunk.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("logSize");
    // Each hits the second chunk (the last one for the total).
    QTest::newRow("skipped index") << "skipIndex:exportChunk" << 30000;
    QTest::newRow("repeated index") << "repeatIndex:exportChunk" << 30000;
    QTest::newRow("false sentBytes") << "falseSentBytes:exportChunk" << 30000;
    QTest::newRow("false totalBytes") << "falseTotalBytes:exportChunk" << 12000;
}

// A chunk out of order or with counts that disagree fails the export; the old file stays.
void TstTransfers::exportFaults()
{
    QFETCH(QString, fault);
    QFETCH(int, logSize);
    auto r = open("modern");
    QVERIFY(r);
    const QString target = dir.filePath("kept-deviceLogs.enc");
    // Puts a readable archive at the target first. Its bytes are kept as they are on disk, so any
    // rewriting of the file would show, even one with equal content.
    QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{"old", true}}, kPass, target, false));
    const QByteArray before = fileBytes(target);
    QSignalSpy done(r->c.get(), &MainController::exportFileFinished);
    QSignalSpy busy(r->c.get(), &MainController::technicalSupportBusyChanged);
    QCOMPARE(r->sim.control({{"cmd", "transferConfig"}, {"exportLogSize", logSize}}).value("event").toString(),
             QStringLiteral("ok"));
    // The first chunk is held back on its way, so the fault armed meanwhile hits the second.
    r->fault({{"fault", "delay:exportChunk"}, {"ms", 200}});
    r->c->requestLogsExport(target);
    // The first chunk counts as sent while it is still held back. The new fault has to be armed
    // within those 200 ms, before the application receives that chunk and asks for the next.
    QTRY_VERIFY_WITH_TIMEOUT(r->status("export").value("chunksSent").toInt() >= 1, kWaitMs);
    QCOMPARE(r->fault({{"fault", fault}}).value("event").toString(), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(r->status("export").value("chunksSent").toInt() >= 2, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);
    // A pause long enough for a scaled timeout to run out, so that a repeated request or a second
    // outcome would be seen by the checks below.
    QTest::qWait(Timing::scaled(12000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    // The last busy signal must be false; otherwise the support page would go on showing a running
    // export after the failure.
    QCOMPARE(busy.last().first().toBool(), false);
    QCOMPARE(r->status("export").value("chunksSent").toInt(), 2); // nothing asked for after the fault
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// ---- cancel and link loss -----------------------------------------------------------------------

void TstTransfers::cancels_data()
{
    // These rows serve linkLoss() as well, so a transfer added here needs a branch in both tests.
    QTest::addColumn<QString>("transfer");
    QTest::newRow("firmware") << "firmware";
    QTest::newRow("import") << "import";
    QTest::newRow("export") << "export";
}

void TstTransfers::cancels()
{
    QFETCH(QString, transfer);
    auto r = open("modern");
    QVERIFY(r);
    // Slow acknowledgements keep the transfer running while it is cancelled.
    r->fault({{"fault", "delay:transferAck"}, {"ms", 200}});
    // Both directions are slowed whatever the row: acknowledgements matter to firmware and import,
    // chunks to the export. With 40000 bytes, five chunks of 8192 at most, the transfer is still
    // under way when the cancel comes.
    r->fault({{"fault", "delay:exportChunk"}, {"ms", 200}});
    if (transfer == "firmware") {
        QVERIFY(r->firmware(pattern(40000)));
    } else if (transfer == "import") {
        r->c->requestConfigurationImport(writeConfig(dir.filePath("c.enc"), pattern(40000), "cfg", "a"));
    } else {
        r->sim.control({{"cmd", "transferConfig"}, {"exportLogSize", 40000}});
        r->c->requestLogsExport(dir.filePath("cancelled.enc"));
    }
    QSignalSpy done(r->c.get(), &MainController::exportFileFinished);
    // Waits until data has moved in either direction: frames towards the device for firmware and
    // import, chunks from it for the export. Cancelling earlier would only test a transfer that
    // had not begun.
    QTRY_VERIFY_WITH_TIMEOUT(r->framesIn() >= 1 || r->status("export").value("chunksSent").toInt() >= 1, kWaitMs);
    // Firmware has a cancel of its own; import and export share the other one despite its name.
    if (transfer == "firmware")
        r->c->cancelFirmwareUpdate();
    else
        r->c->cancelLogsExportRequest();
    // Checked without waiting: the cancel has to release the transfer before it returns.
    QVERIFY(!r->t()->isPriorityTransferActive());
    const int frames = r->framesIn();
    QTest::qWait(Timing::scaled(12000));
    QCOMPARE(r->framesIn(), frames);
    // The device has to learn of the cancel too, or it would go on waiting for the rest of the
    // file. The message takes a moment to arrive, hence the polling.
    if (transfer == "import")
        QTRY_VERIFY_WITH_TIMEOUT(r->status("import").value("cancelled").toBool(), kWaitMs);
    if (transfer == "export") {
        QTRY_VERIFY_WITH_TIMEOUT(r->status("export").value("cancelled").toBool(), kWaitMs);
        QVERIFY(!QFile::exists(dir.filePath("cancelled.enc")));
    }
    QCOMPARE(done.count(), 0); // the user's cancel has no outcome
    // An empty result means that the device did not finish the update, neither with OK nor with an
    // error.
    if (transfer == "firmware")
        QCOMPARE(r->status("firmware").value("result").toString(), QString());
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

void TstTransfers::linkLoss_data()
{
    cancels_data();
}

void TstTransfers::linkLoss()
{
    QFETCH(QString, transfer);
    auto r = open("modern");
    QVERIFY(r);
    QSignalSpy busy(r->c.get(), &MainController::technicalSupportBusyChanged);
    QSignalSpy status(r->c.get(), &MainController::bluetoothStatusChanged);
    QSignalSpy done(r->c.get(), &MainController::exportFileFinished);
    QSignalSpy imported(r->c.get(), &MainController::importFileFinished);
    // The device closes the link by itself during the transfer, so unlike in cancels() the
    // application has no warning and has to notice the loss.
    QCOMPARE(r->fault({{"fault", "closeMidTransfer"}, {"after", 1}}).value("event").toString(), QStringLiteral("ok"));
    if (transfer == "firmware") {
        QVERIFY(r->firmware(pattern(40000)));
    } else if (transfer == "import") {
        r->c->requestConfigurationImport(writeConfig(dir.filePath("l.enc"), pattern(40000), "cfg", "a"));
    } else {
        r->sim.control({{"cmd", "transferConfig"}, {"exportLogSize", 40000}});
        r->c->requestLogsExport(dir.filePath("lost.enc"));
    }
    // The spy was created after the connection was up, so an entry other than CONNECTED is the
    // loss itself.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(status.begin(), status.end(),
                    [](const QList<QVariant> &a) { return a.first().toInt() != ProjectEnums::CONNECTED; }),
        kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);
    // Only import and export report through the busy signal that is read here; in the firmware row
    // the spy could be empty, and last() must not be called on an empty list.
    if (transfer != "firmware")
        QCOMPARE(busy.last().first().toBool(), false);
    // A support transfer cut short ends with its failure, once.
    QCOMPARE(done.count(), transfer == "export" ? 1 : 0);
    if (transfer == "export")
        QCOMPARE(done.first().first().toBool(), false);
    // The outcome must go to the transfer that was running: an import reports through its own
    // signal once, and the other rows must leave that signal silent.
    QCOMPARE(imported.count(), transfer == "import" ? 1 : 0);
    if (transfer == "import")
        QCOMPARE(imported.first().first().toBool(), false);
    QVERIFY(!QFile::exists(dir.filePath("lost.enc")));
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// ---- with the synchronisation --------------------------------------------------------------

// The copy of the device database goes on over the DB link while a log export runs on the UI
// link; when the export ends, phase A starts again from its watermark and the copy completes.
void TstTransfers::synchronisationGoesOn()
{
    // The totals expected at the end are 24 * 40 = 960 aberrometry and 24 * 60 = 1440 keratometry
    // frames.
    constexpr int results = 24, abe = 40, ker = 60;
    auto r = open("seeded", {"--results", QString::number(results), "--abe-frames", QString::number(abe),
                             "--ker-frames", QString::number(ker)});
    QVERIFY(r);
    const QString patients = r->c->getPatientsDir();
    // The copy is under way: some records are stored, not all.
    QTRY_VERIFY_WITH_TIMEOUT(scalar(patients, "SELECT COUNT(*) FROM results") >= 2, kWaitMs);
    // Five full chunks of 8192 bytes: the export needs several requests, which gives it a span of
    // time in which database requests can be found.
    const QByteArray log = pattern(5 * 8192, 13);
    r->sim.control({{"cmd", "transferConfig"}, {"exportLogBase64", QString(log.toBase64())}});
    QSignalSpy done(r->c.get(), &MainController::exportFileFinished);
    // The mark is set just before the export is requested; the transcript is later read by this
    // name, which leaves out the traffic of the connection.
    r->sim.control({{"cmd", "mark"}, {"name", "export"}});
    const QString target = dir.filePath("during-sync.enc");
    r->c->requestLogsExport(target);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
    QCOMPARE(done.first().first().toBool(), true);

    // The transcript: the export's span on the UI link, the DB link's requests around it.
    qint64 first = -1, last = -1;
    QList<QPair<qint64, QString>> dbRequests;
    // Walks the device's record of incoming messages. The first and the last fileExport request on
    // the UI socket bound the export, -1 meaning none yet, and the requests on the DB socket are
    // collected with their times.
    for (const QJsonValue &v : r->sim.transcript("export")) {
        const QJsonObject e = v.toObject();
        const QJsonObject m = QJsonDocument::fromJson(e.value("json").toString().toUtf8()).object();
        const qint64 t = e.value("t").toInteger();
        if (e.value("socket").toString() == QLatin1String("ui") && e.value("dir").toString() == QLatin1String("in") &&
            m.value("request").toString() == QLatin1String("fileExport")) {
            if (first < 0)
                first = t;
            last = t;
        } else if (e.value("socket").toString() == QLatin1String("db") &&
                   e.value("dir").toString() == QLatin1String("in") && m.contains("request")) {
            dbRequests << qMakePair(t, m.value("request").toString());
        }
    }
    QVERIFY(first >= 0);
    // Both bounds are strict, so the request has to fall between two export requests. With a
    // single fileExport request, first would equal last and nothing could match.
    const bool duringExport = std::any_of(dbRequests.begin(), dbRequests.end(), [&](const QPair<qint64, QString> &d) {
        return d.first > first && d.first < last;
    });
    QVERIFY2(duringExport, "no database request while the export ran");
    // Phase A again once the export has handed back.
    auto phaseAAfter = [&](qint64 since) {
        // Fetches the transcript anew on each call, because the polling below waits for an entry
        // that may not have been written yet.
        for (const QJsonValue &v : r->sim.transcript("export")) {
            const QJsonObject e = v.toObject();
            const QJsonObject m = QJsonDocument::fromJson(e.value("json").toString().toUtf8()).object();
            if (e.value("socket").toString() == QLatin1String("db") &&
                e.value("dir").toString() == QLatin1String("in") &&
                m.value("request").toString() == QLatin1String("database") && e.value("t").toInteger() > since)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(phaseAAfter(last), kWaitMs);

    // In the end the local database holds every record with all its frames.
    QTRY_COMPARE_WITH_TIMEOUT(scalar(patients, "SELECT COUNT(*) FROM results"), results, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(scalar(patients, "SELECT COUNT(*) FROM aberrometry_db"), results * abe, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(scalar(patients, "SELECT COUNT(*) FROM keratometry_db"), results * ker, 60000);
    const QJsonObject entry =
        SupportArchive::readScrambledJsonFile(target, kPass).value("files").toArray().first().toObject();
    // The log has to be intact although database traffic ran beside it on the other link.
    QCOMPARE(QByteArray::fromBase64(entry.value("content").toString().toLatin1()), log);
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

// ---- the firmware road from the cloud to the device -----------------------------------------

void TstTransfers::firmwareFromTheCloud_data()
{
    // An empty announcedSha256 leaves the digest out of the server's reply, so those rows have to
    // be refused for their content alone.
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("announcedSha256");
    QTest::addColumn<bool>("delivered");
    // The one package in the right form; the last row uses it again with a wrong digest, so there
    // only the digest can be the reason for the refusal.
    const QByteArray binary = tarPackage("ZV_One_update.img", pattern(19000, 7));
    QTest::newRow("binary") << binary << FirmwarePackageCheck::sha256Hex(binary).toLatin1() << true;
    QTest::newRow("no package's form") << pattern(1300, 7) << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("html error page") << QByteArray("\n <html><body>502 Bad Gateway</body></html>") << QByteArray()
                                     << false;
    // Has the length of a SHA-256 in hexadecimal, so it can fail only by not matching the package.
    QTest::newRow("off its sha256") << binary << QByteArray(64, 'a') << false;
}

void TstTransfers::firmwareFromTheCloud()
{
    using Reply = ScriptedHttpServer::Reply;
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, announcedSha256);
    QFETCH(bool, delivered);
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    // The site settings are pointed at the local server and reloaded before open() creates the
    // controller, so the controller starts with these addresses.
    CloudTest::pointSiteAt(server);
    SiteConfig::reload();
    const QByteArray digest = announcedSha256.isEmpty() ? QByteArray() : ",\"sha256\":\"" + announcedSha256 + "\"";
    server.script("POST", "/release/auth", Reply::json(CloudTest::authOk()));
    // newFeaturesJson is a string that itself holds JSON, which is why its quotes are escaped
    // twice in the source.
    server.script("GET", "/release/software-version/zenvara-one",
                  Reply::json("{\"version\":\"8.2.0\",\"newFeaturesJson\":\"{\\\"EN\\\":\\\"Faster\\\"}\"}"));
    server.script("GET", "/release/save-software-version-records-companion-app", Reply::json("{}"));
    server.script("GET", "/release/software-package/zenvara-one",
                  Reply::json("{\"url\":\"{{BASE}}/download/fw.bin?" + CloudTest::DownloadQuery + "\"" + digest + "}"));
    // Sends the package bytes as they are. Every reply is scripted before the controller exists,
    // so no request can come ahead of its answer.
    server.script("GET", "/download/fw.bin", Reply::bytes(package));

    auto r = open("modern");
    QVERIFY(r);
    MainController *c = r->c.get();
    QSignalSpy offered(c, &MainController::firmwareAvailable);
    QSignalSpy serverError(c, &MainController::firmwareServerError);
    QSignalSpy networkError(c, &MainController::firmwareNetworkError);
    QSignalSpy cancelled(c, &MainController::firmwareUpdateCancel);
    QSignalSpy refused(c, &MainController::firmwarePackageRefused);
    c->updateFirmware();
    // The download may be asked for only after the offer, which carries the version the server
    // announced.
    QTRY_COMPARE_WITH_TIMEOUT(offered.count(), 1, kWaitMs);
    QCOMPARE(offered.first().first().toString(), QStringLiteral("8.2.0"));
    c->downloadFirmware();
    QVERIFY(r->t()->isPriorityTransferActive()); // the session holds the synchronisation back
    if (delivered) {
        QTRY_COMPARE_WITH_TIMEOUT(r->status("firmware").value("result").toString(), QStringLiteral("OK"), kWaitMs);
        const QJsonObject handshake = r->sent("firmware").first().value("payload").toObject();
        QCOMPARE(handshake.value("totalBytes").toInteger(), qint64(package.size()));
        QCOMPARE(handshake.value("packageCrc32").toString(), QString::number(crc32(package), 16));
        // Tar rounds the 19000 bytes up to 19456 and adds a 512-byte header, 19968 before any
        // closing blocks. That is more than two chunks of 8192 (16384), and the package still fits
        // in three (24576).
        QCOMPARE(r->status("firmware").value("chunks").toInt(), 3);
        QCOMPARE(serverError.count(), 0);
    } else {
        // The cloud client takes an empty download for a network failure; a file the application
        // refuses itself is said to be unusable, no server's error.
        if (package.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(networkError.count() >= 1, kWaitMs);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, kWaitMs);
            QCOMPARE(serverError.count(), 0);
        }
        // A refused package must be stopped in the application: the device sees neither the
        // opening request nor a frame.
        QCOMPARE(r->sent("firmware").size(), 0);
        QCOMPARE(r->framesIn(), 0);
    }
    // Either way the session ends and the synchronisation gets its turn back.
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->isPriorityTransferActive(), kWaitMs);
    // The release of the transfer and the restart of the synchronisation are separate steps, so
    // the pending resume is awaited as well.
    QTRY_VERIFY_WITH_TIMEOUT(!r->t()->resumePending(), kWaitMs);
    // A refusal or a network error has its own signal; the cancel signal is reserved for other
    // endings and must stay silent here.
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(r->sim.transcriptViolations(), QStringList());
}

QTEST_MAIN(TstTransfers)
#include "tst_transfers.moc"
