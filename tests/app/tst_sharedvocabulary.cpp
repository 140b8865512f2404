/*
 * Pins the names, numbers and order that two shared classes expose through Qt's meta-object
 * system, so that renaming, renumbering or moving an entry fails here. The enumerations are
 * compared row by row with a table of literal keys and values, and a separate count catches
 * additions that the table doesn't know. The shadow keys are read as properties whose initial
 * value is their own name; one test checks their attributes and totals, another their exact
 * sequence. Adding a key therefore means changing the totals and the lists in both of those tests.
 */
#include "ProjectEnums.h"
#include "device/DeviceShadowKeys.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QtTest>

class TstSharedVocabulary : public QObject
{
    Q_OBJECT

private slots:
    // Keys and values are parallel lists: values[i] belongs to keys[i], so both must have the same
    // length in each row.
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
        QTest::newRow("DatabaseStatus") << "DatabaseStatus" << QStringList{"SYNCING", "SYNCED", "DB_ERROR"}
                                        << QList<int>{0, 1, 2};
        QTest::newRow("Model") << "Model" << QStringList{"ZVONE", "ZVONE_PRO_KERATOMETRY", "ZVONE_COMPANION_APP"}
                               << QList<int>{0, 1, 2};
        // Numbering starts at 1 here, so 0 names no mode in this enumeration.
        QTest::newRow("AberrometryMode") << "AberrometryMode" << QStringList{"LOAHOA", "LOA", "HOA"}
                                         << QList<int>{1, 2, 3};
        QTest::newRow("ShadowDBTimeCheck")
            << "ShadowDBTimeCheck" << QStringList{"SHADOW_AHEAD", "SHADOW_EQUAL", "SHADOW_BEHIND"}
            << QList<int>{0, 1, 2};
        // Pages are numbered from 1 as well, from PATIENT_PAGE as 1 to SCREENING_RESULTS_PAGE as
        // 8.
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
        // An unknown name gives -1, which is refused before enumerator() is called. The temporary
        // Latin-1 bytes live until the end of this statement, long enough for the lookup.
        const int idx = mo.indexOfEnumerator(enumName.toLatin1().constData());
        QVERIFY(idx >= 0);
        const QMetaEnum e = mo.enumerator(idx);
        // Comparing the counts first makes an extra enumerator fail and keeps the loop within the
        // keys that exist. Since key(i) follows declaration order, the loop checks the order too.
        QCOMPARE(e.keyCount(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(QString::fromLatin1(e.key(i)), keys[i]);
            QCOMPARE(e.value(i), values[i]);
        }
    }

    void tenEnumerationsAndNothingElse()
    {
        const QMetaObject &mo = ProjectEnums::staticMetaObject;
        // Subtracting the offset leaves out whatever is inherited. The 10 matches the rows of the
        // table above, so a new enumeration needs both a row there and a new total here.
        QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 10);
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 0);
        QCOMPARE(mo.methodCount() - mo.methodOffset(), 0);
    }

    void errorEnumsCrossThreadsAsMetaTypes()
    {
        ProjectEnums enums;
        // isRegistered() only asks and does not register the type itself, so the registration must
        // already have happened by the time the instance above exists. Queued connections copy
        // their arguments through the meta-type.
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
        // Starting at the offset skips objectName, which QObject declares.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            // Read from a fresh instance, before any write, so this is the initial value.
            QCOMPARE(p.read(&keys).toString(), QString::fromLatin1(p.name()));
            // Without a notify signal, a QML binding to a key is not evaluated again when the key
            // is written.
            QVERIFY(!p.hasNotifySignal());
            // Each key is either writable or constant, never both and never neither.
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
        // Looks two keys up by name instead of by index; an unknown name would give an invalid
        // variant and so an empty string.
        QCOMPARE(keys.property("z20").toString(), QStringLiteral("z20"));
        QCOMPARE(keys.property("kCylinder_D").toString(), QStringLiteral("kCylinder_D"));
    }

    // Every key name as the device spells it, in the meta-object's order, and which are writable.
    void shadowKeyOrder()
    {
        const QStringList writableKeys =
            QStringLiteral("serialNumber deviceModel softwareVersion currentState availableMemory battery "
                           "batteryLevel isCharging temperature cpuTemperature devTemperature "
                           "lastTemperatureReading bluetooth bt_status connectedDevName connectedDevMac settings "
                           "language nightmode screenBrightness eye_notation screen_timeout shutdown_time "
                           "usageReminder measurementTips foggingLensSuggestion acquisition_time localTime "
                           "cyl_notation diopter_precision axis_precision keratometricIdx keratometryUnit "
                           "va_notation save_to_disk eraseData factoryReset updateFirmware bt_printerName "
                           "bt_printerMac bt_port screening_mode screening_pop_up screening_cfg")
                .split(QLatin1Char(' '));
        QStringList constantKeys =
            QStringLiteral("resetIndex results patientID leftEye rightEye display resultNumber goodResultNumber "
                           "errorType s c a se dateTime kErrorType k1Mm k2Mm k1Diopter k2Diopter k1Axis k2Axis "
                           "kAvgMm kAvgDiopter kCylinder_D kCylinder_A kPupilSize kPupilSizeMax kPupilSizeMin "
                           "kPupilSizeStd")
                .split(QLatin1Char(' '));
        // Adds the 21 keys z0 to z20, which brings the 29 names above to 50; the ten that follow
        // make 60.
        for (int z = 0; z <= 20; ++z)
            constantKeys << QStringLiteral("z%1").arg(z);
        constantKeys << QStringLiteral("distance spotSize measure_mode isFoggingResult serviceMode autoSendingMode "
                                       "showHelp modelEye updateFolder detailedResults")
                            .split(QLatin1Char(' '));
        QCOMPARE(writableKeys.size(), 44);
        QCOMPARE(constantKeys.size(), 60);

        // The declaration order interleaves the two lists in runs.
        const int fogging = constantKeys.indexOf(QStringLiteral("isFoggingResult"));
        const int btPort = writableKeys.indexOf(QStringLiteral("bt_port"));
        // With isFoggingResult at index 53 and bt_port at 40, the runs are 5 writable, 1 constant,
        // 7 writable, 53 constant (1 to 53), 29 writable (12 to 40), 6 constant and 3 writable,
        // 104 in all. Both searches include the key they look for, hence btPort - 11 as a length.
        const QStringList expected = writableKeys.mid(0, 5) + constantKeys.mid(0, 1) + writableKeys.mid(5, 7) +
                                     constantKeys.mid(1, fogging) + writableKeys.mid(12, btPort - 11) +
                                     constantKeys.mid(fogging + 1) + writableKeys.mid(btPort + 1);
        // mid() shortens a range that runs past the end without complaint, so the total guards the
        // slicing above.
        QCOMPARE(expected.size(), 104);

        DeviceShadowKeys keys;
        const QMetaObject *mo = keys.metaObject();
        QStringList names;
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            names << QString::fromLatin1(p.name());
            // The name just appended is looked up in the writable list, and a failure prints the
            // property concerned.
            QVERIFY2(p.isWritable() == writableKeys.contains(names.last()), p.name());
        }
        QCOMPARE(names, expected);
    }

    void writingAKeyChangesOnlyThatInstance()
    {
        DeviceShadowKeys a;
        DeviceShadowKeys b;
        QVERIFY(a.setProperty("battery", QStringLiteral("x")));
        // setProperty() also returns false for a name that isn't declared, so this line relies on
        // the other tests to show that resetIndex exists.
        QVERIFY(!a.setProperty("resetIndex", QStringLiteral("x")));
        QCOMPARE(a.property("battery").toString(), QStringLiteral("x"));
        // The second object still holds the initial value, so written values are not shared
        // between instances.
        QCOMPARE(b.property("battery").toString(), QStringLiteral("battery"));
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TstSharedVocabulary)
#include "tst_sharedvocabulary.moc"
