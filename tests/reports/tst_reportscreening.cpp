// The report's screening: its derived values, evaluation and lookups, and the summary band
// and detail page on a recording page.
#include "RecordingPaintDevice.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"
#include "ZvScreening.h"

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using Rec = RecordingPaintDevice;

// From page units to millimetres, the opposite direction of ReportDocument::mm(), which the tests
// use to place things on the page.
double mm(qreal units)
{
    return Rec::toMm(units);
}

// The values go by position: computeScreeningMetrics() takes its strabismus value from the sixth,
// as the rows "prism" and "five values" show.
QVariantList prescription(std::initializer_list<const char *> values)
{
    QVariantList list;
    for (const char *v : values)
        list << QString::fromUtf8(v);
    return list;
}

// The six other sections stay on, so a difference between two requests comes from the screening
// alone.
QVariantMap components(bool screening)
{
    return ReportRequestMaps::sections({true, true, true, true, true, true, screening});
}

// Matches the whole text, blanks included, and returns the first one drawn, or null if there is
// none. The pointer leads into the page's own list, so the page has to outlive it and record
// nothing more meanwhile.
const Rec::Text *findText(const Rec &page, const QString &text)
{
    for (const auto &t : page.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// The texts on the label's baseline right of it, left to right.
QStringList rowValues(const Rec &page, const QString &label)
{
    const Rec::Text *found = findText(page, label);
    // A marker instead of an empty list: the failed comparison then names the label that is
    // missing.
    if (!found)
        return {QStringLiteral("<no label %1>").arg(label)};
    QList<Rec::Text> row;
    for (const auto &t : page.texts) {
        // Five units of play in height gather one row. The label itself is left out because a text
        // has to start more than one unit to its right.
        if (qAbs(t.baseline.y() - found->baseline.y()) < 5 && t.baseline.x() > found->baseline.x() + 1)
            row << t;
    }
    // The page lists texts in the order they were drawn, which need not be their order across the
    // row.
    std::sort(row.begin(), row.end(),
              [](const Rec::Text &a, const Rec::Text &b) { return a.baseline.x() < b.baseline.x(); });
    QStringList values;
    for (const auto &t : row)
        values << t.text;
    return values;
}

// The verdict is given separately and not worked out from the results, so a test can combine any
// list with either outcome.
QVariantMap category(const QVariantList &results, bool passed = true)
{
    return {{"passed", passed}, {"results", results}};
}

// Passes if each category passes, so an evaluation without categories passes too; summaryBand()
// and detailPageSkipsEmptyCategories() rely on that.
QVariantMap evaluation(const QVariantMap &categories)
{
    bool passed = true;
    for (const QVariant &c : categories)
        passed = passed && c.toMap().value("passed").toBool();
    return {{"passed", passed}, {"categories", categories}};
}

// U+00BA, the ordinal sign, which looks much like the degree sign U+00B0. Expected texts have to
// use the same character or the comparison fails.
const QString Ord = QString(QChar(0x00BA));

} // namespace

class TestReportScreening : public QObject
{
    Q_OBJECT

    TestDataHome home;

    // Gives a document its texts directly, for the tests that look up or draw without going
    // through setReportData().
    void prepare(ReportDocument &doc)
    {
        doc.detailedResultsTexts = TranslationFixture::detailedResultsEnglish();
        doc.screeningTexts = TranslationFixture::screeningEnglish();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
    }
    void cleanupTestCase() { Timing::setFixedNow(QDateTime()); }

    // ---- derived values -----------------------------------------------------------------

    void metrics_data()
    {
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<QVariantList>("subjectiveOD");
        QTest::addColumn<int>("notation");
        QTest::addColumn<QVariantMap>("expectedOD");
        QTest::addColumn<QStringList>("absentOD");
        // Eight dashes, a prescription without values, from which the strabismus value comes out
        // as 0.
        const QVariantList none = prescription({"-", "-", "-", "-", "-", "-", "-", "-"});
        // The two meridians are 1.0 and 1.0 - 0.5 = 0.5. The larger is expected as hyperopia and
        // the smaller as myopia, with the size of the cylinder as astigmatism.
        const QVariantMap minusCyl{{"s", 1.0}, {"c", -0.5}, {"spotSize", 4.0}};
        // The meridians by value: the same in both notations, also for a map whose cylinder
        // sign does not match the notation.
        QTest::newRow("right eye only, minus cylinder")
            << minusCyl << QVariantMap() << none << 0
            << QVariantMap{{"hyperopia", 1.0}, {"myopia", 0.5}, {"astigmatism", 0.5}, {"strabismus", 0.0}}
            << QStringList{"anisometropia", "anisometropiaAvailable", "kAnisometropia"};
        QTest::newRow("plus-cylinder notation") << minusCyl << QVariantMap() << none << 1
                                                << QVariantMap{{"hyperopia", 1.0}, {"myopia", 0.5}} << QStringList{};
        // The same eye written with a plus cylinder: 0.5 and 0.5 + 0.5 = 1.0, so the results have
        // to be those of the rows above.
        QTest::newRow("plus cylinder") << QVariantMap{{"s", 0.5}, {"c", 0.5}} << QVariantMap() << none << 1
                                       << QVariantMap{{"hyperopia", 1.0}, {"myopia", 0.5}, {"astigmatism", 0.5}}
                                       << QStringList{};
        // The right eye's meridians are 1.0 and 0.0, the left eye's are both 0. The spherical
        // equivalents differ by just 0.5, so the expected 1.0 can't come from them.
        QTest::newRow("anisometropia") << QVariantMap{{"s", 1.0}, {"c", -1.0}} << QVariantMap{{"s", 0.0}, {"c", 0.0}}
                                       << none << 0
                                       << QVariantMap{{"anisometropia", 1.0}, {"anisometropiaAvailable", true}}
                                       << QStringList{};
        // A sphere that is not a number must not spread: the meridian values fall back to 0, and
        // the cylinder still gives its 1.0. The comparison of the eyes is marked as unavailable
        // and holds -1.
        QTest::newRow("not a number") << QVariantMap{{"s", qQNaN()}, {"c", -1.0}} << QVariantMap{{"s", 0.0}} << none
                                      << 0
                                      << QVariantMap{{"hyperopia", 0.0},
                                                     {"myopia", 0.0},
                                                     {"astigmatism", 1.0},
                                                     {"anisometropia", -1.0},
                                                     {"anisometropiaAvailable", false}}
                                      << QStringList{};
        // In mode 2 the refraction is ignored although a sphere is given, and the corneal value
        // alone is derived.
        QTest::newRow("K_MODE") << QVariantMap{{"measureMode", 2}, {"s", 1.0}, {"kCylDiopter", -1.5}} << QVariantMap()
                                << none << 0 << QVariantMap{{"kAstigmatism", 1.5}}
                                << QStringList{"hyperopia", "myopia", "astigmatism", "strabismus", "rmshoa"};
        // The reverse for mode 1: the corneal cylinder is there but not used, and the left eye's
        // corneal value finds nothing to be compared with.
        QTest::newRow("AR_MODE") << QVariantMap{{"measureMode", 1}, {"s", 1.0}, {"kCylDiopter", -1.5}}
                                 << QVariantMap{{"measureMode", 0}, {"kAvgDiopter", 43.0}} << none << 0
                                 << QVariantMap{{"hyperopia", 1.0}} << QStringList{"kAstigmatism", "kAnisometropia"};
        // An error code drops the corneal value even though a cylinder came with it.
        QTest::newRow("keratometry error") << QVariantMap{{"kErrorType", 3}, {"kCylDiopter", -1.5}} << QVariantMap()
                                           << none << 0 << QVariantMap() << QStringList{"kAstigmatism"};
        // The left eye's value is text and has to be read as a number: 44.0 - 43.0 = 1.0.
        QTest::newRow("corneal anisometropia")
            << QVariantMap{{"kAvgDiopter", 44.0}, {"kCylDiopter", 0.75}} << QVariantMap{{"kAvgDiopter", "43.0"}} << none
            << 0 << QVariantMap{{"kAstigmatism", 0.75}, {"kAnisometropia", 1.0}, {"kAnisometropiaAvailable", true}}
            << QStringList{};
        // The sixth value is the last one here, so reading it must not require a full list of
        // eight.
        QTest::newRow("prism") << minusCyl << QVariantMap() << prescription({"-", "-", "-", "-", "-", "2.5"}) << 0
                               << QVariantMap{{"strabismus", 2.5}} << QStringList{};
        // One value short of the sixth: the result is 0 and not one of the values that are there.
        QTest::newRow("five values") << minusCyl << QVariantMap() << prescription({"1", "1", "1", "1", "1"}) << 0
                                     << QVariantMap{{"strabismus", 0.0}} << QStringList{};
        // Together with the next row this pins the limit: a pupil of 2.9 is too small and gives 0
        // marked as unavailable, while exactly 3.0 counts.
        QTest::newRow("pupil 2.9") << QVariantMap{{"s", 0.0}, {"spotSize", 2.9}, {"zk6", 0.3}} << QVariantMap() << none
                                   << 0 << QVariantMap{{"rmshoa", 0.0}, {"rmshoaAvailable", false}} << QStringList{};
        // The root of 0.3² + 0.4² is 0.5, with the second value given as text. Had zk3 been
        // included, the result would be about 2.06.
        QTest::newRow("pupil 3.0")
            << QVariantMap{{"s", 0.0}, {"spotSize", 3.0}, {"zk6", 0.3}, {"zk7", "0.4"}, {"zk3", 2.0}} << QVariantMap()
            << none << 0 << QVariantMap{{"rmshoa", 0.5}, {"rmshoaAvailable", true}} << QStringList{};
    }
    void metrics()
    {
        QFETCH(QVariantMap, od);
        QFETCH(QVariantMap, os);
        QFETCH(QVariantList, subjectiveOD);
        QFETCH(int, notation);
        QFETCH(QVariantMap, expectedOD);
        QFETCH(QStringList, absentOD);
        ReportDocument doc;
        doc.autorrefractionOD = od;
        doc.autorrefractionOS = os;
        doc.subjectiveRefractionOD = subjectiveOD;
        doc.cylinderNotation = notation;
        // Reads the fields set above and writes what it derives into the same two maps, so input
        // and results are found side by side.
        doc.computeScreeningMetrics();
        for (auto it = expectedOD.cbegin(); it != expectedOD.cend(); ++it) {
            // The key's presence is tested first, because a missing entry would read as 0 or false
            // and could pass for an expected 0.0.
            QVERIFY2(doc.autorrefractionOD.contains(it.key()), qPrintable(it.key()));
            const QVariant got = doc.autorrefractionOD.value(it.key());
            if (it.value().typeId() == QMetaType::Bool)
                QCOMPARE(got.toBool(), it.value().toBool());
            else
                QVERIFY2(qAbs(got.toDouble() - it.value().toDouble()) < 1e-9,
                         qPrintable(it.key() + " = " + got.toString()));
        }
        for (const QString &key : absentOD)
            QVERIFY2(!doc.autorrefractionOD.contains(key), qPrintable(key));
        // For the rows that expect no figure for it, the two eyes must still agree: either both
        // maps carry the entry or neither does. Without a left eye there is nothing to compare.
        if (!expectedOD.contains("anisometropia"))
            QVERIFY(os.isEmpty() ||
                    doc.autorrefractionOS.contains("anisometropia") == doc.autorrefractionOD.contains("anisometropia"));
    }

    void lookups()
    {
        ReportDocument doc;
        prepare(doc);
        // Takes one text away to see the fallback: the label for flat_cornea is looked up as
        // "FlatCornea", and without that text the id itself is shown.
        doc.screeningTexts.remove("FlatCornea");
        QCOMPARE(doc.riskFactorLabel("rms_hoa"), QString("HOA RMS"));
        // A numbered variant of a factor shares the label of the plain one.
        QCOMPARE(doc.riskFactorLabel("oblique_astigmatism_2"), QString("Oblique Astigmatism"));
        QCOMPARE(doc.riskFactorLabel("flat_cornea"), QString("flat_cornea")); // no text
        QCOMPARE(doc.riskFactorLabel("Myopia"), QString("Myopia"));           // not an id: unchanged
        QCOMPARE(doc.riskFactorLabel("unknown_factor"), QString("unknown_factor"));
        QCOMPARE(doc.categoryLabel("refraction"), QString("Refraction"));
        // Categories are told apart by case, and an unknown one gives "-". A known category whose
        // text is missing gives an empty label instead, as seen below.
        QCOMPARE(doc.categoryLabel("Refraction"), QString("-"));
        doc.screeningTexts.remove("Aberrometry");
        QCOMPARE(doc.categoryLabel("aberrometry"), QString());
        doc.reportGuidelineName["keratometry"] = "Rabinowitz";
        doc.reportRiskFactors["keratometry"] = QVariantList{QVariantMap{{"id", "flat_cornea"}}};
        QCOMPARE(doc.categoryGuidelineName("keratometry"), QString("Rabinowitz"));
        QCOMPARE(doc.categoryGuidelineName("Keratometry"), QString("-"));
        QCOMPARE(doc.categoryRiskFactors("keratometry").size(), 1);
        QVERIFY(doc.categoryRiskFactors("other").isEmpty());

        const QVariantMap result = evaluation(
            {{"keratometry",
              category({QVariantMap{{"id", "flat_cornea"}, {"value", 41.0}},
                        QVariantMap{{"id", "oblique_astigmatism"}, {"cutoffLower", 15}, {"cutoffUpper", 75}}})}});
        QCOMPARE(ReportDocument::riskFactorResult(result, "keratometry", "oblique_astigmatism").value("cutoffUpper"),
                 QVariant(75));
        // Results are found by the exact id. The number at the end is not dropped here, as it is
        // for labels.
        QVERIFY(ReportDocument::riskFactorResult(result, "keratometry", "oblique_astigmatism_1").isEmpty());
        QVERIFY(ReportDocument::riskFactorResult(result, "refraction", "flat_cornea").isEmpty());
        // An eye that was not evaluated has an empty map, which has to give an empty result as
        // well.
        QVERIFY(ReportDocument::riskFactorResult(QVariantMap(), "keratometry", "flat_cornea").isEmpty());
    }

    // setReportData evaluates with the document's own engine, which never writes the file.
    void evaluationOnInput_data()
    {
        QTest::addColumn<bool>("screening");
        QTest::newRow("screening on") << true;
        QTest::newRow("screening off") << false;
    }
    void evaluationOnInput()
    {
        QFETCH(bool, screening);
        ReportDocument doc;
        const QString configPath = doc.reportScreening->configFilePath();
        // Removes a file left from earlier, so that its absence after setReportData() shows that
        // evaluating didn't create it.
        QFile::remove(configPath);
        const QVariantMap od{{"s", 2.5}, {"c", -0.5}, {"a", 90}, {"se", 2.25}, {"measureMode", 0}};
        ReportRequest request;
        request.patient = ReportRequestMaps::patient("A", "S", "15/03/2016");
        // The left eye is not given, which is why its result has to stay empty whether the
        // screening is on or off.
        request.selectedOD = od;
        request.sections = ReportRequest::readSections(components(screening));
        // Nothing is written to this path: the data is set, but the job is never started.
        request.pdfPath = "/tmp/x.pdf";
        doc.setReportData(request, "EN", t_PdfReport(), true, false);
        QVERIFY(!QFile::exists(configPath));
        QVERIFY(doc.screeningResultOS.isEmpty());
        if (!screening) {
            QVERIFY(doc.screeningResultOD.isEmpty());
            // With the section off the guidelines aren't looked up either, not just the evaluation
            // left out.
            QVERIFY(doc.reportGuidelineName.value("refraction").isEmpty());
            return;
        }
        QCOMPARE(doc.screeningResultOD.value("passed").toBool(), false); // hyperopia +2.50
        QVERIFY(doc.screeningResultOD.value("categories").toMap().contains("refraction"));
        QCOMPARE(doc.categoryGuidelineName("refraction"), QString("Modified Orinda (Zenvara One)"));
        QVERIFY(!doc.categoryRiskFactors("refraction").isEmpty());
        // Setting the data has to derive the values too, as the evaluation builds on them.
        QVERIFY(doc.autorrefractionOD.contains("hyperopia"));
        QVERIFY(doc.reportGuidelineName.value("keratometry").isEmpty()); // not active
    }

    // ---- summary band -------------------------------------------------------------------

    void summaryBand_data()
    {
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        const QColor green(197, 224, 179), red(244, 108, 108);
        // Results without any rows: the band goes by the "passed" entries alone.
        const QVariantMap passed = evaluation({{"refraction", category({}, true)}});
        const QVariantMap failed = evaluation({{"refraction", category({}, false)}});
        // Two empty maps mean that no eye was evaluated, and the band then shows a pass. The flag
        // after them chooses the line of text: a pointer to the last page, or the heading used on
        // the detail page itself.
        QTest::newRow("neither eye") << QVariantMap() << QVariantMap() << false << green << "Screening pass"
                                     << "See the last page of this report for the screening details.";
        QTest::newRow("no category") << evaluation({}) << evaluation({}) << true << green << "Screening pass"
                                     << "Results of the vision screening guidelines for each eye.";
        // One failing eye is enough for the red band.
        QTest::newRow("right failed") << failed << passed << false << red << "Screening not pass"
                                      << "See the last page of this report for the screening details.";
        // A result that is there but has no "passed" entry counts as not passed, unlike the empty
        // map of the other eye, which is left out of the verdict.
        QTest::newRow("missing passed") << QVariantMap{{"categories", QVariantMap()}} << QVariantMap() << true << red
                                        << "Screening not pass"
                                        << "Results of the vision screening guidelines for each eye.";
    }
    void summaryBand()
    {
        QFETCH(QVariantMap, od);
        QFETCH(QVariantMap, os);
        QFETCH(bool, detail);
        QFETCH(QColor, colour);
        QFETCH(QString, title);
        QFETCH(QString, line);
        ReportDocument doc;
        prepare(doc);
        doc.screeningResultOD = od;
        doc.screeningResultOS = os;
        Rec page;
        {
            // The inner block ends the painter before the recorded page is examined.
            QPainter p(&page);
            doc.drawScreeningSummaryBand(p, doc.mm(19), doc.mm(38), detail);
        }
        // Exactly one filled shape, the band itself, so the checks on index 0 below can't meet
        // anything else.
        QCOMPARE(page.shapes.size(), 1);
        QCOMPARE(page.shapes[0].brush, colour);
        QVERIFY(!page.shapes[0].penVisible);
        // 172 mm is the width of an A4 page less a margin of 19 mm on both sides: 210 - 38.
        QVERIFY(qAbs(mm(page.shapes[0].bounds.width()) - 172) < 0.1 &&
                qAbs(mm(page.shapes[0].bounds.height()) - 16) < 0.1);
        QVERIFY(findText(page, title));
        QVERIFY(findText(page, line));
        QCOMPARE(page.images.size(), 1);
        // The icon stands 2 mm inside the band, which starts at 19 mm.
        QVERIFY(qAbs(mm(page.images[0].target.left()) - 21) < 0.05);
    }

    // ---- detail page --------------------------------------------------------------------

    void detailPage()
    {
        ReportDocument doc;
        prepare(doc);
        // The right eye covers the cases of a row: a triggered factor, one with an odd comparison
        // sign, one missing from the configuration, and one with a range instead of a single
        // cut-off.
        doc.screeningResultOD = evaluation(
            {{"refraction",
              category(
                  {QVariantMap{
                       {"id", "hyperopia"}, {"triggered", true}, {"skipped", false}, {"value", 4.25}, {"cutoff", 3.5}},
                   QVariantMap{
                       {"id", "myopia"}, {"triggered", false}, {"skipped", false}, {"value", 0.5}, {"cutoff", -1.0}},
                   QVariantMap{
                       {"id", "unlisted"}, {"triggered", false}, {"skipped", false}, {"value", 1.0}, {"cutoff", 2.0}}},
                  false)},
             {"keratometry", category({QVariantMap{{"id", "oblique_astigmatism"},
                                                   {"triggered", false},
                                                   {"skipped", false},
                                                   {"value", 20.0},
                                                   {"cutoffLower", 15},
                                                   {"cutoffUpper", 75}}})}});
        // The left eye's single result is skipped, and it has no keratometry category at all. Both
        // have to show as "N/A".
        doc.screeningResultOS = evaluation(
            {{"refraction", category({QVariantMap{{"id", "hyperopia"}, {"skipped", true}, {"cutoff", 3.5}}})}});
        doc.reportRiskFactors["refraction"] =
            QVariantList{QVariantMap{{"id", "hyperopia"}, {"comparison", ">="}, {"unit", "D"}},
                         QVariantMap{{"id", "myopia"}, {"comparison", "~"}, {"unit", "D"}}};
        doc.reportGuidelineName["refraction"] = "Modified Orinda (Zenvara One)";
        Rec page;
        {
            QPainter p(&page);
            doc.drawScreeningDetailPage(p, doc.mm(19), doc.mm(42));
        }
        QVERIFY(findText(page, "Screening details"));
        QVERIFY(findText(page, "Screening not pass"));
        // After the label come the cut-off, the left eye and the right eye. ">=" is printed as one
        // sign, and numbers get two decimals.
        QCOMPARE(rowValues(page, "Hyperopia"), (QStringList{QString(QChar(0x2265)) + " 3.50 D", "N/A", "4.25 D"}));
        // The triggered value has the red of the failed band; the label and the other eye's text
        // keep their own colours.
        QCOMPARE(findText(page, "4.25 D")->colour, QColor(244, 108, 108));
        QCOMPARE(findText(page, "N/A")->colour, QColor("#272727"));
        QCOMPARE(findText(page, "Hyperopia")->colour, QColor(Qt::black));
        // A comparison outside the table as it stands; a factor not configured has no symbol or unit.
        QCOMPARE(rowValues(page, "Myopia"), (QStringList{"~ -1.00 D", "N/A", "0.50 D"}));
        // Sign, number and unit are joined by blanks. The blanks stay when sign and unit are
        // empty, hence " 2.00 " and "1.00 ".
        QCOMPARE(rowValues(page, "unlisted"), (QStringList{" 2.00 ", "N/A", "1.00 "}));
        // The range is shown with its mirror image about 90: 180 - 75 = 105 and 180 - 15 = 165.
        QCOMPARE(rowValues(page, "Oblique Astigmatism"),
                 (QStringList{"15" + Ord + "-75" + Ord + " / 105" + Ord + "-165" + Ord, "N/A", "20.00 " + Ord}));
        QCOMPARE(rowValues(page, "Guideline: "), QStringList{"Modified Orinda (Zenvara One)"});
        int dashes = 0;
        for (const auto &t : page.texts)
            dashes += t.text == "-" ? 1 : 0;
        QCOMPARE(dashes, 1); // keratometry's empty guideline name

        // Band icon and one red icon beside the triggered value, 3.3 mm square in the kept gap.
        QCOMPARE(page.images.size(), 2);
        // Images are kept in drawing order, so index 1 is the icon in the table and index 0 the
        // one in the band.
        const QRectF icon = page.images[1].target;
        QVERIFY(qAbs(mm(icon.width()) - 3.3) < 0.01);
        // The right eye's cell starts 133.3 mm from the margin and is 33.4 mm wide; with the 2 mm
        // gap the icon starts at 187.7 mm.
        QVERIFY(qAbs(mm(icon.left()) - (19 + 133.3 + 33.4 + 2)) < 0.05);
        QVERIFY(mm(icon.left()) > mm(findText(page, "4.25 D")->baseline.x()) + 5);
        // Category header rule after the title (7.8 mm) and the band (18 mm).
        bool headerRule = false;
        // The rule is recognised by its width of 1 mm and its height on the page, 42 + 7.8 + 18 =
        // 67.8 mm.
        for (const auto &l : page.lines)
            headerRule = headerRule || (qAbs(mm(l.width) - 1) < 0.05 && qAbs(mm(l.line.y1()) - 67.8) < 0.05);
        QVERIFY(headerRule);
    }

    void detailPageSkipsEmptyCategories()
    {
        ReportDocument doc;
        prepare(doc);
        // The category exists for the right eye but has no results, and the left eye has no
        // category. Neither may leave a heading, a column title or a guideline line behind.
        doc.screeningResultOD = evaluation({{"refraction", category({})}});
        doc.screeningResultOS = evaluation({});
        Rec page;
        {
            QPainter p(&page);
            doc.drawScreeningDetailPage(p, doc.mm(19), doc.mm(42));
        }
        QVERIFY(findText(page, "Screening pass"));
        QVERIFY(!findText(page, "Cut-off"));
        QVERIFY(!findText(page, "Guideline: "));
        QCOMPARE(page.shapes.size(), 1); // the green band only
    }

    // Rows follow the left eye's list when the right eye's is empty.
    void detailPageLeftEyeRows()
    {
        ReportDocument doc;
        prepare(doc);
        // The right eye's category is present with an empty list, so taking the rows from the
        // right eye alone would lose the left eye's triggered factor.
        doc.screeningResultOD = evaluation({{"aberrometry", category({})}});
        doc.screeningResultOS = evaluation(
            {{"aberrometry",
              category(
                  {QVariantMap{
                      {"id", "rms_hoa"}, {"triggered", true}, {"skipped", false}, {"value", 0.31}, {"cutoff", 0.25}}},
                  false)}});
        doc.reportRiskFactors["aberrometry"] =
            QVariantList{QVariantMap{{"id", "rms_hoa"}, {"comparison", ">"}, {"unit", QString::fromUtf8("μm")}}};
        Rec page;
        {
            QPainter p(&page);
            doc.drawScreeningDetailPage(p, doc.mm(19), doc.mm(42));
        }
        const QStringList values = rowValues(page, "HOA RMS");
        // Joined and stripped of blanks, so the check holds however the row is divided into pieces
        // of text.
        QVERIFY2(values.join('|').remove(' ').contains("N/A"), qPrintable(values.join('|')));
        QVERIFY(values.join("").remove(' ').startsWith(">0.25"));
        QVERIFY(findText(page, "Aberrometry"));
        QCOMPARE(page.images.size(), 2);
        // The left eye's cell starts at 94.6 mm, so the icon lies at 149 mm, not at the 187.7 mm
        // it has for the right eye in detailPage().
        QVERIFY(qAbs(mm(page.images[1].target.left()) - (19 + 94.6 + 33.4 + 2)) < 0.05);
    }

    // The warning icon beside a triggered value is drawn red, its transparency kept: on a white
    // page its square holds red and white shades only, none of the icon's own grey.
    void triggeredIconIsRed()
    {
        ReportDocument doc;
        prepare(doc);
        // Has to be set before doc.mm() is used: at 20 dots to the millimetre the image of 4200 x
        // 5940 pixels holds the whole A4 page. Real pixels are needed because the test is about
        // colours within the icon.
        doc.dotsPerMm = 20;
        doc.screeningResultOD = evaluation(
            {{"refraction",
              category(
                  {QVariantMap{
                      {"id", "hyperopia"}, {"triggered", true}, {"skipped", false}, {"value", 4.25}, {"cutoff", 3.5}}},
                  false)}});
        QImage target(210 * 20, 297 * 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter p(&target);
            doc.drawScreeningDetailPage(p, doc.mm(19), doc.mm(42));
        }
        // The row below the header (42 + 7.8 + 18 + 5.8 mm), the icon 2 mm right of the right value cell.
        const QRect square(int(doc.mm(19 + 133.3 + 33.4 + 2)), int(doc.mm(73.6 + 1.1)), int(doc.mm(3.3)),
                           int(doc.mm(3.3)));
        // The square starts at 187.7 mm across and 73.6 + 1.1 = 74.7 mm down, that is at pixel
        // (3754, 1494), and is 3.3 * 20 = 66 pixels wide.
        int red = 0, grey = 0;
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                const QColor c = target.pixelColor(x, y);
                // Red needs a clear lead over green, with green and blue about equal, so (255,
                // 190, 190) at an edge still counts. White and the palest edges fall into neither
                // group.
                if (c.red() - c.green() > 60 && qAbs(c.green() - c.blue()) < 12)
                    ++red;
                else if (c.red() < 235 && c.red() - c.green() < 20) // grey or dark, not a pale red edge
                    ++grey;
            }
        }
        // Proves that the icon was drawn at all. On an empty white square the check for grey would
        // pass by itself.
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        QCOMPARE(grey, 0);
    }
};

// The painter and the icon images need a GUI application, unlike the request tests.
QTEST_MAIN(TestReportScreening)
#include "tst_reportscreening.moc"
