#include "DicomTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The three request fixtures through tools/dicom-write, checked with dcmdump and dciodvfy.
class TstDicomTool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_DICOM_UID_ROOT"), QString::fromLatin1(testUidRoot()));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return QStringLiteral("<timeout>");
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dcmdump")).isEmpty(), "dcmdump (dcmtk) missing");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dciodvfy")).isEmpty(),
                 "dciodvfy (dicom3tools) missing");
        const QDir data(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + QStringLiteral("/tests/dicom/data"));
        for (const QString &name : data.entryList({QStringLiteral("*.json")}))
            QVERIFY(QFile::copy(data.filePath(name), dir.filePath(name)));
        QFile pdf(dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(tinyPdf());
        pdf.close();
        QFile jpg(dir.filePath(QStringLiteral("page1.jpg")));
        QVERIFY(jpg.open(QIODevice::WriteOnly));
        jpg.write(tinyJpeg());
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("sopClass");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("comment");
        QTest::newRow("pdf report") << "pdf-report"
                                    << "EncapsulatedPDFStorage"
                                    << "AR"
                                    << "application/pdf"
                                    << "Mode: AR+K; Zernikes: ";
        QTest::newRow("autorefraction") << "ar-only"
                                        << "AutorefractionMeasurementsStorage"
                                        << "AR"
                                        << ""
                                        << "Mode: AR; Zernikes: ";
        QTest::newRow("keratometry") << "k-only"
                                     << "KeratometryMeasurementsStorage"
                                     << "KER"
                                     << ""
                                     << "PupilStats: ";
    }
    void fixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, sopClass);
        QFETCH(QString, modality);
        QFETCH(QString, mime);
        QFETCH(QString, comment);
        const QString out = dir.filePath(fixture + QStringLiteral(".dcm"));
        int code = -1;
        const QString said =
            run(QStringLiteral(DICOM_WRITE), {dir.filePath(fixture + QStringLiteral(".json")), out}, &code);
        QCOMPARE(code, 0);
        QVERIFY2(said.contains(QStringLiteral("DICOM generated successfully: ") + out), qPrintable(said));

        const QString dump = run(QStringLiteral("dcmdump"),
                                 {QStringLiteral("+P"), QStringLiteral("0008,0016"), QStringLiteral("+P"),
                                  QStringLiteral("0008,0060"), QStringLiteral("+P"), QStringLiteral("0042,0012"),
                                  QStringLiteral("+P"), QStringLiteral("0020,4000"), out});
        QVERIFY2(dump.contains(QStringLiteral("=") + sopClass + QLatin1Char(' ')), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("CS [") + modality + QStringLiteral("]")), qPrintable(dump));
        if (!mime.isEmpty())
            QVERIFY2(dump.contains(QStringLiteral("LO [") + mime + QStringLiteral("]")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("LT [") + comment), qPrintable(dump));

        const QString all = run(QStringLiteral("dcmdump"), {QStringLiteral("+L"), out});
        const QRegularExpression uid(QStringLiteral("UI \\[([0-9.]*)\\]"));
        int uids = 0;
        for (auto it = uid.globalMatch(all); it.hasNext(); ++uids) {
            const QString value = it.next().captured(1);
            QVERIFY2(value.size() <= 64, qPrintable(value));
        }
        QVERIFY(uids >= 4);

        const QString verdict = run(QStringLiteral("dciodvfy"), {out});
        for (const QString &line : verdict.split(QLatin1Char('\n')))
            QVERIFY2(!line.startsWith(QLatin1String("Error")), qPrintable(line));
    }

    void failureExitsNonZero()
    {
        QFile bad(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"patient":{"name":"A"}})");
        bad.close();
        int code = 0;
        const QString said =
            run(QStringLiteral(DICOM_WRITE), {bad.fileName(), dir.filePath(QStringLiteral("bad.dcm"))}, &code);
        QCOMPARE(code, 1);
        QVERIFY(said.contains(QStringLiteral("[ERROR] There was an error trying to generate DICOM")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.dcm"))));
    }
};

QTEST_GUILESS_MAIN(TstDicomTool)
#include "tst_dicomtool.moc"
