/*
 * Follows an upload from SQLite rows to JSON and back. Fixture helpers insert results, patients
 * and frames, the reader turns complete results not yet uploaded into one batch, and the marker
 * sets uploaded and deletes the frames that batch had read. The helpers open connections of their
 * own, so rows reach the code under test through the database file. A batch keeps its ids and
 * framesRead together because marking needs both from the same read. Tests that compare ids rely
 * on a new database numbering its results from 1 in insertion order.
 */
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "SyncQueries.h"
#include "Timing.h"
#include "UploadMarker.h"
#include "UploadPayload.h"
#include "UploadReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace dbtest;

namespace {

// Returns null when the initializer reports a status text, so callers check the pointer before
// they use it.
std::unique_ptr<TempPatients> freshDatabase()
{
    auto t = std::make_unique<TempPatients>();
    if (!DatabaseInitializer::run(t->base()).status.isEmpty())
        return nullptr;
    return t;
}

// Adds one result with storedAbe aberrometry frames and one keratometry frame. Returns its row id,
// or -1 when the result row can't be stored. expected_ker_count is left out, so tests steer
// completeness through the aberrometry counts: (2, 1) is incomplete, (1, 1) complete.
qint64 addResult(const QString &file, const QVariant &expectedAbe, int storedAbe, const QVariant &encStudy = {},
                 const QString &eye = QStringLiteral("OD"),
                 const QString &datetime = QStringLiteral("05/03/2024 14:07"))
{
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    q.prepare(
        QStringLiteral("INSERT INTO results (device_serial_number, patient_id, datetime, eye, measurement_number, "
                       "expected_abe_count, study_ID, k_distance) VALUES ('N123', 12, ?, ?, 3, ?, ?, NULL)"));
    // The placeholders are positional, so the values must follow the column list. A default
    // QVariant is stored as NULL, which is how a result without a patient or without an announced
    // count is made.
    q.addBindValue(datetime);
    q.addBindValue(eye);
    q.addBindValue(expectedAbe);
    q.addBindValue(encStudy);
    if (!q.exec())
        return -1;
    const qint64 id = q.lastInsertId().toLongLong();
    // Inserted in descending order: the reader must sort them.
    for (int i = storedAbe - 1; i >= 0; --i)
        QSqlQuery(conn.db()).exec(
            QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe, m) VALUES (%1, %2, 0.5)").arg(id).arg(i));
    QSqlQuery(conn.db()).exec(
        QStringLiteral("INSERT INTO keratometry_db (results_id, nframe, ext_std, pupil_size) VALUES (%1, 0, 1.25, '-')")
            .arg(id));
    return id;
}

// Returns the encrypted study ID it stored, or an empty string on failure. A result belongs to
// this patient when that same text is passed to addResult as encStudy.
QString addPatient(const QString &file, const QString &plainId)
{
    const QString enc = dbtest::enc(plainId);
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return {};
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO patients (study_ID, patient_name, patient_birthday, patient_phone, "
                             "patient_email, patient_address, "
                             "country, patient_gender, glasses_axis_right, glasses_sphere_right, glasses_va_far_bino, "
                             "subjective_sphere_left) VALUES (?, ?, ?, ?, ?, ?, ?, 1, '-', '-1.25', '20/40', '0.5')"));
    for (const QString &v :
         {enc, dbtest::enc(QStringLiteral("Margarethe Quellwasser")), dbtest::enc(QStringLiteral("2015-06-15")),
          dbtest::enc(QStringLiteral("+44 7700 900417")), dbtest::enc(QStringLiteral("mq@example.org")),
          dbtest::enc(QStringLiteral("17 Lindenallee")), dbtest::enc(QStringLiteral(" Austria "))})
        q.addBindValue(v);
    return q.exec() ? enc : QString();
}

// What one read hands over. Entry n of payload and entry n of ids belong to the same result, and
// framesRead tells the marker which frames the batch covered.
struct Batch
{
    QJsonArray payload;
    QList<int> ids;
    UploadFramesRead framesRead;
};

// Runs the reader in a thread of its own and collects the arguments of its result signal, while
// the calling thread waits in the spy's event loop.
Batch runReader(const QString &base)
{
    DbController reader(base);
    QThread thread;
    reader.moveToThread(&thread);
    QSignalSpy spy(&reader, &DbController::sendDatabaseToUploadToMainController);
    QObject::connect(&thread, SIGNAL(started()), &reader, SLOT(obtainPatientDBsToUpload()));
    thread.start();
    spy.wait(10000);
    // The thread must be finished before the locals go out of scope, since destroying a QThread
    // that still runs aborts the process.
    thread.quit();
    thread.wait();
    reader.moveToThread(QThread::currentThread());
    // No signal within ten seconds, or more than one, gives a default Batch, which fails the id
    // checks of tests that expect results.
    if (spy.count() != 1)
        return {};
    return {spy.at(0).at(0).toJsonArray(), spy.at(0).at(1).value<QList<int>>(),
            spy.at(0).at(2).value<UploadFramesRead>()};
}

// Marks through the writer as the upload job does once the service accepted the batch.
void runWriter(const QString &base, const Batch &batch)
{
    DbController writer(base);
    writer.setResultIdsToMark(batch.ids);
    writer.setFramesReadToMark(batch.framesRead);
    QSignalSpy done(&writer, &DbController::markUploadedPatientResultsFinished);
    // The writer lives in the calling thread, so this is a direct call: the slot has returned, and
    // its signal is counted, before the next line runs. The slot takes no arguments, hence the two
    // setters beforehand.
    QMetaObject::invokeMethod(&writer, "markUploadedPatientResults");
    QCOMPARE(done.count(), 1);
}

// A results row of device N123 (reset index 1) with its expected and stored frame counts.
qint64 addCounted(const QString &file, const QVariant &expectedAbe, int storedAbe, const QVariant &expectedKer,
                  int storedKer, const QVariant &uploaded = 0)
{
    // Unlike addResult, this sets both expected counts and the uploaded flag, so a test can put a
    // row on either side of completeness. It stores no study ID and no datetime.
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO results (device_serial_number, patient_id, eye, measurement_number, "
                             "expected_abe_count, expected_ker_count, uploaded) VALUES ('N123', 1, 'OD', 1, ?, ?, ?)"));
    q.addBindValue(expectedAbe);
    q.addBindValue(expectedKer);
    q.addBindValue(uploaded);
    if (!q.exec())
        return -1;
    const qint64 id = q.lastInsertId().toLongLong();
    for (int i = 0; i < storedAbe; ++i)
        QSqlQuery(conn.db()).exec(
            QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, %2)").arg(id).arg(i));
    for (int i = 0; i < storedKer; ++i)
        QSqlQuery(conn.db()).exec(
            QStringLiteral("INSERT INTO keratometry_db (results_id, nframe) VALUES (%1, %2)").arg(id).arg(i));
    return id;
}

} // namespace

// Tests that need rows create a temporary database of their own, so none depends on what an
// earlier one stored.
class TstUpload : public QObject
{
    Q_OBJECT

private slots:
    // The slashed form is day first: 05/03/2024 is the 5th of March, the same moment as the ISO
    // row. Missing seconds count as zero. A dash, an empty text and free text give no value.
    void storedDateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::newRow("dd/MM with seconds") << "05/03/2024 14:07:00" << true;
        QTest::newRow("iso") << "2024-03-05 14:07:00" << true;
        QTest::newRow("no seconds") << "05/03/2024 14:07" << true;
        QTest::newRow("dash") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("garbage") << "yesterday" << false;
    }
    void storedDateTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        const auto ms = UploadReader::parseStoredDateTime(text);
        QCOMPARE(ms.has_value(), present);
        // The expected moment is built in local time, so the parser has to read the stored text as
        // local time too.
        if (present)
            QCOMPARE(*ms, QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toMSecsSinceEpoch());
    }

    // Only the exact text OD selects the right-eye columns. Lower case od and an empty eye fall to
    // the left like OS.
    void eyeSuffixAndAge()
    {
        QCOMPARE(UploadReader::eyeColumnSuffix("OD"), QStringLiteral("_right"));
        for (const char *e : {"os", "OS", "", "od"})
            QCOMPARE(UploadReader::eyeColumnSuffix(QLatin1String(e)), QStringLiteral("_left"));
    }

    // The age sent is the one the report and the batch use, counted to the application's clock.
    void ageCountsToTheApplicationClock_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QVariant>("age");
        // This row and the one with two leap days both span 3652 days, yet expect 9 and 10. No
        // rule on the number of days alone fits both, so the month and day have to be compared:
        // here the birthday is one day away, there it is reached.
        QTest::newRow("day before") << "2015-06-15" << QDate(2025, 6, 14) << QVariant(9);
        QTest::newRow("10th birthday") << "2015-06-15" << QDate(2025, 6, 15) << QVariant(10);
        QTest::newRow("d/m/y") << "15/06/2015" << QDate(2025, 6, 15) << QVariant(10);
        QTest::newRow("after two leap days") << "01/03/2016" << QDate(2026, 3, 1) << QVariant(10);
        // An invalid QVariant stands for an age that can't be given. A birthday after today, or a
        // day the calendar lacks, must be sent as null and not as a number.
        QTest::newRow("future") << "16/06/2025" << QDate(2025, 6, 15) << QVariant();
        QTest::newRow("not a date") << "31/02/2015" << QDate(2025, 6, 15) << QVariant();
    }
    void ageCountsToTheApplicationClock()
    {
        QFETCH(QString, birthday);
        QFETCH(QDate, today);
        QFETCH(QVariant, age);
        auto t = freshDatabase();
        QVERIFY(t);
        const QString enc = addPatient(t->file(), QStringLiteral("P-0001"));
        QVERIFY(execSql(t->file(),
                        QStringLiteral("UPDATE patients SET patient_birthday = '%1'").arg(dbtest::enc(birthday))));
        QVERIFY(addResult(t->file(), 3, 3, enc) > 0);
        Timing::setToday(today);
        const Batch b = runReader(t->base());
        // Done before the checks, because a failing QCOMPARE returns at once and would leave the
        // test date set for later tests.
        Timing::setToday(QDate());
        QCOMPARE(b.ids.size(), 1);
        const QJsonValue sent = b.payload.at(0).toObject().value("patientInfo").toObject().value("age");
        // toInt(-1) yields -1 for a missing or non-numeric age, so neither can pass for a real
        // one. isNull is true for a JSON null but not for an absent key, so the key must be sent
        // even without an age.
        if (age.isValid())
            QCOMPARE(sent.toInt(-1), age.toInt());
        else
            QVERIFY(sent.isNull());
    }

    void payloadWithoutPatient()
    {
        UploadRecord r;
        r.deviceSn = QStringLiteral("N123");
        r.patientId = 12;
        r.measurementNumber = 3;
        r.datetimeMs = 1709647620000;
        r.eye = QStringLiteral("OD");
        const QJsonObject o = UploadPayload::buildUploadMeasurement(r);
        // The key joins the time in milliseconds, the serial number, a slot that is empty here,
        // the patient id and the measurement number. The empty slot stays as ##, so the later
        // parts keep their places.
        QCOMPARE(o.value("measure_key").toString(), QStringLiteral("1709647620000#N123##12#3"));
        QCOMPARE(o.value("study_id").toString(), QString());
        QVERIFY(o.value("subjective").isNull());
        QVERIFY(o.value("glasses").isNull());
        QVERIFY(o.value("patientInfo").isNull());
        QCOMPARE(o.value("visualAcuity").toArray().size(), 0);
        QCOMPARE(o.value("softwareVersion").toString(), QStringLiteral("-"));
        QVERIFY(o.value("keratometry").toObject().value("K_distance").isNull());
        QCOMPARE(o.value("refraction").toObject().value("frames_data").toArray().size(), 0);
        QVERIFY(o.value("refraction").toObject().contains("zk21"));

        // An undated result still gets a key, with 0 in place of the time, while its datetime
        // field becomes null.
        r.datetimeMs.reset();
        QVERIFY(UploadPayload::buildUploadMeasurement(r).value("measure_key").toString().startsWith("0#"));
        QVERIFY(UploadPayload::buildUploadMeasurement(r).value("datetime").isNull());
    }

    void readerBuildsRecordsFromTheDatabase()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const QString enc = addPatient(t->file(), QStringLiteral("P-0001"));
        QVERIFY(!enc.isEmpty());
        QVERIFY(addResult(t->file(), 3, 3, enc, QStringLiteral("OD")) > 0);
        QVERIFY(addResult(t->file(), QVariant(), 1, QVariant(), QStringLiteral("OS"), QStringLiteral("-")) > 0);

        const Batch b = runReader(t->base());
        QCOMPARE(b.ids, (QList<int>{1, 2}));
        QCOMPARE(b.payload.size(), 2);
        const QJsonObject withPatient = b.payload.at(0).toObject();
        QCOMPARE(withPatient.value("study_id").toString(), enc);
        const QJsonObject glasses = withPatient.value("glasses").toObject();
        QVERIFY(glasses.value("axis").isNull()); // stored "-"
        QCOMPARE(glasses.value("sphere").toDouble(), -1.25);
        const QJsonArray va = withPatient.value("visualAcuity").toArray();
        QCOMPARE(va.size(), 2);
        QCOMPARE(va.at(0).toObject().value("rx_type").toString(), QStringLiteral("GLASSES"));
        QCOMPARE(va.at(0).toObject().value("far_bino").toDouble(), 0.0); // a Snellen fraction
        const QJsonObject info = withPatient.value("patientInfo").toObject();
        QCOMPARE(info.value("country").toString(), QStringLiteral("Austria"));
        // Two results are stored, but the second has no study ID, so this patient counts one. The
        // age is checked only for being a number; ageCountsToTheApplicationClock tests exact
        // values.
        QCOMPARE(info.value("measurements").toInt(), 1);
        QVERIFY(info.value("age").isDouble());
        const QJsonArray frames = withPatient.value("refraction").toObject().value("frames_data").toArray();
        QCOMPARE(frames.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(frames.at(i).toObject().value("frame").toInt(), i);
        const QJsonObject kf =
            withPatient.value("keratometry").toObject().value("frames_data").toArray().at(0).toObject();
        QCOMPARE(kf.value("ext_Std").toDouble(), 1.25);
        // The pupil frames are filled from the keratometry row, whose '-' must become null. If the
        // frame were missing, the chain would end in an undefined value, which isNull rejects.
        QVERIFY(withPatient.value("pupil")
                    .toObject()
                    .value("frames_data")
                    .toArray()
                    .at(0)
                    .toObject()
                    .value("pupil_size")
                    .isNull());

        const QJsonObject noPatient = b.payload.at(1).toObject();
        QVERIFY(noPatient.value("patientInfo").isNull());
        QVERIFY(noPatient.value("measure_key").toString().startsWith("0#N123##12#3"));

        // Nothing that names or reaches the patient leaves.
        const QByteArray body = QJsonDocument(b.payload).toJson(QJsonDocument::Compact);
        for (const char *plain :
             {"Margarethe", "Quellwasser", "2015-06-15", "7700", "mq@example.org", "Lindenallee", "P-0001"})
            QVERIFY2(!body.contains(plain), plain);
        // The ciphertext of these fields must stay behind too. The encrypted study ID is
        // different: it is sent as study_id, as checked above.
        for (const char *encrypted : {"Margarethe Quellwasser", "2015-06-15", "mq@example.org"})
            QVERIFY(!body.contains(dbtest::enc(QLatin1String(encrypted)).toUtf8()));
    }

    void batchesOfAHundredSkipIncompleteBeforeTheLimit()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        // 100 incomplete lowest ids, then 5 complete ones.
        for (int i = 0; i < 100; ++i)
            QVERIFY(addResult(t->file(), 2, 1) > 0);
        for (int i = 0; i < 5; ++i)
            QVERIFY(addResult(t->file(), 1, 1) > 0);
        // If the limit of 100 were applied before the completeness rule, it would pick ids 1 to
        // 100, drop them all and send nothing, on this read and on each later one. The rule has to
        // filter first.
        const Batch b = runReader(t->base());
        QCOMPARE(b.ids, (QList<int>{101, 102, 103, 104, 105}));
    }

    void hundredThenFifty()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        {
            DbConnection conn(t->file(), QStringLiteral("fixture"));
            QVERIFY(conn.open());
            QVERIFY(conn.begin());
            for (int i = 1; i <= 150; ++i) {
                QVERIFY(conn.exec(QStringLiteral("INSERT INTO results (device_serial_number) VALUES ('N1')")));
                // The loop counter serves as results_id, which holds because the table starts
                // empty and numbers its rows from 1.
                QVERIFY(
                    conn.exec(QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, 0)").arg(i)));
                QVERIFY(
                    conn.exec(QStringLiteral("INSERT INTO keratometry_db (results_id, nframe) VALUES (%1, 0)").arg(i)));
            }
            QVERIFY(conn.commit());
        }
        Batch b = runReader(t->base());
        QCOMPARE(b.ids.size(), 100);
        QCOMPARE(b.ids.first(), 1);
        QCOMPARE(b.ids.last(), 100);
        // Marking is what moves the next read on: left unmarked, the same 100 lowest ids would
        // come back.
        QVERIFY(UploadMarker::markUploaded(t->file(), b.ids, b.framesRead));
        b = runReader(t->base());
        QCOMPARE(b.ids.size(), 50);
        QCOMPARE(b.ids.first(), 101);
    }

    // A result goes up only once the synchronisation no longer lists it as missing frames: both
    // read one rule, whatever the counts.
    void uploadWaitsForTheSynchronisation()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const struct
        {
            QVariant expectedAbe;
            int storedAbe;
            QVariant expectedKer;
            int storedKer;
            bool pending;
        } cases[] = {
            {80, 80, 170, 170, false},
            {80, 79, 170, 170, true},
            {80, 80, 170, 169, true},
            {80, 81, 170, 170, false},            // more stored than announced
            {QVariant(), 0, QVariant(), 5, true}, // nothing announced or stored: a page is fetched
            {QVariant(), 0, QVariant(), 0, true},
            {QVariant(), 3, QVariant(), 5, false}, // nothing announced, frames stored
            {0, 0, 170, 170, true},                // 0 announced and nothing stored: as NULL
            {-1, 4, 170, 170, false},
        };
        // The cases become ids 1 to 9. pending receives 2, 3, 5, 6 and 8, complete receives 1, 4,
        // 7 and 9, both in ascending order.
        QList<int> pending, complete;
        for (const auto &c : cases) {
            const qint64 id = addCounted(t->file(), c.expectedAbe, c.storedAbe, c.expectedKer, c.storedKer);
            QVERIFY(id > 0);
            (c.pending ? pending : complete) << int(id);
        }
        QList<int> listed;
        for (const PendingFrameEntry &e : SyncQueries::pendingFrameEntries(t->base(), QStringLiteral("N123"), 1))
            listed << e.resultsId;
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, pending);
        // The reader must return exactly the ids the synchronisation did not list, so no result is
        // in both lists and none is left out of both.
        QCOMPARE(runReader(t->base()).ids, complete);
    }

    void nullUploadedDoesNotQualify()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        // Three results with full frames differ only in uploaded: NULL, 0 and 1. In SQL, comparing
        // NULL with 0 is not true, so a row without a flag stays out just as an uploaded one does.
        QVERIFY(addCounted(t->file(), 1, 1, 1, 1, QVariant()) > 0);
        const qint64 pendingUpload = addCounted(t->file(), 1, 1, 1, 1, 0);
        QVERIFY(addCounted(t->file(), 1, 1, 1, 1, 1) > 0);
        QCOMPARE(runReader(t->base()).ids, QList<int>{int(pendingUpload)});
    }

    // Frames the synchronisation stores while the service takes the batch are not lost with it.
    void frameStoredBetweenReadAndMark()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        const qint64 done = addCounted(t->file(), 2, 2, 1, 1);
        const qint64 growing = addCounted(t->file(), QVariant(), 2, QVariant(), 1); // nothing announced
        const Batch b = runReader(t->base());
        QCOMPARE(b.ids, (QList<int>{int(done), int(growing)}));
        QCOMPARE(b.payload.at(1).toObject().value("refraction").toObject().value("frames_data").toArray().size(), 2);

        // The next page of one result, and the other's keratometry frame stored again.
        QVERIFY(execSql(t->file(),
                        QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe) VALUES (%1, 2);\n"
                                       "DELETE FROM keratometry_db WHERE results_id = %2;\n"
                                       "INSERT INTO keratometry_db (results_id, nframe, kavg) VALUES (%2, 0, 43.5);")
                            .arg(growing)
                            .arg(done)));
        // The batch is older than the changes above, so only frames it had read may go. The
        // replaced keratometry frame has the same results_id and nframe 0 as the one that was
        // read, so those two columns can't tell old from new; framesRead has to.
        runWriter(t->base(), b);

        QCOMPARE(scalar(t->file(), "SELECT COUNT(*) FROM results WHERE uploaded = 1").toInt(), 2);
        QCOMPARE(rows(t->file(), "SELECT results_id, nframe FROM aberrometry_db"), (QList<QVariantList>{{growing, 2}}));
        QCOMPARE(rows(t->file(), "SELECT results_id, kavg FROM keratometry_db"), (QList<QVariantList>{{done, 43.5}}));
    }

    void markerMarksExactlyTheIds()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        for (int i = 0; i < 10; ++i)
            QVERIFY(addResult(t->file(), QVariant(), 2) > 0);
        Batch read = runReader(t->base());
        QCOMPARE(read.ids.size(), 10);
        // framesRead still covers all ten results while ids names three, so the deletion must be
        // limited by id as well.
        read.ids = {5, 7, 9};
        runWriter(t->base(), read);
        QCOMPARE(scalar(t->file(), "SELECT group_concat(id) FROM results WHERE uploaded = 1").toString(),
                 QStringLiteral("5,7,9"));
        QCOMPARE(scalar(t->file(), "SELECT COUNT(*) FROM aberrometry_db WHERE results_id IN (5,7,9)").toInt(), 0);
        QCOMPARE(scalar(t->file(), "SELECT COUNT(*) FROM keratometry_db WHERE results_id IN (5,7,9)").toInt(), 0);
        // Ten results with two frames each make 20; the three marked ones lose 6, which leaves 14.
        QCOMPARE(scalar(t->file(), "SELECT COUNT(*) FROM aberrometry_db").toInt(), 14);
    }

    void failedMarkRollsBack()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        QVERIFY(addResult(t->file(), QVariant(), 2) > 0);
        // The last statement fails: the results update must not survive.
        QVERIFY(execSql(t->file(), QStringLiteral("CREATE TRIGGER no_ker_delete BEFORE DELETE ON keratometry_db "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
        // RAISE(ABORT) undoes only the failing statement and keeps the transaction open, so the
        // marker itself has to roll back the earlier ones. The trigger fires per deleted row,
        // which is why the result needs the keratometry frame that addResult stores.
        QVERIFY(!UploadMarker::markUploaded(t->file(), {1}, {100, 100}));
        QCOMPARE(scalar(t->file(), "SELECT uploaded FROM results WHERE id = 1").toInt(), 0);
        QCOMPARE(scalar(t->file(), "SELECT COUNT(*) FROM aberrometry_db").toInt(), 2);
    }

    void noDatabaseGivesAnEmptyBatch()
    {
        TempPatients t(false);
        const Batch b = runReader(t.base() + QStringLiteral("/missing/deeper"));
        QVERIFY(b.payload.isEmpty());
        QVERIFY(b.ids.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstUpload)
#include "tst_upload.moc"
