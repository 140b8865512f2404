/*
 * Checks where a setting's value comes from: a ZV_ variable in the environment wins over the
 * [SITE] section of site.ini, which wins over the built-in defaults. Both tests point SiteConfig
 * at a fresh temporary directory, read the defaults, then write site.ini and call reload() to
 * bring the file in. SiteConfig and the environment are shared by the whole process, so the tests
 * remove the variables they set. The second test also follows the list of secrets still on
 * development defaults, and the warning built from it, from five names down to none.
 */
#include "SiteConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstSiteConfig : public QObject
{
    Q_OBJECT

private slots:
    void precedence()
    {
        QTemporaryDir dir;
        // The directory is still empty here, so there is no site.ini yet to cover the defaults.
        SiteConfig::setSettingsDir(dir.path());
        // Shipped defaults fill the keys,
        QVERIFY(!SiteConfig::value(SiteConfig::DicomUidRoot).isEmpty());
        QVERIFY(!SiteConfig::value(SiteConfig::FieldCipherPassphrase).isEmpty());
        // but the cloud account, which is the installation's own.
        QVERIFY(SiteConfig::value(SiteConfig::CloudUser).isEmpty());
        QVERIFY(SiteConfig::value(SiteConfig::CloudPassword).isEmpty());

        QFile f(dir.filePath(QStringLiteral("site.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SITE]\nCLOUD_BASE_URL=http://127.0.0.1:9/\nDICOM_UID_ROOT=1.2.3\n");
        f.close();
        SiteConfig::reload();
        QCOMPARE(SiteConfig::value(SiteConfig::CloudBaseUrl), QStringLiteral("http://127.0.0.1:9/"));

        // Needs no reload(): the variable is looked up when the value is read. 9.8.7 covers the
        // file's 1.2.3, which shows again as soon as the variable is gone.
        qputenv("ZV_DICOM_UID_ROOT", "9.8.7");
        QCOMPARE(SiteConfig::value(SiteConfig::DicomUidRoot), QStringLiteral("9.8.7"));
        qunsetenv("ZV_DICOM_UID_ROOT");
        QCOMPARE(SiteConfig::value(SiteConfig::DicomUidRoot), QStringLiteral("1.2.3"));
        QCOMPARE(SiteConfig::siteFilePath(), dir.filePath(QStringLiteral("site.ini")));
    }

    // The secrets the development defaults serve are named at start, by key alone.
    void developmentDefaultsNamed()
    {
        // The order counts, because the list comparison below and the warning text both expect the
        // names in this sequence.
        const QStringList all{"FIELD_CIPHER_PASSPHRASE", "SUPPORT_FILE_PASSPHRASE", "RECOVERY_SALT", "PAIRING_KEY",
                              "DICOM_UID_ROOT"};
        // A variable inherited from the calling shell would take its key off the list.
        for (const QString &k : all)
            qunsetenv(("ZV_" + k).toLatin1().constData());
        QTemporaryDir dir;
        SiteConfig::setSettingsDir(dir.path());
        QCOMPARE(SiteConfig::secretsFromDevelopmentDefaults(), all);
        // Has to be registered before the call that warns. The test also fails if the announced
        // message never comes.
        QTest::ignoreMessage(QtWarningMsg, "[SiteConfig] development defaults in use for FIELD_CIPHER_PASSPHRASE, "
                                           "SUPPORT_FILE_PASSPHRASE, RECOVERY_SALT, PAIRING_KEY, DICOM_UID_ROOT - an "
                                           "installation sets its own values in site.ini before any patient data "
                                           "exists");
        SiteConfig::warnAboutDevelopmentDefaults();

        // Set by site.ini (even to the default's own value) or the environment: not named.
        QFile f(dir.filePath(QStringLiteral("site.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CLOUD_USER is not one of the five, so it changes nothing in the list. The file takes off
        // two names and the environment one, which leaves two.
        f.write("[SITE]\nDICOM_UID_ROOT=1.2.3\nRECOVERY_SALT=ZVDEV-RECOVER-KEY\nCLOUD_USER=u\n");
        f.close();
        SiteConfig::reload();
        qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF");
        QCOMPARE(SiteConfig::secretsFromDevelopmentDefaults(),
                 (QStringList{"FIELD_CIPHER_PASSPHRASE", "SUPPORT_FILE_PASSPHRASE"}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[SiteConfig\\] development defaults in use for "
                                                              "FIELD_CIPHER_PASSPHRASE, SUPPORT_FILE_PASSPHRASE - "));
        SiteConfig::warnAboutDevelopmentDefaults();

        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Test-Only.Passphrase1");
        qputenv("ZV_SUPPORT_FILE_PASSPHRASE", "1234ABCDEFabcdefghij");
        QVERIFY(SiteConfig::secretsFromDevelopmentDefaults().isEmpty());
        // From here to the end of this test function each warning is a failure, so this can only
        // follow the two warnings expected above.
        QTest::failOnWarning(QRegularExpression(".*"));
        SiteConfig::warnAboutDevelopmentDefaults(); // nothing to say
        for (const QString &k : all)
            qunsetenv(("ZV_" + k).toLatin1().constData());
    }
};

QTEST_GUILESS_MAIN(TstSiteConfig)
#include "tst_siteconfig.moc"
