// The database synchronisation engine against a fake link and an in-memory store: request
// shapes, watermark, frame offsets, the watchdog's schedule, answers late, lost or twice, and
// the completion check. Delays are read from what the engine asks of the timing helper.
#include "ProjectEnums.h"
#include "Timing.h"
#include "device/DeviceShadowRecord.h"
#include "sync/DatabaseSync.h"
#include "sync/SyncRules.h"
#include "sync/SyncStore.h"

#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A local database in memory: records by device id, frames by results row, and a worker that
// finishes each hand-over on the next turn of the event loop (with a scripted status).
class FakeStore : public SyncStore
{
public:
    struct Row
    {
        PendingFrameEntry entry;
        QSet<int> abe, ker;
        QString datetime;
    };
    QMap<int, Row> rows;        // by device record id
    QStringList scriptedStatus; // next save statuses; "" when empty
    DatabaseSync *sync = nullptr;
    bool busy = false;
    int recordSaves = 0, frameSaves = 0;
    QList<int> frameOffsets;
    int extraStored = 0;           // countPatientMeasurements on top of what is stored
    int saveMs = 0;                // a hand-over takes this long (real milliseconds)
    std::function<void()> onSaved; // called as a save finishes, before the engine hears of it

    LastIds lastIds(const QString &, int) override
    {
        LastIds ids;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            ids.lastResultId = std::max<qint64>(ids.lastResultId, it.key());
            ids.lastPatientId = std::max(ids.lastPatientId, it->entry.patientId);
        }
        return ids;
    }
    QList<PendingFrameEntry> pendingFrameEntries(const QString &, int) override
    {
        QList<PendingFrameEntry> out;
        for (const Row &r : rows) {
            PendingFrameEntry e = r.entry;
            e.storedAbe = r.abe.size();
            e.storedKer = r.ker.size();
            if ((e.expectedAbe > 0 && e.storedAbe < e.expectedAbe) ||
                (e.expectedKer > 0 && e.storedKer < e.expectedKer))
                out << e;
        }
        return out;
    }
    int countPatientMeasurements(int patientId, const QString &, int) override
    {
        int n = extraStored;
        for (const Row &r : rows)
            n += r.entry.patientId == patientId;
        return n;
    }
    QString lastMeasurementDateTime(int patientId, const QString &, int) override
    {
        QString last;
        for (const Row &r : rows)
            if (r.entry.patientId == patientId)
                last = r.datetime;
        return last;
    }
    FrameCounts storedFrameCounts(int resultsId) override
    {
        for (const Row &r : rows)
            if (r.entry.resultsId == resultsId)
                return {int(r.abe.size()), int(r.ker.size())};
        return {};
    }
    bool workerReady() override { return true; }
    bool workerBusy() override { return busy; }
    bool handOverRecords(const QJsonObject &payload, const QString &, int) override
    {
        if (busy)
            return false;
        busy = true;
        ++recordSaves;
        finishLater([this, payload] {
            for (const QJsonValue &v : payload.value("database").toArray()) {
                const QJsonObject r = v.toObject();
                const int id = r.value("id").toInt();
                if (rows.contains(id))
                    continue;
                Row row;
                row.entry.resultsId = 1000 + id;
                row.entry.patientId = r.value("patient_id").toInt();
                row.entry.eye = r.value("eye").toString();
                row.entry.measurementNumber = r.value("measurement_number").toInt();
                row.entry.expectedAbe = r.value("temporal_rxs_count").toInt(80);
                row.entry.expectedKer = r.value("temporal_ker_count").toInt(170);
                row.datetime = r.value("datetime").toString();
                rows.insert(id, row);
            }
        });
        return true;
    }
    bool handOverFrames(const QJsonObject &, const FrameChunk &frames, const QString &, int, int offset,
                        int resultsId) override
    {
        if (busy)
            return false;
        busy = true;
        ++frameSaves;
        frameOffsets << offset;
        finishLater([this, frames, resultsId] {
            for (Row &r : rows) {
                if (r.entry.resultsId != resultsId)
                    continue;
                const bool abe = !frames.aberrometry.isEmpty();
                for (const FrameChunk::Row &f : frames.rows(abe ? FrameChunk::Aberrometry : FrameChunk::Keratometry))
                    (abe ? r.abe : r.ker).insert(f.nframe);
            }
        });
        return true;
    }

    void addStored(int id, int patientId, const QString &eye, int number, int abe, int ker, int storedAbe = 0,
                   int storedKer = 0)
    {
        Row row;
        row.entry = {1000 + id, patientId, eye, number, abe, ker, 0, 0};
        for (int i = 0; i < storedAbe; ++i)
            row.abe.insert(i);
        for (int i = 0; i < storedKer; ++i)
            row.ker.insert(i);
        rows.insert(id, row);
    }

private:
    void finishLater(std::function<void()> apply)
    {
        auto finish = [this, apply] {
            const QString status = scriptedStatus.isEmpty() ? QString() : scriptedStatus.takeFirst();
            if (status.isEmpty())
                apply();
            busy = false;
            if (onSaved)
                onSaved();
            sync->dbSavePatientFinished(status);
        };
        if (saveMs > 0)
            QTimer::singleShot(saveMs, sync, finish);
        else
            QMetaObject::invokeMethod(sync, finish, Qt::QueuedConnection);
    }
};

QJsonObject recordOf(int id, int patientId = 1, const QString &eye = "OD", int number = 1, int abe = 80, int ker = 170)
{
    return {{"id", id},
            {"patient_id", patientId},
            {"eye", eye},
            {"measurement_number", number},
            {"datetime", "01/02/2026 10:00"},
            {"temporal_rxs_count", abe},
            {"temporal_ker_count", ker}};
}

QJsonObject recordsAnswer(const QJsonArray &records, bool hasMore = true)
{
    return {{"database", records}, {"hasMore", hasMore}};
}

QJsonArray framesFrom(int first, int count, bool abe)
{
    QJsonArray out;
    for (int i = first; i < first + count; ++i)
        out << QJsonObject{{"nframe", i}, {abe ? "pupil" : "distance", 1.5}};
    return out;
}

QJsonObject framesAnswer(bool abe, int first, int count, bool hasMore)
{
    return {{abe ? "aberrometry_frames" : "keratometry_frames", framesFrom(first, count, abe)}, {"hasMore", hasMore}};
}

struct Fixture
{
    FakeStore store;
    DeviceShadowRecord rec;
    bool connected = true;
    bool sendOk = true;
    bool rx = false, stalled = false;
    QList<QJsonObject> sent;
    int resets = 0, aborts = 0;
    QList<int> delays; // nominal delays the engine asked for
    std::unique_ptr<DatabaseSync> sync;

    Fixture()
    {
        rec.serialNumber = "ZV1000";
        rec.softwareVersion = "8.1.0";
        rec.resetIndex = 1;
        DatabaseSync::Link link;
        link.connected = [this] {
            return connected;
        };
        link.sendRequest = [this](const QJsonObject &r) {
            if (sendOk)
                sent << r;
            return sendOk;
        };
        link.resetDatabaseConnection = [this] {
            ++resets;
        };
        link.abortDbPartialFrame = [this] {
            ++aborts;
        };
        link.resetDbBlockSize = [] {
        };
        link.rxInProgress = [this] {
            return rx;
        };
        link.rxStalledFor = [this](int) {
            return stalled;
        };
        link.setJustUiConnected = [](bool) {
        };
        sync = std::make_unique<DatabaseSync>(
            &store, link, [this]() -> const DeviceShadowRecord & { return rec; }, false);
        store.sync = sync.get();
        Timing::setDelayObserver([this](int ms, QObject *c) {
            if (c == sync.get())
                delays << ms;
        });
    }
    ~Fixture() { Timing::setDelayObserver({}); }

    QList<QJsonObject> sentOf(const QString &kind) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : sent)
            if (r.value("request").toString() == kind)
                out << r;
        return out;
    }
    int lastId() const { return sent.last().value("payload").toObject().value("id").toInt(); }
    int lastOffset() const { return sent.last().value("payload").toObject().value("databaseOffset").toInt(); }
    QString lastKind() const { return sent.last().value("request").toString(); }
    // Waits until `n` requests have left (or the timeout).
    bool waitSent(int n, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (sent.size() < n && t.elapsed() < ms)
            QTest::qWait(2);
        return sent.size() >= n;
    }
    void setDeviceResults(int patientId, int right, int left, const QString &newest = "2026-02-01 10:00:00")
    {
        rec.patientID = patientId;
        rec.rightEye = QJsonArray();
        rec.leftEye = QJsonArray();
        for (int i = 0; i < right; ++i)
            rec.rightEye << good(i, newest);
        for (int i = 0; i < left; ++i)
            rec.leftEye << good(i, newest);
    }
    // A good element of the state as the device sends it (shortened), and a failed one.
    static QJsonObject good(int number, const QString &dateTime)
    {
        return {{"display", true}, {"resultNumber", number + 1}, {"goodResultNumber", number}, {"errorType", 0},
                {"s", -0.5},       {"dateTime", dateTime}};
    }
    static QJsonObject failed(int number, const QString &dateTime)
    {
        return {{"display", true}, {"resultNumber", number + 1}, {"errorType", 2}, {"dateTime", dateTime}};
    }
};

} // namespace

class TstDatabaseSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::setScale(0.01); }

    // ---- pure rules ----
    void lastTimeShadow_data();
    void lastTimeShadow();
    void compareLastDate_data();
    void compareLastDate();
    void completion_data();
    void completion();
    void recordIdsAndLogRows();
    void refusedRecordsFoundAmongTheResults_data();
    void refusedRecordsFoundAmongTheResults();
    void requestShapes();

    // ---- engine ----
    void firstRequestOnEmptyDatabase();
    void watermarkRisesOnlyWithSuccessfulSaves();
    void erasedCopyStartsAgainFromTheFirst_data();
    void erasedCopyStartsAgainFromTheFirst();
    void nextConnectionAsksForWhatIsNoLongerStored_data();
    void nextConnectionAsksForWhatIsNoLongerStored();
    void failedSaveRetriedThenPhaseAEndsUnfinished();
    void missingHasMoreAndEmptyAnswer();
    void duplicatedRecordsAnswerDrivesNothing();
    void frameOffsetsFromStoredCounts();
    void burstPauseAfterTwentyFifthRequest();
    void pauseRunsFromTheAnswerWhileItIsStored();
    void phaseAWatchdogSchedule();
    void phaseBWatchdogResendsThenReset();
    void lateAnswerAfterResendAndItsExtra();
    void stalledAndGrowingFrames();
    void answersOfAnotherMeasurementOrUnaskedDropped();
    void passStoringNothingEndsFrames();
    void newResultDuringFramesRunsDelta();
    void reportAsACopyEndsCopiedInTheNextPass_data();
    void reportAsACopyEndsCopiedInTheNextPass();
    void completionOutcomes();
    void linkLossKeepsLastSync();
    void copyProgressCountsTheConnection();
    void failedDatabaseTakesNoCopy();
};

void TstDatabaseSync::lastTimeShadow_data()
{
    QTest::addColumn<QJsonArray>("results");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QJsonArray() << "";
    QTest::newRow("one element without dateTime") << QJsonArray{QJsonObject{{"display", true}}} << "";
    QTest::newRow("latest of three, one invalid")
        << QJsonArray{QJsonObject{{"dateTime", "2026-01-02 09:00:00"}}, QJsonObject{{"dateTime", "garbage"}},
                      QJsonObject{{"dateTime", "2026-01-03 08:30:59"}}, 5}
        << "03/01/2026 08:30";
    // The greatest text is not a time (31 February): the next one is the newest.
    QTest::newRow("greatest text invalid") << QJsonArray{QJsonObject{{"dateTime", "2026-02-31 10:00:00"}},
                                                         QJsonObject{{"dateTime", "2026-02-28 10:00:00"}},
                                                         QJsonObject{{"dateTime", "2025-12-31 23:59:59"}}}
                                           << "28/02/2026 10:00";
}

void TstDatabaseSync::lastTimeShadow()
{
    QFETCH(QJsonArray, results);
    QFETCH(QString, expected);
    QCOMPARE(SyncRules::getLastTimeShadow(results), expected);
}

void TstDatabaseSync::compareLastDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("od");
    QTest::addColumn<QString>("os");
    QTest::addColumn<int>("expected");
    QTest::newRow("equal to the newer eye") << "02/01/2026 10:00"
                                            << "01/01/2026 10:00"
                                            << "02/01/2026 10:00" << int(ProjectEnums::SHADOW_EQUAL);
    QTest::newRow("stored older") << "01/01/2026 09:00"
                                  << "01/01/2026 10:00"
                                  << "" << int(ProjectEnums::SHADOW_AHEAD);
    QTest::newRow("stored newer") << "03/01/2026 10:00"
                                  << ""
                                  << "01/01/2026 10:00" << int(ProjectEnums::SHADOW_BEHIND);
    QTest::newRow("no device time") << "03/01/2026 10:00"
                                    << ""
                                    << "" << int(ProjectEnums::SHADOW_AHEAD);
    QTest::newRow("no stored date") << ""
                                    << "01/01/2026 10:00"
                                    << "" << int(ProjectEnums::SHADOW_AHEAD);
    QTest::newRow("stored with seconds") << "01/01/2026 10:00:00"
                                         << "01/01/2026 10:00"
                                         << "" << int(ProjectEnums::SHADOW_EQUAL);
}

void TstDatabaseSync::compareLastDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, od);
    QFETCH(QString, os);
    QFETCH(int, expected);
    QCOMPARE(SyncRules::compareLastDate(stored, od, os), expected);
}

void TstDatabaseSync::completion_data()
{
    QTest::addColumn<int>("deviceTotal");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("lastPatient");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("expected");
    QTest::newRow("4 on device, 4 stored, patient 12") << 4 << 4 << 12 << 0 << int(SyncRules::Matched);
    QTest::newRow("5 on device, 4 stored, same newest date")
        << 5 << 4 << 12 << int(ProjectEnums::SHADOW_EQUAL) << int(SyncRules::MatchedByDate);
    QTest::newRow("3 on device, 4 stored") << 3 << 4 << 12 << 0 << int(SyncRules::LocalAhead);
    QTest::newRow("stored date newer") << 5 << 4 << 12 << int(ProjectEnums::SHADOW_BEHIND)
                                       << int(SyncRules::LocalAhead);
    QTest::newRow("5 on device, 4 stored, older date") << 5 << 4 << 12 << 0 << int(SyncRules::DeviceAhead);
    QTest::newRow("patients missing") << 4 << 4 << 10 << 0 << int(SyncRules::DeviceAhead);
}

void TstDatabaseSync::completion()
{
    QFETCH(int, deviceTotal);
    QFETCH(int, stored);
    QFETCH(int, lastPatient);
    QFETCH(int, shadow);
    QFETCH(int, expected);
    SyncRules::CompletionInput in;
    in.deviceTotal = deviceTotal;
    in.devicePatientId = 12;
    in.lastPatientId = lastPatient;
    in.storedCount = stored;
    in.shadowDBTime = shadow;
    QCOMPARE(int(SyncRules::completion(in)), expected);
}

void TstDatabaseSync::recordIdsAndLogRows()
{
    QCOMPARE(SyncRules::recordId(QJsonValue(7)), 7);
    QCOMPARE(SyncRules::recordId(QJsonValue("12")), 12);
    QCOMPARE(SyncRules::recordId(QJsonValue("x")), 0);
    QCOMPARE(SyncRules::recordId(QJsonValue(true)), 0);
    // The device's record ids are 32-bit unsigned: kept whole past an int.
    QCOMPARE(SyncRules::recordId(QJsonValue(2147483648.0)), 2147483648LL);
    QCOMPARE(SyncRules::recordId(QJsonValue(4294967295.0)), 4294967295LL);
    QCOMPARE(SyncRules::recordId(QJsonValue("4294967295")), 4294967295LL);
    QCOMPARE(SyncRules::maxRecordId({QJsonObject{{"id", 2147483647}}, QJsonObject{{"id", 4294967295.0}}}, 0),
             4294967295LL);
    QCOMPARE(SyncRules::recordsRequest(4294967295LL).value("payload").toObject().value("id").toInteger(), 4294967295LL);
    QCOMPARE(SyncRules::maxRecordId({recordOf(7), recordOf(9), recordOf(8)}, 0), 9);

    const QVariantList rows = SyncRules::patientLogRecords(
        {QJsonObject{{"patient_id", 3}, {"datetime", "01/02/2026 10:00"}, {"study_ID", "S1"}},
         QJsonObject{{"patient_id", "3"}, {"reset_index", 2}, {"device_serial_number", "ZV9"}}},
        "ZV1000", 1);
    QCOMPARE(rows.size(), 2);
    const QVariantMap a = rows.at(0).toMap(), b = rows.at(1).toMap();
    QCOMPARE(a.value("patientId").toInt(), 3);
    QCOMPARE(a.value("date").toString(), QStringLiteral("01/02/2026"));
    QCOMPARE(a.value("resetIndex").toInt(), 1);
    QCOMPARE(a.value("serialNumber").toString(), QStringLiteral("ZV1000"));
    QCOMPARE(a.value("patientName").toString(), QStringLiteral("-"));
    QCOMPARE(a.value("isConnected").toBool(), true);
    QCOMPARE(b.value("patientId").toInt(), -1);
    QCOMPARE(b.value("resetIndex").toInt(), 2);
    QCOMPARE(b.value("serialNumber").toString(), QStringLiteral("ZV9"));
    QCOMPARE(SyncRules::countDisplayTrue({QJsonObject{{"display", true}}, QJsonObject{{"display", 1}}}), 1);
    const QJsonObject good = Fixture::good(0, "2026-03-01 10:00:00");
    QCOMPARE(SyncRules::goodResults({Fixture::failed(0, "2026-03-01 10:00:00"), good, 5}), QJsonArray{good});
}

// A record the copy refused, and the results of the state report that are it: the same patient,
// time (also one of 31 February, compared as text) and refraction, on its own eye unless the
// record names none.
void TstDatabaseSync::refusedRecordsFoundAmongTheResults_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QJsonObject>("item");
    QTest::addColumn<QString>("eye");
    QTest::addColumn<bool>("refused");
    const QJsonObject record{{"id", 5},
                             {"patient_id", 1},
                             {"eye", "OS"},
                             {"measurement_number", 2},
                             {"datetime", "31/02/2026 10:07"},
                             {"sphere", -1.0},
                             {"cylinder", -0.5},
                             {"axis", 70}};
    const QJsonObject item{{"display", true}, {"dateTime", "2026-02-31 10:07:00"}, {"s", -1.0}, {"c", -0.5}, {"a", 70}};
    QJsonObject xx = record;
    xx.insert("eye", "XX");
    QJsonObject later = item;
    later.insert("dateTime", "2026-02-31 10:08:00");
    QJsonObject otherSphere = item;
    otherSphere.insert("s", -1.25);
    QJsonObject asText = item;
    asText.insert("s", "-1.00");
    QJsonObject failed{{"display", true}, {"resultNumber", 2}, {"errorType", 2}, {"dateTime", "2026-02-31 10:07:00"}};
    QTest::newRow("the same result") << record << item << "OS" << true;
    QTest::newRow("values as text") << record << asText << "OS" << true;
    QTest::newRow("the other eye") << record << item << "OD" << false;
    QTest::newRow("eye XX, either array") << xx << item << "OD" << true;
    QTest::newRow("a minute later") << record << later << "OS" << false;
    QTest::newRow("another sphere") << record << otherSphere << "OS" << false;
    QTest::newRow("a failed measurement") << record << failed << "OS" << false;
}

void TstDatabaseSync::refusedRecordsFoundAmongTheResults()
{
    QFETCH(QJsonObject, record);
    QFETCH(QJsonObject, item);
    QFETCH(QString, eye);
    QFETCH(bool, refused);
    Fixture f;
    f.sync->startSequentialSync(0);
    f.sync->recordsArrived(recordsAnswer({recordOf(4, 1, "OS", 1), record}, false));
    QCOMPARE(f.sync->recordsRefused(), 1);
    const QVariantList list = f.sync->refusedResults("ZV1000", 1);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().toMap().value("dateTime").toString(), QStringLiteral("2026-02-31 10:07"));
    QVERIFY(f.sync->refusedResults("ZV1000", 2).isEmpty()); // another series of the device
    QCOMPARE(SyncRules::isRefusedResult(item, eye, 1, list), refused);
    QVERIFY(!SyncRules::isRefusedResult(item, eye, 2, list)); // another patient
}

void TstDatabaseSync::requestShapes()
{
    QCOMPARE(
        QJsonDocument(SyncRules::recordsRequest(0)).toJson(QJsonDocument::Compact),
        QByteArray(R"({"payload":{"databaseEncoding":"bin_v2","id":0,"singleRecord":true},"request":"database"})"));
    const PendingFrameEntry e{57, 3, "OS", 2, 80, 170, 0, 0};
    const QJsonObject ker = SyncRules::framesRequest(false, e, 170).value("payload").toObject();
    QCOMPARE(ker.value("databaseLimit").toInt(), 170);
    QCOMPARE(ker.value("databaseOffset").toInt(), 170);
    QCOMPARE(ker.value("eye").toString(), QStringLiteral("OS"));
    // An answer without keys takes the entry's; a results id from the device is replaced.
    const QJsonObject stored = SyncRules::attributed(QJsonObject{{"results_id", 3}}, e);
    QCOMPARE(stored.value("results_id").toInt(), 57);
    QCOMPARE(stored.value("patient_id").toInt(), 3);
    QCOMPARE(stored.value("measurement_number").toInt(), 2);
    QVERIFY(SyncRules::keysMatch(QJsonObject{{"eye", " OS "}}, e));
    QVERIFY(!SyncRules::keysMatch(QJsonObject{{"measurement_number", 3}}, e));
}

void TstDatabaseSync::firstRequestOnEmptyDatabase()
{
    Fixture f;
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    f.sync->dbConnected();
    QVERIFY(f.waitSent(1));
    QCOMPARE(
        QJsonDocument(f.sent.first()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"payload":{"databaseEncoding":"bin_v2","id":0,"singleRecord":true},"request":"database"})"));
    QCOMPARE(f.sync->phase(), 1);
    QCOMPARE(status.first().at(0).toInt(), int(ProjectEnums::SYNCING));
    QVERIFY(!f.sync->isDbSynced());
}

// "Erase all logs" while connected: the device's records are asked for again from the first at
// once, also when a copy was running past them; without a link, or below firmware 8.1.0, nothing.
void TstDatabaseSync::erasedCopyStartsAgainFromTheFirst_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("asks");
    QTest::newRow("idle") << false << true << "8.1.0" << true;
    QTest::newRow("a copy running") << true << true << "8.1.0" << true;
    QTest::newRow("not connected") << false << false << "8.1.0" << false;
    QTest::newRow("firmware 8.0.9") << false << true << "8.0.9" << false;
}

void TstDatabaseSync::erasedCopyStartsAgainFromTheFirst()
{
    QFETCH(bool, running);
    QFETCH(bool, connected);
    QFETCH(QString, firmware);
    QFETCH(bool, asks);
    Fixture f;
    f.rec.softwareVersion = firmware;
    if (running) {
        f.sync->startSequentialSync(0);
        f.sync->recordsArrived(recordsAnswer({recordOf(7, 1, "OD", 1)}, true));
        QVERIFY(f.waitSent(2));
        QCOMPARE(f.lastId(), 7);
    }
    f.store.rows.clear(); // erased
    f.connected = connected;
    const int before = f.sent.size();
    f.sync->copyAgainAfterErase();
    if (!asks) {
        QTest::qWait(50);
        QCOMPARE(f.sent.size(), before);
        return;
    }
    QVERIFY(f.waitSent(before + 1));
    QCOMPARE(f.lastKind(), QStringLiteral("database"));
    QCOMPARE(f.lastId(), 0);
    QCOMPARE(f.sync->phase(), 1);
}

// A copy of records 1 to 8 over a link that is then lost; at the next connection the first
// request asks for what the local store no longer holds: all after "Erase all logs", the newest
// series after its deletion, and, for another device, what is stored of it (nothing).
void TstDatabaseSync::nextConnectionAsksForWhatIsNoLongerStored_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("firstId");
    QTest::newRow("nothing changed") << "none" << 8;
    QTest::newRow("all logs erased") << "erase" << 0;
    QTest::newRow("newest series deleted") << "delete" << 5;
    QTest::newRow("another device") << "device" << 0;
}

void TstDatabaseSync::nextConnectionAsksForWhatIsNoLongerStored()
{
    QFETCH(QString, change);
    QFETCH(int, firstId);
    Fixture f;
    f.sync->startSequentialSync(0);
    QJsonArray records;
    for (int id = 1; id <= 8; ++id)
        records << recordOf(id, id <= 5 ? 1 : 2, "OD", id);
    f.sync->recordsArrived(recordsAnswer(records, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.store.rows.size(), 8, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->currentSyncRecordId(), 8, 3000);
    f.connected = false;
    f.sync->clearSyncState();
    f.sync->markDatabaseSynced(true);
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    if (change == "erase") {
        f.store.rows.clear();
        f.sync->copyAgainAfterErase();
        // The header no longer dates a copy of what was erased.
        QCOMPARE(f.sync->lastSync(), QString());
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(1).toString(), QString());
    } else if (change == "delete") {
        for (int id = 6; id <= 8; ++id)
            f.store.rows.remove(id);
        f.sync->forgetDeletedRecords(false);
        QVERIFY(!f.sync->lastSync().isEmpty());
    } else if (change == "device") {
        f.rec.serialNumber = "ZV2000";
        f.store.rows.clear(); // the fake store holds one device
    }
    f.connected = true;
    const int before = f.sent.size();
    f.sync->dbConnected();
    QVERIFY(f.waitSent(before + 1));
    QCOMPARE(f.lastKind(), QStringLiteral("database"));
    QCOMPARE(f.lastId(), firstId);
}

void TstDatabaseSync::watermarkRisesOnlyWithSuccessfulSaves()
{
    Fixture f;
    f.sync->startSequentialSync(0);
    for (int id : {7, 9, 8}) {
        const int before = f.sent.size();
        f.sync->recordsArrived(recordsAnswer({recordOf(id, 1, "OD", id)}));
        QVERIFY(f.waitSent(before + 1));
    }
    QCOMPARE(f.sync->currentSyncRecordId(), 9);
    QCOMPARE(f.lastId(), 9);
    QVERIFY(f.delays.contains(50)); // the next request 50 ms after the save
}

void TstDatabaseSync::failedSaveRetriedThenPhaseAEndsUnfinished()
{
    Fixture f;
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    f.sync->startSequentialSync(0);
    f.store.scriptedStatus << "locked"
                           << "locked"
                           << "locked"
                           << "locked";
    f.delays.clear();
    f.sync->recordsArrived(recordsAnswer({recordOf(4)}));
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->phase(), 0, 3000);
    QCOMPARE(f.store.recordSaves, 4); // first hand-over and three more
    QCOMPARE(f.delays.mid(0, 3), (QList<int>{50, 100, 200}));
    QCOMPARE(f.sync->currentSyncRecordId(), 0);
    QVERIFY(!f.sync->isDbSynced());
    // Records that cannot be stored show as the database error until a store succeeds.
    QCOMPARE(f.sync->databaseStatus(), int(ProjectEnums::DB_ERROR));
    QVERIFY(f.sync->storageFailed());
    QCOMPARE(status.last().at(0).toInt(), int(ProjectEnums::DB_ERROR));
    QCOMPARE(f.sync->lastSync(), QString()); // never a finished run
    QCOMPARE(f.sentOf("database").size(), 1);

    // The next trigger starts again from what is stored.
    QVERIFY(f.sync->dbIdIgnored());
    f.store.addStored(2, 1, "OD", 1, 80, 170, 80, 170);
    f.sync->requestDatabase();
    QVERIFY(f.waitSent(2));
    QCOMPARE(f.lastId(), 2);
    f.sync->recordsArrived(recordsAnswer({recordOf(3)}));
    QTRY_VERIFY_WITH_TIMEOUT(!f.sync->storageFailed(), 3000);
    QVERIFY(f.sync->databaseStatus() != int(ProjectEnums::DB_ERROR));
}

void TstDatabaseSync::missingHasMoreAndEmptyAnswer()
{
    Fixture f;
    f.setDeviceResults(1, 1, 0, "2026-02-01 10:00:00");
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    f.sync->startSequentialSync(0);
    f.sync->recordsArrived(QJsonObject{{"database", QJsonArray{recordOf(1, 1, "OD", 1, 0, 0)}}});
    QVERIFY(f.waitSent(2)); // no "hasMore": more follow
    QCOMPARE(f.lastId(), 1);
    // An empty array ends phase A whatever "hasMore" says: SYNCED, then the frames (none pending here).
    f.store.rows[1].entry.expectedAbe = 0;
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->recordsArrived(recordsAnswer({}, true));
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->dbSyncInProgress(), false, 2000);
    QCOMPARE(f.sync->databaseStatus(), int(ProjectEnums::SYNCED));
    QVERIFY(!f.sync->lastSync().isEmpty());
    QTRY_VERIFY(f.sync->isDbSynced()); // 1 on the device, 1 stored
}

void TstDatabaseSync::duplicatedRecordsAnswerDrivesNothing()
{
    Fixture f;
    f.sync->startSequentialSync(0);
    const QJsonObject answer = recordsAnswer({recordOf(1)});
    f.sync->recordsArrived(answer);
    f.sync->recordsArrived(answer); // the same answer twice
    QVERIFY(f.waitSent(2));
    QTest::qWait(20);
    QCOMPARE(f.sentOf("database").size(), 2); // one next request, not two
    QCOMPARE(f.store.rows.size(), 1);
}

void TstDatabaseSync::frameOffsetsFromStoredCounts()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 200, 170);
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    QCOMPARE(f.lastKind(), QStringLiteral("databaseAbe"));
    QCOMPARE(f.lastOffset(), 0);
    // The device sends only 60 of 80: the next offset is what was stored, not 80.
    f.sync->framesArrived(true, framesAnswer(true, 0, 60, true));
    QVERIFY(f.waitSent(3));
    QCOMPARE(f.lastOffset(), 60);
    f.sync->framesArrived(true, framesAnswer(true, 60, 80, true));
    QVERIFY(f.waitSent(4));
    QCOMPARE(f.lastOffset(), 140);
    f.delays.clear();
    f.sync->framesArrived(true, framesAnswer(true, 140, 60, false));
    QVERIFY(f.waitSent(5));
    QCOMPARE(f.lastKind(), QStringLiteral("databaseKer"));
    QCOMPARE(f.lastOffset(), 0);
    QVERIFY(f.delays.contains(200)); // B to C
    QCOMPARE(f.store.frameOffsets, (QList<int>{0, 60, 140}));
    f.sync->framesArrived(false, framesAnswer(false, 0, 170, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->phase(), 0, 2000);
    QCOMPARE(f.store.rows[1].abe.size(), 200);
    QCOMPARE(f.store.rows[1].ker.size(), 170);
}

void TstDatabaseSync::burstPauseAfterTwentyFifthRequest()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 26 * 10, 0);
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    for (int n = 1; n <= 25; ++n) {
        QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseAbe").size(), n, 2000);
        f.delays.clear();
        f.sync->framesArrived(true, framesAnswer(true, (n - 1) * 10, 10, true));
        QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseAbe").size(), n + 1, 2000);
        QVERIFY2(f.delays.contains(800) == (n == 25), qPrintable(QString::number(n)));
    }
}

void TstDatabaseSync::pauseRunsFromTheAnswerWhileItIsStored()
{
    // Timers long enough to tell the pause (400 ms nominal, 200 ms here) from a store of 150 ms.
    Timing::setScale(0.5);
    struct ScaleBack
    {
        ~ScaleBack() { Timing::setScale(0.01); }
    } scaleBack;
    Fixture f;
    for (int id = 1; id <= 3; ++id)
        f.store.addStored(id, 1, "OD", id, 0, 170);
    f.sync->startSequentialSync(3);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseKer").size(), 1, 2000);

    // A store longer than the pause: the next request waits for it, and leaves right after it.
    f.store.saveMs = 450;
    int sentWhenStored = -1;
    f.store.onSaved = [&] {
        sentWhenStored = int(f.sent.size());
    };
    QElapsedTimer clock;
    clock.start();
    f.sync->framesArrived(false, framesAnswer(false, 0, 170, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseKer").size(), 2, 3000);
    const qint64 afterLongStore = clock.elapsed();
    QCOMPARE(sentWhenStored, 2); // the first request and the one for phase B before it
    QVERIFY2(afterLongStore >= 450 && afterLongStore < 450 + 150, qPrintable(QString::number(afterLongStore)));
    QCOMPARE(f.lastOffset(), 0);

    // A store shorter than the pause: the pause is kept from the answer's arrival, not added
    // after the store.
    f.store.saveMs = 150;
    f.delays.clear();
    clock.start();
    f.sync->framesArrived(false, framesAnswer(false, 0, 170, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseKer").size(), 3, 3000);
    const qint64 afterShortStore = clock.elapsed();
    QVERIFY2(afterShortStore >= 199 && afterShortStore < 150 + 200, qPrintable(QString::number(afterShortStore)));
    QVERIFY(f.delays.contains(400));
    QCOMPARE(f.store.rows[2].ker.size(), 170);
}

void TstDatabaseSync::phaseAWatchdogSchedule()
{
    Fixture f;
    f.delays.clear();
    f.sync->startSequentialSync(0);
    QTRY_COMPARE_WITH_TIMEOUT(f.resets, 1, 3000);
    QCOMPARE(f.delays, (QList<int>{4000, 4000, 4000, 4000}));
    QCOMPARE(f.sync->retry(), 0);
    QCOMPARE(f.sentOf("database").size(), 1); // waited for, not re-sent
}

void TstDatabaseSync::phaseBWatchdogResendsThenReset()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 80, 170);
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    QTRY_COMPARE_WITH_TIMEOUT(f.resets, 1, 3000);
    const QList<QJsonObject> abe = f.sentOf("databaseAbe");
    QCOMPARE(abe.size(), 4); // the request and three re-sends, 8 s apart, reset at 32 s
    for (const QJsonObject &r : abe)
        QCOMPARE(r.value("payload").toObject().value("databaseOffset").toInt(), 0);
    QCOMPARE(f.delays.count(8000), 4);
}

void TstDatabaseSync::lateAnswerAfterResendAndItsExtra()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 160, 0);
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseAbe").size(), 2, 2000); // re-sent by the watchdog
    // The late first answer is taken; the next request waits for the re-send's answer.
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, true));
    QTest::qWait(5);
    QCOMPARE(f.sentOf("databaseAbe").size(), 2);
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, true)); // the extra: dropped
    QTRY_COMPARE_WITH_TIMEOUT(f.sentOf("databaseAbe").size(), 3, 2000);
    QCOMPARE(f.lastOffset(), 80);
    QCOMPARE(f.store.frameSaves, 1);
}

void TstDatabaseSync::stalledAndGrowingFrames()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 80, 0);
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    f.rx = true; // a frame keeps growing: re-armed, no retry counted
    QTest::qWait(250);
    QCOMPARE(f.sync->retry(), 0);
    QCOMPARE(f.sentOf("databaseAbe").size(), 1);
    QVERIFY(f.sync->watchdogArmed());
    f.stalled = true; // ... then stops growing: aborted, and the drop re-requests
    QTRY_COMPARE_WITH_TIMEOUT(f.aborts, 1, 2000);
    f.rx = f.stalled = false;
    f.sync->onDbRxFrameDropped();
    QCOMPARE(f.sentOf("databaseAbe").size(), 2);
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->phase(), 0, 2000);
    QCOMPARE(f.store.rows[1].abe.size(), 80);
}

void TstDatabaseSync::answersOfAnotherMeasurementOrUnaskedDropped()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 80, 0);
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, false)); // nothing asked
    QCOMPARE(f.store.frameSaves, 0);
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    f.sync->framesArrived(false, framesAnswer(false, 0, 170, false)); // another kind
    QJsonObject other = framesAnswer(true, 0, 80, false);
    other.insert("measurement_number", 2);
    f.sync->framesArrived(true, other); // another measurement
    QTest::qWait(5);
    QCOMPARE(f.store.frameSaves, 0);
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.store.frameSaves, 1, 1000);
}

void TstDatabaseSync::passStoringNothingEndsFrames()
{
    Fixture f;
    f.setDeviceResults(1, 1, 0);
    f.store.addStored(1, 1, "OD", 1, 80, 170);
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    // The device holds fewer frames than it announced.
    QVERIFY(f.waitSent(2));
    f.sync->framesArrived(true, framesAnswer(true, 0, 40, false));
    QVERIFY(f.waitSent(3));
    f.sync->framesArrived(false, framesAnswer(false, 0, 100, false));
    // Second pass: the same result again, nothing new.
    QVERIFY(f.waitSent(4));
    QCOMPARE(f.lastKind(), QStringLiteral("databaseAbe"));
    QCOMPARE(f.lastOffset(), 40);
    f.sync->framesArrived(true, framesAnswer(true, 40, 0, false));
    QVERIFY(f.waitSent(5));
    f.sync->framesArrived(false, framesAnswer(false, 100, 0, false));
    QTRY_COMPARE_WITH_TIMEOUT(f.sync->phase(), 0, 2000);
    QTest::qWait(20);
    QCOMPARE(f.sent.size(), 5); // no endless passes
    QVERIFY(!f.sync->dbSyncInProgress());
}

void TstDatabaseSync::newResultDuringFramesRunsDelta()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 160, 0);
    f.store.rows[1].entry.expectedKer = 0;
    f.sync->startSequentialSync(1);
    f.sync->recordsArrived(recordsAnswer({}, false));
    QVERIFY(f.waitSent(2));
    QVERIFY(f.sync->newResultRule()); // handling ends in the engine
    QVERIFY(f.sync->newResultRule()); // a second one changes nothing more
    QVERIFY(f.sync->pauseFramesForDelta());
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, true));
    QVERIFY(f.waitSent(3));
    QCOMPARE(f.lastKind(), QStringLiteral("database")); // phase A for the new record
    QCOMPARE(f.lastId(), 1);
    f.sync->recordsArrived(recordsAnswer({recordOf(2, 1, "OS", 1, 80, 0)}, false));
    // Frames go on where they stopped, then the new result.
    QVERIFY(f.waitSent(4));
    QCOMPARE(f.lastKind(), QStringLiteral("databaseAbe"));
    QCOMPARE(f.lastOffset(), 80);
    f.sync->framesArrived(true, framesAnswer(true, 80, 80, false));
    QVERIFY(f.waitSent(5));
    QCOMPARE(f.sent.last().value("payload").toObject().value("eye").toString(), QStringLiteral("OS"));
}

// A report of a new result that comes as a pass ends (phase A found nothing new and the frames
// are about to be looked at, or the pass is idle but its last packet is still being stored) is
// copied by the pass right after, with no DB link reset and no wait for another report.
void TstDatabaseSync::reportAsACopyEndsCopiedInTheNextPass_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("phase A done, frames not begun") << "phaseADone";
    QTest::newRow("an unasked packet is being stored") << "storing";
}

void TstDatabaseSync::reportAsACopyEndsCopiedInTheNextPass()
{
    QFETCH(QString, when);
    Fixture f;
    f.setDeviceResults(2, 0, 0); // a new patient, no result yet
    f.store.addStored(1, 1, "OD", 1, 0, 0);
    bool reported = false;
    const auto report = [&] {
        if (reported)
            return;
        reported = true;
        f.setDeviceResults(2, 1, 0);
        QVERIFY(!f.sync->newResultRule());
    };
    if (when == "phaseADone") {
        // Read as phase A says it is done, before its step to the frames.
        QObject::connect(f.sync.get(), &DatabaseSync::dbStatusChanged, f.sync.get(), [&](int status) {
            if (status == ProjectEnums::SYNCED && f.sync->phase() == 1 && !reported)
                QMetaObject::invokeMethod(f.sync.get(), report, Qt::QueuedConnection);
        });
        f.sync->startSequentialSync(1);
        f.sync->recordsArrived(recordsAnswer({}, false));
    } else {
        // A late answer of an earlier request is stored while nothing runs.
        f.store.onSaved = report;
        f.sync->recordsArrived(recordsAnswer({recordOf(5, 1, "OS", 1, 0, 0)}, false));
    }
    const int before = f.sent.size();
    QTRY_VERIFY_WITH_TIMEOUT(reported, 2000);
    QVERIFY(f.waitSent(before + 1, 2000));
    QCOMPARE(f.lastKind(), QStringLiteral("database"));
    QVERIFY(!f.sync->copyAgainAsked());
    f.sync->recordsArrived(recordsAnswer({recordOf(6, 2, "OD", 1, 0, 0)}, false));
    QTRY_VERIFY_WITH_TIMEOUT(f.store.rows.contains(6), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(f.sync->isDbSynced(), 2000);
    QCOMPARE(f.resets, 0);
    QVERIFY(!f.delays.contains(20000));
}

void TstDatabaseSync::completionOutcomes()
{
    // The local database ahead: not synced, the link kept (no reset, nothing re-sent).
    {
        Fixture f;
        f.setDeviceResults(1, 1, 0);
        f.store.addStored(1, 1, "OD", 1, 0, 0);
        f.store.addStored(2, 1, "OS", 1, 0, 0);
        f.sync->runCompletionCheck();
        QVERIFY(!f.sync->isDbSynced());
        QTest::qWait(50);
        QCOMPARE(f.resets, 0);
        QVERIFY(f.sent.isEmpty());
    }
    // The device ahead: two DB link resets 20 s later, then idle.
    {
        Fixture f;
        f.setDeviceResults(1, 3, 0, "2026-03-01 10:00:00");
        f.store.addStored(1, 1, "OD", 1, 0, 0);
        for (int round = 1; round <= 2; ++round) {
            f.delays.clear();
            f.sync->runCompletionCheck();
            QVERIFY(f.delays.contains(20000));
            QTRY_COMPARE_WITH_TIMEOUT(f.resets, round, 2000);
        }
        f.delays.clear();
        f.sync->runCompletionCheck();
        QVERIFY(!f.delays.contains(20000));
        QTest::qWait(300);
        QCOMPARE(f.resets, 2);
        QVERIFY(!f.sync->isDbSynced());
        f.sync->uiConnected(); // a new connection may try again
        f.sync->runCompletionCheck();
        QTRY_COMPARE_WITH_TIMEOUT(f.resets, 3, 2000);
    }
    // A failed measurement is no record of the device's database: newest on the device, it
    // neither counts nor dates the device ahead of the copy.
    {
        Fixture f;
        f.setDeviceResults(1, 1, 1, "2026-03-01 10:00:00");
        f.rec.leftEye << Fixture::failed(1, "2026-03-01 10:05:00");
        f.store.addStored(1, 1, "OD", 1, 0, 0);
        f.store.addStored(2, 1, "OS", 1, 0, 0);
        f.sync->runCompletionCheck();
        QVERIFY(f.sync->isDbSynced());
        QVERIFY(!f.delays.contains(20000));
    }
    // A reset whose copy stored new results uses up nothing; two that store nothing end it.
    {
        Fixture f;
        f.setDeviceResults(1, 9, 0, "2026-03-01 10:00:00");
        f.store.addStored(1, 1, "OD", 1, 0, 0);
        for (int round = 1; round <= 4; ++round) {
            f.sync->runCompletionCheck();
            QTRY_COMPARE_WITH_TIMEOUT(f.resets, round, 2000);
            f.store.addStored(round + 1, 1, "OD", round + 1, 0, 0); // what the copy after the reset stored
        }
        for (int round = 5; round <= 6; ++round) {
            f.sync->runCompletionCheck();
            QTRY_COMPARE_WITH_TIMEOUT(f.resets, round, 2000);
        }
        f.delays.clear();
        f.sync->runCompletionCheck();
        QVERIFY(!f.delays.contains(20000));
        QTest::qWait(300);
        QCOMPARE(f.resets, 6);
    }
}

// The tally of a connection's frame copy: results and frames copied of announced, what a copy cut
// short leaves, and a fresh count at the next connection.
void TstDatabaseSync::copyProgressCountsTheConnection()
{
    Fixture f;
    for (int id = 1; id <= 3; ++id) {
        FakeStore::Row row;
        row.entry = {id, 1, "OD", id, 4, 2, 0, 0};
        f.store.rows.insert(id, row);
    }
    f.store.rows[1].abe = {0, 1, 2, 3};
    f.store.rows[1].ker = {0, 1}; // complete already
    QSignalSpy spy(f.sync.get(), &DatabaseSync::syncProgressChanged);
    f.sync->uiConnected();
    f.sync->rebuildSyncBatchFromLocalDb();
    QVariantMap p = f.sync->syncProgress();
    // A result complete before the batch was built is not among this copy's.
    QCOMPARE(p.value("resultsAnnounced").toInt(), 2);
    QCOMPARE(p.value("resultsLackingFrames").toInt(), 2);
    QCOMPARE(p.value("framesAnnounced").toInt(), 12);
    QCOMPARE(p.value("framesCopied").toInt(), 0);

    f.store.rows[2].abe = {0, 1, 2, 3};
    f.store.rows[2].ker = {0, 1};
    f.store.rows[3].abe = {0};
    f.sync->rebuildSyncBatchFromLocalDb();
    p = f.sync->syncProgress();
    QCOMPARE(p.value("resultsCopied").toInt(), 1);
    QCOMPARE(p.value("resultsLackingFrames").toInt(), 1);
    QCOMPARE(p.value("framesCopied").toInt(), 7);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toMap(), p);

    // Cut short: the counts stay, nothing is copying; the next connection counts afresh.
    f.sync->clearSyncState();
    p = f.sync->syncProgress();
    QCOMPARE(p.value("copying").toBool(), false);
    QCOMPARE(p.value("resultsLackingFrames").toInt(), 1);
    f.sync->uiConnected();
    QCOMPARE(f.sync->syncProgress().value("resultsAnnounced").toInt(), 0);
    f.sync->rebuildSyncBatchFromLocalDb();
    p = f.sync->syncProgress();
    QCOMPARE(p.value("resultsAnnounced").toInt(), 1);
    QCOMPARE(p.value("framesAnnounced").toInt(), 6);
    QCOMPARE(p.value("framesCopied").toInt(), 1);
}

void TstDatabaseSync::linkLossKeepsLastSync()
{
    Fixture f;
    f.setDeviceResults(1, 1, 0);
    f.store.addStored(1, 1, "OD", 1, 0, 0);
    f.sync->runCompletionCheck();
    QVERIFY(f.sync->isDbSynced());
    const QString last = f.sync->lastSync();
    QVERIFY(!last.isEmpty());
    f.sync->startSequentialSync(1);
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    Timing::advanceClock(120000);
    f.sync->clearSyncState();
    f.sync->markDatabaseSynced(true);
    QCOMPARE(status.last().at(0).toInt(), int(ProjectEnums::SYNCED));
    QCOMPARE(status.last().at(1).toString(), last);
    QVERIFY(!f.sync->isDbSynced());
    QVERIFY(!f.sync->syncRunning());
    QTest::qWait(100);
    QCOMPARE(f.sent.size(), 1); // nothing more asked after the loss
    // A loss while nothing runs ended no copy either.
    Timing::advanceClock(120000);
    f.sync->markDatabaseSynced(false);
    QCOMPARE(status.last().at(1).toString(), last);
    QCOMPARE(f.sync->lastSync(), last);
    Timing::setFixedNow(QDateTime());
}

// A file whose migration failed stays at its older schema: the engine copies nothing into it,
// whatever starts a copy or answers, and reports DB_ERROR throughout.
void TstDatabaseSync::failedDatabaseTakesNoCopy()
{
    Fixture f;
    f.store.addStored(1, 1, "OD", 1, 80, 170); // frames still to fetch
    QSignalSpy status(f.sync.get(), &DatabaseSync::dbStatusChanged);
    f.sync->startSequentialSync(1);
    QVERIFY(f.waitSent(1));
    f.sync->setDatabaseFailed();
    QCOMPARE(status.last().at(0).toInt(), int(ProjectEnums::DB_ERROR));
    QVERIFY(!f.sync->syncRunning());

    f.sync->recordsArrived(recordsAnswer({recordOf(2)})); // the answer of the request already sent
    f.sync->recordsArrived(recordsAnswer({recordOf(3)}, false));
    f.sync->dbConnected();
    f.sync->requestDatabase();
    f.sync->restartPhaseAAfterInterruption("reconnected");
    f.sync->startPhaseADelta();
    f.sync->startBatchB();
    f.sync->framesArrived(true, framesAnswer(true, 0, 80, false));
    f.sync->markDatabaseSynced(false); // a Bluetooth status of its own
    QTest::qWait(100);
    QCOMPARE(f.store.recordSaves, 0);
    QCOMPARE(f.store.frameSaves, 0);
    QCOMPARE(f.sent.size(), 1);
    QCOMPARE(f.store.rows.size(), 1);
    QCOMPARE(f.sync->databaseStatus(), int(ProjectEnums::DB_ERROR));
    QVERIFY(!f.sync->isDbSynced());
}

QTEST_MAIN(TstDatabaseSync)
#include "tst_databasesync.moc"
