// The sample request of tools/report-cli end to end: MainController, both eyes' imaging jobs,
// the PDF and its JPG pages, checked through the PDF tools as a reviewer would.
#include "PdfPageProbe.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using pdfprobe::near;
using pdfprobe::pixelAtMm;
using pdfprobe::run;

class TestReportCli : public QObject
{
    Q_OBJECT

    QTemporaryDir out;
    QString pdf;
    QString cliOutput;
    int cliExit = -1;

private slots:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        const QString request = qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/tools/report-cli/sample-request.json";
        QVERIFY(QFile::exists(request));
        cliOutput = run(REPORT_CLI, {request, out.path()}, &cliExit);
        pdf = out.path() + "/report.pdf";
    }

    void runsAndWouldOpenThePdf()
    {
        QCOMPARE(cliExit, 0);
        QVERIFY2(cliOutput.contains("job 1 finished"), qPrintable(cliOutput));
        QVERIFY(cliOutput.contains("would open: " + QUrl::fromLocalFile(pdf).toString()));
        int rc = -1;
        run("qpdf", {"--check", pdf}, &rc);
        QCOMPARE(rc, 0);
        const QString info = run("pdfinfo", {pdf});
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+7\\n")));
        QVERIFY(info.contains("(A4)"));
    }

    void pagesInOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("patient") << 1 << QStringList{"Visual Exam Report", "Ann Example", "STUDY-0042"};
        QTest::newRow("results") << 2
                                 << QStringList{"Screening not pass", "Agrees closely with your current Rx",
                                                "Does not agree closely with your current Rx", "Pupil size"};
        QTest::newRow("simulation") << 3 << QStringList{"Visual acuity simulation", "Snellen \\(feet\\)"};
        QTest::newRow("left wavefront") << 4 << QStringList{"Wavefront maps", "Left eye"};
        QTest::newRow("right wavefront") << 5 << QStringList{"Right eye", "High-order aberrations"};
        QTest::newRow("zernike") << 6 << QStringList{"Zernike coefficients", "RMS: 0\\.88"};
        QTest::newRow("screening") << 7 << QStringList{"Modified Orinda \\(Zenvara One\\)", "Myopia", "-1\\.75 D"};
    }
    void pagesInOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, texts);
        const QString text =
            run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
        QVERIFY2(text.contains(QString("%1/7").arg(page)), qPrintable(text));
        QVERIFY(text.contains("THIS IS NOT A PRESCRIPTION"));
        for (const QString &part : texts)
            QVERIFY2(text.contains(QRegularExpression(part)), qPrintable(part + " in:\n" + text));
    }

    void jpgPages()
    {
        for (int i = 1; i <= 7; ++i) {
            QImageReader reader(QString("%1/page%2.jpg").arg(out.path()).arg(i));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(2479, 3508));
            QCOMPARE(image.dotsPerMeterX(), 11811);
        }
    }

    // Points of the rendered pages away from text: the state colours, and maps and letters that
    // the imaging jobs drew.
    void renderedColours()
    {
        run("pdftoppm", {"-r", "50", "-png", pdf, out.path() + "/page"});
        const QImage results(out.path() + "/page-2.png");
        QVERIFY(!results.isNull());
        QVERIFY(near(pixelAtMm(results, 185, 40), QColor(244, 108, 108)));   // screening band, myopia
        QVERIFY(near(pixelAtMm(results, 33.5, 57), QColor(244, 108, 108)));  // left eye disagrees
        QVERIFY(near(pixelAtMm(results, 121.5, 57), QColor(197, 224, 179))); // right eye agrees
        const QImage maps(out.path() + "/page-4.png");
        QVERIFY(!maps.isNull());
        const QColor centre = pixelAtMm(maps, 115, 110);
        QVERIFY2(!near(centre, Qt::white), qPrintable(centre.name()));
    }
};

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
