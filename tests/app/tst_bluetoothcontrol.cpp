/*
 * Drives BluetoothControl, by itself or inside a MainController, against a simulated Bluetooth
 * environment and simulated device processes. initTestCase() sets the configuration, time scale
 * and backend once; init() resets the shared environment and makes a new FakeController for each
 * test. The link tests start a device with startSim, build a control with makeControl and connect
 * it with connectControl, then act on one side and watch signals and recorded hook calls. What
 * comes from the manager or a device is awaited through the event loop, while effects of direct
 * calls on the control are often checked at once, because being immediate is part of what is
 * tested.
 */
#include "BtBackend.h"
#include "BtManager.h"
#include "MainController.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "TestDataHome.h"
#include "device/BluetoothControl.h"
#include "device/DeviceLinkReceiver.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// init() enters both addresses as paired with the adapter; a device answers under one only after
// startSim was called for it.
const QBluetoothAddress kDeviceA(QStringLiteral("02:5A:56:00:00:01"));
const QBluetoothAddress kDeviceB(QStringLiteral("02:5A:56:00:00:02"));

// The receiver the control hands the manager's reports to, and a record of the hooks' calls.
class FakeController : public QObject, public DeviceLinkReceiver
{
    Q_OBJECT
public:
    // Names of the hooks in the order they ran. connectControl empties the list, so a test sees
    // only what followed the connection.
    QStringList calls;
    // The answer given to the syncRunning hook; the clearSyncState hook lowers it.
    bool syncRunning = false;
    int stateReports = 0;

    void handleBtServerResponse(QJsonObject response) override
    {
        // Only state reports are counted; other responses are ignored.
        if (response.value(QStringLiteral("response")).toString() == QLatin1String("shadowAvailable"))
            ++stateReports;
    }
    void handleBtFramesResponse(const QJsonObject &, const FrameChunk &) override {}
    void handleResetDatabaseConnection() override {}
    void dbConnected() override {}
    void onDbOutboundInfoAckFlushed() override {}
    void onDbRxFrameDropped() override {}
};

} // namespace

class TstBluetoothControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectsByMacAndAsksForState();
    void reportsReachTheReceiver();
    void liveUiSocketKeepsConnected();
    void attemptIsReportedAsPairing();
    void userDisconnectIsBtonAtOnce();
    void linkLossRules_data();
    void linkLossRules();
    void statusWithoutCopyKeepsLastSync();
    void connectionErrorHeldUntilDiscoveryPage();
    void emptySecurityCodeDisconnects();
    void aliasVisibleInNewAliasHandler();
    void heldManagerMadeOnce_data();
    void heldManagerMadeOnce();
    void noManagerAfterStop();

private:
    // The returned pointer is owned by `sims` and is valid until cleanup(); it is null if the
    // process did not start.
    SimDeviceProcess *startSim(const QBluetoothAddress &address);
    BluetoothControl *makeControl();
    bool connectControl(BluetoothControl *c, const QBluetoothAddress &address);

    // Stays null in tests that do not set it. Where a MainController is used, it is made first so
    // that the controller finds the test's data folder.
    std::unique_ptr<TestDataHome> home;
    std::vector<std::unique_ptr<SimDeviceProcess>> sims;
    // Collects the devices started so far, because the environment is given the whole list each
    // time.
    QList<SimBluetoothEnvironment::Device> devices;
    std::unique_ptr<FakeController> fake;
    QTemporaryDir dir;
};

void TstBluetoothControl::initTestCase()
{
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    // Must follow the two qputenv calls, so that the configuration is read with the test's values.
    SiteConfig::reload();
    Timing::setScale(0.02);
    BtBackend::setInstance(BtBackend::create("sim"));
}

void TstBluetoothControl::init()
{
    // The environment is a singleton that outlives each test, so what the previous one set has to
    // be cleared first.
    auto &env = SimBluetoothEnvironment::instance();
    env.clear();
    SimBluetoothEnvironment::Adapter a;
    a.paired = {kDeviceA.toString(), kDeviceB.toString()};
    env.setAdapter(a);
    SimBluetoothEnvironment::Discovery d;
    d.passMs = 200;
    env.setDiscovery(d);
    devices.clear();
    fake = std::make_unique<FakeController>();
}

void TstBluetoothControl::cleanup()
{
    // Goes first so that nothing on the Bluetooth side still uses the data folder or the device
    // processes when they are removed below.
    fake.reset(); // takes its control and the Bluetooth thread with it
    home.reset();
    sims.clear();
    // `dir` is shared by all tests. A list left here would add entries to the next test's, and
    // aliasVisibleInNewAliasHandler expects exactly one.
    QFile::remove(dir.filePath("pairedDevices.json"));
}

SimDeviceProcess *TstBluetoothControl::startSim(const QBluetoothAddress &address)
{
    auto sim = std::make_unique<SimDeviceProcess>();
    // On failure the process object is destroyed here and nothing has been added to the
    // environment.
    if (!sim->start({}))
        return nullptr;
    // The ports are read after the start, and the entry carries them so that the address leads to
    // this process.
    devices << SimBluetoothEnvironment::Device{"Zenvara One SIM", address, sim->uiPort, sim->dbPort};
    SimBluetoothEnvironment::instance().setDevices(devices);
    sims.push_back(std::move(sim));
    // The pointer stays valid when a second device makes the vector grow, as only the unique_ptr
    // moves and not the object it holds.
    return sims.back().get();
}

BluetoothControl *TstBluetoothControl::makeControl()
{
    // The hooks capture the plain pointer. That holds because the fake owns the control and so
    // outlives the calls made during its work.
    FakeController *f = fake.get();
    BluetoothControl::Hooks hooks;
    hooks.dropPriorityTransfers = [f] {
        f->calls << "drop";
    };
    hooks.syncRunning = [f] {
        return f->syncRunning;
    };
    hooks.clearSyncState = [f] {
        f->calls << "clearSync";
        // From here on the syncRunning hook answers false, as it would once the synchronisation
        // state is gone.
        f->syncRunning = false;
    };
    hooks.markDatabaseSynced = [f](bool interrupted) {
        f->calls << (interrupted ? "interrupted" : "synced");
    };
    hooks.initDeviceShadow = [f] {
        f->calls << "initShadow";
    };
    // The fake is passed both as receiver and as QObject parent. The control is deleted with it in
    // cleanup(), so a test must not delete it.
    auto *c = new BluetoothControl(f, f, dir.path(), std::move(hooks), false);
    c->init();
    return c;
}

bool TstBluetoothControl::connectControl(BluetoothControl *c, const QBluetoothAddress &address)
{
    QSignalSpy status(c, &BluetoothControl::bluetoothStatusChanged);
    c->startScanning();
    const bool found = QTest::qWaitFor(
        [&] {
            // Looks through all reports since the scan began, not just the last, because another
            // report may follow the one with this address. Argument 2 is the address.
            for (const auto &args : status)
                if (args.at(2).toString() == address.toString())
                    return true;
            return false;
        },
        5000);
    if (!found)
        return false;
    c->connectToDevice(address.toString());
    const bool connected = QTest::qWaitFor([&] { return c->status() == ProjectEnums::CONNECTED; }, 5000);
    // Connecting may run hooks as well; clearing here lets tests compare the list exactly with
    // what they cause afterwards.
    fake->calls.clear();
    return connected;
}

void TstBluetoothControl::connectsByMacAndAsksForState()
{
    home = std::make_unique<TestDataHome>();
    // Both devices carry the same name, so only the address can tell them apart, and connecting by
    // name would not pass.
    SimDeviceProcess *simA = startSim(kDeviceA);
    SimDeviceProcess *simB = startSim(kDeviceB);
    QVERIFY(simA && simB);
    auto controller = std::make_unique<MainController>();
    QSignalSpy status(controller.get(), &MainController::bluetoothStatusChanged);
    QSignalSpy paired(controller.get(), &MainController::pairedDevicesListChanged);
    QCOMPARE(controller->pairedDevicesList(), QString());
    controller->isDeviceNotConnectedPageActive(true);
    controller->startScanning();
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(status.begin(), status.end(),
                    [](const QList<QVariant> &args) { return args.at(2).toString() == kDeviceA.toString(); }),
        5000);
    controller->connectToDevice(kDeviceA.toString());
    QTRY_COMPARE_WITH_TIMEOUT(controller->bluetoothStatus(), int(ProjectEnums::CONNECTED), 5000);
    // The literal pins the number of CONNECTED in the signal as well as the state.
    QCOMPARE(status.last().at(0).toInt(), 4);
    QCOMPARE(status.last().at(1).toString(), QStringLiteral("Zenvara One SIM"));
    QCOMPARE(controller->getAlias(), QStringLiteral("Zenvara One SIM"));
    // Exactly one state request is expected; the next check shows that the message accepting the
    // pairing came before it.
    QTRY_COMPARE_WITH_TIMEOUT(simA->receivedOfKind("shadowState").size(), 1, 5000);
    QCOMPARE(simA->received().first().value("request").toString(), QStringLiteral("pairingAccepted"));
    QFile file(home->appDataDir() + "/bluetooth/pairedDevices.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).array().first().toObject().value("mac").toString(),
             kDeviceA.toString());

    // The second device, connected afterwards, comes first.
    controller->manualDisconnectCheck();
    controller->disconnectFromDevice();
    // The old link must be gone before the reports are cleared, or a late one could be mixed with
    // those of the new scan.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->bluetoothControl()->manager()->hasUiWorker(), 5000);
    // The manager scans again after the user's disconnect; B is found anew.
    status.clear();
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(status.begin(), status.end(),
                    [](const QList<QVariant> &args) { return args.at(2).toString() == kDeviceB.toString(); }),
        5000);
    controller->connectToDevice(kDeviceB.toString());
    QTRY_COMPARE_WITH_TIMEOUT(controller->bluetoothStatus(), int(ProjectEnums::CONNECTED), 5000);
    // The list has the form name,address; with the latest device first, so B now stands before A.
    QTRY_VERIFY(controller->pairedDevicesList().startsWith("Zenvara One SIM," + kDeviceB.toString() + ";"));
    QCOMPARE(paired.last().at(0).toString(), controller->pairedDevicesList());
    QTRY_COMPARE_WITH_TIMEOUT(simB->receivedOfKind("shadowState").size(), 1, 5000);
}

// The device's state report, asked for on connecting, reaches the receiver.
void TstBluetoothControl::reportsReachTheReceiver()
{
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    // At least one, as more reports may arrive. The counter is not reset by connectControl, so a
    // report that came in while connecting counts too.
    QTRY_VERIFY_WITH_TIMEOUT(fake->stateReports >= 1, 5000);
}

void TstBluetoothControl::liveUiSocketKeepsConnected()
{
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    QSignalSpy status(c, &BluetoothControl::bluetoothStatusChanged);
    // A BTON report that arrives while the UI socket is alive has to be ignored completely: no
    // change of status, no signal and no hook.
    c->updateBluetoothStatus(ProjectEnums::BTON, {}, {}, {});
    QCOMPARE(c->status(), int(ProjectEnums::CONNECTED));
    QCOMPARE(status.count(), 0);
    QVERIFY(fake->calls.isEmpty());
}

// The attempt's UI socket exists from the start of the attempt: PAIRING still reaches the
// interface, before CONNECTED.
void TstBluetoothControl::attemptIsReportedAsPairing()
{
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    // Made before connecting, because PAIRING is over by the time connectControl returns.
    QSignalSpy status(c, &BluetoothControl::bluetoothStatusChanged);
    QVERIFY(connectControl(c, kDeviceA));
    QList<int> reported;
    for (const auto &args : std::as_const(status))
        reported << args.at(0).toInt();
    const qsizetype pairing = reported.indexOf(ProjectEnums::PAIRING);
    QVERIFY2(pairing >= 0, qPrintable(QStringLiteral("no PAIRING among the reports")));
    // Reports of the scan before PAIRING are cut off. With SCANNING, PAIRING, CONNECTED the last
    // two remain; a repeated PAIRING or any state in between fails.
    QCOMPARE(reported.mid(pairing), (QList<int>{ProjectEnums::PAIRING, ProjectEnums::CONNECTED}));
}

void TstBluetoothControl::userDisconnectIsBtonAtOnce()
{
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    QSignalSpy status(c, &BluetoothControl::bluetoothStatusChanged);
    c->manualDisconnectCheck();
    c->disconnectFromDevice();
    // No event loop has run since the call, so the one signal must have been sent from within
    // disconnectFromDevice.
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(0).toInt(), 1);
    // Unlike a lost link, the user's disconnect does not call the drop hook, and it sets up the
    // device shadow again.
    QCOMPARE(fake->calls, (QStringList{"clearSync", "initShadow"}));
    // The manager's own reports pass the guard afterwards; the database is not marked.
    QTRY_VERIFY_WITH_TIMEOUT(status.count() >= 2, 5000);
    QCOMPARE(status.last().at(0).toInt(), int(ProjectEnums::SCANNING));
    QVERIFY(!fake->calls.contains("synced"));
    QVERIFY(!fake->calls.contains("interrupted"));
}

void TstBluetoothControl::linkLossRules_data()
{
    QTest::addColumn<bool>("syncRunning");
    QTest::addColumn<QStringList>("calls");
    // Without a running copy the database counts as synced. During one, the synchronisation state
    // is cleared first and the database is then marked as interrupted.
    QTest::newRow("idle") << false << QStringList{"drop", "synced"};
    QTest::newRow("mid-copy") << true << QStringList{"drop", "clearSync", "interrupted"};
}

void TstBluetoothControl::linkLossRules()
{
    QFETCH(bool, syncRunning);
    QFETCH(QStringList, calls);
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    // Set only after connecting, so that the copy appears to start on a link that already stands.
    fake->syncRunning = syncRunning;
    QStringList seenAtStatus;
    // Takes a snapshot of the hook calls at the moment BTON is signalled. A hook that ran after
    // the signal would be missing from it, so the comparison below checks the order as well.
    connect(c, &BluetoothControl::bluetoothStatusChanged, this, [&](int s) {
        if (s == ProjectEnums::BTON && seenAtStatus.isEmpty())
            seenAtStatus = fake->calls;
    });
    // Refusal is set up before the close; otherwise a quick reconnect could restore the link
    // before BTON is reported.
    sims.front()->control({{"cmd", "refuse"}, {"socket", "ui"}, {"count", 100}});
    sims.front()->control({{"cmd", "close"}, {"socket", "ui"}});
    QTRY_VERIFY_WITH_TIMEOUT(!seenAtStatus.isEmpty(), 5000);
    // The status goes out last, after transfers and the synchronisation were settled.
    QCOMPARE(seenAtStatus, calls);
}

void TstBluetoothControl::statusWithoutCopyKeepsLastSync()
{
    // A scan report is no copy: the database shows SYNCED, the last synchronisation stays unset.
    home = std::make_unique<TestDataHome>();
    auto controller = std::make_unique<MainController>();
    QSignalSpy db(controller.get(), &MainController::dbStatusChanged);
    const QString before = controller->dbLastSync();
    controller->bluetoothControl()->updateBluetoothStatus(ProjectEnums::SCANNING, {}, {}, {});
    QCOMPARE(controller->bluetoothStatus(), int(ProjectEnums::SCANNING));
    QCOMPARE(controller->dbLastSync(), before);
    // Must come before last(), which may not be called on an empty list.
    QVERIFY(!db.isEmpty());
    QCOMPARE(db.last().at(0).toInt(), int(ProjectEnums::SYNCED));
    QCOMPARE(db.last().at(1).toString(), before);
}

void TstBluetoothControl::connectionErrorHeldUntilDiscoveryPage()
{
    BluetoothControl *c = makeControl();
    QSignalSpy shown(c, &BluetoothControl::btConnectionErrorOccurred);
    // No page has been announced as active yet, so the error has to be held and not shown.
    c->handleBtConnectionError(ProjectEnums::NO_HOST_AVAILABLE);
    QTest::qWait(Timing::scaled(500));
    QCOMPARE(shown.count(), 0);
    // Activating the page releases the held error, once.
    c->isDeviceNotConnectedPageActive(true);
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).value<ProjectEnums::BluetoothConnectionError>(), ProjectEnums::NO_HOST_AVAILABLE);
    // Afterwards at once; after a user disconnect dropped.
    c->handleBtConnectionError(ProjectEnums::READ_WRITE_ERROR);
    // Checked without waiting: with the page active the signal is sent within the call.
    QCOMPARE(shown.count(), 2);
    c->isDeviceNotConnectedPageActive(false);
    c->handleBtConnectionError(ProjectEnums::READ_WRITE_ERROR);
    // Discards the error held since the line above. The waits before and after the page returns
    // give it time to appear if it were still held, and the count must stay at 2.
    c->manualDisconnectCheck();
    QTest::qWait(Timing::scaled(500));
    c->isDeviceNotConnectedPageActive(true);
    QTest::qWait(Timing::scaled(500));
    QCOMPARE(shown.count(), 2);
    // Scan errors go out at once.
    QSignalSpy scan(c, &BluetoothControl::btScanErrorOccurred);
    c->handleBtScanError(ProjectEnums::LOCATION_IS_OFF);
    QCOMPARE(scan.count(), 1);
}

void TstBluetoothControl::emptySecurityCodeDisconnects()
{
    SimDeviceProcess *sim = startSim(kDeviceA);
    QVERIFY(sim);
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    // An empty code stands for giving up: the link is closed and the device receives no
    // securityResponse.
    c->sendBtSecurityCode("");
    QTRY_VERIFY_WITH_TIMEOUT(!c->manager()->hasUiWorker(), 5000);
    QVERIFY(sim->receivedOfKind("securityResponse").isEmpty());
}

void TstBluetoothControl::aliasVisibleInNewAliasHandler()
{
    QVERIFY(startSim(kDeviceA));
    BluetoothControl *c = makeControl();
    QVERIFY(connectControl(c, kDeviceA));
    QString seen;
    // The handler asks for the alias during the signal, so the new value has to be stored before
    // newAlias is emitted.
    connect(c, &BluetoothControl::newAlias, this, [&] { seen = c->getAlias(); });
    QSignalSpy list(c, &BluetoothControl::pairedDevicesListChanged);
    c->setAlias("Room 2; left");
    QCOMPARE(seen, QStringLiteral("Room 2; left"));
    QTRY_COMPARE(list.count(), 1);
    // The semicolon separates devices in the list, so the one in the alias becomes a space there:
    // "Room 2; left" turns into "Room 2  left" with two spaces. getAlias still returns the text as
    // typed.
    QCOMPARE(list.first().at(0).toString(), "Room 2  left," + kDeviceA.toString());
}

// A controller that holds the Bluetooth manager for the first frame makes it at the first frame or
// at the first Bluetooth call, once, and announces the manager's status to what read the default.
void TstBluetoothControl::heldManagerMadeOnce_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("first frame") << QStringLiteral("frame");
    QTest::newRow("a call before it") << QStringLiteral("call");
    QTest::newRow("the adapter check before it") << QStringLiteral("adapter");
}

void TstBluetoothControl::heldManagerMadeOnce()
{
    QFETCH(QString, start);
    home = std::make_unique<TestDataHome>();
    // With true as the second argument the controller starts without a manager, and the status
    // reads BTOFF until there is one.
    auto controller = std::make_unique<MainController>(nullptr, true);
    BluetoothControl *control = controller->bluetoothControl();
    QVERIFY(!control->manager());
    QCOMPARE(controller->bluetoothStatus(), int(ProjectEnums::BTOFF));
    QVERIFY(!control->manager()); // reading the property makes nothing
    QSignalSpy status(controller.get(), &MainController::bluetoothStatusChanged);
    QSignalSpy retrieved(controller.get(), &MainController::bluetoothStatusRetrieved);
    if (start == QLatin1String("frame")) {
        controller->firstFrameShown();
    } else if (start == QLatin1String("call")) {
        // The manager is made within this call, so the answer already carries its BTON.
        controller->getBluetoothStatus();
        QCOMPARE(retrieved.size(), 1);
        QCOMPARE(retrieved.first().at(0).toInt(), int(ProjectEnums::BTON)); // the manager's, not the default
    } else {
        // The adapter set in init() can only be reported if the check makes the manager first.
        QVERIFY(!controller->isNoLocalAdapterAvailable());
    }
    BtManager *manager = control->manager();
    QVERIFY(manager);
    QCOMPARE(controller->bluetoothStatus(), int(ProjectEnums::BTON));
    // One signal for the change from BTOFF to BTON, whichever way the manager was made.
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toInt(), int(ProjectEnums::BTON));
    // Later calls and the first frame after a call use the same manager and say nothing again.
    controller->firstFrameShown();
    controller->getBluetoothStatus();
    // Comparing the pointers shows that no second manager took the first one's place.
    QCOMPARE(control->manager(), manager);
    QCOMPARE(status.size(), 1);
}

// The teardown's calls after the link's thread stopped make no second manager.
void TstBluetoothControl::noManagerAfterStop()
{
    home = std::make_unique<TestDataHome>();
    BluetoothControl *c = makeControl();
    QVERIFY(c->manager());
    c->stop(3000);
    QVERIFY(!c->manager());
    // Asking again must do nothing: once stopped, the control stays without a manager.
    c->init(true);
    QVERIFY(!c->manager());
}

// The .moc include that follows is needed because both Q_OBJECT classes are defined in this .cpp.
QTEST_MAIN(TstBluetoothControl)
#include "tst_bluetoothcontrol.moc"
