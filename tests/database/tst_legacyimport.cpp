/*
 * Builds legacy databases next to a current one, imports them and checks the rows, the files on
 * disk and the import record. Apart from the pattern table, each test makes its own TempPatients,
 * adds legacy files with makeLegacy and imports through LegacyImport::run,
 * DbController::updateOldDB or the loader's initializeDatabase slot. Before a direct
 * LegacyImport::run the tests create the current schema with DatabaseInitializer::run; the loader
 * prepares the database and imports in one go. Rows are read back from the file by SQL, and a
 * successful import also has to remove the legacy files where the file system allows it.
 */
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "LegacyImport.h"
#include "RecordStore.h"
#include "SyncQueries.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <memory>

using namespace dbtest;

namespace {

// A local-storage database as the QML engine names it: MD5 of the name, ".ini" and ".sqlite".
QString localStorageBase(const QString &dir, const QString &name)
{
    // The digest covers the UTF-8 bytes of the name and is written as 32 lower-case hex digits.
    // The extension is left to the callers, which append .ini or .sqlite to the same base, so both
    // files of a database share one stem.
    return dir + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Returns false when the file cannot be opened. An existing description at the same base is
// replaced, because WriteOnly truncates it.
bool writeIni(const QString &base, const QString &name)
{
    QFile f(base + QStringLiteral(".ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The Name line is the part that varies between a legacy database, a translation and the
    // current database; patternTable feeds describesLegacyDatabase with lines of this form.
    f.write(QStringLiteral("[General]\nDescription=\nDriver=QSQLITE\nEstimatedSize=100000\nName=%1\nVersion=1.0\n")
                .arg(name)
                .toUtf8());
    return true;
}

// A legacy database with results rows whose ids are given (patient = id, measurement 1).
QString makeLegacy(const QString &dir, const QString &name, const QList<int> &ids)
{
    // The result is the stem both files share, or an empty string when either of them could not be
    // made. An empty result must not be used as a path, so most tests check it before going on.
    const QString base = localStorageBase(dir, name);
    if (!writeIni(base, name))
        return QString();
    // Table and rows go into one script. QString::arg replaces both occurrences of %1, so id 3
    // gives a row with id 3 and patient 3, while serial number, time and eye are the same in every
    // row.
    QString sql = legacyResultsTable();
    for (int id : ids)
        sql += QStringLiteral("INSERT INTO results (id, device_serial_number, patient_id, datetime, eye, "
                              "measurement_number, sphere) VALUES (%1, 'L1', %1, '01/01/2020 10:00', 'OD', 1, -0.5);\n")
                   .arg(id);
    return execSql(base + QStringLiteral(".sqlite"), sql) ? base : QString();
}

int resultCount(const QString &file)
{
    return scalar(file, QStringLiteral("SELECT COUNT(*) FROM results")).toInt();
}

// One start of the application: the loader's initialisation, which imports as well.
QString start(const QString &base)
{
    DbController loader(base);
    QSignalSpy finished(&loader, &DbController::finished);
    // A direct connection runs the slot on the calling thread, so whatever it emits during the
    // call is in the spy on the next line. Invoking by name needs the slot to be known to the
    // meta-object system, not to be public.
    QMetaObject::invokeMethod(&loader, "initializeDatabase", Qt::DirectConnection);
    // An empty string is the loader's success, so a missing or repeated signal must give some
    // other text; otherwise a loader that never answered would pass as a good start.
    return finished.count() == 1 ? finished.first().first().toString() : QStringLiteral("no answer");
}

// Files that cannot be deleted, also by root: immutable while the object lives. Empty when the
// file system or the process cannot make them so.
class Immutable
{
public:
    explicit Immutable(const QStringList &files)
        : m_files(files)
    {
        // QProcess::execute waits for the command and returns its exit code, or a negative value
        // when the program cannot be started. A system without chattr therefore ends with ok()
        // false instead of an error.
        m_ok = QProcess::execute(QStringLiteral("chattr"), QStringList{QStringLiteral("+i")} + files) == 0;
        if (m_ok) {
            // chattr succeeds without effect where the attribute is not kept.
            QFile probe(files.first());
            // An immutable file refuses renaming too, so a rename that succeeds shows that the
            // attribute had no effect. QFile::rename also updates the name the object holds, which
            // is why the second call moves the file back from ".moved".
            m_ok = !probe.rename(files.first() + QStringLiteral(".moved"));
            if (!m_ok)
                probe.rename(files.first());
        }
    }
    // Clears the attribute even when the constructor found it without effect. The object has to be
    // destroyed before the folder with the files is removed, so it is declared after the
    // TempPatients that owns them.
    ~Immutable() { QProcess::execute(QStringLiteral("chattr"), QStringList{QStringLiteral("-i")} + m_files); }
    bool ok() const { return m_ok; }

private:
    QStringList m_files;
    bool m_ok = false;
};

} // namespace

// Qt Test runs each private slot as a test and finds its table through the _data suffix. The class
// has no members, so no test depends on another having run before it.
class TstLegacyImport : public QObject
{
    Q_OBJECT

private slots:
    void patternTable_data()
    {
        // A description matches with or without the [General] header and with a version suffix
        // behind Patients_client. The comparison is case sensitive, so "patients_client" is not
        // taken for a legacy database.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("legacy");
        QTest::newRow("v1.0") << "Name=Patients_client\n" << true;
        QTest::newRow("v1.1") << "[General]\nName=Patients_client_v1.1\n" << true;
        QTest::newRow("translation") << "Name=Language\n" << false;
        QTest::newRow("case differs") << "Name=patients_client\n" << false;
    }
    void patternTable()
    {
        QFETCH(QString, ini);
        QFETCH(bool, legacy);
        QCOMPARE(LegacyImport::describesLegacyDatabase(ini), legacy);
    }

    void twoDescriptionFilesWithCollidingIdImport()
    {
        // The current file holds ids 1 and 2 and the legacy one ids 1, 2 and 3, so two rows would
        // collide if the old ids were kept. The import has to hand out new ids, giving 2 + 3 = 5
        // rows.
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        insertResult(t.file(), 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00")); // id 1
        insertResult(t.file(), 2, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:01")); // id 2
        const QString language = localStorageBase(t.databasesDir(), QStringLiteral("Language"));
        QVERIFY(writeIni(language, QStringLiteral("Language")));
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1, 2, 3});
        QVERIFY(!legacy.isEmpty());

        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 5);
        const QList<QVariantList> imported =
            rows(t.file(), QStringLiteral("SELECT id, device_result_id, study_ID, sphere, uploaded FROM results "
                                          "WHERE device_serial_number = 'L1' ORDER BY id"));
        QCOMPARE(imported.size(), 3);
        for (const QVariantList &r : imported) {
            // New ids lie above 2, the highest one present before the import. The old id is not
            // kept as the device's either: device_result_id is 0, and a null study_ID leaves the
            // result without a patient assignment.
            QVERIFY(r.at(0).toInt() > 2);
            QCOMPARE(r.at(1).toInt(), 0);
            QVERIFY(r.at(2).isNull());
            QCOMPARE(r.at(3).toDouble(), -0.5);
            QCOMPARE(r.at(4).toInt(), 0);
        }
        // Both files of the imported database go, while the translation's description stays. With
        // the legacy files gone, the second call has nothing left to do.
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".sqlite")));
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".ini")));
        QVERIFY(QFile::exists(language + QStringLiteral(".ini")));
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::NothingToImport);
    }

    void nothingToImportChangesNothing()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        QVERIFY(writeIni(localStorageBase(t.databasesDir(), QStringLiteral("Language")), QStringLiteral("Language")));
        // The current database's own description also says "Name=Patients_client...".
        const QString own = localStorageBase(t.databasesDir(), QStringLiteral("Patients_client_v2.0"));
        // Guards the test's premise: the description written next belongs to the very file that
        // receives imports. The name pattern alone would match it, so the import must leave its
        // own database out, or it would import that file into itself and delete it.
        QCOMPARE(own + QStringLiteral(".sqlite"), t.file());
        QVERIFY(writeIni(own, QStringLiteral("Patients_client_v2.0")));
        insertResult(t.file(), 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00"));
        const QString before = dump(t.file());

        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::NothingToImport);
        QVERIFY(QFile::exists(t.file()));
        QVERIFY(QFile::exists(own + QStringLiteral(".ini")));
        QCOMPARE(dump(t.file()), before);
    }

    void twoLegacyDatabasesOnePerCall()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString a = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1});
        const QString b = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client_v1.1"), {1, 2});
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        // Exactly one of the two is gone after the first call. Which one goes first is left open,
        // so the test adds up what remains instead of naming a file.
        QCOMPARE(int(QFile::exists(a + ".sqlite")) + int(QFile::exists(b + ".sqlite")), 1);
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QVERIFY(!QFile::exists(a + ".sqlite") && !QFile::exists(b + ".sqlite"));
        // 1 + 2 = 3: both databases hold a row for patient 1 with the same serial number, time and
        // eye, and both rows are kept. The import does not merge equal results of different legacy
        // databases.
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 3);
    }

    void failedImportKeepsBothAsTheyWere()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1, 2});
        // The current results table has no such column, which makes the import fail after the
        // legacy database has been recognised.
        QVERIFY(execSql(legacy + QStringLiteral(".sqlite"),
                        QStringLiteral("ALTER TABLE results ADD COLUMN not_a_column TEXT;")));
        const QString before = dump(t.file());
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Failed);
        // The dump equals the earlier one, so no row of the failed import remains, and the two
        // legacy files stay in place for another attempt.
        QCOMPARE(dump(t.file()), before);
        QVERIFY(QFile::exists(legacy + QStringLiteral(".sqlite")));
        QVERIFY(QFile::exists(legacy + QStringLiteral(".ini")));
    }

    // Legacy files that survive their import (their deletion failed) are never imported again:
    // the import is recorded with its rows.
    void filesThatCannotBeDeletedImportOnce_data()
    {
        // The first row writes the files back after the import and so runs on any system; the
        // second needs a working chattr and is skipped elsewhere.
        QTest::addColumn<bool>("immutable");
        QTest::newRow("files back at the next start") << false;
        QTest::newRow("files that refuse deletion") << true;
    }
    void filesThatCannotBeDeletedImportOnce()
    {
        QFETCH(bool, immutable);
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client_v1.1"), {1, 2, 3});
        QVERIFY(!legacy.isEmpty());
        // The order matters below: copies are matched to files by index, and the recorded name is
        // compared with that of the first entry, the .sqlite file.
        const QStringList files{legacy + QStringLiteral(".sqlite"), legacy + QStringLiteral(".ini")};
        std::unique_ptr<Immutable> locked;
        if (immutable) {
            locked = std::make_unique<Immutable>(files);
            if (!locked->ok())
                QSKIP("files cannot be made undeletable here (chattr +i)");
            // Each call swallows one message, and Qt Test fails the test when an announced message
            // does not come. Two files give two warnings per attempt, so the pair is announced
            // anew before each of the three attempts.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
        }
        // Read before the first start, since a successful import deletes the originals.
        QByteArray copies[2];
        for (int i = 0; i < 2; ++i) {
            QFile f(files.at(i));
            QVERIFY(f.open(QIODevice::ReadOnly));
            copies[i] = f.readAll();
        }

        QCOMPARE(start(t.base()), QString());
        QCOMPARE(resultCount(t.file()), 3);
        if (!immutable) {
            // What a failed deletion leaves behind.
            for (int i = 0; i < 2; ++i) {
                QFile f(files.at(i));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(copies[i]);
            }
        } else {
            QVERIFY(QFile::exists(files.at(0)) && QFile::exists(files.at(1)));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
        }
        QCOMPARE(start(t.base()), QString());
        // Still 3 and not 6: the files are there again, but the record from the first start keeps
        // their rows from being added a second time.
        QCOMPARE(resultCount(t.file()), 3);
        if (immutable) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("imported legacy file cannot be deleted"));
        }
        // The interface's call reports success when there is nothing new to import, and adds no
        // rows.
        QCOMPARE(DbController::updateOldDB(t.base()), true);
        QCOMPARE(resultCount(t.file()), 3);
        // The record holds the file name without its folder.
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT name FROM legacy_imports")).toString(),
                 QFileInfo(files.at(0)).fileName());
        if (!immutable) // the next start deleted them
            QVERIFY(!QFile::exists(files.at(0)) && !QFile::exists(files.at(1)));
    }

    // The record is part of the import's transaction: a failed import leaves none.
    void failedImportRecordsNothing()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1});
        QVERIFY(
            execSql(legacy + QStringLiteral(".sqlite"), QStringLiteral("ALTER TABLE results ADD COLUMN odd TEXT;")));
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Failed);
        // Not even the table is there: a new database comes without it, and the failed import
        // leaves none behind.
        QVERIFY(!objects(t.file(), QStringLiteral("table")).contains(QStringLiteral("legacy_imports")));
        // With the extra column gone the same file imports, so the failure has not marked it as
        // done. This statement needs a SQLite that can drop columns.
        QVERIFY(execSql(legacy + QStringLiteral(".sqlite"), QStringLiteral("ALTER TABLE results DROP COLUMN odd;")));
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QCOMPARE(resultCount(t.file()), 1);
    }

    // The interface's import and the loader's run one after the other: never on a file still
    // being migrated, never twice.
    void interfaceImportWaitsForTheLoader()
    {
        // The intermediate fixture is still one script behind, so the loader has to back up and
        // migrate before it can import.
        TempPatients t;
        QVERIFY(execSql(t.file(), intermediateFixture(false)));
        {
            // A file large enough for its backup and migration to take a while.
            DbConnection conn(t.file(), QStringLiteral("fixture"));
            // One transaction for all the inserts; a commit per row would make the fixture very
            // slow. The enclosing block closes the connection before the loader opens the file.
            QVERIFY(conn.open() && conn.begin());
            QSqlQuery q(conn.db());
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO results (device_serial_number, patient_id, datetime, eye) "
                                             "VALUES ('K7', ?, '01/01/2024 09:00', ?)")));
            // 60000 rows with 200 characters each make about 12 million characters of text.
            // Patient ids run from 2 to 60001, so no two of these rows are the same result.
            for (int i = 0; i < 60000; ++i) {
                q.bindValue(0, 2 + i);
                q.bindValue(1, QString(200, QLatin1Char('x')));
                QVERIFY(q.exec());
            }
            QVERIFY(conn.commit());
        }
        const int before = resultCount(t.file());
        QVERIFY(!makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1, 2}).isEmpty());

        // The loader as the controller runs it: on a thread of its own, deleted as it ends.
        auto *loader = new DbController(t.base());
        QThread thread;
        // Moved before the thread starts, so that started() is delivered to the loader on its own
        // thread. An object with a parent could not be moved, hence the loader has none and is
        // deleted when the thread finishes.
        loader->moveToThread(&thread);
        QSignalSpy finished(loader, &DbController::finished);
        QObject::connect(&thread, SIGNAL(started()), loader, SLOT(initializeDatabase()));
        QObject::connect(&thread, &QThread::finished, loader, &QObject::deleteLater);
        thread.start();
        // Gives the loader a head start, so that the call from this thread is likely to fall into
        // the backup or the migration.
        QTest::qWait(20);
        QVERIFY(DbController::updateOldDB(t.base()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        const QString status = finished.first().first().toString();
        thread.quit();
        thread.wait();
        QCOMPARE(status, QString());
        // Two imports were asked for and the legacy file has two rows: before + 4 would mean that
        // both had taken it.
        QCOMPARE(resultCount(t.file()), before + 2);
        // Imported after the migration: no device result id, which 002 would have made of the local one.
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results WHERE device_serial_number = 'L1' "
                                                 "AND device_result_id = 0"))
                     .toInt(),
                 2);
    }

    // An imported row has no device result id: when the device still holds the result, the
    // copy takes the row over instead of storing the result a second time.
    void deviceRecordTakesTheImportedRowOver()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        QVERIFY(!makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {4, 5}).isEmpty());
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QCOMPARE(resultCount(t.file()), 2);

        auto record = [](int id, int patient, const char *datetime) {
            return QJsonObject{{"id", id},
                               {"patient_id", patient},
                               {"eye", "OD"},
                               {"measurement_number", 1},
                               {"datetime", datetime},
                               {"sphere", -0.5},
                               {"temporal_rxs_count", 80},
                               {"temporal_ker_count", 170}};
        };
        // Only the first record finds its imported row, although its time has seconds and the
        // row's has none. The other two differ in patient or day and become new rows: 2 imported +
        // 3 received - 1 taken over = 4.
        const QJsonArray records{record(31, 4, "01/01/2020 10:00:00"), // imported patient 4, with seconds
                                 record(32, 6, "01/01/2020 10:00"),    // a result the import never had
                                 record(33, 5, "02/01/2020 10:00")};   // patient 5, another day
        QCOMPARE(RecordStore::save(t.base(), QJsonObject{{"database", records}}, QStringLiteral("L1"), 1), QString());
        QCOMPARE(resultCount(t.file()), 4);
        // In id order: patient 4's imported row now carries device id 31 and the expected counts,
        // patient 5's is untouched with 0 and nulls (shown as -1), and records 32 and 33 follow as
        // new rows.
        QCOMPARE(rows(t.file(), QStringLiteral("SELECT patient_id, device_result_id, COALESCE(expected_abe_count, -1), "
                                               "COALESCE(expected_ker_count, -1) FROM results ORDER BY id")),
                 (QList<QVariantList>{{4, 31, 80, 170}, {5, 0, -1, -1}, {6, 32, 80, 170}, {5, 33, 80, 170}}));
        QCOMPARE(SyncQueries::getLastIds(t.base(), QStringLiteral("L1"), 1).lastResultId, 33);
        // Stored again (a re-sent packet): nothing new.
        QCOMPARE(RecordStore::save(t.base(), QJsonObject{{"database", records}}, QStringLiteral("L1"), 1), QString());
        QCOMPARE(resultCount(t.file()), 4);
    }

    void initialisationImportsUntilCommitted()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {4});
        // The database is current already, so the loader has no migration to do and still imports.
        // By the time it reports success the row is stored and the description file is gone.
        DbController loader(t.base());
        QSignalSpy finished(&loader, &DbController::finished);
        QVERIFY(QMetaObject::invokeMethod(&loader, "initializeDatabase", Qt::DirectConnection));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), QString());
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 1);
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".ini")));
    }
};

// Creates an application object without a GUI, which the event loop behind qWait needs. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstLegacyImport)
#include "tst_legacyimport.moc"
