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

        qputenv("ZV_DICOM_UID_ROOT", "9.8.7");
        QCOMPARE(SiteConfig::value(SiteConfig::DicomUidRoot), QStringLiteral("9.8.7"));
        qunsetenv("ZV_DICOM_UID_ROOT");
        QCOMPARE(SiteConfig::value(SiteConfig::DicomUidRoot), QStringLiteral("1.2.3"));
        QCOMPARE(SiteConfig::siteFilePath(), dir.filePath(QStringLiteral("site.ini")));
    }
};

QTEST_GUILESS_MAIN(TstSiteConfig)
#include "tst_siteconfig.moc"
