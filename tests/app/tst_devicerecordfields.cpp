/*
 * Checks how a device's JSON record becomes typed fields, a shown model, unit options and table
 * rows, by feeding literal JSON to DeviceRecordFields and comparing the outcome. Where a slot has
 * a partner ending in _data, Qt Test calls that one first to fill a table and then runs the slot
 * once per row. Two small helpers turn the literals into JSON objects or single values. The tests
 * share no state, so each can run alone.
 */
#include "device/DeviceRecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>

namespace {

// Text that doesn't parse, or holds no object, gives an empty object. A slip in a literal thus
// reads like an empty record and shows up only through the expected values.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// QJsonDocument reads an array or object at the top, not a bare value. The text is therefore put
// in brackets and the first element taken: null becomes [null] and gives a JSON null back.
QJsonValue value(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

class TestDeviceRecordFields : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDeviceFields_data();
    void readsTheDeviceFields();
    void screeningCountsFromFirmware8();
    void shownModelByTheSerialNumber_data();
    void shownModelByTheSerialNumber();
    void unitOptionsAreNumbersOnly_data();
    void unitOptionsAreNumbersOnly();
    void goodRow();
    void errorRow_data();
    void errorRow();
    void goodResultNumber_data();
    void goodResultNumber();
};

void TestDeviceRecordFields::readsTheDeviceFields_data()
{
    // The column names are the link to QFETCH and QTEST in the test slot, and the values of each
    // row must follow this order and these types.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("reset");
    QTest::addColumn<int>("battery");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<int>("patient");
    QTest::addColumn<double>("memory");

    // Shows the value of each field when the record has nothing: the version falls back to
    // "0.0.0", not to empty text, while the serial number does stay empty.
    QTest::newRow("empty record") << "{}"
                                  << "0.0.0"
                                  << "" << 0 << 0 << 0 << false << 0 << 0.0;
    QTest::newRow("full record") << R"({"softwareVersion":"8.1.2","serialNumber":"K1","deviceModel":1,"resetIndex":4,
              "battery":{"batteryLevel":87,"isCharging":true},"results":{"patientID":12},"availableMemory":2048.5})"
                                 << "8.1.2"
                                 << "K1" << 1 << 4 << 87 << true << 12 << 2048.5;
    // Integers are cut, not rounded, so 55.9 gives 55. Blanks around a number in text are ignored,
    // so " 3 " gives 3. The memory is a double and keeps its fraction: "12.5" gives 12.5.
    QTest::newRow("numbers as text, truncated")
        << R"({"deviceModel":"2","resetIndex":" 3 ","battery":{"batteryLevel":55.9},"results":{"patientID":"7"},
              "availableMemory":"12.5"})"
        << "0.0.0"
        << "" << 2 << 3 << 55 << false << 7 << 12.5;
    // "abc", null and "inf" all give 0, yet a boolean does count as a number: the patientID true
    // is read as 1.
    QTest::newRow("unreadable numbers are 0 for integers")
        << R"({"deviceModel":"abc","resetIndex":null,"battery":{"batteryLevel":"inf"},"results":{"patientID":true}})"
        << "0.0.0"
        << "" << 0 << 0 << 0 << false << 1 << 0.0;
    // The text "true" is not the boolean and doesn't count as charging. The member that is no
    // object here is results, with 5, so the patient is 0; an empty version is treated like a
    // missing one.
    QTest::newRow("charging only when true, battery no object")
        << R"({"battery":{"isCharging":"true"},"results":5,"softwareVersion":""})"
        << "0.0.0"
        << "" << 0 << 0 << 0 << false << 0 << 0.0;
    QTest::newRow("version and serial numbers as text") << R"({"softwareVersion":8,"serialNumber":1234})"
                                                        << "8"
                                                        << "1234" << 0 << 0 << 0 << false << 0 << 0.0;
    // The 0x prefix is understood in text, so "0x10" gives 16 and not 0.
    QTest::newRow("hexadecimal text") << R"({"deviceModel":"0x10"})"
                                      << "0.0.0"
                                      << "" << 16 << 0 << 0 << false << 0 << 0.0;
}

void TestDeviceRecordFields::readsTheDeviceFields()
{
    QFETCH(QString, record);
    // The temporary byte array behind constData() lives until the end of the full expression,
    // which covers the parsing inside object().
    const DeviceRecordFields fields = DeviceRecordFields::read(object(record.toUtf8().constData()));
    QTEST(fields.softwareVersion, "version");
    QTEST(fields.serialNumber, "serial");
    QTEST(fields.deviceModel, "model");
    QTEST(fields.resetIndex, "reset");
    QTEST(fields.batteryLevel, "battery");
    QTEST(fields.batteryIsCharging, "charging");
    QTEST(fields.patientId, "patient");
    QTEST(fields.availableMemory, "memory");
}

// The pages show keratometry for the "K" serials alone, whatever model the record names.
void TestDeviceRecordFields::shownModelByTheSerialNumber_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("shown");
    // The serial decides between models 0 and 1 and overrules the reported one both ways: a K
    // serial turns 0 into 1, another serial turns 1 into 0. The K has to be a capital, and a
    // reported 2 is kept for a serial without it.
    QTest::newRow("K serial, keratometry model") << "K3100017" << 1 << 1;
    QTest::newRow("K serial, base model named") << "K3100017" << 0 << 1;
    QTest::newRow("other serial, keratometry model named") << "ZV1-SIM-0810" << 1 << 0;
    QTest::newRow("N serial, base model") << "N2100044" << 0 << 0;
    QTest::newRow("lower-case k") << "k3100017" << 1 << 0;
    QTest::newRow("companion model kept") << "ZV1" << 2 << 2;
    QTest::newRow("no serial yet") << "" << 1 << 0;
}

void TestDeviceRecordFields::shownModelByTheSerialNumber()
{
    QFETCH(QString, serial);
    QFETCH(int, reported);
    QFETCH(int, shown);
    QCOMPARE(DeviceRecordFields::shownModel(serial, reported), shown);
}

void TestDeviceRecordFields::screeningCountsFromFirmware8()
{
    // A fragment without outer braces, spliced into both records below, so that the version is the
    // only thing that differs between them.
    const char *settings = R"("settings":{"screening_mode":true,"screening_pop_up":true},"screening_cfg":{"a":1})";
    const DeviceRecordFields old =
        DeviceRecordFields::read(object(QByteArray("{\"softwareVersion\":\"7.9.9\",") + settings + "}"));
    // With 7.9.9 the screening members are ignored although the record sets them to true: the
    // version is judged before the settings count.
    QVERIFY(!old.screeningVersionValid);
    QVERIFY(!old.screeningEnabled);
    QVERIFY(!old.screeningShowPopUp);
    QVERIFY(old.screeningConfig.isEmpty());

    const DeviceRecordFields modern =
        DeviceRecordFields::read(object(QByteArray("{\"softwareVersion\":\"v8.0.0 build 3\",") + settings + "}"));
    // 8.0.0 is itself new enough, so the lower bound is inclusive. The leading "v" and the
    // trailing "build 3" don't keep the version from being read.
    QVERIFY(modern.screeningVersionValid);
    QVERIFY(modern.screeningEnabled);
    QVERIFY(modern.screeningShowPopUp);
    QCOMPARE(modern.screeningConfig, object(R"({"a":1})"));

    // Only true counts; a configuration that is no object is none.
    const DeviceRecordFields texts = DeviceRecordFields::read(object(
        R"({"softwareVersion":"8.2.0","settings":{"screening_mode":"true","screening_pop_up":1},"screening_cfg":[1]})"));
    // The version 8.2.0 is new enough here, so it is the types that fail: the text "true", the
    // number 1 and an array in place of an object.
    QVERIFY(!texts.screeningEnabled);
    QVERIFY(!texts.screeningShowPopUp);
    QVERIFY(texts.screeningConfig.isEmpty());
}

void TestDeviceRecordFields::unitOptionsAreNumbersOnly_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("expected"); // -1: none

    QTest::newRow("number") << R"({"diopter_precision":2})" << 2;
    QTest::newRow("truncated") << R"({"diopter_precision":1.9})" << 1;
    // -0.5 is cut to 0, which is a present option and not a missing one. No row expects a negative
    // number, which leaves -1 free to mean none.
    QTest::newRow("negative truncated towards 0") << R"({"diopter_precision":-0.5})" << 0;
    QTest::newRow("text kept out") << R"({"diopter_precision":"2"})" << -1;
    QTest::newRow("null kept out") << R"({"diopter_precision":null})" << -1;
    QTest::newRow("absent") << R"({})" << -1;
    QTest::newRow("settings no object") << R"("x")" << -1;
}

void TestDeviceRecordFields::unitOptionsAreNumbersOnly()
{
    QFETCH(QString, settings);
    QFETCH(int, expected);
    const std::optional<int> option =
        DeviceRecordFields::unitOption(value(settings.toUtf8().constData()), QStringLiteral("diopter_precision"));
    // Presence is compared first, and QCOMPARE leaves the test on a mismatch. The option is
    // therefore dereferenced below only when it holds a value.
    QCOMPARE(option.has_value(), expected >= 0);
    if (expected >= 0)
        QCOMPARE(*option, expected);
}

// The item has more than four keys and so gives a full row. Members are copied, renamed or filled
// in with a default, and the three further arguments appear in the row as serialNumber, patientId
// and resetIndex.
void TestDeviceRecordFields::goodRow()
{
    const QVariantMap row =
        DeviceRecordFields::resultRow(
            value(
                R"({"display":true,"resultNumber":3,"goodResultNumber":1,"s":-1.25,"c":null,"dateTime":"2024-05-01 10:00:00",
                  "kCylinder_D":-0.5,"kCylinder_A":90,"measure_mode":0,"kPupilSizeStd":0.2,"z3":1e-7,"z20":0.125,
                  "spotSize":"5.1","unknownKey":1})"),
            "K100", 7, 2)
            .toVariantMap();
    QCOMPARE(row.value("display"), QVariant(true));
    QCOMPARE(row.value("resultNumber").toInt(), 3);
    // The row counts from one where the item counts from zero: 1 becomes 2.
    QCOMPARE(row.value("goodResultNumber").toDouble(), 2.0);
    // The measured values s, c, a, spotSize and the zk entries are texts in the row. A null, as
    // for c, and a missing member, as for a, both give "0".
    QCOMPARE(row.value("s"), QVariant("-1.25"));
    QCOMPARE(row.value("c"), QVariant("0"));
    QCOMPARE(row.value("a"), QVariant("0"));
    QCOMPARE(row.value("spotSize"), QVariant("5.1"));
    // The item's z3 is named zk3 in the row. The number is written as JavaScript writes it,
    // "1e-7", where Qt's own default formatting would give "1e-07".
    QCOMPARE(row.value("zk3"), QVariant("1e-7"));
    QCOMPARE(row.value("zk20"), QVariant("0.125"));
    QCOMPARE(row.value("zk4"), QVariant("0"));
    // The k fields and measureMode are compared as numbers, some under another name than in the
    // item: kCylinder_D arrives as kCylDiopter, and the old name must not remain in the row.
    QCOMPARE(row.value("kCylDiopter").toDouble(), -0.5);
    QCOMPARE(row.value("kCylAxis").toDouble(), 90.0);
    QCOMPARE(row.value("kPupilSizeSTD").toDouble(), 0.2);
    QCOMPARE(row.value("measureMode").toDouble(), 0.0);
    // The item has no k1Mm; a missing number of this kind is still entered, as 0.
    QCOMPARE(row.value("k1Mm").toDouble(), 0.0);
    QCOMPARE(row.value("softwareVersion"), QVariant(QString()));
    QCOMPARE(row.value("isFoggingResult"), QVariant(false));
    QCOMPARE(row.value("screeningAvailable"), QVariant(true));
    QCOMPARE(row.value("rmshoaAvailable"), QVariant(false));
    QCOMPARE(row.value("hyperopia").toDouble(), 0.0);
    QCOMPARE(row.value("serialNumber"), QVariant("K100"));
    QCOMPARE(row.value("patientId").toInt(), 7);
    QCOMPARE(row.value("resetIndex").toInt(), 2);
    QVERIFY(!row.contains("unknownKey"));
    QVERIFY(!row.contains("errorType"));
    QVERIFY(!row.contains("kCylinder_D"));
}

// An item of four keys or fewer (or none at all) is a failed measurement's row.
void TestDeviceRecordFields::errorRow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("copied");

    QTest::newRow("failed measurement") << R"({"display":true,"resultNumber":4,"errorType":2,"dateTime":"d"})"
                                        << QStringList({"display", "resultNumber", "errorType", "dateTime"});
    // The s of 2 is not taken over: the test below expects "0" for s in every row of this table.
    QTest::newRow("fewer keys, values left out") << R"({"errorType":1,"s":2})" << QStringList({"errorType"});
    // A null or a plain text still gives a row, with the defaults and the serial number but none
    // of the four copied members.
    QTest::newRow("no item") << "null" << QStringList();
    QTest::newRow("no object") << R"("text")" << QStringList();
}

void TestDeviceRecordFields::errorRow()
{
    QFETCH(QString, item);
    QFETCH(QStringList, copied);
    const QVariantMap row = DeviceRecordFields::resultRow(value(item.toUtf8().constData()), "A1", 1, 0).toVariantMap();
    // Works both ways: a member listed as copied has to be there, and one not listed has to be
    // absent rather than set to a default.
    for (const QString &key : {"display", "resultNumber", "errorType", "dateTime"})
        QCOMPARE(row.contains(key), copied.contains(key));
    QCOMPARE(row.value("s"), QVariant("0"));
    // kErrorType is separate from errorType and stays 0 even where the item's errorType is 2.
    QCOMPARE(row.value("kErrorType").toInt(), 0);
    // Together with goodResultNumber this key is present in goodRow and absent here, so its
    // presence tells the two kinds of row apart.
    QVERIFY(!row.contains("screeningAvailable"));
    QVERIFY(!row.contains("goodResultNumber"));
    QCOMPARE(row.value("serialNumber"), QVariant("A1"));
}

void TestDeviceRecordFields::goodResultNumber_data()
{
    QTest::addColumn<QString>("good");
    QTest::addColumn<double>("expected"); // NaN: none

    // The expected number is the given one plus one: 0 gives 1, the text "4" gives 5, and empty
    // text counts as 0 and gives 1. Unlike in the integer fields above, true is not taken for a
    // number.
    QTest::newRow("number") << "0" << 1.0;
    QTest::newRow("text") << R"("4")" << 5.0;
    QTest::newRow("blank text counts 0") << R"("")" << 1.0;
    QTest::newRow("words") << R"("x")" << qQNaN();
    QTest::newRow("null") << "null" << qQNaN();
    QTest::newRow("boolean") << "true" << qQNaN();
}

void TestDeviceRecordFields::goodResultNumber()
{
    QFETCH(QString, good);
    QFETCH(double, expected);
    // Six keys in all, more than the four up to which an item is read as a failed measurement.
    const QByteArray item =
        R"({"display":true,"resultNumber":1,"s":1,"c":0,"a":0,"goodResultNumber":)" + good.toUtf8() + "}";
    const QVariantMap row = DeviceRecordFields::resultRow(value(item.constData()), "K1", 1, 1).toVariantMap();
    // NaN is unequal even to itself, so it has to be recognised with isnan. In those rows the key
    // must be missing from the row, not present with an odd value.
    QCOMPARE(row.contains("goodResultNumber"), !std::isnan(expected));
    if (!std::isnan(expected))
        QCOMPARE(row.value("goodResultNumber").toDouble(), expected);
}

QTEST_GUILESS_MAIN(TestDeviceRecordFields)
#include "tst_devicerecordfields.moc"
