/*
 * Builds temporary patient databases, fills them with results and frames, and checks what
 * DbController and SyncQueries read back: the results still lacking frames, the last ids and dates
 * of a device series, and which deleted patients would be copied again. Most tests start from
 * freshDatabase() and add rows through addResult or the shared support functions, then query
 * through the database's base path. Serial number and reset index together mark a series, and
 * several tests add rows of another series to see that these stay out of the answer. The last test
 * asks the same questions with no database present.
 */
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "SyncQueries.h"

#include <memory>

using namespace dbtest;

namespace {

// One result with the given expected counts, stored frames and upload flag.
qint64 addResult(const QString &file, int patientId, const QString &eye, int measurementNumber, int deviceResultId,
                 const QVariant &expectedAbe, const QVariant &expectedKer, int storedAbe, int storedKer,
                 int uploaded = 0)
{
    // Each call opens a connection of its own. A connection or insert that fails returns -1, which
    // is why several callers check for an id above 0.
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO results (device_serial_number, reset_index, patient_id, eye, "
                             "measurement_number, device_result_id, expected_abe_count, expected_ker_count, uploaded) "
                             "VALUES ('K100', 1, ?, ?, ?, ?, ?, ?, ?)"));
    // The values are bound by position, so this list has to follow the order of the question
    // marks. Serial number K100 and reset index 1 are fixed in the statement; tests that need
    // another series update the rows afterwards. An invalid QVariant is stored as NULL, meaning no
    // count was announced.
    for (const QVariant &v :
         QVariantList{patientId, eye, measurementNumber, deviceResultId, expectedAbe, expectedKer, uploaded})
        q.addBindValue(v);
    if (!q.exec())
        return -1;
    const qint64 id = q.lastInsertId().toLongLong();
    // Stored frames are numbered from 0 and linked to the result by its row id; the checks depend
    // on how many there are, not on their content.
    for (int i = 0; i < storedAbe; ++i)
        QSqlQuery(conn.db()).exec(
            QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, %2)").arg(id).arg(i));
    for (int i = 0; i < storedKer; ++i)
        QSqlQuery(conn.db()).exec(
            QStringLiteral("INSERT INTO keratometry_db (results_id, nframe) VALUES (%1, %2)").arg(id).arg(i));
    return id;
}

std::unique_ptr<TempPatients> freshDatabase()
{
    // A non-empty status from the initializer means failure and gives a null pointer, so callers
    // must verify the pointer before using it.
    auto t = std::make_unique<TempPatients>();
    if (!DatabaseInitializer::run(t->base()).status.isEmpty())
        return nullptr;
    return t;
}

} // namespace

class TstSyncQueries : public QObject
{
    Q_OBJECT

private slots:
    void pendingEntries_data()
    {
        QTest::addColumn<QVariant>("expectedAbe");
        QTest::addColumn<QVariant>("expectedKer");
        QTest::addColumn<int>("storedAbe");
        QTest::addColumn<int>("storedKer");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("effectiveAbe");
        QTest::addColumn<int>("effectiveKer");
        // With no counts announced and no frames stored, the result is taken to need 80
        // aberrometry and 170 keratometry frames.
        QTest::newRow("nothing announced or stored") << QVariant() << QVariant() << 0 << 0 << true << 80 << 170;
        // Once some aberrometry is stored without an announced count, the expected number becomes
        // 0 and the 12 frames are accepted as they are. The result is still pending because of its
        // keratometry.
        QTest::newRow("some aberrometry, no keratometry") << QVariant() << QVariant() << 12 << 0 << true << 0 << 170;
        // An announced 0 with nothing stored is treated like no announcement: 170 keratometry
        // frames are expected, so the result stays pending despite its full aberrometry.
        QTest::newRow("keratometry announced 0, none stored")
            << QVariant(80) << QVariant(0) << 80 << 0 << true << 80 << 170;
        QTest::newRow("complete") << QVariant(80) << QVariant(25) << 80 << 25 << false << 80 << 25;
        QTest::newRow("half the aberrometry") << QVariant(80) << QVariant(25) << 40 << 25 << true << 80 << 25;
    }
    void pendingEntries()
    {
        QFETCH(QVariant, expectedAbe);
        QFETCH(QVariant, expectedKer);
        QFETCH(int, storedAbe);
        QFETCH(int, storedKer);
        QFETCH(bool, pending);
        QFETCH(int, effectiveAbe);
        QFETCH(int, effectiveKer);
        auto t = freshDatabase();
        QVERIFY(t);
        // The eye is stored with blanks around it, and the entry below must give it back trimmed
        // as "OD".
        const qint64 id = addResult(t->file(), 3, " OD ", 2, 9, expectedAbe, expectedKer, storedAbe, storedKer);
        // An uploaded result is never pending, whatever its frames.
        addResult(t->file(), 3, "OS", 2, 10, QVariant(), QVariant(), 0, 0, 1);
        const QList<PendingFrameEntry> entries = DbController::pendingFrameEntries(t->base(), "K100", 1);
        QCOMPARE(entries.size(), pending ? 1 : 0);
        // The count the log shows between connections agrees with what the copy fetches.
        QCOMPARE(SyncQueries::resultsLackingFrames(t->base()), pending ? 1 : 0);
        // With no entry there is nothing more to compare, and first() must not be called on an
        // empty list.
        if (!pending)
            return;
        const PendingFrameEntry &e = entries.first();
        QCOMPARE(e.resultsId, int(id));
        QCOMPARE(e.patientId, 3);
        QCOMPARE(e.eye, QStringLiteral("OD"));
        QCOMPARE(e.measurementNumber, 2);
        QCOMPARE(e.expectedAbe, effectiveAbe);
        QCOMPARE(e.expectedKer, effectiveKer);
        QCOMPARE(e.storedAbe, storedAbe);
        QCOMPARE(e.storedKer, storedKer);
    }

    void pendingOrder()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        // The rows go in backwards, so ids 1 to 5 have to come out as 5 to 1 and insertion order
        // cannot pass. Patient 1 comes before patient 2, OD before OS, measurement 1 before 2, and
        // device result 1 before 2 where the rest is equal.
        addResult(t->file(), 2, "OD", 1, 5, {}, {}, 0, 0);
        addResult(t->file(), 1, "OS", 1, 4, {}, {}, 0, 0);
        addResult(t->file(), 1, "OD", 2, 3, {}, {}, 0, 0);
        addResult(t->file(), 1, "OD", 1, 2, {}, {}, 0, 0);
        addResult(t->file(), 1, "OD", 1, 1, {}, {}, 0, 0);
        QList<int> order;
        for (const PendingFrameEntry &e : DbController::pendingFrameEntries(t->base(), "K100", 1))
            order << e.resultsId;
        QCOMPARE(order, (QList<int>{5, 4, 3, 2, 1}));
        // Another reset index of the same device is another series and has no pending entries.
        QVERIFY(DbController::pendingFrameEntries(t->base(), "K100", 2).isEmpty());
    }

    void bookkeeping()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        // A fresh database has no results, and both last ids read 0.
        const LastIds none = DbController::getLastIds(t->base(), "K100", 1);
        QCOMPARE(none.lastPatientId, 0);
        QCOMPARE(none.lastResultId, 0);
        // The dates are chosen so that text order misleads: "30/12/2023" is the largest text but
        // the oldest date. The row of 07:59:59 is added after the one of 08:00, so taking the last
        // row would be wrong too.
        insertResult(t->file(), 4, "K100", 1, "30/12/2023 18:00");
        insertResult(t->file(), 4, "K100", 1, "02/01/2024 08:00");
        insertResult(t->file(), 4, "K100", 1, "02/01/2024 07:59:59");
        insertResult(t->file(), 2, "K100", 1, "05/05/2025 10:00");
        // The same device with reset index 3 must not count towards the series with index 1; it is
        // what getConnectedResetIndex finds further down.
        insertResult(t->file(), 9, "K100", 3, "05/05/2025 10:00");
        // The device ids become 10 to 50, distinct from the row ids. In the series with index 1
        // the highest is 40, and 50 belongs to index 3.
        QVERIFY(execSql(t->file(), QStringLiteral("UPDATE results SET device_result_id = id * 10;")));
        const LastIds ids = DbController::getLastIds(t->base(), "K100", 1);
        // The last patient is the highest patient id of the series, 4, although the highest
        // result, 40, belongs to patient 2. The two values are found independently.
        QCOMPARE(ids.lastPatientId, 4);
        QCOMPARE(ids.lastResultId, 40);
        QCOMPARE(DbController::countPatientMeasurements(t->base(), 4, "K100", 1), 3);
        QCOMPARE(DbController::countPatientMeasurements(t->base(), 4, "K100", 2), 0);
        QCOMPARE(DbController::getLastMeasurementDateTime(t->base(), 4, "K100", 1), QStringLiteral("02/01/2024 08:00"));
        QCOMPARE(DbController::getLastMeasurementDateTime(t->base(), 7, "K100", 1), QString());
        QCOMPARE(DbController::getConnectedResetIndex(t->base(), "K100"), 3);
        QCOMPARE(DbController::getConnectedResetIndex(t->base(), ""), 0);
        QCOMPARE(DbController::getConnectedResetIndex(t->base(), "K555"), 0);
    }

    // The copy takes the records after the newest one kept: of the patients deleted, those with a
    // record newer than every kept record of the series come back. Patients 1..3 hold records
    // 1-2, 3-4 and 5-6 of K100, reset index 1; patient 9 of reset index 2 holds record 50.
    void patientsCopiedAgain_data()
    {
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QList<int>>("back");
        // With patient 3 gone the newest kept record is 4, so records 5 and 6 would be copied
        // again.
        QTest::newRow("the newest") << QList<int>{3} << QList<int>{3};
        QTest::newRow("the oldest") << QList<int>{1} << QList<int>{};
        QTest::newRow("the middle one") << QList<int>{2} << QList<int>{};
        QTest::newRow("the two newest") << QList<int>{2, 3} << QList<int>{2, 3};
        // The newest kept record is 4, from patient 2. Patient 3 has newer ones and returns;
        // patient 1, with records 1 and 2, does not.
        QTest::newRow("oldest and newest") << QList<int>{1, 3} << QList<int>{3};
        // With no record kept, all three patients return. They are listed by rising id although
        // they were given as 3, 1, 2.
        QTest::newRow("all of them") << QList<int>{3, 1, 2} << QList<int>{1, 2, 3};
        QTest::newRow("a patient without records") << QList<int>{7} << QList<int>{};
        QTest::newRow("none") << QList<int>{} << QList<int>{};
    }

    void patientsCopiedAgain()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QList<int>, back);
        auto t = freshDatabase();
        QVERIFY(t);
        // The device result id is 2 * patient - 1 + k, so patient 2 gets 3 for OD and 4 for OS.
        for (int patient = 1; patient <= 3; ++patient)
            for (int k = 0; k < 2; ++k)
                QVERIFY(addResult(t->file(), patient, k ? "OS" : "OD", 1, 2 * patient - 1 + k, 0, 0, 0, 0) > 0);
        // Record 50 is newer than the rest. If it counted as kept in the series with index 1, no
        // patient would return, so the cases also check that the series are kept apart.
        QVERIFY(addResult(t->file(), 9, "OD", 1, 50, 0, 0, 0, 0) > 0);
        QVERIFY(execSql(t->file(), QStringLiteral("UPDATE results SET reset_index = 2 WHERE patient_id = 9;")));
        // No row is removed here: the function is asked while the patients' records are still
        // stored and works out what their deletion would bring back.
        QCOMPARE(DbController::patientsCopiedAgain(t->base(), "K100", 1, deleted), back);
        QCOMPARE(DbController::patientsCopiedAgain(t->base(), "K200", 1, deleted), QList<int>{});
    }

    // The results lacking frames are counted over every device series, uploaded ones left out.
    void lackingFramesOfEveryDevice()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        QCOMPARE(SyncQueries::resultsLackingFrames(t->base()), 0);
        // Of these four results the first has half its aberrometry, the second is complete, the
        // third has no frames, and the fourth has none either but is uploaded. The first and third
        // make the expected 2.
        QVERIFY(addResult(t->file(), 1, "OD", 1, 1, 80, 25, 40, 25) > 0);
        QVERIFY(addResult(t->file(), 1, "OS", 1, 2, 80, 25, 80, 25) > 0);
        QVERIFY(addResult(t->file(), 2, "OD", 1, 3, QVariant(), QVariant(), 0, 0) > 0);
        QVERIFY(addResult(t->file(), 2, "OS", 1, 4, QVariant(), QVariant(), 0, 0, 1) > 0);
        // Patient 2 moves to another device and reset index, so a count limited to one series
        // would give 1.
        QVERIFY(execSql(t->file(), QStringLiteral("UPDATE results SET device_serial_number = 'N200', reset_index = 4 "
                                                  "WHERE patient_id = 2;")));
        QCOMPARE(SyncQueries::resultsLackingFrames(t->base()), 2);
    }

    void failureValuesWithoutDatabase()
    {
        {
            // Counted from a file that is not there: none, and no file made.
            TempPatients none(false);
            // Opening a missing SQLite file for writing would create it, so the next check makes
            // sure that counting left nothing behind.
            QCOMPARE(SyncQueries::resultsLackingFrames(none.base()), 0);
            QVERIFY(!QFile::exists(DbController::patientDatabaseFile(none.base())));
        }
        QVERIFY(DbController::patientsCopiedAgain(TempPatients(false).base(), "K100", 1, {1}).isEmpty());
        TempPatients t(false);
        // Without a database the functions return the same values as for an empty series: 0, an
        // empty text or an empty list. A caller cannot tell the two apart from the result.
        QCOMPARE(DbController::getLastIds(t.base(), "K100", 1).lastResultId, 0);
        QCOMPARE(DbController::countPatientMeasurements(t.base(), 1, "K100", 1), 0);
        QCOMPARE(DbController::getLastMeasurementDateTime(t.base(), 1, "K100", 1), QString());
        QCOMPARE(DbController::getConnectedResetIndex(t.base(), "K100"), 0);
        QVERIFY(DbController::pendingFrameEntries(t.base(), "K100", 1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstSyncQueries)
#include "tst_syncqueries.moc"
