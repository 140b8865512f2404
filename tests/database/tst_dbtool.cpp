/*
 * Runs the command line tool as a separate process and judges it by exit code, standard output and
 * the database file it leaves behind. The tests work on a patients folder of their own, call run()
 * with a subcommand, compare the printed lines and, where rows matter, query the file directly. In
 * storeFramesAndPending the order counts: init makes the schema, store adds the results rows, and
 * only then do frames have a row to belong to.
 */
#include "DbTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace dbtest;

// The developer tool as a person runs it: initialisation, a packet, frame chunks, pending frames.
class TstDbTool : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 when the tool did not end normally, so a comparison with 0 or 1 fails.
        int exitCode = -1;
        QString out;
    };

    // A tool that cannot start or runs longer than 60 seconds comes back as exit code -1 with
    // empty output, not as a hang.
    static Run run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(DB_TOOL), args);
        Run r;
        if (!p.waitForFinished(60000))
            return r;
        // QProcess gives a meaningful exit code only after a normal exit; a crash is mapped to -1.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Standard error is a separate channel and is not part of the text, so messages there
        // cannot upset the exact comparisons below.
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        return r;
    }

    // True only if the file opened and bytes were written. The QFile closes on return, so the tool
    // finds the complete content.
    static bool writeJson(const QString &path, const QJsonObject &object)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(object).toJson()) > 0;
    }

    // Covers the numbers first to first + n - 1: abeChunk(80, 80) gives nframe 80 to 159. The key
    // fields match the first record of storeFramesAndPending.
    static QJsonObject abeChunk(int first, int n)
    {
        QJsonArray frames;
        for (int i = first; i < first + n; ++i)
            frames.append(QJsonObject{{"nframe", i}, {"m", 0.5}});
        return {{"aberrometry_frames", frames}, {"patient_id", 1}, {"eye", "OD"}, {"measurement_number", 1}};
    }

    // Each text is looked for with its line feed, so a longer name that merely begins with "table:
    // results" does not count. Additional lines in the output are accepted.
    static void verifySchemaLines(const QString &out)
    {
        for (const char *line :
             {"table: __migrations", "table: aberrometry_db", "table: keratometry_db", "table: patients",
              "table: quickstart", "table: results", "trigger: __migrations_update_date",
              "index: idx_results_device_record", "index: idx_aberrometry_results_nframe",
              "index: idx_keratometry_results_nframe", "version: 002"})
            QVERIFY2(out.contains(QLatin1String(line) + QLatin1Char('\n')), line);
    }

private slots:
    void initCreatesTheCurrentSchema()
    {
        QTemporaryDir patients; // no "Databases" folder yet: the tool makes it
        const Run r = run({QStringLiteral("init"), patients.path()});
        QCOMPARE(r.exitCode, 0);
        verifySchemaLines(r.out);
        QVERIFY(r.out.contains(QLatin1String("path: fresh schema\n")));
        QVERIFY(!r.out.contains(QLatin1String("backup:")));
        QVERIFY(QFile::exists(DbConnection::patientDatabaseFile(patients.path())));
    }

    void initMigratesALegacyFile()
    {
        TempPatients t;
        // The old row has id 7 and no device_result_id; the last check expects that 7 in
        // device_result_id after the migration.
        QVERIFY(execSql(t.file(), legacyResultsTable() +
                                      QStringLiteral("INSERT INTO results (id, device_serial_number, patient_id, "
                                                     "datetime, eye) VALUES (7, 'K1', 1, '01/02/2024 10:00', 'OD');")));
        const Run r = run({QStringLiteral("init"), t.base()});
        QCOMPARE(r.exitCode, 0);
        verifySchemaLines(r.out);
        QVERIFY(r.out.contains(QLatin1String("path: migrated 001, 002\n")));
        QVERIFY(r.out.contains(QLatin1String("field encryption: applied\n")));
        QVERIFY2(r.out.contains(QStringLiteral("backup: ") + t.backup() + QLatin1Char('\n')), qPrintable(r.out));
        QVERIFY(QFile::exists(t.backup()));
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT device_result_id FROM results")).toInt(), 7);
    }

    void storeFramesAndPending()
    {
        TempPatients t;
        QCOMPARE(run({QStringLiteral("init"), t.base()}).exitCode, 0);
        const QString base = t.base();
        QJsonArray records;
        // The three records differ in eye or measurement number: (OD, 1), (OS, 1) and (OD, 2), so
        // no key occurs twice.
        for (int i = 1; i <= 3; ++i)
            records.append(QJsonObject{{"id", i},
                                       {"patient_id", 1},
                                       {"eye", i == 2 ? "OS" : "OD"},
                                       {"measurement_number", i == 3 ? 2 : 1},
                                       {"datetime", "01/02/2024 10:00"}});
        const QString packet = base + QStringLiteral("/packet.json");
        QVERIFY(writeJson(packet, QJsonObject{{"database", records}}));

        Run r = run({QStringLiteral("store"), base, packet, QStringLiteral("K100"), QStringLiteral("1")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("status: \"\"\n"));

        r = run({QStringLiteral("pending"), base, QStringLiteral("K100"), QStringLiteral("1")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(QLatin1String("pending: 3\n")), qPrintable(r.out));
        QCOMPARE(r.out.count(QLatin1String("expectedAbe=80 expectedKer=170 storedAbe=0 storedKer=0\n")), 3);

        const QString first = base + QStringLiteral("/chunk0.json");
        const QString second = base + QStringLiteral("/chunk80.json");
        QVERIFY(writeJson(first, abeChunk(0, 80)));
        QVERIFY(writeJson(second, abeChunk(80, 80)));
        // Passes no --results-id, so the row has to be found through the chunk's key fields with
        // the serial and the index 1.
        const auto frames = [&](const QString &chunk, const char *offset) {
            return run({QStringLiteral("frames"), base, chunk, QStringLiteral("K100"), QStringLiteral("1"),
                        QStringLiteral("--offset"), QLatin1String(offset)});
        };
        const auto stored = [&] {
            return scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM aberrometry_db WHERE results_id = 1")).toInt();
        };
        QCOMPARE(frames(first, "0").out, QStringLiteral("status: \"\"\n"));
        QCOMPARE(stored(), 80);
        QCOMPARE(frames(second, "80").out, QStringLiteral("status: \"\"\n"));
        QCOMPARE(stored(), 160);
        // The same chunk at the same offset once more: its 80 numbers are replaced, so the count
        // stays 160 and does not grow to 240.
        QCOMPARE(frames(second, "80").out, QStringLiteral("status: \"\"\n"));
        QCOMPARE(stored(), 160);

        // A results id that no row has is an error, and the tool says so.
        r = run({QStringLiteral("frames"), base, first, QStringLiteral("K100"), QStringLiteral("1"),
                 QStringLiteral("--offset"), QStringLiteral("0"), QStringLiteral("--results-id"),
                 QStringLiteral("99")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QStringLiteral("status: \"processFrameData: result not found\"\n"));
    }
};

QTEST_GUILESS_MAIN(TstDbTool)
#include "tst_dbtool.moc"
