// End to end: the controller on the simulated backend against zv-device-sim (modern profile),
// found through the environment file the simulator announces into, as scripts/run starts them.
#include "BtBackend.h"
#include "MainController.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "TestDataHome.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kMac = QStringLiteral("02:5A:56:00:00:01");

// Takes the record afresh at each call, so a QJsonObject kept from an earlier call doesn't follow
// later reports. The tests therefore call it again after every push before they compare.
QJsonObject shadowOf(MainController &c)
{
    return c.deviceRecord().toJson();
}

// A missing "results", or a key that holds no array, comes out as an empty array. Two absent lists
// would then compare equal, which is why stateRoad also checks that both eyes have entries.
QJsonArray eye(const QJsonObject &state, const char *key)
{
    return state.value("results").toObject().value(key).toArray();
}

} // namespace

// Both tests share the modern simulator, the environment file in dir and the process-wide backend
// that initTestCase installs. Qt Test runs the slots in the order of declaration, so the legacy
// test starts while the modern device is still announced, and each test picks its own device by
// address.
class TstDeviceRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stateRoad();
    void legacyDeviceReportsWithoutDbLink();

private:
    // Asks the simulator over its control channel rather than through the controller, which gives
    // the comparisons an independent side.
    QJsonObject simState() { return sim.control({{"cmd", "getState"}}).value("state").toObject(); }
    // Every message with an id the device sent on the UI socket came back as "informationReceived".
    QStringList unacknowledged();

    // Declared before sim, so it is destroyed after it: the directory with the environment file
    // outlasts the simulator that was told to write there.
    QTemporaryDir dir;
    SimDeviceProcess sim;
};

void TstDeviceRoad::initTestCase()
{
    const QString env = dir.filePath("environment.json");
    // The simulator has to be started before the backend is created, since the check at the end of
    // this method expects its entry to be present already.
    QVERIFY(sim.start({"--profile", ZV_DEVICE_SIM_PROFILES "/modern.json", "--announce", env, "--address", kMac}));
    // These variables are set before SiteConfig::reload() and before the backend is chosen from
    // SiteConfig, so that both steps see them.
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    SiteConfig::reload();
    // With a scale of 0.02 a nominal delay of 1000 ms takes 20 ms. The 5000 ms limits in the QTRY
    // macros are not scaled and stay real time.
    Timing::setScale(0.02);
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    QCOMPARE(SimBluetoothEnvironment::instance().devices().size(), 1);
}

// Collects the ids sent and the ids acknowledged from the whole transcript and returns the
// difference as text. Sets make a repeated id or acknowledgement count once. They have no fixed
// order, so the result is fit for a comparison with an empty list, not for one with a given
// sequence.
QStringList TstDeviceRoad::unacknowledged()
{
    QSet<qint64> sent, acked;
    for (const QJsonValue &v : sim.transcript()) {
        const QJsonObject e = v.toObject();
        if (e.value("socket").toString() != QLatin1String("ui") || !e.contains("json"))
            continue;
        // The message is held as text inside the transcript entry and needs a parse of its own.
        // Text that is no JSON object gives an empty object, which matches neither branch below.
        const QJsonObject m = QJsonDocument::fromJson(e.value("json").toString().toUtf8()).object();
        // "out" is the device's direction. An acknowledgement names the id it answers in its
        // payload, not at the top level; one without an id is entered as -1, so it can't pass for
        // an answer to message 0.
        if (e.value("dir").toString() == QLatin1String("out") && m.contains("messageId"))
            sent.insert(m.value("messageId").toInteger());
        else if (m.value("request").toString() == QLatin1String("informationReceived"))
            acked.insert(m.value("payload").toObject().value("messageId").toInteger(-1));
    }
    QStringList missing;
    for (qint64 id : sent)
        if (!acked.contains(id))
            missing << QString::number(id);
    return missing;
}

void TstDeviceRoad::stateRoad()
{
    // Declared before the controller, so it is in place when the controller is built and is
    // destroyed only after it.
    TestDataHome home;
    MainController controller;
    // Both spies are attached before scanning starts, so no status change or report is missed.
    QSignalSpy status(&controller, &MainController::bluetoothStatusChanged);
    QSignalSpy updated(&controller, &MainController::deviceShadowUpdated);

    controller.isDeviceNotConnectedPageActive(true);
    controller.startScanning();
    // The third argument of the signal carries the device address. All signals so far are
    // searched, because other status changes may come before or after the one that names this
    // device.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(status.begin(), status.end(),
                                         [](const QList<QVariant> &args) { return args.at(2).toString() == kMac; }),
                             5000);
    controller.connectToDevice(kMac);
    QTRY_COMPARE_WITH_TIMEOUT(controller.bluetoothStatus(), int(ProjectEnums::CONNECTED), 5000);
    // Being connected doesn't mean that a report has arrived; the shadow is read only after the
    // first update signal.
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() >= 1, 5000);

    // The first report: the record as the device holds it.
    QJsonObject device = simState();
    QJsonObject shadow = shadowOf(controller);
    // The values are compared as JSON values, so their type counts too: a number doesn't match the
    // same number held as text. The key is passed as the message, to show which field differed.
    for (const char *key : {"serialNumber", "softwareVersion", "deviceModel", "resetIndex"})
        QVERIFY2(shadow.value(key) == device.value(key), key);
    QCOMPARE(shadow.value("battery").toObject().value("batteryLevel"),
             device.value("battery").toObject().value("batteryLevel"));
    QCOMPARE(shadow.value("results").toObject().value("patientID"),
             device.value("results").toObject().value("patientID"));
    QCOMPARE(eye(shadow, "rightEye"), eye(device, "rightEye"));
    QCOMPARE(eye(shadow, "leftEye"), eye(device, "leftEye"));
    QVERIFY(!eye(shadow, "rightEye").isEmpty() && !eye(shadow, "leftEye").isEmpty());
    QCOMPARE(shadow.value("settings").toObject().size(), 31);

    // A setting goes out with all the others and shows after the device's next report.
    sim.control({{"cmd", "mark"}, {"name", "settings"}});
    // The baseline is taken before the call, so a quick report still counts as new. The later
    // steps follow the same pattern, each with a fresh count.
    const int before = updated.count();
    QVERIFY(controller.updateSettings(QStringLiteral("screen_timeout"), 5));
    // The shadow still holds the old value 2: updateSettings sends the 5 but leaves the record
    // alone. No event loop runs between the two lines, so the device's answer can't have been
    // handled yet.
    QCOMPARE(shadowOf(controller).value("settings").toObject().value("screen_timeout").toInt(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > before, 5000);
    QList<QJsonObject> sent;
    // Looks at the messages since the "settings" mark and keeps the newSettings requests. Exactly
    // one is expected, holding all 31 settings and not just the changed one.
    for (const QJsonObject &m : sim.received("ui", "settings"))
        if (m.value("request").toString() == QLatin1String("newSettings"))
            sent << m;
    QCOMPARE(sent.size(), 1);
    const QJsonObject settings = sent.first().value("payload").toObject();
    QCOMPARE(settings.size(), 31);
    QCOMPARE(settings.value("screen_timeout").toInt(), 5);
    QCOMPARE(shadowOf(controller).value("settings").toObject().value("screen_timeout").toInt(), 5);

    // A measurement on the device arrives unasked.
    const int rightBefore = eye(shadowOf(controller), "rightEye").size();
    const int reports = updated.count();
    QCOMPARE(sim.control({{"cmd", "newMeasurement"}, {"eye", "OD"}}).value("event").toString(), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > reports, 5000);
    shadow = shadowOf(controller);
    QCOMPARE(eye(shadow, "rightEye").size(), rightBefore + 1);
    QCOMPARE(eye(shadow, "rightEye"), eye(simState(), "rightEye"));

    // A battery change and a new patient are pushed as well.
    int pushes = updated.count();
    sim.control({{"cmd", "setState"}, {"state", QJsonObject{{"battery", QJsonObject{{"batteryLevel", 55}}}}}});
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > pushes, 5000);
    QCOMPARE(shadowOf(controller).value("battery").toObject().value("batteryLevel").toInt(), 55);
    pushes = updated.count();
    const int patient = sim.control({{"cmd", "newPatient"}}).value("patientID").toInt();
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > pushes, 5000);
    shadow = shadowOf(controller);
    QCOMPARE(shadow.value("results").toObject().value("patientID").toInt(), patient);
    QVERIFY(eye(shadow, "rightEye").isEmpty());
    sim.control({{"cmd", "newMeasurement"}, {"eye", "OS"}, {"failed", true}});
    // Waits for the list itself instead of a signal count. The new patient began without results,
    // so the failed measurement makes one entry; it has only four members, the form of an error
    // row.
    QTRY_COMPARE_WITH_TIMEOUT(eye(shadowOf(controller), "leftEye").size(), 1, 5000);
    QCOMPARE(eye(shadowOf(controller), "leftEye").at(0).toObject().size(), 4);

    // Factory reset: the device forgets its results under a new reset index.
    const int resetIndex = shadow.value("resetIndex").toInt();
    const int beforeReset = updated.count();
    controller.restoreSettings();
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > beforeReset, 5000);
    shadow = shadowOf(controller);
    QVERIFY(eye(shadow, "rightEye").isEmpty());
    QVERIFY(eye(shadow, "leftEye").isEmpty());
    QCOMPARE(simState().value("resetIndex").toInt(), resetIndex + 1);
    QCOMPARE(shadow.value("resetIndex").toInt(), resetIndex + 1);
    QCOMPARE(shadow.value("settings").toObject().value("eraseData").toBool(), false);

    const QJsonArray transcript = sim.transcript();
    QVERIFY(std::any_of(transcript.begin(), transcript.end(), [](const QJsonValue &v) {
        return v.toObject().value("socket").toString() == QLatin1String("db");
    })); // firmware 8.1.0 gets its DB link
    // The last push is acknowledged after the shadow took it: wait for the ack to reach the device.
    QTRY_COMPARE_WITH_TIMEOUT(unacknowledged(), QStringList(), 5000);
    // Checked last, so that the result covers every exchange of this test.
    QCOMPARE(sim.transcriptViolations(), QStringList());
    QVERIFY(sim.violations.isEmpty());
}

void TstDeviceRoad::legacyDeviceReportsWithoutDbLink()
{
    const QString mac = QStringLiteral("02:5A:56:00:00:02");
    const QString env = dir.filePath("environment.json");
    // Declared before the controller, so the controller is destroyed first, while its device is
    // still running.
    SimDeviceProcess legacy;
    QVERIFY(legacy.start({"--profile", ZV_DEVICE_SIM_PROFILES "/legacy.json", "--announce", env, "--address", mac}));
    // The backend was set up when only the modern device had announced itself; loading the file
    // again brings in this second entry.
    QVERIFY(SimBluetoothEnvironment::instance().loadFile(env));
    TestDataHome home;
    MainController controller;
    QSignalSpy status(&controller, &MainController::bluetoothStatusChanged);
    QSignalSpy updated(&controller, &MainController::deviceShadowUpdated);
    controller.isDeviceNotConnectedPageActive(true);
    controller.startScanning();
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(status.begin(), status.end(),
                                         [&](const QList<QVariant> &args) { return args.at(2).toString() == mac; }),
                             5000);
    controller.connectToDevice(mac);
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() >= 1, 5000);
    const QJsonObject device = legacy.control({{"cmd", "getState"}}).value("state").toObject();
    const QJsonObject shadow = shadowOf(controller);
    QCOMPARE(shadow.value("softwareVersion").toString(), QStringLiteral("8.0.9"));
    QCOMPARE(eye(shadow, "rightEye"), eye(device, "rightEye"));
    QCOMPARE(eye(shadow, "leftEye"), eye(device, "leftEye"));
    // That something does not happen can only be checked after the time in which it would have.
    // The wait is scaled like the delay it has to outlast, here to 20 ms.
    QTest::qWait(Timing::scaled(1000)); // past the delay after which a modern device gets its DB link
    for (const QJsonValue &v : legacy.transcript())
        QVERIFY(v.toObject().value("socket").toString() != QLatin1String("db"));
    QCOMPARE(legacy.transcriptViolations(), QStringList());
}

QTEST_MAIN(TstDeviceRoad)
#include "tst_device_road.moc"
