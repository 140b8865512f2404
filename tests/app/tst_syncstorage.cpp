// The synchronisation engine on the real persistent worker and database file, against an
// in-process device that answers from a generated data set: every record and frame stored
// once, offsets read back from what was stored, a failed save recovered by the next trigger.
#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "DbController.h"
#include "Timing.h"
#include "device/DeviceShadowRecord.h"
#include "sync/DatabaseSync.h"
#include "sync/DbWorkerSyncStore.h"
#include "sync/SyncRules.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// A device database: `results` results over a few patients, frames numbered from 0.
class FakeDevice : public QObject
{
public:
    // A frame request names its result by patient, eye and number instead of by id, so that triple
    // has to be unique within the list. The id sets the order of the record pages.
    struct Result
    {
        int id, patientId, number, abe, ker;
        QString eye;
    };
    QList<Result> results;
    DatabaseSync *sync = nullptr;
    int requests = 0;
    int duplicateEvery = 0;            // send every n-th answer twice
    int dropNext = 0;                  // lose the next n answers
    bool holdKeratometry = false;      // answer no keratometry request
    QHash<int, QJsonObject> overrides; // members laid over the record of that id

    // Four results share a patient and two share a measurement number, one for each eye. Result 3
    // is patient 1, number 2, OD with 200 aberrometry and 170 keratometry frames; result 5 is
    // patient 2, number 1, OD with 80 and none. Every fifth result has no keratometry, which
    // covers the case of nothing to fetch.
    explicit FakeDevice(int count)
    {
        for (int i = 1; i <= count; ++i)
            results << Result{i,
                              1 + (i - 1) / 4,
                              1 + ((i - 1) % 4) / 2,
                              i % 3 == 0 ? 200 : 80,
                              i % 5 == 0 ? 0 : 170,
                              i % 2 ? QStringLiteral("OD") : QStringLiteral("OS")};
    }

    // Builds the reply at once but delivers it through the event loop, so the engine does not get
    // an answer inside its own send call. The return value says only that the request went out: it
    // is true for a lost or withheld answer too.
    bool answer(const QJsonObject &request)
    {
        // Counted before an answer can be lost or held back, so the counter is the number of
        // requests made. With duplicateEvery = 3, the answers to requests 3, 6, 9 and so on are
        // doubled.
        ++requests;
        const QString kind = request.value("request").toString();
        const QJsonObject p = request.value("payload").toObject();
        QJsonObject reply;
        if (kind == QLatin1String("database")) {
            QJsonArray records;
            bool more = false;
            // One record goes out per request: the first with an id above the one given. Of 12
            // results, id 0 brings record 1 with hasMore true, id 11 brings record 12 with hasMore
            // false, and id 12 an empty array. This relies on ascending ids in the list.
            for (const Result &r : results) {
                if (r.id <= p.value("id").toInt())
                    continue;
                if (!records.isEmpty()) {
                    more = true;
                    break;
                }
                records << QJsonObject{
                    {"id", r.id},
                    {"patient_id", r.patientId},
                    {"eye", r.eye},
                    {"measurement_number", r.number},
                    {"datetime", QStringLiteral("01/02/2026 10:%1").arg(r.id % 60, 2, 10, QChar('0'))},
                    {"reset_index", 1},
                    {"temporal_rxs_count", r.abe},
                    {"temporal_ker_count", r.ker}};
                // last() hands out a copy, so the merged record has to be put back with replace().
                // The Result itself stays as it is, and frame requests are still matched against
                // its own values.
                QJsonObject record = records.last().toObject();
                const QJsonObject over = overrides.value(r.id);
                for (auto it = over.begin(); it != over.end(); ++it)
                    record.insert(it.key(), it.value());
                records.replace(records.size() - 1, record);
            }
            reply = {{"database", records}, {"hasMore", more}};
        } else {
            const bool abe = kind == QLatin1String("databaseAbe");
            const Result *r = nullptr;
            for (const Result &x : results)
                if (x.patientId == p.value("patient_id").toInt() && x.eye == p.value("eye").toString() &&
                    x.number == p.value("measurement_number").toInt())
                    r = &x;
            // A triple that matches no result counts as zero frames: the reply is an empty page
            // with hasMore false and no patient_id.
            const int total = r ? (abe ? r->abe : r->ker) : 0;
            const int offset = p.value("databaseOffset").toInt();
            // With 170 frames, an offset of 150 and a limit of 50, end is 170: frames 150 to 169
            // go out and hasMore is false. An offset at or past the total gives an empty page.
            const int end = std::min(total, offset + p.value("databaseLimit").toInt());
            QJsonArray frames;
            // The values follow from the frame number, so a mix-up of frames can be seen in the
            // database. The factor 0.25 is exact in binary, which lets verifyComplete() compare m
            // without a tolerance.
            for (int n = offset; n < end; ++n)
                frames << (abe ? QJsonObject{{"nframe", n}, {"m", n * 0.25}, {"zk3", -n * 0.5}}
                               : QJsonObject{{"nframe", n}, {"kavg", 40 + n * 0.01}, {"angle", n % 180}});
            reply = {{abe ? "aberrometry_frames" : "keratometry_frames", frames}, {"hasMore", end < total}};
            if (r)
                reply.insert("patient_id", r->patientId);
        }
        if (dropNext > 0) {
            --dropNext;
            return true;
        }
        if (holdKeratometry && kind == QLatin1String("databaseKer"))
            return true;
        const int copies = duplicateEvery > 0 && requests % duplicateEvery == 0 ? 2 : 1;
        // The reply is captured by value and queued on this object, while sync is read only on
        // delivery. Destroying the device discards the answers still queued.
        for (int i = 0; i < copies; ++i)
            QMetaObject::invokeMethod(
                this,
                [this, kind, reply] {
                    if (kind == QLatin1String("database"))
                        sync->recordsArrived(reply);
                    else
                        sync->framesArrived(kind == QLatin1String("databaseAbe"), reply);
                },
                Qt::QueuedConnection);
        return true;
    }
};

// Member order matters at destruction, which runs from the bottom up: the device goes first with
// its queued answers, then the engine, then the store the engine points to, and the temporary
// directory last.
struct Rig
{
    QTemporaryDir dir;
    QString base;
    DeviceShadowRecord rec;
    DbController *worker = nullptr;
    QThread thread;
    std::unique_ptr<DbWorkerSyncStore> store;
    std::unique_ptr<DatabaseSync> sync;
    FakeDevice device;
    int resets = 0;

    // The database is initialised before the worker is created, and the worker is moved to its
    // thread before that thread starts. The link's callbacks look up the device and the engine
    // when called, so they can be set up before the engine exists.
    explicit Rig(int results)
        : device(results)
    {
        base = dir.filePath("patients");
        QDir().mkpath(base + "/Databases");
        DatabaseInitializer::run(base);
        worker = new DbController(base);
        worker->moveToThread(&thread);
        thread.start();
        store = std::make_unique<DbWorkerSyncStore>(
            base, [this] { return worker; }, [] { return true; });
        rec.serialNumber = "ZV-INT-1";
        rec.softwareVersion = "8.2.0";
        rec.resetIndex = 1;
        // The shadow shows the patient of the last result, with that patient's results split by
        // eye. With six results that is patient 2: result 5 for the right eye and result 6 for the
        // left.
        const FakeDevice::Result &last = device.results.last();
        rec.patientID = last.patientId;
        for (const FakeDevice::Result &r : device.results)
            if (r.patientId == last.patientId)
                // A good element as the device sends it (shortened; a failed one has four keys).
                (r.eye == QLatin1String("OD") ? rec.rightEye : rec.leftEye) << QJsonObject{
                    {"display", true},
                    {"resultNumber", r.id},
                    {"goodResultNumber", r.id - 1},
                    {"errorType", 0},
                    {"s", -0.5},
                    {"dateTime", QStringLiteral("2026-02-01 10:%1:00").arg(r.id % 60, 2, 10, QChar('0'))}};
        DatabaseSync::Link link;
        link.connected = [] {
            return true;
        };
        link.sendRequest = [this](const QJsonObject &r) {
            return device.answer(r);
        };
        // The manager's soft reset: the DB link comes back a moment later.
        link.resetDatabaseConnection = [this] {
            // The counter tells a copy that ran straight through from one that needed a reset. The
            // 5 ms are real time, and the timer is bound to the engine, so it does not fire once
            // the engine is gone. The engine hears of the reset before the new connection.
            ++resets;
            QTimer::singleShot(5, sync.get(), [this] {
                sync->handleResetDatabaseConnection();
                sync->dbConnected();
            });
        };
        sync = std::make_unique<DatabaseSync>(
            store.get(), link, [this]() -> const DeviceShadowRecord & { return rec; }, false);
        device.sync = sync.get();
        // The worker lives in its own thread; the queued connection runs dbSavePatientFinished in
        // the engine's thread.
        QObject::connect(worker, &DbController::finished, sync.get(), &DatabaseSync::dbSavePatientFinished,
                         Qt::QueuedConnection);
    }
    ~Rig()
    {
        // The worker may be deleted from here only once its thread has stopped. This body runs
        // before the members are destroyed, so the engine and the store still exist meanwhile.
        thread.quit();
        thread.wait();
        delete worker;
    }

    int scalar(const QString &sql)
    {
        // Let the worker finish what is queued, and wait for its locks at full length: the
        // scaled timings of these tests leave the connections a busy timeout of a few ms.
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection);
        // Reads through a connection of its own, so it sees only what the worker has committed. A
        // failure gives -1, which no count can equal, so the caller's comparison fails.
        DbConnection conn(DbConnection::patientDatabaseFile(base), "rigCheck");
        if (!conn.open()) {
            qWarning() << "check connection:" << conn.lastError();
            return -1;
        }
        QSqlQuery q(conn.db());
        q.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
        if (!q.exec(sql) || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return -1;
        }
        return q.value(0).toInt();
    }
    // Every device result stored once with every frame, none twice.
    void verifyComplete()
    {
        // The expected totals come from the device's list: 12 results make 4 * 200 + 8 * 80 = 1440
        // aberrometry and 10 * 170 = 1700 keratometry frames. A failing QCOMPARE leaves only this
        // function: the test is marked failed, but the caller's next lines still run.
        int abe = 0, ker = 0;
        for (const FakeDevice::Result &r : device.results) {
            abe += r.abe;
            ker += r.ker;
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM results"), int(device.results.size()));
        QCOMPARE(scalar("SELECT COUNT(DISTINCT device_result_id) FROM results"), int(device.results.size()));
        QCOMPARE(scalar("SELECT COUNT(*) FROM aberrometry_db"), abe);
        QCOMPARE(scalar("SELECT COUNT(*) FROM keratometry_db"), ker);
        // GROUP BY 1, 2 makes one group for each pair of result and frame number. When rows and
        // groups both match the total, no frame stands in for a missing one by being stored twice.
        QCOMPARE(scalar("SELECT COUNT(*) FROM (SELECT results_id, nframe FROM aberrometry_db GROUP BY 1, 2)"), abe);
        QCOMPARE(scalar("SELECT COUNT(*) FROM (SELECT results_id, nframe FROM keratometry_db GROUP BY 1, 2)"), ker);
        // Counts rows whose value and frame number come from different frames: frame 8 must hold m
        // = 2.
        QCOMPARE(scalar("SELECT COUNT(*) FROM aberrometry_db a JOIN results r ON r.id = a.results_id "
                        "WHERE a.m <> a.nframe * 0.25"),
                 0);
        // Results that announced no keratometry frames stay listed (170 expected): the device has none.
        int announcedNone = 0;
        for (const FakeDevice::Result &r : device.results)
            announcedNone += r.ker == 0;
        QCOMPARE(SyncQueries::pendingFrameEntries(base, rec.serialNumber, 1).size(), announcedNone);
    }
};

} // namespace

class TstSyncStorage : public QObject
{
    Q_OBJECT
private slots:
    // This affects the delays that go through Timing. The limits of the QTRY macros and the
    // qWait() in these tests are real milliseconds.
    void initTestCase() { Timing::setScale(0.01); }
    void copiesEverything_data();
    void copiesEverything();
    void restartResumesFromStoredFrames();
    void refusedRecordsLeftOut_data();
    void refusedRecordsLeftOut();
};

void TstSyncStorage::copiesEverything_data()
{
    QTest::addColumn<int>("duplicateEvery");
    QTest::addColumn<int>("dropFirst");
    QTest::addColumn<int>("resets");
    // The last column is the exact number of DB link resets expected: doubled answers must be
    // absorbed without one, and a lost first answer must cost one.
    QTest::newRow("clean") << 0 << 0 << 0;
    QTest::newRow("every third answer twice") << 3 << 0 << 0;
    QTest::newRow("the first answer lost: DB link reset") << 0 << 1 << 1;
}

void TstSyncStorage::copiesEverything()
{
    QFETCH(int, duplicateEvery);
    QFETCH(int, dropFirst);
    QFETCH(int, resets);
    Rig rig(12);
    rig.device.duplicateEvery = duplicateEvery;
    rig.device.dropNext = dropFirst;
    rig.sync->dbConnected();
    QTRY_VERIFY_WITH_TIMEOUT(rig.sync->isDbSynced(), 30000);
    QVERIFY(!rig.sync->syncRunning());
    rig.verifyComplete();
    QCOMPARE(rig.resets, resets);
}

void TstSyncStorage::restartResumesFromStoredFrames()
{
    Rig rig(6);
    // Cut the copy short in the middle of the frames, then connect again: the device holds back
    // its first keratometry answer, so the copy waits in phase C until it is cut.
    rig.device.holdKeratometry = true;
    rig.sync->dbConnected();
    QTRY_VERIFY_WITH_TIMEOUT(rig.sync->phase() == 3, 20000);
    // The state is cleared while the device still holds back, and only then is the device
    // released, so no keratometry frame can arrive before the cut.
    rig.sync->clearSyncState();
    rig.device.holdKeratometry = false;
    rig.sync->markDatabaseSynced(true);
    // Runs the event loop, so that queued answers and save signals of the first copy are delivered
    // before the requests are counted.
    QTest::qWait(50);
    const int before = rig.device.requests;
    rig.sync->dbConnected();
    QTRY_VERIFY_WITH_TIMEOUT(rig.sync->isDbSynced(), 30000);
    rig.verifyComplete();
    QVERIFY(rig.device.requests - before < 40); // resumed, not started over
}

// A device record with a value its column cannot hold is not stored, said once with its id and
// counted; the rest of the copy is stored and the copy ends synced without waiting for it. Record
// 5 is one of the two results the device still shows for its current patient.
void TstSyncStorage::refusedRecordsLeftOut_data()
{
    // The over column is laid over record 5, and refused says whether that record must be left
    // out. Each row changes a single member, so the outcome can be put down to it.
    QTest::addColumn<QJsonObject>("over");
    QTest::addColumn<bool>("refused");
    QTest::newRow("sphere a text") << QJsonObject{{"sphere", "abc"}} << true;
    QTest::newRow("cylinder an object") << QJsonObject{{"cylinder", QJsonObject{{"v", 1}}}} << true;
    QTest::newRow("axis null") << QJsonObject{{"axis", QJsonValue::Null}} << true;
    QTest::newRow("zk3 an array") << QJsonObject{{"zk3", QJsonArray{1}}} << true;
    QTest::newRow("measurement number a text") << QJsonObject{{"measurement_number", "2"}} << true;
    // Infinity and NaN reach the engine only because the reply is passed on as a QJsonObject;
    // written out as JSON text, Qt would turn both into null.
    QTest::newRow("sphere infinite") << QJsonObject{{"sphere", std::numeric_limits<double>::infinity()}} << true;
    QTest::newRow("sphere not a number") << QJsonObject{{"sphere", std::numeric_limits<double>::quiet_NaN()}} << true;
    QTest::newRow("fogging a text") << QJsonObject{{"is_fogging", "yes"}} << true;
    QTest::newRow("eye OX") << QJsonObject{{"eye", "OX"}} << true;
    QTest::newRow("eye lower case") << QJsonObject{{"eye", "od"}} << true;
    QTest::newRow("eye a number") << QJsonObject{{"eye", 1}} << true;
    // Has the right shape, so only a check against the calendar can refuse it.
    QTest::newRow("datetime 31 February") << QJsonObject{{"datetime", "31/02/2026 10:00"}} << true;
    QTest::newRow("datetime no date") << QJsonObject{{"datetime", "yesterday"}} << true;
    QTest::newRow("datetime empty") << QJsonObject{{"datetime", ""}} << true;
    // Together with the row of 32 characters below, this pins the longest version accepted.
    QTest::newRow("version of 33 characters")
        << QJsonObject{{"softwareVersion", QString(33, QLatin1Char('8'))}} << true;
    QTest::newRow("version with a quote") << QJsonObject{{"softwareVersion", "8.1'0"}} << true;
    QTest::newRow("version with a line feed") << QJsonObject{{"softwareVersion", "8.1\n"}} << true;
    QTest::newRow("serial with a path") << QJsonObject{{"device_serial_number", "..\\ZV"}} << true;
    // Values the columns hold: stored.
    QTest::newRow("version of 32 characters")
        << QJsonObject{{"softwareVersion", QString(32, QLatin1Char('8'))}} << false;
    QTest::newRow("distance null: not known") << QJsonObject{{"distance", QJsonValue::Null}} << false;
    QTest::newRow("fogging a boolean") << QJsonObject{{"is_fogging", true}} << false;
    QTest::newRow("datetime with seconds") << QJsonObject{{"datetime", "01/02/2026 10:05:30"}} << false;
    QTest::newRow("sphere whole") << QJsonObject{{"sphere", -2}} << false;
}

void TstSyncStorage::refusedRecordsLeftOut()
{
    QFETCH(QJsonObject, over);
    QFETCH(bool, refused);
    Rig rig(6);
    rig.device.overrides.insert(5, over);
    const QRegularExpression said(QStringLiteral("^Device record 5 of ZV-INT-1 refused, not copied: "));
    if (refused) {
        // ignoreMessage() takes up one matching warning and fails the test if none comes;
        // failOnWarning() then fails it on a second.
        QTest::ignoreMessage(QtWarningMsg, said);
        QTest::failOnWarning(said); // once
    }
    rig.sync->dbConnected();
    QTRY_VERIFY_WITH_TIMEOUT(rig.sync->isDbSynced(), 30000);
    QVERIFY(!rig.sync->syncRunning());
    QCOMPARE(rig.resets, 0); // the completion check did not wait for the refused record
    QCOMPARE(rig.scalar("SELECT COUNT(*) FROM results"), refused ? 5 : 6);
    QCOMPARE(rig.scalar("SELECT COUNT(*) FROM results WHERE device_result_id = 5"), refused ? 0 : 1);
    QCOMPARE(rig.scalar("SELECT COUNT(*) FROM results WHERE device_result_id = 6"), 1);
    // Index 5 is result 6, which has 200 frames: the record after the refused one must arrive with
    // its frames too.
    QCOMPARE(rig.scalar("SELECT COUNT(*) FROM aberrometry_db a JOIN results r ON r.id = a.results_id "
                        "WHERE r.device_result_id = 6"),
             rig.device.results.at(5).abe);
    QCOMPARE(rig.sync->recordsRefused(), refused ? 1 : 0);
    QCOMPARE(rig.sync->syncProgress().value("recordsRefused").toInt(), refused ? 1 : 0);

    // The next connection does not count it twice.
    const int before = rig.device.requests;
    rig.sync->dbConnected();
    // The engine may still report synced from the first copy, so the wait also asks for a new
    // request; without that it could pass before the second copy had begun.
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.requests > before && rig.sync->isDbSynced() && !rig.sync->syncRunning(), 30000);
    QCOMPARE(rig.sync->recordsRefused(), refused ? 1 : 0);
    QCOMPARE(rig.scalar("SELECT COUNT(*) FROM results"), refused ? 5 : 6);
}

QTEST_MAIN(TstSyncStorage)
#include "tst_syncstorage.moc"
