/*
 * Checks the rounding and transposition rules for refraction values, the screening results derived
 * from them, and the Zernike coefficient lookup. Measurements are mostly lists of QVariantMap, one
 * map per measurement; the metrics methods write their results into the maps they are given, and
 * the tests read them back from there. A table-driven test takes its rows from the slot of the
 * same name ending in _data, which Qt Test runs first. The last large test runs the same
 * derivation on maps and on ScreeningMeasurement objects and demands equal results. No state
 * passes from one test to the next.
 */
#include "DisplayRounding.h"
#include "ScreeningMetrics.h"
#include "ZernikeCoefficients.h"

#include <QtTest>

#include <cmath>
#include <random>

namespace {

// The spherical equivalent is computed here from the unrounded sphere and cylinder, so (1, -2, 90)
// carries se = 0. Mode 2 marks a measurement as keratometry only; the default 0 leaves both
// refraction and keratometry usable.
QVariantMap refraction(double s, double c, double a, int mode = 0)
{
    return {{"s", s}, {"c", c}, {"a", a}, {"se", s + c / 2}, {"measureMode", mode}};
}

QVariantList one(const QVariantMap &m)
{
    return QVariantList{m};
}

// Builds a measurement with all of zk0 to zk20 present, so a row names just the terms it cares
// about. A term above index 20 would be dropped without notice.
QVariantMap zernike(double pupil, const QMap<int, double> &terms)
{
    QVariantMap m{{"spotSize", pupil}, {"measureMode", 0}};
    // The upper bound includes zk20, the last fifth-order term, which completes the three orders
    // that the RMS rows below draw on.
    for (int j = 0; j <= 20; ++j)
        m.insert(QStringLiteral("zk%1").arg(j), terms.value(j, 0.0));
    return m;
}

} // namespace

class TstScreeningMetrics : public QObject
{
    Q_OBJECT

private slots:
    // Halves go away from zero on both sides: -0.125 / 0.25 = -0.5 becomes -1 step, so -0.25,
    // while 1.125 / 0.25 = 4.5 becomes 5 steps, so 1.25. Precision 0 is quarter steps, 1 is
    // eighths, 2 is hundredths, and the 7 row pins the fallback to quarters.
    void mapRounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("expected");
        QTest::newRow("-0.125 at 1/4") << -0.125 << 0 << -0.25;
        QTest::newRow("0.124 at 1/4") << 0.124 << 0 << 0.0;
        QTest::newRow("0.0625 at 1/8") << 0.0625 << 1 << 0.125;
        QTest::newRow("1.125 at 1/4") << 1.125 << 0 << 1.25;
        QTest::newRow("unknown precision is 1/4") << 0.375 << 7 << 0.5;
        QTest::newRow("1/100") << 1.234 << 2 << 1.23;
    }
    void mapRounding()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(double, expected);
        QCOMPARE(DisplayRounding::roundDiopterMap(value, precision), expected);
    }

    // Positive and negative zero compare equal, so the sign bit has to be read separately. The two
    // forms differ on purpose in this test: -0.1 rounds to -0.0 in place, but the map form must
    // return +0.0.
    void zeroSigns()
    {
        double v = -0.1;
        DisplayRounding::roundDiopter(v, 0);
        QVERIFY(v == 0.0 && std::signbit(v)); // display form keeps negative zero
        QVERIFY(!std::signbit(DisplayRounding::roundDiopterMap(-0.1, 0)));
    }

    // Precision picks a step of 1, 5 or 10 degrees, and halves go up: 12.5 / 5 = 2.5 becomes 3
    // steps, so 15, while 12.5 / 10 = 1.25 becomes 1 step, so 10. The 178 row shows that rounding
    // may reach 180 and is not folded back to 0.
    void axisRounding_data()
    {
        QTest::addColumn<double>("axis");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("expected");
        QTest::newRow("89.6 at 1") << 89.6 << 0 << 90.0;
        QTest::newRow("89.6 at 5") << 89.6 << 1 << 90.0;
        QTest::newRow("89.6 at 10") << 89.6 << 2 << 90.0;
        QTest::newRow("12.5 at 5") << 12.5 << 1 << 15.0;
        QTest::newRow("12.5 at 10") << 12.5 << 2 << 10.0;
        QTest::newRow("12.5 at 1") << 12.5 << 0 << 13.0;
        QTest::newRow("178 at 5") << 178.0 << 1 << 180.0;
    }
    void axisRounding()
    {
        QFETCH(double, axis);
        QFETCH(int, precision);
        QFETCH(double, expected);
        QCOMPARE(DisplayRounding::roundAxisMap(axis, precision), expected);
    }

    // The display form works on an integer axis and changes it in place. Rows sit on both sides of
    // a boundary: 92 / 5 = 18.4 gives 90 and 93 / 5 = 18.6 gives 95. Exact halves go up, so 5 and
    // 175 at step 10 become 10 and 180.
    void displayAxisRounding_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("expected");
        QTest::newRow("92 at 5") << 92 << 1 << 90;
        QTest::newRow("93 at 5") << 93 << 1 << 95;
        QTest::newRow("87 at 5") << 87 << 1 << 85;
        QTest::newRow("178 at 5") << 178 << 1 << 180;
        QTest::newRow("2 at 5") << 2 << 1 << 0;
        QTest::newRow("175 at 10") << 175 << 2 << 180;
        QTest::newRow("5 at 10") << 5 << 2 << 10;
        QTest::newRow("47 at 1") << 47 << 0 << 47;
    }
    void displayAxisRounding()
    {
        QFETCH(int, axis);
        QFETCH(int, precision);
        QFETCH(int, expected);
        DisplayRounding::roundAxis(axis, precision);
        QCOMPARE(axis, expected);
    }

    // Transposition moves the cylinder into the sphere, flips its sign and turns the axis by 90
    // degrees: -1 + -2 = -3, then +2, then 90 + 90 = 180. The spherical equivalent must not move,
    // since -3 + 2 / 2 is still -2.
    void displayTransposition()
    {
        double s = -1.0, c = -2.0, se = -2.0;
        int a = 90;
        DisplayRounding::transposeCylinder(s, c, a, se, 1);
        QCOMPARE(s, -3.0);
        QCOMPARE(c, 2.0);
        QCOMPARE(a, 180); // display form; the map form gives 0
        QCOMPARE(se, -2.0);
        double kc = -1.25;
        int ka = 90;
        DisplayRounding::transposeKeratometricCylinder(kc, ka, 1);
        QCOMPARE(kc, 1.25);
        QCOMPARE(ka, 180);
        // From 30 the turned axis is 120, well inside the range, so this case does not touch the
        // 180 against 0 difference between the two forms.
        double s2 = 1.0, c2 = -2.0, a2 = 30.0;
        DisplayRounding::transposeCylinderMap(s2, c2, a2, 1);
        QCOMPARE(a2, 120.0);
        // The power is a constant divided by the radius in millimetres, and the second argument
        // selects the constant: 45 * 7.5 = 337.5 for selector 3 and 41.4375 * 8 = 331.5 for
        // selector 0. An unknown selector such as 9 gives the same result as 3, and a negative
        // radius yields 0 in the map form.
        QCOMPARE(DisplayRounding::keratometricPower(7.5f, 3), 45.0f);
        QCOMPARE(DisplayRounding::keratometricPower(8.0f, 0), 41.4375f);
        QCOMPARE(DisplayRounding::keratometricPower(7.5f, 9), 45.0f);
        QCOMPARE(DisplayRounding::keratometricPowerMap(-1.0, 3), 0.0);
    }

    // Hyperopia is the larger and myopia the smaller of the two meridian powers s and s + c. For
    // (+1, -2, 90) these are 1 and -1, and after transposition to (-1, +2, 0) they are the same
    // pair swapped, so notation must not change either result. A zero cylinder leaves the axis at
    // 0 instead of turning it to 90.
    void displayConfiguration_data()
    {
        QTest::addColumn<int>("notation");
        QTest::addColumn<QVariantMap>("input");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("hyperopia");
        QTest::addColumn<double>("myopia");
        QTest::newRow("plus cylinder (+1,-2,90)") << 1 << refraction(1, -2, 90) << -1.0 << 2.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("plus cylinder c 0") << 1 << refraction(1.5, 0, 0) << 1.5 << 0.0 << 0.0 << 1.5 << 1.5;
        QTest::newRow("plus cylinder axis 0") << 1 << refraction(0, -1, 0) << -1.0 << 1.0 << 90.0 << 0.0 << -1.0;
        QTest::newRow("minus cylinder") << 0 << refraction(1, -2, 90) << 1.0 << -2.0 << 90.0 << 1.0 << -1.0;
        // Mode 2 still has its refraction transposed, but the derived values must be 0 because
        // there is no refraction to judge.
        QTest::newRow("keratometry only") << 1 << refraction(1, -2, 90, 2) << -1.0 << 2.0 << 0.0 << 0.0 << 0.0;
    }
    void displayConfiguration()
    {
        QFETCH(int, notation);
        QFETCH(QVariantMap, input);
        QFETCH(double, s);
        QFETCH(double, c);
        QFETCH(double, a);
        QFETCH(double, hyperopia);
        QFETCH(double, myopia);
        const ScreeningMetrics metrics(notation, 0, 0);
        QVariantList list = one(input);
        // Notation and rounding are applied first, so the three calculations after it work on the
        // values as displayed. All four calls change the same list in place.
        metrics.setDisplayConfiguration(list);
        metrics.calculateHyperopia(list);
        metrics.calculateMyopia(list);
        metrics.calculateAstigmatism(list);
        const QVariantMap m = list.first().toMap();
        QCOMPARE(m.value("s").toDouble(), s);
        QCOMPARE(m.value("c").toDouble(), c);
        QCOMPARE(m.value("a").toDouble(), a);
        // The expected equivalent is the input's own se rounded, not one rebuilt from the rounded
        // sphere and cylinder, which could land on a different step.
        QCOMPARE(m.value("se").toDouble(), DisplayRounding::roundDiopterMap(input.value("se").toDouble(), 0));
        QCOMPARE(m.value("hyperopia").toDouble(), hyperopia);
        QCOMPARE(m.value("myopia").toDouble(), myopia);
        // Astigmatism is the size of the cylinder without its sign, so both notations give the
        // same value; keratometry only gives 0.
        QCOMPARE(m.value("astigmatism").toDouble(), input.value("measureMode").toInt() == 2 ? 0.0 : std::fabs(c));
    }

    // The map has no axis and no equivalent, so it must be skipped whole. Had it been processed,
    // 1.1 would have been rounded to a quarter step and, with notation 1, transposed as well, so
    // the unchanged value rules out both.
    void incompleteRefractionLeftAlone()
    {
        const ScreeningMetrics metrics(1, 0, 0);
        QVariantList list{QVariantMap{{"s", 1.1}, {"c", -2.0}}};
        metrics.setDisplayConfiguration(list);
        QCOMPARE(list.first().toMap().value("s").toDouble(), 1.1);
    }

    // Measurements of the two eyes are paired by their position in the lists, OS being passed
    // before OD. The lists differ in length on purpose, three against two, to show what an
    // unpaired entry receives.
    void binocularPairs()
    {
        const ScreeningMetrics metrics(0, 0, 0);
        QVariantMap kOd{{"s", 1.0}, {"c", -1.0}, {"kAvgDiopter", 44.0}, {"measureMode", 0}, {"kErrorType", 0}};
        QVariantMap kOs{{"s", -1.0}, {"c", 0.0}, {"kAvgDiopter", 42.5}, {"measureMode", 0}, {"kErrorType", 0}};
        QVariantList od{kOd, kOd, kOd};
        QVariantList os{kOs, kOs};
        // Replaces the second OS entry with mode 1, which has refraction but no corneal power.
        // That separates the two availability flags, which for the first pair would both be set.
        os[1] = QVariantMap{{"s", 0.0}, {"c", 0.0}, {"measureMode", 1}};
        metrics.calculateAnisometropia(os, od);
        metrics.calculatekAnisometropia(os, od);
        // Pair 0: max(|0 - (-1)|, |1 - (-1)|) = 2; corneal difference 1.5.
        QCOMPARE(od.at(0).toMap().value("anisometropia").toDouble(), 2.0);
        QCOMPARE(os.at(0).toMap().value("anisometropiaAvailable").toBool(), true);
        QCOMPARE(od.at(0).toMap().value("kAnisometropia").toDouble(), 1.5);
        // Pair 1: OS refraction only, so no corneal difference.
        QCOMPARE(od.at(1).toMap().value("anisometropiaAvailable").toBool(), true);
        QCOMPARE(od.at(1).toMap().value("kAnisometropiaAvailable").toBool(), false);
        // The third OD measurement has no partner.
        QCOMPARE(od.at(2).toMap().value("anisometropia").toDouble(), 0.0);
        QCOMPARE(od.at(2).toMap().value("anisometropiaAvailable").toBool(), false);

        // With mode 2 on one side there is no refraction to compare, so the pair stays unavailable
        // although both lists have an entry.
        QVariantList kOnly{QVariantMap{{"measureMode", 2}}};
        QVariantList other{kOs};
        metrics.calculateAnisometropia(other, kOnly);
        QCOMPARE(kOnly.first().toMap().value("anisometropiaAvailable").toBool(), false);

        QVariantList strab{kOd, kOd};
        // A NaN deviation must read back as 0 instead of spreading into the map. The second call
        // then overwrites the same entries with a real value.
        metrics.calculateStrabismus(strab, std::nan(""));
        QCOMPARE(strab.at(1).toMap().value("strabismus").toDouble(), 0.0);
        metrics.calculateStrabismus(strab, 2.5);
        QCOMPARE(strab.at(0).toMap().value("strabismus").toDouble(), 2.5);

        // The first map lacks an error code, which reads as 0, so its cylinder counts as |-1.25| =
        // 1.25. The second has a nonzero code, and its cylinder is ignored in favour of 0.
        QVariantList kAst{QVariantMap{{"kCylDiopter", -1.25}}, QVariantMap{{"kCylDiopter", -1.25}, {"kErrorType", 3}}};
        metrics.calculatekAstigmatism(kAst);
        QCOMPARE(kAst.at(0).toMap().value("kAstigmatism").toDouble(), 1.25);
        QCOMPARE(kAst.at(1).toMap().value("kAstigmatism").toDouble(), 0.0);
    }

    void rmsHoa_data()
    {
        QTest::addColumn<QVariantMap>("measurement");
        QTest::addColumn<bool>("available");
        QTest::addColumn<double>("expected");
        // The sum takes zk6 to zk14, the third and fourth orders. The first row also sets zk5 and
        // zk15 to 9, one on each side of that range, and the root stays sqrt(14), so neither may
        // leak in.
        const double root = std::sqrt(1.0 + 4.0 + 9.0);
        QTest::newRow("3.0 mm: plain root sum")
            << zernike(3.0, {{6, 1.0}, {10, 2.0}, {14, 3.0}, {5, 9.0}, {15, 9.0}}) << true << root;
        QTest::newRow("2.99 mm: not available") << zernike(2.99, {{6, 1.0}}) << false << 0.0;
        // Coefficients are scaled down to a 3 mm pupil with eps = 3 / pupil. At 6 mm eps is 0.5,
        // so a third-order term of 1 becomes 0.5^3 = 0.125 and a fourth-order one 0.5^4 = 0.0625.
        // Below 3 mm there is nothing to scale from, hence the 2.99 row.
        QTest::newRow("6.0 mm: third order eps^3") << zernike(6.0, {{6, 1.0}}) << true << 0.125;
        QTest::newRow("6.0 mm: fourth order eps^4") << zernike(6.0, {{12, 1.0}}) << true << 0.0625;
        // Shrinking the pupil moves part of a fifth-order term into the third-order term of the
        // same angular frequency. With eps = 0.5, zk17 adds sqrt(24) * (0.25 - 1) * 0.125 to zk7,
        // about 0.459 in size. At 3 mm the factor eps^2 - 1 is 0, so the fifth order drops out.
        QTest::newRow("6.0 mm: fifth order feeds third")
            << zernike(6.0, {{17, 1.0}}) << true << std::fabs(std::sqrt(24.0) * (0.25 - 1.0) * 0.125);
        // Angular frequency -5 does not occur in the third order, so zk15 adds nothing, yet the
        // result still counts as available.
        QTest::newRow("6.0 mm: zk15 has no partner") << zernike(6.0, {{15, 1.0}}) << true << 0.0;
        QVariantMap kOnly = zernike(6.0, {{6, 1.0}});
        kOnly.insert("measureMode", 2);
        QTest::newRow("keratometry only") << kOnly << false << 0.0;
    }
    void rmsHoa()
    {
        QFETCH(QVariantMap, measurement);
        QFETCH(bool, available);
        QFETCH(double, expected);
        QVariantList list{measurement};
        ScreeningMetrics(0, 0, 0).calculateRmsHoa(list);
        const QVariantMap m = list.first().toMap();
        QCOMPARE(m.value("rmshoaAvailable").toBool(), available);
        // An absolute bound is used because some rows expect exactly 0, where a relative
        // comparison would leave no room for rounding error.
        QVERIFY2(std::fabs(m.value("rmshoa").toDouble() - expected) < 1e-12,
                 qPrintable(QString::number(m.value("rmshoa").toDouble(), 'g', 17)));
    }

    // The batch derives on measurements held by key index: every key ends as the maps' does, over
    // notations, precisions, modes, keratometry errors, pupils and series with one eye or both.
    void measurementsDeriveAsMaps()
    {
        using M = ScreeningMeasurement;
        // Inputs that both forms start from. Together with the derived values and flags listed
        // further down they have to cover the whole key set: 43 + 8 + 3 = 54.
        QStringList keys{"display",
                         "screeningAvailable",
                         "goodResultNumber",
                         "s",
                         "c",
                         "a",
                         "se",
                         "measureMode",
                         "kErrorType",
                         "k1Mm",
                         "k2Mm",
                         "k1Diopter",
                         "k2Diopter",
                         "k1Axis",
                         "k2Axis",
                         "kAvgMm",
                         "kAvgDiopter",
                         "kCylDiopter",
                         "kCylAxis",
                         "spotSize",
                         "patientId",
                         "resetIndex"};
        for (int j = 0; j <= 20; ++j)
            keys << QStringLiteral("zk%1").arg(j);
        const QStringList derived{"hyperopia",  "myopia",         "astigmatism",  "anisometropia",
                                  "strabismus", "kAnisometropia", "kAstigmatism", "rmshoa"};
        const QStringList flags{"anisometropiaAvailable", "kAnisometropiaAvailable", "rmshoaAvailable"};
        // Fails as soon as a key is added to or removed from ScreeningMeasurement without updating
        // the lists here, so no key can escape the comparison. The serial number is not part of
        // this count.
        QCOMPARE(keys.size() + derived.size() + flags.size(), M::KeyCount);

        // The fixed seed repeats the same cases on every run with a given standard library, so a
        // failing case number can be reproduced.
        std::mt19937 random(11);
        auto uniform = [&random](double from, double to) {
            return std::uniform_real_distribution<double>(from, to)(random);
        };
        for (int n = 0; n < 400; ++n) {
            // Notation and the two precisions run through all 2 * 3 * 3 = 18 combinations in 18
            // consecutive cases. The mode set below moves on by one after each such block, so
            // every combination meets different modes.
            const ScreeningMetrics metrics(n % 2, (n / 2) % 3, (n / 6) % 3);
            QVariantList lists[2];
            M measurements[2];
            for (int eye = 0; eye < 2; ++eye) {
                M &m = measurements[eye];
                // Each key gets a random value first; the calls after the loop then overwrite
                // those that need a sensible range or a fixed value. Reversing that order would
                // lose the fixed values.
                for (const QString &key : keys)
                    m.values[M::keyIndex(key)] = uniform(-4.0, 4.0);
                m.set(M::A, std::round(uniform(0.0, 180.0)));
                // The range straddles 3 mm, so cases fall on both sides of the limit for the
                // higher-order RMS.
                m.set(M::SpotSize, uniform(2.0, 7.0));
                m.set(M::MeasureMode, double((n / 18 + eye) % 3));
                // Case numbers that divide by 7 give OD an error and those with remainder 1 give
                // it to OS; the others have none, and both eyes never fail together.
                m.set(M::KErrorType, double(n % 7 == eye ? 1 : 0));
                m.set(M::Display, true);
                m.set(M::ScreeningAvailable, true);
                m.serialNumber = QStringLiteral("K%1").arg(n);
                QVariantMap map{{"serialNumber", m.serialNumber}};
                // Copies the numbers already drawn instead of drawing again, so both forms start
                // equal. Modes and error codes go in as integers and the two switches as booleans,
                // because the map form holds typed values where the measurement holds doubles.
                for (const QString &key : keys) {
                    const int k = M::keyIndex(key);
                    if (k == M::MeasureMode || k == M::KErrorType)
                        map.insert(key, int(m.values[k]));
                    else if (k == M::Display || k == M::ScreeningAvailable)
                        map.insert(key, true);
                    else
                        map.insert(key, m.values[k]);
                }
                for (const QString &key : derived)
                    map.insert(key, 0.0);
                for (const QString &key : flags)
                    map.insert(key, false);
                lists[eye] = QVariantList{map};
            }
            const int eyes = n % 5; // 0, 1: OD alone, OS alone; otherwise both
            if (eyes == 0)
                lists[1].clear();
            if (eyes == 1)
                lists[0].clear();
            // Every eleventh case passes NaN for OD, covering a deviation that was not measured.
            const double prismOD = n % 11 == 0 ? std::nan("") : uniform(0.0, 3.0), prismOS = uniform(0.0, 3.0);
            metrics.deriveAll(lists[0], lists[1], prismOD, prismOS);
            // An absent eye is an empty list in the map form and a null pointer here. The
            // emptiness of the lists decides which, so both calls see the same eyes.
            metrics.deriveAll(lists[0].isEmpty() ? nullptr : &measurements[0],
                              lists[1].isEmpty() ? nullptr : &measurements[1], prismOD, prismOS);
            for (int eye = 0; eye < 2; ++eye) {
                if (lists[eye].isEmpty())
                    continue;
                const QVariantMap map = lists[eye].first().toMap();
                // One more than the key count, for the serial number. A derivation that added or
                // dropped a map key would be caught here.
                QCOMPARE(map.size(), M::KeyCount + 1);
                for (auto it = map.cbegin(); it != map.cend(); ++it) {
                    const int k = M::keyIndex(it.key());
                    QVERIFY2(k >= 0, qPrintable(it.key()));
                    // The serial number is text and lives outside the numeric array, so it is
                    // compared on its own instead of by index.
                    if (k == M::SerialNumberKey)
                        QCOMPARE(measurements[eye].serialNumber, it.value().toString());
                    else
                        QVERIFY2(measurements[eye].values[k] == it.value().toDouble(),
                                 qPrintable(QStringLiteral("%1 case %2").arg(it.key()).arg(n)));
                }
            }
        }
    }

    // The lookup turns radial order n and angular frequency m into the index (n(n + 2) + m) / 2:
    // (2, 2) gives 5, (1, -1) gives 1 and (3, 3) gives 9, past the six entries. Both kinds of
    // index outside the list must yield 0 instead of reading out of bounds.
    void coefficientIndex()
    {
        const QList<double> c{0, 1, 2, 3, 4, 5};
        QCOMPARE(ZernikeCoefficients::zernikeCoefficientAt(c, 2, 2), 5.0);
        QCOMPARE(ZernikeCoefficients::zernikeCoefficientAt(c, 1, -1), 1.0);
        QCOMPARE(ZernikeCoefficients::zernikeCoefficientAt(c, 3, 3), 0.0);  // beyond the list
        QCOMPARE(ZernikeCoefficients::zernikeCoefficientAt(c, 0, -3), 0.0); // negative index
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The class is declared in a
// source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstScreeningMetrics)
#include "tst_screeningmetrics.moc"
