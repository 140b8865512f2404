/*
 * Produces real reports through ReportDocument and judges the files left on disk, with the
 * pdfinfo, pdftotext, pdfimages and qpdf tools, Qt's image classes and Qt's PDF reader. A test
 * fills a Request and passes it to produce(), which hands the data to a document, runs the job
 * synchronously and returns the flag its finishing signal carries; the test then inspects the PDF,
 * the JPG pages and the document's error text. initTestCase() has to come first, because it fixes
 * the locale and the clock, installs the translations and creates the output folder the tests
 * write below.
 */
#include "PdfPageProbe.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

using pdfprobe::run;

// The refraction values are the same for any serial and mode, so differing page counts in pages()
// come from the sections, the serial's first letter and the mode, not from the numbers.
QVariantMap measurement(const QString &serial, int mode = 0)
{
    return {{"serialNumber", serial},
            {"measureMode", mode},
            {"dateTime", "01/03/2026 10:00:00"},
            {"softwareVersion", "8.2.1"},
            {"s", -1.25},
            {"c", -0.5},
            {"a", 90},
            {"se", -1.5}};
}

// The flags go by position: with the first and fifth set, pages() expects the patient page and a
// wavefront page for each eye. Constant 1 and 0 convert to bool inside the braces; any other
// number would be a narrowing error at compile time.
QVariantMap components(std::initializer_list<bool> checked)
{
    return ReportRequestMaps::sections(checked);
}

// The defaults describe the smallest job, one patient page as PDF without JPG. A test overrides
// just what it is about, but it has to set pdfPath, which has no default.
struct Request
{
    QVariantMap componentList = components({1, 0, 0, 0, 0, 0, 0});
    QVariantMap od = measurement("K1001");
    QVariantMap os = measurement("K1001");
    // Needed for JPG jobs too: when their JPG output fails, the tests look for the PDF at this
    // path.
    QString pdfPath;
    QVariantList jpgPaths;
    bool needPDF = true;
    bool needJPG = false;
};

// Returns true when the document reports success exactly once. False covers a reported failure as
// well as a signal that never came or came twice, so the tests that expect a failure look at the
// error text too.
bool produce(ReportDocument &doc, const Request &r)
{
    ReportRequest request;
    // With the clock fixed at 14/03/2026 this birth date is one day short of the tenth birthday,
    // so the age has to come out as 9. Subtracting the years alone would give 10.
    request.patient = ReportRequestMaps::patient("Ann Example", "STUDY-7", "15/03/2016", "Female");
    request.patient["uncorrectedVa"] = QVariantMap{{"OD", "0.1"}, {"OS", "0.2"}};
    request.patient["additionalComments"] = "Comment text";
    request.selectedOD = r.od;
    request.selectedOS = r.os;
    request.sections = ReportRequest::readSections(r.componentList);
    request.pdfPath = r.pdfPath;
    request.jpgPaths = r.jpgPaths;
    doc.setReportData(request, "EN", t_PdfReport(), r.needPDF, r.needJPG);
    // The spy has to be connected before the job runs, since the signal is emitted during the call
    // below.
    QSignalSpy spy(&doc, &ReportDocument::pdfFinished);
    // A direct call returns when the slot is done, so the result can be read without an event
    // loop. The slot is looked up by name at run time: if the name no longer matched, nothing
    // would run, the spy would stay empty and the result would be false.
    QMetaObject::invokeMethod(&doc, "doReportPdf", Qt::DirectConnection);
    if (spy.size() != 1)
        return false;
    return spy.at(0).at(0).toBool();
}

// Output without a "Pages:" line leaves the capture empty, which converts to 0. An unreadable PDF
// therefore fails the comparison with the expected count, which is at least 1 in these tests.
int pageCount(const QString &pdf)
{
    const QString info = run("pdfinfo", {pdf});
    return QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

    TestDataHome home;
    // Set in initTestCase(). Tests that count files in a folder use one of their own below it, or
    // a pattern that fits their file alone.
    QString out;

private slots:
    void initTestCase()
    {
        // Text formatted through the default locale then doesn't depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The patient page prints this day as the report date and the age is reckoned to it, so
        // expected texts stay valid whenever the tests run.
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        QVERIFY(TranslationFixture::install());
        out = home.path() + "/out";
        QVERIFY(QDir().mkpath(out));
    }

    void pages_data()
    {
        QTest::addColumn<QVariantMap>("componentList");
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<int>("pages");
        QTest::newRow("patient only") << components({1, 0, 0, 0, 0, 0, 0}) << measurement("K1") << measurement("K1")
                                      << 1;
        // One patient page and one page for each eye: 1 + 2 = 3.
        QTest::newRow("patient and two wavefront eyes")
            << components({1, 0, 0, 0, 1, 0, 0}) << measurement("K1") << measurement("K2") << 3;
        // Same sections as the row before. The serial's letter is compared with its case, so both
        // wavefront pages fall away and the patient page remains.
        QTest::newRow("lower-case k") << components({1, 0, 0, 0, 1, 0, 0}) << measurement("k1") << measurement("k2")
                                      << 1;
        // The left eye's mode 2 costs it its wavefront page although its serial would do. The
        // right eye's page is left, and as the first page of the report it carries the title.
        QTest::newRow("left keratometry-only")
            << components({0, 0, 0, 0, 1, 0, 0}) << measurement("K1") << measurement("K2", 2) << 1;
        // patient, results, simulation, one wavefront eye, Zernike, screening
        QTest::newRow("everything") << components({1, 1, 1, 1, 1, 1, 1}) << measurement("K1") << measurement("N2") << 6;
    }
    void pages()
    {
        QFETCH(QVariantMap, componentList);
        QFETCH(QVariantMap, od);
        QFETCH(QVariantMap, os);
        QFETCH(int, pages);
        ReportDocument doc;
        Request r;
        r.componentList = componentList;
        r.od = od;
        r.os = os;
        // The rows share this path, each replacing the file of the one before. It is read after
        // produce() has succeeded, so an older report can't stand in for a failed one.
        r.pdfPath = out + "/pages.pdf";
        QVERIFY(produce(doc, r));
        QCOMPARE(pageCount(r.pdfPath), pages);
        QVERIFY(run("pdfinfo", {r.pdfPath}).contains("(A4)"));
        // The same number for first and last page limits pdftotext to one page, so a text on
        // another page can't satisfy the checks. Page 2 of 3 has to contain "2/3".
        for (int i = 1; i <= pages; ++i) {
            const QString text =
                run("pdftotext", {"-f", QString::number(i), "-l", QString::number(i), "-layout", r.pdfPath, "-"});
            QVERIFY2(text.contains(QString("%1/%2").arg(i).arg(pages)), qPrintable(text));
            QVERIFY(text.contains("THIS IS NOT A PRESCRIPTION"));
            // Compares in both directions: the title must be on the first page and must be absent
            // from the later ones.
            QCOMPARE(text.contains("Visual Exam Report"), i == 1);
        }
        // Starts at a value other than the expected 0, so an exit code that is never filled in
        // counts as a failure.
        int rc = -1;
        run("qpdf", {"--check", r.pdfPath}, &rc);
        QCOMPARE(rc, 0);
    }

    void patientPageText()
    {
        ReportDocument doc;
        Request r;
        r.pdfPath = out + "/patient.pdf";
        QVERIFY(produce(doc, r));
        const QString text = run("pdftotext", {"-layout", r.pdfPath, "-"});
        // These are regular expressions, hence the escaped brackets and dots. The \\s+ bridges the
        // gap of unknown width that the layout mode leaves between a label and its value.
        for (const char *part : {"Ann Example", "STUDY-7", "15/03/2016 \\(age 9\\)", "Female", "Comment text",
                                 "Zenvara One Pro", "SN\\s+K1001", "v 8\\.2\\.1", "Date:\\s+14/03/2026"})
            QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8(part))), part);

        // Positions on the page in mm from the word boxes (points).
        const QString bbox = run("pdftotext", {"-bbox", r.pdfPath, "-"});
        const QRegularExpression word("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                      "yMax=\"([\\d.]+)\">([^<]*)</word>");
        // Keyed by the word itself, so a word that occurs again keeps the last box. The words
        // looked up below contain no blank, since pdftotext gives a separate box to each word.
        QMap<QString, QRectF> boxes;
        for (auto it = word.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            // A point is 1/72 inch: an xMin of 238.1 becomes 238.1 * 25.4 / 72 = 84.0 mm, where
            // the study ID is expected to start.
            const double k = 25.4 / 72.0;
            boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                               QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k)));
        }
        QVERIFY(boxes.contains("1/1"));
        // The tops and bottoms are measured down from the upper edge, so this band lies near the
        // foot of the 297 mm page.
        QVERIFY(boxes["1/1"].top() > 284 && boxes["1/1"].bottom() < 289.5);
        QVERIFY(qAbs(boxes["1/1"].center().x() - 104.3) < 2);
        QVERIFY(boxes.contains("STUDY-7"));
        QVERIFY(qAbs(boxes["STUDY-7"].left() - 84) < 0.5);
        QVERIFY(boxes["STUDY-7"].top() > 55.5 && boxes["STUDY-7"].bottom() < 60.5);
    }

    void jpgOutput_data()
    {
        // One row describes the request (sections, number of paths, whether the PDF is wanted) and
        // what has to be found afterwards: the result, whether the PDF is there, the number of JPG
        // files and the message.
        QTest::addColumn<QVariantMap>("componentList");
        QTest::addColumn<int>("paths"); // -1: two empty texts
        QTest::addColumn<bool>("needPDF");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("pdfRemains");
        QTest::addColumn<int>("jpgs");
        QTest::addColumn<QString>("message");
        const QVariantMap threePages = components({1, 0, 0, 0, 1, 0, 0});
        // Two paths are handed over, but both are empty, and the message has to say that there are
        // none rather than too few.
        QTest::newRow("no paths") << threePages << -1 << true << false << true << 0
                                  << "[PDF] No JPG output paths provided";
        // The shortage is found before any page is written: no JPG may exist, not even the two
        // that had a path. The PDF stays.
        QTest::newRow("not enough paths") << threePages << 2 << true << false << true << 0
                                          << "[PDF] Not enough output paths provided: 2 paths for 3 pages";
        // On success a PDF that was not asked for must not remain at its path. After a failure it
        // does remain, as failedJpgPage() shows.
        QTest::newRow("JPG only") << threePages << 3 << false << true << false << 3 << "";
        QTest::newRow("PDF and JPG") << components({1, 0, 0, 0, 0, 0, 0}) << 1 << true << true << true << 1 << "";
    }
    void jpgOutput()
    {
        QFETCH(QVariantMap, componentList);
        QFETCH(int, paths);
        QFETCH(bool, needPDF);
        QFETCH(bool, ok);
        QFETCH(bool, pdfRemains);
        QFETCH(int, jpgs);
        QFETCH(QString, message);
        // A folder for each row keeps the count of *.jpg below free of another row's pages.
        const QString dir = out + "/" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(dir));
        Request r;
        r.componentList = componentList;
        r.pdfPath = dir + "/report.pdf";
        r.needPDF = needPDF;
        r.needJPG = true;
        if (paths < 0)
            r.jpgPaths = {"", ""};
        // Runs zero times for -1, so the two empty texts stay the whole list.
        for (int i = 1; i <= paths; ++i)
            r.jpgPaths << QString("%1/page%2.jpg").arg(dir).arg(i);
        // Besides silencing the warning, this makes the test fail if the message never appears. A
        // failing row thus has to log its text and keep it in errorText().
        if (!message.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        ReportDocument doc;
        QCOMPARE(produce(doc, r), ok);
        // For the successful rows the message is empty, so this also demands that success leaves
        // no error text.
        QCOMPARE(doc.errorText(), message);
        QCOMPARE(QFile::exists(r.pdfPath), pdfRemains);
        const QStringList written = QDir(dir).entryList({"*.jpg"});
        QCOMPARE(written.size(), jpgs);
        for (const QString &name : written) {
            QImageReader reader(dir + "/" + name);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            // A4 is 595 x 842 pt in the file: 595 * 300 / 72 truncated.
            QCOMPARE(image.size(), QSize(2479, 3508));
            // 300 dots per inch are 300 / 0.0254 = 11811.02 dots per metre, stored as a whole
            // number.
            QCOMPARE(image.dotsPerMeterX(), 11811);
        }
    }

    // The store logo heads every page from one image in the PDF, and the JPG pages show it in
    // its colours on white.
    void storeLogoOnEveryPage()
    {
        const QString dir = out + "/storeLogo";
        QVERIFY(QDir().mkpath(dir));
        Request r;
        r.componentList = components({1, 0, 0, 0, 1, 0, 0});
        r.od = measurement("K1");
        r.os = measurement("K2");
        r.pdfPath = dir + "/report.pdf";
        r.needJPG = true;
        for (int i = 1; i <= 3; ++i)
            r.jpgPaths << QString("%1/page%2.jpg").arg(dir).arg(i);
        ReportDocument doc;
        doc.storeLogoPath = dir + "/storeLogo.png";
        // Twice as wide as high, like the 50 x 25 mm it fills on the page, and without an alpha
        // channel. The colour is far from white and grey, so it is easy to tell in the JPG pages.
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(QColor(220, 20, 40));
        QVERIFY(logo.save(doc.storeLogoPath));
        QVERIFY(produce(doc, r));
        QCOMPARE(pageCount(r.pdfPath), 3);

        // 50 x 25 mm at the writer's 1200 dpi; pdfimages lists page, number, type, width, height,
        // colour, components, bits, encoding, interpolation, object, generation.
        const QString logoSize = QString(" %1 %2 ").arg(qRound(50 * 1200 / 25.4)).arg(qRound(25 * 1200 / 25.4));
        // The size to find is 50 * 1200 / 25.4 = 2362 by 1181 pixels. The blanks around it keep
        // the pair from matching inside longer numbers.
        QSet<QString> objects;
        int drawn = 0;
        for (const QString &line : run("pdfimages", {"-list", r.pdfPath}).split('\n')) {
            const QStringList f = line.simplified().split(' ');
            if (f.size() < 12 || !(' ' + line.simplified() + ' ').contains(logoSize))
                continue;
            // Counts the places where the logo is drawn, while the set collects the object numbers
            // behind them. Three places with one object mean that the pixels are stored once and
            // reused; a copy for each page would give three objects.
            ++drawn;
            objects.insert(f.at(10));
        }
        QCOMPARE(drawn, 3);
        QCOMPARE(objects.size(), 1);

        // The logo's centre at (44 mm, 23 mm); the white margin at (5 mm, 5 mm).
        const auto at = [](double mm) {
            // Millimetres to pixels at 300 dpi, truncated: 44 mm is 519.7 and gives column 519.
            return static_cast<int>(mm * 300 / 25.4);
        };
        for (int i = 1; i <= 3; ++i) {
            const QImage page(QString("%1/page%2.jpg").arg(dir).arg(i));
            QCOMPARE(page.size(), QSize(2479, 3508));
            const QColor centre = page.pixelColor(at(44), at(23));
            // JPG compression shifts colours slightly, so each channel may be off by up to 11. The
            // white margin below is flat and is compared exactly.
            QVERIFY2(qAbs(centre.red() - 220) < 12 && qAbs(centre.green() - 20) < 12 && qAbs(centre.blue() - 40) < 12,
                     qPrintable(centre.name()));
            QCOMPARE(page.pixelColor(at(5), at(5)), QColor(Qt::white));
        }
    }

    // Maps with transparent surroundings (as result imaging writes them) reach the PDF without a
    // soft mask, and the JPG pages show them as before: white around the map, the separator line
    // over the map's top edge whole.
    void transparentMaps()
    {
        const QString dir = out + "/transparentMaps";
        QVERIFY(QDir().mkpath(dir));
        ReportDocument doc;
        // The folder has to exist before the maps are saved, as QImage::save() creates none.
        QVERIFY(QDir().mkpath(doc.detailedResultsDir));
        QImage map(120, 100, QImage::Format_ARGB32);
        map.fill(Qt::transparent);
        {
            // The inner block ends the painter before the map is saved. Scaled to 60 mm high the
            // map is 72 mm wide, so the block's left edge at pixel 30 of 120 lies 18 mm in: 79 +
            // 18 = 97 mm.
            QPainter p(&map);
            p.fillRect(QRect(30, 25, 60, 50), QColor(30, 60, 220));
        }
        for (const char *name : {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"}) {
            QVERIFY(map.save(doc.detailedResultsDir + name + "OS.png"));
            QVERIFY(map.save(doc.detailedResultsDir + name + "OD.png"));
        }
        Request r;
        r.componentList = components({0, 0, 0, 0, 1, 0, 0});
        r.od = measurement("K1");
        r.os = measurement("K2");
        r.pdfPath = dir + "/report.pdf";
        r.needJPG = true;
        // Two paths for two pages: without the patient section, the two eyes' wavefront pages make
        // up the whole report.
        r.jpgPaths = {dir + "/p1.jpg", dir + "/p2.jpg"};
        QVERIFY(produce(doc, r));
        QCOMPARE(pageCount(r.pdfPath), 2);
        // pdfimages lists page, number, type, width, ...: six maps (60 mm high at 1200 dpi), no mask.
        int maps = 0;
        for (const QString &line : run("pdfimages", {"-list", r.pdfPath}).split('\n')) {
            const QStringList f = line.simplified().split(' ');
            // The height column picks the maps out of the other images: 60 * 1200 / 25.4 = 2834.6,
            // cut to 2834.
            if (f.size() < 5 || f.at(4) != QString::number(int(60 * 1200 / 25.4)))
                continue;
            // A soft mask is listed on a line of its own with type "smask". One as high as its map
            // would pass the height filter and fail here.
            QCOMPARE(f.at(2), QString("image"));
            ++maps;
        }
        // Three maps for each of two eyes.
        QCOMPARE(maps, 6);

        // First page: the first row's separator line and map top at 80 mm, the map from 79 to
        // 151 mm across; its blue block from 97 to 133 mm across, 92.5 to 117.5 mm down.
        const QImage page(dir + "/p1.jpg");
        const auto px = [](double mm) {
            return static_cast<int>(mm * 300 / 25.4);
        };
        const int lineInsideMap = px(80) + 1; // below the line's centre, inside the map's rect
        // Three places across the map's width. If the white around the map were painted after the
        // line, it would cover the line's lower half and these pixels would be light.
        for (double x : {85.0, 115.0, 145.0})
            QVERIFY2(qGray(page.pixel(px(x), lineInsideMap)) < 110, qPrintable(QString::number(x)));
        const QColor blue = page.pixelColor(px(115), px(105));
        QVERIFY2(blue.blue() > 190 && blue.red() < 60, qPrintable(blue.name()));
        // Inside the map's rectangle but left of its block, so the map is transparent here. Losing
        // the transparency without a white ground would typically show as black.
        QCOMPARE(page.pixelColor(px(85), px(100)), QColor(Qt::white));
    }

    // The JPG pages are drawn apart from the PDF: each shows what a reader shows of the PDF's page
    // (every section, both eyes' maps and letters, the logos, the checkboxes' hairlines, the page
    // numbers). Both at 50 dpi, every pixel within a shade of grey of the reader's, but for the
    // few on the edges of glyphs and lines.
    void jpgPagesShowThePdfPages()
    {
        const QString dir = out + "/jpgLikePdf";
        QVERIFY(QDir().mkpath(dir));
        ReportDocument doc;
        QVERIFY(QDir().mkpath(doc.detailedResultsDir));
        QImage map(300, 260, QImage::Format_ARGB32);
        map.fill(Qt::transparent);
        {
            QPainter p(&map);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 3));
            p.setBrush(QColor(30, 140, 90));
            p.drawEllipse(QRectF(40, 20, 220, 220));
            p.fillRect(QRect(120, 60, 50, 120), QColor(230, 200, 20));
        }
        QImage letters(200, 200, QImage::Format_Grayscale8);
        letters.fill(40); // inverted on the page: light grey
        {
            QPainter p(&letters);
            p.fillRect(QRect(60, 50, 80, 100), Qt::white);
        }
        // Gives both eyes a full set of pictures, so that a picture drawn in one output and not in
        // the other shows up in the comparison.
        for (const char *eye : {"OS", "OD"}) {
            for (const char *name : {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"})
                QVERIFY(map.save(doc.detailedResultsDir + name + eye + ".png"));
            for (const char *name : {"LetterConvUncorrected", "LetterConvCurrentGlasses", "LetterConvAutorrefraction",
                                     "LetterConvSubjectiveRefraction"})
                QVERIFY(letters.save(doc.detailedResultsDir + name + eye + ".png"));
        }
        doc.storeLogoPath = dir + "/storeLogo.png";
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(QColor(220, 20, 40));
        QVERIFY(logo.save(doc.storeLogoPath));

        Request r;
        r.componentList = components({1, 1, 1, 1, 1, 1, 1});
        r.od = measurement("K1");
        r.os = measurement("K2");
        r.pdfPath = dir + "/report.pdf";
        r.needJPG = true;
        // More paths than pages are allowed, unlike too few. The exact number of pages is left
        // open here and taken from the PDF.
        for (int i = 1; i <= 8; ++i)
            r.jpgPaths << QString("%1/page%2.jpg").arg(dir).arg(i);
        QVERIFY(produce(doc, r));
        const int pages = pageCount(r.pdfPath);
        // The same sections with one wavefront eye make 6 pages in pages(), so fewer would mean
        // that a section is not compared at all.
        QVERIFY(pages >= 6);
        QCOMPARE(doc.writtenJpgs().size(), pages);

        QPdfDocument pdf;
        QCOMPARE(pdf.load(r.pdfPath), QPdfDocument::Error::None);
        for (int i = 1; i <= pages; ++i) {
            const QImage jpgPage(QString("%1/page%2.jpg").arg(dir).arg(i));
            QImage readerPage(jpgPage.size(), QImage::Format_RGB32);
            // The PDF reader renders onto a transparent ground. Without this white the empty parts
            // of the page would not compare as paper.
            readerPage.fill(Qt::white);
            {
                QPainter p(&readerPage);
                // The reader counts pages from 0, the file names from 1.
                p.drawImage(0, 0, pdf.render(i - 1, jpgPage.size()));
            }
            // Shrinking both pages by 8 with smooth scaling averages neighbouring pixels, so small
            // differences in edge smoothing fade while a missing element stays visible. 2479 x
            // 3508 becomes 310 x 439.
            const QSize blocks = jpgPage.size() / 8;
            const auto blocksOf = [&blocks](const QImage &page) {
                // With 32 bits to a pixel the scan lines can be read as QRgb below.
                return page.convertToFormat(QImage::Format_RGB32)
                    .scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            };
            const QImage reader = blocksOf(readerPage);
            const QImage jpg = blocksOf(jpgPage);
            int worst = 0;
            qint64 total = 0;
            for (int y = 0; y < reader.height(); ++y) {
                const QRgb *a = reinterpret_cast<const QRgb *>(reader.constScanLine(y));
                const QRgb *b = reinterpret_cast<const QRgb *>(jpg.constScanLine(y));
                for (int x = 0; x < reader.width(); ++x) {
                    // The largest of the three channel differences counts, so a change of hue
                    // isn't averaged away: (220, 20, 40) against (220, 20, 90) gives 50.
                    const int d = std::max({qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x])),
                                            qAbs(qBlue(a[x]) - qBlue(b[x]))});
                    total += d;
                    worst = std::max(worst, d);
                }
            }
            // About 0.2 to 0.5 and 35 to 50 as drawn: glyph and picture edges, a reader's text a
            // shade heavier. A missing or moved text, line or picture differs by far more.
            const double mean = double(total) / (reader.width() * reader.height());
            // The two limits complement each other: the mean notices a slight change over the
            // whole page, the worst value a strong one in a small spot.
            QVERIFY2(mean < 1.5 && worst < 100,
                     qPrintable(QString("page %1: mean %2, worst %3").arg(i).arg(mean).arg(worst)));
        }
    }

    // One page that cannot be saved fails the whole output and keeps the PDF.
    void failedJpgPage()
    {
        const QString dir = out + "/failedPage";
        QVERIFY(QDir().mkpath(dir));
        Request r;
        r.componentList = components({1, 0, 0, 0, 1, 0, 0});
        r.pdfPath = dir + "/report.pdf";
        r.needPDF = false;
        r.needJPG = true;
        // The folder "missing" is never created, so the second page can't be written. The first
        // and the third have to be written all the same, which gives "2 of 3".
        r.jpgPaths = {dir + "/p1.jpg", dir + "/missing/p2.jpg", dir + "/p3.jpg"};
        const QRegularExpression said("^\\[PDF\\] JPG pages saved: 2 of 3; not saved: page 2 \\(.+\\)$");
        QTest::ignoreMessage(QtWarningMsg, said);
        ReportDocument doc;
        QVERIFY(!produce(doc, r));
        // The PDF was not asked for, yet it has to be there, as the JPG pages are incomplete.
        QVERIFY(QFile::exists(r.pdfPath));
        // Which pages are on disk, which one is not, and why.
        QVERIFY2(said.match(doc.errorText()).hasMatch(), qPrintable(doc.errorText()));
    }

    void missingFolder()
    {
        ReportDocument doc;
        Request r;
        // Nothing creates these folders, and the document must not do so either; it has to report
        // the failure.
        r.pdfPath = out + "/no/such/folder/report.pdf";
        QVERIFY(!produce(doc, r));
        QVERIFY(!QFile::exists(r.pdfPath));
        QVERIFY(doc.errorText().startsWith("[PDF] Cannot create the PDF file"));
    }

    // A writer that fails half-way leaves the earlier PDF as it was and reports the failure.
    void failingWriteKeepsOldPdf()
    {
        const QString path = out + "/old.pdf";
        const QByteArray old = "%PDF-1.4 old report\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed, and so flushed, at the end of this block, before the report is
            // written to the same path.
            f.write(old);
        }
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored,
        // it lets the write fail with an error that the document can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = previous;
        // Lowers the soft limit and leaves the hard one alone, because an unprivileged process may
        // raise the soft limit again up to the hard one.
        tiny.rlim_cur = 8 * 1024; // smaller than any report with its fonts
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        ReportDocument doc;
        Request r;
        r.pdfPath = path;
        // The result is kept and not checked yet. A failing QVERIFY returns from the function at
        // once and would leave the limit and the ignored signal in force for whatever runs later.
        const bool ok = produce(doc, r);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QVERIFY(!doc.errorText().isEmpty());
        // The pattern also finds names that go on after "old.pdf", so exactly one hit means that
        // the old report is alone.
        QCOMPARE(QDir(out).entryList({"old.pdf*"}).size(), 1); // no temporary file left
    }
};

// Creates the application object that fonts and painting need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
