/*
 * Checks how PatientResultsController reads a device report, groups results into series with one
 * list model per eye, and reports refused writes. A fake source parses a JSON text into the device
 * record and logs the write and table calls it receives, so a test changes that text, reads and
 * groups again, then looks at the controller's lists. Much of the checking is about list lifetime:
 * QPointers show whether a list was updated in place, replaced or deleted, and deferred deletions
 * have to be flushed before such a check means anything. Patient results skip the device record
 * and come in as a compact table, either handed over directly or fetched from the source.
 */
#include "device/DeviceRecordParts.h"
#include "device/DeviceShadowRecord.h"
#include "device/DisplayOptions.h"
#include "patients/PatientResultsController.h"
#include "patients/PatientResultsSource.h"
#include "patients/ResultListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// A source as the controller calls it: the device record and the writes, each answering `ok`.
class FakeSource : public QObject, public PatientResultsSource
{
    Q_OBJECT
    Q_INTERFACES(PatientResultsSource)

public:
    // The device's report, read as the controller reads one into its record.
    QString record;
    // The answer of the three bool writes. createPatient ignores it and answers createdId, so its
    // failure is tested through that text instead.
    bool ok = true;
    QString createdId = QStringLiteral("00001");
    // One entry per write or table request, in call order. Reading the device record or the
    // refused results adds nothing, so the size of this list counts just those calls.
    QStringList calls;

    // Empty unless a test fills it, which may happen between two groupings of the same record.
    QVariantList notCopied;

    // Returns a reference, so the parsed record has to live in a member. Each call rebuilds that
    // same object, and a reference kept from an earlier call then shows the new content.
    const DeviceShadowRecord &deviceRecord() const override
    {
        // Starting from a default record keeps values of the previous text from surviving when the
        // new text leaves a field out.
        m_read = DeviceShadowRecord();
        m_read.apply(QJsonDocument::fromJson(record.toUtf8()).object());
        return m_read;
    }
    QVariantList notCopiedDeviceResults() override { return notCopied; }
    QString createPatient(QString id) override
    {
        calls << QStringLiteral("createPatient(%1)").arg(id);
        return createdId;
    }
    bool assignResultToPatient(QString id, int patientId, QString serial, int resetIndex) override
    {
        calls
            << QStringLiteral("assignResultToPatient(%1,%2,%3,%4)").arg(id).arg(patientId).arg(serial).arg(resetIndex);
        return ok;
    }
    bool unassignResult(QString date, int patientId, QString serial, int resetIndex) override
    {
        calls << QStringLiteral("unassignResult(%1,%2,%3,%4)").arg(date).arg(patientId).arg(serial).arg(resetIndex);
        return ok;
    }
    bool updatePatientField(QString key, QVariant value, QString id) override
    {
        // Logs the type name of the value, not the value itself, because maps and lists are passed
        // here too and have no plain text form.
        calls << QStringLiteral("updatePatientField(%1,%2,%3)")
                     .arg(key, QString::fromLatin1(value.metaType().name()), id);
        return ok;
    }
    QVariantMap table;
    QVariantMap getResultsTable(QVariantList series) override
    {
        calls << QStringLiteral("getResultsTable(%1)").arg(series.size());
        return table;
    }

private:
    // Mutable because deviceRecord() is const yet parses the text anew at each call.
    mutable DeviceShadowRecord m_read;
};

using Write = std::function<bool(PatientResultsController &)>;
// Lets a Write be stored in a test data column and fetched again with QFETCH, which both go
// through the metatype system. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(Write)

namespace {

// Holds one good right result and one failed left result (errorType 3), which lets tests tell
// lists of all results from lists of good ones. The line breaks fall between JSON tokens, where
// they are plain white space.
const char *kRecord = R"({"serialNumber":"K7","softwareVersion":"8.1.0","resetIndex":2,"deviceModel":1,
    "availableMemory":512,"battery":{"batteryLevel":40,"isCharging":true},
    "results":{"patientID":9,"rightEye":[{"display":true,"resultNumber":1,"goodResultNumber":0,"s":-1,"c":0,
        "dateTime":"2025-01-01 10:00:00"}],"leftEye":[{"display":true,"resultNumber":2,"errorType":3,
        "dateTime":"2025-01-01 10:01:00"}]},
    "settings":{"diopter_precision":2,"axis_precision":1,"cyl_notation":1,"eye_notation":1,"keratometryUnit":1,
        "keratometricIdx":0,"va_notation":2,"screening_mode":true,"screening_pop_up":false},
    "screening_cfg":{"version":3}})";

} // namespace

// Qt Test runs the private slots in the order declared. Each test builds its own controller, and
// its own source where it needs one, so none relies on what another left behind.
class TestPatientResultsController : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDeviceRecordInThePagesOrder();
    void readsNothingWithoutASource();
    void makesTheRowsOfTheRecordsResults();
    void seriesKeepTheirListsAcrossRecords();
    void refusedRecordsMarkTheirRows();
    void aFrozenGroupingLeavesTheHeldListsAlone();
    void theSnapshotStaysWhileFrozen();
    // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name once per row. The two names have to stay in step.
    void aPatientNotCreatedIsSaid_data();
    void aPatientNotCreatedIsSaid();
    void refusedWritesAreSaidOnce_data();
    void refusedWritesAreSaidOnce();
    void patientSeriesKeepTheirListsAcrossGroupings();
    void aFrozenPatientGroupingStaysForItsSnapshot();
    void patientSelectionNamesARowOfItsGrouping();
};

// Compares the whole sequence of change signals with a fixed list, so a signal that is missing,
// extra or out of place fails the test.
void TestPatientResultsController::readsTheDeviceRecordInThePagesOrder()
{
    // Source and options are declared before the controller, so they are destroyed after it and
    // the pointers it was given stay valid for its whole life.
    FakeSource source;
    source.record = QString::fromUtf8(kRecord);
    DisplayOptions options;
    PatientResultsController controller;
    controller.setOptions(&options);
    controller.setSource(&source);

    // The order of the signals: each reaction finds the fields before it set.
    QStringList emitted;
    // The returned slot copies the name, since the parameter is gone by the time a signal fires,
    // but refers to the one shared list so that the order across all signals is kept.
    const auto note = [&](const char *name) {
        return [&emitted, name] {
            emitted << QString::fromLatin1(name);
        };
    };
    connect(&controller, &PatientResultsController::softwareVersionChanged, this, note("softwareVersion"));
    connect(&controller, &PatientResultsController::screeningVersionValidChanged, this, note("screeningVersionValid"));
    connect(&controller, &PatientResultsController::serialNumberChanged, this, note("serialNumber"));
    connect(&controller, &PatientResultsController::deviceModelChanged, this, note("deviceModel"));
    connect(&controller, &PatientResultsController::resetIndexChanged, this, note("resetIndex"));
    connect(&controller, &PatientResultsController::batteryLevelChanged, this, note("batteryLevel"));
    connect(&controller, &PatientResultsController::batteryIsChargingChanged, this, note("batteryIsCharging"));
    connect(&controller, &PatientResultsController::patientIdChanged, this, note("patientId"));
    connect(&controller, &PatientResultsController::availableMemoryChanged, this, note("availableMemory"));
    // Connected to show that it stays silent: the record carries diopter_precision 2, yet the
    // expected list has no entry for it.
    connect(&options, &DisplayOptions::diopterPrecisionChanged, this, note("diopterPrecision"));
    connect(&controller, &PatientResultsController::screeningEnabledChanged, this, note("screeningEnabled"));
    connect(&controller, &PatientResultsController::deviceRecordRead, this, note("read"));

    QVERIFY(controller.readDeviceRecord());
    QCOMPARE(emitted, QStringList({"softwareVersion", "screeningVersionValid", "serialNumber", "deviceModel",
                                   "resetIndex", "batteryLevel", "batteryIsCharging", "patientId", "availableMemory",
                                   "screeningEnabled", "read"}));
    QCOMPARE(controller.softwareVersion(), QStringLiteral("8.1.0"));
    QCOMPARE(controller.serialNumber(), QStringLiteral("K7"));
    // The model 1 of the record stands here because the serial K7 contains a K.
    // refusedRecordsMarkTheirRows covers a serial without one, where the same 1 is read as 0.
    QCOMPARE(controller.property("deviceModel").toInt(), 1);
    QCOMPARE(controller.resetIndex(), 2);
    QCOMPARE(controller.batteryLevel(), 40);
    QVERIFY(controller.batteryIsCharging());
    QCOMPARE(controller.patientId(), 9);
    QCOMPARE(controller.availableMemory(), 512.0);
    // The units are the application's display options' (MainController), not the page's.
    QCOMPARE(options.diopterPrecision(), -1);
    QCOMPARE(controller.property("screeningVersionValid").toBool(), true);
    QCOMPARE(controller.property("screeningEnabled").toBool(), true);
    QCOMPARE(controller.property("screeningShowPopUp").toBool(), false);
    QCOMPARE(controller.screeningConfig().value("version").toInt(), 3);
    // Failed results get keys as well: the single left result has an error and still counts.
    QCOMPARE(controller.rightKeys().size(), 1);
    QCOMPARE(controller.leftKeys().size(), 1);

    // The same record again signals nothing but its reading.
    emitted.clear();
    // Change signals depend on a value differing from the one held, while deviceRecordRead follows
    // each successful reading. A page that must react to every report has to use the latter.
    QVERIFY(controller.readDeviceRecord());
    QCOMPARE(emitted, QStringList({"read"}));
}

// Both ways of having no usable source, none set and an object of another type, have to give
// false.
void TestPatientResultsController::readsNothingWithoutASource()
{
    PatientResultsController alone;
    QVERIFY(!alone.readDeviceRecord());
    // A source without the calls answers nothing either.
    QObject other;
    // Setting an object that does not implement the interface is accepted; it is the reading
    // afterwards that answers false and emits nothing.
    alone.setSource(&other);
    QSignalSpy read(&alone, &PatientResultsController::deviceRecordRead);
    QVERIFY(!alone.readDeviceRecord());
    QCOMPARE(read.count(), 0);
}

// Rows are asked for by key, and the answer has one row per key in the order asked, including
// repeated and unknown keys.
void TestPatientResultsController::makesTheRowsOfTheRecordsResults()
{
    FakeSource source;
    source.record = QString::fromUtf8(kRecord);
    PatientResultsController controller;
    controller.setSource(&source);
    QVERIFY(controller.readDeviceRecord());

    // Keys are taken from the controller and passed back as they are, so the test does not depend
    // on how they are built.
    const QString right = controller.rightKeys().at(0).toString();
    const QString left = controller.leftKeys().at(0).toString();
    const QVariantList rows = controller.deviceRows({right, left, right, QStringLiteral("unknown")}).toVariantList();
    QCOMPARE(rows.size(), 4);
    const QVariantMap good = rows.at(0).toMap();
    // The record holds the number -1, while the row is expected to hold the text "-1".
    QCOMPARE(good.value("s"), QVariant("-1"));
    // Good results count from 0 in the record and from 1 in the row, so the stored 0 becomes 1.
    QCOMPARE(good.value("goodResultNumber").toDouble(), 1.0);
    // Serial number, patient and reset index are not part of a single result in the record. The
    // row takes them from the record around it, the patient from patientID beside the two eye
    // lists.
    QCOMPARE(good.value("serialNumber"), QVariant("K7"));
    QCOMPARE(good.value("patientId").toInt(), 9);
    QCOMPARE(good.value("resetIndex").toInt(), 2);
    const QVariantMap failed = rows.at(1).toMap();
    QCOMPARE(failed.value("errorType").toInt(), 3);
    QVERIFY(!failed.contains("screeningAvailable"));
    QCOMPARE(rows.at(2), rows.at(0));
    const QVariantMap none = rows.at(3).toMap();
    // An unknown key still yields a row, so positions match the keys asked for. It carries the
    // values of the whole record but nothing of a result.
    QVERIFY(!none.contains("resultNumber"));
    QCOMPARE(none.value("serialNumber"), QVariant("K7"));
}

namespace {

// A record of one series whose right eye holds results of those `s` values (newest last).
QString recordOf(const QList<double> &rightS, int resetIndex = 2)
{
    QJsonArray right;
    // The index serves as number and as minute: for {-1, -2} the result -1 is at 10:00 and -2 at
    // 10:01, so the last value is the newest. The time text has room for one digit, which allows
    // at most ten values.
    for (int i = 0; i < rightS.size(); ++i)
        right.append(QJsonObject{{"display", true},
                                 {"resultNumber", i},
                                 {"goodResultNumber", i},
                                 {"s", rightS.at(i)},
                                 {"c", 0},
                                 {"dateTime", QStringLiteral("2025-01-01 10:0%1:00").arg(i)}});
    // Everything else comes from kRecord, including its failed left result. That is why tests
    // using this helper find one raw left result but no left tests.
    QJsonObject record = QJsonDocument::fromJson(kRecord).object();
    record.insert("resetIndex", resetIndex);
    // value() gives a copy, so the changed object has to be inserted into the record again to take
    // effect.
    QJsonObject results = record.value("results").toObject();
    results.insert("rightEye", right);
    record.insert("results", results);
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// Reads first because the patient and reset index passed to the grouping are those the controller
// took from the record just read.
void group(PatientResultsController &controller, bool frozen = false)
{
    QVERIFY(controller.readDeviceRecord());
    controller.groupDeviceResults({{"patientId", controller.patientId()}, {"resetIndex", controller.resetIndex()}},
                                  frozen);
}

// Objects released with deleteLater() live on until their deferred delete event is delivered, and
// no event loop runs inside a test. Without this call a QPointer to a released list would still be
// set, and a check that a list survived would prove nothing.
void deleteReleased()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The cards of a series stay while its key does: its lists take the new rows in place; another
// series (a new reset index) takes new lists and the old ones go.
void TestPatientResultsController::seriesKeepTheirListsAcrossRecords()
{
    FakeSource source;
    source.record = recordOf({-1, -2});
    PatientResultsController controller;
    controller.setSource(&source);
    QSignalSpy changed(&controller, &PatientResultsController::resultsChanged);
    group(controller);
    // One grouping gives one resultsChanged, even though lists, counts and date all change with
    // it.
    QCOMPARE(changed.count(), 1);
    QVERIFY(controller.anyResults());
    QCOMPARE(controller.orderedResults().size(), 1);
    const QVariantMap series = controller.orderedResults().at(0).toMap();
    // A QPointer turns null when its object is deleted, so it can later tell a list kept from a
    // list replaced.
    QPointer<ResultListModel> right = controller.rightResultsFiltered();
    QVERIFY(right);
    QCOMPARE(series.value("rightResults").value<QObject *>(), right.data());
    QCOMPARE(right->count(), 2);
    // Lists show the newest first: the record ends with -2 at 10:01, and that result is row 0.
    QCOMPARE(right->get(0).toMap().value("s"), QVariant("-2"));
    QCOMPARE(controller.nRightTests(), 2);
    // The failed left result is not counted as a test and stays out of the filtered list, which
    // exists all the same and has 0 rows.
    QCOMPARE(controller.nLeftTests(), 0);
    QCOMPARE(controller.leftResultsFiltered()->count(), 0);
    QCOMPARE(controller.date(), QStringLiteral("2025-01-01 10:01:00"));

    // The raw lists are made once asked for, then kept until the next grouping.
    ResultListModel *raw = controller.rawResults(series.value("key").toString(), "OD");
    QVERIFY(raw != nullptr);
    QCOMPARE(raw->count(), 2);
    QCOMPARE(controller.rawResults(series.value("key").toString(), "OD"), raw);
    // The raw left list does contain the failed result, so it has 1 row where the filtered one has
    // none.
    QCOMPARE(controller.rawResults(series.value("key").toString(), "OS")->count(), 1);
    QCOMPARE(controller.rawResults("no series", "OD"), nullptr);

    source.record = recordOf({-1, -2.5, -3});
    group(controller);
    deleteReleased();
    // The same pointer after the flush proves that the list was refilled and not replaced, which
    // views bound to it rely on. The second row changing from -2 to -2.5 shows that existing rows
    // are updated too, not just new ones added.
    QCOMPARE(controller.rightResultsFiltered(), right.data());
    QCOMPARE(right->count(), 3);
    QCOMPARE(right->get(0).toMap().value("s"), QVariant("-3"));
    QCOMPARE(right->get(1).toMap().value("s"), QVariant("-2.5"));
    QCOMPARE(controller.nRightTests(), 3);

    // Only the reset index, now 3 instead of 2, makes this another series; patient and serial
    // number are as before.
    source.record = recordOf({-1}, 3);
    group(controller);
    deleteReleased();
    QVERIFY(!right);
    QCOMPARE(controller.rightResultsFiltered()->count(), 1);
    QCOMPARE(controller.orderedResults().at(0).toMap().value("resetIndex"), QVariant("3"));

    // An empty right eye is not enough for an empty record, because the failed left result of
    // kRecord is still there. The whole results object is therefore replaced.
    source.record = recordOf({});
    QJsonObject empty = QJsonDocument::fromJson(source.record.toUtf8()).object();
    empty.insert("results", QJsonObject{{"patientID", 9}, {"rightEye", QJsonArray()}, {"leftEye", QJsonArray()}});
    source.record = QString::fromUtf8(QJsonDocument(empty).toJson());
    group(controller);
    QVERIFY(!controller.anyResults());
    QVERIFY(controller.orderedResults().isEmpty());
    // With no series at all the controller still hands out a list with 0 rows, not a null pointer,
    // so callers can use it without a check.
    QCOMPARE(controller.rightResultsFiltered()->count(), 0);
    QCOMPARE(controller.nRightTests(), 0);
    QCOMPARE(controller.date(), QString());
}

// A refused record marks its row "notCopied", also in rows made before it was known; a record
// naming the keratometry model for a serial without "K" shows the base model.
void TestPatientResultsController::refusedRecordsMarkTheirRows()
{
    QJsonObject record = QJsonDocument::fromJson(recordOf({-1, -2}).toUtf8()).object();
    // This serial has no K while the record still says model 1, hence the model 0 expected below.
    record.insert("serialNumber", "ZV1-SIM-0812");
    QJsonObject results = record.value("results").toObject();
    QJsonArray right = results.value("rightEye").toArray();
    for (qsizetype i = 0; i < right.size(); ++i) {
        QJsonObject item = right.at(i).toObject();
        // The refused result further down names an "a" of 0, so the stored results need the same
        // value for the two to be compared on equal terms.
        item.insert("a", 0);
        right.replace(i, item);
    }
    results.insert("rightEye", right);
    record.insert("results", results);
    FakeSource source;
    source.record = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    PatientResultsController controller;
    controller.setSource(&source);
    group(controller);
    QCOMPARE(controller.property("deviceModel").toInt(), 0);
    ResultListModel *rows = controller.rightResultsFiltered();
    QCOMPARE(rows->count(), 2);
    QVERIFY(!rows->get(0).toMap().value("notCopied").toBool());

    // Matches the newer result although its time has no seconds: 10:01 here against 10:01:00 in
    // the record. The result -1 at 10:00 has to stay unmarked.
    source.notCopied = {QVariantMap{
        {"patientId", 9}, {"eye", "OD"}, {"dateTime", "2025-01-01 10:01"}, {"s", -2.0}, {"c", 0.0}, {"a", 0.0}}};
    // The record is unchanged, so the mark has to reach rows whose own data did not change.
    group(controller);
    rows = controller.rightResultsFiltered();
    QCOMPARE(rows->get(0).toMap().value("s"), QVariant("-2"));
    QVERIFY(rows->get(0).toMap().value("notCopied").toBool());
    QVERIFY(!rows->get(1).toMap().value("notCopied").toBool());
    QCOMPARE(controller.property("notCopied").toList().size(), 1);
}

// While a snapshot (the open menu) holds the series, a grouping hands every series new lists
// and leaves the held ones as they were; the next grouping not frozen lets them go.
void TestPatientResultsController::aFrozenGroupingLeavesTheHeldListsAlone()
{
    FakeSource source;
    source.record = recordOf({-1});
    PatientResultsController controller;
    controller.setSource(&source);
    group(controller);
    QPointer<ResultListModel> held = controller.rightResultsFiltered();

    source.record = recordOf({-1, -2});
    group(controller, true);
    deleteReleased();
    QVERIFY(held);
    // The held list keeps its single row although the record now has two results; the second one
    // appears just in the new list.
    QCOMPARE(held->count(), 1);
    QPointer<ResultListModel> shown = controller.rightResultsFiltered();
    QVERIFY(shown != held);
    QCOMPARE(shown->count(), 2);

    source.record = recordOf({-1, -2, -3});
    group(controller);
    deleteReleased();
    QVERIFY(!held);
    // The list made during the frozen grouping becomes the one that is kept: the next grouping
    // fills it in place with 3 rows, while the older held list is deleted.
    QCOMPARE(controller.rightResultsFiltered(), shown.data());
    QCOMPARE(shown->count(), 3);
}

// The open menu's series: set at each grouping, kept with their lists while frozen is set (a
// grouping not asked frozen is frozen then too), brought to the series as they are once it is
// cleared, when the lists only the snapshot held go.
void TestPatientResultsController::theSnapshotStaysWhileFrozen()
{
    FakeSource source;
    source.record = recordOf({-1});
    PatientResultsController controller;
    controller.setSource(&source);
    QSignalSpy taken(&controller, &PatientResultsController::snapshotChanged);
    // Gives the right list of the first series, so it needs a series list that is not empty.
    const auto listOf = [](const QVariantList &series) {
        return series.at(0).toMap().value("rightResults").value<QObject *>();
    };
    group(controller);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(controller.snapshot(), controller.orderedResults());
    QPointer<ResultListModel> held = controller.rightResultsFiltered();

    controller.setFrozen(true);
    QVERIFY(controller.frozen());
    source.record = recordOf({-1, -2});
    // Called without asking for a frozen grouping; the frozen flag of the controller alone has to
    // protect the snapshot.
    group(controller);
    deleteReleased();
    QCOMPARE(taken.count(), 1);
    QVERIFY(held);
    QCOMPARE(held->count(), 1);
    QCOMPARE(listOf(controller.snapshot()), held.data());
    QVERIFY(controller.rightResultsFiltered() != held);
    QCOMPARE(controller.rightResultsFiltered()->count(), 2);

    // Clearing the flag brings the snapshot up to date by itself, with no further grouping, which
    // explains the second snapshotChanged.
    controller.setFrozen(false);
    QCOMPARE(taken.count(), 2);
    QCOMPARE(controller.snapshot(), controller.orderedResults());
    QCOMPARE(listOf(controller.snapshot()), controller.rightResultsFiltered());
    // The old list is looked at after the flush because it is released when the flag is cleared
    // but deleted later.
    deleteReleased();
    QVERIFY(!held);
}

// An answer made up of nothing but dashes and spaces counts as no ID, just like an empty one.
void TestPatientResultsController::aPatientNotCreatedIsSaid_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("said");

    QTest::newRow("created") << "00001" << false;
    QTest::newRow("none") << "" << true;
    QTest::newRow("no study ID") << "-" << true;
    QTest::newRow("the input's empty text") << " -- " << true;
}

void TestPatientResultsController::aPatientNotCreatedIsSaid()
{
    QFETCH(QString, answer);
    QFETCH(bool, said);
    FakeSource source;
    source.createdId = answer;
    PatientResultsController controller;
    controller.setSource(&source);
    QSignalSpy failed(&controller, &PatientResultsController::failed);
    // The answer is passed on unchanged even when it counts as a failure, so " -- " comes back
    // with its spaces and the failed signal is what tells the caller.
    QCOMPARE(controller.createPatient(""), answer);
    QCOMPARE(failed.count(), said ? 1 : 0);
    if (said)
        QCOMPARE(failed.at(0).at(0).toInt(), int(PatientResultsController::CreateFailed));
}

void TestPatientResultsController::refusedWritesAreSaidOnce_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("failure");
    // When set, the test first runs the write against a willing source and checks that it arrives
    // there as exactly one call.
    QTest::addColumn<bool>("sourceHasIt");

    // The enumerators are stored as int to match the type of the "failure" column, since Qt Test
    // checks the type of the data streamed into a row.
    const int assign = PatientResultsController::AssignFailed;
    const int unassign = PatientResultsController::UnassignFailed;
    const int edit = PatientResultsController::EditFailed;
    QTest::newRow("assign") << Write([](auto &c) { return c.assignResultToPatient("P", 1, "K7", 2); }) << assign
                            << true;
    QTest::newRow("unassign") << Write([](auto &c) { return c.unassignResult("d", 1, "K7", 2); }) << unassign << true;
    // This row and those after it go through updatePatientField with text, map and list values.
    // The failure reported has to be the same whatever the shape of the value.
    QTest::newRow("field") << Write([](auto &c) { return c.updatePatientField("patient_name", "A", "P"); }) << edit
                           << true;
    QTest::newRow("address") << Write([](auto &c) {
        return c.updatePatientField("patientAddress", QVariantMap{}, "P");
    }) << edit << true;
    QTest::newRow("acuity") << Write([](auto &c) {
        return c.updatePatientField("uncorrectedVa", QVariantMap{{"OD", "1"}}, "P");
    }) << edit << true;
    QTest::newRow("prescription") << Write([](auto &c) {
        return c.updatePatientField("subjectiveRefraction", QVariantList{}, "P");
    }) << edit << true;
    QTest::newRow("glasses") << Write([](auto &c) {
        return c.updatePatientField("currentGlasses", QVariantList{}, "P");
    }) << edit << true;
    QTest::newRow("eye conditions") << Write([](auto &c) {
        return c.updatePatientField("eyeHealthConditions", QVariantList{}, "P");
    }) << edit << true;
}

// Each refusal has to give both a false answer and exactly one failed signal whose first argument
// names the kind of write.
void TestPatientResultsController::refusedWritesAreSaidOnce()
{
    QFETCH(Write, write);
    QFETCH(int, failure);
    QFETCH(bool, sourceHasIt);

    FakeSource source;
    PatientResultsController controller;
    controller.setSource(&source);
    QSignalSpy failed(&controller, &PatientResultsController::failed);

    if (sourceHasIt) {
        QVERIFY(write(controller));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(source.calls.size(), 1);
    }
    source.ok = false;
    QVERIFY(!write(controller));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), failure);

    // An object that is no PatientResultsSource has none of the calls: a refusal too.
    QObject other;
    controller.setSource(&other);
    QVERIFY(!write(controller));
    // The spy keeps adding up: the refusal by the source was entry 0, and this one, where there
    // was nothing to call, is entry 1.
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.at(1).at(0).toInt(), failure);
}

namespace {

// A compact table {keys, OD, OS} of shown stored rows {patientId, serialNumber, resetIndex,
// dateTime, goodResultNumber, s, c, a, se} of each eye.
using Stored = std::tuple<int, QString, int, QString, int, double>;

QVariantMap tableOf(const QList<Stored> &right, const QList<Stored> &left)
{
    // Flattens the rows into one list of ten values each, in the order of the "keys" list below,
    // so the "s" of the second row is at index 17. A column added or moved has to change in both
    // places. The values 90, -0.5, true and -1.0 are the same for all rows.
    const auto values = [](const QList<Stored> &rows) {
        QVariantList out;
        for (const auto &[patientId, serial, reset, dateTime, number, sphere] : rows)
            out << 90 << -0.5 << dateTime << true << number << patientId << reset << sphere << -1.0 << serial;
        return out;
    };
    return {{"keys", QVariantList{"a", "c", "dateTime", "display", "goodResultNumber", "patientId", "resetIndex", "s",
                                  "se", "serialNumber"}},
            {"OD", values(right)},
            {"OS", values(left)}};
}

// Page settings for the patient groupings. With them a stored -1.1 is shown as -1.0 and -3.1 as
// -3.0, while 0.25 stays as it is.
const QVariantMap kPage{{"diopterPrecision", 0}, {"axisPrecision", 0}, {"cylinderNotation", 0}, {"keratometryIndex", 3},
                        {"deviceModel", 0},      {"prismOD", 0},       {"prismOS", 0}};

// Keeps the order of the series, so comparing the result checks their order as well as their keys.
QStringList keysOf(const QVariantList &series)
{
    QStringList keys;
    for (const QVariant &s : series)
        keys << s.toMap().value("key").toString();
    return keys;
}

} // namespace

// The patient page's series: keys in the order made, newest first, the first date; each list
// made when first asked for and kept while its series stays, brought to the new rows in place;
// the lists of a series gone and the raw lists go with the next grouping.
void TestPatientResultsController::patientSeriesKeepTheirListsAcrossGroupings()
{
    PatientResultsController controller;
    const Stored a1{7, "A12", 0, "01/01/2024 10:00", 4, -1.1};
    const Stored a2{7, "A12", 0, "01/01/2024 09:00", 2, -2.1};
    const Stored aLeft{7, "A12", 0, "01/01/2024 12:00", 6, -1.0};
    const Stored b1{3, "N1", 1, "03/01/2024 10:00", 1, 0.3};
    // Series keys join patient, serial number and reset index, as in 7_A12_0. "series" follows the
    // order in which the rows come, whereas "order" puts 3_N1_1 first because its result is from a
    // later date.
    const QVariantMap first = controller.groupPatientTable(tableOf({a1, a2, b1}, {aLeft}), kPage, false);
    QCOMPARE(keysOf(first.value("series").toList()), (QStringList{"7_A12_0", "3_N1_1"}));
    QCOMPARE(first.value("order").toStringList(), (QStringList{"3_N1_1", "7_A12_0"}));
    // The date here is that of the first right row, 10:00, not the date of its series, which is
    // 12:00 below.
    QCOMPARE(first.value("first").toMap(), (QVariantMap{{"key", "7_A12_0"}, {"date", "01/01/2024 10:00"}}));
    const QVariantMap a = first.value("series").toList().at(0).toMap();
    // The date of a series is the latest of both eyes: the left result at 12:00 is later than the
    // right ones at 10:00 and 09:00. Its sort key puts the year first, so comparing texts gives
    // the order in time.
    QCOMPARE(a.value("date"), QVariant("01/01/2024 12:00"));
    QCOMPARE(a.value("sortKey"), QVariant("2024-01-01 12:00"));
    QCOMPARE((QVariantList{a.value("nRightTests"), a.value("nLeftTests")}), (QVariantList{2, 1}));
    QVERIFY(!a.contains("rightRows"));
    // Names this grouping in later requests, so that a list is not taken from another grouping by
    // mistake.
    const int g1 = first.value("generation").toInt();

    QPointer<ResultListModel> right = controller.patientResults(g1, "7_A12_0", "rightResults");
    QVERIFY(right);
    QCOMPARE(controller.patientResults(g1, "7_A12_0", "rightResults"), right.data());
    QCOMPARE(right->count(), 2);
    // Shown numbers are counted within the series, the newest getting the highest: the stored 4
    // and 2 become 2 and 1. The raw list below keeps the stored 4 and the unrounded -1.1.
    QCOMPARE(right->get(0).toMap().value("goodResultNumber"), QVariant(2));
    QCOMPARE(right->get(0).toMap().value("s").toDouble(), -1.0);
    QPointer<ResultListModel> raw = controller.patientResults(g1, "7_A12_0", "rawRightResults");
    QCOMPARE(raw->get(0).toMap().value("goodResultNumber").toInt(), 4);
    QCOMPARE(raw->get(0).toMap().value("s").toDouble(), -1.1);
    // Asked for so that a list of this series exists and its deletion can be seen once the series
    // is gone.
    QPointer<ResultListModel> gone = controller.patientResults(g1, "3_N1_1", "rightResults");
    QVERIFY(gone);
    // An unknown series, an unknown list name and an unknown generation each give a null pointer.
    QCOMPARE(controller.patientResults(g1, "no series", "rightResults"), nullptr);
    QCOMPARE(controller.patientResults(g1, "7_A12_0", "noList"), nullptr);
    QCOMPARE(controller.patientResults(g1 + 1, "7_A12_0", "rightResults"), nullptr);

    const Stored a3{7, "A12", 0, "01/01/2024 11:00", 5, -3.1};
    // Leaves out b1 and adds a newer right result, so one series goes while the other stays and
    // grows.
    const QVariantMap second = controller.groupPatientTable(tableOf({a3, a1, a2}, {aLeft}), kPage, false);
    deleteReleased();
    const int g2 = second.value("generation").toInt();
    QVERIFY(g2 != g1);
    QCOMPARE(keysOf(second.value("series").toList()), QStringList{"7_A12_0"});
    QCOMPARE(controller.patientResults(g2, "7_A12_0", "rightResults"), right.data());
    QCOMPARE(right->count(), 3);
    QCOMPARE(right->get(0).toMap().value("s").toDouble(), -3.0);
    QCOMPARE(right->get(0).toMap().value("goodResultNumber"), QVariant(3));
    QCOMPARE(controller.patientResults(g2, "7_A12_0", "leftResults")->count(), 1);
    // The raw list is deleted although its series stays; the filtered right list of that series is
    // kept.
    QVERIFY(!raw);
    QVERIFY(!gone);
    // The old generation no longer answers, even though the very list it once gave is still in use
    // under the new one.
    QCOMPARE(controller.patientResults(g1, "7_A12_0", "rightResults"), nullptr);

    const QVariantMap none = controller.groupPatientTable({}, kPage, false);
    deleteReleased();
    QVERIFY(!right);
    QCOMPARE(none.value("series").toList(), QVariantList{});
    // An empty table still gives a full answer, with an empty series list and a null "first".
    QVERIFY(none.value("first").isNull());
}

// While a snapshot (the open menu) holds a grouping, the next grouping makes lists of its own and
// the held one keeps its rows and lists, a list first asked for then made of its rows; the next
// grouping not frozen lets it go and brings the lists of the one before to the new rows.
void TestPatientResultsController::aFrozenPatientGroupingStaysForItsSnapshot()
{
    PatientResultsController controller;
    const Stored a1{7, "A12", 0, "01/01/2024 10:00", 1, -1.0};
    const Stored a2{7, "A12", 0, "01/01/2024 11:00", 2, -2.0};
    const Stored a3{7, "A12", 0, "01/01/2024 12:00", 3, -3.0};
    const Stored aLeft{7, "A12", 0, "01/01/2024 10:01", 1, -1.0};
    const int g1 = controller.groupPatientTable(tableOf({a1}, {aLeft}), kPage, false).value("generation").toInt();
    QPointer<ResultListModel> held = controller.patientResults(g1, "7_A12_0", "rightResults");

    const int g2 = controller.groupPatientTable(tableOf({a2, a1}, {}), kPage, true).value("generation").toInt();
    deleteReleased();
    QVERIFY(held);
    QCOMPARE(held->count(), 1);
    // Asked for the first time after the second grouping, which has no left rows. The single row
    // therefore shows that the list is made from the rows the held grouping kept.
    QCOMPARE(controller.patientResults(g1, "7_A12_0", "leftResults")->count(), 1);
    QPointer<ResultListModel> shown = controller.patientResults(g2, "7_A12_0", "rightResults");
    QVERIFY(shown != held);
    QCOMPARE(shown->count(), 2);
    // The same position names different results in the two generations: 1 is the newest of each,
    // 10:00 in the held one and 11:00 in the later one.
    QCOMPARE(controller.patientSelection(g1, {"7_A12_0"}, "OD", 1).toMap().value("dateTime"),
             QVariant("01/01/2024 10:00"));
    QCOMPARE(controller.patientSelection(g2, {"7_A12_0"}, "OD", 1).toMap().value("dateTime"),
             QVariant("01/01/2024 11:00"));

    const int g3 = controller.groupPatientTable(tableOf({a3, a2, a1}, {}), kPage, false).value("generation").toInt();
    deleteReleased();
    QVERIFY(!held);
    QCOMPARE(controller.patientResults(g1, "7_A12_0", "rightResults"), nullptr);
    // The list of the second grouping is carried on to the third and grows from 2 to 3 rows, while
    // the first grouping is dropped with its list.
    QCOMPARE(controller.patientResults(g3, "7_A12_0", "rightResults"), shown.data());
    QCOMPARE(shown->count(), 3);
}

// The menu's position over the series it holds names a row by its identity, and the row of that
// identity is taken from the last grouping; a row gone meanwhile is none. With a source, the
// table is the source's.
void TestPatientResultsController::patientSelectionNamesARowOfItsGrouping()
{
    PatientResultsController controller;
    const Stored a1{7, "A12", 0, "01/01/2024 10:00", 1, -1.0};
    const Stored a2{7, "A12", 0, "01/01/2024 11:00", 2, -2.0};
    const Stored b1{3, "N1", 1, "03/01/2024 10:00", 1, 0.25};
    const QVariantMap made = controller.groupPatientTable(tableOf({a2, a1, b1}, {}), kPage, false);
    const int g = made.value("generation").toInt();
    const QStringList order = made.value("order").toStringList();
    // Positions start at 1 and run through the series in the order given: 1 is b1, 2 is a2 and 3
    // is a1. So 0 and 4 are outside, as is any position for the left eye, which has no rows. The
    // answer is then a variant holding nullptr, which QML sees as null.
    QCOMPARE(controller.patientSelection(g, order, "OD", 0), QVariant::fromValue(nullptr));
    QCOMPARE(controller.patientSelection(g, order, "OD", 4), QVariant::fromValue(nullptr));
    QCOMPARE(controller.patientSelection(g, order, "OS", 1), QVariant::fromValue(nullptr));
    QCOMPARE(controller.patientSelection(g + 1, order, "OD", 1), QVariant::fromValue(nullptr));
    const QVariantMap newest = controller.patientSelection(g, order, "OD", 1).toMap();
    QCOMPARE(newest, (QVariantMap{
                         {"eye", "OD"}, {"key", "3_N1_1"}, {"dateTime", "03/01/2024 10:00"}, {"goodResultNumber", 1}}));
    const QVariantMap second = controller.patientSelection(g, order, "OD", 3).toMap();
    QCOMPARE(second.value("dateTime"), QVariant("01/01/2024 10:00"));
    QCOMPARE(controller.patientShownRow(second).toMap().value("s").toDouble(), -1.0);

    // The older result gone: its number names no row of that time any more.
    controller.groupPatientTable(tableOf({a2, b1}, {}), kPage, false);
    // With a1 gone, a2 takes over the shown number 1 within the series. Only the time, 11:00
    // against 10:00, keeps the old selection from naming the wrong result.
    QCOMPARE(controller.patientShownRow(second), QVariant::fromValue(nullptr));
    // Selections carry no generation, so one made from the earlier grouping still finds its row in
    // the last one.
    QCOMPARE(controller.patientShownRow(newest).toMap().value("s").toDouble(), 0.25);
    QCOMPARE(controller.patientShownRow({}), QVariant::fromValue(nullptr));

    FakeSource source;
    source.table = tableOf({a1}, {});
    // Without a source there is no table to group, and the answer is an empty list of series.
    QCOMPARE(keysOf(controller.groupPatientResults({QVariantMap{}}, kPage, false).value("series").toList()),
             QStringList{});
    controller.setSource(&source);
    QCOMPARE(keysOf(controller.groupPatientResults({QVariantMap{}}, kPage, false).value("series").toList()),
             QStringList{"7_A12_0"});
    // The single entry comes from the second call, its 1 being the number of series asked for; the
    // table is fetched once per grouping.
    QCOMPARE(source.calls, QStringList{"getResultsTable(1)"});
}

// Runs the tests on a QCoreApplication, with no display needed. The moc output is included below
// because the Q_OBJECT classes are defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPatientResultsController)
#include "tst_patientresultscontroller.moc"
