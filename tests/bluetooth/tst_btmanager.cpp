/*
 * Runs a BtManager against simulated device processes and compares three views of each scenario:
 * the signals the manager emits, the delays it asks for, and what the device says it received. A
 * test normally calls startSim(), which publishes the process's ports in the shared
 * SimBluetoothEnvironment, then makeManager(), which attaches the spies and the delay log, then
 * connectTo(). Changes to the adapter or the discovery belong before makeManager(). The time
 * scale, the backend and the environment are process-wide, so init() and cleanup() bring the
 * environment and the fixture back to a known start around each test and data row.
 */
#include "BtBackend.h"
#include "BtManager.h"
#include "BtScanner.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// init() puts both addresses into the simulated adapter's paired list; the osPairing tests clear
// that list to force a pairing request to the system.
const QBluetoothAddress kDeviceA(QStringLiteral("02:5A:56:00:00:01"));
const QBluetoothAddress kDeviceB(QStringLiteral("02:5A:56:00:00:02"));
// Factor between nominal and real time: a 1000 ms reconnect delay takes 20 ms, and a
// Timing::scaled(10000) wait takes 200 ms. The 5000 ms limits given to the wait macros are real
// time and are not scaled.
constexpr double kScale = 0.02;

// The delays the manager asked of the timing helper, nominal milliseconds in order.
class DelayLog
{
public:
    // Installs a process-wide observer that captures this log and keeps only delays whose context
    // object is the watched one. The context is compared as a pointer and not dereferenced, so
    // delays asked for by other objects are ignored without knowing what they are.
    void watch(QObject *context)
    {
        Timing::setDelayObserver([this, context](int ms, QObject *c) {
            if (c == context) {
                // With ownThread the manager lives on another thread than the test that reads the
                // list, so writer and readers share this lock.
                QMutexLocker guard(&m_lock);
                m_delays << ms;
            }
        });
    }
    // The observer holds a pointer to this log, so it has to be removed before the log's memory
    // goes away.
    ~DelayLog() { Timing::setDelayObserver({}); }
    QList<int> delays() const
    {
        // Returns a copy made under the lock, so a test can slice or search it while the manager
        // goes on adding delays.
        QMutexLocker guard(&m_lock);
        return m_delays;
    }
    QList<int> without(const QList<int> &ignored) const
    {
        // Filters a copy from delays(), so the lock is not held during the loop. Order and repeats
        // survive: 2000, 1000, 2000, 4000 without {2000} gives 1000, 4000.
        QList<int> out;
        for (int d : delays())
            if (!ignored.contains(d))
                out << d;
        return out;
    }
    void clear()
    {
        QMutexLocker guard(&m_lock);
        m_delays.clear();
    }

private:
    mutable QMutex m_lock;
    QList<int> m_delays;
};

// Collects the first argument of each recorded status signal, in the order of emission. The tests
// often compare bare numbers: 0 goes with BTOFF, 3 with SCANNING and 4 with CONNECTED.
QList<int> statuses(const QSignalSpy &spy)
{
    QList<int> out;
    for (const auto &args : spy)
        out << args.at(0).toInt();
    return out;
}

// An id of 0 stands for "no id" and leaves the payload out: request("shadowState") has the kind
// alone, while request("database", 1) also carries {"id": 1}.
QJsonObject request(const QString &kind, int id = 0)
{
    QJsonObject r{{"request", kind}};
    if (id)
        r.insert("payload", QJsonObject{{"id", id}});
    return r;
}

// How the application framed its first message to the device.
QString firstInFraming(SimDeviceProcess *sim, const QString &since = {})
{
    // since names a mark set earlier with the "mark" command, which limits the search to what came
    // after it. Directions are seen from the device, so "in" is what the application sent. If no
    // such entry exists the result is a null string, which matches none of the framing names
    // compared.
    for (const QJsonValue &v : sim->transcript(since)) {
        const QJsonObject e = v.toObject();
        if (e.value("dir").toString() == QLatin1String("in") && e.contains("json"))
            return e.value("framing").toString();
    }
    return {};
}

} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once, init() and cleanup() run
// around each test function and each of its data rows, and a slot ending in _data supplies the
// rows for its namesake. The fixture object lives through the whole run, so state left in a field
// would reach the next test.
class TestBtManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectsDiscoveredDeviceOnUiService_data();
    void connectsDiscoveredDeviceOnUiService();
    void refusedFirstAttemptRetriesInLegacy();
    void connectWhileBusyReportsNothing();
    void reconnectKeepsLearntFraming();
    void hostClosedReconnectsThreeTimes();
    void dbRequestsWaitForDbLink();
    void transferRouting();
    void dbSoftResetReopensOnlyDbLink();
    void unreadableDbChallengeResetsOnlyDbLink();
    void unreadableUiChallengeEndsRefused();
    void legacyFirmwareOpensNoDbLink();
    void osPairingOutcomes_data();
    void osPairingOutcomes();
    void osPairingErrorReportsAndRetries();
    void powerOnStartsScan();
    void scanReportsEachDeviceOnce();
    void scanStopAndErrors_data();
    void scanStopAndErrors();
    void connectVoidsPendingScanRetry();
    void userDisconnectCancelsPendingReconnect();
    void scannerModeTwoRenamesServices();
    void stateReportSpacingFollowsTheTimeScale();

private:
    // The returned pointer is borrowed from sims and is valid until cleanup(). It is null if the
    // process did not start, which is why callers wrap the call in QVERIFY.
    SimDeviceProcess *startSim(const QStringList &args, const QBluetoothAddress &address = kDeviceA);
    void makeManager(bool ownThread = false);
    bool connectTo(const QBluetoothAddress &address);
    // sim is the index in starting order, so 0 is the first device. at() throws when no simulator
    // has been started yet.
    QJsonObject control(const QJsonObject &cmd, int sim = 0) { return sims.at(sim)->control(cmd); }

    // Storage directory handed to the manager, where pairedDevices.json lives. A new one per test
    // keeps remembered devices from leaking into the next.
    std::unique_ptr<QTemporaryDir> dir;
    // Held through unique_ptr so that the raw pointers startSim() has handed out stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<SimDeviceProcess>> sims;
    // Accumulates across startSim() calls because setDevices() is given the full list: starting
    // the second device publishes both.
    QList<SimBluetoothEnvironment::Device> devices;
    std::unique_ptr<BtManager> manager;
    std::unique_ptr<QThread> thread;
    // One log serves the whole run; makeManager() empties it and binds it to the new manager.
    DelayLog delays;
    std::unique_ptr<QSignalSpy> status, errors, scanErrors, responses, dbUp, softReset;
};

void TestBtManager::initTestCase()
{
    // The link's debug lines are among what these tests read.
    QLoggingCategory::setFilterRules(QStringLiteral("zv.bt.debug=true"));
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    // Must follow the qputenv() calls, so that the values set above are in place when the
    // configuration is read again.
    SiteConfig::reload();
    Timing::setScale(kScale);
    BtBackend::setInstance(BtBackend::create("sim"));
}

void TestBtManager::init()
{
    dir = std::make_unique<QTemporaryDir>();
    auto &env = SimBluetoothEnvironment::instance();
    // The environment is a singleton, so a powered-off adapter, discovery errors or devices from
    // the previous test are wiped before the defaults go in. Tests can therefore change it without
    // putting it back.
    env.clear();
    SimBluetoothEnvironment::Adapter a;
    a.paired = {kDeviceA.toString(), kDeviceB.toString()};
    env.setAdapter(a);
    SimBluetoothEnvironment::Discovery d;
    d.passMs = 200;
    env.setDiscovery(d);
    devices.clear();
}

// Tears down against the direction of use: spies before the manager they watch, the manager before
// the simulators it talks to, and the directory at the end. This also runs after a failed test,
// when some of the pointers may still be null.
void TestBtManager::cleanup()
{
    status.reset();
    errors.reset();
    scanErrors.reset();
    responses.reset();
    dbUp.reset();
    softReset.reset();
    // Present in rows with ownThread alone. release() gives the manager away to deleteLater(), so
    // the manager.reset() further down finds a null pointer and the object is not deleted twice.
    if (thread) {
        // Deleted on its own thread, as the controller does.
        QObject::connect(thread.get(), &QThread::finished, manager.release(), &QObject::deleteLater);
        // quit() has to come after the connection above: a thread that finished earlier would emit
        // finished() with nobody listening and the manager would never be deleted.
        thread->quit();
        thread->wait(3000);
        thread.reset();
    }
    manager.reset();
    // connectVoidsPendingScanRetry() replaces the log's observer by one that captures a raw
    // manager pointer, so the observer is removed here and not left to the log's destructor.
    Timing::setDelayObserver({});
    QTest::qWait(20); // deferred deletions of the workers
    sims.clear();
    dir.reset();
}

SimDeviceProcess *TestBtManager::startSim(const QStringList &args, const QBluetoothAddress &address)
{
    auto sim = std::make_unique<SimDeviceProcess>();
    // On failure nothing has been registered yet: the local unique_ptr ends the attempt, and
    // neither devices nor sims changes.
    if (!sim->start(args))
        return nullptr;
    // The entry can be built only after start() has succeeded, because the ports come from the
    // running process.
    devices << SimBluetoothEnvironment::Device{"Zenvara One SIM", address, sim->uiPort, sim->dbPort};
    SimBluetoothEnvironment::instance().setDevices(devices);
    sims.push_back(std::move(sim));
    return sims.back().get();
}

void TestBtManager::makeManager(bool ownThread)
{
    // The manager takes its first state from the adapter as it is now: powerOnStartsScan() sees
    // BTOFF directly after this call because it switched the adapter off before.
    manager = std::make_unique<BtManager>(dir->path());
    delays.clear();
    delays.watch(manager.get());
    status = std::make_unique<QSignalSpy>(manager.get(), &BtManager::bluetoothStatusChanged);
    errors = std::make_unique<QSignalSpy>(manager.get(), &BtManager::connectionErrorOccurred);
    scanErrors = std::make_unique<QSignalSpy>(manager.get(), &BtManager::scanErrorOccurred);
    responses = std::make_unique<QSignalSpy>(manager.get(), &BtManager::serverResponded);
    dbUp = std::make_unique<QSignalSpy>(manager.get(), &BtManager::dbConnectionEstablished);
    softReset = std::make_unique<QSignalSpy>(manager.get(), &BtManager::resetDatabaseConnectionRequired);
    // The move comes last, so that construction and signal hookup happen on the test's thread.
    // moveToThread() has to be called from the thread the object currently belongs to, and the
    // event loop starts only once the manager is there.
    if (ownThread) {
        thread = std::make_unique<QThread>();
        manager->moveToThread(thread.get());
        thread->start();
    }
}

// Scans until the device is reported, then connects to it.
bool TestBtManager::connectTo(const QBluetoothAddress &address)
{
    manager->startScanning();
    // Status signals carry state, name and address. The start of a scan also reports 3, but with
    // no address, so the address has to be compared before the device counts as found.
    const auto found = [&] {
        for (const auto &args : *status)
            if (args.at(0).toInt() == 3 && args.at(2).toString() == address.toString())
                return true;
        return false;
    };
    // Waiting spins the event loop, without which a manager on the test's own thread could neither
    // scan nor connect. Either wait that runs out makes the function return false.
    if (!QTest::qWaitFor(found, 5000))
        return false;
    manager->connectToDevice(address.toString());
    return QTest::qWaitFor([&] { return manager->state() == ProjectEnums::CONNECTED; }, 5000);
}

// The same scenario runs with the manager on the test's thread, where calls and signals are
// direct, and on a thread of its own.
void TestBtManager::connectsDiscoveredDeviceOnUiService_data()
{
    QTest::addColumn<bool>("ownThread");
    QTest::newRow("same thread") << false;
    QTest::newRow("Bluetooth thread") << true;
}

void TestBtManager::connectsDiscoveredDeviceOnUiService()
{
    QFETCH(bool, ownThread);
    SimDeviceProcess *sim = startSim({"--framing", "raw"});
    QVERIFY(sim);
    makeManager(ownThread);
    QCOMPARE(manager->state(), int(ProjectEnums::BTON));
    QCOMPARE(manager->pairedDevicesString(false), QString());
    QVERIFY(connectTo(kDeviceA));
    // state() already says CONNECTED, but the matching signal may not have been recorded yet, so
    // it is polled.
    QTRY_COMPARE(status->last().at(0).toInt(), 4);
    QCOMPARE(status->last().at(1).toString(), QStringLiteral("Zenvara One SIM"));
    QVERIFY(statuses(*status).contains(2));
    QVERIFY(manager->hasUiWorker());
    // The pairing exchange went out first, in the new framing.
    QCOMPARE(sim->received().first().value("request").toString(), QStringLiteral("pairingAccepted"));
    QCOMPARE(firstInFraming(sim), QStringLiteral("raw"));
    // The return value tells only that the manager took the request; its arrival at the device and
    // the answer are polled separately.
    QVERIFY(manager->sendRequest(request("shadowState")));
    QTRY_VERIFY(!sim->receivedOfKind("shadowState").isEmpty());
    QTRY_VERIFY(!responses->isEmpty());

    // Paired: first in the list, UI service on channel 2.
    QFile file(dir->path() + "/pairedDevices.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).array().first().toObject();
    QCOMPARE(entry.value("mac").toString(), kDeviceA.toString());
    QCOMPARE(entry.value("port").toInt(), 2);
    QCOMPARE(entry.value("serviceUuid").toString(), QStringLiteral("{cb6c183d-d411-4962-bae6-fa8f819fb4b6}"));
    QCOMPARE(manager->pairedDevicesString(false), QStringLiteral("Zenvara One SIM,") + kDeviceA.toString());
}

void TestBtManager::refusedFirstAttemptRetriesInLegacy()
{
    SimDeviceProcess *sim = startSim({"--framing", "legacy"});
    QVERIFY(sim);
    // Armed before the manager exists, so the single refusal hits the first connection attempt and
    // the second one gets through.
    QCOMPARE(control({{"cmd", "refuse"}, {"socket", "ui"}, {"count", 1}}).value("event").toString(),
             QStringLiteral("ok"));
    makeManager();
    manager->startScanning();
    // Two reports of 3: the first for the start of the scan, the second for the device found.
    // connectToDevice() is given just the address, so the device has to be known by then.
    QTRY_VERIFY(statuses(*status).count(3) >= 2);
    manager->connectToDevice(kDeviceA.toString());
    QTRY_COMPARE_WITH_TIMEOUT(manager->state(), int(ProjectEnums::CONNECTED), 5000);
    QCOMPARE(errors->count(), 1);
    // The 2000 ms pauses belong to the scan and are filtered out; what is left must begin with the
    // first reconnect delay.
    QCOMPARE(delays.without({2000}).first(), 1000);
    // The retry spoke legacy framing from its first byte.
    QVERIFY(sim->transcriptViolations().isEmpty());
    QCOMPARE(sim->received().first().value("request").toString(), QStringLiteral("pairingAccepted"));
    QCOMPARE(firstInFraming(sim), QStringLiteral("legacy"));
}

void TestBtManager::reconnectKeepsLearntFraming()
{
    SimDeviceProcess *sim = startSim({"--framing", "legacy", "--software-version", "8.0.9"});
    QVERIFY(sim);
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    QCOMPARE(firstInFraming(sim), QStringLiteral("legacy")); // learnt from the device's first message
    // Set before the link is closed, so that the later search sees the new connection's messages
    // and not those of the first one.
    control({{"cmd", "mark"}, {"name", "lost"}});
    control({{"cmd", "close"}, {"socket", "ui"}});
    // Waiting for BTON first matters: without it the next wait could be satisfied by the old
    // connection, before the loss was even noticed.
    QTRY_COMPARE(manager->state(), int(ProjectEnums::BTON));
    QTRY_COMPARE_WITH_TIMEOUT(manager->state(), int(ProjectEnums::CONNECTED), 5000);
    QCOMPARE(firstInFraming(sim, "lost"), QStringLiteral("legacy"));
    QVERIFY(sim->transcriptViolations().isEmpty());
}

void TestBtManager::connectWhileBusyReportsNothing()
{
    QVERIFY(startSim({}));
    QVERIFY(startSim({}, kDeviceB));
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    const int reports = status->count();
    manager->connectToDevice(kDeviceB.toString());
    // 60 ms of real time, enough for a delay of 1000 ms nominal to run out and show a connection
    // attempt that should not happen.
    QTest::qWait(Timing::scaled(3000));
    QCOMPARE(status->count(), reports);
    QCOMPARE(manager->state(), int(ProjectEnums::CONNECTED));
    // An unknown address while idle: nothing either.
    manager->disconnectFromDevice();
    // A disconnect asked for by the user on a live link leads back to scanning. The count is taken
    // after that, so the scan's own report is not blamed on the unknown address.
    QTRY_COMPARE(manager->state(), int(ProjectEnums::SCANNING));
    const int after = status->count();
    manager->connectToDevice("11:22:33:44:55:66");
    QTest::qWait(50);
    QCOMPARE(status->count(), after);
}

void TestBtManager::hostClosedReconnectsThreeTimes()
{
    QVERIFY(startSim({}));
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    // Drops the delays and reports of the scan and the first connection, so index 0 below is the
    // first reaction to the lost link.
    delays.clear();
    status->clear();
    // The refusals must be armed before the close, or the first reconnect could succeed. 100 is
    // far more than the three attempts expected.
    control({{"cmd", "refuse"}, {"socket", "ui"}, {"count", 100}});
    control({{"cmd", "close"}, {"socket", "ui"}});
    QTRY_VERIFY(!errors->isEmpty());
    QCOMPARE(errors->first().at(0).value<ProjectEnums::BluetoothConnectionError>(),
             ProjectEnums::HOST_CLOSED_CONNECTION);
    QTRY_COMPARE(status->first().at(0).toInt(), 1);
    // The delay doubles from one attempt to the next. While fewer than three have been logged,
    // mid() returns a shorter list, the comparison fails and the macro keeps polling.
    QTRY_COMPARE_WITH_TIMEOUT(delays.delays().mid(0, 3), (QList<int>{1000, 2000, 4000}), 5000);
    QTest::qWait(Timing::scaled(10000));
    // No fourth attempt; what follows are the pauses of the scan that looks for the device again.
    const QList<int> after = delays.delays().mid(3);
    // 8000 would be the next doubling, 1000 the start of a new series. A 2000 proves nothing
    // either way, because the scan pauses for the same time.
    QVERIFY2(!after.contains(1000) && !after.contains(4000) && !after.contains(8000),
             qPrintable(QString::number(after.size())));
    QCOMPARE(manager->state(), int(ProjectEnums::SCANNING));
    QVERIFY(!manager->hasUiWorker());
}

void TestBtManager::dbRequestsWaitForDbLink()
{
    SimDeviceProcess *sim = startSim({"--software-version", "8.1.0"});
    QVERIFY(sim);
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    delays.clear();
    // Has to be registered before the request that prints the line. Qt Test fails the test if the
    // message does not appear, so this also checks that the request was queued; the quotes around
    // the kind are part of the printed text.
    QTest::ignoreMessage(QtDebugMsg, "[Bt Manager] Queue DB request until DB RFCOMM is up: \"database\"");
    // True means accepted, not sent: there is no DB link yet, and the request waits in the
    // manager.
    QVERIFY(manager->sendRequest(request("database", 1)));
    QVERIFY(manager->sendRequest(request("databaseKer", 2)));
    // "Database" is not a database kind: the UI link takes it.
    QVERIFY(manager->sendRequest(request("Database", 3)));
    // Firmware 8.1.0: once scheduled, however often it is told.
    manager->setFirmwareSessionFraming(true);
    manager->setFirmwareSessionFraming(true);
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 1, 5000);
    // 500 ms is the pause before the DB link is opened. Seeing it once shows that the second call
    // scheduled nothing more.
    QCOMPARE(delays.delays().count(500), 1);
    // Reads what arrived on the DB socket and keeps kinds starting with "database", which leaves
    // out that link's pairing answer. The order of arrival is kept, so the comparison also checks
    // that the queue is emptied first in, first out.
    const auto dbKinds = [sim] {
        QStringList kinds;
        for (const QJsonObject &o : sim->received("db"))
            if (o.value("request").toString().startsWith("database"))
                kinds << o.value("request").toString();
        return kinds;
    };
    QTRY_COMPARE(dbKinds(), (QStringList{"database", "databaseKer"}));
    QTRY_COMPARE(sim->receivedOfKind("Database").size(), 1);
    // With the link up, a request needs no queue and has to arrive behind the two that waited.
    QVERIFY(manager->sendRequest(request("databaseAbe", 4)));
    QTRY_COMPARE(dbKinds(), (QStringList{"database", "databaseKer", "databaseAbe"}));
}

void TestBtManager::transferRouting()
{
    SimDeviceProcess *sim = startSim({"--software-version", "8.1.0"});
    QVERIFY(sim);
    makeManager();
    // Without a UI worker: on the UI link (refused) or queued for the DB link.
    manager->setFileTransferSocket(true);
    // The setting sends transfers to the UI link, which does not exist yet, so the request is
    // refused and not kept.
    QVERIFY(!manager->sendRequest(request("fileTransfer")));
    QVERIFY(!manager->sendRequest(request("shadowState")));
    // With the setting off, a transfer belongs to the DB link and is queued even though nothing is
    // connected. The setting stays off from here on, so the fileExport that later arrives on the
    // UI link shows that a UI worker outranks it.
    manager->setFileTransferSocket(false);
    QVERIFY(manager->sendRequest(request("fileTransfer")));
    QVERIFY(!manager->sendBinary("x"));
    // With a UI worker the UI link takes transfers whatever the setting.
    QVERIFY(connectTo(kDeviceA));
    QVERIFY(manager->sendRequest(request("fileExport")));
    QTRY_COMPARE(sim->receivedOfKind("fileExport").size(), 1);
    manager->setFirmwareSessionFraming(true);
    // The queued transfer leaves on the DB link once it is up.
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 1, 5000);
    QTRY_COMPARE(sim->receivedOfKind("fileTransfer", "db").size(), 1);
}

void TestBtManager::dbSoftResetReopensOnlyDbLink()
{
    SimDeviceProcess *sim = startSim({"--software-version", "8.1.0"});
    QVERIFY(sim);
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    manager->setFirmwareSessionFraming(true);
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 1, 5000);
    // Removes the 500 ms opening delay and the connection's status reports, leaving the lists to
    // the soft reset alone.
    delays.clear();
    status->clear();
    // Five refusals cover the four reopenings, spaced 1000, 1500, 2000 and 2500 ms, and the
    // reconnect after them. The second 1000 in the list below belongs to the next round, whose
    // first attempt is no longer refused.
    control({{"cmd", "refuse"}, {"socket", "db"}, {"count", 5}});
    control({{"cmd", "close"}, {"socket", "db"}});
    QTRY_VERIFY(!softReset->isEmpty());
    // Four reopenings fail, then a reconnect reopens the DB link alone; the fifth refusal makes
    // that fail too and a new soft reset begins.
    QTRY_COMPARE_WITH_TIMEOUT(delays.delays().mid(0, 5), (QList<int>{1000, 1500, 2000, 2500, 1000}), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 2, 8000);
    // The loss of the DB link stays internal: neither an error nor a change of state is reported
    // while the UI link lives.
    QVERIFY(errors->isEmpty());
    QVERIFY(status->isEmpty());
    QCOMPARE(manager->state(), int(ProjectEnums::CONNECTED));
    QVERIFY(manager->hasUiWorker());
    QCOMPARE(sim->receivedOfKind("pairingAccepted").size(), 1); // the UI link was never reopened
}

void TestBtManager::unreadableDbChallengeResetsOnlyDbLink()
{
    // The DB socket's challenge cannot be deciphered: not answered, that link alone is reopened.
    SimDeviceProcess *sim = startSim({"--software-version", "8.1.0"});
    QVERIFY(sim);
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    // Armed between the two handshakes: the UI link is already paired, so the fault can only meet
    // the challenge of the DB link opened below.
    QCOMPARE(control({{"cmd", "fault"}, {"fault", "corruptChallenge"}, {"socket", "db"}}).value("event").toString(),
             QStringLiteral("ok"));
    status->clear();
    delays.clear();
    // The pattern names the DB worker, so the same warning from the UI worker would not satisfy
    // it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DB Socket Worker.*pairing challenge not readable"));
    manager->setFirmwareSessionFraming(true);
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 1, 5000);
    // One fault spoils one challenge. The reopened link gets a readable one, so a single reset is
    // enough.
    QCOMPARE(softReset->count(), 1);
    QVERIFY(delays.delays().contains(1000)); // the soft reset's first reopening
    QVERIFY(errors->isEmpty());
    QVERIFY(status->isEmpty());
    QCOMPARE(manager->state(), int(ProjectEnums::CONNECTED));
    // Only the readable challenge of the reopened link was answered.
    QCOMPARE(sim->receivedOfKind("pairingAccepted", "db").size(), 1);
    QCOMPARE(sim->receivedOfKind("pairingAccepted").size(), 1);
}

void TestBtManager::unreadableUiChallengeEndsRefused()
{
    // Every pairing message on the UI link is undecipherable: none is answered, the link is
    // tried again three times, and after the last attempt the device's refusal is reported once.
    SimDeviceProcess *sim = startSim({});
    QVERIFY(sim);
    // One fault is used up per pairing message, and four attempts are expected, so eight leave a
    // reserve: a fifth attempt would not get a readable challenge by chance.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(control({{"cmd", "fault"}, {"fault", "corruptChallenge"}, {"socket", "ui"}}).value("event").toString(),
                 QStringLiteral("ok"));
    makeManager();
    manager->startScanning();
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(status->begin(), status->end(),
                    [](const QList<QVariant> &a) { return a.at(2).toString() == kDeviceA.toString(); }),
        5000);
    manager->connectToDevice(kDeviceA.toString());
    // 1 + 2 + 4 s between the attempts.
    QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, Timing::scaled(7000) + 10000);
    QCOMPARE(errors->first().at(0).value<ProjectEnums::BluetoothConnectionError>(), ProjectEnums::NO_HOST_AVAILABLE);
    QTRY_COMPARE(manager->state(), int(ProjectEnums::SCANNING)); // looking for the device again
    // One BTON for each failed attempt: the first one and its three retries.
    QCOMPARE(statuses(*status).count(int(ProjectEnums::BTON)), 4);
    // A further 200 ms of real time, in which a second error or a fresh connection attempt would
    // show up.
    QTest::qWait(Timing::scaled(10000));
    QCOMPARE(errors->count(), 1);
    QCOMPARE(manager->state(), int(ProjectEnums::SCANNING));
    QVERIFY(sim->receivedOfKind("pairingAccepted").isEmpty());
}

void TestBtManager::legacyFirmwareOpensNoDbLink()
{
    SimDeviceProcess *sim = startSim({"--software-version", "8.0.9", "--framing", "legacy"});
    QVERIFY(sim);
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    delays.clear();
    manager->setFirmwareSessionFraming(false);
    // Accepted and queued like on newer firmware, although no DB link will be opened to take it.
    QVERIFY(manager->sendRequest(request("database", 1)));
    // Four times the 500 ms after which a DB link would be opened, so a late schedule would be
    // caught by the checks that follow.
    QTest::qWait(Timing::scaled(2000));
    QVERIFY(!delays.delays().contains(500));
    QCOMPARE(dbUp->count(), 0);
    // The learnt legacy framing is kept: the UI link still talks.
    QVERIFY(manager->sendRequest(request("shadowState")));
    QTRY_VERIFY(!sim->receivedOfKind("shadowState").isEmpty());
    QVERIFY(sim->transcriptViolations().isEmpty());
}

// Both kinds of paired result must lead to a connection; an unpaired result is a failure reported
// to the user.
void TestBtManager::osPairingOutcomes_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("connected");
    QTest::newRow("paired") << int(QBluetoothLocalDevice::Paired) << true;
    QTest::newRow("authorized") << int(QBluetoothLocalDevice::AuthorizedPaired) << true;
    QTest::newRow("unpaired") << int(QBluetoothLocalDevice::Unpaired) << false;
}

void TestBtManager::osPairingOutcomes()
{
    QFETCH(int, outcome);
    QFETCH(bool, connected);
    QVERIFY(startSim({}));
    auto a = SimBluetoothEnvironment::instance().adapter();
    // The device must not be known as paired, or connectToDevice() would have no reason to ask the
    // system. The adapter is read, changed and written back, so its other settings stay as init()
    // left them.
    a.paired.clear();
    a.pairingOutcome = QBluetoothLocalDevice::Pairing(outcome);
    SimBluetoothEnvironment::instance().setAdapter(a);
    makeManager();
    manager->startScanning();
    QTRY_VERIFY(statuses(*status).count(3) >= 2);
    const int before = status->count();
    manager->connectToDevice(kDeviceA.toString());
    QCOMPARE(status->count(), before); // asking the system to pair changes no state
    if (connected) {
        QTRY_COMPARE_WITH_TIMEOUT(manager->state(), int(ProjectEnums::CONNECTED), 5000);
        QVERIFY(errors->isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, 5000);
        QCOMPARE(errors->first().at(0).value<ProjectEnums::BluetoothConnectionError>(), ProjectEnums::PAIRING_ERROR);
        // Twice the first reconnect delay, so a reconnect would have been asked for by the time
        // the log is checked.
        QTest::qWait(Timing::scaled(2000));
        QVERIFY(!manager->hasUiWorker());
        QVERIFY(!delays.delays().contains(1000)); // no reconnect
    }
}

void TestBtManager::osPairingErrorReportsAndRetries()
{
    QVERIFY(startSim({}));
    auto a = SimBluetoothEnvironment::instance().adapter();
    a.paired.clear();
    a.pairingDelayMs = 100000; // the answer never comes in this test
    SimBluetoothEnvironment::instance().setAdapter(a);
    makeManager();
    manager->startScanning();
    QTRY_VERIFY(statuses(*status).count(3) >= 2);
    manager->connectToDevice(kDeviceA.toString());
    // Emptied after the connect call, so the first entry below is the delay caused by the pairing
    // error and not a pause of the scan.
    delays.clear();
    // Created after the scan has begun, so its count covers new scans alone and 0 means the error
    // did not start one.
    QSignalSpy started(manager.get(), &BtManager::startScanningStarted);
    // Called by name through the meta object. The manager is on the test's thread, so the slot
    // runs before invokeMethod() returns and the checks below need no waiting.
    QVERIFY(QMetaObject::invokeMethod(manager.get(), "localDevicePairingError",
                                      Q_ARG(QBluetoothLocalDevice::Error, QBluetoothLocalDevice::PairingError)));
    QCOMPARE(errors->count(), 1);
    QCOMPARE(errors->first().at(0).value<ProjectEnums::BluetoothConnectionError>(), ProjectEnums::PAIRING_ERROR);
    // From SCANNING the adapter-on rule reports BTON; the reconnect comes 1000 ms later.
    QCOMPARE(manager->state(), int(ProjectEnums::BTON));
    QCOMPARE(delays.delays().first(), 1000);
    QCOMPARE(started.count(), 0);
}

void TestBtManager::powerOnStartsScan()
{
    auto a = SimBluetoothEnvironment::instance().adapter();
    // Set before makeManager(), because the test needs a manager that finds the adapter switched
    // off.
    a.hostMode = QBluetoothLocalDevice::HostPoweredOff;
    SimBluetoothEnvironment::instance().setAdapter(a);
    makeManager();
    QSignalSpy started(manager.get(), &BtManager::startScanningStarted);
    QCOMPARE(manager->state(), int(ProjectEnums::BTOFF));
    manager->setBluetoothPower(true);
    QTRY_COMPARE(started.count(), 1);
    // Exactly one report: init() published no devices, so the 3 is the start of the scan, and
    // switching on adds no report of its own.
    QCOMPARE(statuses(*status), QList<int>{3});
    manager->setBluetoothPower(false);
    QTRY_COMPARE(manager->state(), int(ProjectEnums::BTOFF));
    QCOMPARE(statuses(*status).last(), 0);
}

void TestBtManager::scanReportsEachDeviceOnce()
{
    // The last three must stay unreported: the prefix in lower case, no name at all, and the
    // prefix in the middle of the name. Nothing connects in this test, so the port numbers have no
    // effect.
    devices = {{"Zenvara One 0042", kDeviceA, 1, 1},
               {"zenvara one 0043", kDeviceB, 1, 1},
               {"", QBluetoothAddress("02:5A:56:00:00:03"), 1, 1},
               {"Other Zenvara One", QBluetoothAddress("02:5A:56:00:00:04"), 1, 1}};
    SimBluetoothEnvironment::instance().setDevices(devices);
    makeManager();
    manager->startScanning();
    // Three pauses mean that several passes have seen the same devices, so a device reported per
    // pass would appear more than once in the list below.
    QTRY_COMPARE_WITH_TIMEOUT(delays.delays().count(2000), 3, 5000);
    QList<QStringList> found;
    for (const auto &args : *status)
        if (args.at(0).toInt() == 3 && !args.at(2).toString().isEmpty())
            found << QStringList{args.at(1).toString(), args.at(2).toString()};
    QCOMPARE(found, (QList<QStringList>{{"Zenvara One 0042", kDeviceA.toString()}}));
    // A new scan reports it again.
    manager->startScanning();
    // Each scan contributes two reports, its start and the one matching device, hence 4 after the
    // second scan. The memory of devices already reported therefore lasts for one scan.
    QTRY_COMPARE(statuses(*status).count(3), 4);
}

// What each way of ending a scan leaves behind. Of these rows, the input/output error alone leads
// to a retry. Stopping and a missing permission leave the state at SCANNING, while an unsupported
// platform gives BTON and a powered-off adapter BTOFF.
void TestBtManager::scanStopAndErrors_data()
{
    QTest::addColumn<int>("agentError"); // -1: the user stops the scan
    QTest::addColumn<int>("scanError");  // -1: none reported
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("retried");
    QTest::newRow("stop") << -1 << -1 << int(ProjectEnums::SCANNING) << false;
    QTest::newRow("input/output") << int(QBluetoothDeviceDiscoveryAgent::InputOutputError) << -1
                                  << int(ProjectEnums::SCANNING) << true;
    QTest::newRow("unsupported platform")
        << int(QBluetoothDeviceDiscoveryAgent::UnsupportedPlatformError) << int(ProjectEnums::UNSUPPORTED_PLATFORM)
        << int(ProjectEnums::BTON) << false;
    QTest::newRow("powered off") << int(QBluetoothDeviceDiscoveryAgent::PoweredOffError) << -1
                                 << int(ProjectEnums::BTOFF) << false;
    QTest::newRow("missing permission") << int(QBluetoothDeviceDiscoveryAgent::MissingPermissionsError) << -1
                                        << int(ProjectEnums::SCANNING) << false;
}

void TestBtManager::scanStopAndErrors()
{
    QFETCH(int, agentError);
    QFETCH(int, scanError);
    QFETCH(int, state);
    QFETCH(bool, retried);
    // The discovery has to be prepared before the manager starts its first pass. The stop row
    // passes -1 and keeps the default discovery from init().
    if (agentError >= 0) {
        auto d = SimBluetoothEnvironment::instance().discovery();
        d.deviceErrors = {agentError};
        SimBluetoothEnvironment::instance().setDiscovery(d);
    }
    makeManager();
    QSignalSpy started(manager.get(), &BtManager::startScanningStarted);
    manager->startScanning();
    if (agentError < 0)
        manager->stopScanning();
    // 120 ms of real time, three times the 2000 ms nominal retry delay, so a retry that is due has
    // happened before the counts are read.
    QTest::qWait(Timing::scaled(6000));
    QCOMPARE(manager->state(), state);
    // A retry starts the scan again and emits the signal a second time.
    QCOMPARE(started.count(), retried ? 2 : 1);
    QCOMPARE(scanErrors->count(), scanError < 0 ? 0 : 1);
    if (scanError >= 0)
        QCOMPARE(int(scanErrors->first().at(0).value<ProjectEnums::BluetoothScanError>()), scanError);
    if (!retried)
        QVERIFY(!delays.delays().contains(2000)); // no further pass
}

void TestBtManager::connectVoidsPendingScanRetry()
{
    // A scan pass fails with an input/output error and the user connects to a paired device
    // before the retry is due. The retry must not start: it would put the manager into SCANNING
    // under a live link, so the DB link would never open.
    SimDeviceProcess *sim = startSim({"--software-version", "8.1.0"});
    QVERIFY(sim);
    // Written before the manager is created, so the device is known from the start and can be
    // connected without having been found by a scan. The alias "Desk" comes back in the status
    // report, which shows that this entry was used.
    QFile paired(dir->filePath("pairedDevices.json"));
    QVERIFY(paired.open(QIODevice::WriteOnly));
    paired.write(QJsonDocument(QJsonArray{QJsonObject{{"alias", "Desk"},
                                                      {"mac", kDeviceA.toString()},
                                                      {"name", "Zenvara One SIM"},
                                                      {"port", 2},
                                                      {"serviceUuid", BtManager::UiServiceUuid.toString()}}})
                     .toJson());
    paired.close();
    auto d = SimBluetoothEnvironment::instance().discovery();
    d.deviceErrors = {int(QBluetoothDeviceDiscoveryAgent::InputOutputError)};
    SimBluetoothEnvironment::instance().setDiscovery(d);
    // Wide enough that the connection is up well before the retry would be due.
    struct ScaleGuard
    {
        // Saves the scale on construction and restores it on destruction. A failing QVERIFY or
        // QCOMPARE returns from the function, and without the guard later tests would run at the
        // changed scale.
        double before = Timing::scale();
        ~ScaleGuard() { Timing::setScale(before); }
    } guard;
    // The retry delay of 2000 ms now takes 500 ms of real time; at kScale it would be 40 ms and
    // might end before the connection is up.
    Timing::setScale(0.25);
    makeManager();
    QSignalSpy started(manager.get(), &BtManager::startScanningStarted);
    BtManager *m = manager.get();
    // Takes the place of the delay log's observer, so delays stays empty in this test. The
    // manager's 2000 ms request marks the moment the retry is scheduled. The connect call is
    // queued, so that it runs after the manager has finished scheduling and not in the middle of
    // it.
    Timing::setDelayObserver([m](int ms, QObject *context) {
        if (context == m && ms == 2000)
            QMetaObject::invokeMethod(
                m, [m] { m->connectToDevice(kDeviceA.toString()); }, Qt::QueuedConnection);
    });
    manager->startScanning();
    QTRY_COMPARE_WITH_TIMEOUT(manager->state(), int(ProjectEnums::CONNECTED), 5000);
    QCOMPARE(status->last().at(1).toString(), QStringLiteral("Desk"));
    // 750 ms of real time, past the 500 ms at which the retry would have been due.
    QTest::qWait(Timing::scaled(3000));
    QCOMPARE(manager->state(), int(ProjectEnums::CONNECTED));
    QCOMPARE(started.count(), 1);
    // The one 3 is the start of the first scan; a second would be the retry.
    QCOMPARE(statuses(*status).count(3), 1);
    manager->setFirmwareSessionFraming(true);
    QTRY_COMPARE_WITH_TIMEOUT(dbUp->count(), 1, 5000);
}

void TestBtManager::userDisconnectCancelsPendingReconnect()
{
    QVERIFY(startSim({}));
    makeManager();
    QVERIFY(connectTo(kDeviceA));
    control({{"cmd", "close"}, {"socket", "ui"}});
    // At this point the link is lost and a reconnect is pending, which is the situation the
    // disconnect below has to end.
    QTRY_COMPARE(manager->state(), int(ProjectEnums::BTON));
    manager->disconnectFromDevice();
    // Three times the first reconnect delay. Unlike a disconnect on a live link, this one leaves
    // the state at BTON and starts no scan.
    QTest::qWait(Timing::scaled(3000));
    QCOMPARE(manager->state(), int(ProjectEnums::BTON));
    QVERIFY(!manager->hasUiWorker());
}

void TestBtManager::scannerModeTwoRenamesServices()
{
    // The second device lacks the name prefix, so its services must not be among the results.
    devices = {{"Zenvara One 7", kDeviceA, 1, 1}, {"Else", kDeviceB, 1, 1}};
    SimBluetoothEnvironment::instance().setDevices(devices);
    BtScanner scanner;
    QSignalSpy found(&scanner, &BtScanner::deviceFound);
    QSignalSpy finished(&scanner, &BtScanner::scanFinished);
    // No UUID filter: both services of the device match.
    scanner.startDeviceServiceScan(2, QBluetoothUuid(), BtManager::NamePrefix);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(found.count(), 2);
    // Both results must carry the name and address of the device they were found on, not a name of
    // the service.
    for (const auto &args : found) {
        const auto info = args.at(0).value<QBluetoothServiceInfo>();
        QCOMPARE(info.device().name(), QStringLiteral("Zenvara One 7"));
        QCOMPARE(info.device().address(), kDeviceA);
    }
    // Mode 0 is refused by a service scan, mode 1 by a device scan.
    scanner.startServiceScan(0, BtManager::UiServiceUuid);
    scanner.startDeviceScan(1, BtManager::NamePrefix);
    QTest::qWait(Timing::scaled(1000));
    // Still the one finish from the first scan: a refused mode starts nothing and also does not
    // report an end.
    QCOMPARE(finished.count(), 1);
}

// The state reports' spacing is a pause like the copy's: asked of the timing helper, so it is
// scaled with them. Slowed twentyfold here, a report that follows another one at once waits.
void TestBtManager::stateReportSpacingFollowsTheTimeScale()
{
    QVERIFY(startSim({}));
    makeManager();
    manager->gateStateReports();
    const auto reports = [this] {
        int n = 0;
        for (const auto &args : *responses)
            n += args.at(0).toJsonObject().value("response").toString() == QLatin1String("shadowAvailable");
        return n;
    };
    // Every report is read at once, as the controller reads them.
    QObject::connect(manager.get(), &BtManager::serverResponded, manager.get(), [m = manager.get()] {
        // Queued, so the report counts as taken only after the signal that delivered it has
        // returned. The manager is also the context object, so the connection ends with it.
        QMetaObject::invokeMethod(m, &BtManager::stateReportTaken, Qt::QueuedConnection);
    });
    QVERIFY(connectTo(kDeviceA));
    // Entered after connecting, so the handshake still runs at the fast scale and only the two
    // pushes below are slowed.
    struct ScaleGuard
    {
        double before = Timing::scale();
        ~ScaleGuard() { Timing::setScale(before); }
    } guard;
    Timing::setScale(20);
    delays.clear();
    const int before = reports();
    // Two reports pushed back to back: the second comes too soon after the first and has to be
    // held back for the spacing.
    QCOMPARE(control({{"cmd", "pushShadow"}, {"socket", "ui"}}).value("event").toString(), QStringLiteral("ok"));
    QCOMPARE(control({{"cmd", "pushShadow"}, {"socket", "ui"}}).value("event").toString(), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(delays.delays().contains(StateReportGate::SpacingMs), 10000);
    // The second report is delayed but not lost, so both must arrive. The comparison is "at least"
    // because other reports would count too.
    QTRY_VERIFY_WITH_TIMEOUT(reports() >= before + 2, 10000);
}

// The class with Q_OBJECT is defined in a source file, so the generated meta-object code has to be
// included behind it.
QTEST_MAIN(TestBtManager)
#include "tst_btmanager.moc"
