#include "DicomInput.h"
#include "DicomTestSupport.h"

#include <QDate>
#include <QtTest>

class TstDicomInput : public QObject
{
    Q_OBJECT

private slots:
    void emptyMapDefaults()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const DicomInput in = convertInputMap({});
        QVERIFY(in.patient.name.empty() && in.patient.id.empty() && in.entity.name.empty());
        QVERIFY(in.device.serialNumber.empty() && in.device.model.empty());
        QCOMPARE(in.device.manufacturer, std::string("Zenvara"));
        QCOMPARE(in.device.softwareVersion, std::string("1.0.0"));
        QCOMPARE(in.globalLaterality, std::string("OS/OD"));
        QCOMPARE(in.pupilDistance, 0.0);
        QCOMPARE(in.binocularVA.distanceType, std::string("F"));
        QVERIFY(in.attachments.empty() && in.droppedAttachments.empty());
        for (const DicomEyeData *eye : {&in.rightEye, &in.leftEye}) {
            QVERIFY(!eye->supplied);
            QCOMPARE(QString::fromStdString(eye->date), today);
            QCOMPARE(eye->time.size(), std::size_t(6));
            QCOMPARE(eye->refraction.vertexDistance, 12.0);
            QCOMPARE(eye->refraction.sphere, 0.0);
            QCOMPARE(eye->keratometry.kavgDiopter, 0.0);
            QCOMPARE(eye->visualAcuity.distanceType, std::string("F"));
            QCOMPARE(eye->vaModifier, std::string("SC"));
            QCOMPARE(eye->deviceMode, std::string("AR"));
        }
        QCOMPARE(in.rightEye.laterality, std::string("OD"));
        QCOMPARE(in.leftEye.laterality, std::string("OS"));
    }

    void deviceMode_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("K serial") << "K123" << QVariant() << "AR+K";
        QTest::newRow("N serial") << "N123" << QVariant() << "AR";
        QTest::newRow("K later") << "XK12" << QVariant() << "AR";
        QTest::newRow("empty") << "" << QVariant() << "AR";
        QTest::newRow("mode given wins") << "K123" << QVariant(QStringLiteral("K")) << "K";
        QTest::newRow("empty mode kept") << "K123" << QVariant(QString()) << "";
    }
    void deviceMode()
    {
        QFETCH(QString, serial);
        QFETCH(QVariant, mode);
        QFETCH(QString, expected);
        QVariantMap eye{{QStringLiteral("sphere"), 1.0}};
        if (mode.isValid())
            eye.insert(QStringLiteral("mode"), mode);
        const DicomInput in =
            convertInputMap({{QStringLiteral("device"), QVariantMap{{QStringLiteral("serialNumber"), serial}}},
                             {QStringLiteral("rightEye"), eye}});
        QCOMPARE(QString::fromStdString(in.rightEye.deviceMode), expected);
        QVERIFY(in.rightEye.supplied);
        QVERIFY(!in.leftEye.supplied);
    }

    void valuesAndConversions()
    {
        const DicomInput in = convertInputMap({
            {QStringLiteral("leftEye"), QVariantMap{{QStringLiteral("date"), QString()},
                                                    {QStringLiteral("sphere"), QStringLiteral("-2.25")},
                                                    {QStringLiteral("cylinder"), QStringLiteral("abc")},
                                                    {QStringLiteral("vertexDistance"), QVariant()},
                                                    {QStringLiteral("ak"), 175},
                                                    {QStringLiteral("spotSize"), 4.0}}},
            {QStringLiteral("pupilDistance"), 62.5},
            {QStringLiteral("globalLaterality"), QStringLiteral("OS")},
        });
        QVERIFY(in.leftEye.date.empty()); // present but empty: kept, not defaulted
        QCOMPARE(in.leftEye.refraction.sphere, -2.25);
        QCOMPARE(in.leftEye.refraction.cylinder, 0.0);
        QCOMPARE(in.leftEye.refraction.vertexDistance, 0.0); // null converts, no default
        QCOMPARE(in.leftEye.keratometry.ak, 175);
        QCOMPARE(in.pupilDistance, 62.5);
        QCOMPARE(in.globalLaterality, std::string("OS"));
    }

    void attachmentSizeLimit()
    {
        const QByteArray exact(10485760, 'x');
        const QByteArray over(10485761, 'x');
        QTest::ignoreMessage(QtWarningMsg, "  -> SKIPPED attachment (too large): \"big.pdf\"");
        const DicomInput in =
            convertInputMap({{QStringLiteral("attachments"),
                              QVariantList{QVariantMap{{QStringLiteral("buffer"), exact},
                                                       {QStringLiteral("filename"), QStringLiteral("exact.jpg")},
                                                       {QStringLiteral("mimeType"), QStringLiteral("image/jpeg")}},
                                           QVariantMap{{QStringLiteral("buffer"), over},
                                                       {QStringLiteral("filename"), QStringLiteral("big.pdf")},
                                                       {QStringLiteral("mimeType"), QStringLiteral("application/pdf")}},
                                           QVariantMap{{QStringLiteral("buffer"), QByteArray("abc")},
                                                       {QStringLiteral("filename"), QStringLiteral("later.txt")}}}}});
        QCOMPARE(in.attachments.size(), std::size_t(2));
        QCOMPARE(in.attachments[0].buffer.size(), qsizetype(10485760));
        QCOMPARE(in.attachments[0].maxSize, uint64_t(10485760));
        QCOMPARE(in.attachments[1].filename, std::string("later.txt"));
        QCOMPARE(in.droppedAttachments.size(), std::size_t(1));
        QCOMPARE(in.droppedAttachments[0].mimeType, std::string("application/pdf"));
        QVERIFY(in.droppedAttachments[0].buffer.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstDicomInput)
#include "tst_dicominput.moc"
