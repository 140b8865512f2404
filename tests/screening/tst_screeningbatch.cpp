#include "ScreeningController.h"
#include "ScreeningFixtureDb.h"
#include "ScreeningWorker.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "ZvScreening.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Refraction only: hyperopia above 3.0 D under 60 months, above 1.0 D from 60 months.
QVariantMap ageSensitiveConfig()
{
    const QVariantMap rf{{"id", "hyperopia"},  {"variableKey", "finalS"}, {"comparison", ">"}, {"cutoffLower", 3.0},
                         {"cutoffUpper", 1.0}, {"ageCutoffMonths", 60},   {"active", true}};
    const QVariantMap g{{"id", "g"}, {"name", "G"}, {"selected", true}, {"riskFactors", QVariantList{rf}}};
    return {{"refraction", QVariantMap{{"active", true}, {"guidelines", QVariantList{g}}}},
            {"keratometry", QVariantMap{{"active", false}}},
            {"aberrometry", QVariantMap{{"active", false}}}};
}

QVariantMap row(const QString &studyId, int patientId = 0, const QString &serial = {}, int resetIndex = 0)
{
    return {{"studyID", studyId}, {"patientId", patientId}, {"serialNumber", serial}, {"resetIndex", resetIndex}};
}

struct Collected
{
    QList<int> indexes;
    QList<bool> passed;
    // Rows without an outcome (a patient without any result), by index.
    QList<int> noOutcome;
    QList<int> runIds;
    QList<int> finishedRuns;
    QStringList errors;
    QStringList order;
};

void collect(ScreeningController *c, Collected *out)
{
    QObject::connect(c, &ScreeningController::resultReady, c, [out](int index, bool passed, int runId) {
        out->indexes << index;
        out->passed << passed;
        out->runIds << runId;
        out->order << QStringLiteral("result");
    });
    QObject::connect(c, &ScreeningController::noOutcome, c, [out](int index, int runId) {
        out->indexes << index;
        out->noOutcome << index;
        out->runIds << runId;
        out->order << QStringLiteral("result");
    });
    QObject::connect(c, &ScreeningController::finished, c, [out](int runId) {
        out->finishedRuns << runId;
        out->order << QStringLiteral("finished");
    });
    QObject::connect(c, &ScreeningController::errorOccurred, c, [out](const QString &m, int) {
        out->errors << m;
        out->order << QStringLiteral("error");
    });
}

} // namespace

class TstScreeningBatch : public QObject
{
    Q_OBJECT

private:
    TestDataHome m_home;
    QString m_dbPath;
    std::unique_ptr<ZvScreening> m_screening;

    QList<bool> runBatch(const QVariantList &records, bool allRecordsMode, Collected *out = nullptr)
    {
        Collected local;
        Collected *c = out ? out : &local;
        ScreeningController controller(m_screening.get());
        controller.setDbPath(m_dbPath);
        collect(&controller, c);
        const int runId = controller.startScreening(records, allRecordsMode, 0, 0, 0, 3);
        if (!QTest::qWaitFor([&] { return !c->finishedRuns.isEmpty(); }, 10000))
            qWarning() << "batch did not finish";
        for (int id : std::as_const(c->runIds))
            if (id != runId)
                qWarning() << "foreign run id" << id;
        return c->passed;
    }

private slots:
    void initTestCase()
    {
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "batch-test-passphrase");
        SiteConfig::reload();
        m_dbPath = m_home.path() + "/patients.sqlite";
        ScreeningFixtureDb db(m_dbPath);
        db.addPatient("00001", "15/06/2020", "1.5", "-");
        db.addPatient("00002", "31/02/2020"); // no such date
        db.addPatient("00003", "2020-06-15"); // ISO, not dd/MM/yyyy
        // 00001: series A measured on 01/01 and 02/03/2024, the later (stored last) at +2.00 D;
        // series B last measured on 28/02/2024. Chronologically A is the latest (as text, B).
        db.addResult("00001", 1, "K100", 0, "OD", "01/01/2024 10:00:00", {{"sphere", 0.0}});
        db.addResult("00001", 2, "K200", 0, "OD", "28/02/2024 12:00:00", {{"sphere", 5.0}});
        db.addResult("00001", 1, "K100", 0, "OD", "02/03/2024 09:00:00", {{"sphere", 2.0}});
        // 00002: one series, OS only, +2.00 D.
        db.addResult("00002", 7, "K700", 1, "OS", "05/05/2024 08:00:00", {{"sphere", 2.0}});
        // 00003: +2.00 D both eyes.
        db.addResult("00003", 8, "K800", 0, "OD", "05/05/2024 08:00:00", {{"sphere", 2.0}});
        db.addResult("00003", 8, "K800", 0, "OS", "05/05/2024 08:00:00", {{"sphere", 0.0}});
        // 00004: two series whose newest rows differ only in the seconds, which are not compared:
        // the first series in (patient, serial, reset index) order holds, the one at +5.00 D.
        db.addPatient("00004", "15/06/2020");
        db.addResult("00004", 21, "K250", 0, "OD", "03/03/2024 10:00:30", {{"sphere", 0.0}});
        db.addResult("00004", 20, "K300", 0, "OD", "03/03/2024 10:00:00", {{"sphere", 5.0}});
        // 00005: a series without a date (+5.00 D) before a dated one: the dated one is the latest.
        db.addPatient("00005", "15/06/2020");
        db.addResult("00005", 30, "K500", 0, "OD", QString(), {{"sphere", 5.0}});
        db.addResult("00005", 31, "K400", 0, "OD", "01/01/2020 10:00:00", {{"sphere", 0.0}});
        // 00006: the same series written in two forms of one serial number: each form its own series.
        db.addPatient("00006", "15/06/2020");
        db.addResult("00006", 40, "k600", 0, "OD", "01/01/2024 10:00:00", {{"sphere", 0.0}});
        db.addResult("00006", 40, "K600", 0, "OD", "01/01/2024 10:00:00", {{"sphere", 5.0}});
        // 00007: a date written short is ordered as the SQL orders its text parts ("24/25/" from
        // "5/5/2024"): after "2020010110:00", so the series at +5.00 D is the latest.
        db.addPatient("00007", "15/06/2020");
        db.addResult("00007", 50, "K710", 0, "OD", "01/01/2020 10:00:00", {{"sphere", 0.0}});
        db.addResult("00007", 51, "K720", 0, "OD", "5/5/2024", {{"sphere", 5.0}});
        // Unassigned series with a big hyperopia.
        db.addResult("", 9, "K900", 0, "OD", "05/05/2024 08:00:00", {{"sphere", 4.0}});
        // Unassigned rows that make the table too large, for a batch of four patients, to be
        // read whole for the latest series (75 rows beside 16 for each record).
        for (int i = 0; i < 60; ++i)
            db.addResult("", 100 + i, "K990", 0, "OD", "05/05/2024 08:00:00", {{"sphere", 0.0}});
        QVERIFY(db.ok());
        m_screening = std::make_unique<ZvScreening>();
        m_screening->adoptConfig(ageSensitiveConfig());
    }
    void cleanup() { Timing::setToday(QDate()); }
    void cleanupTestCase() { m_screening.reset(); }

    void patientsTab_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<bool>>("expected");
        // Rows: 00001 (59 or 60 months, latest series A), "" (no result: no outcome), 00002 (invalid
        // birthday: 60 months, OS only), 00003 (the same birthday written as an ISO date: the age
        // is read as the CSV export and the upload read it), 00099 (no patient: no outcome).
        QTest::newRow("59 months") << QDate(2025, 6, 14) << QList<bool>{true, false, true};
        QTest::newRow("60 months") << QDate(2025, 6, 15) << QList<bool>{false, false, false};
    }
    void patientsTab()
    {
        QFETCH(QDate, today);
        QFETCH(QList<bool>, expected);
        Timing::setToday(today);
        Collected c;
        const QList<bool> passed =
            runBatch({row("00001"), row(""), row("00002"), row("00003"), row("00099")}, false, &c);
        QCOMPARE(passed, expected);
        QCOMPARE(c.indexes, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(c.noOutcome, (QList<int>{1, 4}));
        QCOMPARE(c.order.last(), QStringLiteral("finished"));
        QCOMPARE(c.order.count("finished"), 1);
    }

    void patientsTabLatestSeriesTies_data()
    {
        QTest::addColumn<int>("padding");
        // Rows without a result make the batch large enough to read the table once for every
        // record's latest series instead of once per record; the choice is the same.
        QTest::newRow("a statement per record") << 0;
        QTest::newRow("one read of the table") << 2;
    }
    void patientsTabLatestSeriesTies()
    {
        QFETCH(int, padding);
        Timing::setToday(QDate(2025, 6, 15));
        QVariantList records{row("00004"), row("00005"), row("00006"), row("00007")};
        QList<bool> expected{false, true, false, false};
        for (int i = 0; i < padding; ++i)
            records << row("");
        Collected c;
        QCOMPARE(runBatch(records, false, &c), expected);
        QCOMPARE(c.noOutcome.size(), padding);
    }

    void resultsTab()
    {
        Timing::setToday(QDate(2025, 6, 14));
        // Own series per row; an empty study ID is screened at 60 months.
        const QList<bool> passed = runBatch(
            {row("00001", 2, "K200", 0), row("", 9, "K900", 0), row("00001", 1, "K100", 0), row("00099", 5, "K500", 0)},
            true);
        QCOMPARE(passed, (QList<bool>{false, false, true, true}));
    }

    void emptyBatchAndOpenFailure()
    {
        Collected c;
        runBatch({}, true, &c);
        QCOMPARE(c.order, QStringList{"finished"});

        ScreeningController controller(m_screening.get());
        controller.setDbPath(m_home.path() + "/no/such/folder/db.sqlite");
        Collected f;
        collect(&controller, &f);
        controller.startScreening({row("00001")}, false, 0, 0, 0, 0);
        QTRY_COMPARE(f.order, (QStringList{"error", "finished"}));
        QVERIFY(f.errors.first().startsWith("ScreeningWorker: could not open database: "));
    }

    void configCopiedAtStart()
    {
        Timing::setToday(QDate(2025, 6, 15));
        ZvScreening live;
        live.adoptConfig(ageSensitiveConfig());
        ScreeningController controller(&live);
        controller.setDbPath(m_dbPath);
        Collected c;
        collect(&controller, &c);
        controller.startScreening({row("00001")}, false, 0, 0, 0, 0);
        live.adoptConfig({{"refraction", QVariantMap{{"active", false}}}});
        QTRY_COMPARE(c.finishedRuns.size(), 1);
        QCOMPARE(c.passed, QList<bool>{false});
    }

    void restartPassesOnlyTheNewRun()
    {
        ScreeningController controller(m_screening.get());
        controller.setDbPath(m_dbPath);
        Collected c;
        collect(&controller, &c);
        // Long enough to be still running at the restart, on a loaded machine too.
        QVariantList many;
        for (int i = 0; i < 30000; ++i)
            many << row("00001");
        const int first = controller.startScreening(many, false, 0, 0, 0, 0);
        QTRY_VERIFY(!c.runIds.isEmpty()); // the first run is passing rows on
        const qsizetype before = c.runIds.size();
        const int second = controller.startScreening({row("00002"), row("00003")}, false, 0, 0, 0, 0);
        QVERIFY(second != first);
        QTRY_COMPARE(c.finishedRuns, QList<int>{second});
        QTest::qWait(50);
        // Rows of the first run still queued at the restart are dropped.
        QCOMPARE(c.runIds.mid(before), (QList<int>{second, second}));
        QCOMPARE(c.indexes.mid(before), (QList<int>{0, 1}));
        QCOMPARE(c.finishedRuns, QList<int>{second});
    }

    void cancelReturnsAtOnceAndFinishes()
    {
        ScreeningController controller(m_screening.get());
        controller.setDbPath(m_dbPath);
        Collected c;
        collect(&controller, &c);
        // Long enough to be still running at the restart, on a loaded machine too.
        QVariantList many;
        for (int i = 0; i < 30000; ++i)
            many << row("00001");
        const int id = controller.startScreening(many, false, 0, 0, 0, 0);
        controller.cancel();
        QTRY_COMPARE(c.finishedRuns, QList<int>{id});
        QVERIFY(c.indexes.size() < many.size());
    }

    void cleanExitWithABatchRunning()
    {
        auto *controller = new ScreeningController(m_screening.get());
        controller->setDbPath(m_dbPath);
        // Long enough to be still running at the restart, on a loaded machine too.
        QVariantList many;
        for (int i = 0; i < 30000; ++i)
            many << row("00001");
        controller->startScreening(many, false, 0, 0, 0, 0);
        QTest::qWait(10);
        delete controller; // joins the batch thread (at most one row) instead of aborting
        QVERIFY(true);
    }
};

QTEST_GUILESS_MAIN(TstScreeningBatch)
#include "tst_screeningbatch.moc"
