#include "AppSettings.h"
#include "FileSizeLimit.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TstAppSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    void writeRaw(const QString &group, const QString &key, const QVariant &value)
    {
        QSettings ini(path(), QSettings::IniFormat);
        ini.beginGroup(group);
        ini.setValue(key, value);
        ini.endGroup();
        ini.sync();
    }

private slots:
    void init() { QFile::remove(path()); }

    void firstRunDefaults_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("en_US") << "en_US"
                               << "EN";
        QTest::newRow("da_DK kept as DA") << "da_DK"
                                          << "DA";
        QTest::newRow("nb_NO kept as NB") << "nb_NO"
                                          << "NB";
    }

    void firstRunDefaults()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        AppSettings s;
        s.applyDefaults(locale);
        QVERIFY(s.save(path()));

        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.language, language);
        QCOMPARE(r.display.diopterPrecision, 0);
        QCOMPARE(r.display.axisPrecision, 1);
        QCOMPARE(r.display.keratometryIndex, 3);
        QCOMPARE(r.display.matchCurrentDevice, 0);
        QCOMPARE(r.pdf.visualExamHandle1, 1.0);
        QCOMPARE(r.pdf.visualExamHandle2, 1.0);
        QCOMPARE(r.languageVersion, QStringLiteral("0.0"));
        for (int f : r.languageValidation)
            QCOMPARE(f, 0);
        QCOMPARE(r.screeningMode, false);

        QSettings ini(path(), QSettings::IniFormat);
        for (const char *key : {"DISPLAY_CONFIGURATION/KERATOMETRIC_INDEX", "PDF_REPORT/CUSTOM_MESSAGE_CHECK",
                                "GENERAL_CONFIGURATION/DATA_PROTECTION_POLICY", "LANGUAGE_VALIDATION/DK",
                                "LANGUAGE_VALIDATION/languageVersion", "SCREENING/SCREENING_POP_UP"})
            QVERIFY2(ini.contains(QLatin1String(key)), key);
    }

    void roundTrip()
    {
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        s.display = {2, 0, 1, 1, 1, 4, 1, 3};
        s.pdf = {QStringLiteral("Optica Sur"),
                 QStringLiteral("Calle 1, Málaga"),
                 QStringLiteral("/tmp/logo.png"),
                 2.5,
                 7.25,
                 QStringLiteral("Gracias"),
                 1};
        s.language = QStringLiteral("ES");
        s.dataUsagePolicy = 1;
        s.languageValidation[16] = 1;
        s.languageVersion = QStringLiteral("1.7");
        s.screeningMode = true;
        QVERIFY(s.save(path()));

        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.unitDisplayJson(), s.unitDisplayJson());
        QCOMPARE(r.pdfConfigJson(), s.pdfConfigJson());
        QCOMPARE(r.language, s.language);
        QCOMPARE(r.dataUsagePolicy, 1);
        QCOMPARE(r.languageValidationJson(), s.languageValidationJson());
        QCOMPARE(r.languageVersion, s.languageVersion);
        QCOMPARE(r.screeningJson(), s.screeningJson());
    }

    void readConversions()
    {
        writeRaw(QStringLiteral("DISPLAY_CONFIGURATION"), QStringLiteral("KERATOMETRIC_INDEX"), QStringLiteral("3.9"));
        writeRaw(QStringLiteral("DISPLAY_CONFIGURATION"), QStringLiteral("MATCH_CURRENT_DEVICE"), 5);
        writeRaw(QStringLiteral("DISPLAY_CONFIGURATION"), QStringLiteral("DIOPTER_PRECISION"), QStringLiteral("abc"));
        writeRaw(QStringLiteral("SCREENING"), QStringLiteral("SCREENING_MODE"), QStringLiteral("FALSE"));
        writeRaw(QStringLiteral("SCREENING"), QStringLiteral("SCREENING_POP_UP"), QStringLiteral("yes"));
        writeRaw(QStringLiteral("LANGUAGE_VALIDATION"), QStringLiteral("FR"), 2);

        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.display.keratometryIndex, 3);
        QCOMPARE(r.display.matchCurrentDevice, 1);
        QCOMPARE(r.display.diopterPrecision, 0); // present but not a number
        QCOMPARE(r.display.axisPrecision, 1);    // missing: read default
        QCOMPARE(r.screeningMode, false);
        QCOMPARE(r.screeningPopUp, true);
        QCOMPARE(r.language, QString());
        QCOMPARE(r.languageVersion, QStringLiteral("0.0"));
        QCOMPARE(r.languageValidationJson().value(QStringLiteral("FR")).toBool(), true);

        QVERIFY(r.save(path()));
        QSettings ini(path(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/MATCH_CURRENT_DEVICE")).toInt(), 1);
    }

    void missingKeratometricIndexReadsZero()
    {
        writeRaw(QStringLiteral("GENERAL_CONFIGURATION"), QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.display.keratometryIndex, 0);
    }

    // A stored index that is no number or beyond an int (found by fuzz_settings_ini) reads as 0.
    void keratometricIndexOutOfRange_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("1e99") << QByteArray("1e99") << 0;
        QTest::newRow("nan") << QByteArray("nan") << 0;
        QTest::newRow("-inf") << QByteArray("-inf") << 0;
        QTest::newRow("just beyond int") << QByteArray("2147483648") << 0;
        QTest::newRow("int's largest") << QByteArray("2147483647.5") << 2147483647;
        QTest::newRow("negative fraction") << QByteArray("-2.5") << -2;
    }
    void keratometricIndexOutOfRange()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, index);
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DISPLAY_CONFIGURATION]\nKERATOMETRIC_INDEX=" + stored + "\nAXIS_PRECISION=2\n");
        f.close();
        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.display.keratometryIndex, index);
        QCOMPARE(r.display.axisPrecision, 2);
    }

    void missingFileIsReported()
    {
        AppSettings r;
        QVERIFY(!r.load(path()));
        QVERIFY(!r.save(dir.filePath(QStringLiteral("no/such/folder/settings.ini"))));
    }

    // An empty file (left by an earlier version stopped while creating it) holds no settings:
    // it reads as missing, so the defaults are written again, and a save fills it.
    void emptyFileReadsAsMissing()
    {
        QFile empty(path());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        AppSettings r;
        QVERIFY(!r.load(path()));
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        s.pdf.storeName = QStringLiteral("Optica");
        QVERIFY(s.save(path()));
        QVERIFY(r.load(path()));
        QCOMPARE(r.pdf.storeName, QStringLiteral("Optica"));
    }

    // A file that exists but takes no write (here a folder in its place) is a failed save.
    void unwritableFileIsReported()
    {
        const QString blocked = dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(blocked));
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        QVERIFY(!s.save(blocked));
    }

    // A disk that fills part way through a save leaves the earlier file as it was and reports
    // the failure; QSettings alone would put the cut-short file in its place.
    void cutShortSaveKeepsEarlierFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("first lines") << 100;
        QTest::newRow("inside the last line") << -1; // the new file's size less 8 bytes
    }
    void cutShortSaveKeepsEarlierFile()
    {
        QFETCH(int, limit);
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        QVERIFY(s.save(path()));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        s.pdf.storeName = QStringLiteral("Optica Central");
        s.pdf.customMessage = QStringLiteral("Thank you");
        if (limit < 0) {
            QTemporaryDir other;
            const QString probe = other.filePath(QStringLiteral("settings.ini"));
            QVERIFY(s.save(probe));
            limit = int(QFileInfo(probe).size()) - 8;
            QVERIFY(limit > before.size()); // cut after the earlier file's length
        }
        {
            FileSizeLimit lowered{rlim_t(limit)};
            QVERIFY(lowered.isValid());
            QVERIFY(!s.save(path()));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
        QVERIFY(s.save(path()));
        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.pdf.storeName, QStringLiteral("Optica Central"));
    }

    // Keys of the file that are none of the application's stay; a staging file left by an end
    // during an earlier save is not read into the new one.
    void saveKeepsOtherKeysAndIgnoresStaging()
    {
        writeRaw(QStringLiteral("OTHER"), QStringLiteral("KEPT"), QStringLiteral("yes"));
        {
            QSettings leftover(path() + QStringLiteral(".saving"), QSettings::IniFormat);
            leftover.setValue(QStringLiteral("PDF_REPORT/STORE_NAME"), QStringLiteral("stale"));
            leftover.setValue(QStringLiteral("STALE/KEY"), 1);
        }
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        s.pdf.storeAddress = QStringLiteral("Main St, 5");
        QVERIFY(s.save(path()));
        QSettings ini(path(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("OTHER/KEPT")).toString(), QStringLiteral("yes"));
        QVERIFY(!ini.contains(QStringLiteral("STALE/KEY")));
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/STORE_NAME")).toString(), QString());
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/STORE_ADDRESS")).toString(), QStringLiteral("Main St, 5"));
        QVERIFY(!QFile::exists(path() + QStringLiteral(".saving")));
    }

    void languageOptions()
    {
        // Without validation flags only English, the texts' own language, counts as validated.
        QVariantList empty = AppSettings::buildLanguageOptions({});
        QCOMPARE(empty.size(), 17);
        for (int i = 0; i < empty.size(); ++i)
            QCOMPARE(empty[i].toMap().value(QStringLiteral("valid")).toBool(), i == 0);
        // Each language by its own name.
        QCOMPARE(empty[0].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("English"));
        QCOMPARE(empty[9].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("中文 (简体)"));
        QCOMPARE(empty[16].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("Dansk"));

        const QVariantList some = AppSettings::buildLanguageOptions(QJsonObject{{QStringLiteral("EN"), false},
                                                                                {QStringLiteral("ES"), true},
                                                                                {QStringLiteral("FR"), 1},
                                                                                {QStringLiteral("DK"), false}});
        QCOMPARE(some[0].toMap().value(QStringLiteral("valid")).toBool(),
                 true); // a flag cannot make English machine-made
        QCOMPARE(some[1].toMap().value(QStringLiteral("valid")).toBool(), true);
        QCOMPARE(some[3].toMap().value(QStringLiteral("valid")).toBool(), false); // a number is not a boolean
        QCOMPARE(some[16].toMap().value(QStringLiteral("valid")).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TstAppSettings)
#include "tst_appsettings.moc"
