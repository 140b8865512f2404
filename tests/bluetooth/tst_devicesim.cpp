// The simulated device's own state: the record store behind "results", its profiles and
// how it applies "newSettings"; its data set and database road, read back with the
// application's own decoder. The rest of the wire is covered by the socket and manager tests.
#include "Checksums.h"
#include "DatabaseFrame.h"
#include "DeviceSim.h"
#include "PairingCipher.h"
#include "ProtocolFrame.h"
#include "SimAppClient.h"
#include "SimDataSet.h"
#include "SimDbEncoder.h"
#include "SimDeviceProcess.h"
#include "SimRecordStore.h"
#include "TransferFrame.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>

namespace {

// Builds the payload for databaseAbe and, with another limit, for databaseKer. The record is read
// for three keys alone, so a hand-made object with patient_id, eye and measurement_number serves
// as well as a full record. The default limit of 80 is the page size that databaseRoad steps its
// offsets by.
QJsonObject abeRequest(const QJsonObject &record, int offset, int limit = 80)
{
    return {{"patient_id", record.value("patient_id")},
            {"eye", record.value("eye")},
            {"measurement_number", record.value("measurement_number")},
            {"databaseOffset", offset},
            {"databaseLimit", limit},
            {"databaseEncoding", "bin_v2"}};
}

// Takes the array by value, so the caller's copy keeps its first element. The array must not be
// empty, since QJsonArray::removeFirst requires an element to remove.
QJsonArray withoutFirst(QJsonArray a)
{
    a.removeFirst();
    return a;
}

// An application chunk of a file, encoded by the application's own codec.
QByteArray appChunk(const QByteArray &file, int index, const QString &path, const QString &name)
{
    // The index counts from 0 and every header field is derived from the file, so a chunk built
    // here is consistent with itself. For 20000 bytes and index 2: totalChunks is 28191 / 8192 =
    // 3, sentBytes is min(20000, 24576) = 20000, more is false and the payload is the last 3616
    // bytes. Tests that need a false header have to fill one by hand.
    TransferFrameHeader h;
    h.chunkIndex = index;
    // Rounds up without floating point: 8192 bytes give 16383 / 8192 = 1 chunk, 8193 bytes give
    // 16384 / 8192 = 2.
    h.totalChunks = int((file.size() + 8191) / 8192);
    h.totalBytes = file.size();
    // Counts the bytes sent including this chunk, not the ones before it, and is capped at the
    // file size because the last chunk is usually shorter. The index is widened before the
    // multiplication so the product is computed in 64 bits.
    h.sentBytes = qMin<qint64>(file.size(), qint64(index + 1) * 8192);
    h.path = path;
    h.filename = name;
    h.more = h.sentBytes < file.size();
    return TransferFrame::buildTransferFrame(h, file.mid(qsizetype(index) * 8192, 8192));
}

// Fills a package with a fixed pattern that starts 7, 38, 69 and repeats every 256 bytes. The same
// size gives the same bytes on each call, so a checksum sent in a handshake and a package compared
// later can be worked out independently.
QByteArray package(int size)
{
    QByteArray p(size, '\0');
    for (int i = 0; i < size; ++i)
        p[i] = char((i * 31 + 7) & 0xFF);
    return p;
}

// The id is a lower bound that is itself excluded: 0 asks for the first record, and passing the id
// just received asks for the one after it. An id at or above the highest one gets an empty answer.
QJsonObject recordRequest(qint64 id)
{
    return {{"id", id}, {"singleRecord", true}, {"databaseEncoding", "bin_v2"}};
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot with the suffix _data supplies the
// rows for the slot of the same name. The helpers below stand under plain private so that they are
// not run as tests. The class has no data members: each test builds its own store or device, and
// none relies on the order of the others.
class TstDeviceSim : public QObject
{
    Q_OBJECT
private slots:
    void resultsDeriveFromTheStore();
    void failedMeasurementIsNoRecord();
    void goodResultNumbersCountGoodMeasurementsPerEye();
    void newPatientStartsEmptyResults();
    void lookupsFollowTheStore();
    void profiles_data();
    void profiles();
    void newSettings_data();
    void newSettings();
    void newSettingsOfAnotherTypeRefused();
    void ignoreNewSettingsUntilCleared();
    void encoderFollowsTheByteTables();
    void applicationDecodesWhatTheDeviceHolds_data();
    void applicationDecodesWhatTheDeviceHolds();
    void seededDataSetAgreesWithTheState();
    void dataSetFileRoundTrip();
    void databaseRoad_data();
    void databaseRoad();
    void databaseFaults();
    void newMeasurementReachesTheRoad();
    void firmwareTransfer_data();
    void firmwareTransfer();
    void firmwareChunkChecksAndFaults();
    void legacyFirmware_data();
    void legacyFirmware();
    void importTransfer();
    void legacyImport();
    void exportTransfer();
    void exportFaults_data();
    void exportFaults();
    void exportCancelAndLegacy();
    void commandLine();

private:
    // A running simulator with an application client connected to its UI port. Members are
    // destroyed in reverse order, so the client goes before the simulator it is connected to; keep
    // sim declared first.
    struct Device
    {
        std::unique_ptr<DeviceSim> sim;
        SimAppClient ui;
    };
    // Returns false when listening or connecting fails, so callers wrap it in QVERIFY. The faults
    // are names without further settings; one that needs a parameter, such as a delay in ms, is
    // armed by the test itself through armFault.
    static bool startDevice(Device &d, const QString &profileName, const QStringList &faults = {});
    static QStringList violations(DeviceSim &sim);
    static DeviceSim::Profile loadProfile(const QString &name);
};

// Reads three members of the profile file and leaves the rest of the Profile, the pairing key
// among them, at its defaults; that is why tests hand profile.pairingKey to the client. A file
// that cannot be opened gives a default Profile and no failure here, so a mistyped name shows up
// later, in the test's own comparisons.
DeviceSim::Profile TstDeviceSim::loadProfile(const QString &name)
{
    // The macro has to expand to a string literal, because it is joined to the file pattern at
    // compile time.
    QFile f(QStringLiteral(ZV_DEVICE_SIM_PROFILES "/%1.json").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject p = QJsonDocument::fromJson(f.readAll()).object();
    DeviceSim::Profile profile;
    profile.softwareVersion = p.value("softwareVersion").toString();
    profile.state = p.value("state").toObject();
    profile.measurements = p.value("measurements").toArray();
    return profile;
}

// The "results" object in the state is computed from the records, so each value on one side is
// checked against its counterpart on the other. Fixed dates and a fixed reset index make the
// expected texts exact.
void TstDeviceSim::resultsDeriveFromTheStore()
{
    SimRecordStore store;
    store.setResetIndex(4);
    // The 42 seconds are there to be lost. Records keep minutes, so the second measurement at
    // 14:06:42 is stored as 14:06 and comes back in the state as 14:06:00.
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 42));
    QVERIFY(store.addMeasurement("OD", false, when));
    QVERIFY(store.addMeasurement("OD", false, when.addSecs(60)));
    QVERIFY(store.addMeasurement("OS", true, when, 3));
    // An eye other than OD or OS is refused with false, and the counts checked below stay at two
    // right and one left.
    QVERIFY(!store.addMeasurement("OU", false, when));

    const QJsonObject results = store.results();
    QCOMPARE(results.value("patientID").toInt(), 1);
    const QJsonArray right = results.value("rightEye").toArray();
    const QJsonArray left = results.value("leftEye").toArray();
    QCOMPARE(right.size(), 2);
    QCOMPARE(left.size(), 1);

    const QJsonObject record = store.entries().at(1).record;
    const QJsonObject good = right.at(1).toObject();
    QCOMPARE(record.value("datetime").toString(), QStringLiteral("07/03/2026 14:06"));
    QCOMPARE(good.value("dateTime").toString(), QStringLiteral("2026-03-07 14:06:00"));
    QCOMPARE(good.value("s"), record.value("sphere"));
    QCOMPARE(good.value("c"), record.value("cylinder"));
    QCOMPARE(good.value("a"), record.value("axis"));
    QCOMPARE(good.value("se"), record.value("se"));
    QCOMPARE(good.value("resultNumber").toInt(), 2);
    QCOMPARE(record.value("measurement_number").toInt(), 2);
    // The message argument of QVERIFY2 is the key itself, so a failure names the absent member.
    for (const char *key : {"z0", "z20", "k1Mm", "kCylinder_A", "kPupilSizeStd", "measure_mode", "isFoggingResult"})
        QVERIFY2(good.contains(key), key);
    // The names are shifted between the two sides: the state's z3 carries the record's zk4.
    QCOMPARE(good.value("z3"), record.value("zk4"));

    const QJsonObject failed = left.at(0).toObject();
    // QJsonObject::keys() returns the keys sorted, so the expected list is alphabetical. Comparing
    // the whole list also proves that a failed element carries no refraction values at all.
    QCOMPARE(failed.keys(), (QStringList{"dateTime", "display", "errorType", "resultNumber"}));
    QCOMPARE(failed.value("errorType").toInt(), 3);

    // The reset index set on the store is stamped on the good records. Failed entries are passed
    // over because their record does not hold the full set of fields.
    for (const SimRecordStore::Entry &e : store.entries())
        if (e.errorType == 0)
            QCOMPARE(e.record.value("reset_index").toInt(), store.resetIndex());
    QCOMPARE(record.keys().size(), 42 + 21); // the record's fields and zk1..zk21
}

// The device's database holds good measurements only: a failed one shows in the state and
// nowhere on the DB port; it takes no record id and no measurement number, so the next good
// measurement of its eye takes the number it would have had, and a dump read back keeps it so.
void TstDeviceSim::failedMeasurementIsNoRecord()
{
    DeviceSim::Profile profile = loadProfile("modern"); // OD, OD, OS, OS failed
    DeviceSim sim(profile);
    QString error;
    // Port 0 lets the operating system pick a free port for each of the three servers, so tests do
    // not collide with each other or with a running simulator. The chosen port is read back with
    // dbPort() or uiPort().
    QVERIFY2(sim.listen(0, 0, 0, &error), qPrintable(error));
    const QJsonArray left = sim.state().value("results").toObject().value("leftEye").toArray();
    QCOMPARE(left.size(), 2);
    QCOMPARE(left.at(1).toObject().keys(), (QStringList{"dateTime", "display", "errorType", "resultNumber"}));
    QCOMPARE(left.at(1).toObject().value("resultNumber").toInt(), 2);

    SimAppClient db;
    QVERIFY(db.connectTo(sim.dbPort(), profile.pairingKey));
    // Walks the database as the application does, asking for the record above the last id received
    // until an answer holds none. The guard stops the walk after ten requests, so an id that
    // failed to advance would give a wrong list and not an endless loop.
    auto road = [&db] {
        QList<QPair<QString, int>> out; // (eye, measurement_number) of every record, in id order
        qint64 after = 0;
        for (int guard = 0; guard < 10; ++guard) {
            const QJsonObject payload = db.ask("database", recordRequest(after)).value("payload").toObject();
            const QJsonArray records = payload.value("database").toArray();
            if (records.isEmpty())
                break;
            const QJsonObject r = records.at(0).toObject();
            out << qMakePair(r.value("eye").toString(), int(r.value("measurement_number").toInteger()));
            after = r.value("id").toInteger();
        }
        return out;
    };
    using Road = QList<QPair<QString, int>>;
    QCOMPARE(road(), (Road{{"OD", 1}, {"OD", 2}, {"OS", 1}}));
    // OS number 2 is what the failed measurement would have been called had it been a record.
    // Asking for its frames gives an empty array, not an error or silence.
    QJsonObject failedFrames{{"patient_id", 1}, {"eye", "OS"}, {"measurement_number", 2}};
    QVERIFY(db.ask("databaseAbe", abeRequest(failedFrames, 0))
                .value("payload")
                .toObject()
                .value("aberrometry_frames")
                .toArray()
                .isEmpty());

    // Measured on the device: a failed one is an element only, the good one after it is OS #2.
    const QJsonObject failed = sim.runCommand({{"cmd", "newMeasurement"}, {"eye", "OS"}, {"failed", true}});
    QCOMPARE(failed.value("event").toString(), QStringLiteral("ok"));
    QVERIFY(!failed.contains("id"));
    QVERIFY(!failed.contains("record"));
    // resultNumber counts the elements of the eye, failed ones included. The left eye held two, so
    // the failed one is 3 and the good one after it is 4, while that good one is record id 4,
    // measurement_number 2 and goodResultNumber 1.
    QCOMPARE(failed.value("element").toObject().value("resultNumber").toInt(), 3);
    const QJsonObject good = sim.runCommand({{"cmd", "newMeasurement"}, {"eye", "OS"}});
    QCOMPARE(good.value("id").toInt(), 4);
    QCOMPARE(good.value("record").toObject().value("measurement_number").toInt(), 2);
    QCOMPARE(good.value("element").toObject().value("goodResultNumber").toInt(), 1);
    QCOMPARE(good.value("element").toObject().value("resultNumber").toInt(), 4);
    QCOMPARE(road(), (Road{{"OD", 1}, {"OD", 2}, {"OS", 1}, {"OS", 2}}));
    // The command names no record, and the answer gives id 4, the newest one. The fault changes
    // the stored data, so the dump taken next already contains its effect.
    QCOMPARE(sim.runCommand({{"cmd", "fault"}, {"fault", "fewerFrames"}}).value("id").toInt(), 4);

    // The dump holds the failed ones without a record id or frames; read back, the same state.
    const QJsonObject dumped = sim.dataSet();
    int failedEntries = 0;
    for (const QJsonValue &v : dumped.value("results").toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value("errorType").toInt() == 0)
            continue;
        ++failedEntries;
        QVERIFY(!e.value("record").toObject().contains("id"));
        QVERIFY(!e.value("record").toObject().contains("measurement_number"));
        QVERIFY(!e.contains("aberrometry_frames"));
    }
    // One failed entry comes from the profile and one from the newMeasurement command above.
    QCOMPARE(failedEntries, 2);
    DeviceSim::Profile fromFile = loadProfile("modern");
    fromFile.dataSet = dumped;
    // The second simulator is not listening; its state and data set can be read without any port
    // open. Comparing both matters, because the failed entries appear in the state without being
    // records on the database port.
    DeviceSim reread(fromFile);
    QCOMPARE(reread.state().value("results"), sim.state().value("results"));
    QCOMPARE(reread.dataSet(), dumped);
}

// The device numbers the good measurements of each eye of a patient from 0; a failed one takes
// no number, so the page's test numbers (this plus 1) never exceed the eye's count.
void TstDeviceSim::goodResultNumbersCountGoodMeasurementsPerEye()
{
    SimRecordStore store;
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 42));
    QVERIFY(store.addMeasurement("OD", false, when));
    QVERIFY(store.addMeasurement("OS", true, when.addSecs(60), 2));
    QVERIFY(store.addMeasurement("OD", false, when.addSecs(120)));
    QVERIFY(store.addMeasurement("OS", false, when.addSecs(180)));
    // Maps an element without a goodResultNumber to -1, so that it cannot be mistaken for the
    // first good one, whose number is 0.
    const auto numbers = [](const QJsonArray &eye) {
        QList<int> out;
        for (const QJsonValue &v : eye)
            out << v.toObject().value("goodResultNumber").toInt(-1);
        return out;
    };
    const QJsonObject results = store.results();
    QCOMPARE(numbers(results.value("rightEye").toArray()), (QList<int>{0, 1}));
    QCOMPARE(numbers(results.value("leftEye").toArray()), (QList<int>{-1, 0}));
    // The argument 3 leads to the left eye's good measurement, the first good one of that eye, and
    // 2 to the second good one of the right eye. Measurements of the other eye do not count
    // towards either.
    QCOMPARE(store.goodIndexOf(3), 0);
    QCOMPARE(store.goodIndexOf(2), 1);

    // The count is per patient as well as per eye, so the next right-eye measurement is 0 again
    // and not 2.
    store.newPatient();
    QVERIFY(store.addMeasurement("OD", false, when.addSecs(240)));
    QCOMPARE(numbers(store.results().value("rightEye").toArray()), (QList<int>{0}));
}

// A new patient raises patientID from 1 to 2, and "results" shows the current patient's
// measurements while the store keeps both patients' entries.
void TstDeviceSim::newPatientStartsEmptyResults()
{
    SimRecordStore store;
    store.addMeasurement("OD", false, QDateTime::currentDateTime());
    store.newPatient();
    QCOMPARE(store.results().value("patientID").toInt(), 2);
    QVERIFY(store.results().value("rightEye").toArray().isEmpty());
    store.addMeasurement("OD", false, QDateTime::currentDateTime());
    QCOMPARE(store.results().value("rightEye").toArray().size(), 1);
    QCOMPARE(store.results().value("rightEye").toArray().at(0).toObject().value("resultNumber").toInt(), 1);
    QCOMPARE(store.entries().size(), 2); // earlier patients stay in the store
}

// The lookups are indexed: they follow additions, edits through entries() and an erase.
void TstDeviceSim::lookupsFollowTheStore()
{
    SimRecordStore store;
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5));
    // Starts as true so that the lookup on the empty store is seen to write false. Left at false,
    // a call that did not touch it would pass too.
    bool more = true;
    QVERIFY(!store.nextAfter(0, &more));
    QVERIFY(!more);
    store.addMeasurement("OD", false, when);
    store.addMeasurement("OS", false, when);
    // A lookup made between two additions: the record added on the next line must be found
    // afterwards, so an index built here may not be served stale.
    QVERIFY(store.find(1, "OS", 1));
    store.addMeasurement("OD", false, when);
    QCOMPARE(store.find(1, "OD", 2)->record.value("id").toInt(), 3);
    QVERIFY(!store.find(1, "OD", 3));
    QCOMPARE(store.nextAfter(1, &more)->record.value("id").toInt(), 2);
    QVERIFY(more);
    // more tells whether a record follows the one returned. After id 2 comes id 3, the last, so it
    // is false here, while after id 1 it was true.
    QCOMPARE(store.nextAfter(2, &more)->record.value("id").toInt(), 3);
    QVERIFY(!more);
    QVERIFY(!store.nextAfter(3, &more));

    // Records kept out of id order and a duplicate key: the lowest id above, the first of a key.
    QList<SimRecordStore::Entry> entries = store.entries();
    // Leaves the list as ids 3, 2, 1. That makes the two rules differ: nextAfter goes by the id
    // value and still finds 1, while find goes by list position and gives id 3 for the key it now
    // shares with id 1.
    std::reverse(entries.begin(), entries.end());
    entries[0].record.insert("measurement_number", 1); // id 3 now shares (1, OD, 1) with id 1
    store.entries() = entries;
    QCOMPARE(store.nextAfter(0, &more)->record.value("id").toInt(), 1);
    QVERIFY(more);
    QCOMPARE(store.find(1, "OD", 1)->record.value("id").toInt(), 3);
    // Id 3 was the record numbered 2. Its number was changed in the list, so the old key must be
    // gone from the lookup as well.
    QVERIFY(!store.find(1, "OD", 2));
    // The id of an added record is that of the last entry in the list plus one, not the highest id
    // plus one. With the list reversed the last id is 1, so the new record gets 2 although the
    // left-eye record has that id already.
    store.newPatient();
    store.addMeasurement("OD", false, when);
    QCOMPARE(store.find(2, "OD", 1)->record.value("id").toInt(), 2); // after the last entry's id, 1
    store.erase();
    QVERIFY(!store.find(1, "OS", 1));
    QVERIFY(!store.nextAfter(0, &more));
}

// The column names and types have to match the QFETCH lines in profiles(). Qt Test looks them up
// by name while running, so a mismatch is not caught by the compiler.
void TstDeviceSim::profiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("left");
    QTest::newRow("modern") << "modern"
                            << "8.1.0" << 2 << 2;
    QTest::newRow("legacy") << "legacy"
                            << "8.0.9" << 1 << 1;
    QTest::newRow("fw-7.9.9") << "fw-7.9.9"
                              << "7.9.9" << 1 << 1;
    QTest::newRow("fw-8.0.0") << "fw-8.0.0"
                              << "8.0.0" << 1 << 1;
}

// The two counts are elements in the state, so the modern profile's failed left-eye measurement is
// included in its 2.
void TstDeviceSim::profiles()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(int, right);
    QFETCH(int, left);
    DeviceSim sim(loadProfile(name));
    const QJsonObject state = sim.state();
    QCOMPARE(state.value("softwareVersion").toString(), version);
    QCOMPARE(state.value("results").toObject().value("rightEye").toArray().size(), right);
    QCOMPARE(state.value("results").toObject().value("leftEye").toArray().size(), left);
    // The reset index exists both in the state and in the store, which stamps it on records. They
    // must agree from the start, or new records would carry a different index from the one the
    // state reports.
    QCOMPARE(state.value("resetIndex").toInt(), sim.store().resetIndex());
    QCOMPARE(state.value("settings").toObject().size(), 29); // all but localTime and updateFolder
    QVERIFY(!state.value("serialNumber").toString().isEmpty());
}

// Each row gives a payload and what the state should hold afterwards. A screenTimeout of 2 is the
// profile's own value: it is expected where the payload does not set one and where the factory
// reset discards the 3 sent with it.
void TstDeviceSim::newSettings_data()
{
    QTest::addColumn<QJsonObject>("payload");
    QTest::addColumn<int>("screenTimeout");
    QTest::addColumn<QJsonObject>("screening");
    QTest::addColumn<bool>("erased");
    const QJsonObject cfg{{"rules", QJsonArray{1, 2}}};
    QTest::newRow("settings") << QJsonObject{{"screen_timeout", 3}, {"language", "DE"}} << 3 << QJsonObject{} << false;
    QTest::newRow("screening_cfg alone") << QJsonObject{{"screening_cfg", cfg}} << 2 << cfg << false;
    // Erasing the log keeps the settings sent with it; the factory reset brings the profile's back.
    QTest::newRow("eraseData alone") << QJsonObject{{"screen_timeout", 1}, {"eraseData", true}} << 1 << QJsonObject{}
                                     << true;
    QTest::newRow("factory reset") << QJsonObject{{"screen_timeout", 3}, {"eraseData", true}, {"factoryReset", true}}
                                   << 2 << QJsonObject{} << true;
    // factoryReset has no effect without eraseData being true: the 3 is kept, nothing is erased
    // and the reset index does not move.
    QTest::newRow("factoryReset without eraseData")
        << QJsonObject{{"screen_timeout", 3}, {"eraseData", false}, {"factoryReset", true}} << 3 << QJsonObject{}
        << false;
}

void TstDeviceSim::newSettings()
{
    QFETCH(QJsonObject, payload);
    QFETCH(int, screenTimeout);
    QFETCH(QJsonObject, screening);
    QFETCH(bool, erased);
    DeviceSim sim(loadProfile("modern"));
    // Read before the payload is applied, since the test checks the step and not a fixed number:
    // an erase adds exactly 1, and other settings leave the index alone.
    const int resetBefore = sim.state().value("resetIndex").toInt();
    sim.applyNewSettings(payload);
    const QJsonObject state = sim.state();
    const QJsonObject settings = state.value("settings").toObject();
    QCOMPARE(settings.value("screen_timeout").toInt(), screenTimeout);
    QCOMPARE(state.value("screening_cfg").toObject(), screening);
    // factoryReset and eraseData are instructions, not settings to be remembered. The first must
    // not appear among the settings, and the second must read false again after it has been
    // carried out.
    QVERIFY(!settings.contains("factoryReset"));
    QCOMPARE(settings.value("eraseData").toBool(), false);
    QCOMPARE(state.value("resetIndex").toInt(), resetBefore + (erased ? 1 : 0));
    // Comparing isEmpty() with erased checks both directions, which works because the modern
    // profile starts with measurements in both eyes.
    QCOMPARE(state.value("results").toObject().value("rightEye").toArray().isEmpty(), erased);
    QCOMPARE(state.value("results").toObject().value("leftEye").toArray().isEmpty(), erased);
    QCOMPARE(sim.store().entries().isEmpty(), erased);
    if (payload.contains("language"))
        QCOMPARE(settings.value("language").toString(), QStringLiteral("DE"));
    QVERIFY(violations(sim).isEmpty());
}

void TstDeviceSim::newSettingsOfAnotherTypeRefused()
{
    DeviceSim sim(loadProfile("modern"));
    // The index as text, the flag as a number and the code as a number: each a violation, not
    // taken; the members of the held types go in.
    sim.applyNewSettings(QJsonObject{{"diopter_precision", "2"},
                                     {"usageReminder", 1},
                                     {"language", 16},
                                     {"axis_precision", 1},
                                     {"measurementTips", false}});
    const QJsonObject settings = sim.state().value("settings").toObject();
    // Comparing QJsonValue objects checks the type along with the value. With toInt() a stored
    // text "2" would read as 0 and pass for the untouched setting.
    QCOMPARE(settings.value("diopter_precision"), QJsonValue(0));
    QCOMPARE(settings.value("usageReminder"), QJsonValue(false));
    QCOMPARE(settings.value("language"), QJsonValue("EN"));
    QCOMPARE(settings.value("axis_precision"), QJsonValue(1));
    QCOMPARE(settings.value("measurementTips"), QJsonValue(false));
    const QStringList found = violations(sim);
    // The three refused members give one violation each, and the two accepted ones give none.
    // QJsonObject keeps its keys sorted, so diopter_precision comes before language and
    // usageReminder whatever order the payload was written in.
    QCOMPARE(found.size(), 3);
    QVERIFY(found.at(0).contains("diopter_precision is a text, the device holds a number"));
}

// Messages go in through receiveNewSettings, where the fault applies, and not through
// applyNewSettings as in the tests above. Two are sent to show that the fault is not used up by
// the first, and the whole state is compared so that the erase is covered too.
void TstDeviceSim::ignoreNewSettingsUntilCleared()
{
    DeviceSim sim(loadProfile("modern"));
    QCOMPARE(sim.runCommand({{"cmd", "fault"}, {"fault", "ignoreNewSettings"}}).value("event").toString(), "ok");
    const QJsonObject before = sim.state();
    sim.receiveNewSettings(QJsonObject{{"screen_timeout", 3}, {"eraseData", true}}, "ui");
    sim.receiveNewSettings(QJsonObject{{"screen_timeout", 1}}, "ui");
    QCOMPARE(sim.state(), before);
    sim.runCommand({{"cmd", "clearFaults"}});
    sim.receiveNewSettings(QJsonObject{{"screen_timeout", 3}}, "ui");
    QCOMPARE(sim.state().value("settings").toObject().value("screen_timeout").toInt(), 3);
}

// Checks the encoder against bytes written out by hand and without the application's decoder, so
// that an error shared by both sides cannot hide.
void TstDeviceSim::encoderFollowsTheByteTables()
{
    // One aberrometry frame, compact: every value a binary16 whose bits are easy to name.
    const QJsonObject frame{{"nframe", 7}, {"pupil", 1.0}, {"num_spots", 900}, {"x_center", -2.0}, {"y_center", 0.5},
                            {"m", 0.0},    {"j0", 0.25},   {"j45", -0.5},      {"m_chern", 2.0}};
    const QByteArray bytes =
        SimDbEncoder::encode(SimDbEncoder::Aberrometry, SimDbEncoder::Compact, 0x0102030405060708, true, {frame});
    // The message id follows the first six bytes, low byte first: 08 07 up to 01. Then come 01 for
    // the true flag and 01 00 00 00 for one row, which makes a 19-byte header. In the row, nframe
    // 7 is 07 00, pupil 1.0 is 00 3c, num_spots 900 (0x0384) is 84 03 and x_center -2.0 is 00 c0.
    QCOMPARE(bytes.toHex(' '), QByteArray("5a 56 44 42 01 02 08 07 06 05 04 03 02 01 01 01 00 00 00 "
                                          "07 00 00 3c 84 03 00 c0 00 38 00 00 00 34 00 b8 00 40"));

    // A record at the offsets of the compact table, and the full record's size.
    SimRecordStore store;
    store.setResetIndex(3);
    store.addMeasurement("OS", false, QDateTime(QDate(2026, 3, 7), QTime(14, 5)), 1, nullptr, 12, 300);
    QJsonObject r = store.entries().first().record;
    // Two fields are overwritten with known values, one a fraction and one an integer, to show
    // that each kind lands at its own offset: -1.0 as the half float 0xbc00 and 5 as the integer
    // 0x0005, both low byte first.
    r.insert("zk1", -1.0);
    r.insert("k_error_type", 5);
    const QByteArray compact = SimDbEncoder::encode(SimDbEncoder::Records, SimDbEncoder::Compact, 9, false, {r});
    // 19 header bytes and one compact record of 143. The last field checked below starts at 139
    // and is 4 bytes long, so it ends exactly at 143.
    QCOMPARE(compact.size(), 19 + 143);
    const QByteArray rec = compact.mid(19);
    QCOMPARE(rec.mid(0, 2).toHex(), QByteArray("0100"));       // id
    QCOMPARE(rec.mid(4, 16), QByteArray("07/03/2026 14:05"));  // datetime
    QCOMPARE(rec.mid(20, 2), QByteArray("OS"));                // eye
    QCOMPARE(rec.mid(54, 2).toHex(), QByteArray("00bc"));      // zk1 = -1.0
    QCOMPARE(rec.mid(96, 2).toHex(), QByteArray("0500"));      // k_error_type
    QCOMPARE(rec.mid(128, 2).toHex(), QByteArray("0300"));     // reset_index
    QCOMPARE(rec.mid(130, 5), QByteArray("8.1.0"));            // softwareVersion
    // 12 is 0x000c and 300 is 0x012c. A count above 255 is used so that the byte order and the
    // second byte are tested.
    QCOMPARE(rec.mid(139, 4).toHex(), QByteArray("0c002c01")); // temporal counts 12, 300
    const QByteArray full = SimDbEncoder::encode(SimDbEncoder::Records, SimDbEncoder::Full, 9, false, {r});
    // In the full encoding texts take their actual length, so the size is 246 fixed bytes plus 16
    // for the datetime, 2 for the eye and 5 for "8.1.0". Another version text would change the
    // total.
    QCOMPARE(full.size(), 19 + 246 + 16 + 2 + 5);
    // The text is preceded by its length in two bytes: 10 00 is 16. It starts at 8 because two
    // integers of 4 bytes come first, and the characters follow at 10.
    QCOMPARE(full.mid(19 + 8, 2).toHex(), QByteArray("1000")); // datetime's counted length after two integers
    QCOMPARE(full.mid(19 + 10, 16), QByteArray("07/03/2026 14:05"));
}

void TstDeviceSim::applicationDecodesWhatTheDeviceHolds_data()
{
    QTest::addColumn<int>("encoding");
    QTest::newRow("compact") << int(SimDbEncoder::Compact);
    QTest::newRow("full") << int(SimDbEncoder::Full);
}

// Round trip of simulator encoder and application decoder for records and both kinds of frames.
// The expected side passes through encodedRecord() and frames() for the same encoding, because the
// compact half floats cannot hold every stored value exactly.
void TstDeviceSim::applicationDecodesWhatTheDeviceHolds()
{
    QFETCH(int, encoding);
    const auto enc = SimDbEncoder::Encoding(encoding);
    SimRecordStore store;
    // The pairs are the lowest and highest number of aberrometry frames, then of keratometry
    // frames. A lowest count of 3 guarantees that rows remain when the first one is left out
    // below.
    store.setFrameCounts({3, 5, 2, 4});
    SimDataSet::generate(store, 6, 42);
    for (const SimRecordStore::Entry &e : store.entries()) {
        bool ok = false;
        const QJsonObject decoded = DatabaseFrame::decodeDatabaseFrame(
            SimDbEncoder::encode(SimDbEncoder::Records, enc, 77, true, {e.record}), &ok);
        QVERIFY(ok);
        QCOMPARE(decoded.value("response").toString(), QStringLiteral("database"));
        QCOMPARE(decoded.value("messageId").toInteger(), 77);
        const QJsonObject payload = decoded.value("payload").toObject();
        QCOMPARE(payload.value("hasMore").toBool(), true);
        QCOMPARE(payload.value("recordId").toInteger(), e.record.value("id").toInteger());
        QCOMPARE(payload.value("database").toArray().at(0).toObject(), SimDataSet::encodedRecord(e, enc));

        // Encodes from row 1 to the end, as a page at an offset would, and so checks that the
        // starting row is honoured. The count shrinks by one with it, and withoutFirst() builds
        // the matching expectation.
        const QByteArray abe =
            SimDbEncoder::encodeRows(SimDbEncoder::Aberrometry, enc, 78, false, e.abe, 1, e.abeCount() - 1);
        const QByteArray ker =
            SimDbEncoder::encodeRows(SimDbEncoder::Keratometry, enc, 79, false, e.ker, 0, e.kerCount());
        const QJsonArray abeFrames = DatabaseFrame::decodeDatabaseFrame(abe, &ok)
                                         .value("payload")
                                         .toObject()
                                         .value("aberrometry_frames")
                                         .toArray();
        QVERIFY(ok);
        const QJsonArray kerFrames = DatabaseFrame::decodeDatabaseFrame(ker, &ok)
                                         .value("payload")
                                         .toObject()
                                         .value("keratometry_frames")
                                         .toArray();
        QVERIFY(ok);
        QCOMPARE(abeFrames, withoutFirst(SimDataSet::frames(SimDbEncoder::Aberrometry, e, enc)));
        QCOMPARE(kerFrames, SimDataSet::frames(SimDbEncoder::Keratometry, e, enc));
    }
}

// A data set generated from a seed has to be consistent within itself: ids, times, frame counts,
// and the state derived from it. It also has to be reproducible, so that a failure can be repeated
// from the seed alone.
void TstDeviceSim::seededDataSetAgreesWithTheState()
{
    DeviceSim::Profile profile = loadProfile("modern");
    profile.results = 30;
    profile.seed = 7;
    DeviceSim sim(profile);
    const QList<SimRecordStore::Entry> &entries = sim.store().entries();
    QCOMPARE(entries.size(), 30);
    QSet<QString> eyes;
    QDateTime previous;
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject r = entries.at(i).record;
        // Ids run from 1 without gaps, which also means that each of the 30 entries is a good
        // measurement, since a failed one has no id.
        QCOMPARE(r.value("id").toInt(), i + 1);
        QCOMPARE(r.value("datetime").toString().size(), 16);
        const QDateTime when = QDateTime::fromString(r.value("datetime").toString(), "dd/MM/yyyy HH:mm");
        // Times must rise strictly, even at the minute precision of the records. Two measurements
        // in the same minute could not be told apart by time, and the newest-date comparison below
        // would lose its meaning.
        QVERIFY(when.isValid() && (!previous.isValid() || when > previous));
        previous = when;
        QCOMPARE(r.value("temporal_rxs_count").toInt(), entries.at(i).abeCount());
        QCOMPARE(r.value("temporal_ker_count").toInt(), entries.at(i).kerCount());
        eyes << r.value("eye").toString();
    }
    QCOMPARE(eyes, (QSet<QString>{"OD", "OS"}));
    QVERIFY(entries.last().record.value("patient_id").toInt() > 5);

    const QJsonObject results = sim.state().value("results").toObject();
    const int current = entries.last().record.value("patient_id").toInt();
    QCOMPARE(results.value("patientID").toInt(), current);
    // The state shows one patient only, so its two eyes together must hold as many elements as
    // there are entries with the last patient's id, not 30.
    int ofCurrent = 0;
    for (const SimRecordStore::Entry &e : entries)
        ofCurrent += e.record.value("patient_id").toInt() == current;
    QCOMPARE(results.value("rightEye").toArray().size() + results.value("leftEye").toArray().size(), ofCurrent);
    QString newest;
    // The state writes dates as yyyy-MM-dd HH:mm:ss, where text order is time order, so the newest
    // can be found with qMax on strings. The dd/MM/yyyy form of the records would not allow that.
    for (const char *eye : {"rightEye", "leftEye"})
        for (const QJsonValue &v : results.value(eye).toArray())
            newest = qMax(newest, v.toObject().value("dateTime").toString());
    QCOMPARE(QDateTime::fromString(newest, "yyyy-MM-dd HH:mm:ss"), previous);

    // Same profile and seed, same data set down to each value. Only the seed is changed for the
    // third device, so the difference checked at the end can come from nothing else.
    DeviceSim again(profile);
    QCOMPARE(again.dataSet(), sim.dataSet());
    profile.seed = 8;
    DeviceSim other(profile);
    QVERIFY(other.dataSet() != sim.dataSet());
}

// The dump has to be a complete and stable description of the device: written to a file, parsed
// and loaded again, it must give the same dump and the same state.
void TstDeviceSim::dataSetFileRoundTrip()
{
    DeviceSim::Profile profile = loadProfile("modern");
    profile.results = 4;
    profile.frameCounts = {2, 2, 3, 3};
    DeviceSim sim(profile);
    QTemporaryDir dir;
    const QString file = dir.filePath("dataset.json");
    QCOMPARE(sim.runCommand({{"cmd", "dump"}, {"file", file}}).value("results").toInt(), 4);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject dumped = QJsonDocument::fromJson(f.readAll()).object();
    QCOMPARE(dumped, sim.dataSet());
    QCOMPARE(dumped.value("results").toArray().at(0).toObject().value("keratometry_frames").toArray().size(), 3);
    QCOMPARE(dumped.value("serialNumber").toString(), QStringLiteral("ZV1-SIM-0810"));

    // Read back, the values as encoded stay as they are: the same data set.
    DeviceSim::Profile fromFile = loadProfile("modern");
    // The loaded profile lists measurements of its own as well. The equality below holds only if
    // the data set takes their place and nothing is added to it.
    fromFile.dataSet = dumped;
    DeviceSim reread(fromFile);
    QCOMPARE(reread.dataSet(), dumped);
    QCOMPARE(reread.state().value("results"), sim.state().value("results"));

    SimRecordStore store;
    QString why;
    // Two records with id 2: ids must rise strictly from one to the next. Loading then returns
    // false and gives the reason as text, which is matched on one word so that the wording can
    // change around it.
    QVERIFY(!SimDataSet::fromJson(store,
                                  QJsonObject{{"results", QJsonArray{QJsonObject{{"record", QJsonObject{{"id", 2}}}},
                                                                     QJsonObject{{"record", QJsonObject{{"id", 2}}}}}}},
                                  &why));
    QVERIFY(why.contains("rise"));
}

void TstDeviceSim::databaseRoad_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("compact") << "compact";
    QTest::newRow("full") << "full";
}

void TstDeviceSim::databaseRoad()
{
    QFETCH(QString, encoding);
    DeviceSim::Profile profile = loadProfile("modern");
    profile.results = 3;
    // 200 aberrometry frames need three pages of 80, 80 and 40, while 170 keratometry frames fill
    // exactly one page. Both a partly filled and an exactly full last page are covered.
    profile.frameCounts = {200, 200, 170, 170};
    QVERIFY(SimDbEncoder::encodingFrom(encoding, &profile.dbEncoding));
    DeviceSim sim(profile);
    QString error;
    QVERIFY2(sim.listen(0, 0, 0, &error), qPrintable(error));
    SimAppClient db;
    QVERIFY(db.connectTo(sim.dbPort(), profile.pairingKey));
    const QJsonArray expected = sim.dataSet().value("results").toArray();

    // Phase A: one record above the id asked for, hasMore while others follow, then count 0.
    QSet<qint64> ids;
    // The records have ids 1 to 3. After 0 comes id 1 with more to follow, after 2 comes id 3 with
    // hasMore false, and after 3 the array is empty and recordId is -1. The client can therefore
    // stop either at hasMore or at the empty answer.
    for (int after = 0; after <= 3; ++after) {
        const QJsonObject answer = db.ask("database", recordRequest(after));
        QCOMPARE(answer.value("response").toString(), QStringLiteral("database"));
        ids << answer.value("messageId").toInteger();
        const QJsonObject payload = answer.value("payload").toObject();
        const QJsonArray records = payload.value("database").toArray();
        QCOMPARE(records.size(), after < 3 ? 1 : 0);
        QCOMPARE(payload.value("hasMore").toBool(), after < 2);
        if (after < 3)
            QCOMPARE(records.at(0).toObject(), expected.at(after).toObject().value("record").toObject());
        else
            QCOMPARE(payload.value("recordId").toInteger(), -1);
    }

    // Frames: pages of 80 aberrometry frames at offsets 0, 80, 160; one page of 170.
    const QJsonObject first = expected.at(0).toObject();
    const QJsonObject record = first.value("record").toObject();
    QJsonArray abe;
    for (int offset : {0, 80, 160}) {
        const QJsonObject answer = db.ask("databaseAbe", abeRequest(record, offset));
        QCOMPARE(answer.value("response").toString(), QStringLiteral("databaseAbe"));
        ids << answer.value("messageId").toInteger();
        const QJsonObject payload = answer.value("payload").toObject();
        // hasMore depends on what lies beyond the page: 0 + 80 and 80 + 80 are below 200, while
        // the page at 160 brings the last 40.
        QCOMPARE(payload.value("hasMore").toBool(), offset < 160);
        for (const QJsonValue &v : payload.value("aberrometry_frames").toArray())
            abe << v;
    }
    QCOMPARE(abe, first.value("aberrometry_frames").toArray());
    const QJsonObject ker = db.ask("databaseKer", abeRequest(record, 0, 170)).value("payload").toObject();
    QCOMPARE(ker.value("keratometry_frames").toArray(), first.value("keratometry_frames").toArray());
    QCOMPARE(ker.value("hasMore").toBool(), false);
    // A limit above the page size is held to it; an unknown measurement has no frames.
    QCOMPARE(db.ask("databaseKer", abeRequest(record, 0, 500))
                 .value("payload")
                 .toObject()
                 .value("keratometry_frames")
                 .toArray()
                 .size(),
             170);
    QJsonObject unknown = abeRequest(record, 0);
    unknown.insert("measurement_number", 99);
    const QJsonObject none = db.ask("databaseAbe", unknown).value("payload").toObject();
    QVERIFY(none.value("aberrometry_frames").toArray().isEmpty());
    QCOMPARE(none.value("hasMore").toBool(), false);

    // Four record answers and three aberrometry pages were collected. A repeated message id would
    // collapse in the set and give fewer than 7.
    QCOMPARE(ids.size(), 7); // every answer under its own message id
    QTest::qWait(50);        // the last acknowledgement arrives
    const QJsonArray transcript = sim.runCommand({{"cmd", "transcript"}}).value("entries").toArray();
    for (const QJsonValue &v : transcript)
        QVERIFY2(!v.toObject().contains("violation"), qPrintable(QJsonDocument(v.toObject()).toJson()));
}

void TstDeviceSim::databaseFaults()
{
    DeviceSim::Profile profile = loadProfile("modern");
    profile.results = 3;
    profile.frameCounts = {100, 100, 10, 10};
    // Short enough for the test to wait past it at the end, so that an acknowledgement still owed
    // would show up as a violation in the transcript.
    profile.ackTimeoutMs = 300;
    DeviceSim sim(profile);
    QString error;
    QVERIFY2(sim.listen(0, 0, 0, &error), qPrintable(error));
    SimAppClient db;
    QVERIFY(db.connectTo(sim.dbPort(), profile.pairingKey));
    // Adds the command name and limits the fault to the database socket, leaving the other
    // parameters as given. It returns whether the simulator accepted the fault, so a misspelt one
    // fails the test at once.
    auto fault = [&](const QJsonObject &f) {
        QJsonObject cmd = f;
        cmd.insert("cmd", "fault");
        cmd.insert("socket", "db");
        return sim.runCommand(cmd).value("event").toString() == QLatin1String("ok");
    };

    // Twice, under two ids; both owed an acknowledgement.
    QVERIFY(fault({{"fault", "duplicate:database"}}));
    const QJsonObject one = db.ask("database", recordRequest(0));
    // Nothing is sent for this one: the second copy arrives on its own and has to be read here, or
    // it would be taken for the answer to the next request.
    const QJsonObject two = db.answer();
    QCOMPARE(two.value("payload"), one.value("payload"));
    QVERIFY(two.value("messageId").toInteger() != one.value("messageId").toInteger());

    // A corrupted tag: no frame for the application, which owes no acknowledgement.
    QVERIFY(fault({{"fault", "corrupt:database"}}));
    QVERIFY(db.ask("database", recordRequest(1)).isEmpty());
    // lastFrame keeps the raw bytes even when the client could not use them. The fourth byte
    // differs from the usual ZVDB, so the frame is not recognised and its message id is not looked
    // for.
    QCOMPARE(db.lastFrame.left(4), QByteArray("ZVDX"));
    // A count beyond the bytes: refused by the decoder, acknowledged with the peeked id.
    QVERIFY(fault({{"fault", "corrupt:database"}, {"how", "size"}}));
    QVERIFY(db.ask("database", recordRequest(1)).isEmpty());
    QVERIFY(DatabaseFrame::isDatabaseFrame(db.lastFrame));
    // The same request again, now answered with id 2: the corruption was used up by one frame and
    // the connection stayed usable.
    QCOMPARE(db.ask("database", recordRequest(1)).value("payload").toObject().value("recordId").toInteger(), 2);

    // Dropped: nothing comes; the next request is answered.
    QVERIFY(fault({{"fault", "drop:databaseAbe"}}));
    const QJsonObject record = sim.dataSet().value("results").toArray().at(2).toObject().value("record").toObject();
    // Sent with send() and read with a 300 ms limit, because no answer is expected and ask() would
    // apply its own waiting time.
    db.send({{"request", "databaseAbe"}, {"payload", abeRequest(record, 0)}});
    QVERIFY(db.answer(300).isEmpty());
    // Stalled: the first bytes only, then nothing; owed no acknowledgement either. With a kind,
    // frames of other kinds pass.
    QVERIFY(fault({{"fault", "stall"}, {"bytes", 30}, {"kind", "databaseAbe"}}));
    // The stall is already armed but bound to databaseAbe, so this record request passes and the
    // following request for frames is the one cut off after 30 bytes.
    QCOMPARE(db.ask("database", recordRequest(2)).value("payload").toObject().value("recordId").toInteger(), 3);
    db.send({{"request", "databaseAbe"}, {"payload", abeRequest(record, 0)}});
    QVERIFY(db.answer(300).isEmpty());

    // Fewer frames held than the record announces.
    QCOMPARE(sim.runCommand({{"cmd", "fault"}, {"fault", "fewerFrames"}, {"abe", 30}}).value("id").toInt(), 3);
    QCOMPARE(record.value("temporal_rxs_count").toInt(), 100);
    QJsonObject dbAgain;
    // The old connection is left with part of a frame in its stream, and whatever came next would
    // be read as the rest of it. A new client starts with an empty buffer.
    SimAppClient fresh; // the application resets the DB link after a stalled frame
    QVERIFY(fresh.connectTo(sim.dbPort(), profile.pairingKey));
    const QJsonObject page = fresh.ask("databaseAbe", abeRequest(record, 0)).value("payload").toObject();
    // The "abe" parameter says how many frames to take away: 100 - 30 = 70. That is less than a
    // page of 80, so one answer brings them all with hasMore false, and the client can notice the
    // gap only by comparing with the 100 the record announced.
    QCOMPARE(page.value("aberrometry_frames").toArray().size(), 70);
    QCOMPARE(page.value("hasMore").toBool(), false);
    QCOMPARE(sim.dataSet().value("results").toArray().at(2).toObject().value("aberrometry_frames").toArray().size(),
             70);

    QTest::qWait(400); // past the acknowledgement wait: nothing cut short or corrupted is owed one
    const QJsonArray transcript = sim.runCommand({{"cmd", "transcript"}}).value("entries").toArray();
    for (const QJsonValue &v : transcript)
        QVERIFY2(!v.toObject().contains("violation"), qPrintable(QJsonDocument(v.toObject()).toJson()));
}

// One command has to reach every view of the device: the reply, the state, the dump file and the
// database port. Each is compared with the reply, so they are checked against one another as well.
void TstDeviceSim::newMeasurementReachesTheRoad()
{
    DeviceSim::Profile profile = loadProfile("modern");
    profile.results = 2;
    DeviceSim sim(profile);
    QString error;
    QVERIFY2(sim.listen(0, 0, 0, &error), qPrintable(error));
    QTemporaryDir dir;
    // Set before the measurement, because the file is expected to be brought up to date by it: no
    // dump command is given, yet it must hold 3 results.
    sim.setDumpFile(dir.filePath("dump.json"));
    const QJsonObject reply =
        sim.runCommand({{"cmd", "newMeasurement"}, {"eye", "OS"}, {"abeFrames", 5}, {"kerFrames", 6}});
    QCOMPARE(reply.value("id").toInt(), 3);
    QCOMPARE(reply.value("record").toObject().value("temporal_ker_count").toInt(), 6);
    const QJsonObject state = sim.state().value("results").toObject();
    QCOMPARE(state.value("leftEye").toArray().last().toObject(), reply.value("element").toObject());
    // After the seeded records in time, so the state's newest date is the new record's.
    const QList<SimRecordStore::Entry> &entries = sim.store().entries();
    QVERIFY(QDateTime::fromString(entries.at(2).record.value("datetime").toString(), "dd/MM/yyyy HH:mm") >
            QDateTime::fromString(entries.at(1).record.value("datetime").toString(), "dd/MM/yyyy HH:mm"));
    QFile f(dir.filePath("dump.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value("results").toArray().size(), 3);

    SimAppClient db;
    QVERIFY(db.connectTo(sim.dbPort(), profile.pairingKey));
    const QJsonObject answer = db.ask("database", recordRequest(2)).value("payload").toObject();
    // Equal to the record in the reply, so the reply already gives the values as the wire encoding
    // leaves them, not the unrounded ones.
    QCOMPARE(answer.value("database").toArray().at(0).toObject(), reply.value("record").toObject());
    QCOMPARE(answer.value("hasMore").toBool(), false);
    QCOMPARE(sim.runCommand({{"cmd", "encoding"}, {"encoding", "half"}}).value("event").toString(),
             QStringLiteral("error"));
}

bool TstDeviceSim::startDevice(Device &d, const QString &profileName, const QStringList &faults)
{
    DeviceSim::Profile profile = loadProfile(profileName);
    profile.framing = profileName == QLatin1String("legacy") ? SimWire::Framing::Legacy : SimWire::Framing::Raw;
    profile.ackTimeoutMs = 2000;
    d.sim = std::make_unique<DeviceSim>(profile);
    // Armed before the simulator listens, so a fault is in place for the first request a client
    // can make.
    for (const QString &f : faults)
        d.sim->armFault(QJsonObject{{"fault", f}});
    QString error;
    if (!d.sim->listen(0, 0, 0, &error))
        return false;
    // Legacy is chosen by profile name in two places, the simulator's framing above and the
    // client's here. They must match, or neither side could read the other's messages.
    return d.ui.connectTo(d.sim->uiPort(), profile.pairingKey, profileName == QLatin1String("legacy"));
}

// Collects the violation texts in transcript order. It asks through the same command an outside
// controller would use, and an empty list means that the simulator found no breach of the protocol
// by the client.
QStringList TstDeviceSim::violations(DeviceSim &sim)
{
    QStringList out;
    for (const QJsonValue &v : sim.runCommand({{"cmd", "transcript"}}).value("entries").toArray())
        if (v.toObject().contains("violation"))
            out << v.toObject().value("violation").toString();
    return out;
}

void TstDeviceSim::firmwareTransfer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QList<int>>("percents");
    // Percentages are cut off, not rounded: 8192 of 20000 is 40.96, giving 40, and 16384 is 81.92,
    // giving 81. With 8193 bytes the first chunk is 99.98 percent and must read 99, so 100 is kept
    // for a complete package.
    QTest::newRow("20000 bytes, three chunks") << 20000 << "empty" << QList<int>{40, 81, 100};
    QTest::newRow("8193 bytes, two chunks") << 8193 << "transferReady" << QList<int>{99, 100};
}

void TstDeviceSim::firmwareTransfer()
{
    QFETCH(int, size);
    QFETCH(QString, ready);
    QFETCH(QList<int>, percents);
    Device d;
    QVERIFY(startDevice(d, "modern"));
    // The ready answer comes in two forms, an empty payload or transferReady true, and the
    // transfer must go the same way after either.
    d.sim->runCommand({{"cmd", "transferConfig"}, {"readyAnswer", ready}});
    const QByteArray pkg = package(size);
    d.ui.send({{"request", "firmware"},
               {"payload", QJsonObject{{"transferEncoding", "bin_v1"},
                                       {"chunking", true},
                                       {"packageCrc32", QString::number(crc32(pkg), 16)},
                                       {"totalBytes", size}}}});
    const QJsonObject readyAnswer = d.ui.message();
    QCOMPARE(readyAnswer.value("response").toString(), QStringLiteral("fileTransfer"));
    QCOMPARE(readyAnswer.value("payload").toObject(),
             (ready == QLatin1String("empty") ? QJsonObject{} : QJsonObject{{"transferReady", true}}));
    // The device leads the transfer: the index in each acknowledgement is the chunk it wants next,
    // and that one is sent. After the last chunk it equals the number of chunks, and eof is true.
    int next = 0;
    for (int i = 0; i < percents.size(); ++i) {
        d.ui.sendBinary(appChunk(pkg, next, "../", "ZV_One_update.tar"));
        const QJsonObject ack = d.ui.message().value("payload").toObject();
        QCOMPARE(ack.value("transferChunkAck").toBool(), true);
        QCOMPARE(ack.value("transferChunkIndex").toInt(), i + 1);
        QCOMPARE(ack.value("transferProgressPercent").toInt(), percents.at(i));
        QCOMPARE(ack.value("eof").toBool(), i == percents.size() - 1);
        next = ack.value("transferChunkIndex").toInt();
    }
    const QJsonObject result = d.ui.message();
    QCOMPARE(result.value("response").toString(), QStringLiteral("firmwareUpdateResult"));
    QCOMPARE(result.value("payload").toString(), QStringLiteral("OK"));
    const QJsonObject status = d.sim->runCommand({{"cmd", "transfers"}, {"bytes", true}})
                                   .value("transfers")
                                   .toObject()
                                   .value("firmware")
                                   .toObject();
    QCOMPARE(QByteArray::fromBase64(status.value("base64").toString().toLatin1()), pkg);
    QCOMPARE(status.value("chunks").toInt(), percents.size());
    QCOMPARE(status.value("result").toString(), QStringLiteral("OK"));
    QTest::qWait(30);
    QVERIFY2(violations(*d.sim).isEmpty(), qPrintable(violations(*d.sim).join('\n')));
}

// One device goes through the refusals and faults in turn, each transfer opened by a new
// handshake. The order matters: the violations are counted before later steps can add to them, and
// the closed link comes last because nothing can follow it.
void TstDeviceSim::firmwareChunkChecksAndFaults()
{
    Device d;
    QVERIFY(startDevice(d, "modern"));
    const QByteArray pkg = package(20000);
    auto handshake = [&](const QString &crcText) {
        d.ui.send({{"request", "firmware"},
                   {"payload", QJsonObject{{"transferEncoding", "bin_v1"},
                                           {"chunking", true},
                                           {"packageCrc32", crcText},
                                           {"totalBytes", pkg.size()}}}});
        return d.ui.message().value("response").toString() == QLatin1String("fileTransfer");
    };
    // Sends a frame and returns the index the device asks for next. The same index as before means
    // that the chunk was refused, and -1 that the answer held no index.
    auto chunk = [&](const QByteArray &frame) {
        d.ui.sendBinary(frame);
        return d.ui.message().value("payload").toObject().value("transferChunkIndex").toInt(-1);
    };
    QVERIFY(handshake(QString::number(crc32(pkg), 16)));
    // A chunk failing its CRC, the wrong index, a false sentBytes: each refused and asked for again.
    QByteArray bad = appChunk(pkg, 0, "../", "ZV_One_update.tar");
    // Flips one bit of the last byte after the frame was built, so the checksum in it no longer
    // matches while the header can still be read.
    bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 1);
    QCOMPARE(chunk(bad), 0);
    QCOMPARE(chunk(appChunk(pkg, 1, "../", "ZV_One_update.tar")), 0);
    // Filled by hand because appChunk() works out a true sentBytes, which would be 8192 here. The
    // frame is built by the normal codec, so its checksum is right and the false count is the one
    // thing to object to.
    TransferFrameHeader h;
    h.chunkIndex = 0;
    h.totalChunks = 3;
    h.totalBytes = pkg.size();
    h.sentBytes = 8000;
    h.path = "../";
    h.filename = "ZV_One_update.tar";
    h.more = true;
    QCOMPARE(chunk(TransferFrame::buildTransferFrame(h, pkg.left(8192))), 0);
    const QStringList seen = violations(*d.sim);
    QCOMPARE(seen.size(), 3);
    QVERIFY(seen.at(0).contains("CRC-32"));
    QVERIFY(seen.at(1).contains("chunk 1 where 0"));
    QVERIFY(seen.at(2).contains("sentBytes 8000"));

    // The device skips an index: the package ends short of its size and is refused.
    d.sim->armFault({{"fault", "skipIndex:transferAck"}});
    // The device takes chunk 0 but asks for 2 instead of 1. Chunks 0 and 2 give 8192 + 3616 =
    // 11808 bytes, short of the 20000 announced, so the end of the transfer brings an error.
    QCOMPARE(chunk(appChunk(pkg, 0, "../", "ZV_One_update.tar")), 2);
    QCOMPARE(chunk(appChunk(pkg, 2, "../", "ZV_One_update.tar")), 3);
    QVERIFY(d.ui.message().value("payload").toString().startsWith("ERROR"));

    // Repeats an index; then a package the device rejects.
    QVERIFY(handshake(QString::number(crc32(pkg), 16)));
    d.sim->armFault({{"fault", "repeatIndex:transferAck"}});
    // The chunk is taken but 0 is asked for again. Sending it a second time must not upset the
    // transfer, which goes on with 1 and 2.
    QCOMPARE(chunk(appChunk(pkg, 0, "../", "ZV_One_update.tar")), 0);
    QCOMPARE(chunk(appChunk(pkg, 0, "../", "ZV_One_update.tar")), 1);
    QCOMPARE(chunk(appChunk(pkg, 1, "../", "ZV_One_update.tar")), 2);
    d.sim->armFault({{"fault", "rejectFirmware"}, {"text", "ERROR: battery low"}});
    QCOMPARE(chunk(appChunk(pkg, 2, "../", "ZV_One_update.tar")), 3);
    QCOMPARE(d.ui.message().value("payload").toString(), QStringLiteral("ERROR: battery low"));

    // A package whose CRC differs from the handshake's.
    QVERIFY(handshake("1234abcd"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(chunk(appChunk(pkg, i, "../", "ZV_One_update.tar")), i + 1);
    QCOMPARE(d.ui.message().value("payload").toString(), QStringLiteral("ERROR: package CRC mismatch"));

    // The link closes mid-transfer; with a restart, after the result's acknowledgement.
    d.sim->armFault({{"fault", "closeMidTransfer"}, {"after", 1}});
    QVERIFY(handshake(QString::number(crc32(pkg), 16)));
    d.ui.sendBinary(appChunk(pkg, 0, "../", "ZV_One_update.tar"));
    QVERIFY(d.ui.message(2000).isEmpty());
    QTRY_VERIFY(!d.ui.isOpen());

    // A second device, since the first one's link has just been closed. A package of 100 bytes is
    // a single chunk, so its first acknowledgement already carries eof.
    Device r;
    QVERIFY(startDevice(r, "modern"));
    r.sim->runCommand({{"cmd", "transferConfig"}, {"restartAfterFirmware", true}});
    const QByteArray small = package(100);
    r.ui.send({{"request", "firmware"},
               {"payload", QJsonObject{{"transferEncoding", "bin_v1"},
                                       {"chunking", true},
                                       {"packageCrc32", QString::number(crc32(small), 16)},
                                       {"totalBytes", 100}}}});
    r.ui.message();
    r.ui.sendBinary(appChunk(small, 0, "../", "ZV_One_update.tar"));
    QVERIFY(r.ui.message().value("payload").toObject().value("eof").toBool());
    QCOMPARE(r.ui.message().value("payload").toString(), QStringLiteral("OK"));
    QTRY_VERIFY(!r.ui.isOpen());
}

void TstDeviceSim::legacyFirmware_data()
{
    QTest::addColumn<bool>("rightChecksum");
    QTest::newRow("checksum right") << true;
    QTest::newRow("checksum wrong") << false;
}

void TstDeviceSim::legacyFirmware()
{
    QFETCH(bool, rightChecksum);
    Device d;
    QVERIFY(startDevice(d, "legacy"));
    const QByteArray pkg = package(3000);
    // A wrong checksum is the right one plus 1. Stored in a quint16 it wraps from 65535 to 0, so
    // it differs from the right one in that case too. It is sent as decimal text.
    const quint16 checksum = Checksums::crc16X25(pkg) + (rightChecksum ? 0 : 1);
    d.ui.send({{"request", "firmware"},
               {"payload", QString::fromLatin1(pkg.toBase64())},
               {"package_checksum", QString::number(checksum)}});
    const QJsonObject result = d.ui.message();
    QCOMPARE(result.value("response").toString(), QStringLiteral("firmwareUpdateResult"));
    QCOMPARE(result.value("payload").toString() == QLatin1String("OK"), rightChecksum);
    const QJsonObject status =
        d.sim->runCommand({{"cmd", "transfers"}}).value("transfers").toObject().value("firmware").toObject();
    QCOMPARE(status.value("form").toString(), QStringLiteral("legacy"));
    // Checked for both rows: the bytes are counted as received even when the checksum makes the
    // device refuse the package.
    QCOMPARE(status.value("bytesReceived").toInt(), 3000);
}

// Unlike the firmware handshake, the import request gives neither size nor checksum. Totals, path
// and file name come from the chunk frames, and the status must show them as sent.
void TstDeviceSim::importTransfer()
{
    Device d;
    QVERIFY(startDevice(d, "modern"));
    const QByteArray file = package(20000);
    d.ui.send(
        {{"request", "fileImport"}, {"payload", QJsonObject{{"transferEncoding", "bin_v1"}, {"chunking", true}}}});
    QCOMPARE(d.ui.message().value("payload").toObject(), QJsonObject{});
    QList<int> percents;
    for (int i = 0; i < 3; ++i) {
        d.ui.sendBinary(appChunk(file, i, "config/", "site.json"));
        percents << d.ui.message().value("payload").toObject().value("transferProgressPercent").toInt();
    }
    QCOMPARE(percents, (QList<int>{40, 81, 100}));
    const QJsonObject result = d.ui.message();
    QCOMPARE(result.value("response").toString(), QStringLiteral("fileResult"));
    QCOMPARE(result.value("payload").toString(), QStringLiteral("OK"));
    const QJsonObject status = d.sim->runCommand({{"cmd", "transfers"}, {"bytes", true}})
                                   .value("transfers")
                                   .toObject()
                                   .value("import")
                                   .toObject();
    QCOMPARE(status.value("path").toString(), QStringLiteral("config/"));
    QCOMPARE(status.value("filename").toString(), QStringLiteral("site.json"));
    QCOMPARE(QByteArray::fromBase64(status.value("base64").toString().toLatin1()), file);

    // A cancel ends the import; chunks after it are not taken.
    d.ui.send(
        {{"request", "fileImport"}, {"payload", QJsonObject{{"transferEncoding", "bin_v1"}, {"chunking", true}}}});
    d.ui.message();
    d.ui.send({{"request", "fileImport"}, {"payload", QJsonObject{{"chunking", true}, {"cancel", true}}}});
    // The cancel is not followed by a message to wait for, so the status is polled until it shows
    // the cancellation. Sending the next chunk earlier could get ahead of it.
    QTRY_VERIFY(d.sim->runCommand({{"cmd", "transfers"}})
                    .value("transfers")
                    .toObject()
                    .value("import")
                    .toObject()
                    .value("cancelled")
                    .toBool());
    QVERIFY(violations(*d.sim).isEmpty());
    d.ui.sendBinary(appChunk(file, 0, "config/", "site.json"));
    QTRY_COMPARE(violations(*d.sim).size(), 1);
}

// The older form takes two steps: a bare fileImport answered with an empty object, then the whole
// content in a single fileTransfer message.
void TstDeviceSim::legacyImport()
{
    Device d;
    QVERIFY(startDevice(d, "legacy"));
    d.ui.send({{"request", "fileImport"}});
    const QJsonObject ready = d.ui.message();
    QCOMPARE(ready.value("response").toString(), QStringLiteral("fileTransfer"));
    QCOMPARE(ready.value("payload").toObject(), QJsonObject{});
    const QJsonObject content{
        {"files", QJsonArray{QJsonObject{{"path", "config/"}, {"filename", "site.json"}, {"content", "e30="}}}}};
    // The checksum covers the payload written as compact JSON. QJsonDocument writes keys in sorted
    // order, so the receiver can produce the same bytes from the parsed object; an indented form
    // would give another value.
    d.ui.send({{"request", "fileTransfer"},
               {"payload", content},
               {"package_checksum",
                QString::number(Checksums::crc16X25(QJsonDocument(content).toJson(QJsonDocument::Compact)))}});
    QCOMPARE(d.ui.message().value("payload").toString(), QStringLiteral("OK"));
    const QJsonObject status = d.sim->runCommand({{"cmd", "transfers"}, {"bytes", true}})
                                   .value("transfers")
                                   .toObject()
                                   .value("import")
                                   .toObject();
    QCOMPARE(status.value("object").toObject(), content);
    QCOMPARE(status.value("filename").toString(), QStringLiteral("site.json"));
    QCOMPARE(QByteArray::fromBase64(status.value("base64").toString().toLatin1()), QByteArray("{}"));
    // Content without a request before it is a violation, and is not answered.
    d.ui.send({{"request", "fileTransfer"}, {"payload", content}, {"package_checksum", "1"}});
    QVERIFY(d.ui.message(300).isEmpty());
    QCOMPARE(violations(*d.sim).size(), 1);
}

void TstDeviceSim::exportTransfer()
{
    Device d;
    QVERIFY(startDevice(d, "modern"));
    d.sim->runCommand({{"cmd", "transferConfig"}, {"exportPath", "/logs"}, {"exportFilename", "zv.tar"}});
    QByteArray log;
    // Here the client leads and asks for one chunk at a time. The loop ends when a frame says that
    // no more follows, and a failed check returns from the test, so it cannot run on after an
    // error.
    for (int k = 0;; ++k) {
        d.ui.send({{"request", "fileExport"},
                   {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", k}, {"transferEncoding", "bin_v1"}}}});
        const QByteArray frame = d.ui.nextPayload();
        TransferFrameHeader h;
        QByteArray payload;
        QVERIFY(TransferFrame::decodeTransferFrame(frame, &h, &payload));
        // nextPayload() hands over the raw frame, so the acknowledgement is sent by the test with
        // the id from the header. It goes out before the comparisons, and the transcript is
        // expected to show no violation.
        d.ui.ack(h.messageId);
        QCOMPARE(h.chunkIndex, k);
        QCOMPARE(h.totalChunks, 3);
        QCOMPARE(h.path, QStringLiteral("/logs"));
        QCOMPARE(h.filename, QStringLiteral("zv.tar"));
        log += payload;
        // sentBytes includes the chunk just received, so it must equal the length collected so
        // far: 8192, 16384, 20000.
        QCOMPARE(h.sentBytes, log.size());
        if (!h.more)
            break;
    }
    QCOMPARE(log, SimTransfers::syntheticLog(20000));
    const QJsonObject status = d.sim->runCommand({{"cmd", "transfers"}, {"bytes", true}})
                                   .value("transfers")
                                   .toObject()
                                   .value("export")
                                   .toObject();
    QCOMPARE(QByteArray::fromBase64(status.value("base64").toString().toLatin1()), log);
    QCOMPARE(status.value("requested").toArray(), (QJsonArray{0, 1, 2}));
    QTest::qWait(30);
    QVERIFY(violations(*d.sim).isEmpty());
}

void TstDeviceSim::exportFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<int>("chunkIndex");
    QTest::addColumn<qint64>("sentBytes");
    QTest::addColumn<qint64>("totalBytes");
    // The request is for chunk 1 of 20000 bytes, whose true values are 1, 16384 and 20000.
    // Skipping sends chunk 2 with 20000 bytes sent, repeating sends chunk 0 with 8192, and the
    // false counts are each one too high. The numbers of the corrupt row are not compared, as that
    // frame does not decode.
    QTest::newRow("corrupt CRC") << "corrupt:exportChunk" << false << 0 << qint64(0) << qint64(0);
    QTest::newRow("skip an index") << "skipIndex:exportChunk" << true << 2 << qint64(20000) << qint64(20000);
    QTest::newRow("repeat an index") << "repeatIndex:exportChunk" << true << 0 << qint64(8192) << qint64(20000);
    QTest::newRow("false sentBytes") << "falseSentBytes:exportChunk" << true << 1 << qint64(16385) << qint64(20000);
    QTest::newRow("false totalBytes") << "falseTotalBytes:exportChunk" << true << 1 << qint64(16384) << qint64(20001);
}

void TstDeviceSim::exportFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, decodes);
    QFETCH(int, chunkIndex);
    QFETCH(qint64, sentBytes);
    QFETCH(qint64, totalBytes);
    Device d;
    QVERIFY(startDevice(d, "modern", {fault}));
    d.ui.send({{"request", "fileExport"},
               {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", 1}, {"transferEncoding", "bin_v1"}}}});
    const QByteArray frame = d.ui.nextPayload();
    TransferFrameHeader h;
    QByteArray payload;
    QCOMPARE(TransferFrame::decodeTransferFrame(frame, &h, &payload), decodes);
    // Uses the peeked id, because a frame that fails to decode leaves no header to take it from.
    // The corrupt frame is acknowledged as well.
    d.ui.ack(TransferFrame::peekTransferFrameMessageId(frame));
    if (decodes) {
        QCOMPARE(h.chunkIndex, chunkIndex);
        QCOMPARE(h.sentBytes, sentBytes);
        QCOMPARE(h.totalBytes, totalBytes);
    }
    QTest::qWait(30);
    QVERIFY2(violations(*d.sim).isEmpty(), qPrintable(violations(*d.sim).join('\n')));
}

void TstDeviceSim::exportCancelAndLegacy()
{
    Device d;
    QVERIFY(startDevice(d, "modern"));
    // A chunk held back by a delay is not sent once the export is cancelled.
    d.sim->armFault({{"fault", "delay:exportChunk"}, {"ms", 300}});
    d.ui.send({{"request", "fileExport"},
               {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", 0}, {"transferEncoding", "bin_v1"}}}});
    d.ui.send({{"request", "fileExport"}, {"payload", QJsonObject{{"chunking", true}, {"cancel", true}}}});
    // The wait of 600 ms is twice the delay, so a chunk that was merely late would still be
    // caught.
    QVERIFY(d.ui.nextPayload(600).isEmpty());
    // A dropped chunk: nothing; asked again, it comes.
    d.sim->armFault({{"fault", "drop:exportChunk"}});
    d.ui.send({{"request", "fileExport"},
               {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", 0}, {"transferEncoding", "bin_v1"}}}});
    QVERIFY(d.ui.nextPayload(300).isEmpty());
    d.ui.send({{"request", "fileExport"},
               {"payload", QJsonObject{{"chunking", true}, {"chunkIndex", 0}, {"transferEncoding", "bin_v1"}}}});
    QVERIFY(TransferFrame::isTransferFrame(d.ui.nextPayload()));
    const QJsonObject status =
        d.sim->runCommand({{"cmd", "transfers"}}).value("transfers").toObject().value("export").toObject();
    // Asking for a chunk after the cancel opens a new export, so the flag is false again. Chunk 0
    // was asked for twice since then, once dropped and once sent, and is listed once.
    QCOMPARE(status.value("cancelled").toBool(), false);
    QCOMPARE(status.value("requested").toArray(), (QJsonArray{0}));

    Device legacy;
    QVERIFY(startDevice(legacy, "legacy"));
    // Without chunking the whole log comes in one message, as base64 text inside a files array,
    // under the default file name.
    legacy.ui.send({{"request", "fileExport"}, {"payload", QJsonObject{{"chunking", false}}}});
    const QJsonObject whole = legacy.ui.message();
    QCOMPARE(whole.value("response").toString(), QStringLiteral("fileTransfer"));
    const QJsonObject file = whole.value("payload").toObject().value("files").toArray().at(0).toObject();
    QCOMPARE(QByteArray::fromBase64(file.value("content").toString().toLatin1()), SimTransfers::syntheticLog(20000));
    QCOMPARE(file.value("filename").toString(), QStringLiteral("deviceLogs.tar"));
}

// Runs the simulator as a separate program, to check that its options reach the same settings the
// other tests make directly in a Profile.
void TstDeviceSim::commandLine()
{
    QTemporaryDir dir;
    QFile log(dir.filePath("device.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("the device's log");
    // Closed before the process starts, so that the content is on disk when the simulator reads
    // it. Its 16 bytes are the totalBytes expected of the export below.
    log.close();
    SimDeviceProcess sim;
    QVERIFY(sim.start({"--profile",
                       ZV_DEVICE_SIM_PROFILES "/seeded.json",
                       "--results",
                       "5",
                       "--seed",
                       "3",
                       "--abe-frames",
                       "2-4",
                       "--ker-frames",
                       "6",
                       "--db-encoding",
                       "full",
                       "--dump",
                       dir.filePath("dump.json"),
                       "--export-log",
                       log.fileName(),
                       "--export-path",
                       "/x",
                       "--export-name",
                       "y.tar",
                       "--ready-answer",
                       "transferReady",
                       "--restart-after-firmware"}));
    const QJsonObject dataSet = sim.control({{"cmd", "dump"}}).value("dataSet").toObject();
    QCOMPARE(dataSet.value("encoding").toString(), QStringLiteral("full"));
    QCOMPARE(dataSet.value("serialNumber").toString(), QStringLiteral("ZV1-SIM-0850"));
    const QJsonArray results = dataSet.value("results").toArray();
    QCOMPARE(results.size(), 5);
    for (const QJsonValue &v : results) {
        const int abe = v.toObject().value("aberrometry_frames").toArray().size();
        // The option "2-4" is a range and each record may have its own count within it, whereas
        // the single number "6" fixes the count for all of them.
        QVERIFY(abe >= 2 && abe <= 4);
        QCOMPARE(v.toObject().value("keratometry_frames").toArray().size(), 6);
    }
    QFile dump(dir.filePath("dump.json"));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(dump.readAll()).object(), dataSet);
    const QJsonObject exported =
        sim.control({{"cmd", "transfers"}}).value("transfers").toObject().value("export").toObject();
    QCOMPARE(exported.value("totalBytes").toInt(), 16);
    QCOMPARE(exported.value("path").toString(), QStringLiteral("/x"));
    QCOMPARE(exported.value("filename").toString(), QStringLiteral("y.tar"));

    // A data set file of another shape stops the simulator with a reason.
    QFile bad(dir.filePath("bad.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"results\": 3}");
    bad.close();
    // Started directly and not through SimDeviceProcess, because here the program is meant to end
    // by itself. "results" is a number where an array is needed, and the outcome is exit code 2
    // with the reason on standard error.
    QProcess p;
    p.start(ZV_DEVICE_SIM_PATH, {"--dataset", bad.fileName()});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("data set not usable"));
}

// The guiless main creates a QCoreApplication, which gives the sockets and timed waits an event
// loop without needing a display.
QTEST_GUILESS_MAIN(TstDeviceSim)
#include "tst_devicesim.moc"
