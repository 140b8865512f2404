#include "DeviceShadowKeys.h"
#include "ProjectEnums.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QtTest>

class TstSharedVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void enumerations_data()
    {
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("BluetoothStates") << "BluetoothStates"
                                         << QStringList{"BTOFF", "BTON", "PAIRING", "SCANNING", "CONNECTED"}
                                         << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("BluetoothConnectionError")
            << "BluetoothConnectionError"
            << QStringList{"PAIRING_ERROR", "NO_HOST_AVAILABLE", "READ_WRITE_ERROR", "HOST_CLOSED_CONNECTION",
                           "UNKOWN_CONN_ERROR"}
            << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("BluetoothScanError")
            << "BluetoothScanError"
            << QStringList{"POWERED_OFF_ERROR", "INPUT_OUTPUT_ERROR", "UNSUPPORTED_PLATFORM", "UNSUPPORTED_DISCOVERY",
                           "LOCATION_IS_OFF",   "UNKNOWN_SCAN_ERROR", "NO_LOCAL_ADAPTER"}
            << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("DeviceState") << "DeviceState" << QStringList{"STANDBY", "SLEEP", "ACQUIRING", "INSTALLING"}
                                     << QList<int>{0, 1, 2, 3};
        QTest::newRow("DatabaseStatus") << "DatabaseStatus" << QStringList{"SYNCING", "SYNCED"} << QList<int>{0, 1};
        QTest::newRow("Model") << "Model" << QStringList{"ZVONE", "ZVONE_PRO_KERATOMETRY", "ZVONE_COMPANION_APP"}
                               << QList<int>{0, 1, 2};
        QTest::newRow("AberrometryMode") << "AberrometryMode" << QStringList{"LOAHOA", "LOA", "HOA"}
                                         << QList<int>{1, 2, 3};
        QTest::newRow("ShadowDBTimeCheck")
            << "ShadowDBTimeCheck" << QStringList{"SHADOW_AHEAD", "SHADOW_EQUAL", "SHADOW_BEHIND"}
            << QList<int>{0, 1, 2};
        QTest::newRow("GuiPage") << "GuiPage"
                                 << QStringList{"PATIENT_PAGE",       "RECORDS_PAGE",          "CONNECTED_PAGE",
                                                "NOT_CONNECTED_PAGE", "DETAILED_RESULTS_PAGE", "SUPPORT_PAGE",
                                                "LOGIN_PAGE",         "SCREENING_RESULTS_PAGE"}
                                 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("MeasureMode") << "MeasureMode" << QStringList{"AR_K_MODE", "AR_MODE", "K_MODE"}
                                     << QList<int>{0, 1, 2};
    }

    void enumerations()
    {
        QFETCH(QString, enumName);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, values);
        const QMetaObject &mo = ProjectEnums::staticMetaObject;
        const int idx = mo.indexOfEnumerator(enumName.toLatin1().constData());
        QVERIFY(idx >= 0);
        const QMetaEnum e = mo.enumerator(idx);
        QCOMPARE(e.keyCount(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(QString::fromLatin1(e.key(i)), keys[i]);
            QCOMPARE(e.value(i), values[i]);
        }
    }

    void tenEnumerationsAndNothingElse()
    {
        const QMetaObject &mo = ProjectEnums::staticMetaObject;
        QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 10);
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 0);
        QCOMPARE(mo.methodCount() - mo.methodOffset(), 0);
    }

    void errorEnumsCrossThreadsAsMetaTypes()
    {
        ProjectEnums enums;
        QVERIFY(QMetaType::fromType<ProjectEnums::BluetoothConnectionError>().isRegistered());
        QVERIFY(QMetaType::fromType<ProjectEnums::BluetoothScanError>().isRegistered());
    }

    void shadowKeysHoldTheirOwnNames()
    {
        DeviceShadowKeys keys;
        const QMetaObject *mo = keys.metaObject();
        QCOMPARE(mo->propertyCount() - mo->propertyOffset(), 104);
        int writable = 0;
        int constant = 0;
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            QCOMPARE(p.read(&keys).toString(), QString::fromLatin1(p.name()));
            QVERIFY(!p.hasNotifySignal());
            if (p.isWritable()) {
                ++writable;
                QVERIFY(!p.isConstant());
            } else {
                ++constant;
                QVERIFY(p.isConstant());
            }
        }
        QCOMPARE(writable, 44);
        QCOMPARE(constant, 60);
        QCOMPARE(keys.property("z20").toString(), QStringLiteral("z20"));
        QCOMPARE(keys.property("kCylinder_D").toString(), QStringLiteral("kCylinder_D"));
    }

    void shadowKeyOrder()
    {
        DeviceShadowKeys keys;
        const QMetaObject *mo = keys.metaObject();
        const int base = mo->propertyOffset();
        auto nameAt = [&](int i) {
            return QString::fromLatin1(mo->property(base + i).name());
        };
        QCOMPARE(nameAt(0), QStringLiteral("serialNumber"));
        QCOMPARE(nameAt(5), QStringLiteral("resetIndex"));
        QCOMPARE(nameAt(12), QStringLiteral("lastTemperatureReading"));
        QCOMPARE(nameAt(13), QStringLiteral("results"));
        QCOMPARE(nameAt(101), QStringLiteral("screening_mode"));
        QCOMPARE(nameAt(103), QStringLiteral("screening_cfg"));
    }

    void writingAKeyChangesOnlyThatInstance()
    {
        DeviceShadowKeys a;
        DeviceShadowKeys b;
        QVERIFY(a.setProperty("battery", QStringLiteral("x")));
        QVERIFY(!a.setProperty("resetIndex", QStringLiteral("x")));
        QCOMPARE(a.property("battery").toString(), QStringLiteral("x"));
        QCOMPARE(b.property("battery").toString(), QStringLiteral("battery"));
    }
};

QTEST_GUILESS_MAIN(TstSharedVocabulary)
#include "tst_sharedvocabulary.moc"
