/*
 * Pins down the values and the page plan of a printed report with tables of input and expected
 * output. Qt Test runs each _data slot first and then the slot of the same name once per row, so
 * QFETCH names and types must match the columns. Most rows go straight into functions that get
 * their input as arguments; screeningAge also depends on the date held by Timing, which it sets
 * and clears itself. The pages test feeds ReportValues::hasAberrometry into the page plan.
 */
#include "ReportDocument.h"
#include "ReportPagePlan.h"
#include "ReportValues.h"
#include "Timing.h"

#include <QTest>

using Kind = ReportPagePlan::Kind;

class TestReportValues : public QObject
{
    Q_OBJECT

private slots:
    void visualAcuity_data()
    {
        QTest::addColumn<int>("notation");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // The input is a logMAR value, and decimal acuity is 10 to the power of its negative, with
        // two decimals: 0.30 gives 0.501, shown as 0.50, and -0.1 gives 1.259, shown as 1.26.
        QTest::newRow("decimal 0.30") << 0 << QVariant("0.30") << QVariant("0.50");
        QTest::newRow("decimal spaces") << 0 << QVariant(" 0.30 ") << QVariant("0.50");
        QTest::newRow("decimal 0") << 0 << QVariant("0") << QVariant("1.00");
        QTest::newRow("decimal -0.1") << 0 << QVariant("-0.1") << QVariant("1.26");
        QTest::newRow("decimal 1.0") << 0 << QVariant("1.0") << QVariant("0.10");
        // A dash, other text and an invalid QVariant all become a plain dash, since reading them
        // as 0 would show a believable 1.00.
        QTest::newRow("decimal dash") << 0 << QVariant("-") << QVariant("-");
        QTest::newRow("decimal spaced dash") << 0 << QVariant(" - ") << QVariant("-");
        QTest::newRow("decimal text") << 0 << QVariant("abc") << QVariant("-");
        QTest::newRow("decimal absent") << 0 << QVariant() << QVariant("-");
        QTest::newRow("logMAR unchanged") << 1 << QVariant("0.3010") << QVariant("0.3010");
        // The Snellen denominator is the numerator times 10 to the power of the logMAR value,
        // rounded to a whole number: 20 x 1.995 = 39.9 gives 20/40, and 6 x 0.794 = 4.77 gives
        // 6/5.
        QTest::newRow("snellen20 0.30") << 2 << QVariant("0.30") << QVariant("20/40");
        QTest::newRow("snellen20 0.3010") << 2 << QVariant("0.3010") << QVariant("20/40");
        QTest::newRow("snellen20 0") << 2 << QVariant("0.0000") << QVariant("20/20");
        QTest::newRow("snellen20 1.0") << 2 << QVariant("1.0") << QVariant("20/200");
        QTest::newRow("snellen20 0.2") << 2 << QVariant("0.2") << QVariant("20/32");
        QTest::newRow("snellen20 dash") << 2 << QVariant("-") << QVariant("-");
        QTest::newRow("snellen6 0.30") << 3 << QVariant("0.30") << QVariant("6/12");
        QTest::newRow("snellen6 -0.1") << 3 << QVariant("-0.1") << QVariant("6/5");
        // A notation outside 0 to 3 leaves the value unchanged instead of giving a dash.
        QTest::newRow("other notation") << 7 << QVariant("0.30") << QVariant("0.30");
    }
    void visualAcuity()
    {
        QFETCH(int, notation);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QCOMPARE(ReportValues::toNotation(notation, value).toString(), expected.toString());
    }

    // The age the report screens with: the batch's (an unknown age is 60 months, never the
    // under-five cut-offs of a negative one), counted to the application's clock.
    void screeningAge_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("months");
        // Only completed months count: with today fixed at 14/03/2026, a birthday on 15/03/2016 is
        // one day short of 120 months.
        QTest::newRow("day before") << "15/03/2016" << 119;
        QTest::newRow("on the day") << "14/03/2016" << 120;
        QTest::newRow("iso") << "2016-03-14" << 120;
        QTest::newRow("no such day") << "31/02/2016" << 60;
        QTest::newRow("two parts") << "15/03" << 60;
        QTest::newRow("empty") << "" << 60;
        QTest::newRow("future") << "01/01/2027" << 60;
        QTest::newRow("far future") << "01/01/2030" << 60;
        // Zero completed months is treated like an unknown age, so a birthday equal to today also
        // gives 60.
        QTest::newRow("born today") << "14/03/2026" << 60;
    }
    void screeningAge()
    {
        QFETCH(QString, birthday);
        QFETCH(int, months);
        Timing::setToday(QDate(2026, 3, 14));
        const int age = ReportDocument::ageInMonths(birthday);
        // The date is cleared before the comparison because a failing QCOMPARE returns from the
        // slot at once and would leave the fixed date in place for later tests.
        Timing::setToday(QDate());
        QCOMPARE(age, months);
    }

    void glassesSphericalEquivalent_data()
    {
        QTest::addColumn<QVariant>("sphere");
        QTest::addColumn<QVariant>("cylinder");
        QTest::addColumn<QString>("expected");
        // The result is the sphere plus half the cylinder, rounded to quarter steps with halves
        // going away from zero: -1.00 - 0.375 = -1.375 lies midway between -1.25 and -1.50 and
        // gives -1.50.
        QTest::newRow("-1.00/-0.75") << QVariant("-1.00") << QVariant("-0.75") << "-1.50";
        QTest::newRow("both missing") << QVariant("-") << QVariant("-") << "";
        // One missing or unreadable part counts as 0, while two dashes give an empty string. A
        // positive result carries no plus sign.
        QTest::newRow("sphere only") << QVariant("+2.00") << QVariant("-") << "2.00";
        QTest::newRow("no number") << QVariant("x") << QVariant("-0.50") << "-0.25";
        QTest::newRow("zero") << QVariant("0.25") << QVariant("-0.50") << "0.00";
        QTest::newRow("numbers") << QVariant(1.125) << QVariant(0.0) << "1.25";
    }
    void glassesSphericalEquivalent()
    {
        QFETCH(QVariant, sphere);
        QFETCH(QVariant, cylinder);
        QFETCH(QString, expected);
        QCOMPARE(ReportValues::glassesSphericalEquivalent(sphere, cylinder), expected);
    }

    void agreement_data()
    {
        QTest::addColumn<QVariantMap>("measurement");
        QTest::addColumn<QVariant>("glassesSe");
        QTest::addColumn<int>("code");
        const QVariantMap se{{"se", -1.0}};
        // Code 1 means that the values differ by at least the threshold of 1.0, so a difference of
        // exactly 1.0 already counts, while 0.75 gives 0.
        QTest::newRow("difference equals threshold") << se << QVariant("-2.00") << 1;
        QTest::newRow("below threshold") << se << QVariant("-1.75") << 0;
        // Negative codes mean that nothing could be compared: -1 without a glasses value, -2 when
        // the measurement has no "se" key, even if it holds other values.
        QTest::newRow("no glasses") << se << QVariant("-") << -1;
        QTest::newRow("no report SE") << QVariantMap{{"s", 1.0}} << QVariant("-1.00") << -2;
        // Unlike the dash, unreadable glasses text is taken as 0: the difference of 0.5 is below
        // 1.0, so the code is 0.
        QTest::newRow("glasses no number counts 0") << QVariantMap{{"se", -0.5}} << QVariant("abc") << 0;
    }
    void agreement()
    {
        QFETCH(QVariantMap, measurement);
        QFETCH(QVariant, glassesSe);
        QFETCH(int, code);
        QCOMPARE(ReportValues::agreementCode(measurement, glassesSe, 1.0), code);
    }

    void softwareVersion_data()
    {
        QTest::addColumn<QString>("odTime");
        QTest::addColumn<QString>("osTime");
        QTest::addColumn<QString>("expected");
        // The version comes from the eye measured later. The right eye must be strictly later, so
        // equal times give the left one.
        QTest::newRow("right later") << "01/03/2026 10:01"
                                     << "01/03/2026 10:00"
                                     << "R";
        QTest::newRow("equal") << "01/03/2026 10:00"
                               << "01/03/2026 10:00"
                               << "L";
        QTest::newRow("left later") << "01/03/2026 09:00"
                                    << "01/03/2026 10:00"
                                    << "L";
        // These times differ in their seconds alone, so a parser that dropped the seconds would
        // see a tie and answer L.
        QTest::newRow("seconds, right later") << "01/03/2026 10:00:30"
                                              << "01/03/2026 10:00:10"
                                              << "R";
        QTest::newRow("seconds, left later") << "01/03/2026 10:00:10"
                                             << "01/03/2026 10:00:30"
                                             << "L";
        // A time that cannot be parsed loses to one that can; if neither can, the left eye is used
        // as in a tie.
        QTest::newRow("right only valid") << "01/03/2026 10:00:10"
                                          << "garbage"
                                          << "R";
        QTest::newRow("both invalid") << "x"
                                      << "y"
                                      << "L";
    }
    void softwareVersion()
    {
        QFETCH(QString, odTime);
        QFETCH(QString, osTime);
        QFETCH(QString, expected);
        const QVariantMap od{{"dateTime", odTime}, {"softwareVersion", "R"}};
        const QVariantMap os{{"dateTime", osTime}, {"softwareVersion", "L"}};
        QCOMPARE(ReportValues::reportSoftwareVersion(od, os), expected);
        // With one map empty, the other eye's version is used, even in the rows where its time is
        // unreadable.
        QCOMPARE(ReportValues::reportSoftwareVersion(od, {}), QString("R"));
        QCOMPARE(ReportValues::reportSoftwareVersion({}, os), QString("L"));
        QCOMPARE(ReportValues::reportSoftwareVersion({}, {}), QString());
    }

    void footerLines_data()
    {
        // The left eye comes first in the columns, the calls and the printed lines, the reverse of
        // softwareVersion above.
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::newRow("same N") << "N100"
                                << "N100"
                                << "Zenvara One"
                                << "SN  N100";
        QTest::newRow("K left, N right") << "K200"
                                         << "N100"
                                         << "Zenvara One Pro | Zenvara One"
                                         << "SN  K200 | N100";
        // An empty serial drops out together with its separator, and when both are empty the SN
        // prefix goes too.
        QTest::newRow("right only") << ""
                                    << "K300"
                                    << "Zenvara One Pro"
                                    << "SN  K300";
        // Only a "K" serial number is the keratometry model: another is the base model's.
        QTest::newRow("lower-case n") << "n1"
                                      << ""
                                      << "Zenvara One"
                                      << "SN  n1";
        QTest::newRow("K left, neither right") << "K3100017"
                                               << "ZV1-SIM-0810"
                                               << "Zenvara One Pro | Zenvara One"
                                               << "SN  K3100017 | ZV1-SIM-0810";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
    }
    void footerLines()
    {
        QFETCH(QString, os);
        QFETCH(QString, od);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QCOMPARE(ReportValues::footerModelLine(os, od), model);
        QCOMPARE(ReportValues::footerSerialLine(os, od), serial);
    }

    void storeLogoSize_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("mm");
        // The shorter side is drawn 10 mm long and the other follows the pixel ratio: 500x100 is
        // 5:1 and gives 50 x 10 mm.
        QTest::newRow("20x10") << QSize(20, 10) << QSizeF(20, 10);
        QTest::newRow("500x100") << QSize(500, 100) << QSizeF(50, 10);
        QTest::newRow("100x300") << QSize(100, 300) << QSizeF(10, 30);
    }
    void storeLogoSize()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, mm);
        const double dpmm = 1200.0 / 25.4;
        const QSize drawn = ReportValues::storeLogoDrawnSize(pixels, dpmm);
        QCOMPARE(drawn.width(), qRound(mm.width() * dpmm));
        QCOMPARE(drawn.height(), qRound(mm.height() * dpmm));
        // A default QSize is -1 x -1 and has no usable ratio, so the result must be empty.
        QVERIFY(ReportValues::storeLogoDrawnSize(QSize(), dpmm).isEmpty());
    }

    void pages_data()
    {
        QTest::addColumn<QList<bool>>("flags"); // patient, refr, kera, va, wavefront, zernike, screening
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<QList<int>>("kinds");
        // Wavefront pages are numbered from 1 in page order; the other kinds have ordinal 0.
        QTest::addColumn<QList<int>>("ordinals");
        const QVariantMap k{{"serialNumber", "K123"}, {"measureMode", 0}};
        const QVariantMap kOnly{{"serialNumber", "K123"}, {"measureMode", 2}};
        const QVariantMap lowerK{{"serialNumber", "k123"}, {"measureMode", 0}};
        const int P = int(Kind::Patient), R = int(Kind::Results), W = int(Kind::Wavefront), Z = int(Kind::Zernike),
                  S = int(Kind::Screening), V = int(Kind::Simulation);
        QTest::newRow("patient only") << QList<bool>{1, 0, 0, 0, 0, 0, 0} << k << k << QList<int>{P} << QList<int>{0};
        QTest::newRow("refraction and keratometry")
            << QList<bool>{0, 1, 1, 0, 0, 0, 0} << k << k << QList<int>{R} << QList<int>{0};
        QTest::newRow("patient and two wavefront eyes")
            << QList<bool>{1, 0, 0, 0, 1, 0, 0} << k << k << QList<int>{P, W, W} << QList<int>{0, 1, 2};
        // Screening alone still brings a results page, which is where the screening summary is
        // laid out.
        QTest::newRow("screening only") << QList<bool>{0, 0, 0, 0, 0, 0, 1} << k << k << QList<int>{R, S}
                                        << QList<int>{0, 0};
        // The left eye is skipped and the right eye's page becomes number 1: the ordinal counts
        // pages and does not name an eye.
        QTest::newRow("left keratometry-only")
            << QList<bool>{0, 0, 0, 0, 1, 0, 0} << kOnly << k << QList<int>{W} << QList<int>{1};
        // The serial check is case-sensitive, so neither eye has aberrometry and the wavefront
        // flag yields no page.
        QTest::newRow("lower-case k") << QList<bool>{0, 0, 0, 0, 1, 0, 0} << lowerK << lowerK << QList<int>{}
                                      << QList<int>{};
        // Wavefront pages need an eye with aberrometry, while the Zernike page appears even with
        // empty measurements.
        QTest::newRow("empty maps") << QList<bool>{0, 0, 0, 0, 1, 1, 0} << QVariantMap() << QVariantMap()
                                    << QList<int>{Z} << QList<int>{0};
        // All four results sections: the simulation moves to a page of its own after the results.
        QTest::newRow("everything") << QList<bool>{1, 1, 1, 1, 1, 1, 1} << k << k << QList<int>{P, R, V, W, W, Z, S}
                                    << QList<int>{0, 0, 0, 1, 2, 0, 0};
        // Without the screening summary, visual acuity still fits below keratometry, so no
        // Simulation page is added.
        QTest::newRow("three results sections")
            << QList<bool>{1, 1, 1, 1, 0, 0, 0} << k << k << QList<int>{P, R} << QList<int>{0, 0};
    }
    void pages()
    {
        QFETCH(QList<bool>, flags);
        QFETCH(QVariantMap, os);
        QFETCH(QVariantMap, od);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, ordinals);
        // The flags are passed by position, so the order in the rows must match that of Flags; as
        // all are bool, the compiler would not notice a swap.
        const ReportPagePlan::Flags f{flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6]};
        const auto list = ReportPagePlan::pages(f, ReportValues::hasAberrometry(os), ReportValues::hasAberrometry(od));
        QList<int> gotKinds, gotOrdinals;
        for (const auto &p : list) {
            gotKinds << int(p.kind);
            gotOrdinals << p.wavefrontOrdinal;
        }
        QCOMPARE(gotKinds, kinds);
        QCOMPARE(gotOrdinals, ordinals);
    }

    void resultsLayout_data()
    {
        QTest::addColumn<QList<bool>>("flags");  // refraction, keratometry, va, screening
        QTest::addColumn<QList<double>>("tops"); // summary, refraction, keratometry, va
        QTest::addColumn<bool>("ownPage");
        // At 192 mm the simulation's lower row (to 277 mm) would cover the legend and the footer.
        QTest::newRow("all four") << QList<bool>{1, 1, 1, 1} << QList<double>{38, 56, 119, -1} << true;
        // Tops are in mm, and -1 marks a section that is not placed, so those below move up.
        // Refraction takes 63 (38 to 101) and keratometry below it 73 (101 to 174).
        QTest::newRow("no summary") << QList<bool>{1, 1, 1, 0} << QList<double>{-1, 38, 101, 174} << false;
        // Keratometry takes 80 mm instead of 73 when no refraction stands above it: 38 + 80 = 118.
        QTest::newRow("no refraction") << QList<bool>{0, 1, 1, 0} << QList<double>{-1, -1, 38, 118} << false;
        // The summary takes 18 mm, so keratometry starts at 38 + 18 = 56 and visual acuity at 56 +
        // 80 = 136.
        QTest::newRow("summary, no refraction") << QList<bool>{0, 1, 1, 1} << QList<double>{38, -1, 56, 136} << false;
        QTest::newRow("summary and refraction") << QList<bool>{1, 0, 1, 1} << QList<double>{38, 56, -1, 119} << false;
    }
    void resultsLayout()
    {
        QFETCH(QList<bool>, flags);
        QFETCH(QList<double>, tops);
        QFETCH(bool, ownPage);
        ReportPagePlan::Flags f;
        f.refraction = flags[0];
        f.keratometry = flags[1];
        f.visualAcuity = flags[2];
        f.screening = flags[3];
        const auto layout = ReportPagePlan::resultsLayout(f);
        QCOMPARE(QList<double>({layout.screeningSummary, layout.refraction, layout.keratometry, layout.visualAcuity}),
                 tops);
        // In the "all four" row the visual acuity top is -1 although the section was asked for;
        // this flag tells a moved section from an absent one.
        QCOMPARE(layout.visualAcuityOwnPage, ownPage);
    }

    // Keratometry is reported for the keratometry model's measurements ("K" serials) alone.
    void keratometryOfTheKeratometryModel_data()
    {
        QTest::addColumn<QVariantMap>("measurement");
        QTest::addColumn<bool>("shown");
        // As the rows show, mode 0 measures both, 1 refraction only and 2 keratometry only; a
        // non-zero error hides the keratometry.
        const auto m = [](const QString &serial, int mode, int error) {
            return QVariantMap{{"serialNumber", serial}, {"measureMode", mode}, {"kErrorType", error}};
        };
        QTest::newRow("K serial, both") << m("K3100017", 0, 0) << true;
        QTest::newRow("K serial, keratometry only") << m("K3100017", 2, 0) << true;
        QTest::newRow("K serial, refraction only") << m("K3100017", 1, 0) << false;
        QTest::newRow("K serial, keratometry error") << m("K3100017", 0, 3) << false;
        QTest::newRow("another model's serial") << m("ZV1-SIM-0810", 0, 0) << false;
        QTest::newRow("base model") << m("N2100044", 0, 0) << false;
        // An absent mode and error would convert to 0, the values that pass in the first row, so
        // the missing serial has to decide here.
        QTest::newRow("no measurement") << QVariantMap() << false;
    }
    void keratometryOfTheKeratometryModel()
    {
        QFETCH(QVariantMap, measurement);
        QFETCH(bool, shown);
        QCOMPARE(ReportValues::hasKeratometry(measurement), shown);
    }
};

// This main creates a QCoreApplication only, so tests added here cannot use widgets, fonts or
// pixmaps.
QTEST_GUILESS_MAIN(TestReportValues)
#include "tst_reportvalues.moc"
