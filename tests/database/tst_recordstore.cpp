/*
 * Checks how DbController writes packets of device records into an SQLite file, using a temporary
 * patients folder and a worker thread like the one the program runs. Most tests take the same
 * path: freshDatabase() makes the file, packet() and record() build the JSON, Worker hands it over
 * and waits for the finished signal, and count(), scalar() or rows() read the file back. An empty
 * status in that signal means success and any other text is the error. The timing tests shrink
 * waits through Timing's scale, a setting shared by the whole process, which cleanup() puts back.
 * The database folder object has to be declared before the Worker, so that the thread has stopped
 * before the folder object goes.
 */
#include "BusyRetry.h"
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "Timing.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

using namespace dbtest;

namespace {

// Two values are chosen to be told apart after storing: sphere has more digits than are kept
// (-1.2345678 is read back as -1.23457), and reset_index 99 differs from the index passed with the
// packet. The id also sets the minutes of datetime, padded to two digits, so id 7 gives 10:07.
QJsonObject record(int id, int patientId, const QString &eye, int measurementNumber, int abeFrames = 0,
                   int kerFrames = 0)
{
    QJsonObject r{{"id", id},
                  {"patient_id", patientId},
                  {"eye", eye},
                  {"measurement_number", measurementNumber},
                  {"datetime", QStringLiteral("01/02/2024 10:%1").arg(id, 2, 10, QLatin1Char('0'))},
                  {"sphere", -1.2345678},
                  {"reset_index", 99}};
    QJsonArray abe, ker;
    for (int i = 0; i < abeFrames; ++i)
        abe.append(QJsonObject{{"nframe", i}, {"m", 0.5}, {"zk3", 0.25}});
    for (int i = 0; i < kerFrames; ++i)
        ker.append(QJsonObject{{"nframe", i}, {"kavg", 43.5}, {"angle", 12}});
    // With a count of 0 the key is left out altogether instead of holding an empty array.
    // storedAgain() depends on this, since a record without the key must leave the stored frames
    // alone.
    if (abeFrames)
        r.insert("aberrometry_frames", abe);
    if (kerFrames)
        r.insert("keratometry_frames", ker);
    return r;
}

// The records keep their list order in the array. No records give an empty array under "database",
// not a missing key.
QJsonObject packet(const QList<QJsonObject> &records)
{
    QJsonArray array;
    for (const QJsonObject &r : records)
        array.append(r);
    return QJsonObject{{"database", array}};
}

// The where text is pasted in after the table name, so it has to bring its own WHERE keyword; left
// out, the whole table is counted.
int count(const QString &file, const QString &table, const QString &where = QString())
{
    return scalar(file, QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where)).toInt();
}

// The persistent worker on a real thread of its own, as the controller runs it.
class Worker
{
public:
    // Members are initialised in declaration order, so the controller exists before the spy
    // connects to it. The controller has no parent, which moveToThread() requires.
    explicit Worker(const QString &base)
        : controller(new DbController(base))
        , spy(controller, &DbController::finished)
    {
        controller->moveToThread(&thread);
        thread.start();
    }
    // The order matters. The interruption cuts short a retry pause, quit() ends the event loop
    // once the running slot returns, and wait() makes sure nothing runs in the controller any more
    // before it is deleted from this thread.
    ~Worker()
    {
        thread.requestInterruption();
        thread.quit();
        thread.wait();
        delete controller;
    }

    // Hands the packet over and waits for its report.
    QString store(const QJsonObject &p, const QString &serial = QStringLiteral("K100"), int reset = 1)
    {
        // A refused hand-over gives a text that is not empty, so a test expecting success fails at
        // once instead of waiting for a report that belongs to another packet.
        if (!controller->setInfoToSave(p, serial, reset))
            return QStringLiteral("<refused>");
        return run("processData");
    }
    // Queues the slot on the controller's thread and returns the status of the newest report. The
    // slot is looked up by name at run time, so a misspelt one still compiles and shows up as "<no
    // report>" after 20 seconds.
    QString run(const char *slot)
    {
        // Taken before the slot is queued; taken afterwards, a quick report could already be
        // counted and the loop would wait for a second one.
        const int before = spy.count();
        QMetaObject::invokeMethod(controller, slot, Qt::QueuedConnection);
        // The report may come before a wait starts: wait for the count, not for a new signal.
        QDeadlineTimer deadline(20000);
        while (spy.count() == before && !deadline.hasExpired())
            spy.wait(50);
        if (spy.count() == before)
            return QStringLiteral("<no report>");
        return spy.last().first().toString();
    }

    QThread thread;
    DbController *controller;
    QSignalSpy spy;
};

// Gives null when the initializer reports an error, so callers check the pointer before using it.
// The caller owns the folder object.
std::unique_ptr<TempPatients> freshDatabase()
{
    auto t = std::make_unique<TempPatients>();
    if (!DatabaseInitializer::run(t->base()).status.isEmpty())
        return nullptr;
    return t;
}

} // namespace

class TstRecordStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row, also after a failed one, so a
    // shortened time scale cannot leak into the next test.
    void cleanup() { Timing::setScale(1.0); }

    void packetOfThreeRecords()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Worker w(t->base());
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1, 80, 170), record(2, 1, "OS", 1), record(3, 2, "OD", 1)})),
                 QString());
        const QList<QVariantList> r =
            rows(t->file(), QStringLiteral("SELECT id, device_result_id, reset_index, sphere, k_distance, acq_time, "
                                           "expected_abe_count FROM results ORDER BY id"));
        QCOMPARE(r.size(), 3);
        // The file starts empty, so row ids run 1 to 3 in packet order and happen to equal the
        // device ids. That is why the frame counts below can select results_id = 1 for the first
        // record.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.at(i).at(0).toInt(), i + 1);
            QCOMPARE(r.at(i).at(1).toInt(), i + 1);
            QCOMPARE(r.at(i).at(2).toInt(), 1); // the packet's reset index, not the record's
            QCOMPARE(r.at(i).at(3).toDouble(), -1.23457);
            QVERIFY(r.at(i).at(4).isNull());
            QCOMPARE(r.at(i).at(5).toInt(), 10);
            QVERIFY(r.at(i).at(6).isNull());
        }
        QCOMPARE(count(t->file(), "aberrometry_db", "WHERE results_id = 1 AND eye = 'OD' AND measurement_number = 1"),
                 80);
        QCOMPARE(count(t->file(), "keratometry_db", "WHERE results_id = 1 AND angle = 12"), 170);
        QVERIFY(!w.controller->isBusy());
    }

    void storedAgain()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Worker w(t->base());
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1, 5, 4)})), QString());
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1, 3)})), QString());
        QCOMPARE(count(t->file(), "results"), 1);
        QCOMPARE(count(t->file(), "aberrometry_db"), 3); // replaced by the frames it carried
        QCOMPARE(count(t->file(), "keratometry_db"), 4); // none carried: kept

        // A header re-sent after a reconnect carries no frames: nothing fetched is lost.
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1)})), QString());
        QCOMPARE(count(t->file(), "results"), 1);
        QCOMPARE(count(t->file(), "aberrometry_db"), 3);
        QCOMPARE(count(t->file(), "keratometry_db"), 4);
        // Another device or reset index is another result.
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1)}), QStringLiteral("K200")), QString());
        // Three rows result: K100 with index 1, K200 with index 1 and K100 with index 2, though
        // all the packets carry the same record.
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1)}), QStringLiteral("K100"), 2), QString());
        QCOMPARE(count(t->file(), "results"), 3);
    }

    void failingStatementRollsBackThePacket_data()
    {
        // Both triggers pick out patient 3, who appears only in the last record, so the failure
        // comes after earlier records have been written. One refuses the result row, the other a
        // frame.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("third results row") << "CREATE TRIGGER refuse BEFORE INSERT ON results WHEN NEW.patient_id = 3\n"
                                              "BEGIN\n    SELECT RAISE(ABORT, 'refused row');\nEND;";
        QTest::newRow("frame of the third record")
            << "CREATE TRIGGER refuse BEFORE INSERT ON aberrometry_db WHEN NEW.patient_id = 3\n"
               "BEGIN\n    SELECT RAISE(ABORT, 'refused row');\nEND;";
    }
    void failingStatementRollsBackThePacket()
    {
        QFETCH(QString, trigger);
        auto t = freshDatabase();
        QVERIFY(t);
        QVERIFY(execSql(t->file(), trigger));
        Worker w(t->base());
        const QString status =
            w.store(packet({record(1, 1, "OD", 1, 2), record(2, 2, "OD", 1, 2), record(3, 3, "OD", 1, 2)}));
        // The trigger's own text has to reach the status, and both tables must be empty: records 1
        // and 2 are valid, but they go with the packet.
        QVERIFY2(status.contains(QLatin1String("refused row")), qPrintable(status));
        QCOMPARE(count(t->file(), "results"), 0);
        QCOMPARE(count(t->file(), "aberrometry_db"), 0);
    }

    void nothingToStore()
    {
        TempPatients noFolder(false);
        Worker w(noFolder.base());
        // Three forms of nothing to store: an empty array, no "database" key, and a value that is
        // not an array. All succeed without the folder being created, which is checked before the
        // packet that does hold a record.
        QCOMPARE(w.store(QJsonObject{{"database", QJsonArray()}}), QString());
        QCOMPARE(w.store(QJsonObject{{"other", 1}}), QString());
        QCOMPARE(w.store(QJsonObject{{"database", "not an array"}}), QString());
        QVERIFY(!QDir(noFolder.databasesDir()).exists());
        // With records, the missing folder is the driver's error.
        QVERIFY(!w.store(packet({record(1, 1, "OD", 1)})).isEmpty());
    }

    // Every caller's packet (the copy's, db-tool's): a record its columns cannot hold is left out
    // and said, the others of the packet are stored.
    void mistypedRecordLeftOut()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Worker w(t->base());
        QJsonObject odd = record(7, 1, "OD", 2);
        odd.insert("eye", 5);
        QJsonObject text = record(8, 1, "OS", 1);
        text.insert("sphere", "abc");
        // Expected messages are registered before the store that causes them. Qt Test also fails
        // the test if one of them does not arrive, so the three lines prove that each left-out
        // record is reported.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Device record 7 of K100 not stored: eye is not a text"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Device record 8 of K100 not stored: sphere is not a finite number"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Device record without id of K100 not stored: the record is not"));
        QJsonObject p = packet({record(6, 1, "OD", 1), odd, text});
        // toArray() returns a copy, so the changed array has to be put back. The bare number 3 is
        // an entry that is no object and so has no id to name in the warning.
        QJsonArray array = p.value("database").toArray();
        array.append(3);
        p.insert("database", array);
        QCOMPARE(w.store(p), QString());
        QCOMPARE(rows(t->file(), QStringLiteral("SELECT device_result_id FROM results")), (QList<QVariantList>{{6}}));
    }

    // The device's numbers are 32-bit unsigned: a record id is stored whole at each edge, so two
    // ids past an int are two rows; a patient id or measurement number past an int refuses its
    // record instead of being clamped onto another one.
    void thirtyTwoBitEdges()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Worker w(t->base());
        QJsonObject maxInt = record(1, 1, "OD", 1), twoTo31 = record(2, 1, "OD", 2), u32 = record(3, 1, "OD", 3);
        // Written as doubles because the larger values do not fit an int; a double holds these
        // whole numbers exactly.
        maxInt.insert("id", 2147483647.0);
        twoTo31.insert("id", 2147483648.0);
        u32.insert("id", 4294967295.0);
        QJsonObject patient = record(9, 1, "OS", 1), number = record(10, 1, "OS", 2), edge = record(11, 1, "OS", 3);
        patient.insert("patient_id", 2147483648.0);
        number.insert("measurement_number", 4294967295.0);
        // Record 11 sits exactly on the limit, 2147483647 in both columns, and must be stored,
        // while records 9 and 10 lie beyond it and are refused.
        edge.insert("patient_id", 2147483647.0);
        edge.insert("measurement_number", 2147483647.0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Device record 9 of K100 not stored: patient_id "
                                                              "2147483648 is outside"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Device record 10 of K100 not stored: "
                                                              "measurement_number 4294967295 is outside"));
        QCOMPARE(w.store(packet({maxInt, twoTo31, u32, patient, number, edge})), QString());
        // Six records less two refused leave four rows. The expected list is in parentheses
        // because the macro would otherwise split it at its commas.
        QCOMPARE(
            rows(t->file(), QStringLiteral("SELECT device_result_id, patient_id, measurement_number FROM results "
                                           "ORDER BY device_result_id")),
            (QList<QVariantList>{
                {11, 2147483647LL, 2147483647LL}, {2147483647LL, 1, 1}, {2147483648LL, 1, 2}, {4294967295LL, 1, 3}}));
        // Stored again: each found by its own id, nothing added.
        QCOMPARE(w.store(packet({twoTo31, u32})), QString());
        QCOMPARE(rows(t->file(), QStringLiteral("SELECT COUNT(*) FROM results")), (QList<QVariantList>{{4}}));
        QCOMPARE(DbController::getLastIds(t->base(), "K100", 1).lastResultId, 4294967295LL);
    }

    void handOverWhileBusyIsRefused()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Worker w(t->base());
        // The hand-over alone makes the controller busy, before processData has been queued, so
        // both kinds of hand-over are refused from here on.
        QVERIFY(w.controller->setInfoToSave(packet({record(1, 1, "OD", 1)}), "K100", 1));
        QVERIFY(w.controller->isBusy());
        QVERIFY(!w.controller->setInfoToSave(packet({record(2, 1, "OD", 2)}), "K100", 1));
        QVERIFY(!w.controller->setFrameInfoToSave(QJsonObject(), "K100", 1, 0, 1));
        // Written on the worker thread when it reports; -1 until then.
        std::atomic<int> busyAtReport{-1};
        // The direct connection runs the lambda on the worker thread while the signal is being
        // emitted, so it sees the busy state at that very moment. A 0 shows that the flag is
        // cleared before the report, and a listener may hand over the next packet straight away.
        QObject::connect(
            w.controller, &DbController::finished, w.controller, [&] { busyAtReport = w.controller->isBusy() ? 1 : 0; },
            Qt::DirectConnection);
        QCOMPARE(w.run("processData"), QString());
        // The spy was connected first, so run() can return before the lambda has written its
        // value; hence the retrying compare.
        QTRY_COMPARE(busyAtReport.load(), 0);
        // Device id 1 shows that the refused packet did not replace the one already waiting.
        QCOMPARE(scalar(t->file(), QStringLiteral("SELECT device_result_id FROM results")).toInt(), 1);
        QCOMPARE(count(t->file(), "results"), 1);
        QVERIFY(w.controller->setInfoToSave(packet({record(2, 1, "OD", 2)}), "K100", 1));
        QCOMPARE(w.run("processData"), QString());
        QCOMPARE(count(t->file(), "results"), 2);
    }

    void writeLockIsRetried_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("stored");
        // Busy timeout 5000 and pauses 200, both scaled by 0.05: 250 ms per attempt, four attempts.
        QTest::newRow("past one busy timeout") << 6000 << true;
        // Scaled, the lock is held for 300 ms in the first row, just past one 250 ms attempt, and
        // for 2000 ms here, past four attempts and their 10 ms pauses, about 1030 ms in all.
        QTest::newRow("past every retry") << 40000 << false;
    }
    void writeLockIsRetried()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, stored);
        auto t = freshDatabase();
        QVERIFY(t);
        Timing::setScale(0.05);
        Worker w(t->base());
        QCOMPARE(w.store(packet({record(1, 1, "OD", 1)})), QString()); // the file is in WAL mode now

        auto holder = std::make_unique<DbConnection>(t->file(), QStringLiteral("lockHolder"));
        QVERIFY(holder->open());
        QVERIFY(holder->begin());
        // The update makes the open transaction hold SQLite's write lock until the commit below.
        // The worker's connection cannot write meanwhile.
        QVERIFY(holder->exec(QStringLiteral("UPDATE results SET pdf_counter = 1")));
        QVERIFY(w.controller->setInfoToSave(packet({record(2, 1, "OD", 2)}), "K100", 1));
        QMetaObject::invokeMethod(w.controller, "processData", Qt::QueuedConnection);
        QTest::qWait(Timing::scaled(holdMs));
        // The first store already left one report, so a count of 2 means the second packet has
        // been answered. Before that the controller must still be busy.
        QVERIFY(w.controller->isBusy() || w.spy.count() == 2);
        holder->commit();
        holder.reset();
        QTRY_COMPARE_WITH_TIMEOUT(w.spy.count(), 2, 20000);
        const QString status = w.spy.last().first().toString();
        if (stored) {
            QCOMPARE(status, QString());
            QCOMPARE(count(t->file(), "results"), 2);
        } else {
            QVERIFY2(status.startsWith(QLatin1String("database busy: ")), qPrintable(status));
            QCOMPARE(count(t->file(), "results"), 1);
        }
    }

    // The attempt asks for its own thread's interruption and then reports a lock that may be
    // retried. One attempt in total shows that the request stops further tries, and the last error
    // still comes back with the "database busy: " prefix. It runs in a QThread made for it because
    // the interruption flag belongs to the current thread.
    void interruptionEndsThePause()
    {
        int attempts = 0;
        QString status;
        QScopedPointer<QThread> thread(QThread::create([&] {
            status = BusyRetry::run([&] {
                ++attempts;
                QThread::currentThread()->requestInterruption();
                return BusyRetry::Attempt{QStringLiteral("database is locked"), true};
            });
        }));
        thread->start();
        // Waiting for the thread to end also makes attempts and status, which it wrote, fit to
        // read here.
        QVERIFY(thread->wait(10000));
        QCOMPARE(attempts, 1);
        QCOMPARE(status, QStringLiteral("database busy: database is locked"));
    }

    // Sets up the controller and thread by hand, since the shutdown steps that Worker hides in its
    // destructor are what is tested here. The lock is not released before the checks, so the store
    // cannot succeed and must end through the interruption or its last retry.
    void stoppingTheWorkerWhileItRetries()
    {
        auto t = freshDatabase();
        QVERIFY(t);
        Timing::setScale(0.02); // 100 ms per attempt
        DbConnection holder(t->file(), QStringLiteral("lockHolder"));
        QVERIFY(holder.open());
        QVERIFY(holder.begin());
        QVERIFY(holder.exec(QStringLiteral("INSERT INTO patients (study_ID) VALUES ('x')")));

        auto *worker = new DbController(t->base());
        QThread thread;
        worker->moveToThread(&thread);
        QSignalSpy finished(worker, &DbController::finished);
        thread.start();
        QVERIFY(worker->setInfoToSave(packet({record(1, 1, "OD", 1)}), "K100", 1));
        QMetaObject::invokeMethod(worker, "processData", Qt::QueuedConnection);
        // 6000 scaled by 0.02 is 120 ms, a little more than one 100 ms attempt.
        QTest::qWait(Timing::scaled(6000)); // into the retries
        // The controller's destructor: interruption, quit, bounded wait.
        thread.requestInterruption();
        thread.quit();
        QVERIFY(thread.wait(5000));
        delete worker;
        // The report is still sent during shutdown, exactly once. The spy keeps what it recorded
        // after the controller is deleted.
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.first().first().toString().startsWith(QLatin1String("database busy: ")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstRecordStore)
#include "tst_recordstore.moc"
