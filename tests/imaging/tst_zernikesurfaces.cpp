/*
 * Checks the Zernike surfaces against written-out polynomials, and the path from a refraction
 * through a power vector to coefficients against the wavefront it should produce. All of it relies
 * on one frame: column 0 is x = -1 and row 0 is y = +1, so y points up while rows count down.
 * Samples outside the unit circle carry mask -1 and surface 0, which is why the pupil statistics
 * skip them. The terms are orthonormal, so a coefficient is also the RMS of its term over the
 * pupil.
 */
#include "ZernikeSurfaces.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace Optics;

namespace {
// The 21 ANSI/OSA polynomials written out.
double ansiZernike(int j, double r, double t)
{
    // The factors are sqrt(n + 1) for terms without an angle and sqrt(2 (n + 1)) for the others,
    // which makes the RMS of each term 1. For n = 4 that gives sqrt(5) and sqrt(10).
    const double s6 = std::sqrt(6.0), s3 = std::sqrt(3.0), s8 = std::sqrt(8.0), s10 = std::sqrt(10.0),
                 s5 = std::sqrt(5.0), s12 = std::sqrt(12.0);
    // Sine terms belong to negative m and cosine terms to positive m. Each radial part equals 1 at
    // r = 1, a quick check after an edit: for j = 17, 10 - 12 + 3 = 1.
    switch (j) {
    case 0:
        return 1;
    case 1:
        return 2 * r * std::sin(t);
    case 2:
        return 2 * r * std::cos(t);
    case 3:
        return s6 * r * r * std::sin(2 * t);
    case 4:
        return s3 * (2 * r * r - 1);
    case 5:
        return s6 * r * r * std::cos(2 * t);
    case 6:
        return s8 * std::pow(r, 3) * std::sin(3 * t);
    case 7:
        return s8 * (3 * std::pow(r, 3) - 2 * r) * std::sin(t);
    case 8:
        return s8 * (3 * std::pow(r, 3) - 2 * r) * std::cos(t);
    case 9:
        return s8 * std::pow(r, 3) * std::cos(3 * t);
    case 10:
        return s10 * std::pow(r, 4) * std::sin(4 * t);
    case 11:
        return s10 * (4 * std::pow(r, 4) - 3 * r * r) * std::sin(2 * t);
    case 12:
        return s5 * (6 * std::pow(r, 4) - 6 * r * r + 1);
    case 13:
        return s10 * (4 * std::pow(r, 4) - 3 * r * r) * std::cos(2 * t);
    case 14:
        return s10 * std::pow(r, 4) * std::cos(4 * t);
    case 15:
        return s12 * std::pow(r, 5) * std::sin(5 * t);
    case 16:
        return s12 * (5 * std::pow(r, 5) - 4 * std::pow(r, 3)) * std::sin(3 * t);
    case 17:
        return s12 * (10 * std::pow(r, 5) - 12 * std::pow(r, 3) + 3 * r) * std::sin(t);
    case 18:
        return s12 * (10 * std::pow(r, 5) - 12 * std::pow(r, 3) + 3 * r) * std::cos(t);
    case 19:
        return s12 * (5 * std::pow(r, 5) - 4 * std::pow(r, 3)) * std::cos(3 * t);
    case 20:
        return s12 * std::pow(r, 5) * std::cos(5 * t);
    }
    return NAN;
}

ZernikeCoefficients single(int j, float value)
{
    ZernikeCoefficients c = ZernikeCoefficients::Zero(ZernikeTermCount);
    c(j) = value;
    return c;
}

// x and y of a grid sample in the +y-up frame.
double gx(int col, int a)
{
    // Dividing by a - 1 puts the first and last samples exactly on -1 and +1, so a must exceed 1.
    // Only an odd a has a sample at 0: with a = 101, column 50 gives 0 and column 75 gives 0.5.
    return -1.0 + 2.0 * col / (a - 1);
}
double gy(int row, int a)
{
    return 1.0 - 2.0 * row / (a - 1);
}

double pupilRms(const Eigen::MatrixXd &s, const Eigen::MatrixXd &mask)
{
    double sum = 0;
    int n = 0;
    // One linear index runs over both matrices, so they need the same shape and storage order. The
    // mean is not subtracted, so piston would count towards the result, and at least one sample
    // must lie inside the pupil.
    for (Eigen::Index i = 0; i < s.size(); ++i)
        if (mask(i) > 0) {
            sum += s(i) * s(i);
            ++n;
        }
    return std::sqrt(sum / n);
}
} // namespace

class TstZernikeSurfaces : public QObject
{
    Q_OBJECT

private slots:
    void indexToNM_data()
    {
        QTest::addColumn<unsigned>("j");
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("m");
        // The pairs follow j = (n (n + 2) + m) / 2: for n = 4, m = 0 that is 24 / 2 = 12, and for
        // n = 5, m = 5 it is 40 / 2 = 20.
        const struct
        {
            unsigned j;
            double n, m;
        } rows[] = {{0, 0, 0}, {1, 1, -1}, {2, 1, 1}, {3, 2, -2}, {4, 2, 0},
                    {5, 2, 2}, {6, 3, -3}, {9, 3, 3}, {12, 4, 0}, {20, 5, 5}};
        for (const auto &r : rows)
            QTest::addRow("j%u", r.j) << r.j << r.n << r.m;
    }
    void indexToNM()
    {
        QFETCH(unsigned, j);
        QFETCH(double, n);
        QFETCH(double, m);
        const ZernikeNM nm = zernikeIndexToNM(j);
        QCOMPARE(nm.n, n);
        QCOMPARE(nm.m, m);
    }

    void factorials()
    {
        QCOMPARE(factorial(0), 1u);
        QCOMPARE(factorial(1), 1u);
        QCOMPARE(factorial(5), 120u);
        // The largest factorial that fits in 32 unsigned bits; 13! = 6227020800 would already
        // overflow them.
        QCOMPARE(factorial(12), 479001600u);
    }

    void everyTermMatchesClosedForm()
    {
        const int a = 61;
        for (int j = 0; j < ZernikeTermCount; ++j) {
            const WavefrontSurfaceSet s = calculateZernikeSurfaces(a, single(j, 1.0f), false);
            for (int row = 0; row < a; ++row)
                for (int col = 0; col < a; ++col) {
                    const double x = gx(col, a), y = gy(row, a);
                    // The rim itself counts as inside. With a = 61, row 0 and column 30 give x =
                    // 0, y = 1, so that sample must have mask 1 and a real value.
                    const bool inside = x * x + y * y <= 1.0;
                    QCOMPARE(s.pupilMask(row, col), inside ? 1.0 : -1.0);
                    const double expected = inside ? ansiZernike(j, std::hypot(x, y), std::atan2(y, x)) : 0.0;
                    if (std::abs(s.surface(row, col) - expected) > 1e-5)
                        QFAIL(qPrintable(QStringLiteral("term %1 at (%2, %3): %4 against %5")
                                             .arg(j)
                                             .arg(row)
                                             .arg(col)
                                             .arg(s.surface(row, col))
                                             .arg(expected)));
                }
        }
    }

    void defocusTermAndItsMaximum()
    {
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(500, single(4, 1.0f), false);
        // The centre value (-sqrt 3) enters the maximum, as do the outside samples.
        QCOMPARE(s.maxSurface, static_cast<float>(std::sqrt(3.0)));
        // The corner has rho squared = 2, where the polynomial would give 3 sqrt(3). It must hold
        // 0 instead, or the corners would dominate the maximum checked above.
        QCOMPARE(s.surface(0, 0), 0.0);
    }

    void rmsOverPupilIsCoefficientNorm()
    {
        // Orthonormal terms: the RMS of a sum is the root of the sum of squares.
        const WavefrontSurfaceSet defocus = calculateZernikeSurfaces(500, single(4, 1.0f), false);
        QVERIFY(std::abs(pupilRms(defocus.surface, defocus.pupilMask) - 1.0) < 5e-3);

        ZernikeCoefficients c = ZernikeCoefficients::Zero(ZernikeTermCount);
        // Unequal sizes and mixed signs make a swapped or skipped term change the result. The
        // squares add up to 0.8296, so the expected RMS is about 0.911.
        const float values[] = {0,      0,     0,     0.3f,  -0.8f, 0.2f,   0.1f,  -0.15f, 0.05f,  0.07f, 0.02f,
                                -0.03f, 0.12f, 0.01f, 0.04f, 0.02f, -0.01f, 0.03f, 0.02f,  -0.02f, 0.01f};
        double norm = 0;
        for (int j = 0; j < ZernikeTermCount; ++j) {
            c(j) = values[j];
            norm += double(values[j]) * values[j];
        }
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(500, c, true);
        QVERIFY(std::abs(pupilRms(s.surface, s.pupilMask) - std::sqrt(norm)) < 5e-3 * std::sqrt(norm));
    }

    void orderSplitSumsToSurface()
    {
        ZernikeCoefficients c = ZernikeCoefficients::Zero(ZernikeTermCount);
        c(5) = 0.5f;  // (2, 2): lower order
        c(6) = 0.25f; // (3, -3): higher order
        c(12) = 0.1f;
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(101, c, true);
        // Only c(5) is of lower order here, so a surface built from that term alone is an
        // independent reference for the lower-order part.
        const WavefrontSurfaceSet lower = calculateZernikeSurfaces(101, single(5, 0.5f), false);
        for (int i = 0; i < s.surface.size(); ++i) {
            if (s.pupilMask(i) < 0)
                continue;
            QVERIFY(std::abs(s.lowerOrder(i) - lower.surface(i)) < 1e-12);
            QVERIFY(std::abs(s.lowerOrder(i) + s.higherOrder(i) - s.surface(i)) < 1e-12);
        }
        QVERIFY(s.maxHigherOrder > 0);
        // Without the split the order matrices stay empty and their maxima 0, so callers must pass
        // true before they index them.
        const WavefrontSurfaceSet noSplit = calculateZernikeSurfaces(101, c, false);
        QCOMPARE(noSplit.lowerOrder.size(), Eigen::Index(0));
        QCOMPARE(noSplit.maxLowerOrder, 0.0f);
    }

    void obliqueAstigmatismIsPositiveUpperRight()
    {
        // Frame check: +y is up, so c3 (sin 2 theta) is positive in the upper-right quadrant.
        const int a = 101;
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(a, single(3, 1.0f), false);
        // Row 25 and column 75 of 101 are x = y = 0.5, where the term gives sqrt(6) * 0.5 * sin(90
        // degrees) = 1.22.
        QVERIFY(s.surface(25, 75) > 0.5); // x > 0, y > 0
        QVERIFY(s.surface(75, 25) > 0.5); // x < 0, y < 0
        QVERIFY(s.surface(25, 25) < -0.5);
        // Vertical coma-like tilt: c1 = 2 rho sin(theta) grows upwards.
        const WavefrontSurfaceSet tilt = calculateZernikeSurfaces(a, single(1, 1.0f), false);
        QVERIFY(tilt.surface(10, 50) > 0);
        QVERIFY(tilt.surface(90, 50) < 0);
    }

    void refractionToPowerVector_data()
    {
        QTest::addColumn<QVariantList>("refraction");
        QTest::addColumn<float>("M");
        QTest::addColumn<float>("J0");
        QTest::addColumn<float>("J45");
        // M = S + C / 2 = -2.5 and J0 = -(C / 2) cos(2 axis) = 0.5 * cos(180 degrees) = -0.5. J45
        // is written as a sine because sin(pi) in doubles is a tiny residue, and QCOMPARE's
        // relative tolerance has no room around a literal 0.
        QTest::newRow("(-2,-1,90)") << QVariantList{-2, -1, 90} << -2.5f << -0.5f
                                    << static_cast<float>(0.5 * std::sin(3.141592653589793));
        QTest::newRow("(0,-2,45)") << QVariantList{0.0, -2.0, 45.0} << -1.0f
                                   << static_cast<float>(1.0 * std::cos(3.141592653589793 / 2)) << 1.0f;
        // Entries that are not numbers count as 0, and so do missing ones in the next rows.
        QTest::newRow("dashes") << QVariantList{"-", "-", "-"} << 0.0f << 0.0f << 0.0f;
        QTest::newRow("short list") << QVariantList{1.5} << 1.5f << 0.0f << 0.0f;
        QTest::newRow("empty") << QVariantList{} << 0.0f << 0.0f << 0.0f;
        QTest::newRow("extra entries ignored") << QVariantList{1, 0, 0, 99, "x"} << 1.0f << 0.0f << 0.0f;
    }
    void refractionToPowerVector()
    {
        QFETCH(QVariantList, refraction);
        QFETCH(float, M);
        QFETCH(float, J0);
        QFETCH(float, J45);
        const PowerVector p = Optics::refractionToPowerVector(refraction);
        QCOMPARE(p[0], M);
        QCOMPARE(p[1], J0);
        QCOMPARE(p[2], J45);
    }

    void sphereGivesParabolicWavefront()
    {
        // -S r^2 rho^2 / 2 up to piston, in micrometres for dioptres and millimetres.
        const float r = 2.5f;
        // Dioptres times square millimetres are micrometres: 1 / m * 1e-6 m^2 = 1e-6 m. At the rim
        // the expected rise is 1.75 * 2.5 * 2.5 / 2 = 5.47 micrometres.
        const double S = -1.75;
        const ZernikeCoefficients z = powerVectorToZernike(S, 0, 0, r);
        QCOMPARE(z.cols(), Eigen::Index(ZernikeTermCount));
        const int a = 101;
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(a, z, false);
        // The odd grid has a sample exactly at rho = 0. Subtracting it removes the piston, which
        // the parabola leaves open.
        const double centre = s.surface(a / 2, a / 2);
        for (int row = 0; row < a; row += 7)
            for (int col = 0; col < a; col += 7) {
                if (s.pupilMask(row, col) < 0)
                    continue;
                const double rho2 = gx(col, a) * gx(col, a) + gy(row, a) * gy(row, a);
                QVERIFY(std::abs(s.surface(row, col) - centre - (-S * r * r * rho2 / 2)) < 1e-5);
            }
    }

    void cylinderAxisFollowsTheFrame()
    {
        // A minus cylinder at axis 0 acts in the vertical meridian: like a myopic sphere there the
        // wavefront rises along y, and it stays flat along x.
        const PowerVector p = Optics::refractionToPowerVector({0, -2, 0});
        const ZernikeCoefficients z = powerVectorToZernike(p[0], p[1], p[2], 2.0f);
        QVERIFY(z(5) < 0);
        QVERIFY(std::abs(z(3)) < 1e-6);
        const int a = 101;
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(a, z, false);
        const double centre = s.surface(50, 50);
        QVERIFY(s.surface(10, 50) - centre > 0.5);            // top
        QVERIFY(std::abs(s.surface(50, 90) - centre) < 1e-5); // right, same radius
    }
};

QTEST_APPLESS_MAIN(TstZernikeSurfaces)
#include "tst_zernikesurfaces.moc"
