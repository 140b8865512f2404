/*
 * Runs the tool as a process on a prepared patient folder and compares its log lines and CSV
 * export with fixed expectations. One fixture is built before the first test and shared by the
 * others, so a test that switches the screening mode has to switch it back.
 */
#include "CsvExport.h"
#include "PatientFixture.h"

#include <QProcess>
#include <QtTest>

// db-tool on the patient fixture: the patient log in both tabs and the CSV export.
class TstDbToolLog : public QObject
{
    Q_OBJECT

private:
    PatientFixture m_fx;

    // On a timeout the list is empty and *exitCode keeps its old value, which is why callers start
    // it at -1.
    QStringList run(const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(DB_TOOL), args);
        if (!p.waitForFinished(30000))
            return {};
        if (exitCode)
            *exitCode = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { QVERIFY(m_fx.build()); }

    void logPrintsBothTabsInOrder()
    {
        // Patients newest first; result groups by their newest stored row, whatever their dates.
        QCOMPARE(run({"log", m_fx.base(), "--patients"}),
                 (QStringList{"patients: 3", "00003\tNobody\t-\t\t0\t0", "00002\tAnn Lee\t15/03/2025\t\t0\t0",
                              "00001\tJohn Smith\t10/06/2025\t\t0\t0"}));
        // A line starting with a tab continues the group above it. Patient 00001 has two groups,
        // one for each device serial.
        QCOMPARE(run({"log", m_fx.base()}),
                 (QStringList{"results: 5", "00001\t-\t10/06/2025\tN0000002\t3\t1", "\t-\t01/12/2025\tN0000002\t1\t1",
                              "00002\t-\t15/03/2025\tZV100001\t7\t2", "\t-\t01/01/2025\tZV100001\t2\t1",
                              "00001\t-\t01/02/2024\tZV100001\t1\t1"}));
        // Both ends test the range: 01/02/2024 equals the lower bound and is kept, while
        // 01/01/2025 of the same serial lies one day past the upper one.
        QCOMPARE(run({"log", m_fx.base(), "--sn", "ZV100001", "--from", "2024-02-01", "--to", "2024-12-31"}),
                 (QStringList{"results: 1", "00001\t-\t01/02/2024\tZV100001\t1\t1"}));
    }

    void exportEqualsTheGolden()
    {
        m_fx.setScreeningMode(false);
        int code = -1;
        const QStringList out = run({"export-csv", m_fx.base(), "--notation", "1"}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, QStringList{"written: " + CsvExport::csvFile(m_fx.base())});
        QFile written(CsvExport::csvFile(m_fx.base()));
        QFile golden(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/tests/database/golden/patientDB_notation1.csv");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), golden.readAll());
    }

    void screeningExportCarriesTheEngineColumns()
    {
        int code = -1;
        run({"export-csv", m_fx.base(), "--screening"}, &code);
        // Comes before the checks because a failing QCOMPARE leaves the function at once and would
        // leave the mode switched on.
        m_fx.setScreeningMode(false);
        QCOMPARE(code, 0);
        QFile written(CsvExport::csvFile(m_fx.base()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Trimming removes the line ending, without which endsWith could not match the last
        // column.
        const QByteArray header = written.readLine().trimmed();
        QVERIFY2(header.contains(",refraction_guideline,") && header.endsWith(",screening_result"), header);
    }
};

QTEST_GUILESS_MAIN(TstDbToolLog)
#include "tst_dbtoollog.moc"
