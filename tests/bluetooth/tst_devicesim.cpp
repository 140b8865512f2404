// The simulated device's own state: the record store behind "results", its profiles and
// how it applies "newSettings". The wire side is covered by the socket and manager tests.
#include "DeviceSim.h"
#include "SimRecordStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

class TstDeviceSim : public QObject
{
    Q_OBJECT
private slots:
    void resultsDeriveFromTheStore();
    void newPatientStartsEmptyResults();
    void profiles_data();
    void profiles();
    void newSettings_data();
    void newSettings();

private:
    static DeviceSim::Profile loadProfile(const QString &name);
};

DeviceSim::Profile TstDeviceSim::loadProfile(const QString &name)
{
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

void TstDeviceSim::resultsDeriveFromTheStore()
{
    SimRecordStore store;
    store.setResetIndex(4);
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 42));
    QVERIFY(store.addMeasurement("OD", false, when));
    QVERIFY(store.addMeasurement("OD", false, when.addSecs(60)));
    QVERIFY(store.addMeasurement("OS", true, when, 3));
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
    for (const char *key : {"z0", "z20", "k1Mm", "kCylinder_A", "kPupilSizeStd", "measure_mode", "isFoggingResult"})
        QVERIFY2(good.contains(key), key);
    QCOMPARE(good.value("z3"), record.value("zk4"));

    const QJsonObject failed = left.at(0).toObject();
    QCOMPARE(failed.keys(), (QStringList{"dateTime", "display", "errorType", "resultNumber"}));
    QCOMPARE(failed.value("errorType").toInt(), 3);

    for (const SimRecordStore::Entry &e : store.entries())
        QCOMPARE(e.record.value("reset_index").toInt(), store.resetIndex());
    QCOMPARE(record.keys().size(), 42 + 21); // the record's fields and zk1..zk21
}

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
}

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
    QCOMPARE(state.value("resetIndex").toInt(), sim.store().resetIndex());
    QCOMPARE(state.value("settings").toObject().size(), 29); // all but localTime and updateFolder
    QVERIFY(!state.value("serialNumber").toString().isEmpty());
}

void TstDeviceSim::newSettings_data()
{
    QTest::addColumn<QJsonObject>("payload");
    QTest::addColumn<int>("screenTimeout");
    QTest::addColumn<QJsonObject>("screening");
    QTest::addColumn<bool>("erased");
    const QJsonObject cfg{{"rules", QJsonArray{1, 2}}};
    QTest::newRow("settings") << QJsonObject{{"screen_timeout", 5}, {"language", "DE"}} << 5 << QJsonObject{} << false;
    QTest::newRow("screening_cfg alone") << QJsonObject{{"screening_cfg", cfg}} << 2 << cfg << false;
    QTest::newRow("eraseData alone") << QJsonObject{{"screen_timeout", 2}, {"eraseData", true}} << 2 << QJsonObject{}
                                     << false;
    QTest::newRow("factory reset") << QJsonObject{{"screen_timeout", 7}, {"eraseData", true}, {"factoryReset", true}}
                                   << 7 << QJsonObject{} << true;
}

void TstDeviceSim::newSettings()
{
    QFETCH(QJsonObject, payload);
    QFETCH(int, screenTimeout);
    QFETCH(QJsonObject, screening);
    QFETCH(bool, erased);
    DeviceSim sim(loadProfile("modern"));
    const int resetBefore = sim.state().value("resetIndex").toInt();
    sim.applyNewSettings(payload);
    const QJsonObject state = sim.state();
    const QJsonObject settings = state.value("settings").toObject();
    QCOMPARE(settings.value("screen_timeout").toInt(), screenTimeout);
    QCOMPARE(state.value("screening_cfg").toObject(), screening);
    QVERIFY(!settings.contains("factoryReset"));
    QCOMPARE(settings.value("eraseData").toBool(), false);
    QCOMPARE(state.value("resetIndex").toInt(), resetBefore + (erased ? 1 : 0));
    QCOMPARE(state.value("results").toObject().value("rightEye").toArray().isEmpty(), erased);
    QCOMPARE(sim.store().entries().isEmpty(), erased);
    if (payload.contains("language"))
        QCOMPARE(settings.value("language").toString(), QStringLiteral("DE"));
}

QTEST_GUILESS_MAIN(TstDeviceSim)
#include "tst_devicesim.moc"
