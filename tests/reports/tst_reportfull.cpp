// Whole reports with every section, checked through the PDF tools: page order, texts and their
// positions, and state colours sampled from a 50-dpi rendering at points free of text.
#include "PdfPageProbe.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using pdfprobe::near;
using pdfprobe::pixelAtMm;
using pdfprobe::run;

// The seven flags in initTestCase go through this map and then ReportRequest::readSections in
// produce, so their order has to match the one ReportRequestMaps::sections expects.
QVariantMap components(std::initializer_list<bool> checked)
{
    return ReportRequestMaps::sections(checked);
}

// The values stay strings, so signs such as "+1.00" and entries such as "-" reach prescriptionRows
// exactly as written.
QVariantList prescription(std::initializer_list<const char *> values)
{
    QVariantList list;
    for (const char *v : values)
        list << QString::fromUtf8(v);
    return list;
}

// Only the four arguments differ between the eyes; the other fields are shared. Nothing is derived
// here, so the caller keeps se equal to s + c / 2: 1.5 and -0.5 go with 1.25, 1.0 and -0.25 with
// 0.875.
QVariantMap eye(double s, double c, double se, double spotSize)
{
    QVariantMap m{{"serialNumber", "K1001"},
                  {"measureMode", 0},
                  {"kErrorType", 0},
                  {"dateTime", "01/03/2026 10:00"},
                  {"softwareVersion", "8.2.1"},
                  {"s", s},
                  {"c", c},
                  {"a", 90},
                  {"se", se},
                  {"k1Diopter", 43.25},
                  {"k1Mm", 7.80},
                  {"k1Axis", 10},
                  {"k2Diopter", 44.0},
                  {"k2Mm", 7.67},
                  {"k2Axis", 100},
                  {"kAvgDiopter", 43.62},
                  {"kAvgMm", 7.74},
                  {"kCylDiopter", -0.75},
                  {"kCylAxis", 10},
                  {"kPupilSize", 4.1},
                  {"kPupilSizeSTD", 0.2},
                  {"kPupilSizeMax", 4.5},
                  {"kPupilSizeMin", 3.8},
                  {"spotSize", spotSize}};
    // Fills zk0 to zk20, with non-zero values only from 3 to 14. There i % 4 cycles through four
    // values of mixed sign: i = 3 gives 0.05 * 1.5 = 0.075, i = 4 gives -0.075, i = 5 gives -0.025
    // and i = 6 gives 0.025.
    for (int i = 0; i <= 20; ++i)
        m.insert(QString("zk%1").arg(i), i >= 3 && i <= 14 ? 0.05 * ((i % 4) - 1.5) : 0.0);
    return m;
}

// stateColours expects this colour inverted, channel by channel: 255 - 40 = 215, 255 - 90 = 165,
// 255 - 160 = 95. A change here must be carried over to that row.
const QColor LetterColour(40, 90, 160);
const QColor MapColour(200, 120, 30);

// The file name is appended straight to dir, so dir must end with a separator. QVERIFY returns
// from this helper only: a failed save marks the test as failed, but produce carries on.
void writeImages(const QString &dir)
{
    QDir().mkpath(dir);
    QImage letters(300, 300, QImage::Format_RGB32);
    letters.fill(LetterColour);
    QImage map(360, 300, QImage::Format_RGB32);
    map.fill(MapColour);
    for (const char *e : {"OD", "OS"}) {
        for (const char *name : {"LetterConvUncorrected", "LetterConvCurrentGlasses", "LetterConvSubjectiveRefraction",
                                 "LetterConvAutorrefraction"})
            QVERIFY(letters.save(dir + name + e + ".png"));
        for (const char *name : {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"})
            QVERIFY(map.save(dir + name + e + ".png"));
    }
}

// Word boxes of one page in millimetres.
QMultiMap<QString, QRectF> wordBoxes(const QString &pdf, int page)
{
    // The same number for first and last page limits the output to one page, and "-" sends it to
    // standard output.
    const QString bbox =
        run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-bbox", pdf, "-"});
    const QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                  "yMax=\"([\\d.]+)\">([^<]*)</word>");
    // A multimap, because a word may occur several times on a page; value() then returns the box
    // inserted last.
    QMultiMap<QString, QRectF> boxes;
    // pdftotext reports points, 72 to the inch, measured from the top of the page, so y = 72
    // becomes 25.4 mm.
    const double k = 25.4 / 72.0;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                           QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k)));
    }
    return boxes;
}

} // namespace

// initTestCase builds and renders the report once; the test functions only read pdf and rendered,
// so they do not depend on each other's order.
class TestReportFull : public QObject
{
    Q_OBJECT

    TestDataHome home;
    QString out;
    QString pdf;
    // Page n is at index n - 1.
    QList<QImage> rendered;

    // Returns true only if pdfFinished was emitted exactly once with true as its first argument.
    // The images have to be on disk before the report is drawn.
    bool produce(const QVariantMap &componentList, const QString &path)
    {
        ReportDocument doc;
        writeImages(doc.detailedResultsDir);
        t_PdfReport configuration;
        configuration.storeName = "Optics Store";
        // Right eye: hyperopia +1.50 above the built-in guideline's +1.00; left eye passes.
        ReportRequest request;
        request.patient = ReportRequestMaps::patient("Ann Example", "STUDY-7", "15/03/2016", "Female");
        request.patient["uncorrectedVa"] = QVariantMap{{"OD", "0.30"}, {"OS", "0.10"}};
        // The first list is 0.50 D from the sphere of selectedOD (+1.00 against +1.50), the second
        // 2.00 D from that of selectedOS (-1.00 against +1.00). This yields one agreeing and one
        // disagreeing eye on page 2.
        request.patient["currentGlasses"] =
            ReportRequestMaps::prescriptionRows(prescription({"+1.00", "-0.50", "90", "-", "-", "-", "0.10", "0.00"}),
                                                prescription({"-1.00", "-", "-", "-", "-", "-", "0.20", "0.10"}));
        request.selectedOD = eye(1.5, -0.5, 1.25, 4.6);
        request.selectedOS = eye(1.0, -0.25, 0.875, 4.25);
        request.sections = ReportRequest::readSections(componentList);
        request.pdfPath = path;
        doc.setReportData(request, "EN", configuration, true, false);
        // The spy must exist before the call, or the signal would be missed. The direct connection
        // runs the slot inside invokeMethod, so the result can be read on the next line.
        QSignalSpy spy(&doc, &ReportDocument::pdfFinished);
        QMetaObject::invokeMethod(&doc, "doReportPdf", Qt::DirectConnection);
        return spy.size() == 1 && spy.at(0).at(0).toBool();
    }

private slots:
    void initTestCase()
    {
        // Locale, clock and translations are set before produce, since the finished PDF is what
        // the tests compare. If a check in this function fails, Qt Test runs none of the test
        // functions.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        QVERIFY(TranslationFixture::install());
        out = home.path() + "/out";
        QVERIFY(QDir().mkpath(out));
        pdf = out + "/full.pdf";
        QVERIFY(produce(components({1, 1, 1, 1, 1, 1, 1}), pdf));
        const QString review = qEnvironmentVariable("ZV_REPORT_REVIEW_DIR");
        if (!review.isEmpty()) {
            // QFile::copy does not overwrite, so an earlier copy has to go first. The copy is
            // optional and its result does not affect the test.
            QFile::remove(review + "/full.pdf");
            QFile::copy(pdf, review + "/full.pdf");
        }
        run("pdftoppm", {"-r", "50", "-png", pdf, out + "/page"});
        // With fewer than ten pages pdftoppm numbers the files without padding, as page-1.png. A
        // file that is missing gives a null image, which stateColours checks for.
        for (int i = 1; i <= 7; ++i)
            rendered << QImage(QString("%1/page-%2.png").arg(out).arg(i));
    }
    void cleanupTestCase() { Timing::setFixedNow(QDateTime()); }

    // The texts are regular expressions, hence the escaped plus signs and brackets;
    // "Snellen|LogMAR" accepts either word. Several follow from the input: 43.25 from k1Diopter,
    // 4.25 and 4.60 mm from spotSize.
    void pagesInOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("patient") << 1 << QStringList{"Visual Exam Report", "Ann Example"};
        QTest::newRow("results") << 2
                                 << QStringList{"Screening not pass",
                                                "Agrees closely with your current Rx",
                                                "Does not agree closely with your current Rx",
                                                "Keratometry",
                                                "\\+43\\.25 D",
                                                "Pupil size"};
        QTest::newRow("simulation") << 3 << QStringList{"Visual acuity simulation", "Snellen|LogMAR", "N = Near"};
        QTest::newRow("left wavefront") << 4
                                        << QStringList{"Advanced measurement reports", "Wavefront maps", "Left eye"};
        QTest::newRow("right wavefront") << 5 << QStringList{"Right eye", "High-order aberrations"};
        QTest::newRow("zernike") << 6
                                 << QStringList{"Zernike", "RMS:", "left eye = 4.25 mm, right eye = 4.60 mm",
                                                "3rd order"};
        QTest::newRow("screening") << 7
                                   << QStringList{"Screening details", "Orinda \\(Zenvara One\\)", "Hyperopia",
                                                  "1.50 D"};
    }
    void pagesInOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, texts);
        // The newline after the 7 keeps a count such as 70 from matching.
        QVERIFY(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+7\\n")));
        const QString text =
            run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
        QVERIFY2(text.contains(QString("%1/7").arg(page)), qPrintable(text));
        for (const QString &part : texts)
            QVERIFY2(text.contains(QRegularExpression(part)), qPrintable(part + " in:\n" + text));
        if (page == 2) // the simulation left the full results page
            QVERIFY(!text.contains("Visual acuity simulation"));
    }

    void qpdfCheck()
    {
        // Starts at a value that fails the comparison unless run stores an exit code. qpdf returns
        // non-zero for warnings as well as errors, so both fail the test.
        int rc = -1;
        run("qpdf", {"--check", pdf}, &rc);
        QCOMPARE(rc, 0);
    }

    // On the full results page nothing but the footer lies below 259 mm.
    void resultsPageEndsAboveFooter()
    {
        const auto boxes = wordBoxes(pdf, 2);
        // Without this check an empty word list would pass the loop below unnoticed.
        QVERIFY(!boxes.isEmpty());
        // Single words, because the boxes are per word. K1001 and 8.2.1 come from eye(), and 2/7
        // depends on the page count.
        const QStringList footer{"POWERED", "BY",  "THIS", "IS", "NOT",   "A", "PRESCRIPTION", "2/7",
                                 "Zenvara", "One", "Pro",  "SN", "K1001", "v", "8.2.1"};
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
            if (it.value().bottom() > 259)
                QVERIFY2(footer.contains(it.key()), qPrintable(it.key()));
        }
    }

    // The simulation on its own page starts at 38 mm; its legend stays at 263, 267 and 271 mm.
    void simulationPagePositions()
    {
        const auto boxes = wordBoxes(pdf, 3);
        QVERIFY(boxes.contains("Visual"));
        // The tolerance of 1.5 mm is less than half the 4 mm between legend rows, so neighbouring
        // rows cannot be confused. A word not found gives an empty rectangle with top 0, which
        // fails too.
        QVERIFY(qAbs(boxes.value("Visual").top() - 38) < 1.5);
        QVERIFY(boxes.contains("LogMAR"));
        QVERIFY(qAbs(boxes.value("LogMAR").top() - 263) < 1.5);
        QVERIFY(qAbs(boxes.value("Near").top() - 267) < 1.5);
        QVERIFY(qAbs(boxes.value("Far").top() - 271) < 1.5);
    }

    // Positions are in millimetres and must hit a plain area, since a letter under the point would
    // change the sampled colour.
    void stateColours_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("screening band failed") << 2 << 185.0 << 40.0 << QColor(244, 108, 108);
        QTest::newRow("left eye disagrees") << 2 << 33.5 << 57.0 << QColor(244, 108, 108);
        QTest::newRow("right eye agrees") << 2 << 121.5 << 57.0 << QColor(197, 224, 179);
        QTest::newRow("detail band failed") << 7 << 185.0 << 52.0 << QColor(244, 108, 108);
        // Images: the letters inverted, the maps as they are.
        QTest::newRow("simulation image") << 3 << 67.0 << 76.0 << QColor(215, 165, 95);
        QTest::newRow("wavefront map") << 4 << 115.0 << 110.0 << MapColour;
    }
    void stateColours()
    {
        QFETCH(int, page);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QColor, colour);
        // Checked first because at() must not be called beyond the end of the list and a null
        // image has no pixels to sample.
        QVERIFY(page <= rendered.size() && !rendered.at(page - 1).isNull());
        const QColor got = pixelAtMm(rendered.at(page - 1), x, y);
        QVERIFY2(near(got, colour), qPrintable(got.name() + " instead of " + colour.name()));
    }
};

QTEST_MAIN(TestReportFull)
#include "tst_reportfull.moc"
