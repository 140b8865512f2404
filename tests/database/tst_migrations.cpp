/*
 * Runs the database initialisation on missing, empty, older, current, newer and damaged files and
 * checks what becomes of each. SQL fixtures build the older shapes, DatabaseInitializer::run or
 * the loader's slot brings them up to date, and the outcome's path, starting version, applied
 * scripts and backup are compared with the file itself. A dump taken before a run is the measure
 * for "unchanged", both for the database and for its backup. The first tests cover what the runs
 * rest on: splitting scripts into statements, filling placeholders and the list of scripts. Each
 * database test has its own TempPatients, so no file is shared between tests.
 */
#include "DatabaseInitializer.h"
#include "DbColumns.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "MigrationList.h"
#include "MigrationRunner.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace dbtest;
using Path = DatabaseInitializer::Path;

namespace {

// Compared as a whole list, so a table too many, one missing or a different order fails. The names
// are in alphabetical order. legacy_imports is not among them, since creating or migrating a file
// does not make it.
const QStringList CurrentTables{QStringLiteral("__migrations"),   QStringLiteral("aberrometry_db"),
                                QStringLiteral("keratometry_db"), QStringLiteral("patients"),
                                QStringLiteral("quickstart"),     QStringLiteral("results")};

// An installation of an earlier version: info with plain study IDs, results without keys.
QString legacyFixture(bool quickstartRow)
{
    // The study IDs are chosen for their edge cases: 'cc' stands for an unassigned patient, '0012'
    // and 'abcd' look like hex text, and 'Zoë' has a character beyond ASCII.
    QString sql = QStringLiteral(
        "CREATE TABLE info (id INTEGER, device_serial_number VARCHAR(8), patient_id INTEGER, last_datetime CHAR(19), "
        "patient_gender VARCHAR(20), patient_birthday VARCHAR(50), custom_id VARCHAR(20), reset_index INTEGER "
        "DEFAULT 1, study_ID VARCHAR(100));\n"
        "INSERT INTO info (id, device_serial_number, patient_id, custom_id, reset_index, study_ID) VALUES "
        "(1, 'K100', 1, 'c1', 1, 'John'), (2, 'K100', 2, 'c2', 1, 'cc'), (3, 'K100', 3, 'c3', 1, '0012'), "
        "(4, 'K100', 4, 'c4', 1, 'abcd'), (5, 'K100', 5, 'c5', 1, 'Zoë');\n");
    sql += legacyResultsTable();
    // Ids start at 11, so an old id cannot be mistaken for a new one, which runs from 1 to 7.
    // Patient 1 has two results and patient 9 has no info row, which leaves result 17 without a
    // study ID.
    sql += QStringLiteral("INSERT INTO results (id, device_serial_number, patient_id, datetime, eye, reset_index, "
                          "sphere) VALUES "
                          "(11, 'K100', 1, '01/02/2024 10:00', 'OD', 1, -1.25), "
                          "(12, 'K100', 1, '01/02/2024 10:01', 'OS', 1, -1.5), "
                          "(13, 'K100', 2, '02/02/2024 10:00', 'OD', 1, 0.5), "
                          "(14, 'K100', 3, '03/02/2024 10:00', 'OD', 1, 0), "
                          "(15, 'K100', 4, '04/02/2024 10:00', 'OD', 1, 0), "
                          "(16, 'K100', 5, '05/02/2024 10:00', 'OD', 1, 0), "
                          "(17, 'K100', 9, '06/02/2024 10:00', 'OD', 1, 0);\n");
    // Without this part the file has no quickstart table at all, and the migration has to supply
    // both the table and its row.
    if (quickstartRow)
        sql += QStringLiteral("CREATE TABLE quickstart (new_user INTEGER DEFAULT 1);\n"
                              "INSERT INTO quickstart (new_user) VALUES (0);\n");
    return sql;
}

// A failing QCOMPARE returns from this helper but not from the test that called it: the test is
// marked as failed and runs on.
void verifyCurrentSchema(const QString &file)
{
    QCOMPARE(objects(file, QStringLiteral("table")), CurrentTables);
    QCOMPARE(objects(file, QStringLiteral("trigger")), QStringList{QStringLiteral("__migrations_update_date")});
    // The register holds a single row with the version as three-digit text, so the comparison is
    // with "002" and not with the number 2.
    QCOMPARE(scalar(file, QStringLiteral("SELECT last_migration FROM __migrations")).toString(), QStringLiteral("002"));
    QCOMPARE(scalar(file, QStringLiteral("SELECT COUNT(*) FROM __migrations")).toInt(), 1);
    QStringList resultCols = columns(file, QStringLiteral("results"));
    QStringList expected = DbColumns::resultsColumns();
    // Sorted because a migrated results table has the same columns as a new one in another order.
    // The patients table is compared unsorted, as its order is the same on both paths.
    resultCols.sort();
    expected.sort();
    QCOMPARE(resultCols, expected);
    QCOMPARE(columns(file, QStringLiteral("patients")), DbColumns::patientsColumns());
    // The synchronisation's look-ups have their indexes on every path.
    const QStringList indexes = objects(file, QStringLiteral("index"));
    for (const char *name :
         {"idx_results_device_record", "idx_aberrometry_results_nframe", "idx_keratometry_results_nframe"})
        QVERIFY2(indexes.contains(QLatin1String(name)), name);
    // For these two tables just the number of columns is checked, so a script that adds one has to
    // change the number here as well.
    QCOMPARE(columns(file, QStringLiteral("aberrometry_db")).size(), 35);
    QCOMPARE(columns(file, QStringLiteral("keratometry_db")).size(), 21);
}

// The schema, column order aside: each table's columns (type, NOT NULL, default, key) and foreign
// keys, each index's and trigger's statement.
QStringList schemaLines(const QString &file)
{
    QStringList out;
    for (const QString &table : objects(file, QStringLiteral("table"))) {
        // In table_info, fields 1 to 5 are name, type, NOT NULL flag, default and key position.
        // Field 0, the column's position, is left out, and that makes the comparison independent
        // of column order. A missing default is written as none.
        for (const QVariantList &r : rows(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            out << QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                       .arg(table, r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                            r.at(4).isNull() ? QStringLiteral("none") : r.at(4).toString(), r.at(5).toString());
        // In foreign_key_list, field 3 is the local column, 2 and 4 are the table and column it
        // refers to, and 6 is the delete rule. The update rule is not part of the line.
        for (const QVariantList &r : rows(file, QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(table)))
            out << QStringLiteral("%1.%2 references %3.%4 on delete %5")
                       .arg(table, r.at(3).toString(), r.at(2).toString(), r.at(4).toString(), r.at(6).toString());
    }
    // Names beginning with sqlite_ belong to SQLite's own automatic indexes, which have no
    // statement to compare. simplified() folds white space, so scripts that are merely laid out
    // differently give the same line.
    for (const QVariantList &r :
         rows(file, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                                   "name NOT LIKE 'sqlite_%'")))
        out << r.at(0).toString() + QLatin1Char(' ') + r.at(1).toString() + QStringLiteral(": ") +
                   r.at(2).toString().simplified();
    out.sort();
    return out;
}

// Where a new file's schema and a migrated one's differ, beyond the quickstart table: a new
// file's has the full script's defaults, a migrated one's the older shape 001 makes, and both
// stay as the files there are have them.
QStringList schemaDifferences(const QString &freshFile, const QString &migratedFile)
{
    const QStringList fresh = schemaLines(freshFile);
    const QStringList migrated = schemaLines(migratedFile);
    // Quickstart lines are left out of both directions here; quickstartLines lets a test compare
    // them on their own.
    const auto known = [](const QString &line) {
        return line.startsWith(QLatin1String("quickstart."));
    };
    QStringList out;
    // Each direction needs its own pass. A column whose default differs appears twice, once as the
    // new file's line and once as the migrated file's, while equal schemas give an empty list.
    for (const QString &line : fresh)
        if (!migrated.contains(line) && !known(line))
            out << QStringLiteral("new file only: ") + line;
    for (const QString &line : migrated)
        if (!fresh.contains(line) && !known(line))
            out << QStringLiteral("migrated file only: ") + line;
    return out;
}

// The quickstart columns either way.
QStringList quickstartLines(const QString &file)
{
    // Keeps the sorted order of schemaLines, on which the expected list in
    // freshSchemaEqualsMigrated relies: cache, login_done, new_user.
    QStringList out;
    for (const QString &line : schemaLines(file))
        if (line.startsWith(QLatin1String("quickstart.")))
            out << line;
    return out;
}

} // namespace

// The slots go from pure text handling through the script list to runs on whole files. Qt Test
// pairs a slot with the _data slot of its name, and the class keeps no state between them.
class TstMigrations : public QObject
{
    Q_OBJECT

private slots:
    void splitter_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << "CREATE TABLE a (x);\nINSERT INTO a VALUES (1);\n"
                                        << QStringList{"CREATE TABLE a (x)", "INSERT INTO a VALUES (1)"};
        // Whole comment lines are dropped before semicolons are looked at, otherwise the one
        // inside "intro; with a semicolon" would end a statement. Lines starting with // count as
        // comments too, although SQL has no such form.
        QTest::newRow("line comments skipped") << "-- intro; with a semicolon\n  // another;\nSELECT 1;\n"
                                               << QStringList{"SELECT 1"};
        // Semicolons between BEGIN and END belong to the trigger. Cutting at the first of them
        // would hand SQLite an incomplete statement, so the body stays whole and just the
        // semicolon after END is taken off.
        QTest::newRow("trigger body is one statement")
            << "CREATE TRIGGER t AFTER UPDATE ON a\nBEGIN\n    UPDATE a SET x = 1;\n    UPDATE a SET x = 2;\nEND;\n"
               "SELECT 2;"
            << QStringList{"CREATE TRIGGER t AFTER UPDATE ON a\nBEGIN\n    UPDATE a SET x = 1;\n    UPDATE a SET x = "
                           "2;\nEND",
                           "SELECT 2"};
        // The keywords count in either case, and the closing semicolon may stand on a line of its
        // own after end.
        QTest::newRow("lower-case begin end") << "create trigger t after update on a\nbegin\nselect 1;\nend\n;"
                                              << QStringList{"create trigger t after update on a\nbegin\nselect "
                                                             "1;\nend"};
        // Text left over at the end of a script is a statement as well, so a forgotten last
        // semicolon does not drop it.
        QTest::newRow("last statement without semicolon") << "SELECT 1;\nSELECT 2\n"
                                                          << QStringList{"SELECT 1", "SELECT 2"};
        // A lone semicolon and blank lines give no entry, so nothing empty is passed on for
        // execution.
        QTest::newRow("multi-line statement and empty ones") << "INSERT INTO a\nVALUES (1);\n;\n\n"
                                                             << QStringList{"INSERT INTO a\nVALUES (1)"};
        // Unlike line comments, a block comment is kept; SQLite skips it when it runs the
        // statement.
        QTest::newRow("block comment stays with its statement")
            << "/* note */\nSELECT 1;" << QStringList{"/* note */\nSELECT 1"};
    }
    void splitter()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(MigrationRunner::splitStatements(script), statements);
    }

    void placeholders()
    {
        // A is filled twice, B has an empty value and vanishes, and {{a}} and {{C}} have no entry
        // and stay as written. Keys are therefore case sensitive, and an unknown placeholder is
        // not the same as an empty one.
        QMap<QString, QString> map{{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QString()}};
        QCOMPARE(MigrationRunner::fillPlaceholders(QStringLiteral("{{A}}{{B}}{{a}}{{C}}{{A}}"), map),
                 QStringLiteral("1{{a}}{{C}}1"));
    }

    void shippedScriptsSplitCleanly()
    {
        // Every shipped statement must reach SQLite whole: the trigger as one statement.
        const MigrationList &list = MigrationList::shipped();
        // The full script and script 2 each create one trigger, the others none. A later script
        // with a trigger has to be given its number here, or the count below fails.
        QMap<QString, int> expectedTriggers{{list.freshScript(), 1}};
        for (const MigrationList::Script &script : list.scripts())
            expectedTriggers.insert(script.path, script.version == 2 ? 1 : 0);
        for (auto it = expectedTriggers.cbegin(); it != expectedTriggers.cend(); ++it) {
            QFile f(it.key());
            QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(it.key()));
            const QStringList statements = MigrationRunner::splitStatements(QString::fromUtf8(f.readAll()));
            int triggers = 0;
            for (const QString &s : statements) {
                // Counting alone would not notice a trigger cut off inside its body, so the end is
                // checked too. A trigger with a block comment in front would not be counted,
                // because the splitter leaves that comment at the start of the statement.
                if (s.startsWith(QLatin1String("CREATE TRIGGER"))) {
                    ++triggers;
                    QVERIFY(s.endsWith(QLatin1String("END")));
                }
            }
            QCOMPARE(triggers, it.value());
        }
    }

    // Every script the build carries is in the list: a script without its line fails here.
    void shippedScriptsAreTheList()
    {
        QStringList listed;
        for (const MigrationList::Script &script : MigrationList::shipped().scripts())
            listed << script.path;
        QStringList carried;
        // entryList sorts by name unless told otherwise, so the list has to be in name order as
        // well. With three-digit prefixes that is also the order of the versions.
        for (const QString &name : QDir(QStringLiteral(":/migrations")).entryList({"*.sql"}, QDir::Files))
            carried << QStringLiteral(":/migrations/") + name;
        QCOMPARE(carried, listed);
        QVERIFY(QFile::exists(MigrationList::shipped().freshScript()));
        // These numbers change with each script added. The fresh version is the one the full
        // script reaches by itself; it may stay behind the current version, as
        // laterScriptRunsOnEveryFile shows.
        QCOMPARE(MigrationList::shipped().currentVersion(), 2);
        QCOMPARE(MigrationList::shipped().freshVersion(), 2);
        QCOMPARE(MigrationList::versionName(2), QStringLiteral("002"));
    }

    // A new file and a migrated one have the same schema: the full script and the scripts
    // describe one thing (the quickstart table aside, as the files there are have it).
    void freshSchemaEqualsMigrated_data()
    {
        // An empty fixture leaves a file of zero bytes, which is a different case from a missing
        // file: it goes through all the scripts instead of the full one.
        QTest::addColumn<QString>("fixture");
        QTest::newRow("empty file") << QString();
        QTest::newRow("legacy") << legacyFixture(true);
        QTest::newRow("intermediate") << intermediateFixture(false);
    }
    void freshSchemaEqualsMigrated()
    {
        QFETCH(QString, fixture);
        TempPatients fresh;
        QCOMPARE(DatabaseInitializer::run(fresh.base()).status, QString());
        TempPatients migrated;
        {
            // Opening for writing creates the file. Without it the "empty file" row would take the
            // path for new files and compare the full script with itself.
            QFile f(migrated.file());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!fixture.isEmpty())
            QVERIFY(execSql(migrated.file(), fixture));
        QCOMPARE(DatabaseInitializer::run(migrated.base()).status, QString());
        QCOMPARE(schemaDifferences(fresh.file(), migrated.file()), QStringList());
        // The new file's quickstart table is pinned down here, since schemaDifferences leaves it
        // out. Comparing the default with enc(...) works because the same text is enciphered to
        // the same result each time.
        QCOMPARE(quickstartLines(fresh.file()),
                 (QStringList{"quickstart.cache VARCHAR(120) notnull=0 default='" + enc("ENCRYPTED DB") + "' pk=0",
                              "quickstart.login_done INTEGER notnull=0 default='-' pk=0",
                              "quickstart.new_user INTEGER notnull=0 default=1 pk=0"}));
    }

    // A third script in the list runs on every file below it, backed up first, and makes a new
    // file's schema too; a build without it then refuses the file as a newer one's.
    void laterScriptRunsOnEveryFile_data()
    {
        QTest::addColumn<QString>("start"); // "new", "current" or a fixture
        QTest::addColumn<int>("fromVersion");
        QTest::addColumn<QStringList>("applied");
        // A new file reports no applied scripts even though 003 runs on it: the list names what
        // was applied to an existing file. That 003 did run shows in the register, the column and
        // the index checked below.
        QTest::newRow("new file") << QStringLiteral("new") << 0 << QStringList();
        // The starting version decides which scripts are due: from 2 just 003, from 1 both 002 and
        // 003, from 0 all three.
        QTest::newRow("current file") << QStringLiteral("current") << 2 << QStringList{"003"};
        QTest::newRow("legacy") << legacyFixture(true) << 0 << QStringList{"001", "002", "003"};
        QTest::newRow("intermediate") << intermediateFixture(false) << 1 << QStringList{"002", "003"};
    }
    void laterScriptRunsOnEveryFile()
    {
        QFETCH(QString, start);
        QFETCH(int, fromVersion);
        QFETCH(QStringList, applied);
        QTemporaryDir scripts;
        // The list refers to the script by its path, so the temporary folder has to outlive every
        // run that uses withThird.
        const QString third = scripts.filePath(QStringLiteral("003_nickname.sql"));
        {
            QFile f(third);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write("-- A column and an index, as a later script adds them.\n"
                    "ALTER TABLE patients ADD COLUMN patient_nickname TEXT DEFAULT '-';\n"
                    "CREATE INDEX IF NOT EXISTS idx_results_eye ON results (eye);\n");
        }
        const MigrationList &shipped = MigrationList::shipped();
        // The full script and its version 2 are taken over unchanged. A new file is therefore made
        // at version 2 first and reaches 3 through the added script, without a second full script.
        const MigrationList withThird(shipped.freshScript(), shipped.freshVersion(),
                                      shipped.scripts() + QVector<MigrationList::Script>{{3, third}});
        QCOMPARE(withThird.currentVersion(), 3);

        TempPatients t;
        if (start == QLatin1String("current")) {
            QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
            // A patient row is in place before the column is added, so the current file is not
            // migrated empty and its dump has something to lose.
            QVERIFY(execSql(
                t.file(),
                QStringLiteral("INSERT INTO patients (study_ID) VALUES ('%1');").arg(enc(QStringLiteral("P9")))));
        } else if (start != QLatin1String("new")) {
            QVERIFY(execSql(t.file(), start));
        }
        // Recorded before the run, which creates a missing file; afterwards the two cases could no
        // longer be told apart.
        const bool existed = QFile::exists(t.file());
        const QString original = existed ? dump(t.file()) : QString();

        const auto outcome = DatabaseInitializer::run(t.base(), false, withThird);
        QCOMPARE(outcome.status, QString());
        QCOMPARE(outcome.path, existed ? Path::Migrated : Path::Fresh);
        QCOMPARE(outcome.fromVersion, fromVersion);
        QCOMPARE(outcome.applied, applied);
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT last_migration FROM __migrations")).toString(),
                 QStringLiteral("003"));
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM __migrations")).toInt(), 1);
        QVERIFY(columns(t.file(), QStringLiteral("patients")).contains(QStringLiteral("patient_nickname")));
        QVERIFY(objects(t.file(), QStringLiteral("index")).contains(QStringLiteral("idx_results_eye")));
        // The backup is named for the version the migration leads to, not for the one it starts
        // from: a legacy file at version 0 gets a single backup for 003.
        const QString backup = MigrationRunner::backupPath(t.file(), QStringLiteral("003"));
        if (existed) {
            QCOMPARE(outcome.backupPath, backup);
            QCOMPARE(dump(backup), original);
        } else {
            QVERIFY(outcome.backupPath.isEmpty());
            QVERIFY(!QFile::exists(backup));
        }

        const QString migrated = dump(t.file());
        // The same list finds nothing more to do. The shipped list then ends at 2 while the file
        // says 3, so the run must report Newer and leave the file alone instead of treating it as
        // current.
        QCOMPARE(DatabaseInitializer::run(t.base(), false, withThird).path, Path::Current);
        QCOMPARE(dump(t.file()), migrated);
        const auto older = DatabaseInitializer::run(t.base());
        QCOMPARE(older.problem, DatabaseInitializer::Problem::Newer);
        QCOMPARE(dump(t.file()), migrated);

        // A file that passed through older shapes and one made new with the same list must end up
        // with the same schema, the added column and index included.
        TempPatients fresh;
        QCOMPARE(DatabaseInitializer::run(fresh.base(), false, withThird).status, QString());
        QCOMPARE(schemaDifferences(fresh.file(), t.file()), QStringList());
    }

    void freshFile()
    {
        TempPatients t;
        const auto outcome = DatabaseInitializer::run(t.base());
        QCOMPARE(outcome.status, QString());
        QCOMPARE(outcome.path, Path::Fresh);
        verifyCurrentSchema(t.file());
        // Stricter than the sorted comparison in verifyCurrentSchema: in a new file the order of
        // the columns matches as well.
        QCOMPARE(columns(t.file(), QStringLiteral("results")), DbColumns::resultsColumns());
        // There was nothing to save, so no backup is made and the outcome names none.
        QVERIFY(!QFile::exists(t.backup()));
        QVERIFY(outcome.backupPath.isEmpty());

        // The defaults carry the enciphered dash and the enciphered marker, never a fixed ciphertext.
        QVERIFY(execSql(t.file(), QStringLiteral("INSERT INTO quickstart DEFAULT VALUES;\n"
                                                 "INSERT INTO patients DEFAULT VALUES;")));
        QCOMPARE(dec(scalar(t.file(), QStringLiteral("SELECT cache FROM quickstart")).toString()),
                 QStringLiteral("ENCRYPTED DB"));
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT study_ID FROM patients")).toString(),
                 enc(QStringLiteral("-")));
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT new_user FROM quickstart")).toInt(), 1);

        const QString before = dump(t.file());
        // A second run must recognise its own result as current: it writes nothing the dump would
        // show and makes no backup.
        const auto again = DatabaseInitializer::run(t.base());
        QCOMPARE(again.status, QString());
        QCOMPARE(again.path, Path::Current);
        QCOMPARE(dump(t.file()), before);
        QVERIFY(!QFile::exists(t.backup()));
    }

    void olderFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("fromVersion");
        QTest::addColumn<int>("results");
        // Zero bytes count as version 0 and go through both scripts, ending with no results.
        QTest::newRow("empty file") << QString() << 0 << 0;
        QTest::newRow("legacy with quickstart row") << legacyFixture(true) << 0 << 7;
        QTest::newRow("legacy without quickstart") << legacyFixture(false) << 0 << 7;
        // This file carries no version number, yet it has to be recognised as version 1, so that
        // 001 is not run on it again.
        QTest::newRow("intermediate without register") << intermediateFixture(false) << 1 << 1;
    }
    void olderFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(int, fromVersion);
        QFETCH(int, results);
        TempPatients t;
        {
            QFile f(t.file());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!fixture.isEmpty())
            QVERIFY(execSql(t.file(), fixture));
        const QString original = dump(t.file());

        const auto outcome = DatabaseInitializer::run(t.base());
        QCOMPARE(outcome.status, QString());
        QCOMPARE(outcome.path, Path::Migrated);
        QCOMPARE(outcome.fromVersion, fromVersion);
        const QStringList applied = fromVersion == 0 ? QStringList{"001", "002"} : QStringList{"002"};
        QCOMPARE(outcome.applied, applied);
        verifyCurrentSchema(t.file());
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), results);
        // 002's order: id, device_result_id, the fresh columns 2 to 64, then the four it adds.
        const QStringList fresh = DbColumns::resultsColumns();
        // mid(1, 63) takes the entries at index 1 to 63. With id, device_result_id and the last
        // four that makes 1 + 1 + 63 + 4 = 69 columns, which is the whole list, as
        // verifyCurrentSchema has already matched the sorted names.
        const QStringList migratedOrder =
            QStringList{fresh.at(0), QStringLiteral("device_result_id")} + fresh.mid(1, 63) +
            QStringList{QStringLiteral("study_ID"), QStringLiteral("custom_id"), QStringLiteral("expected_abe_count"),
                        QStringLiteral("expected_ker_count")};
        QCOMPARE(columns(t.file(), QStringLiteral("results")), migratedOrder);
        // Enciphering is checked for files from version 0. They end with exactly one quickstart
        // row holding the marker, whether the fixture had a row, no such table or nothing at all.
        if (fromVersion == 0) {
            QVERIFY(outcome.encrypted);
            QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM quickstart")).toInt(), 1);
            QCOMPARE(dec(scalar(t.file(), QStringLiteral("SELECT cache FROM quickstart")).toString()),
                     QStringLiteral("ENCRYPTED DB"));
        }
        // One backup, of the file as it was.
        QCOMPARE(outcome.backupPath, t.backup());
        QVERIFY(QFile::exists(t.backup()));
        QCOMPARE(dump(t.backup()), original);
        // One .bak file although two scripts may have run: the backup is taken per migration, not
        // per script.
        QCOMPARE(QDir(t.databasesDir()).entryList({QStringLiteral("*.bak")}, QDir::Files).size(), 1);

        const QString migrated = dump(t.file());
        const auto again = DatabaseInitializer::run(t.base());
        QCOMPARE(again.path, Path::Current);
        QCOMPARE(dump(t.file()), migrated);
    }

    void legacyValuesCarriedOver()
    {
        TempPatients t;
        QVERIFY(execSql(t.file(), legacyFixture(true)));
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());

        // Sorting by the old id lines the rows up with the fixture: index i is old id 11 + i and
        // new id 1 + i. Index 3, for example, is result 14 of patient 3, now id 4 with study ID
        // '0012'.
        const QList<QVariantList> r = rows(
            t.file(), QStringLiteral("SELECT id, device_result_id, study_ID, custom_id, sphere FROM results ORDER BY "
                                     "device_result_id"));
        QCOMPARE(r.size(), 7);
        // One entry per result, not per patient, so John stands twice. The empty ones are result
        // 13, whose patient has 'cc', and result 17, whose patient 9 has no info row.
        const QStringList plainIds{"John", "John", "", "0012", "abcd", "Zoë", ""};
        for (int i = 0; i < r.size(); ++i) {
            QCOMPARE(r.at(i).at(0).toInt(), i + 1);  // new local ids
            QCOMPARE(r.at(i).at(1).toInt(), 11 + i); // the old id kept as the device's
            if (plainIds.at(i).isEmpty()) {
                QVERIFY2(r.at(i).at(2).isNull(), "cc and no info row give an unassigned result");
            } else {
                // Hex-looking legacy IDs are enciphered too, so they read back as written.
                QCOMPARE(dec(r.at(i).at(2).toString()), plainIds.at(i));
            }
        }
        QCOMPARE(r.at(0).at(3).toString(), QStringLiteral("c1"));
        QCOMPARE(r.at(0).at(4).toDouble(), -1.25);
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT acq_time FROM results WHERE id = 1")).toInt(), 10);
    }

    void failingMigrationLeavesFileUnchanged_data()
    {
        QTest::addColumn<QString>("fixture");
        // A piece of SQLite's own message that must survive into the status, so that the report
        // names the cause and not just the failure.
        QTest::addColumn<QString>("driverText");
        // The intermediate patients table had no key; 002's keyed copy refuses the duplicate.
        QTest::newRow("duplicate study ID in 002") << intermediateFixture(true) << "UNIQUE";
        // 002 copies softwareVersion, which this legacy results table never had: 001 is undone too.
        QTest::newRow("legacy results lacking a column")
            << QStringLiteral("CREATE TABLE results (id INTEGER, device_serial_number VARCHAR(8));\n"
                              "INSERT INTO results VALUES (1, 'K1');")
            << "no such column";
    }
    void failingMigrationLeavesFileUnchanged()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, driverText);
        TempPatients t;
        QVERIFY(execSql(t.file(), fixture));
        const QString before = dump(t.file());

        // Goes through the loader instead of run, so the test also covers that the failure arrives
        // as the text of a single finished signal.
        DbController loader(t.base());
        QSignalSpy finished(&loader, &DbController::finished);
        QVERIFY(QMetaObject::invokeMethod(&loader, "initializeDatabase", Qt::DirectConnection));
        QCOMPARE(finished.count(), 1);
        const QString status = finished.first().first().toString();
        QVERIFY2(status.startsWith(QLatin1String("initializeDatabase: migration failed: ")), qPrintable(status));
        QVERIFY2(status.contains(driverText), qPrintable(status));
        // The scripts of one migration stand or fall together: a file left halfway would have a
        // shape that fits neither version.
        QCOMPARE(dump(t.file()), before);

        // The next start tries again, with the backup of the untouched file already in place.
        QVERIFY(QFile::exists(t.backup()));
        QCOMPARE(dump(t.backup()), before);
        // The retry fails for the same reason and not because of the backup that exists by now,
        // and again it leaves the file as it was.
        QVERIFY(DatabaseInitializer::run(t.base()).status.startsWith(QLatin1String("initializeDatabase: migration")));
        QCOMPARE(dump(t.file()), before);
    }

    void currentFileGainsTheIndexes()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        // The register still says 002 after this, so the version alone would not show that
        // something is missing.
        QVERIFY(execSql(t.file(), QStringLiteral("DROP INDEX idx_results_device_record;\n"
                                                 "DROP INDEX idx_keratometry_results_nframe;")));
        const auto outcome = DatabaseInitializer::run(t.base());
        QCOMPARE(outcome.status, QString());
        // The indexes come back although no script is due. The file counts as current, and
        // therefore no backup is made.
        QCOMPARE(outcome.path, Path::Current);
        verifyCurrentSchema(t.file());
        QVERIFY(!QFile::exists(t.backup()));
    }

    void existingBackupIsNeverOverwritten()
    {
        TempPatients t;
        QVERIFY(execSql(t.file(), intermediateFixture(false)));
        {
            // The block closes the file, so its text is on disk before the run looks for a backup.
            // The content is no database, which makes an overwritten file easy to tell.
            QFile old(t.backup());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier backup");
        }
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        QFile old(t.backup());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The migration succeeds and keeps the backup it finds. That one may hold an older state
        // than the file just migrated.
        QCOMPARE(old.readAll(), QByteArray("earlier backup"));
    }

    void badFiles()
    {
        {
            // Not a database: reported, and the bytes stay as they were.
            TempPatients t;
            QFile f(t.file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // These bytes do not begin with SQLite's header, so the file is refused once it is
            // read. It is closed before the loader starts, which puts all of them on disk.
            const QByteArray junk(4096, 'x');
            f.write(junk);
            f.close();
            DbController loader(t.base());
            QSignalSpy finished(&loader, &DbController::finished);
            QVERIFY(QMetaObject::invokeMethod(&loader, "initializeDatabase", Qt::DirectConnection));
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toString(), QStringLiteral("initializeDatabase: cannot open DB"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), junk);
            // A file that cannot be opened as a database is not backed up either.
            QVERIFY(!QFile::exists(t.backup()));
        }
        {
            // No "Databases" folder: SQLite creates none.
            TempPatients t(false);
            // The text differs from that of the damaged file: here nothing exists to be opened,
            // and creating the database fails because its folder is missing.
            QCOMPARE(DatabaseInitializer::run(t.base()).status, QStringLiteral("initializeDatabase: cannot create DB"));
            QVERIFY(!QDir(t.databasesDir()).exists());
        }
    }
};

QTEST_GUILESS_MAIN(TstMigrations)
#include "tst_migrations.moc"
