/*
 * Checks, row by row, which model constant and display name a serial number yields, and which
 * result groups it allows together with a measure mode and a keratometry error code. Qt Test runs
 * each test slot once per row of the slot with the same name plus _data, and QFETCH finds a column
 * by its name and type. The rows share no state.
 */
#include "DeviceModelRule.h"
#include "ProjectEnums.h"

#include <QtTest>

// One rule from a serial number to the model and to what its results hold.
class TstDeviceModelRule : public QObject
{
    Q_OBJECT

private slots:
    void model_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("keratometry") << "K3100017" << int(ProjectEnums::ZVONE_PRO_KERATOMETRY) << "Zenvara One Pro";
        QTest::newRow("base") << "N2100044" << int(ProjectEnums::ZVONE) << "Zenvara One";
        // Neither prefix: no keratometry, so not the keratometry model either.
        QTest::newRow("neither") << "ZV1-SIM-0810" << int(ProjectEnums::ZVONE) << "Zenvara One";
        // The prefix match is case-sensitive: a small k falls through to the base model.
        QTest::newRow("lower-case k") << "k3100017" << int(ProjectEnums::ZVONE) << "Zenvara One";
        QTest::newRow("empty") << "" << int(ProjectEnums::ZVONE) << "Zenvara One";
    }
    void model()
    {
        QFETCH(QString, serial);
        QFETCH(int, model);
        QFETCH(QString, name);
        QCOMPARE(DeviceModelRule::modelOf(serial), model);
        // Derived from the expected model, so both functions must agree: for k3100017 it is false.
        QCOMPARE(DeviceModelRule::isKeratometryModel(serial), model == ProjectEnums::ZVONE_PRO_KERATOMETRY);
        QCOMPARE(DeviceModelRule::modelName(serial), name);
    }

    void presence_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("measureMode");
        QTest::addColumn<int>("kErrorType");
        QTest::addColumn<bool>("refraction");
        QTest::addColumn<bool>("keratometry");
        QTest::addColumn<bool>("aberrometry");
        QTest::newRow("K AR+K") << "K1" << 0 << 0 << true << true << true;
        QTest::newRow("K refraction only") << "K1" << 1 << 0 << true << false << true;
        // Aberrometry goes with refraction, not with keratometry: mode 2 drops both.
        QTest::newRow("K keratometry only") << "K1" << 2 << 0 << false << true << false;
        // Mode 0 would include keratometry, but error code 3 removes it and leaves the other two
        // groups alone.
        QTest::newRow("K keratometry error") << "K1" << 0 << 3 << true << false << true;
        // Same mode and error code as the first row, so the serial alone takes away keratometry
        // and aberrometry.
        QTest::newRow("N AR+K") << "N1" << 0 << 0 << true << false << false;
        QTest::newRow("neither") << "ZV1-SIM-0810" << 0 << 0 << true << false << false;
    }
    void presence()
    {
        QFETCH(QString, serial);
        QFETCH(int, measureMode);
        QFETCH(int, kErrorType);
        QFETCH(bool, refraction);
        QFETCH(bool, keratometry);
        QFETCH(bool, aberrometry);
        QCOMPARE(DeviceModelRule::hasRefraction(measureMode), refraction);
        QCOMPARE(DeviceModelRule::hasKeratometry(serial, measureMode, kErrorType), keratometry);
        QCOMPARE(DeviceModelRule::hasAberrometry(serial, measureMode), aberrometry);
    }
};

QTEST_APPLESS_MAIN(TstDeviceModelRule)
#include "tst_devicemodelrule.moc"
