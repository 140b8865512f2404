/*
 * Checks the stepping, transposing and text writing of result rows against values worked out by
 * hand or by a second calculation. A slot with a _data partner runs once per row of the table that
 * partner fills, fetching its columns by name. Values are read by numberOf and stepped by
 * shownDiopter or shownAxis; displayFields must write the same numbers that shownRefraction gives.
 * rowMetrics takes a row as already shown, so it also needs the notation that row was written in.
 * The slots share no state, since row() builds a fresh map per call, and can run alone.
 */
#include "DisplayRounding.h"
#include "ResultDisplayRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The result rows as the patient pages show them: the steps, the texts the rows keep, the
// conversions of a row and its own screening metrics; and the screens' steps beside the files'.
class TstResultDisplayRules : public QObject
{
    Q_OBJECT

    using Rules = ResultDisplayRules;

    // A device row with plain values; given fields replace the defaults of the same key or are
    // added, so a test names just what it varies. Refraction is given as texts and keratometry as
    // numbers. Measure mode 0 and error type 0 leave both in use, and rowMetrics_data counts on
    // the default -1.00, -0.50 and -1.14.
    static QVariantMap row(const QVariantMap &fields)
    {
        QVariantMap r{{"s", "-1.00"},         {"c", "-0.50"},   {"a", "90"},      {"se", "-1.25"}, {"measureMode", 0},
                      {"kErrorType", 0},      {"k1Mm", 7.8},    {"k2Mm", 7.6},    {"kAvgMm", 7.7}, {"k1Diopter", 43.27},
                      {"kCylDiopter", -1.14}, {"kCylAxis", 90}, {"spotSize", "5"}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }

private slots:
    void diopterSteps_data()
    {
        // QFETCH looks columns up at run time, so names and types here must match those in
        // diopterSteps, and a row streams its cells in this order. QVariant lets texts and numbers
        // share one table.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("shown");
        // Precision 0 steps by 0.25, 1 by 0.125 and 2 by 0.01, with halves going away from zero.
        // 0.125 is 0.5 of a 0.25 step and becomes 0.25; -0.0625 is a quarter of a step and becomes
        // zero.
        QTest::newRow("0.25: 0.125 up") << QVariant(0.125) << 0 << 0.25;
        QTest::newRow("0.25: -0.125 away from zero") << QVariant(-0.125) << 0 << -0.25;
        QTest::newRow("0.25: 1.125") << QVariant(1.125) << 0 << 1.25;
        QTest::newRow("0.25: -0.0625 to zero") << QVariant(-0.0625) << 0 << 0.0;
        QTest::newRow("0.25: text") << QVariant("-1.30") << 0 << -1.25;
        QTest::newRow("0.125: -0.0625") << QVariant(-0.0625) << 1 << -0.125;
        QTest::newRow("0.01: 0.125") << QVariant(0.125) << 2 << 0.13;
        QTest::newRow("0.01: -0.125") << QVariant(-0.125) << 2 << -0.13;
        // As a double 2.675 is 2.67499..., so rounding its exact value would give 2.67. The rule
        // must see the decimal half that was written; 1.005 and 1.015 are the same case.
        QTest::newRow("0.01: decimal half 2.675") << QVariant("2.675") << 2 << 2.68;
        QTest::newRow("0.01: decimal half -2.675") << QVariant(-2.675) << 2 << -2.68;
        QTest::newRow("0.01: decimal half 1.005 below the half in binary") << QVariant("1.005") << 2 << 1.01;
        QTest::newRow("unknown precision -1 is 0.25") << QVariant(0.3) << -1 << 0.25;
        // 0.13 tells the steps apart: a step of 0.125 would give 0.125 and one of 0.01 would give
        // 0.13, so 0.25 can come from the fallback alone.
        QTest::newRow("unknown precision 7 is 0.25") << QVariant(0.13) << 7 << 0.25;
        QTest::newRow("0.25: 0.375 up") << QVariant(0.375) << 0 << 0.5;
        QTest::newRow("0.25: -0.375 away from zero") << QVariant(-0.375) << 0 << -0.5;
        QTest::newRow("0.25: -1.125 away from zero") << QVariant(-1.125) << 0 << -1.25;
        QTest::newRow("0.25: 0.37 down") << QVariant(0.37) << 0 << 0.25;
        QTest::newRow("0.125: 1.125 kept") << QVariant(1.125) << 1 << 1.125;
        QTest::newRow("0.125: 0.12 up") << QVariant(0.12) << 1 << 0.125;
        QTest::newRow("0.125: 2.4375") << QVariant(2.4375) << 1 << 2.5;
        QTest::newRow("0.125: -2.4375 away from zero") << QVariant(-2.4375) << 1 << -2.5;
        QTest::newRow("0.01: -1.125") << QVariant(-1.125) << 2 << -1.13;
        QTest::newRow("0.01: -0.375 away from zero") << QVariant(-0.375) << 2 << -0.38;
        QTest::newRow("0.01: decimal half 1.015 below the half in binary") << QVariant(1.015) << 2 << 1.02;
    }

    void diopterSteps()
    {
        QFETCH(QVariant, value);
        QFETCH(int, precision);
        QFETCH(double, shown);
        // QCOMPARE takes negative zero as equal to 0.0; the sign of a zero is checked in
        // screensAndFilesStepAlike.
        QCOMPARE(Rules::shownDiopter(Rules::numberOf(value), precision), shown);
    }

    void axisSteps_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("shown");
        // The axis precisions are 0 for 1 degree, 1 for 5 and 2 for 10. An unknown one falls back
        // to 5, the step of precision 1, not to that of precision 0.
        QTest::newRow("5: 92") << QVariant(92) << 1 << 90.0;
        QTest::newRow("5: 93") << QVariant(93) << 1 << 95.0;
        QTest::newRow("5: 88") << QVariant(88) << 1 << 90.0;
        // The fraction goes before the stepping: 87.9 becomes 87, or 17.4 steps of 5, and shows
        // 85. Stepping 87.9 itself would be 17.58 steps and show 90.
        QTest::newRow("5: 87.9 truncated first") << QVariant("87.9") << 1 << 85.0;
        QTest::newRow("5: 92.5 truncated first") << QVariant(92.5) << 1 << 90.0;
        // 178 is 35.6 steps and goes up to 180. 0 and 180 name the same meridian, but neither is
        // turned into the other: 2 shows 0 and 178 shows 180.
        QTest::newRow("5: 178 no wrap") << QVariant(178) << 1 << 180.0;
        QTest::newRow("5: 2 to 0") << QVariant(2) << 1 << 0.0;
        QTest::newRow("10: 95 half up") << QVariant(95) << 2 << 100.0;
        QTest::newRow("10: 175") << QVariant(175) << 2 << 180.0;
        QTest::newRow("10: 4") << QVariant(4) << 2 << 0.0;
        QTest::newRow("10: 5") << QVariant(5) << 2 << 10.0;
        QTest::newRow("1: 92.7") << QVariant(92.7) << 0 << 92.0;
        QTest::newRow("unknown -1 is 5") << QVariant(93) << -1 << 95.0;
        QTest::newRow("unknown 9 is 5") << QVariant(47) << 9 << 45.0;
        QTest::newRow("5: 47.6 truncated first") << QVariant(47.6) << 1 << 45.0;
        QTest::newRow("5: 47.9 text truncated first") << QVariant("47.9") << 1 << 45.0;
        QTest::newRow("5: 0") << QVariant(0) << 1 << 0.0;
        QTest::newRow("10: 15 half up") << QVariant(15) << 2 << 20.0;
        QTest::newRow("10: 97.9 truncated first") << QVariant(97.9) << 2 << 100.0;
        QTest::newRow("10: 180 no wrap") << QVariant(180) << 2 << 180.0;
        QTest::newRow("1: 97.9") << QVariant(97.9) << 0 << 97.0;
    }

    void axisSteps()
    {
        QFETCH(QVariant, value);
        QFETCH(int, precision);
        QFETCH(double, shown);
        QCOMPARE(Rules::shownAxis(Rules::numberOf(value), precision), shown);
    }

    void readingAndTexts()
    {
        // Blanks around the number, a leading plus, a missing digit before the point and an
        // exponent are accepted: +.5e1 is 0.5 times 10.
        QCOMPARE(Rules::numberOf(QVariant(" 1.5 ")), 1.5);
        QCOMPARE(Rules::numberOf(QVariant("+.5e1")), 5.0);
        // None of these may read as 0 or 1; a bool, for one, would become 1 by QVariant's own
        // conversion. NaN never equals itself, hence isnan.
        for (const QVariant &none : {QVariant(), QVariant(""), QVariant("1,5"), QVariant("abc"), QVariant(true)})
            QVERIFY2(std::isnan(Rules::numberOf(none)), qPrintable(none.toString()));
        // integerOf is laxer than numberOf: it takes the leading digits of a text and drops the
        // rest, and cuts 2.9 to 2. It returns a double so that a missing value can be NaN.
        QCOMPARE(Rules::integerOf(QVariant("2abc")), 2.0);
        QCOMPARE(Rules::integerOf(QVariant(2.9)), 2.0);
        QVERIFY(std::isnan(Rules::integerOf(QVariant())));

        // These are not QString::number's texts, which would be 1e-07, nan and inf: the exponent
        // has no padding zero, the words are spelled out and a negative zero loses its sign.
        const QList<std::pair<double, QString>> texts{{-1.25, "-1.25"},       {2.0, "2"},
                                                      {0.5, "0.5"},           {-0.0, "0"},
                                                      {0.13, "0.13"},         {180.0, "180"},
                                                      {1e-7, "1e-7"},         {NAN, "NaN"},
                                                      {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}};
        for (const auto &[value, text] : texts)
            QCOMPARE(Rules::decimalText(value), text);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QStringList>("shown"); // s, c, a, se
        // The sphere becomes -1.00 + -0.50 = -1.5, the cylinder changes sign and the axis turns by
        // 90 degrees; the equivalent is the same in both notations.
        QTest::newRow("plus cylinder turns 90 to 180") << row({}) << QStringList{"-1.5", "0.5", "180", "-1.25"};
        // A cylinder of 0 is not transposed, so the axis stays at 92 and does not turn to 2. The
        // sphere steps to negative zero, whose text must have no minus sign.
        QTest::newRow("negative zero reads 0, axis truncated")
            << row({{"s", "-0.0625"}, {"c", "0"}, {"a", "92.7"}, {"se", "0.125"}})
            << QStringList{"0", "0", "92", "0.25"};
        // A bad sphere spoils only the sphere; an empty equivalent is no number.
        QTest::newRow("no numbers") << row({{"s", "abc"}, {"c", "-0.25"}, {"a", "10"}, {"se", ""}})
                                    << QStringList{"NaN", "0.25", "100", "NaN"};
    }

    void rowTexts()
    {
        QFETCH(QVariantMap, given);
        QFETCH(QStringList, shown);
        // The settings are, in order, diopter precision, axis precision, notation (0 minus, 1
        // plus), keratometric index and keratometry model. The given row has a k1Diopter, so the
        // last check also shows that an untouched field is not copied into the result.
        const QVariantMap out = Rules::displayFields(given, {0, 0, 1, 3, 0});
        QCOMPARE((QStringList{out["s"].toString(), out["c"].toString(), out["a"].toString(), out["se"].toString()}),
                 shown);
        // Model 0 keeps the device's keratometry.
        QVERIFY(!out.contains("k1Diopter"));
    }

    void rowKeratometry()
    {
        // 337.5 / 7.5 gives a whole K1 of 45, and 337.5 / 7.4 a steeper K2 of about 45.61, so K1 -
        // K2 is about -0.61. With model 1 the powers come from these radii, not from the 43.27 and
        // -1.14 that row() supplies.
        const QVariantMap given = row({{"k1Mm", 7.5}, {"k2Mm", 7.4}, {"kAvgMm", 7.45}, {"kCylAxis", 90}});
        const QVariantMap out = Rules::displayFields(given, {2, 2, 1, 3, 1});
        QCOMPARE(out["k1Diopter"].toDouble(), 45.0);
        QCOMPARE(out["k2Diopter"].toDouble(), 337.5 / 7.4);
        // The mean power is that of the mean radius, unstepped.
        QCOMPARE(out["kAvgDiopter"].toDouble(), 337.5 / 7.45);
        // K1 - K2 is negative; plus cylinder turns it and its axis.
        QCOMPARE(out["kCylDiopter"].toDouble(), -(45 - 337.5 / 7.4));
        QCOMPARE(out["kCylAxis"].toDouble(), 180.0);
        // Index 0 uses 331.5, and 331.5 / 7.5 = 44.2. The unknown index -1 falls back to 337.5,
        // which gives 45.
        QCOMPARE(Rules::cornealPower(7.5, 0), 44.2);
        QCOMPARE(Rules::cornealPower(7.5, -1), 45.0);
        QVERIFY(std::isinf(Rules::cornealPower(0, 3)));
        // Minus cylinder keeps the sign and the axis.
        const QVariantMap kept = Rules::displayFields(given, {2, 2, 0, 3, 1});
        QCOMPARE(kept["kCylDiopter"].toDouble(), 45 - 337.5 / 7.4);
        QCOMPARE(kept["kCylAxis"].toDouble(), 90.0);
    }

    // The numbers the patient log's pages show: transposed on the unstepped values, then stepped.
    void shownRefraction_data()
    {
        QTest::addColumn<QList<double>>("given"); // s, c, a, se
        QTest::addColumn<int>("notation");
        QTest::addColumn<QList<double>>("shown");
        // -0.40 and -0.20 give a plus-cylinder sphere of -0.50 (from -0.60), not -0.75.
        QTest::newRow("plus, transposed before stepping")
            << QList<double>{-0.4, -0.2, 10, -0.5} << 1 << QList<double>{-0.5, 0.25, 100, -0.5};
        QTest::newRow("plus, axis 90 to 180")
            << QList<double>{-1, -0.5, 90, -1.25} << 1 << QList<double>{-1.5, 0.5, 180, -1.25};
        // An axis up to 90 gains 90 and one above it loses 90, so an axis above 0 and up to 180
        // stays in that range: 90 gives 180, 180 gives 90 and 91 gives 1.
        QTest::newRow("plus, axis 180 to 90")
            << QList<double>{-1, -0.5, 180, -1.25} << 1 << QList<double>{-1.5, 0.5, 90, -1.25};
        QTest::newRow("plus, axis 91 to 1, stepped to 0")
            << QList<double>{0, -1, 91, -0.5} << 1 << QList<double>{-1, 1, 0, -0.5};
        // Without a cylinder there is nothing to turn: axis 12 is just stepped to 10, where a
        // turned one would show 100.
        QTest::newRow("plus, zero cylinder kept") << QList<double>{-1, 0, 12, -1} << 1 << QList<double>{-1, 0, 10, -1};
        QTest::newRow("minus kept") << QList<double>{1.13, -0.37, 10, 0.945} << 0 << QList<double>{1.25, -0.25, 10, 1};
        // 1.13 - 0.37 = 0.76 shows 0.75, and 0.37 is 1.48 steps and shows 0.25. Stepping first
        // would give 1.25 - 0.25 = 1.00 for the sphere.
        QTest::newRow("plus of a stored row")
            << QList<double>{1.13, -0.37, 10, 0.945} << 1 << QList<double>{0.75, 0.25, 100, 1};
        QTest::newRow("plus, sphere and cylinder cancel")
            << QList<double>{1, -1, 91, 0.5} << 1 << QList<double>{0, 1, 0, 0.5};
    }

    void shownRefraction()
    {
        QFETCH(QList<double>, given);
        QFETCH(int, notation);
        QFETCH(QList<double>, shown);
        const Rules::Refraction r =
            Rules::shownRefraction(given[0], given[1], given[2], given[3], {0, 1, notation, 3, 0});
        // The lists are compared element by element without tolerance. That works because the
        // expected numbers are multiples of 0.25 or whole degrees, which a double holds exactly.
        QCOMPARE((QList<double>{r.s, r.c, r.a, r.se}), shown);
        // The texts of the connected page's rows are these numbers.
        const QVariantMap texts = Rules::displayFields(
            {{"s", given[0]}, {"c", given[1]}, {"a", given[2]}, {"se", given[3]}}, {0, 1, notation, 3, 0});
        QCOMPARE(texts["s"].toString(), Rules::decimalText(r.s));
        QCOMPARE(texts["a"].toString(), Rules::decimalText(r.a));
    }

    void shownRefractionEdges()
    {
        // A tie below zero goes away from zero, like the result cards; a zero may keep its sign,
        // which the two-decimal texts write as 0.00.
        const Rules::Refraction tie = Rules::shownRefraction(-0.125, -0.0625, 5, -0.124, {0, 0, 0, 3, 0});
        // -0.125 is exactly half a step and goes out to -0.25, while -0.124 falls just short of
        // the half and -0.0625 is a quarter, so both give zero.
        QCOMPARE(tie.s, -0.25);
        QCOMPARE(tie.c, 0.0);
        QCOMPARE(tie.se, 0.0);
        QCOMPARE(tie.a, 5.0);
        // No number stays no number; the axis of none too.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Plus notation is set here so that NaN also passes through the transposing, not just the
        // stepping.
        const Rules::Refraction none = Rules::shownRefraction(nan, nan, nan, nan, {0, 1, 1, 3, 0});
        QVERIFY(std::isnan(none.s) && std::isnan(none.c) && std::isnan(none.a) && std::isnan(none.se));
    }

    void shownKeratometry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("notation");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        QTest::addColumn<double>("kCyl");
        QTest::addColumn<double>("kCylAxis");
        // Index 0 to 4 select 331.5, 332, 336, 337.5 and 338, divided by the radius in
        // millimetres. Here K1 is about 43.27 and K2 is 45, so minus shows about -1.73 at 92.7,
        // and plus about 1.73 at 2.7.
        QTest::newRow("1.3375, minus") << 3 << 0 << 337.5 / 7.8 << 45.0 << 337.5 / 7.8 - 45 << 92.7;
        QTest::newRow("1.3375, plus turns the axis") << 3 << 1 << 337.5 / 7.8 << 45.0 << 45 - 337.5 / 7.8 << 92.7 - 90;
        QTest::newRow("1.3315, plus") << 0 << 1 << 331.5 / 7.8 << 44.2 << 44.2 - 331.5 / 7.8 << 92.7 - 90;
        QTest::newRow("1.332") << 1 << 0 << 332 / 7.8 << 332 / 7.5 << 332 / 7.8 - 332 / 7.5 << 92.7;
        QTest::newRow("1.336") << 2 << 0 << 336 / 7.8 << 336 / 7.5 << 336 / 7.8 - 336 / 7.5 << 92.7;
        QTest::newRow("1.338") << 4 << 0 << 338 / 7.8 << 338 / 7.5 << 338 / 7.8 - 338 / 7.5 << 92.7;
        QTest::newRow("unknown index is 1.3375") << -1 << 0 << 337.5 / 7.8 << 45.0 << 337.5 / 7.8 - 45 << 92.7;
    }

    void shownKeratometry()
    {
        QFETCH(int, index);
        QFETCH(int, notation);
        QFETCH(double, k1);
        QFETCH(double, k2);
        QFETCH(double, kCyl);
        QFETCH(double, kCylAxis);
        // Precision 2 for both would step K1 to 43.27 and the axis 92.7 to 90. The expected values
        // are the unstepped ones, so keratometry must leave here unrounded.
        const Rules::Keratometry k = Rules::shownKeratometry(7.8, 7.5, 7.65, 92.7, {2, 2, notation, index, 1});
        QCOMPARE(k.k1, k1);
        QCOMPARE(k.k2, k2);
        // The mean power belongs to the mean radius and is not the mean of the two powers: 337.5 /
        // 7.65 is about 44.118, while K1 and K2 average about 44.135.
        QCOMPARE(k.kAvg, DisplayRounding::keratometricConstant(index) / 7.65);
        QCOMPARE(k.kCyl, kCyl);
        QCOMPARE(k.kCylAxis, kCylAxis);
        // A radius of 0 has an infinite power, as the screens always showed it.
        QVERIFY(std::isinf(Rules::shownKeratometry(0, 7.5, 7.65, 90, {2, 2, notation, index, 1}).k1));
    }

    void rowMetrics_data()
    {
        QTest::addColumn<QVariantMap>("shown");
        QTest::addColumn<int>("notation");
        QTest::addColumn<double>("prism");
        QTest::addColumn<QList<double>>("metrics"); // hyperopia, myopia, astigmatism, strabismus, kAstigmatism
        // Hyperopia is the more positive meridian and myopia the more negative one. In minus
        // cylinder these are s = -1 and s + c = -1.5; in plus cylinder they are s + c and s. The
        // next row is the same eye in plus, so its first three metrics must not change.
        QTest::newRow("minus cylinder") << row({{"s", "-1"}, {"c", "-0.5"}}) << 0 << 2.0
                                        << QList<double>{-1, -1.5, 0.5, 2, 1.14};
        QTest::newRow("plus cylinder") << row({{"s", "-1.5"}, {"c", "0.5"}}) << 1 << 0.0
                                       << QList<double>{-1, -1.5, 0.5, 0, 1.14};
        QTest::newRow("unknown notation reads as plus")
            << row({{"s", "-1.5"}, {"c", "0.5"}}) << -1 << 0.0 << QList<double>{-1, -1.5, 0.5, 0, 1.14};
        // NaN equals nothing, so a prism that got through would fail the comparison. The zeros
        // show that mode 2 leaves out both the prism and the sphere of 3.
        QTest::newRow("keratometry only")
            << row({{"measureMode", 2}, {"s", "3"}}) << 0 << double(NAN) << QList<double>{0, 0, 0, 0, 1.14};
        QTest::newRow("refraction only") << row({{"measureMode", "1"}}) << 0 << 0.0
                                         << QList<double>{-1, -1.5, 0.5, 0, 0};
        QTest::newRow("keratometry error")
            << row({{"kErrorType", 3}}) << 0 << 0.0 << QList<double>{-1, -1.5, 0.5, 0, 0};
        // A sphere that is no number turns hyperopia and myopia into 0, not NaN, and the cylinder
        // still counts.
        QTest::newRow("sphere no number") << row({{"s", "x"}}) << 0 << 0.0 << QList<double>{0, 0, 0.5, 0, 1.14};
    }

    void rowMetrics()
    {
        QFETCH(QVariantMap, shown);
        QFETCH(int, notation);
        QFETCH(double, prism);
        QFETCH(QList<double>, metrics);
        const QVariantMap out = Rules::rowMetrics(shown, notation, prism);
        const QList<double> got{out["hyperopia"].toDouble(), out["myopia"].toDouble(), out["astigmatism"].toDouble(),
                                out["strabismus"].toDouble(), out["kAstigmatism"].toDouble()};
        QCOMPARE(got, metrics);
    }

    void rmsAtThreeMillimetres_data()
    {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<double>("rms");
        QTest::addColumn<bool>("available");
        // Coefficients can be brought down to a smaller pupil, but 2.9 mm would have to be
        // extended past what was measured. The RMS then reads 0, so the flag is what tells it from
        // a real 0.
        QTest::newRow("2.9 mm not available") << "2.9" << 0.0 << false;
        // At a pupil ratio of 1 the weight of the order 5 partner is 1 - 1 = 0, so zk16 drops out
        // and the RMS is the square root of 0.0525, about 0.229.
        QTest::newRow("3.0 mm unscaled") << "3.0" << std::sqrt(0.1 * 0.1 + 0.2 * 0.2 + 0.05 * 0.05) << true;
        // Order 3 becomes (a3 - 0.75 * sqrt(24) * a5) / 8, order 4 a4 / 16.
        QTest::newRow("6.0 mm rescaled") << "6.0"
                                         << std::sqrt(std::pow((0.1 - 0.75 * std::sqrt(24) * 0.04) / 8, 2) +
                                                      std::pow(0.2 / 16, 2) + std::pow(0.05 / 8, 2))
                                         << true;
        QTest::newRow("no number") << "" << 0.0 << false;
    }

    void rmsAtThreeMillimetres()
    {
        QFETCH(QString, pupil);
        QFETCH(double, rms);
        QFETCH(bool, available);
        // zk6 (3, -3) with its order-5 partner zk16 (5, -3); zk12 (4, 0); zk8 (3, 1) alone;
        // zk2 (order 1) takes no part.
        const QVariantMap r = row(
            {{"spotSize", pupil}, {"zk6", "0.1"}, {"zk16", "0.04"}, {"zk12", "0.2"}, {"zk8", "0.05"}, {"zk2", "9"}});
        const QVariantMap out = Rules::rowMetrics(r, 0, 0);
        // The expected value is calculated in another order of operations, so a small absolute
        // difference is allowed. The 9 in zk2 would swamp the result if order 1 were counted.
        QVERIFY(std::fabs(out["rmshoa"].toDouble() - rms) < 1e-12);
        QCOMPARE(out["rmshoaAvailable"].toBool(), available);
        // Without refraction there is no RMS whatever the pupil.
        QCOMPARE(Rules::rowMetrics(row({{"measureMode", 2}, {"spotSize", pupil}}), 0, 0)["rmshoaAvailable"].toBool(),
                 false);
    }

    // The RMS written out for orders 3 and 4 gives what the general rescaling of the Zernike
    // coefficients to the 3 mm pupil gives, to the bit, over pupils, texts and missing values.
    void rmsAsTheGeneralRescaling()
    {
        const auto factorial = [](int k) {
            double f = 1;
            for (int i = 2; i <= k; ++i)
                f *= i;
            return f;
        };
        // Coefficient (n, m) in the OSA single index; 0 outside indices 0 to 20.
        const auto coefficient = [](const QVector<double> &a, int n, int m) {
            // (3, -3) gives (15 - 3) / 2 = 6 and (5, -3) gives 16. Index 20 is (5, 5), the last
            // coefficient of order 5.
            const int index = (n * (n + 2) + m) / 2;
            return index >= 0 && index <= 20 ? a[index] : 0.0;
        };
        // The coefficient (n, m) rescaled from the measured pupil to the target one (ratio epsilon).
        const auto rescaled = [&](const QVector<double> &a, double epsilon, int n, int m) {
            const int highestOrder = 5;
            double sum = 0;
            // s walks the higher orders with the same m, n + 2s, up to order 5. Order 3 has one
            // such term and order 4 none, so order 4 is just multiplied by epsilon to the fourth.
            for (int s = 1; s <= (highestOrder - n) / 2; ++s) {
                double y = 0;
                for (int t = 0; t <= s; ++t) {
                    double product = 1;
                    // For s = 1 the loop does not run and the product stays 1. It matters from s =
                    // 2, which the check of (0, 0) below reaches.
                    for (int k = 0; k <= s - 2; ++k)
                        product *= n + t + k + 2;
                    const double sign = (s + t) % 2 == 0 ? 1 : -1;
                    y += sign / (factorial(s - t) * factorial(t)) * product * std::pow(epsilon, 2 * t);
                }
                sum += std::sqrt(double((n + 2 * s + 1) * (n + 1))) * y * coefficient(a, n + 2 * s, m);
            }
            return std::pow(epsilon, n) * (coefficient(a, n, m) + sum);
        };
        // The reference is checked before it is used. With a unit (4, 0) and ratio 0.5, order 4
        // keeps 0.5^4 = 0.0625, and (2, 0) receives 0.25 * sqrt(15) * -0.75 = -0.7262.
        QVector<double> unit(21, 0.0);
        unit[12] = 1;
        QCOMPARE(QString::number(rescaled(unit, 0.5, 4, 0), 'f', 4), QStringLiteral("0.0625"));
        QCOMPARE(QString::number(rescaled(unit, 0.5, 2, 0), 'f', 4), QStringLiteral("-0.7262"));
        QCOMPARE(QString::number(rescaled(unit, 0.5, 0, 0), 'f', 4), QStringLiteral("0.8385"));

        const auto reference = [&](const QVariantMap &row) {
            const double pupil = Rules::numberOf(row.value("spotSize"));
            // NaN stands for no RMS: a row with keratometry only, an unreadable pupil or one below
            // 3 mm.
            if (row.value("measureMode").toInt() == 2 || std::isnan(pupil) || pupil < 3.0)
                return std::numeric_limits<double>::quiet_NaN();
            QVector<double> a;
            for (int j = 0; j <= 20; ++j) {
                const QVariant value = row.value(QStringLiteral("zk%1").arg(j));
                // A missing or null coefficient counts as 0, but a text that is no number becomes
                // NaN and carries through the sum, as zk9 does in row 10.
                a.append(value.isNull() ? 0.0 : Rules::numberOf(value));
            }
            const double epsilon = (3.0 / 2) / (pupil / 2);
            double sumSquares = 0;
            for (int j = 6; j <= 14; ++j) {
                // Recovers the order from the single index: 6 gives (7 - 1) / 2 = 3, and 14 gives
                // 4.8, cut to 4. Indices 6 to 14 are thus orders 3 and 4, and m follows as 2j -
                // n(n + 2).
                const int n = int(std::floor((std::sqrt(8.0 * j + 1) - 1) / 2));
                const double b = rescaled(a, epsilon, n, 2 * j - n * (n + 2));
                sumSquares += b * b;
            }
            return std::sqrt(sumSquares);
        };
        const QVariantList pupils{3.0, 3.1, 4.5, 5.25, 6.0, 7.3, 8, "5.5", 2.99, QVariant(), "x"};
        int compared = 0;
        for (int p = 0; p < pupils.size(); ++p) {
            for (int k = 0; k < 12; ++k) {
                QVariantMap r{{"measureMode", k % 5 == 4 ? 2 : 0}, {"spotSize", pupils[p]}, {"s", 0}, {"c", 0}};
                for (int j = 0; j <= 20; ++j) {
                    // The sine gives repeatable coefficients of both signs, and the two factors
                    // mix large and small ones in a row.
                    const double v = std::sin(1.7 * j + 0.31 * k + p) * (j % 3 == 0 ? 0.9 : 0.013);
                    const QString key = QStringLiteral("zk%1").arg(j);
                    // Row 7 has a null where an order 5 partner belongs. Row 8 has a text instead
                    // of a number; 17 significant digits read back as the same double, so the
                    // result may not change.
                    if (k == 7 && j == 16)
                        r.insert(key, QVariant::fromValue(nullptr));
                    else if (k == 8 && j == 12)
                        r.insert(key, QString::number(v, 'g', 17));
                    else if (!(k == 9 && j == 18))
                        r.insert(key, v);
                }
                if (k == 10)
                    r.insert("zk9", "abc");
                const double expected = reference(r);
                const double rms = Rules::rmsHoa3mm(r);
                const QByteArray what = QStringLiteral("pupil %1, row %2").arg(pupils[p].toString()).arg(k).toUtf8();
                if (std::isnan(expected)) {
                    QVERIFY2(std::isnan(rms), what.constData());
                } else {
                    // The equality is exact, so the order of operations in rmsHoa3mm matters: a
                    // rearrangement that is equal on paper can differ in the last bit and fail
                    // here.
                    QVERIFY2(rms == expected, what.constData());
                    ++compared;
                }
            }
        }
        // Guards against a run in which nearly everything is NaN. Eight pupils are usable and nine
        // of the twelve rows give a number, so 72 comparisons are expected.
        QVERIFY(compared > 50);
    }

    // The screens step with the files' rule, decimal halves that lie below the half in binary
    // included. A negative value that steps to zero is negative zero in both; the screens write
    // it 0.
    void screensAndFilesStepAlike()
    {
        const QList<double> values{0.125, -0.125, 1.125, -1.125, 0.375, -0.375, -0.0625, 0.0625, -0.1,
                                   -1.3,  2.49,   -7.87, 13.04,  -3.3,  -0.01,  1.005,   -1.005, 2.675};
        // 7 is no known precision; screens and files must fall back to the same step.
        for (int precision : {0, 1, 2, 7}) {
            for (const double value : values) {
                double file = value;
                // roundDiopter changes its argument in place, so it gets a copy and value stays as
                // it was for the other two calls.
                DisplayRounding::roundDiopter(file, precision);
                const double shown = Rules::shownDiopter(value, precision);
                const QString row = QStringLiteral("%1 at %2").arg(value).arg(precision);
                // The == alone would take 0.0 and -0.0 as equal, so the sign bits are compared
                // too.
                QVERIFY2(shown == file && std::signbit(shown) == std::signbit(file), qPrintable(row));
                // The screening's maps step alike but for the sign of zero.
                QVERIFY2(DisplayRounding::roundDiopterMap(value, precision) == file, qPrintable(row));
            }
        }
        double file = 1.005;
        DisplayRounding::roundDiopter(file, 2);
        QCOMPARE(file, 1.01);
        QCOMPARE(Rules::shownDiopter(1.005, 2), 1.01);
        QVERIFY(std::signbit(Rules::shownDiopter(-0.1, 0)));
        QCOMPARE(Rules::decimalText(Rules::shownDiopter(-0.1, 0)), QStringLiteral("0"));
        // Whole-degree axes step alike too.
        for (int axis = 0; axis <= 180; ++axis) {
            // 5 is an unknown axis precision. roundAxis works on an int, so the two can be
            // compared on whole degrees only; the cutting of fractions is covered by axisSteps.
            for (int precision : {0, 1, 2, 5}) {
                int file = axis;
                DisplayRounding::roundAxis(file, precision);
                QCOMPARE(Rules::shownAxis(axis, precision), double(file));
            }
        }
    }
};

// Runs under QCoreApplication, without a display. The moc include that follows is needed because a
// class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TstResultDisplayRules)
#include "tst_resultdisplayrules.moc"
