/*
 * Feeds JSON reports to a DeviceShadowRecord through apply() and checks the result in the record's
 * fields, in the JSON that toJson() writes back, and in the Applied value that apply() returns.
 * Each test builds its own record, so no state passes from one test or data row to the next. Tests
 * of merging, replacing and refusing first apply a known report and then a second one, because a
 * fresh record could not show the difference between a value kept and a value reset. Wrong types
 * cost only the member concerned, while a malformed identity text costs the whole report.
 */
#include "device/DeviceShadowRecord.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Text that is not valid JSON, or whose top level is no object, gives an empty object and no
// error. A typo in a literal therefore shows up only as a report that changes nothing.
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
        // The counts here and for the settings pin the set of keys written before any report
        // arrives, so a member added to or removed from toJson() has to be matched here. The
        // settings count is repeated in floatsWrittenShortest().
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
        // The same report as the row above, seen from the member it leaves out: a group that is
        // present but incomplete changes only what it names.
        QTest::newRow("charging untouched")
            << QByteArray(R"({"battery":{"batteryLevel":40}})") << "battery/isCharging" << QJsonValue(false);
        // A whole number outside the known states ends as 0, on either side of the range, while 2
        // is kept. This differs from a state of the wrong type, which wrongTypesNotTaken() expects
        // to be passed over and named.
        QTest::newRow("state 3") << QByteArray(R"({"currentState":3})") << "currentState" << QJsonValue(0);
        QTest::newRow("state -1") << QByteArray(R"({"currentState":-1})") << "currentState" << QJsonValue(0);
        QTest::newRow("state 2") << QByteArray(R"({"currentState":2})") << "currentState" << QJsonValue(2);
        QTest::newRow("temperature valid")
            << QByteArray(R"({"temperature":{"lastTemperatureReading":"2024-05-06 07:08:09"}})")
            << "temperature/lastTemperatureReading" << QJsonValue(QStringLiteral("2024-05-06 07:08:09"));
        // The field is text, yet only the form of the row above gets through; a date written
        // another way leaves it empty.
        QTest::newRow("temperature other format")
            << QByteArray(R"({"temperature":{"lastTemperatureReading":"06/05/2024 07:08"}})")
            << "temperature/lastTemperatureReading" << QJsonValue(QString());
        // This member and updateFolder appear in the written settings, but a report cannot set
        // them: the values expected are those of a fresh record.
        QTest::newRow("localTime not read") << QByteArray(R"({"settings":{"localTime":"2024-01-01 10:00"}})")
                                            << "settings/localTime" << QJsonValue(QString());
        QTest::newRow("updateFolder not read") << QByteArray(R"({"settings":{"updateFolder":"Beta"}})")
                                               << "settings/updateFolder" << QJsonValue(QStringLiteral("Release"));
    }

    void conversions()
    {
        QFETCH(QByteArray, report);
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        DeviceShadowRecord r;
        r.apply(QJsonDocument::fromJson(report).object());
        QJsonValue v = r.toJson();
        // Walks down one object per part, so "battery/batteryLevel" takes two steps. A missing key
        // yields an undefined value, which toObject() turns into an empty object, so a wrong path
        // ends in a failed comparison and not in a crash.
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
        // As a float, 0.7 is really 0.699999988..., and plain widening to double would put those
        // digits into the JSON. The expected text is the short form again.
        QTest::newRow("brightness 0.7") << QByteArray(R"({"settings":{"screenBrightness":0.7}})")
                                        << QByteArray(R"("screenBrightness":0.7)");
        QTest::newRow("brightness 0.85") << QByteArray(R"({"settings":{"screenBrightness":0.85}})")
                                         << QByteArray(R"("screenBrightness":0.85)");
        QTest::newRow("brightness whole")
            << QByteArray(R"({"settings":{"screenBrightness":1}})") << QByteArray(R"("screenBrightness":1)");
        // The nine digits sent do not survive in a float; 0.12345679 is the shortest text that
        // reads back as the same float.
        QTest::newRow("more digits than a float holds")
            << QByteArray(R"({"settings":{"screenBrightness":0.123456789}})")
            << QByteArray(R"("screenBrightness":0.12345679)");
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
        // Compact output puts no blank after the colon, which the expected fragments rely on.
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
        // No left eye in this report: its two entries from before must go, or they would be shown
        // beside results of patient 4.
        r.apply(parse(R"({"results":{"patientID":4,"rightEye":[{"display":1},{"display":5}]}})"));
        QCOMPARE(r.patientID, 4);
        QCOMPARE(r.rightEye.size(), 2);
        QCOMPARE(r.leftEye.size(), 0);
        // The patient ID is merged while the eyes are replaced: without a patientID the 4 stays,
        // and the empty array clears the right eye.
        r.apply(parse(R"({"results":{"rightEye":[]}})"));
        QCOMPARE(r.patientID, 4);
        QCOMPARE(r.rightEye.size(), 0);
    }

    void screeningConfigReplacedWhole()
    {
        DeviceShadowRecord r;
        r.apply(parse(R"({"screening_cfg":{"a":1,"b":2}})"));
        // The second object does not merge into the first: "a" and "b" are gone afterwards and
        // only "c" is left.
        r.apply(parse(R"({"screening_cfg":{"c":3}})"));
        QCOMPARE(r.screeningCfg, parse(R"({"c":3})"));
    }

    void resetKeepsFogging()
    {
        DeviceShadowRecord r;
        r.apply(parse(R"({"serialNumber":"ZV1","isFoggingResult":true,"settings":{"language":"ES"}})"));
        // Serial number and settings return to their fresh values, but the fogging flag outlives
        // the reset. It was set to true beforehand so that a reset to false would be noticed.
        r.reset();
        QCOMPARE(r.serialNumber, QString());
        QCOMPARE(r.isFoggingResult, true);
        QCOMPARE(r.settingsJson().value("language").toString(), QStringLiteral("EN"));
    }

    // A member whose value the record cannot hold is not taken: the record keeps what the
    // report before gave it, and the applied report names the member.
    void wrongTypesNotTaken_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("notTaken");
        QTest::newRow("battery an array") << QByteArray(R"({"battery":[1,2]})") << QStringList{"battery"};
        QTest::newRow("battery a number") << QByteArray(R"({"battery":7})") << QStringList{"battery"};
        QTest::newRow("results a string") << QByteArray(R"({"results":"all"})") << QStringList{"results"};
        // The patientID and left eye sent here repeat what the test's record already holds, so the
        // record can still be compared as a whole. The right eye must keep its two entries: an eye
        // of the wrong type is kept, unlike an absent one, which is emptied.
        QTest::newRow("right eye a string")
            << QByteArray(R"({"results":{"patientID":3,"rightEye":"nope","leftEye":[{"display":true}]}})")
            << QStringList{"results/rightEye"};
        QTest::newRow("serial number an object")
            << QByteArray(R"({"serialNumber":{"a":1}})") << QStringList{"serialNumber"};
        QTest::newRow("version a number") << QByteArray(R"({"softwareVersion":8})") << QStringList{"softwareVersion"};
        // 1e12 is a whole number but lies above 2147483647, the largest 32-bit int.
        QTest::newRow("reset index beyond 32 bits")
            << QByteArray(R"({"resetIndex":1e12})") << QStringList{"resetIndex"};
        QTest::newRow("model fractional") << QByteArray(R"({"deviceModel":1.5})") << QStringList{"deviceModel"};
        QTest::newRow("state a text") << QByteArray(R"({"currentState":"2"})") << QStringList{"currentState"};
        // A finite double, but far above the largest float of about 3.4e38.
        QTest::newRow("memory beyond a float")
            << QByteArray(R"({"availableMemory":1e300})") << QStringList{"availableMemory"};
        QTest::newRow("level a text") << QByteArray(R"({"battery":{"batteryLevel":"40","isCharging":1}})")
                                      << QStringList{"battery/batteryLevel", "battery/isCharging"};
        QTest::newRow("temperatures of other types")
            << QByteArray(R"({"temperature":{"cpuTemperature":"hot","lastTemperatureReading":5}})")
            << QStringList{"temperature/cpuTemperature", "temperature/lastTemperatureReading"};
        // The expected list follows neither the order of the report's text nor the alphabet. The
        // comparison depends on order, so changing the sequence in which the record reads its
        // settings breaks this row.
        QTest::newRow("settings of other types")
            << QByteArray(R"({"settings":{"screenBrightness":"x","bt_port":true,"keratometricIdx":"3","language":1}})")
            << QStringList{"settings/language", "settings/screenBrightness", "settings/keratometricIdx",
                           "settings/bt_port"};
        QTest::newRow("screening configuration an array")
            << QByteArray(R"({"screening_cfg":[1]})") << QStringList{"screening_cfg"};
        QTest::newRow("fogging a number") << QByteArray(R"({"isFoggingResult":1})") << QStringList{"isFoggingResult"};
        QTest::newRow("settings a text") << QByteArray(R"({"settings":"EN"})") << QStringList{"settings"};
    }

    void wrongTypesNotTaken()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, notTaken);
        DeviceShadowRecord r;
        // Gives a value to each member the rows aim at, mostly unlike the fresh one (language DE,
        // reset index 4), so that falling back to a default would be seen as a change.
        const QJsonObject full = parse(R"({"serialNumber":"ZV1-0001","resetIndex":4,"softwareVersion":"8.2.0",
            "deviceModel":1,"currentState":1,"availableMemory":512.5,"battery":{"batteryLevel":55,"isCharging":true},
            "temperature":{"cpuTemperature":41.5,"devTemperature":33,"lastTemperatureReading":"2026-12-21 09:30:00"},
            "results":{"patientID":3,"rightEye":[{"display":true},{"display":true}],"leftEye":[{"display":true}]},
            "settings":{"language":"DE","screenBrightness":0.7,"bt_port":3,"keratometricIdx":2},
            "screening_cfg":{"a":1},"isFoggingResult":true})");
        // The starting report must be taken completely, otherwise the comparison at the end would
        // prove nothing about the member left out.
        QVERIFY(r.apply(full).notTaken.isEmpty());
        const QJsonObject before = r.toJson();
        const DeviceShadowRecord::Applied applied = r.apply(QJsonDocument::fromJson(report).object());
        // A wrong type is no refusal: the report counts as applied, and the members passed over
        // are listed by their path, such as "battery/isCharging".
        QVERIFY(applied.refusal.isEmpty());
        QCOMPARE(applied.notTaken, notTaken);
        QCOMPARE(r.toJson(), before);
    }

    // The device's identity texts: a serial number or software version of another form refuses
    // the whole report, whatever else it carries.
    void identityTextsBounded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        const QString k = QStringLiteral("serialNumber");
        const QString v = QStringLiteral("softwareVersion");
        // 32 characters is the longest text taken; the next row is one over. The version has the
        // same limit: "8.1.0" plus 28 zeros makes 33.
        QTest::newRow("serial of 32") << k << QString(32, QLatin1Char('K')) << true;
        QTest::newRow("serial of 33") << k << QString(33, QLatin1Char('K')) << false;
        QTest::newRow("serial of 4000") << k << QString(4000, QLatin1Char('K')) << false;
        QTest::newRow("serial with a quote") << k << QStringLiteral("K31\"00") << false;
        QTest::newRow("serial with an apostrophe") << k << QStringLiteral("K31'00") << false;
        QTest::newRow("serial with a slash") << k << QStringLiteral("../K3100") << false;
        QTest::newRow("serial with a backslash") << k << QStringLiteral("..\\K3100") << false;
        QTest::newRow("serial with a line feed") << k << QStringLiteral("K31\n00") << false;
        // Six characters with the NUL in fourth place. A check that stopped at the NUL would see
        // only "K31" and let it pass.
        QTest::newRow("serial with a NUL") << k << QStringLiteral("K31") + QChar(0) + QStringLiteral("00") << false;
        // U+202E makes the text after it display from right to left, so the number shown would
        // differ from the one stored.
        QTest::newRow("serial with a direction override") << k << QString::fromUtf16(u"K31\u202E00") << false;
        QTest::newRow("serial of the simulator") << k << QStringLiteral("ZV1-SIM-0810") << true;
        QTest::newRow("serial empty") << k << QString() << true;
        QTest::newRow("version beta") << v << QStringLiteral("8.2.3-beta") << true;
        QTest::newRow("version of 33") << v << QStringLiteral("8.1.0") + QString(28, QLatin1Char('0')) << false;
        QTest::newRow("version with a tab") << v << QStringLiteral("8.1.0\t") << false;
        QTest::newRow("version with a slash") << v << QStringLiteral("8.1/0") << false;
    }

    void identityTextsBounded()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        DeviceShadowRecord r;
        r.apply(parse(R"({"serialNumber":"K3100017","softwareVersion":"8.1.0","battery":{"batteryLevel":50}})"));
        const QJsonObject before = r.toJson();
        // The battery level travels along as a witness: it becomes 20 if the report is taken and
        // stays 50 if it is refused.
        QJsonObject report{{key, text}, {"battery", QJsonObject{{"batteryLevel", 20}}}};
        const DeviceShadowRecord::Applied applied = r.apply(report);
        QCOMPARE(applied.refusal.isEmpty(), taken);
        if (taken) {
            QCOMPARE(r.toJson().value(key).toString(), text);
            QCOMPARE(r.batteryLevel, 20);
        } else {
            QVERIFY(applied.refusal.contains(key));
            // Holds for the version rows too: a refused report does not count as having brought a
            // version, even when softwareVersion was in it.
            QVERIFY(!applied.versionPresent);
            QCOMPARE(r.toJson(), before);
        }
    }

    void versionPresenceIsReported()
    {
        DeviceShadowRecord r;
        QVERIFY(r.apply(parse(R"({"softwareVersion":"8.1.0"})")).versionPresent);
        // The flag speaks of the report just applied, not of the record, which still holds 8.1.0
        // from the report before.
        QVERIFY(!r.apply(parse(R"({"serialNumber":"x"})")).versionPresent);
        QCOMPARE(r.softwareVersion, QStringLiteral("8.1.0"));
    }

    void modernDbSync_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("modern");
        QTest::newRow("8.1.0") << "8.1.0" << true;
        QTest::newRow("8.1") << "8.1" << true;
        QTest::newRow("8.2.3-beta") << "8.2.3-beta" << true;
        // Parts are compared as numbers: as text, "10" would sort before "8" and this version
        // would count as old.
        QTest::newRow("10.0.0") << "10.0.0" << true;
        QTest::newRow("8.0.9") << "8.0.9" << false;
        // A high last part does not make up for the middle one: 8.0.12 is still below 8.1.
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

// Runs with a QCoreApplication, so no display is needed. The include after it brings in the
// meta-object code, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TstDeviceShadowRecord)
#include "tst_deviceshadowrecord.moc"
