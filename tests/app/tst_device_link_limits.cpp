// What the device link takes from a device that sends more than it should: a flood of state
// reports, and numbers at the edges of the 32-bit fields. The headless controller on the simulated
// backend against zv-device-sim.
#include "BtBackend.h"
#include "DbConnection.h"
#include "DeviceDumpCompare.h"
#include "MainController.h"
#include "SimBluetoothEnvironment.h"
#include "SimControllerLink.h"
#include "SimDeviceProcess.h"
#include "TestDataHome.h"
#include "device/DeviceStateController.h"
#include "sync/DatabaseSync.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QMutex>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr double kScale = 0.05;

QMutex g_linesMutex;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg) {
        QMutexLocker lock(&g_linesMutex);
        g_warnings << QStringLiteral("%1: %2").arg(QLatin1String(context.category), text);
    }
    g_previous(type, context, text);
}

int warningsWith(const QString &text)
{
    QMutexLocker lock(&g_linesMutex);
    return int(std::count_if(g_warnings.cbegin(), g_warnings.cend(),
                             [&](const QString &line) { return line.contains(text); }));
}

// Stored results of a device series, by device record id.
QMap<qint64, QVariantMap> storedResults(const QString &patientsDir, const QString &serial)
{
    QMap<qint64, QVariantMap> out;
    DbConnection conn(DbConnection::patientDatabaseFile(patientsDir), QStringLiteral("limitsRead"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT device_result_id, patient_id, measurement_number, id FROM results WHERE "
                             "device_serial_number = :sn"));
    q.bindValue(QStringLiteral(":sn"), serial);
    if (!q.exec())
        return out;
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   QVariantMap{{"patient_id", q.value(1)}, {"measurement_number", q.value(2)}, {"row", q.value(3)}});
    return out;
}

} // namespace

class TstDeviceLinkLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void floodThenMeasurement();
    void recordNumbersAtTheEdges();
    void refusedStateReport();
    void longDeviceName();

private:
    bool startSim(SimDeviceProcess &sim, const QStringList &args);
    bool connect(MainController &c);
    bool waitIdle(MainController &c, int ms);

    QTemporaryDir dir;
    int simCount = 0;
    QString mac;
};

void TstDeviceLinkLimits::initTestCase()
{
    SimControllerLink::useSimulatedBackend(dir.filePath("environment.json"), kScale);
    g_previous = qInstallMessageHandler(keepWarnings);
}

void TstDeviceLinkLimits::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

bool TstDeviceLinkLimits::startSim(SimDeviceProcess &sim, const QStringList &args)
{
    mac = QStringLiteral("02:5A:56:00:11:%1").arg(++simCount, 2, 16, QChar('0')).toUpper();
    return SimControllerLink::start(sim, dir.filePath("environment.json"), mac, args);
}

bool TstDeviceLinkLimits::connect(MainController &c)
{
    return SimControllerLink::connect(c, mac);
}

bool TstDeviceLinkLimits::waitIdle(MainController &c, int ms)
{
    DatabaseSync *sync = c.databaseSync();
    QElapsedTimer t;
    t.start();
    int quiet = 0;
    while (t.elapsed() < ms) {
        QTest::qWait(20);
        quiet = !sync->syncRunning() && !sync->lastSync().isEmpty() ? quiet + 20 : 0;
        if (quiet >= Timing::scaled(1500))
            return true;
    }
    return false;
}

// Seconds of state reports as fast as the link takes them, then a new measurement: the
// controller reads the newest reports only, stays free for its other work, says once that the
// device sends too many, and copies the measurement as it would without the flood.
void TstDeviceLinkLimits::floodThenMeasurement()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "3", "--abe-frames", "80", "--ker-frames", "170"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 30000));
    const QString serial = c.deviceState()->record().serialNumber;
    const int before = storedResults(c.getPatientsDir(), serial).size();
    QCOMPARE(before, 3);

    QSignalSpy updated(&c, &MainController::deviceShadowUpdated);
    const int floodWarnings = warningsWith(QStringLiteral("faster than they can be read"));
    QCOMPARE(sim.control({{"cmd", "flood"}, {"ms", 3000}}).value("event").toString(), QStringLiteral("ok"));
    // The event loop keeps turning during the flood: a 10 ms timer is never held for long.
    QElapsedTimer gapClock;
    gapClock.start();
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gapClock.restart()); });
    tick.start(10);
    QJsonObject status;
    QVERIFY(QTest::qWaitFor(
        [&] {
            status = sim.control({{"cmd", "floodStatus"}});
            return !status.value("running").toBool(true);
        },
        20000));
    tick.stop();
    const qint64 sent = status.value("sent").toInteger();
    QVERIFY2(sent > 1000, qPrintable(QStringLiteral("only %1 reports sent").arg(sent)));
    // Far fewer read than sent, and the window never held for seconds (a hang check, not a timing).
    QVERIFY2(updated.count() < sent / 4, qPrintable(QStringLiteral("%1 of %2 read").arg(updated.count()).arg(sent)));
    QVERIFY2(longestGap < 2000, qPrintable(QStringLiteral("event loop held %1 ms").arg(longestGap)));
    QCOMPARE(warningsWith(QStringLiteral("faster than they can be read")), floodWarnings + 1);

    // Right after the flood, a measurement: copied within a generous bound.
    QCOMPARE(sim.control({{"cmd", "newMeasurement"}, {"eye", "OS"}}).value("event").toString(), QStringLiteral("ok"));
    QVERIFY2(QTest::qWaitFor([&] { return storedResults(c.getPatientsDir(), serial).size() == before + 1; }, 30000),
             "the measurement after the flood was not stored within 30 s");
    QVERIFY(waitIdle(c, 30000));
    const QStringList problems = DeviceDumpCompare::compareWithDevice(
        sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), c.getPatientsDir());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Every flooded report was acknowledged in turn, and nothing else the device sent went amiss.
    QCOMPARE(sim.transcriptViolations(), QStringList());
    QVERIFY(sim.violations.isEmpty());
}

// Record ids, patient ids and measurement numbers are 32-bit unsigned on the link. A record id is
// stored whole at any of them; a patient id or measurement number beyond an int is refused, said
// and counted as the other refused records are, never clamped onto another record.
void TstDeviceLinkLimits::recordNumbersAtTheEdges()
{
    constexpr qint64 intMax = 2147483647, twoTo31 = 2147483648, u32Max = 4294967295;
    QJsonObject dataSet;
    {
        SimDeviceProcess seed;
        QVERIFY(
            startSim(seed, {"--results", "8", "--db-encoding", "full", "--abe-frames", "80", "--ker-frames", "170"}));
        dataSet = seed.control({{"cmd", "dump"}}).value("dataSet").toObject();
    }
    QJsonArray results = dataSet.value("results").toArray();
    QCOMPARE(results.size(), 8);
    const auto set = [&](int at, const char *key, qint64 value) {
        QJsonObject result = results.at(at).toObject();
        QJsonObject record = result.value("record").toObject();
        record.insert(QLatin1String(key), value);
        result.insert("record", record);
        results.replace(at, result);
    };
    set(1, "patient_id", intMax);
    set(2, "patient_id", twoTo31);
    set(3, "measurement_number", u32Max);
    set(4, "measurement_number", intMax);
    set(5, "id", intMax);
    set(6, "id", twoTo31);
    set(7, "id", u32Max);
    dataSet.insert("results", results);
    const QString file = dir.filePath("edges.json");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(dataSet).toJson(QJsonDocument::Compact));
    }

    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--dataset", file, "--db-encoding", "full"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    const int refusedWarnings = warningsWith(QStringLiteral("refused, not copied"));
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 60000));

    const QString serial = dataSet.value("serialNumber").toString();
    const QMap<qint64, QVariantMap> stored = storedResults(c.getPatientsDir(), serial);
    const qint64 idOf2 = results.at(2).toObject().value("record").toObject().value("id").toInteger();
    const qint64 idOf3 = results.at(3).toObject().value("record").toObject().value("id").toInteger();
    QList<qint64> expected;
    for (const QJsonValue &v : std::as_const(results)) {
        const qint64 id = v.toObject().value("record").toObject().value("id").toInteger();
        if (id != idOf2 && id != idOf3)
            expected << id;
    }
    QCOMPARE(stored.keys(), expected);
    QVERIFY(stored.contains(intMax) && stored.contains(twoTo31) && stored.contains(u32Max));
    const qint64 idOf1 = results.at(1).toObject().value("record").toObject().value("id").toInteger();
    const qint64 idOf4 = results.at(4).toObject().value("record").toObject().value("id").toInteger();
    QCOMPARE(stored.value(idOf1).value("patient_id").toLongLong(), intMax);
    QCOMPARE(stored.value(idOf4).value("measurement_number").toLongLong(), intMax);

    // The stored ones hold every frame, value by value; the two refused are the only difference.
    QJsonArray kept;
    for (const QJsonValue &v : std::as_const(results)) {
        const qint64 id = v.toObject().value("record").toObject().value("id").toInteger();
        if (id != idOf2 && id != idOf3)
            kept << v;
    }
    QJsonObject keptSet = dataSet;
    keptSet.insert("results", kept);
    const QStringList problems = DeviceDumpCompare::compareWithDevice(keptSet, c.getPatientsDir());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // Counted for the Log's header, said once each, and the copy went past them: the last id asked
    // for is the highest, and the records were not asked for over and over.
    QCOMPARE(c.databaseSync()->recordsRefused(), 2);
    QCOMPARE(c.databaseSync()->syncProgress().value("recordsRefused").toInt(), 2);
    QCOMPARE(warningsWith(QStringLiteral("refused, not copied")), refusedWarnings + 2);
    QCOMPARE(c.databaseSync()->currentSyncRecordId(), u32Max);
    QList<qint64> asked;
    for (const QJsonObject &m : sim.receivedOfKind("database", "db"))
        asked << m.value("payload").toObject().value("id").toInteger();
    QVERIFY(asked.contains(twoTo31)); // the request after the record of that id
    QVERIFY2(asked.size() <= results.size() + 4, qPrintable(QStringLiteral("%1 record requests").arg(asked.size())));
    QCOMPARE(sim.transcriptViolations(), QStringList());
    QVERIFY(sim.violations.isEmpty());
}

// A state report whose identity is no device text is refused whole: the controller says so (to
// the page and once in the log, however often the device repeats it) and keeps no part of it; the
// next report it can read clears it.
void TstDeviceLinkLimits::refusedStateReport()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--profile", ZV_DEVICE_SIM_PROFILES "/refused-state.json"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    const int refusals = warningsWith(QStringLiteral("Device state report refused"));
    QSignalSpy refusedChanged(&c, &MainController::deviceStateRefusedChanged);
    QVERIFY(connect(c));
    QVERIFY(QTest::qWaitFor([&] { return c.deviceStateRefused(); }, 10000));
    QCOMPARE(c.deviceState()->record().serialNumber, QString());
    QCOMPARE(c.deviceState()->record().batteryLevel, 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(sim.control({{"cmd", "pushShadow"}}).value("event").toString(), QStringLiteral("ok"));
    QTest::qWait(Timing::scaled(2000));
    QVERIFY(c.deviceStateRefused());
    QCOMPARE(warningsWith(QStringLiteral("Device state report refused")), refusals + 1);
    QCOMPARE(refusedChanged.count(), 1);
    // Nothing of a refused state starts a copy.
    QCOMPARE(c.databaseSync()->syncRunning(), false);

    QCOMPARE(sim.control({{"cmd", "setState"}, {"state", QJsonObject{{"serialNumber", "ZV1-SIM-0813"}}}})
                 .value("event")
                 .toString(),
             QStringLiteral("ok"));
    QCOMPARE(sim.control({{"cmd", "pushShadow"}}).value("event").toString(), QStringLiteral("ok"));
    QVERIFY(QTest::qWaitFor([&] { return !c.deviceStateRefused(); }, 10000));
    QCOMPARE(c.deviceState()->record().serialNumber, QStringLiteral("ZV1-SIM-0813"));
    QCOMPARE(c.deviceState()->record().batteryLevel, 87);
    QCOMPARE(refusedChanged.count(), 2);
}

// A device announcing a megabyte name: held to a Bluetooth name's 248 bytes where it comes in,
// so the paired list and its file stay small.
void TstDeviceLinkLimits::longDeviceName()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "1", "--name-length", QString::number(1 << 20)}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    QSignalSpy status(&c, &MainController::bluetoothStatusChanged);
    QVERIFY(connect(c));
    for (const QList<QVariant> &a : std::as_const(status))
        QVERIFY2(a.at(1).toString().toUtf8().size() <= 248, "a status carried the whole name");
    QVERIFY(QTest::qWaitFor([&] { return !c.pairedDevicesList().isEmpty(); }, 5000));
    const QString alias = c.pairedDevicesList().section(QLatin1Char(','), 0, 0);
    QCOMPARE(alias.toUtf8().size(), 248);
    QVERIFY(alias.startsWith(QStringLiteral("Zenvara One SIM---")));
    const QString file = home.appDataDir() + QStringLiteral("/bluetooth/pairedDevices.json");
    QVERIFY(QFileInfo::exists(file));
    QVERIFY2(QFileInfo(file).size() < 4096, qPrintable(QString::number(QFileInfo(file).size())));
    QCOMPARE(warningsWith(QStringLiteral("announces a name beyond 248 bytes")) >= 1, true);
}

QTEST_MAIN(TstDeviceLinkLimits)
#include "tst_device_link_limits.moc"
