/*
 * Runs the operations that add, assign, delete and empty patient data on temporary databases, then
 * reads the outcome back with plain SQL. Tests that need a ready schema start from
 * freshDatabase(), hand its base folder to DbController and compare rows through scalar(),
 * enciphering a study ID with enc() where SQL has to match the stored form. ID succession, date
 * reading and the dash for blank values are checked without a database. The last tests cover
 * secure deletion, waiting for another writer, and two threads adding patients at once.
 */
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "StoredDateTime.h"
#include "Timing.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <memory>

using namespace dbtest;

namespace {

// Null means the schema could not be set up, since run() reports success by an empty status.
// Callers check the pointer before using it.
std::unique_ptr<TempPatients> freshDatabase()
{
    auto t = std::make_unique<TempPatients>();
    if (!DatabaseInitializer::run(t->base()).status.isEmpty())
        return nullptr;
    return t;
}

QString lastDatetime(const QString &file, const QString &plainId)
{
    return scalar(file, QStringLiteral("SELECT last_datetime FROM patients WHERE study_ID = ?"), {enc(plainId)})
        .toString();
}

} // namespace

class TstPatientOperations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, a failed one included, so the shortened timing of
    // guiDeleteWaitsOutAWriteLock does not carry over when a check there returns early.
    void cleanup() { Timing::setScale(1.0); }

    // The last character steps up; at the end of its range it wraps and carries to the left. In
    // ab9 the 9 becomes 0 and b becomes c. Digits, small letters and capitals each wrap within
    // their own kind.
    void nextStudyId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << ""
                               << "a";
        QTest::newRow("00001") << "00001"
                               << "00002";
        QTest::newRow("00009") << "00009"
                               << "00010";
        QTest::newRow("00099") << "00099"
                               << "00100";
        // The carry runs out on the left: five nines become five zeros and an "a" goes in front,
        // so the ID grows to six characters.
        QTest::newRow("99999") << "99999"
                               << "a00000";
        QTest::newRow("0000z") << "0000z"
                               << "0001a";
        QTest::newRow("Az") << "Az"
                            << "Ba";
        QTest::newRow("ZZ") << "ZZ"
                            << "aAA";
        QTest::newRow("zz") << "zz"
                            << "aaa";
        QTest::newRow("ab9") << "ab9"
                             << "ac0";
        QTest::newRow("9") << "9"
                           << "a0";
        QTest::newRow("John") << "John"
                              << "Joho";
        QTest::newRow("AB-12") << "AB-12"
                               << "AB-13";
        QTest::newRow("dash") << "-"
                              << ".";
    }
    void nextStudyId()
    {
        QFETCH(QString, id);
        QFETCH(QString, next);
        QCOMPARE(DbController::nextStudyId(id), next);
    }

    void chronologicalKey_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        QTest::newRow("across years") << "31/12/2023 10:00"
                                      << "02/01/2024 09:00";
        QTest::newRow("across months") << "30/01/2024 10:00"
                                       << "01/02/2024 10:00";
        QTest::newRow("time") << "01/02/2024 09:59"
                              << "01/02/2024 10:00";
        // A time without seconds counts as earlier than the same minute with 30 seconds, so the
        // two stored shapes can be compared with each other.
        QTest::newRow("with seconds") << "01/02/2024 10:00"
                                      << "01/02/2024 10:00:30";
        QTest::newRow("mixed lengths") << "01/02/2024 10:00:59"
                                       << "01/02/2024 10:01";
    }
    void chronologicalKey()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        QVERIFY(StoredDateTime::isLater(later, earlier));
        QVERIFY(!StoredDateTime::isLater(earlier, later));
    }

    // The device's own shapes are read without the format parser: they must give what it gives,
    // a moment or none, for the shapes, near misses and times the local clock skips.
    void storedDateTimeReadsAsTheParser_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        // After four readable texts come dates that do not exist, times out of range, missing or
        // extra characters, wrong separators and digits of another script. In Berlin 02:30 is
        // skipped on 29/03/2026 and comes twice on 25/10/2026; in UTC both are ordinary times.
        const QStringList texts{
            "29/12/2026 14:05",    "29/12/2026 14:05:59", "2026-12-29 14:05:59", "29/02/2024 00:00",
            "29/02/2025 10:00",    "31/04/2026 10:00",    "00/01/2026 10:00",    "01/13/2026 10:00",
            "01/01/0000 10:00",    "01/01/2026 24:00",    "01/01/2026 23:60",    "01/01/2026 23:59:60",
            "1/01/2026 10:00",     "01/01/2026 10:0",     "01/01/2026  10:00",   " 01/01/2026 10:00",
            "01/01/2026 10:00 ",   "01-01-2026 10:00",    "2026/12/29 14:05:59", "2026-12-29 14:05",
            "2026-12-29T14:05:59", "+1/01/2026 10:00",    "01/01/2026 10:00:5x", "",
            "29/03/2026 02:30",    "29/03/2026 03:30",    "25/10/2026 02:30",    "١٢/01/2026 10:00"};
        for (const char *zone : {"UTC", "Europe/Berlin"})
            for (const QString &text : texts)
                QTest::newRow(qPrintable(QStringLiteral("%1 [%2]").arg(QLatin1String(zone), text)))
                    << QString::fromLatin1(zone) << text;
    }
    void storedDateTimeReadsAsTheParser()
    {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        const QByteArray before = qgetenv("TZ");
        // qgetenv gives an empty value both for an unset variable and for one set to nothing. This
        // flag keeps them apart, so that the restore can unset TZ again.
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone.toLatin1());
        QDateTime parsed;
        // The first format that fits wins. A text that fits none leaves parsed invalid, and "no
        // moment" is then the expected answer.
        for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
            parsed = QDateTime::fromString(text, QLatin1String(format));
            if (parsed.isValid())
                break;
        }
        const QDateTime read = StoredDateTime::read(text);
        // Restored before the first QCOMPARE, because a failing one returns from the function and
        // would leave the zone set for later tests.
        if (had)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        QCOMPARE(read.isValid(), parsed.isValid());
        if (parsed.isValid())
            QCOMPARE(read, parsed);
    }

    // Empty text, a missing key and a row number beyond the list all end in the dash, so a caller
    // needs no bounds check. Other values come back as text.
    void valueOrDash()
    {
        const QVariantList list{QVariantMap{{"OD", ""}, {"OS", -1.25}, {"Bino", "20/20"}}};
        QCOMPARE(DbController::valueOrDash(list, 0, "OD"), QStringLiteral("-"));
        QCOMPARE(DbController::valueOrDash(list, 0, "missing"), QStringLiteral("-"));
        QCOMPARE(DbController::valueOrDash(list, 0, "OS"), QStringLiteral("-1.25"));
        QCOMPARE(DbController::valueOrDash(list, 0, "Bino"), QStringLiteral("20/20"));
        QCOMPARE(DbController::valueOrDash(list, 3, "OD"), QStringLiteral("-"));
    }

    void generatedStudyIds()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const QString base = t->base();
        QCOMPARE(DbController::addPatient(base), QStringLiteral("00001"));
        QCOMPARE(DbController::addPatient(base), QStringLiteral("00002"));
        // A typed ID is used as typed; taken IDs are refused and skipped by the search.
        QCOMPARE(DbController::createPatient(base, QStringLiteral("00004")), QStringLiteral("00004"));
        QCOMPARE(DbController::createPatient(base, QStringLiteral("00003")), QStringLiteral("00003"));
        QCOMPARE(DbController::createPatient(base, QStringLiteral("00003")), QString());
        // 00003 and 00004 are both taken by now, so the next free ID is 00005.
        QCOMPARE(DbController::addPatient(base), QStringLiteral("00005"));
        QCOMPARE(DbController::createPatient(base, QString()), QStringLiteral("00006"));
        QCOMPARE(DbController::createPatient(base, QStringLiteral("ab9")), QStringLiteral("ab9"));
        // The typed ab9 sets the pattern for the next generated ID.
        QCOMPARE(DbController::addPatient(base), QStringLiteral("ac0"));
        // Stored enciphered, with the table's defaults.
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT patient_name FROM patients WHERE study_ID = ?"),
                        {enc(QStringLiteral("ac0"))})
                     .toString(),
                 QStringLiteral("-"));
        // 00001 to 00006, ab9 and ac0 make eight rows; the refused second 00003 added none.
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM patients")).toInt(), 8);
    }

    // With no folder there is no database to open. Each operation answers with its own failure
    // value, an empty ID or false, and must not create the folder on the way.
    void failureValuesWithoutDatabase()
    {
        TempPatients t(false); // no "Databases" folder
        QCOMPARE(DbController::addPatient(t.base()), QString());
        QCOMPARE(DbController::createPatient(t.base(), QString()), QString());
        QCOMPARE(DbController::createPatient(t.base(), QStringLiteral("X")), QString());
        QVERIFY(!DbController::assignResultToPatient(t.base(), QStringLiteral("X"), 1, QStringLiteral("K1"), 1));
        QVERIFY(!DbController::dbDeletePatient(t.base(), QStringLiteral("X")));
        QVERIFY(!DbController::dbDeleteRecord(t.base(), 1, QStringLiteral("K1"), 1));
        QVERIFY(!DbController::dbRestore(t.base()));
        QVERIFY(!QDir(t.databasesDir()).exists());
    }

    // The file opens but has no patients table, so looking up an ID fails as a query. A failed
    // lookup taken for "ID in use" would make the search try one ID after another without end.
    void unreadablePatientsTableEndsTheSearch()
    {
        TempPatients t;
        QVERIFY(execSql(t.file(), QStringLiteral("CREATE TABLE unrelated (x);")));
        QCOMPARE(DbController::addPatient(t.base()), QString());
        QCOMPARE(DbController::createPatient(t.base(), QString()), QString());
    }

    // A series is named by patient number, device serial number and reset index together;
    // assigning it also refreshes last_datetime of the patient who gains it and the one who loses
    // it.
    void assignMovesWholeSeries()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const QString f = t->file();
        insertResult(f, 1, QStringLiteral("K1"), 1, QStringLiteral("31/12/2023 10:00"), QStringLiteral("OD"));
        insertResult(f, 1, QStringLiteral("K1"), 1, QStringLiteral("02/01/2024 09:00"), QStringLiteral("OS"));
        // Same device and index but another patient number, with a later date: matching the series
        // too loosely would show in the counts and dates below.
        insertResult(f, 2, QStringLiteral("K1"), 1, QStringLiteral("05/05/2025 09:00"));

        // A study ID no patient has yet creates that patient.
        QVERIFY(DbController::assignResultToPatient(t->base(), QStringLiteral("A"), 1, QStringLiteral("K1"), 1));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID = ?"), {enc("A")}).toInt(), 2);
        // Chronological, not the text maximum ("31/12/2023" sorts after "02/01/2024" as text).
        QCOMPARE(lastDatetime(f, QStringLiteral("A")), QStringLiteral("02/01/2024 09:00"));

        // Both rows move from A to B. A stays as a patient without results, so its date falls back
        // to the dash and two patients remain.
        QVERIFY(DbController::assignResultToPatient(t->base(), QStringLiteral("B"), 1, QStringLiteral("K1"), 1));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID = ?"), {enc("B")}).toInt(), 2);
        QCOMPARE(lastDatetime(f, QStringLiteral("A")), QStringLiteral("-"));
        QCOMPARE(lastDatetime(f, QStringLiteral("B")), QStringLiteral("02/01/2024 09:00"));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM patients")).toInt(), 2);
        QVERIFY(scalar(f, QStringLiteral("SELECT study_ID FROM results WHERE patient_id = 2")).isNull());
    }

    void deletes()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const QString f = t->file();
        const qint64 r1 =
            insertResult(f, 1, QStringLiteral("K1"), 1, QStringLiteral("01/12/2025 10:00:00"), "OD", enc("P"));
        insertResult(f, 1, QStringLiteral("K1"), 1, QStringLiteral("01/12/2025 10:01"), "OS", enc("P"));
        insertResult(f, 2, QStringLiteral("K1"), 1, QStringLiteral("31/01/2024 10:00"), "OD", enc("P"));
        QVERIFY(DbController::createPatient(t->base(), QStringLiteral("P")) == QStringLiteral("P"));
        QVERIFY(execSql(f, QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, 1), (%1, 2);\n"
                                          "INSERT INTO keratometry_db (results_id, nframe) VALUES (%1, 1);")
                               .arg(r1)));

        // A series goes with its frames; the patient's date falls back to its remaining result.
        QVERIFY(DbController::dbDeleteRecord(t->base(), 1, QStringLiteral("K1"), 1));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 1);
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM aberrometry_db")).toInt(), 0);
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM keratometry_db")).toInt(), 0);
        QCOMPARE(lastDatetime(f, QStringLiteral("P")), QStringLiteral("31/01/2024 10:00"));
        QVERIFY(DbController::dbDeleteRecord(t->base(), 7, QStringLiteral("none"), 1)); // nothing to delete

        // Deleting the patient keeps its results, unassigned.
        QVERIFY(DbController::dbDeletePatient(t->base(), QStringLiteral("P")));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM patients")).toInt(), 0);
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID IS NULL")).toInt(), 1);

        // Emptying restarts the numbering of results.
        DbController::addPatient(t->base());
        // The patient added just before gives this call a row to remove, as P is already gone; one
        // unassigned result is left too.
        QVERIFY(DbController::dbRestore(t->base()));
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 0);
        QCOMPARE(scalar(f, QStringLiteral("SELECT COUNT(*) FROM patients")).toInt(), 0);
        QCOMPARE(insertResult(f, 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00")), 1);
    }

    // Deleted patients leave no enciphered bytes in free pages: every kind of connection asks for
    // it, whatever the SQLite build's default.
    void connectionsDeleteSecurely_data()
    {
        QTest::addColumn<int>("options");
        QTest::newRow("plain") << int(DbConnection::NoOptions);
        QTest::newRow("bulk pragmas and foreign keys") << int(DbConnection::BulkPragmas | DbConnection::ForeignKeys);
        QTest::newRow("read-only") << int(DbConnection::ReadOnly);
        QTest::newRow("shared read") << int(DbConnection::SharedRead);
    }

    void connectionsDeleteSecurely()
    {
        QFETCH(int, options);
        auto t = freshDatabase();
        QVERIFY(t);
        DbConnection conn(t->file(), QStringLiteral("secureDelete"), options);
        QVERIFY(conn.open());
        QSqlQuery q(conn.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA secure_delete")) && q.next());
        // SQLite answers 0 for off, 1 for on and 2 for its fast mode, which can leave deleted
        // content in free pages. The exact 1 rules out both others.
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void guiDeleteWaitsOutAWriteLock()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        insertResult(t->file(), 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00"));
        Timing::setScale(0.25); // lock 500 ms, busy timeout 1250 ms
        const int lockMs = Timing::scaled(2000);
        QSemaphore locked;
        QScopedPointer<QThread> writer(QThread::create([&] {
            DbConnection conn(t->file(), QStringLiteral("lockHolder"));
            if (!conn.open() || !conn.begin())
                return;
            // The update makes sure that the transaction holds the write lock; only then is the
            // semaphore released and the delete allowed to start.
            conn.exec(QStringLiteral("UPDATE results SET pdf_counter = 1"));
            locked.release();
            QThread::msleep(static_cast<unsigned long>(lockMs));
            conn.commit();
        }));
        writer->start();
        // If the writer cannot open or begin, it returns without releasing, and the test stops
        // here instead of passing with no lock in the way.
        QVERIFY(locked.tryAcquire(1, 5000));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(DbController::dbDeleteRecord(t->base(), 1, QStringLiteral("K1"), 1));
        // The clock starts a little after the lock was taken, so only half of its 500 ms is asked
        // for: 250 ms show that the delete waited.
        QVERIFY(clock.elapsed() >= lockMs / 2);
        QVERIFY(writer->wait(5000));
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 0);
    }

    void sameOperationOnTwoThreads()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        constexpr int perThread = 15;
        // Each thread fills its own list, and both are read only after the waits, so no lock is
        // needed.
        QStringList a, b;
        auto adder = [&](QStringList *ids) {
            // ids is copied because it is a parameter of adder, gone by the time the thread runs;
            // the rest is captured by reference and outlives the thread's work.
            return QThread::create([&, ids] {
                for (int i = 0; i < perThread; ++i)
                    *ids << DbController::addPatient(t->base());
            });
        };
        QScopedPointer<QThread> ta(adder(&a)), tb(adder(&b));
        ta->start();
        tb->start();
        QVERIFY(ta->wait(20000));
        QVERIFY(tb->wait(20000));
        QSet<QString> all;
        for (const QString &id : a + b) {
            QVERIFY(!id.isEmpty());
            all.insert(id);
        }
        QCOMPARE(all.size(), 2 * perThread);
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM patients")).toInt(), 2 * perThread);
        // Qt lists connections by name for the whole process, and each may be used only in the
        // thread that made it. One left behind would get in the way of a later thread using that
        // name.
        QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("patientDB_add")));
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPatientOperations)
#include "tst_patientoperations.moc"
