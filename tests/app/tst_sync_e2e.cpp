// The database synchronisation end to end: the headless controller on the simulated backend
// against zv-device-sim with a seeded data set, through lost, late, duplicated, stalled and
// cut answers. Every scenario ends idle with every device result stored once with every frame
// the device holds, value by value against the simulator's dump, and no protocol violation.
#include "BtBackend.h"
#include "DbConnection.h"
#include "DbController.h"
#include "DeviceDumpCompare.h"
#include "MainController.h"
#include "ResultRowBuilder.h"
#include "SimBluetoothEnvironment.h"
#include "SimControllerLink.h"
#include "SimDeviceProcess.h"
#include "TestDataHome.h"
#include "sync/DatabaseSync.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kScale = 0.05;

enum Action {
    None,
    CloseDbInB,
    CloseUiInC,
    NewMeasurementInB,
    NewMeasurementInC,
    LocalAhead,
};

QString kindOf(const QJsonObject &m)
{
    return m.value("request").toString();
}

} // namespace

using DeviceDumpCompare::compareWithDevice;

#define verifyStored(problems)                                                                                         \
    do {                                                                                                               \
        const QStringList found = (problems);                                                                          \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));                                          \
    } while (false)

class TstSyncE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scenarios_data();
    void scenarios();
    void firstRequestsAndPages();
    void burstPauseAfterTwentyFifthPage();
    void resultsDuringSuccessiveCopies();
    void newPatientThenMeasurementTiedToTheTypedId_data();
    void newPatientThenMeasurementTiedToTheTypedId();
    void quietUnlessAsked();

private:
    // A simulator with its own address in the environment file.
    bool startSim(SimDeviceProcess &sim, const QStringList &args);
    bool connect(MainController &c);
    bool waitIdle(MainController &c, int ms, bool expectSynced);

    QTemporaryDir dir;
    int simCount = 0;
    QString mac;
};

void TstSyncE2e::initTestCase()
{
    SimControllerLink::useSimulatedBackend(dir.filePath("environment.json"), kScale);
}

bool TstSyncE2e::startSim(SimDeviceProcess &sim, const QStringList &args)
{
    mac = QStringLiteral("02:5A:56:00:10:%1").arg(++simCount, 2, 16, QChar('0')).toUpper();
    return SimControllerLink::start(sim, dir.filePath("environment.json"), mac, args);
}

bool TstSyncE2e::connect(MainController &c)
{
    return SimControllerLink::connect(c, mac);
}

bool TstSyncE2e::waitIdle(MainController &c, int ms, bool expectSynced)
{
    DatabaseSync *sync = c.databaseSync();
    QElapsedTimer t;
    t.start();
    int quiet = 0;
    while (t.elapsed() < ms) {
        QTest::qWait(20);
        const bool idle = !sync->syncRunning() && !sync->lastSync().isEmpty() && (!expectSynced || sync->isDbSynced());
        quiet = idle ? quiet + 20 : 0;
        if (quiet >= Timing::scaled(1500))
            return true;
    }
    return false;
}

void TstSyncE2e::scenarios_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QJsonArray>("faults"); // set before connecting
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("synced");    // the completion check matches
    QTest::addColumn<int>("faultPhase"); // faults set before connecting (0) or once that phase runs

    const QStringList thirty{"--results", "30"};
    const QStringList few{"--results", "6", "--abe-frames", "100-200", "--ker-frames", "170-300"};
    auto fault = [](const QString &name, QJsonObject more = {}) {
        more.insert("cmd", "fault");
        more.insert("fault", name);
        return QJsonArray{more};
    };
    QTest::newRow("30 results, compact") << thirty << QJsonArray() << int(None) << true << 0;
    QTest::newRow("30 results, full") << (thirty + QStringList{"--db-encoding", "full"}) << QJsonArray() << int(None)
                                      << true << 0;
    QTest::newRow("lost answer in A") << few << fault("drop:database") << int(None) << true << 0;
    QTest::newRow("lost answer in B") << few << fault("drop:databaseAbe") << int(None) << true << 0;
    QTest::newRow("B answer lost four times")
        << few
        << QJsonArray{fault("drop:databaseAbe").first(), fault("drop:databaseAbe").first(),
                      fault("drop:databaseAbe").first(), fault("drop:databaseAbe").first()}
        << int(None) << true << 0;
    QTest::newRow("lost answer in C") << few << fault("drop:databaseKer") << int(None) << true << 0;
    QTest::newRow("late answer beyond the watchdog")
        << few << fault("delay:databaseAbe", {{"ms", int(8000 * kScale * 1.5)}}) << int(None) << true << 0;
    QTest::newRow("duplicated answers") << few
                                        << QJsonArray{fault("duplicate:databaseAbe").first(),
                                                      fault("duplicate:database").first(),
                                                      fault("duplicate:databaseKer").first()}
                                        << int(None) << true << 0;
    QTest::newRow("stalled frame") << few << fault("stall", {{"socket", "db"}}) << int(None) << true << 2;
    QTest::newRow("trickling frame") << few << fault("trickle", {{"socket", "db"}, {"bytes", 64}, {"everyMs", 2}})
                                     << int(None) << true << 2;
    QTest::newRow("DB socket closed in B") << few << QJsonArray() << int(CloseDbInB) << true << 0;
    QTest::newRow("three refused DB connections")
        << few << QJsonArray{QJsonObject{{"cmd", "refuse"}, {"socket", "db"}, {"count", 3}}} << int(None) << true << 0;
    QTest::newRow("UI link closed in C, reconnection") << few << QJsonArray() << int(CloseUiInC) << true << 0;
    QTest::newRow("new measurement during B") << few << QJsonArray() << int(NewMeasurementInB) << true << 0;
    QTest::newRow("new measurement during C") << few << QJsonArray() << int(NewMeasurementInC) << true << 0;
    QTest::newRow("fewer frames than announced") << few << fault("fewerFrames") << int(None) << true << 0;
    QTest::newRow("local database ahead") << few << QJsonArray() << int(LocalAhead) << false << 0;
}

void TstSyncE2e::scenarios()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QJsonArray, faults);
    QFETCH(int, action);
    QFETCH(bool, synced);
    QFETCH(int, faultPhase);

    SimDeviceProcess sim;
    QVERIFY(startSim(sim, simArgs));
    auto applyFaults = [&] {
        for (const QJsonValue &f : faults) {
            const QJsonObject reply = sim.control(f.toObject());
            QVERIFY2(reply.value("event").toString() == QLatin1String("ok"), QJsonDocument(reply).toJson().constData());
        }
    };
    if (faultPhase == 0)
        applyFaults();
    if (QTest::currentTestFailed())
        return;

    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    DatabaseSync *sync = c.databaseSync();

    if (action == LocalAhead) {
        // The local database holds one more result of the device's current patient than the device.
        const QJsonObject dataSet = sim.control({{"cmd", "dump"}}).value("dataSet").toObject();
        const QJsonArray results = dataSet.value("results").toArray();
        QJsonObject extra = results.last().toObject().value("record").toObject();
        extra.insert("id", 0); // below the device's ids: the copy still starts from them
        extra.insert("measurement_number", 99);
        extra.insert("datetime", "31/12/2030 23:59"); // newer than anything on the device
        DbController worker(c.getPatientsDir());
        QSignalSpy done(&worker, &DbController::finished);
        QVERIFY(worker.setInfoToSave(QJsonObject{{"database", QJsonArray{extra}}},
                                     dataSet.value("serialNumber").toString(), dataSet.value("resetIndex").toInt()));
        QMetaObject::invokeMethod(&worker, "processData", Qt::DirectConnection);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toString(), QString());
    }

    QList<int> delays; // what the engine asks of the timing helper
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == sync)
            delays << ms;
    });
    struct ObserverReset
    {
        ~ObserverReset() { Timing::setDelayObserver({}); }
    } observerReset;
    QVERIFY(connect(c));
    QSignalSpy btStatus(&c, &MainController::bluetoothStatusChanged);

    auto waitPhase = [&](int phase) {
        return QTest::qWaitFor([&] { return sync->phase() == phase; }, 20000);
    };
    if (faultPhase != 0) {
        QVERIFY(waitPhase(faultPhase));
        applyFaults();
        if (QTest::currentTestFailed())
            return;
    }
    qsizetype dbRequestsBeforeReport = -1; // the DB requests sent when a new measurement is reported
    switch (action) {
    case CloseDbInB:
        QVERIFY(waitPhase(2));
        QCOMPARE(sim.control({{"cmd", "close"}, {"socket", "db"}}).value("event").toString(), QStringLiteral("ok"));
        break;
    case CloseUiInC:
        QVERIFY(waitPhase(3));
        QCOMPARE(sim.control({{"cmd", "close"}, {"socket", "ui"}}).value("event").toString(), QStringLiteral("ok"));
        QVERIFY(QTest::qWaitFor([&] { return c.bluetoothStatus() != int(ProjectEnums::CONNECTED); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return c.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 20000));
        break;
    case NewMeasurementInB:
    case NewMeasurementInC:
        QVERIFY(waitPhase(action == NewMeasurementInB ? 2 : 3));
        dbRequestsBeforeReport = sim.received("db").size();
        QCOMPARE(sim.control({{"cmd", "newMeasurement"}, {"eye", "OS"}}).value("event").toString(),
                 QStringLiteral("ok"));
        break;
    default:
        break;
    }

    QVERIFY2(waitIdle(c, 60000, synced), qPrintable(QStringLiteral("phase %1").arg(sync->phase())));
    QCOMPARE(sync->isDbSynced(), synced);
    if (dbRequestsBeforeReport >= 0) {
        // The report of the new measurement turns the copy to its record once the frame answer on
        // its way is in: besides that request, only one the copy sent while the report was still
        // on the link goes before the records request (never the rest of the frames).
        const QList<QJsonObject> after = sim.received("db").mid(dbRequestsBeforeReport);
        int framesFirst = 0;
        for (const QJsonObject &m : after) {
            if (m.value("request").toString() == QLatin1String("database"))
                break;
            ++framesFirst;
        }
        QVERIFY2(framesFirst < after.size(), "the new record was never asked for");
        QVERIFY2(framesFirst <= 2, qPrintable(QStringLiteral("%1 frame requests before the record").arg(framesFirst)));
    }
    if (QByteArray(QTest::currentDataTag()) == "B answer lost four times") {
        // Re-sent at 8, 16 and 24 s, the DB link reset at 32 s; 50 ms after it is back, phase A.
        const qsizetype first = delays.indexOf(8000);
        QVERIFY(first >= 0);
        QCOMPARE(delays.mid(first, 5), (QList<int>{8000, 8000, 8000, 8000, 50}));
        int asked = 0;
        for (const QJsonObject &m : sim.receivedOfKind("databaseAbe", "db"))
            asked += m.value("payload").toObject().value("databaseOffset").toInt() == 0;
        QVERIFY(asked >= 5);
    }
    if (QByteArray(QTest::currentDataTag()) == "lost answer in A") {
        // 50 ms after the DB link is up phase A asks; the lost first answer is waited for 4, 8, 12
        // and 16 s, then the DB link is reset and comes back: 50 ms later phase A asks again.
        QCOMPARE(delays.mid(0, 7), (QList<int>{50, 4000, 4000, 4000, 4000, 50, 4000}));
    }
    const QJsonObject dataSet = sim.control({{"cmd", "dump"}}).value("dataSet").toObject();
    QVERIFY(!dataSet.value("results").toArray().isEmpty());
    if (action == LocalAhead) {
        // Never a reconnection over a data mismatch.
        for (const QList<QVariant> &a : btStatus)
            QCOMPARE(a.at(0).toInt(), int(ProjectEnums::CONNECTED));
        // Everything of the device's is stored; the one extra local result stays.
        const int held = dataSet.value("results").toArray().size();
        const QStringList problems = compareWithDevice(dataSet, c.getPatientsDir());
        QVERIFY2(problems ==
                     QStringList{QStringLiteral("%1 results stored, the device holds %2").arg(held + 1).arg(held)},
                 qPrintable(problems.join(QLatin1Char('\n'))));
    } else {
        verifyStored(compareWithDevice(dataSet, c.getPatientsDir()));
    }
    QCOMPARE(sim.transcriptViolations(), QStringList());
    QVERIFY(sim.violations.isEmpty());
}

void TstSyncE2e::firstRequestsAndPages()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "2", "--abe-frames", "200", "--ker-frames", "170"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    QList<int> delays;
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == c.databaseSync())
            delays << ms;
    });
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 30000, true));
    Timing::setDelayObserver({});

    QList<QJsonObject> db;
    for (const QJsonObject &m : sim.received("db"))
        if (kindOf(m).startsWith(QLatin1String("database")))
            db << m;
    QVERIFY(!db.isEmpty());
    QCOMPARE(
        QJsonDocument(db.first()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"payload":{"databaseEncoding":"bin_v2","id":0,"singleRecord":true},"request":"database"})"));
    // Phase A from id 0 up, then the frame pages: offsets 0, 80, 160, then keratometry.
    QList<int> offsets;
    QString firstFrameKind;
    for (const QJsonObject &m : db) {
        if (kindOf(m) == QLatin1String("database") && offsets.isEmpty() && firstFrameKind.isEmpty())
            continue;
        if (firstFrameKind.isEmpty())
            firstFrameKind = kindOf(m);
        if (kindOf(m) != QLatin1String("databaseAbe"))
            break;
        offsets << m.value("payload").toObject().value("databaseOffset").toInt();
    }
    QCOMPARE(firstFrameKind, QStringLiteral("databaseAbe"));
    QCOMPARE(offsets, (QList<int>{0, 80, 160}));
    QVERIFY(delays.contains(200)); // from B to C
    verifyStored(compareWithDevice(sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), c.getPatientsDir()));
    QCOMPARE(sim.transcriptViolations(), QStringList());
}

void TstSyncE2e::burstPauseAfterTwentyFifthPage()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "1", "--abe-frames", "2100", "--ker-frames", "170"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    QList<int> delays;
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == c.databaseSync() && (ms == 400 || ms == 800 || ms == 200))
            delays << ms;
    });
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 60000, true));
    Timing::setDelayObserver({});
    // 27 pages of aberrometry frames: 400 ms between them, 800 ms after the 25th, 200 ms to C.
    QList<int> expected(26, 400);
    expected[24] = 800;
    expected << 200;
    QCOMPARE(delays.mid(0, 27), expected);
    verifyStored(compareWithDevice(sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), c.getPatientsDir()));
}

// The device shows each new result in its state before its record can be read; the copy the
// report starts finds nothing, the completion check resets the DB link and the copy after the
// reset stores the record. Three such results in one connection are all stored: a reset whose
// copy stored something does not use up the allowance of the connection.
void TstSyncE2e::resultsDuringSuccessiveCopies()
{
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "3", "--abe-frames", "80", "--ker-frames", "170"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    DatabaseSync *sync = c.databaseSync();
    QList<int> delays;
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == sync)
            delays << ms;
    });
    struct ObserverReset
    {
        ~ObserverReset() { Timing::setDelayObserver({}); }
    } observerReset;
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 30000, true));
    QVERIFY(!delays.contains(20000));

    for (int round = 1; round <= 3; ++round) {
        if (round > 1) // the copy after the last reset is under way (or done)
            (void)QTest::qWaitFor([&] { return sync->syncRunning(); }, Timing::scaled(30000));
        // The state with one result more, newer than any stored.
        QJsonObject state = sim.control({{"cmd", "getState"}}).value("state").toObject();
        QJsonObject results = state.value("results").toObject();
        QJsonArray right = results.value("rightEye").toArray();
        QVERIFY(!right.isEmpty());
        QDateTime newest;
        for (const char *eye : {"rightEye", "leftEye"})
            for (const QJsonValue &e : results.value(QLatin1String(eye)).toArray())
                newest = std::max(
                    newest, QDateTime::fromString(e.toObject().value("dateTime").toString(), "yyyy-MM-dd HH:mm:ss"));
        QJsonObject element = right.last().toObject();
        element.insert("dateTime", newest.addSecs(60).toString("yyyy-MM-dd HH:mm:ss"));
        right.append(element);
        results.insert("rightEye", right);
        state.insert("results", results);
        QCOMPARE(sim.control({{"cmd", "send"},
                              {"socket", "ui"},
                              {"message", QJsonObject{{"response", "shadowAvailable"}, {"payload", state}}}})
                     .value("event")
                     .toString(),
                 QStringLiteral("ok"));
        // Its copy finds no record: the DB link is reset 20 s after the completion check.
        QVERIFY2(QTest::qWaitFor([&] { return delays.count(20000) == round; }, 30000),
                 qPrintable(QStringLiteral("round %1: %2 resets asked").arg(round).arg(delays.count(20000))));
        // Now the record is there; the device's report of it is lost.
        QCOMPARE(sim.control({{"cmd", "fault"}, {"fault", "drop:shadowAvailable"}}).value("event").toString(),
                 QStringLiteral("ok"));
        QCOMPARE(sim.control({{"cmd", "newMeasurement"}, {"eye", "OD"}}).value("event").toString(),
                 QStringLiteral("ok"));
    }
    QVERIFY2(waitIdle(c, 60000, true), qPrintable(QStringLiteral("phase %1").arg(sync->phase())));
    verifyStored(compareWithDevice(sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), c.getPatientsDir()));
    QCOMPARE(sim.transcriptViolations(), QStringList());
}

void TstSyncE2e::newPatientThenMeasurementTiedToTheTypedId_data()
{
    QTest::addColumn<int>("apartMs"); // real time between the two reports
    for (int ms = 0; ms <= 300; ms += 50)
        QTest::newRow(qPrintable(QStringLiteral("%1 ms apart").arg(ms))) << ms;
}

// A new patient, then, as its report's copy finds nothing new, a measurement; a study ID is
// typed for the new patient in between, while its result is still on the device. The record is
// copied by the pass right after its report (no DB link reset, no other report needed) and is
// stored tied to the ID.
void TstSyncE2e::newPatientThenMeasurementTiedToTheTypedId()
{
    QFETCH(int, apartMs);
    SimDeviceProcess sim;
    QVERIFY(startSim(sim, {"--results", "2", "--abe-frames", "80", "--ker-frames", "170"}));
    TestDataHome home;
    MainController c;
    c.loadDatabase();
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    QVERIFY(loaded.wait(10000));
    DatabaseSync *sync = c.databaseSync();
    QVERIFY(connect(c));
    QVERIFY(waitIdle(c, 30000, true));
    const auto shadow = [&c] {
        return c.deviceRecord().toJson();
    };
    const QString serial = shadow().value("serialNumber").toString();
    const int resetIndex = shadow().value("resetIndex").toInt();

    QList<int> delays;
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == sync)
            delays << ms;
    });
    struct ObserverReset
    {
        ~ObserverReset() { Timing::setDelayObserver({}); }
    } observerReset;
    QElapsedTimer apart;
    apart.start();
    const QJsonObject reply = sim.control({{"cmd", "newPatient"}});
    QCOMPARE(reply.value("event").toString(), QStringLiteral("ok"));
    const int patientId = reply.value("patientID").toInt();
    const QString studyId = QStringLiteral("Sweep-%1").arg(apartMs);
    if (apartMs > 0) {
        // Typed once the page shows the new patient.
        QVERIFY(QTest::qWaitFor(
            [&] { return shadow().value("results").toObject().value("patientID").toInt() == patientId; }, 10000));
        QVERIFY(c.assignResultToPatient(studyId, patientId, serial, resetIndex));
        QTest::qWait(int(std::max<qint64>(0, apartMs - apart.elapsed())));
    }
    QCOMPARE(sim.control({{"cmd", "newMeasurement"}, {"eye", "OD"}}).value("event").toString(), QStringLiteral("ok"));
    if (apartMs == 0) {
        QVERIFY(QTest::qWaitFor(
            [&] { return shadow().value("results").toObject().value("patientID").toInt() == patientId; }, 10000));
        QVERIFY(c.assignResultToPatient(studyId, patientId, serial, resetIndex));
    }
    QVERIFY(QTest::qWaitFor([&] { return c.getStudyIdForPatient(serial, patientId, resetIndex) != "-"; },
                            Timing::scaled(20000)));
    QVERIFY2(waitIdle(c, 30000, true), qPrintable(QStringLiteral("phase %1").arg(sync->phase())));
    QVERIFY2(!delays.contains(20000), "the record waited for a DB link reset");
    QCOMPARE(c.getStudyIdForPatient(serial, patientId, resetIndex), studyId);
    verifyStored(compareWithDevice(sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), c.getPatientsDir()));
    QCOMPARE(sim.transcriptViolations(), QStringList());
}

namespace {
QMutex debugLinesMutex;
QStringList debugLines;
QtMessageHandler previousHandler = nullptr;

void collectDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg) {
        QMutexLocker lock(&debugLinesMutex);
        debugLines << QStringLiteral("%1: %2").arg(QLatin1String(context.category), text);
    }
    previousHandler(type, context, text);
}
} // namespace

// A start and a whole copy print no debug line of the application's own; the same road with the
// application's categories asked for does.
void TstSyncE2e::quietUnlessAsked()
{
    struct Restore
    {
        ~Restore()
        {
            qInstallMessageHandler(previousHandler);
            QLoggingCategory::setFilterRules(QString());
        }
    } restore;
    previousHandler = qInstallMessageHandler(collectDebugLines);
    const auto copyOnce = [this](bool verbose) -> QStringList {
        QLoggingCategory::setFilterRules(verbose ? QStringLiteral("zv.*.debug=true") : QString());
        {
            QMutexLocker lock(&debugLinesMutex);
            debugLines.clear();
        }
        SimDeviceProcess sim;
        if (!startSim(sim, {"--results", "2", "--abe-frames", "80", "--ker-frames", "170"}))
            return {QStringLiteral("no simulator")};
        TestDataHome home;
        {
            MainController c;
            c.loadDatabase();
            QSignalSpy loaded(&c, &MainController::databaseUpdated);
            if (!loaded.wait(10000) || !connect(c) || !waitIdle(c, 30000, true))
                return {QStringLiteral("no copy")};
        }
        QMutexLocker lock(&debugLinesMutex);
        return debugLines;
    };
    const QStringList quiet = copyOnce(false);
    QVERIFY2(quiet.isEmpty(), qPrintable(quiet.mid(0, 10).join(QLatin1Char('\n'))));
    const QStringList asked = copyOnce(true);
    QVERIFY(!asked.isEmpty());
    QVERIFY(!asked.contains(QStringLiteral("no copy")));
    QVERIFY(
        std::all_of(asked.begin(), asked.end(), [](const QString &l) { return l.startsWith(QLatin1String("zv.")); }));
}

QTEST_MAIN(TstSyncE2e)
#include "tst_sync_e2e.moc"
