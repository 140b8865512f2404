#include "DeviceShadowRecord.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TstDeviceShadowRecord : public QObject
{
    Q_OBJECT

private slots:
    void freshRecord()
    {
        DeviceShadowRecord r;
        const QJsonObject j = r.toJson();
        QCOMPARE(j.size(), 12);
        QCOMPARE(j.value("resetIndex").toInt(), 1);
        const QJsonObject s = j.value("settings").toObject();
        QCOMPARE(s.size(), 31);
        QCOMPARE(s.value("keratometricIdx").toInt(), 3);
        QCOMPARE(s.value("acquisition_time").toInt(), 10);
        QCOMPARE(s.value("language").toString(), QStringLiteral("EN"));
        QCOMPARE(s.value("updateFolder").toString(), QStringLiteral("Release"));
        QCOMPARE(j.value("results").toObject().value("rightEye").toArray().size(), 0);
        QCOMPARE(j.value("results").toObject().value("leftEye").toArray().size(), 0);
        QCOMPARE(j.value("temperature").toObject().value("lastTemperatureReading").toString(), QString());
    }

    // One report applied to a fresh record; `path` names the member to look at afterwards.
    void conversions_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("battery level only")
            << QByteArray(R"({"battery":{"batteryLevel":40}})") << "battery/batteryLevel" << QJsonValue(40);
        QTest::newRow("charging untouched")
            << QByteArray(R"({"battery":{"batteryLevel":40}})") << "battery/isCharging" << QJsonValue(false);
        QTest::newRow("level as text") << QByteArray(R"({"battery":{"batteryLevel":"40"}})") << "battery/batteryLevel"
                                       << QJsonValue(1);
        QTest::newRow("brightness as text") << QByteArray(R"({"settings":{"screenBrightness":"x"}})")
                                            << "settings/screenBrightness" << QJsonValue(0.85);
        QTest::newRow("state 3") << QByteArray(R"({"currentState":3})") << "currentState" << QJsonValue(0);
        QTest::newRow("state -1") << QByteArray(R"({"currentState":-1})") << "currentState" << QJsonValue(0);
        QTest::newRow("state 2") << QByteArray(R"({"currentState":2})") << "currentState" << QJsonValue(2);
        QTest::newRow("reset index beyond 32 bits")
            << QByteArray(R"({"resetIndex":1e12})") << "resetIndex" << QJsonValue(0);
        QTest::newRow("fractional int") << QByteArray(R"({"deviceModel":1.5})") << "deviceModel" << QJsonValue(0);
        QTest::newRow("memory beyond float")
            << QByteArray(R"({"availableMemory":1e300})") << "availableMemory" << QJsonValue(0.0);
        QTest::newRow("version not text")
            << QByteArray(R"({"softwareVersion":8})") << "softwareVersion" << QJsonValue(QStringLiteral("0.0.1"));
        QTest::newRow("temperature valid")
            << QByteArray(R"({"temperature":{"lastTemperatureReading":"2024-05-06 07:08:09"}})")
            << "temperature/lastTemperatureReading" << QJsonValue(QStringLiteral("2024-05-06 07:08:09"));
        QTest::newRow("temperature other format")
            << QByteArray(R"({"temperature":{"lastTemperatureReading":"06/05/2024 07:08"}})")
            << "temperature/lastTemperatureReading" << QJsonValue(QString());
        QTest::newRow("temperature number")
            << QByteArray(R"({"temperature":{"lastTemperatureReading":5}})") << "temperature/lastTemperatureReading"
            << QJsonValue(QStringLiteral("2023-02-01 12:00:00"));
        QTest::newRow("cpu temperature text") << QByteArray(R"({"temperature":{"cpuTemperature":"hot"}})")
                                              << "temperature/cpuTemperature" << QJsonValue(30.0);
        QTest::newRow("localTime not read") << QByteArray(R"({"settings":{"localTime":"2024-01-01 10:00"}})")
                                            << "settings/localTime" << QJsonValue(QString());
        QTest::newRow("updateFolder not read") << QByteArray(R"({"settings":{"updateFolder":"Beta"}})")
                                               << "settings/updateFolder" << QJsonValue(QStringLiteral("Release"));
        QTest::newRow("bt_port wrong type")
            << QByteArray(R"({"settings":{"bt_port":true}})") << "settings/bt_port" << QJsonValue(1);
        QTest::newRow("keratometric index wrong type")
            << QByteArray(R"({"settings":{"keratometricIdx":"3"}})") << "settings/keratometricIdx" << QJsonValue(0);
        QTest::newRow("screening cfg not an object")
            << QByteArray(R"({"screening_cfg":[1]})") << "screening_cfg" << QJsonValue(QJsonObject());
        QTest::newRow("battery not an object")
            << QByteArray(R"({"battery":7})") << "battery/batteryLevel" << QJsonValue(0);
    }

    void conversions()
    {
        QFETCH(QByteArray, report);
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        DeviceShadowRecord r;
        r.apply(QJsonDocument::fromJson(report).object());
        QJsonValue v = r.toJson();
        for (const QString &part : path.split('/'))
            v = v.toObject().value(part);
        QCOMPARE(v, expected);
    }

    // A number the device sent goes back, in the JSON text, as the shortest text that reads as
    // the float the record holds: what the device reported, not the float's binary expansion.
    void floatsWrittenShortest_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("brightness 0.7") << QByteArray(R"({"settings":{"screenBrightness":0.7}})")
                                        << QByteArray(R"("screenBrightness":0.7)");
        QTest::newRow("brightness 0.85") << QByteArray(R"({"settings":{"screenBrightness":0.85}})")
                                         << QByteArray(R"("screenBrightness":0.85)");
        QTest::newRow("brightness whole")
            << QByteArray(R"({"settings":{"screenBrightness":1}})") << QByteArray(R"("screenBrightness":1)");
        QTest::newRow("more digits than a float holds")
            << QByteArray(R"({"settings":{"screenBrightness":0.123456789}})")
            << QByteArray(R"("screenBrightness":0.12345679)");
        QTest::newRow("fallback") << QByteArray(R"({"settings":{"screenBrightness":"x"}})")
                                  << QByteArray(R"("screenBrightness":0.85)");
        QTest::newRow("memory") << QByteArray(R"({"availableMemory":2048.3})")
                                << QByteArray(R"("availableMemory":2048.3)");
        QTest::newRow("temperature") << QByteArray(R"({"temperature":{"cpuTemperature":41.1}})")
                                     << QByteArray(R"("cpuTemperature":41.1)");
    }

    void floatsWrittenShortest()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, written);
        DeviceShadowRecord r;
        r.apply(QJsonDocument::fromJson(report).object());
        const QByteArray text = QJsonDocument(r.toJson()).toJson(QJsonDocument::Compact);
        QVERIFY2(text.contains(written), text.constData());
        // Every other member of the settings object as before: 31 of them.
        QCOMPARE(r.settingsJson().size(), 31);
    }

    void resultsReplaceBothEyes()
    {
        DeviceShadowRecord r;
        r.apply(
            parse(R"({"results":{"patientID":3,"rightEye":[{"display":1}],"leftEye":[{"display":2},{"display":3}]}})"));
        QCOMPARE(r.leftEye.size(), 2);
        r.apply(parse(R"({"results":{"patientID":4,"rightEye":[{"display":1},{"display":5}]}})"));
        QCOMPARE(r.patientID, 4);
        QCOMPARE(r.rightEye.size(), 2);
        QCOMPARE(r.leftEye.size(), 0);
        r.apply(parse(R"({"results":{"rightEye":"nope"}})"));
        QCOMPARE(r.patientID, 4);
        QCOMPARE(r.rightEye.size(), 0);
    }

    void screeningConfigReplacedWhole()
    {
        DeviceShadowRecord r;
        r.apply(parse(R"({"screening_cfg":{"a":1,"b":2}})"));
        r.apply(parse(R"({"screening_cfg":{"c":3}})"));
        QCOMPARE(r.screeningCfg, parse(R"({"c":3})"));
    }

    void resetKeepsFogging()
    {
        DeviceShadowRecord r;
        r.apply(parse(R"({"serialNumber":"ZV1","isFoggingResult":true,"settings":{"language":"ES"}})"));
        r.reset();
        QCOMPARE(r.serialNumber, QString());
        QCOMPARE(r.isFoggingResult, true);
        QCOMPARE(r.settingsJson().value("language").toString(), QStringLiteral("EN"));
    }

    void versionPresenceIsReported()
    {
        DeviceShadowRecord r;
        QVERIFY(r.apply(parse(R"({"softwareVersion":"8.1.0"})")));
        QVERIFY(!r.apply(parse(R"({"serialNumber":"x"})")));
        QCOMPARE(r.softwareVersion, QStringLiteral("8.1.0"));
    }

    void modernDbSync_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("modern");
        QTest::newRow("8.1.0") << "8.1.0" << true;
        QTest::newRow("8.1") << "8.1" << true;
        QTest::newRow("8.2.3-beta") << "8.2.3-beta" << true;
        QTest::newRow("10.0.0") << "10.0.0" << true;
        QTest::newRow("8.0.9") << "8.0.9" << false;
        QTest::newRow("8.0.12") << "8.0.12" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
    }

    void modernDbSync()
    {
        QFETCH(QString, version);
        QFETCH(bool, modern);
        QCOMPARE(DeviceShadowRecord::supportsModernDbSync(version), modern);
    }
};

QTEST_GUILESS_MAIN(TstDeviceShadowRecord)
#include "tst_deviceshadowrecord.moc"
