#include "DicomTestSupport.h"
#include "SiteConfig.h"
#include "reports/DicomWrapperProxy.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The DICOM writer runs from its own module, which holds a copy of the site configuration of its
// own: the files it writes must still take the site's values of the controller's site.ini.
class TstDicomWrapperProxy : public QObject
{
    Q_OBJECT

private slots:
    void writesWithTheSiteFileOfTheController()
    {
        QTemporaryDir settings;
        QVERIFY(settings.isValid());
        const QByteArray root = "2.25.9876543210987654321098";
        QFile site(settings.filePath(QStringLiteral("site.ini")));
        QVERIFY(site.open(QIODevice::WriteOnly));
        site.write("[SITE]\nDICOM_UID_ROOT=" + root + "\n");
        site.close();
        qunsetenv("ZV_DICOM_UID_ROOT");
        SiteConfig::setSettingsDir(settings.path());

        DicomWrapperProxy proxy;
        QSignalSpy created(&proxy, &DicomWrapperProxy::dicomCreated);
        QVariantMap request = baseRequest();
        request.insert(QStringLiteral("rightEye"), QVariantMap{{QStringLiteral("sphere"), -1.0}});
        const QString file = settings.filePath(QStringLiteral("out.dcm"));
        QVERIFY(proxy.generateDicom(file, request));
        QVERIFY(created.count() == 1 || created.wait(10000));
        QCOMPARE(created.at(0).at(0).toBool(), true);

        const auto dicom = loadDicom(file);
        QVERIFY(dicom);
        for (const DcmTagKey &tag : {DCM_StudyInstanceUID, DCM_SeriesInstanceUID, DCM_SOPInstanceUID})
            QVERIFY2(attr(dicom->getDataset(), tag).startsWith(QString::fromLatin1(root + ".")),
                     qPrintable(attr(dicom->getDataset(), tag)));
    }
};

QTEST_GUILESS_MAIN(TstDicomWrapperProxy)
#include "tst_dicomwrapperproxy.moc"
