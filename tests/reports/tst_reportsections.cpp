// The results-page and advanced-page sections on a recording page: texts, fills, images and
// their positions in mm.
#include "RecordingPaintDevice.h"
#include "ReportDocument.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

using Rec = RecordingPaintDevice;

// Positions are asserted in millimetres through this wrapper. Tolerances such as 0.05 are
// therefore millimetres where a value passes through mm(), but device units where it does not, as
// with the 5 in rowValues() or the 2 in refractionComparison().
double mm(qreal units)
{
    return Rec::toMm(units);
}

// The order of the eight strings matters: sphere, cylinder, axis, spherical equivalent, addition,
// prism, near acuity, far acuity. The refraction rows read the first six, the acuity simulation
// the last two.
QVariantList prescription(std::initializer_list<const char *> values)
{
    QVariantList list;
    for (const char *v : values)
        list << QString::fromUtf8(v);
    return list;
}

// A prescription with nothing entered. The length of 8 matches the slots filled by prescription(),
// so index-based reading finds a dash in each of them.
QVariantList dashes()
{
    return QVariantList(8, QStringLiteral("-"));
}

// The texts on the label's baseline right of it, left to right.
QStringList rowValues(const Rec &page, const QString &label)
{
    // The first text equal to the label wins, in painting order. The pointer goes into page.texts,
    // which is const here and so cannot move while it is used.
    const Rec::Text *found = nullptr;
    for (const auto &t : page.texts) {
        if (t.text == label) {
            found = &t;
            break;
        }
    }
    // A label that was not drawn gives a marker instead of an empty list, so the failing
    // comparison names the label that is missing.
    if (!found)
        return {QStringLiteral("<no label %1>").arg(label)};
    // Everything to the right on the same baseline counts, whatever box it belongs to, so the
    // callers draw a single box on the page. The + 1 leaves out the label itself, and the 5 units
    // absorb small baseline differences.
    QList<Rec::Text> row;
    for (const auto &t : page.texts) {
        if (qAbs(t.baseline.y() - found->baseline.y()) < 5 && t.baseline.x() > found->baseline.x() + 1)
            row << t;
    }
    // Texts are recorded in the order they were painted, which need not be left to right, while
    // the expected lists are written in column order.
    std::sort(row.begin(), row.end(),
              [](const Rec::Text &a, const Rec::Text &b) { return a.baseline.x() < b.baseline.x(); });
    QStringList values;
    for (const auto &t : row)
        values << t.text;
    return values;
}

// A sentence that was wrapped or split by a change of font is recorded as several items. Joining
// them with spaces lets a test search for the whole sentence.
QString joined(const Rec &page)
{
    QStringList parts;
    for (const auto &t : page.texts)
        parts << t.text;
    return parts.join(' ');
}

// Compares whole items: "K1" does not count "Axis (K1)", and a text wrapped into two items counts
// as zero. Use joined() for texts that may wrap.
int count(const Rec &page, const QString &text)
{
    return int(
        std::count_if(page.texts.cbegin(), page.texts.cend(), [&](const Rec::Text &t) { return t.text == text; }));
}

// Deg and Ord hold the same character, U+00B0, so the two names do not make different
// expectations.
const QString Deg = QString(QChar(0x00B0));
const QString Ord = QString(QChar(0x00B0));
const QString Delta = QString(QChar(0x0394));

QVariantMap keratometry()
{
    return {{"serialNumber", "K1"}, {"measureMode", 0},      {"kErrorType", 0},   {"k1Diopter", 43.25},
            {"k1Mm", 7.8},          {"k1Axis", 10},          {"k2Diopter", 44.5}, {"k2Mm", 7.58},
            {"k2Axis", 100},        {"kAvgDiopter", 43.875}, {"kAvgMm", 7.69},    {"kCylDiopter", 1.25},
            {"kCylAxis", 10}};
}

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name ending in
// _data. A test fills a fresh ReportDocument, paints one section on a recording page and then
// compares what was recorded. The image folder is shared by all tests and not emptied between
// them, so a test writes the files it depends on itself.
class TestReportSections : public QObject
{
    Q_OBJECT

    TestDataHome home;

    // Call this before setting anything else: it overwrites the texts and both prescriptions. The
    // folder ends in a slash because the tests append file names to it directly.
    void prepare(ReportDocument &doc)
    {
        doc.detailedResultsTexts = TranslationFixture::detailedResultsEnglish();
        doc.screeningTexts = TranslationFixture::screeningEnglish();
        doc.detailedResultsDir = home.path() + "/images/";
        doc.currentGlassesOD = dashes();
        doc.currentGlassesOS = dashes();
    }

private slots:
    void initTestCase()
    {
        // This locale writes a decimal comma, while the expected strings have a point. Drawing
        // code that formatted numbers through the default locale would print "+43,25 D" and fail
        // the rows below.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // "." whatever the language
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        QVERIFY(QDir().mkpath(home.path() + "/images"));
    }
    void cleanupTestCase() { Timing::setFixedNow(QDateTime()); }

    // ---- exam results box ---------------------------------------------------------------

    void keratometryBox_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("values");
        const QVariantMap k = keratometry();
        QVariantMap error = k;
        // Any of the keratometry values checked with this map must turn into dashes although the
        // numbers are still present in it.
        error["kErrorType"] = 3;
        QVariantMap arMode = k;
        // Across the tests, mode 0 shows both kinds of reading, mode 1 blanks the keratometry
        // values, and mode 2 blanks sphere, cylinder and spherical equivalent.
        arMode["measureMode"] = 1;
        QVariantMap noCyl = k;
        // A cylinder of zero is a valid value and prints as 0.00 D, but an axis has no meaning
        // without a cylinder, so the axis of 10 still in the map must give a dash.
        noCyl["kCylDiopter"] = 0.0;
        QVariantMap noAxis = k;
        // The key is removed rather than set to 0, since a missing axis must show a dash and not 0
        // degrees.
        noAxis.remove("k1Axis");
        QVariantMap negativeCyl = k;
        negativeCyl["kCylDiopter"] = -1.25;
        QVariantMap otherModel = k; // keratometry comes from the "K" serials alone
        otherModel["serialNumber"] = "ZV1-SIM-0810";
        // Curvatures and their means carry a plus sign, the corneal cylinder does not. The mean of
        // 43.875 also checks rounding to two decimals, +43.88.
        QTest::newRow("K1 signed") << k << "K1" << QStringList{"+43.25 D", "+7.80 mm"};
        QTest::newRow("K axis degree sign") << k << "Axis (K2)" << QStringList{"100" + Deg};
        QTest::newRow("mean K") << k << "K mean" << QStringList{"+43.88 D", "+7.69 mm"};
        QTest::newRow("corneal cylinder without plus") << k << "Cylinder" << QStringList{"1.25 D"};
        QTest::newRow("corneal cylinder axis") << k << "Axis cylinder" << QStringList{"10" + Ord};
        QTest::newRow("negative corneal cylinder") << negativeCyl << "Cylinder" << QStringList{"-1.25 D"};
        QTest::newRow("zero cylinder") << noCyl << "Cylinder" << QStringList{"0.00 D"};
        QTest::newRow("zero cylinder axis") << noCyl << "Axis cylinder" << QStringList{"-"};
        QTest::newRow("missing K1 axis") << noAxis << "Axis (K1)" << QStringList{"-"};
        // A row keeps one dash for each value it would have shown: two for K1 (dioptres and
        // millimetres), one for an axis or the cylinder.
        QTest::newRow("error K1") << error << "K1" << QStringList{"-", "-"};
        QTest::newRow("error axis") << error << "Axis (K1)" << QStringList{"-"};
        QTest::newRow("error cylinder") << error << "Cylinder" << QStringList{"-"};
        QTest::newRow("AR_MODE mean") << arMode << "K mean" << QStringList{"-", "-"};
        QTest::newRow("AR_MODE axis cylinder") << arMode << "Axis cylinder" << QStringList{"-"};
        QTest::newRow("another model's K1") << otherModel << "K1" << QStringList{"-", "-"};
        QTest::newRow("another model's cylinder") << otherModel << "Cylinder" << QStringList{"-"};
    }
    void keratometryBox()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, label);
        QFETCH(QStringList, values);
        ReportDocument doc;
        prepare(doc);
        doc.autorrefractionOD = map;
        Rec page;
        {
            // The inner block ends the painter, and with it the painting, before the page is read.
            QPainter p(&page);
            // The arguments after the painter are left, top and width, then whether the box shows
            // keratometry and whether it is for the right eye. That is why the readings go into
            // autorrefractionOD here and into autorrefractionOS in refractionBox().
            doc.drawExamResultsBox(p, doc.mm(107), doc.mm(100), doc.mm(84), true, true);
        }
        QCOMPARE(rowValues(page, label), values);
        // The pupil rows follow whatever the readings: 5.8 + 7 x 5.5 mm, then 1 + 5.8... of the pupil block.
        QCOMPARE(count(page, "Pupil size"), 1);
        // The heading stands once over the readings and once over the pupil rows.
        QCOMPARE(count(page, "Exam results"), 2);
        // The box reports where it ended. The height must be 72.8 mm in every data row: 5.8 + 7 x
        // 5.5 = 44.3 mm for the readings and 28.5 mm for what follows, so dashes take as much room
        // as values.
        QVERIFY(qAbs(mm(doc.resultBox().y) - (100 + 72.8)) < 0.05);
    }

    void refractionBox_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QVariantList>("glasses");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("values");
        // The expected lists hold the measured value first and the current glasses second. The
        // measured map uses numbers, the glasses use strings as entered.
        const QVariantMap m{{"measureMode", 0}, {"s", -1.25}, {"c", -0.5},   {"a", 90},
                            {"se", -1.5},       {"add", 1.5}, {"prism", 0.0}};
        QVariantMap kMode = m;
        // Mode 2 must blank sphere, cylinder and spherical equivalent, while the addition is still
        // shown: the row "K_MODE addition" expects +1.50 D.
        kMode["measureMode"] = 2;
        QVariantMap noCyl = m;
        // The axis of 90 stays in the map, so the dash expected in "axis without cylinder" comes
        // from the zero cylinder.
        noCyl["c"] = 0.0;
        const QVariantList glasses = prescription({"-1.00", "-", "-", "-1.00", "0", "0", "-", "-"});
        // Zeros in the glasses are treated by field: a zero sphere prints 0.00 D, but a zero
        // spherical equivalent, addition or prism prints a dash. A measured prism of zero does
        // print, as 0.00.
        const QVariantList zeros = prescription({"0", "0", "180", "0", "0", "0", "-", "-"});
        // "1.5" is expected back as +1.50, so entered strings are reformatted with sign and two
        // decimals, not copied.
        const QVariantList full = prescription({"+1.00", "-0.75", "175", "+0.75", "+2.00", "1.5", "-", "-"});
        QTest::newRow("sphere") << m << glasses << "Sphere" << QStringList{"-1.25 D", "-1.00 D"};
        QTest::newRow("glasses cylinder dash") << m << glasses << "Cylinder" << QStringList{"-0.50 D", "-"};
        QTest::newRow("both dashes") << m << dashes() << "Cylinder" << QStringList{"-0.50 D", "-"};
        QTest::newRow("axis") << m << full << "Axis" << QStringList{"90" + Ord, "175" + Ord};
        QTest::newRow("axis without cylinder") << noCyl << dashes() << "Axis" << QStringList{"-", "-"};
        QTest::newRow("glasses SE") << m << full << "Spherical equivalent" << QStringList{"-1.50 D", "+0.75 D"};
        QTest::newRow("zero SE") << m << zeros << "Spherical equivalent" << QStringList{"-1.50 D", "-"};
        QTest::newRow("zero sphere") << m << zeros << "Sphere" << QStringList{"-1.25 D", "0.00 D"};
        QTest::newRow("zero addition") << m << zeros << "Addition" << QStringList{"+1.50 D", "-"};
        QTest::newRow("zero prism") << m << zeros << "Prism" << QStringList{"0.00 " + Delta, "-"};
        QTest::newRow("prism") << m << full << "Prism" << QStringList{"0.00 " + Delta, "+1.50 " + Delta};
        QTest::newRow("K_MODE sphere") << kMode << dashes() << "Sphere" << QStringList{"-", "-"};
        QTest::newRow("K_MODE cylinder") << kMode << dashes() << "Cylinder" << QStringList{"-", "-"};
        QTest::newRow("K_MODE SE") << kMode << dashes() << "Spherical equivalent" << QStringList{"-", "-"};
        QTest::newRow("K_MODE addition") << kMode << dashes() << "Addition" << QStringList{"+1.50 D", "-"};
        // An eye without any reading shows a dash on its side, not 0.00, while the glasses of the
        // same row are still printed.
        QTest::newRow("empty map cylinder") << QVariantMap() << full << "Cylinder" << QStringList{"-", "-0.75 D"};
        QTest::newRow("empty map prism") << QVariantMap() << dashes() << "Prism" << QStringList{"-", "-"};
    }
    // Long headings (German) keep to their columns: smaller, then wrapped, never over the next one.
    void longHeadingsKeepToTheirColumns_data()
    {
        QTest::addColumn<bool>("keratometry");
        QTest::newRow("refraction") << false;
        QTest::newRow("keratometry") << true;
    }
    void longHeadingsKeepToTheirColumns()
    {
        QFETCH(bool, keratometry);
        ReportDocument doc;
        prepare(doc);
        doc.detailedResultsTexts["Refraction"] = "Refraktion";
        doc.detailedResultsTexts["ExamResults"] = "Untersuchungsergebnisse";
        doc.detailedResultsTexts["CurrentRx"] = "Aktuelle Verordnung";
        doc.detailedResultsTexts["Keratometry"] = "Keratometrie";
        doc.detailedResultsTexts["SphericalEquivalent"] = "Sphärisches Äquivalent";
        // The map holds just a few keys. Missing values become dashes, which does not matter here
        // because this test looks at the width and the overlap of the texts.
        doc.autorrefractionOS = QVariantMap{{"measureMode", 0}, {"s", -1.25},        {"c", -0.5},      {"a", 90},
                                            {"se", -1.5},       {"k1Diopter", 43.0}, {"kErrorType", 0}};
        Rec page;
        {
            QPainter p(&page);
            // Keratometry or refraction is drawn for the left eye in the same 84 mm box, so both
            // heading layouts have to fit the same width.
            doc.drawExamResultsBox(p, doc.mm(19), doc.mm(80), doc.mm(84), keratometry, false);
        }
        // firstOverlap() gives an empty string when no two texts collide. Otherwise its text is
        // used as the failure message.
        QVERIFY2(page.firstOverlap().isEmpty(), qPrintable(page.firstOverlap()));
        QString headings;
        for (const Rec::Text &t : page.texts) {
            // The box runs from 19 to 103 mm. No text may pass its right edge by more than 0.3 mm.
            QVERIFY2(page.textBox(t).right() <= doc.mm(19 + 84) + doc.mm(0.3), qPrintable(t.text));
            // The heading band is the first 5.8 mm of the box, so baselines above 85.8 mm belong
            // to headings. The pieces are added in painting order and without a separator, which
            // puts a wrapped word together again.
            if (mm(t.baseline.y()) < 80 + 5.8)
                headings += t.text;
        }
        // Nothing of a heading is left out.
        QVERIFY2(headings.contains(keratometry ? "Keratometrie" : "Refraktion"), qPrintable(headings));
        // Spaces are removed because a heading may be broken between words or inside one. Either
        // way the letters must still come in their order.
        QVERIFY2(QString(headings).remove(' ').contains("Untersuchungsergebnisse"), qPrintable(headings));
        // The column for the current glasses belongs to the refraction box, so its heading is not
        // looked for with keratometry.
        if (!keratometry)
            QVERIFY2(QString(headings).remove(' ').contains("AktuelleVerordnung"), qPrintable(headings));
    }

    void refractionBox()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QVariantList, glasses);
        QFETCH(QString, label);
        QFETCH(QStringList, values);
        ReportDocument doc;
        prepare(doc);
        doc.autorrefractionOS = map;
        doc.currentGlassesOS = glasses;
        Rec page;
        {
            QPainter p(&page);
            doc.drawExamResultsBox(p, doc.mm(19), doc.mm(80), doc.mm(84), false, false);
        }
        QCOMPARE(rowValues(page, label), values);
        // The headings share one baseline, so rowValues() can read them like a row of values. It
        // also checks that the measured column comes before the glasses.
        QCOMPARE(rowValues(page, "Refraction"), (QStringList{"Exam results", "Current Rx"}));
        QVERIFY(page.images.isEmpty()); // no fogging result
        // Top rule 1 mm wide, then 0.3 mm separators under all rows but the last.
        QCOMPARE(page.lines.size(), 1 + 6);
        // The first line painted has to be the top rule. Changing the painting order in the box
        // breaks this check even if the picture looks the same.
        QVERIFY(qAbs(mm(page.lines[0].line.y1()) - 80) < 0.05);
        QVERIFY(qAbs(mm(page.lines[0].width) - 1) < 0.05);
        // Heading and six rows end at 80 + 5.8 + 33 = 118.8 mm.
        QVERIFY(qAbs(mm(doc.resultBox().y) - (80 + 5.8 + 6 * 5.5)) < 0.05);
    }

    void foggingIcon()
    {
        ReportDocument doc;
        prepare(doc);
        // The flag in the map is what brings the icon; refractionBox() checks that no image is
        // drawn without it.
        doc.autorrefractionOD = {{"s", 1.0}, {"isFoggingResult", true}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawExamResultsBox(p, doc.mm(107), doc.mm(80), doc.mm(84), false, true);
        }
        QCOMPARE(page.images.size(), 1);
        // With a box 84 mm wide the icon starts at 107 + 37.8 - 3.78 = 141.02 mm, so both its
        // place and its offset scale with the box width.
        QVERIFY(qAbs(mm(page.images[0].target.left()) - (107 + 0.45 * 84 - 0.045 * 84)) < 0.1);

        // The picture is an upright lens: orange above, a grey disc in the middle, clear below.
        const QImage icon(QStringLiteral(":/assets/images/FoggingLens.png"));
        // Comes first because an icon that failed to load has an empty size, and the pixel checks
        // after it would then read outside the image.
        QCOMPARE(icon.size(), QSize(402, 600));
        // The samples run down the middle column, x = 201 of 402: the upper half, the centre, the
        // lower half and the dark rim at the top. name() leaves out transparency, so the corner
        // outside the lens is checked through its alpha.
        QCOMPARE(icon.pixelColor(201, 120).name(), QStringLiteral("#ff6c00"));
        QCOMPARE(icon.pixelColor(201, 300).name(), QStringLiteral("#a7a9ac"));
        QCOMPARE(icon.pixelColor(201, 480).name(), QStringLiteral("#ffffff"));
        QCOMPARE(icon.pixelColor(201, 5).name(), QStringLiteral("#4c4c4c"));
        QCOMPARE(icon.pixelColor(2, 2).alpha(), 0);
    }

    // ---- refraction comparison ----------------------------------------------------------

    void refractionComparison_data()
    {
        QTest::addColumn<int>("codeOS");
        QTest::addColumn<int>("codeOD");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QColor>("colourOS");
        QTest::addColumn<QColor>("colourOD");
        QTest::addColumn<QString>("messageOS");
        QTest::addColumn<QString>("messageOD");
        // The colour follows the code: 0 agrees and is green, 1 disagrees and is red, -1 (no
        // prescription) and -2 (no result) are both yellow and differ in their message.
        const QColor green(197, 224, 179), red(244, 108, 108), yellow(255, 229, 153);
        // The sign, the number and the unit are held together by no-break spaces so that a line
        // break cannot part them. An ordinary space in the expected text would not match.
        const QString nb(QChar(0x00A0));
        // The threshold is printed without trailing zeros: 1.0 as 1, 2.0 as 2 and 0.25 as 0.25.
        QTest::newRow("both agree") << 0 << 0 << 1.0 << green << green
                                    << "Agrees closely with your current Rx (<" + nb + "1" + nb + "D difference)"
                                    << "Agrees closely with your current Rx (<" + nb + "1" + nb + "D difference)";
        QTest::newRow("no result, disagree") << -2 << 1 << 0.25 << yellow << red << "No results for this eye"
                                             << "Does not agree closely with your current Rx (" +
                                                    QString(QChar(0x2265)) + nb + "0.25" + nb + "D difference)";
        QTest::newRow("threshold 2, no glasses")
            << 0 << -1 << 2.0 << green << yellow
            << "Agrees closely with your current Rx (<" + nb + "2" + nb + "D difference)"
            << "No current prescription to compare with";
    }
    void refractionComparison()
    {
        QFETCH(int, codeOS);
        QFETCH(int, codeOD);
        QFETCH(double, threshold);
        QFETCH(QColor, colourOS);
        QFETCH(QColor, colourOD);
        QFETCH(QString, messageOS);
        QFETCH(QString, messageOD);
        ReportDocument doc;
        prepare(doc);
        doc.rxAgreementOS = codeOS;
        doc.rxAgreementOD = codeOD;
        doc.configuration.visualExamHandle1 = threshold;
        Rec page;
        {
            QPainter p(&page);
            doc.drawRefractionComparison(p, doc.mm(19), doc.mm(56));
        }
        // Guards the indexing below. The two message boxes must be the first shapes painted, left
        // eye before right eye; further shapes are allowed.
        QVERIFY(page.shapes.size() >= 2);
        const QRectF left(doc.mm(19), doc.mm(56), doc.mm(84), doc.mm(16));
        // The right box starts at 19 + 84 + 4 = 107 mm, the same left edge that the tests of the
        // right-eye results box use.
        const QRectF right(doc.mm(107), doc.mm(56), doc.mm(84), doc.mm(16));
        QVERIFY(qAbs(page.shapes[0].bounds.left() - left.left()) < 2 &&
                qAbs(page.shapes[0].bounds.width() - left.width()) < 2);
        QCOMPARE(page.shapes[0].brush, colourOS);
        QVERIFY(!page.shapes[0].penVisible);
        QVERIFY(qAbs(page.shapes[1].bounds.left() - right.left()) < 2);
        QCOMPARE(page.shapes[1].brush, colourOD);
        // The messages may be wrapped in their boxes, so they are searched in the joined text
        // instead of being compared item by item.
        const QString all = joined(page);
        QVERIFY2(all.contains(messageOS), qPrintable(all));
        QVERIFY2(all.contains(messageOD), qPrintable(all));
        QCOMPARE(count(page, "Left eye"), 1);
        QCOMPARE(count(page, "Visual exam"), 2);
        // Icons at (box left + 3, y + 3) mm, 10 mm square; the boxes' rows from y + 24 mm.
        QCOMPARE(page.images.size(), 2);
        QVERIFY(qAbs(mm(page.images[0].target.left()) - 22) < 0.05);
        QVERIFY(qAbs(mm(page.images[1].target.top()) - 59) < 0.05);
        QVERIFY(qAbs(mm(page.images[1].target.width()) - 10) < 0.05);
        QVERIFY(qAbs(mm(page.lines[0].line.y1()) - 80) < 0.05);
    }

    // ---- keratometry section ------------------------------------------------------------

    void keratometrySection_data()
    {
        QTest::addColumn<bool>("refraction");
        QTest::addColumn<double>("boxTop");
        // With refraction the boxes start exactly where the section is drawn, at 119 mm. Without
        // it the section brings its own "Visual exam" headings, which take 6 mm: drawn at 38 mm,
        // the boxes start at 44 mm.
        QTest::newRow("with refraction") << true << 119.0;
        QTest::newRow("without refraction") << false << 44.0;
    }
    void keratometrySection()
    {
        QFETCH(bool, refraction);
        QFETCH(double, boxTop);
        ReportDocument doc;
        prepare(doc);
        doc.request.sections.refraction = refraction;
        doc.autorrefractionOD = keratometry(); // only the right eye measured
        Rec page;
        {
            QPainter p(&page);
            doc.drawKeratometrySection(p, doc.mm(19), doc.mm(refraction ? 119 : 38));
        }
        QCOMPARE(count(page, "Visual exam"), refraction ? 0 : 2);
        QCOMPARE(count(page, "Keratometry"), 2);
        // Left column placeholders, right column the right eye's values.
        const auto k1 = page.textsContaining("D");
        // Exactly one match shows that the right eye's value is not repeated in the left column;
        // the check after it shows that it stands beyond 107 mm.
        QCOMPARE(count(page, "+43.25 D"), 1);
        QVERIFY(mm(page.textsContaining("+43.25 D")[0].baseline.x()) > 107);
        // The ten dashes are two each for K1, K2 and the mean, and one each for the two K axes,
        // the cylinder and its axis: 6 + 4 = 10.
        QCOMPARE(count(page, "-"), 10); // every value of the unmeasured eye, axes too
        QVERIFY(!k1.isEmpty());
        QList<double> ruleTops;
        for (const auto &l : page.lines) {
            // The width of 1 mm picks out the top rules of the boxes and leaves out the thinner
            // separators between rows.
            if (qAbs(mm(l.width) - 1) < 0.05)
                ruleTops << mm(l.line.y1());
        }
        QCOMPARE(ruleTops.size(), 2);
        // Both boxes must start at the same height although one of the eyes has no readings.
        QVERIFY(qAbs(ruleTops[0] - boxTop) < 0.05 && qAbs(ruleTops[1] - boxTop) < 0.05);
    }

    // ---- charts ---------------------------------------------------------------------------

    void charts_data()
    {
        QTest::addColumn<bool>("high");
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("rms");
        QTest::addColumn<double>("zeroAbovePlotBottom"); // in units of the plot height
        // Six ticks divide the range evenly: (0.3 + 0.1) / 5 = 0.08 per step. Zero lies 0.1 / 0.4
        // = 0.25 of the way up, and the RMS is the root of 0.01 + 0.09, about 0.32.
        QTest::newRow("high, -0.1 and 0.3") << true << QVariantMap{{"zk7", -0.1}, {"zk12", 0.3}}
                                            << QStringList{"-0.10", "-0.02", "0.06", "0.14", "0.22", "0.30"}
                                            << "RMS: 0.32 " + QString(QChar(0x03BC)) + "m" << 0.25;
        // A coefficient may come as a string: "1.2" counts as a number. The RMS is the root of
        // 0.09 + 0.16 + 1.44 = 1.69, which is 1.30, and zero lies 0.4 / 1.6 = 0.25 of the way up.
        QTest::newRow("low, RMS 1.30") << false << QVariantMap{{"zk3", 0.3}, {"zk4", -0.4}, {"zk5", "1.2"}}
                                       << QStringList{"-0.40", "-0.08", "0.24", "0.56", "0.88", "1.20"}
                                       << "RMS: 1.30 " + QString(QChar(0x03BC)) + "m" << 0.25;
        // "x" is not a number and counts as zero, as does the missing zk5. The scale still reaches
        // 0.00, which puts the zero line at the top of the plot, 1.0.
        QTest::newRow("all negative") << false << QVariantMap{{"zk3", -0.5}, {"zk4", "x"}}
                                      << QStringList{"-0.50", "-0.40", "-0.30", "-0.20", "-0.10", "0.00"}
                                      << "RMS: 0.50 " + QString(QChar(0x03BC)) + "m" << 1.0;
        // No range of its own: a scale of -0.1 to 0.1 with the zero line in the middle, so that
        // the ticks stand apart.
        QTest::newRow("all zero") << true << QVariantMap()
                                  << QStringList{"-0.10", "-0.06", "-0.02", "0.02", "0.06", "0.10"}
                                  << "RMS: 0.00 " + QString(QChar(0x03BC)) + "m" << 0.5;
        // Ticks closer than a hundredth take more decimals, so that no two read the same.
        QTest::newRow("tiny") << true << QVariantMap{{"zk7", 0.004}}
                              << QStringList{"0.0000", "0.0008", "0.0016", "0.0024", "0.0032", "0.0040"}
                              << "RMS: 0.00 " + QString(QChar(0x03BC)) + "m" << 0.0;
        // The range of 0.03 gives steps of 0.006, which need three decimals. Zero lies 0.01 / 0.03
        // = one third of the way up, and the RMS is the root of 0.0005, about 0.02.
        QTest::newRow("a few hundredths") << true << QVariantMap{{"zk7", 0.02}, {"zk13", -0.01}}
                                          << QStringList{"-0.010", "-0.004", "0.002", "0.008", "0.014", "0.020"}
                                          << "RMS: 0.02 " + QString(QChar(0x03BC)) + "m" << 1.0 / 3;
    }
    void charts()
    {
        QFETCH(bool, high);
        QFETCH(QVariantMap, map);
        QFETCH(QStringList, ticks);
        QFETCH(QString, rms);
        QFETCH(double, zeroAbovePlotBottom);
        ReportDocument doc;
        prepare(doc);
        // The two charts are tested at different heights, 40 and 42 mm, and all vertical positions
        // below are taken as shares of this height.
        const double H = high ? 40 : 42;
        const QRectF rect(doc.mm(69), doc.mm(100), doc.mm(110), doc.mm(H));
        Rec page;
        {
            QPainter p(&page);
            if (high)
                doc.drawHighOrderChart(p, rect, map);
            else
                doc.drawLowOrderChart(p, rect, map);
        }
        QStringList gotTicks;
        for (const auto &t : page.texts) {
            // The anchors keep to texts that are nothing but a number with two to four decimals,
            // so the RMS line is not taken for a tick. The ticks are compared in painting order,
            // from the lowest value up.
            if (t.text.contains(QRegularExpression("^-?\\d\\.\\d{2,4}$")))
                gotTicks << t.text;
        }
        QCOMPARE(gotTicks, ticks);
        // The Greek letter makes a text item of its own.
        const QString all = joined(page).remove(' ');
        // remove() changes the fetched string itself, so the spaces are gone from both sides of
        // the comparison and the split around the Greek letter no longer matters.
        QVERIFY2(all.contains(rms.remove(' ')), qPrintable(all));
        QVERIFY(all.contains("Amplitude(" + QString(QChar(0x03BC)) + "m)"));
        // z3 belongs to the low-order chart and z14 to the high-order chart, so exactly one of the
        // two labels is expected.
        QCOMPARE(count(page, "z3") + count(page, "z14"), 1);
        QCOMPARE(count(page, "3rd order"), high ? 1 : 0);
        // The plot's bottom lies at 74% of the chart height and the plot takes up 60% of it. For
        // the first high-order row that is 100 + 29.6 = 129.6 mm and 24 mm, so the zero line is
        // expected at 129.6 - 0.25 x 24 = 123.6 mm.
        const double B = 100 + 0.74 * H, P = 0.6 * H;
        bool zeroLine = false;
        for (const auto &l : page.lines) {
            // The zero line is told from the other lines by its colour alone. The flag also stays
            // false when no line of that colour was drawn.
            if (l.colour == QColor("#A7A9AC"))
                zeroLine = qAbs(mm(l.line.y1()) - (B - zeroAbovePlotBottom * P)) < 0.05;
        }
        QVERIFY(zeroLine);
        // The bars: 3 or 9 fills, plus the two order bands of the high-order chart.
        QCOMPARE(page.shapes.size(), high ? 11 : 3);
    }

    // ---- Zernike page ---------------------------------------------------------------------

    void zernikePage_data()
    {
        QTest::addColumn<bool>("wavefront");
        QTest::addColumn<QString>("leftSerial");
        QTest::addColumn<QString>("rightSerial");
        QTest::addColumn<double>("subheading");
        QTest::addColumn<QList<double>>("blocks");
        // The main heading takes 10 mm, so everything moves from 43 to 53 mm when it is present.
        // The first block follows 23 mm below the subheading (53 + 23 = 76) and the second 102 mm
        // below the first (178).
        QTest::newRow("heading, two blocks") << false << "K1"
                                             << "K2" << 53.0 << QList<double>{76, 178};
        QTest::newRow("no heading") << true << "K1"
                                    << "K2" << 43.0 << QList<double>{66, 168};
        // Eyes whose serial does not start with a capital K get no block: "N1" here, "k1" and the
        // empty serial in the next row. The right eye then moves up into the first place.
        QTest::newRow("right eye only") << false << "N1"
                                        << "K2" << 53.0 << QList<double>{76};
        QTest::newRow("no aberrometry") << true << "k1"
                                        << "" << 43.0 << QList<double>{};
    }
    void zernikePage()
    {
        QFETCH(bool, wavefront);
        QFETCH(QString, leftSerial);
        QFETCH(QString, rightSerial);
        QFETCH(double, subheading);
        QFETCH(QList<double>, blocks);
        ReportDocument doc;
        prepare(doc);
        // The main heading is expected here just when the wavefront maps are not part of the
        // report.
        doc.request.sections.wavefrontMaps = wavefront;
        doc.autorrefractionOS = {{"serialNumber", leftSerial}, {"spotSize", 4.25}, {"zk3", 0.1}};
        doc.autorrefractionOD = {{"serialNumber", rightSerial}, {"spotSize", 4.6}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawZernikeCoefficientsPage(p, doc.mm(19), doc.mm(42));
        }
        QCOMPARE(count(page, "Advanced measurement reports"), wavefront ? 0 : 1);
        const auto sub = page.textsContaining("Zernike coefficients");
        QVERIFY(!sub.isEmpty());
        // The heading is looked for within 5 mm below its top, as its exact baseline depends on
        // the font.
        QVERIFY(mm(sub[0].baseline.y()) > subheading && mm(sub[0].baseline.y()) < subheading + 5);
        // Both spot sizes are printed in every data row, even for an eye whose serial keeps it
        // from having a block.
        QVERIFY2(joined(page).contains("(left eye = 4.25 mm, right eye = 4.60 mm)."), qPrintable(joined(page)));
        QList<double> gotBlocks;
        for (const auto &l : page.lines) {
            if (qAbs(mm(l.width) - 1) < 0.05)
                gotBlocks << mm(l.line.y1());
        }
        // QCOMPARE leaves the test when the sizes differ, so the loop below cannot index past the
        // blocks that were found.
        QCOMPARE(gotBlocks.size(), blocks.size());
        for (int i = 0; i < blocks.size(); ++i)
            QVERIFY(qAbs(gotBlocks[i] - blocks[i]) < 0.05);
        if (blocks.size() == 1)
            QCOMPARE(count(page, "Right eye"), 1);
    }

    // The left eye has no map at all. Its size must read as a dash with the unit kept, not as 0.00
    // mm.
    void zernikeMissingSpotSize()
    {
        ReportDocument doc;
        prepare(doc);
        doc.autorrefractionOD = {{"serialNumber", "K1"}, {"spotSize", 4.6}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawZernikeCoefficientsPage(p, doc.mm(19), doc.mm(42));
        }
        QVERIFY(joined(page).contains("(left eye = - mm, right eye = 4.60 mm)."));
    }

    // ---- wavefront pages ------------------------------------------------------------------

    void wavefrontPages_data()
    {
        QTest::addColumn<QString>("leftSerial");
        QTest::addColumn<int>("leftMode");
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("eyeName");
        QTest::addColumn<double>("rule");
        QTest::addColumn<QString>("eyeFiles");
        // The page number counts the eyes that have maps to show, not left and right. The first
        // page carries the headings, which push the rule from 42 to 73 mm.
        QTest::newRow("first page, left eye") << "K1" << 0 << 1 << "Left eye" << 73.0 << "OS";
        QTest::newRow("second page, right eye") << "K1" << 0 << 2 << "Right eye" << 42.0 << "OD";
        // The serial test is case-sensitive: "k1" rules the left eye out, and page 1 then belongs
        // to the right eye.
        QTest::newRow("right eye only") << "k1" << 0 << 1 << "Right eye" << 73.0 << "OD";
        // A left eye measured in mode 2 is passed over in the same way, although its serial would
        // qualify.
        QTest::newRow("left keratometry only") << "K1" << 2 << 1 << "Right eye" << 73.0 << "OD";
    }
    void wavefrontPages()
    {
        QFETCH(QString, leftSerial);
        QFETCH(int, leftMode);
        QFETCH(int, pageNumber);
        QFETCH(QString, eyeName);
        QFETCH(double, rule);
        QFETCH(QString, eyeFiles);
        ReportDocument doc;
        prepare(doc);
        // Left-eye maps are 120 x 100 pixels, right-eye maps 200 x 100: the drawn source tells them apart.
        for (const char *name : {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"}) {
            // Proportions of 1.2 and 2.0 are far enough apart for the limit of 1.5 used below.
            QImage os(120, 100, QImage::Format_RGB32), od(200, 100, QImage::Format_RGB32);
            os.fill(Qt::red);
            od.fill(Qt::blue);
            QVERIFY(os.save(doc.detailedResultsDir + name + "OS.png"));
            QVERIFY(od.save(doc.detailedResultsDir + name + "OD.png"));
        }
        // The files are written again for each data row, so this one has to be removed each time.
        // It belongs to the second row of the right eye's page.
        QFile::remove(doc.detailedResultsDir + "wavefrontMap_LOA_OD.png"); // that row stays blank
        doc.autorrefractionOS = {{"serialNumber", leftSerial}, {"measureMode", leftMode}};
        doc.autorrefractionOD = {{"serialNumber", "K2"}, {"measureMode", 0}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawWavefrontMapsPage(p, doc.mm(19), doc.mm(42), pageNumber);
        }
        QCOMPARE(count(page, "Advanced measurement reports"), pageNumber == 1 ? 1 : 0);
        QCOMPARE(count(page, "Wavefront maps"), pageNumber == 1 ? 1 : 0);
        QCOMPARE(count(page, eyeName), 1);
        QVERIFY(qAbs(mm(page.lines[0].line.y1()) - rule) < 0.05);
        QVERIFY(qAbs(mm(page.lines[0].width) - 1) < 0.05);
        const double firstRow = rule + 7;
        // The eye's own rule and three row rules. The right eye has four lines too, so a row whose
        // map is missing still keeps its rule and its place.
        QCOMPARE(page.lines.size(), 4);
        // Rows are 62 mm apart: on the first page they start at 80, 142 and 204 mm, on the second
        // at 49, 111 and 173 mm.
        for (int i = 0; i < 3; ++i)
            QVERIFY(qAbs(mm(page.lines[i + 1].line.y1()) - (firstRow + 62 * i)) < 0.05);
        const int expectedImages = eyeFiles == "OD" ? 2 : 3;
        QCOMPARE(page.images.size(), expectedImages);
        for (const auto &image : page.images) {
            QVERIFY(qAbs(mm(image.target.left()) - 79) < 0.05);
            QVERIFY(qAbs(mm(image.target.width()) - 72) < 0.05 && qAbs(mm(image.target.height()) - 60) < 0.05);
            // The source is brought to the device's resolution for 60 mm of height but keeps the
            // file's proportions, while the target is 72 x 60 mm for both eyes. The width of the
            // source therefore still tells which file was drawn.
            QCOMPARE(image.sourceSize.height(), int(60 * Rec::dotsPerMm));
            QCOMPARE(image.sourceSize.width() > image.sourceSize.height() * 1.5, eyeFiles == "OD");
        }
        QVERIFY(qAbs(mm(page.images[0].target.top()) - firstRow) < 0.05);
    }

    // ---- visual-acuity simulation ---------------------------------------------------------

    void simulation_data()
    {
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<double>("y0");
        QTest::addColumn<QList<double>>("leftRightRows"); // row tops, -1 when absent
        QTest::addColumn<int>("images");
        // Near acuity is given and far acuity is not, so the slot for the new glasses has a letter
        // and its far value reads "F: -".
        const QVariantMap refraction{{"s", -1.0}, {"measureMode", 0}, {"van", "0.10"}};
        // Mode 2 has no refraction, so this eye gets no row even though a sphere is present.
        const QVariantMap kOnly{{"s", -1.0}, {"measureMode", 2}};
        // the left eye has no uncorrected acuity: its slot holds no letter
        QTest::newRow("both eyes") << refraction << refraction << 174.0 << QList<double>{190, 223} << 4;
        // A row starts 16 mm below the top of the section (38 + 16 = 54), the second one 33 mm
        // further down. When the left eye is left out, the right eye takes the first row.
        QTest::newRow("right eye only") << kOnly << refraction << 38.0 << QList<double>{-1, 54} << 3;
        QTest::newRow("none") << QVariantMap() << QVariantMap{{"measureMode", 0}} << 119.0 << QList<double>{-1, -1}
                              << 0;
    }
    void simulation()
    {
        QFETCH(QVariantMap, os);
        QFETCH(QVariantMap, od);
        QFETCH(double, y0);
        QFETCH(QList<double>, leftRightRows);
        QFETCH(int, images);
        ReportDocument doc;
        prepare(doc);
        QImage letters(50, 50, QImage::Format_RGB32);
        letters.fill(Qt::white);
        // The letters exist for both eyes and all three slots, so a slot without a letter is due
        // to the acuity values and not to a missing file.
        for (const char *name : {"LetterConvUncorrected", "LetterConvCurrentGlasses", "LetterConvAutorrefraction"}) {
            QVERIFY(letters.save(doc.detailedResultsDir + name + "OS.png"));
            QVERIFY(letters.save(doc.detailedResultsDir + name + "OD.png"));
        }
        doc.autorrefractionOS = os;
        doc.autorrefractionOD = od;
        doc.currentGlassesOD = prescription({"-1.00", "-", "-", "-", "-", "-", "0.20", "0.00"});
        doc.currentGlassesOS = dashes(); // no glasses: slot 2 stays empty
        doc.patientUncorrectedVA = {{"OD", "0.30"}};
        // The legend checked at the end expects "Snellen (feet)" for this value.
        doc.vaNotation = 2;
        Rec page;
        {
            QPainter p(&page);
            doc.drawVisualAcuitySimulation(p, doc.mm(19), doc.mm(y0));
        }
        // The eye's name has its baseline 6 mm below the top of its row. An absent name gives -1,
        // the same mark the data rows use.
        const auto rowTop = [&](const QString &name) {
            const auto found = page.textsContaining(name);
            return found.isEmpty() ? -1.0 : mm(found[0].baseline.y()) - 6;
        };
        QVERIFY(qAbs(rowTop("Left eye") - leftRightRows[0]) < 0.05);
        QVERIFY(qAbs(rowTop("Right eye") - leftRightRows[1]) < 0.05);
        QCOMPARE(page.images.size(), images);
        for (const auto &image : page.images) {
            QVERIFY(qAbs(mm(image.target.width()) - 36) < 0.05);
            QCOMPARE(image.sourceSize, QSize(int(36 * Rec::dotsPerMm), int(36 * Rec::dotsPerMm)));
        }
        // Without images there is no first element to start from. Otherwise the leftmost letter
        // belongs to the right eye's uncorrected slot, 30 mm in from the section's left edge.
        if (images > 0) {
            qreal left = page.images[0].target.left();
            for (const auto &image : page.images)
                left = qMin(left, image.target.left());
            QVERIFY(qAbs(mm(left) - 49) < 0.05);
        }
        QCOMPARE(count(page, "Uncorrected"), 1);
        QCOMPARE(count(page, "New glasses"), 1);
        QCOMPARE(count(page, "Current glasses"), od.contains("s") ? 1 : 0);
        QCOMPARE(count(page, "N: 0.20"), leftRightRows[1] > 0 ? 1 : 0);
        // The uncorrected acuity of the patient is shown as a far value.
        QCOMPARE(count(page, "F: 0.30"), leftRightRows[1] > 0 ? 1 : 0);
        // The new glasses of each eye drawn lack a far value, which gives one "F: -" per row: 2
        // for both eyes, 1 for the right eye alone. The left eye's two empty slots add none.
        QCOMPARE(count(page, "F: -"), leftRightRows[1] > 0 ? 1 + (leftRightRows[0] > 0 ? 1 : 0) : 0);
        // The legend keeps its page positions, in italics.
        const QStringList legend{"Snellen (feet)", "N = Near", "F = Far"};
        for (int i = 0; i < 3; ++i) {
            const auto found = page.textsContaining(legend[i]);
            QCOMPARE(found.size(), 1);
            QVERIFY(found[0].font.italic());
            // The bounds do not depend on y0: the three lines stay 4 mm apart from about 263 mm
            // on, wherever the section itself starts.
            QVERIFY(mm(found[0].baseline.y()) > 263 + 4 * i && mm(found[0].baseline.y()) < 267 + 4 * i);
        }
    }

    // A slot whose acuity is missing shows an empty box, never the simulated letter: the
    // uncorrected letter of an eye without its acuity would read as perfect sight.
    void simulationWithoutAcuity_data()
    {
        QTest::addColumn<QString>("uncorrected");
        QTest::addColumn<QStringList>("glassesVa"); // near, far
        QTest::addColumn<QStringList>("newVa");     // van, vaf
        QTest::addColumn<QList<bool>>("letters");   // uncorrected, current glasses, new glasses
        QTest::newRow("all given") << "0.30" << QStringList{"0.20", "0.10"} << QStringList{"0.10", "0.00"}
                                   << QList<bool>{true, true, true};
        // One of the two acuities is enough to show a letter: near alone for the current glasses,
        // far alone for the new ones.
        QTest::newRow("uncorrected missing")
            << "-" << QStringList{"0.20", "-"} << QStringList{"-", "0.10"} << QList<bool>{false, true, true};
        QTest::newRow("uncorrected empty")
            << "" << QStringList{"0.20", "0.10"} << QStringList{"0.10", "0.00"} << QList<bool>{false, true, true};
        // A dash with spaces around it counts as missing, just like "-", "--" and the empty string
        // in the other rows.
        QTest::newRow("glasses without acuity")
            << "0.30" << QStringList{"-", " - "} << QStringList{"0.10", ""} << QList<bool>{true, false, true};
        QTest::newRow("none") << "--" << QStringList{"-", "-"} << QStringList{"-", "-"}
                              << QList<bool>{false, false, false};
    }
    void simulationWithoutAcuity()
    {
        QFETCH(QString, uncorrected);
        QFETCH(QStringList, glassesVa);
        QFETCH(QStringList, newVa);
        QFETCH(QList<bool>, letters);
        ReportDocument doc;
        prepare(doc);
        QImage letter(50, 50, QImage::Format_RGB32);
        letter.fill(Qt::white);
        for (const char *name : {"LetterConvUncorrected", "LetterConvCurrentGlasses", "LetterConvAutorrefraction"})
            QVERIFY(letter.save(doc.detailedResultsDir + name + "OD.png"));
        doc.autorrefractionOD = {{"s", -1.0}, {"measureMode", 0}, {"van", newVa[0]}, {"vaf", newVa[1]}};
        // The temporary byte arrays live until the end of this full expression, and prescription()
        // has copied the characters into strings by then. Keeping the pointers in variables first
        // would leave them dangling.
        doc.currentGlassesOD = prescription(
            {"-1.00", "-", "-", "-", "-", "-", glassesVa[0].toUtf8().constData(), glassesVa[1].toUtf8().constData()});
        doc.patientUncorrectedVA = {{"OD", uncorrected}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawVisualAcuitySimulation(p, doc.mm(19), doc.mm(38));
        }
        // Each slot is 36 mm wide with a gap of 5 mm, so the slots start 41 mm apart.
        const double slotLeft[3] = {49, 90, 131};
        for (int i = 0; i < 3; ++i) {
            // A slot is recognised by its left edge and width; height and vertical position are
            // not compared.
            const auto at = [&](const QRectF &r) {
                return qAbs(mm(r.left()) - slotLeft[i]) < 0.05 && qAbs(mm(r.width()) - 36) < 0.05;
            };
            const bool image = std::any_of(page.images.cbegin(), page.images.cend(),
                                           [&](const Rec::Image &im) { return at(im.target); });
            // The empty box has to be outlined, so shapes without a pen at the same place do not
            // count.
            const bool box = std::any_of(page.shapes.cbegin(), page.shapes.cend(),
                                         [&](const Rec::Shape &sh) { return at(sh.bounds) && sh.penVisible; });
            QVERIFY2(image == letters[i], qPrintable(QString("slot %1").arg(i)));
            // Together with the check before it, this demands a letter or a box in each slot,
            // never both and never neither.
            QVERIFY2(box == !letters[i], qPrintable(QString("slot %1").arg(i)));
        }
    }

    // The letter images are drawn inverted.
    void simulationImagesInverted()
    {
        ReportDocument doc;
        prepare(doc);
        QImage letters(40, 40, QImage::Format_RGB32);
        letters.fill(QColor(10, 20, 30));
        QVERIFY(letters.save(doc.detailedResultsDir + "LetterConvUncorrectedOD.png"));
        // A sphere of 0.0 is a reading like any other; the eye must not be passed over because of
        // it.
        doc.autorrefractionOD = {{"s", 0.0}};
        doc.patientUncorrectedVA = {{"OD", "0.10"}};
        // An A4 page at 4 dots per millimetre, 840 x 1188 pixels. A real image is painted because
        // this test looks at the colour of a pixel.
        QImage target(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
        target.fill(Qt::white);
        // Must be set before the doc.mm() calls below, as they have to give pixels of this image.
        doc.dotsPerMm = 4;
        {
            QPainter p(&target);
            doc.drawVisualAcuitySimulation(p, doc.mm(19), doc.mm(38));
        }
        // The point lies inside the first slot, halfway across it and 10 mm below the row's top at
        // 38 + 16 = 54 mm. Inverting takes each channel from 255: 10, 20, 30 becomes 245, 235,
        // 225. The letter has a single colour, so scaling does not alter it.
        QCOMPARE(target.pixelColor(int(doc.mm(49 + 18)), int(doc.mm(54 + 10))), QColor(245, 235, 225));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the generated moc code has to be
// included after it. Without that include the test does not link.
QTEST_MAIN(TestReportSections)
#include "tst_reportsections.moc"
