/*
 * Exercises the storing of measurement frames under a results row, first through FrameStore::save
 * directly and then through DbController on a worker thread. Most tests start from fixture(),
 * which creates a current database with three results rows, then send chunks and count what the
 * frame tables hold. The outcome of a chunk is a status text, empty on success, and a refused or
 * failed chunk must leave the stored frames as they were. The worker tests follow a fixed
 * sequence: hand over the chunk, queue processFrameData, wait for finished.
 */
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "FrameStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>

#include <memory>

using namespace dbtest;

namespace {

// The serial of fixture rows 1 and 2. Row 3 has another one, so it is out of reach for a search by
// key.
const QString Serial = QStringLiteral("K100");

// Numbers run from first to first + n - 1. Without withNumbers the frames have no nframe field at
// all, which save treats as frames to append.
QJsonArray frames(int first, int n, bool withNumbers = true)
{
    QJsonArray out;
    for (int i = first; i < first + n; ++i) {
        QJsonObject f{{"m", 0.25}, {"kavg", 43.0}};
        if (withNumbers)
            f.insert("nframe", i);
        out.append(f);
    }
    return out;
}

// The defaults are the key of results row 1. Passing QJsonValue::Undefined leaves a field out of
// the object, which is how the tests build a payload without keys.
QJsonObject chunk(const QString &kind, const QJsonArray &frameArray, const QJsonValue &patientId = 1,
                  const QJsonValue &eye = "OD", const QJsonValue &measurementNumber = 1)
{
    QJsonObject c{{kind, frameArray}, {"hasMore", false}};
    if (!patientId.isUndefined())
        c.insert("patient_id", patientId);
    if (!eye.isUndefined())
        c.insert("eye", eye);
    if (!measurementNumber.isUndefined())
        c.insert("measurement_number", measurementNumber);
    return c;
}

int framesOf(const QString &file, const QString &table, qint64 resultsId)
{
    // A table name cannot be a bound value in SQL, so it is put into the text, while the id is
    // bound.
    return scalar(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE results_id = ?").arg(table), {resultsId}).toInt();
}

// Results: id 1 = (patient 1, OD, 1), id 2 = (patient 1, OS, 1) of K100/1, id 3 of another device.
std::unique_ptr<TempPatients> fixture()
{
    // Returns null when the setup fails, since the QtTest macros cannot be used in a function that
    // returns a value. Callers therefore check the pointer first, and must keep it for as long as
    // they use the file.
    auto t = std::make_unique<TempPatients>();
    if (!DatabaseInitializer::run(t->base()).status.isEmpty())
        return nullptr;
    // The device_result_id values 11 to 13 differ from the row ids 1 to 3, so a match on the wrong
    // column cannot pass by chance.
    const bool ok = execSql(
        t->file(),
        QStringLiteral("INSERT INTO results (device_serial_number, reset_index, patient_id, eye, measurement_number, "
                       "device_result_id) VALUES ('K100', 1, 1, 'OD', 1, 11), ('K100', 1, 1, 'OS', 1, 12), "
                       "('K999', 4, 1, 'OD', 1, 13);"));
    // The explicit move is needed: the conditional expression would otherwise try to copy the
    // unique_ptr, which does not compile.
    return ok ? std::move(t) : nullptr;
}

} // namespace

class TstFrameStore : public QObject
{
    Q_OBJECT

private slots:
    void chunksAtOffsetsAreIdempotent()
    {
        auto t = fixture();
        QVERIFY(t);
        const QString abe = QStringLiteral("aberrometry_frames");
        // The last three arguments are the reset index, the chunk's offset and the results id,
        // where -1 means that the row is found by key. The spaces around OD must not prevent the
        // match with row 1.
        QCOMPARE(FrameStore::save(t->base(), chunk(abe, frames(0, 80), 1, " OD "), Serial, 1, 0, -1), QString());
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 80);
        // An offset above 0 keeps what is stored: numbers 80 to 159 join 0 to 79.
        QCOMPARE(FrameStore::save(t->base(), chunk(abe, frames(80, 80)), Serial, 1, 80, -1), QString());
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 160);
        // Delivered again: its frame numbers are replaced, not duplicated.
        QCOMPARE(FrameStore::save(t->base(), chunk(abe, frames(80, 80)), Serial, 1, 80, -1), QString());
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 160);
        // Offset 0 starts the measurement's frames of that kind over; other kinds stay.
        QCOMPARE(FrameStore::save(t->base(), chunk("keratometry_frames", frames(0, 170)), Serial, 1, 0, -1), QString());
        QCOMPARE(FrameStore::save(t->base(), chunk(abe, frames(0, 80)), Serial, 1, 0, -1), QString());
        // Down from 160 to 80: offset 0 also removed numbers 80 to 159, which this chunk does not
        // contain.
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 80);
        QCOMPARE(framesOf(t->file(), "keratometry_db", 1), 170);
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 2), 0);
        // Frames without a number are appended.
        QCOMPARE(FrameStore::save(t->base(), chunk(abe, frames(0, 5, false)), Serial, 1, 80, -1), QString());
        // Offset 80 removes nothing, and frames without a number match no stored one, so 80 + 5 =
        // 85.
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 85);
        // The chunk's key values are stored with the frames.
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM keratometry_db WHERE eye = 'OD' AND "
                                                  "patient_id = 1 AND measurement_number = 1 AND kavg = 43"))
                     .toInt(),
                 170);
    }

    // In storedUnder, 0 means that nothing may be stored; another value is the results row that
    // must receive all three frames.
    void findingTheRow_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("resultsId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("storedUnder");
        const QJsonArray f = frames(0, 3);
        const QString abe = QStringLiteral("aberrometry_frames");
        QTest::newRow("trimmed eye") << chunk(abe, f, 1, "  OS\t") << Serial << -1 << "" << 2;
        // A given id wins over the key fields: the keys name row 2, yet the frames go to row 3 of
        // the other device.
        QTest::newRow("given id of another series") << chunk(abe, f, 1, "OS") << Serial << 3 << "" << 3;
        // With all three key fields absent and 0 as the argument, only the payload's results_id
        // can lead to row 2.
        QTest::newRow("id in the payload") << [&] {
            QJsonObject c = chunk(abe, f, QJsonValue::Undefined, QJsonValue::Undefined, QJsonValue::Undefined);
            c.insert("results_id", 2);
            return c;
        }() << Serial << 0 << "" << 2;
        // An unknown id is an error and does not fall back to the keys, which would have found row
        // 1.
        QTest::newRow("given id absent") << chunk(abe, f) << Serial << 77 << "processFrameData: result not found" << 0;
        // No results row has patient 12, but row 2 has device_result_id 12, and that is accepted
        // as a match for the same eye and measurement.
        QTest::newRow("device result id in patient_id") << chunk(abe, f, 12, "OS") << Serial << -1 << "" << 2;
        QTest::newRow("unknown measurement")
            << chunk(abe, f, 5) << Serial << -1 << "processFrameData: result not found" << 0;
        // A patient id of -1 counts as missing, just like an absent one.
        QTest::newRow("missing keys") << chunk(abe, f, -1) << Serial << 0 << "missing measurement key fields" << 0;
        QTest::newRow("blank eye") << chunk(abe, f, 1, "  ") << Serial << -1 << "missing measurement key fields" << 0;
        // The text "1" is not converted to a number; a field of the wrong type counts as missing.
        QTest::newRow("mistyped number") << chunk(abe, f, 1, "OD", "1") << Serial << -1
                                         << "missing measurement key fields" << 0;
    }
    void findingTheRow()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, serial);
        QFETCH(int, resultsId);
        QFETCH(QString, status);
        QFETCH(int, storedUnder);
        auto t = fixture();
        QVERIFY(t);
        QCOMPARE(FrameStore::save(t->base(), payload, serial, 1, 0, resultsId), status);
        const int total = scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM aberrometry_db")).toInt();
        // The total and the count for the one row together show that no frame went to a different
        // row.
        QCOMPARE(total, storedUnder ? 3 : 0);
        if (storedUnder)
            QCOMPARE(framesOf(t->file(), "aberrometry_db", storedUnder), 3);
    }

    void ambiguousKeyStoresNothing()
    {
        auto t = fixture();
        QVERIFY(t);
        // The stored eye has a trailing space and is compared trimmed, so this row and row 1 both
        // match the key. Save then refuses instead of picking one of them.
        QVERIFY(execSql(t->file(), QStringLiteral("INSERT INTO results (device_serial_number, reset_index, patient_id, "
                                                  "eye, measurement_number, device_result_id) VALUES "
                                                  "('K100', 1, 1, 'OD ', 1, 21);")));
        QCOMPARE(FrameStore::save(t->base(), chunk("aberrometry_frames", frames(0, 3)), Serial, 1, 0, -1),
                 QStringLiteral("processFrameData: ambiguous measurement key"));
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT COUNT(*) FROM aberrometry_db")).toInt(), 0);
    }

    void missingKeysOpenNoConnection()
    {
        TempPatients noFolder(false);
        // The keys are checked before the database is opened; otherwise the missing folder would
        // determine the status.
        QCOMPARE(FrameStore::save(noFolder.base(), chunk("aberrometry_frames", frames(0, 1), -1), Serial, 1, 0, -1),
                 QStringLiteral("missing measurement key fields"));
        // With keys, the missing folder is the driver's error.
        const QString status =
            FrameStore::save(noFolder.base(), chunk("aberrometry_frames", frames(0, 1)), Serial, 1, 0, -1);
        QVERIFY(!status.isEmpty() && !status.startsWith(QLatin1String("missing")));
    }

    void emptyChunkCommits()
    {
        auto t = fixture();
        QVERIFY(t);
        QCOMPARE(FrameStore::save(t->base(), chunk("aberrometry_frames", QJsonArray()), Serial, 1, 0, -1), QString());
    }

    void failingFrameRollsTheChunkBack()
    {
        auto t = fixture();
        QVERIFY(t);
        QCOMPARE(FrameStore::save(t->base(), chunk("aberrometry_frames", frames(0, 10)), Serial, 1, 0, -1), QString());
        // The trigger refuses number 7, by which time offset 0 has cleared the old frames and
        // numbers 0 to 6 precede it in the chunk. Finding all 10 afterwards shows that the removal
        // was undone together with the inserts.
        QVERIFY(
            execSql(t->file(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON aberrometry_db WHEN "
                                              "NEW.nframe = 7\nBEGIN\n    SELECT RAISE(ABORT, 'bad frame');\nEND;")));
        const QString status =
            FrameStore::save(t->base(), chunk("aberrometry_frames", frames(0, 10)), Serial, 1, 0, -1);
        QVERIFY2(status.contains(QLatin1String("bad frame")), qPrintable(status));
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 10);
    }

    void workerReportsTheChunk()
    {
        auto t = fixture();
        QVERIFY(t);
        // Created without a parent, because moveToThread does not move an object that has one.
        auto *worker = new DbController(t->base());
        QThread thread;
        worker->moveToThread(&thread);
        QSignalSpy finished(worker, &DbController::finished);
        thread.start();
        // Called directly from the test thread before the work is queued. From here on the worker
        // is busy, until the chunk has been reported through finished.
        QVERIFY(worker->setFrameInfoToSave(chunk("keratometry_frames", frames(0, 170)), Serial, 1, 0, 2));
        QVERIFY(worker->isBusy());
        // The queued call runs in the worker thread's event loop, not in the caller.
        QMetaObject::invokeMethod(worker, "processFrameData", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.first().first().toString(), QString());
        QVERIFY(!worker->isBusy());
        // The chunk's keys name row 1, but the results id 2 given with it decides.
        QCOMPARE(framesOf(t->file(), "keratometry_db", 2), 170);
        // The thread has to end before the worker is deleted, so that no event can still be
        // running in the object.
        thread.quit();
        thread.wait();
        delete worker;
    }

    // A copy keeps one worker connection: a failed chunk leaves no transaction on it, and the
    // counts the worker read in its transaction are the stored ones.
    void heldWorkerConnectionAcrossChunks()
    {
        auto t = fixture();
        QVERIFY(t);
        auto *worker = new DbController(t->base());
        QThread thread;
        worker->moveToThread(&thread);
        QSignalSpy finished(worker, &DbController::finished);
        thread.start();
        worker->setHoldConnection(true);
        // Makes the asynchronous call synchronous: it notes the signal count, queues the chunk and
        // waits for the count to grow. "refused" and "no answer" keep those failures apart from
        // the empty status of a success.
        const auto store = [&](const QJsonObject &c, int offset, int resultsId) {
            const int before = finished.count();
            if (!worker->setFrameInfoToSave(c, Serial, 1, offset, resultsId))
                return QStringLiteral("refused");
            QMetaObject::invokeMethod(worker, "processFrameData", Qt::QueuedConnection);
            if (!QTest::qWaitFor([&] { return finished.count() > before; }, 20000))
                return QStringLiteral("no answer");
            return finished.last().first().toString();
        };
        const QString abe = QStringLiteral("aberrometry_frames"), ker = QStringLiteral("keratometry_frames");
        FrameCounts counts;
        // There are no counts before the first stored chunk, and afterwards only for the row
        // stored last, as the request for row 2 below shows.
        QVERIFY(!worker->lastStoredFrameCounts(1, &counts));
        QCOMPARE(store(chunk(abe, frames(0, 80)), 0, 1), QString());
        QCOMPARE(store(chunk(ker, frames(0, 170)), 0, 1), QString());
        QVERIFY(worker->lastStoredFrameCounts(1, &counts));
        // The last chunk held keratometry frames only, yet the aberrometry count is there too: the
        // counts cover both kinds.
        QCOMPARE(counts.abe, 80);
        QCOMPARE(counts.ker, 170);
        QVERIFY(!worker->lastStoredFrameCounts(2, &counts));

        QVERIFY(
            execSql(t->file(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON aberrometry_db WHEN "
                                              "NEW.nframe = 85\nBEGIN\n    SELECT RAISE(ABORT, 'bad frame');\nEND;")));
        // The chunk holds numbers 80 to 89 and fails at 85. The worker then drops its counts and
        // does not go on offering the earlier ones.
        QVERIFY(store(chunk(abe, frames(80, 10)), 80, 1).contains(QLatin1String("bad frame")));
        QVERIFY(!worker->lastStoredFrameCounts(1, &counts));
        // Another connection can write at once: the failed chunk's transaction was rolled back.
        QVERIFY(execSql(t->file(), QStringLiteral("DROP TRIGGER refuse;")));
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 80);
        // The same chunk succeeds on the connection that saw the failure, and 80 + 10 = 90 frames
        // are stored.
        QCOMPARE(store(chunk(abe, frames(80, 10)), 80, 1), QString());
        QVERIFY(worker->lastStoredFrameCounts(1, &counts));
        QCOMPARE(counts.abe, 90);
        QCOMPARE(framesOf(t->file(), "aberrometry_db", 1), 90);

        worker->setHoldConnection(false);
        // A Qt SQL connection may be used only in the thread that created it, so the release runs
        // in the worker thread. The blocking call makes sure that it is done before quit() ends
        // the event loop; made from the worker thread itself, it would deadlock.
        QMetaObject::invokeMethod(worker, "releaseHeldConnection", Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        delete worker;
    }
};

QTEST_GUILESS_MAIN(TstFrameStore)
#include "tst_framestore.moc"
