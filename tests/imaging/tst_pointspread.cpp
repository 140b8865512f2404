/*
 * Tests calculatePSF and its helpers against optics that can be worked out on paper: the Airy
 * pattern, the geometric blur disk of a defocused pupil and the symmetries an aberration must
 * keep. The pupil radius selects a padded or an unpadded regime, and several tables place radii on
 * both sides of that switch. Index 83 of the 166-sample axis is the zero angle, and the
 * comparisons are built around it. The quadrant swap, the padding and the crop are also checked
 * alone, since an off-by-one in one of them would move that centre.
 */
#include "PointSpread.h"

#include <QtTest>

#include <cmath>

using namespace Optics;

namespace {
constexpr double Pi = 3.141592653589793;
// In millimetres, like the pupil diameters, so that lambda / D is a plain angle in radians. The
// Airy comparisons hold only while calculatePSF works at this same wavelength.
constexpr double LambdaMm = 0.785e-3;

ZernikeCoefficients zeros()
{
    return ZernikeCoefficients::Zero(ZernikeTermCount);
}

double arcminToRad(double a)
{
    return a / 60.0 * Pi / 180.0;
}

// Share of the PSF's energy within `radiusArcmin` of the zero-angle sample.
double encircled(const PsfResult &p, double radiusArcmin)
{
    // The one axis serves rows and columns, so the PSF has to be square and as long as the axis.
    // The share refers to the energy inside the sampled field, and a PSF summing to zero would
    // give 0 / 0.
    double inside = 0, total = 0;
    for (int i = 0; i < p.psf.rows; ++i)
        for (int j = 0; j < p.psf.cols; ++j) {
            const double v = p.psf.at<double>(i, j);
            total += v;
            if (std::hypot(p.axis(i), p.axis(j)) <= radiusArcmin)
                inside += v;
        }
    return inside / total;
}

// Airy encircled energy 1 - J0(x)^2 - J1(x)^2, x = pi D theta / lambda.
double airyEncircled(double diameterMm, double radiusArcmin)
{
    const double x = Pi * diameterMm * arcminToRad(radiusArcmin) / LambdaMm;
    const double j0 = std::cyl_bessel_j(0.0, x), j1 = std::cyl_bessel_j(1.0, x);
    return 1.0 - j0 * j0 - j1 * j1;
}

Eigen::MatrixXd toEigen(const cv::Mat &m)
{
    Eigen::MatrixXd e(m.rows, m.cols);
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j)
            e(i, j) = m.at<double>(i, j);
    return e;
}
} // namespace

class TstPointSpread : public QObject
{
    Q_OBJECT

private slots:
    void sizeAxisAndRegime_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<bool>("padded");
        // 1.5 mm pads to 205, 1.0 to 307, 0.5 to 613; 1.85 lies where the old crop lost a row.
        QTest::newRow("r 0.5") << 0.5f << true;
        QTest::newRow("r 1.0") << 1.0f << true;
        QTest::newRow("r 1.5") << 1.5f << true;
        QTest::newRow("r 1.85") << 1.85f << true;
        QTest::newRow("r 1.86") << 1.86f << false;
        QTest::newRow("r 2.0") << 2.0f << false;
        QTest::newRow("r 3.0") << 3.0f << false;
        QTest::newRow("r 5.0") << 5.0f << false;
    }
    void sizeAxisAndRegime()
    {
        QFETCH(float, radius);
        QFETCH(bool, padded);
        // The values in fieldFactorAtKnownRadii both give factor * radius = 1.8553, so the factor
        // falls as 1 / radius and passes 1 near 1.855 mm. That is why the 1.85 row expects padding
        // and the 1.86 row does not.
        QCOMPARE(psfFieldFactor(166, radius) > 1.0f, padded);
        const PsfResult p = calculatePSF(zeros(), radius, 500);
        QCOMPARE(p.psf.rows, PsfSize);
        QCOMPARE(p.psf.cols, PsfSize);
        QCOMPARE(p.psf.type(), CV_64F);
        QCOMPARE(p.axis.size(), Eigen::Index(PsfSize));
        QCOMPARE(p.axis(83), 0.0);
        // The field is +-60 arc minutes at the PSF pixel of about 120/165 arc minutes.
        QVERIFY2(p.axis(0) < -60.0 && p.axis(0) > -60.45, qPrintable(QString::number(p.axis(0))));
        const double pixel = p.axis(1) - p.axis(0);
        QVERIFY(std::abs(pixel - 120.0 / 165.0) < 0.005);
        double lo, hi;
        cv::Point at;
        cv::minMaxLoc(p.psf, &lo, &hi, nullptr, &at);
        QCOMPARE(at, cv::Point(83, 83));
        QVERIFY(lo >= 0);
    }

    void fieldFactorAtKnownRadii()
    {
        QCOMPARE(psfFieldFactor(166, 1.5f), 1.2368727f);
        QCOMPARE(psfFieldFactor(166, 2.0f), 0.9276546f);
    }

    // NaN needs its own row because every ordered comparison with it is false, so a check of the
    // form "too small or too large" would let it through. Radii 0.5 and 5.0 still give results in
    // sizeAxisAndRegime, so the limits lie between those and the 0.1 and 5.5 here.
    void unusablePupilsGiveEmptyResult_data()
    {
        QTest::addColumn<float>("radius");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("negative") << -1.0f;
        QTest::newRow("tiny") << 0.1f;
        QTest::newRow("huge") << 5.5f;
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<float>::infinity();
    }
    void unusablePupilsGiveEmptyResult()
    {
        QFETCH(float, radius);
        const PsfResult p = calculatePSF(zeros(), radius, 500);
        QVERIFY(p.isEmpty());
        QCOMPARE(p.axis.size(), Eigen::Index(0));
    }

    void diffractionLimitedMatchesAiry_data()
    {
        QTest::addColumn<double>("diameter");
        for (double d : {1.0, 2.0, 3.0, 3.7, 4.0, 6.0, 8.0})
            QTest::addRow("D %.1f mm", d) << d;
    }
    void diffractionLimitedMatchesAiry()
    {
        QFETCH(double, diameter);
        const PsfResult p = calculatePSF(zeros(), static_cast<float>(diameter / 2), 500);
        // Radii from a few pixels out to most of the field.
        for (double radius : {3.0, 5.0, 10.0, 20.0, 40.0}) {
            // The measured share is relative to the finite field, the closed form to the whole
            // plane, and the small radii span only a few pixels. The absolute bound of 0.02 leaves
            // room for both effects.
            const double got = encircled(p, radius), want = airyEncircled(diameter, radius);
            QVERIFY2(std::abs(got - want) < 0.02,
                     qPrintable(QStringLiteral("r %1 arcmin: %2 against %3").arg(radius).arg(got).arg(want)));
        }
    }

    void airyFirstMinimum()
    {
        // 1.22 lambda / D = 3.29 arc minutes at 1 mm: the profile dips there between core and ring.
        const PsfResult p = calculatePSF(zeros(), 0.5f, 500);
        const double first = 1.22 * LambdaMm / 1.0 / arcminToRad(1.0);
        QVERIFY(std::abs(first - 3.29) < 0.01);
        int minimum = 83;
        // Walks right from the centre along row 83 until the next sample is no longer smaller.
        // With pixels of about 0.727 arc minutes the minimum lies about 4.5 samples out, so it can
        // only be located to half a pixel.
        while (p.psf.at<double>(83, minimum + 1) < p.psf.at<double>(83, minimum))
            ++minimum;
        QVERIFY2(std::abs(p.axis(minimum) - first) <= 0.5 * (p.axis(1) - p.axis(0)) + 1e-9,
                 qPrintable(QString::number(p.axis(minimum))));
        const double peak = p.psf.at<double>(83, 83);
        QVERIFY(p.psf.at<double>(83, minimum) < 0.01 * peak);
    }

    void defocusBlursToGeometricDisk()
    {
        // 1 D over 6 mm: a blur disk of 6e-3 rad = 20.6 arc minutes across.
        const PowerVector pv = {1.0f, 0.0f, 0.0f};
        const ZernikeCoefficients c = powerVectorToZernike(pv[0], pv[1], pv[2], 3.0f);
        const PsfResult p = calculatePSF(c, 3.0f, 500);
        const double radius = 6e-3 / 2 / arcminToRad(1.0);
        QVERIFY(std::abs(2 * radius - 20.6) < 0.05);
        // A uniform disk holds energy in proportion to area: half the radius gives 0.5 * 0.5 =
        // 0.25, and 0.8 of it gives 0.64, below the 0.75 limit. Diffraction softens the edge,
        // hence the wide margins.
        const double half = encircled(p, radius / 2);
        QVERIFY2(std::abs(half - 0.25) < 0.04, qPrintable(QString::number(half)));
        QVERIFY(encircled(p, 1.2 * radius) > 0.95);
        QVERIFY(encircled(p, 0.8 * radius) < 0.75);
    }

    void centredPsfIsSymmetric_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<int>("term");
        QTest::addColumn<float>("value");
        for (float r : {1.5f, 1.85f, 3.0f}) {
            QTest::addRow("r %.2f none", double(r)) << r << 0 << 0.0f;
            QTest::addRow("r %.2f defocus", double(r)) << r << 4 << 0.6f;
            QTest::addRow("r %.2f spherical", double(r)) << r << 12 << 0.3f;
        }
    }
    void centredPsfIsSymmetric()
    {
        QFETCH(float, radius);
        QFETCH(int, term);
        QFETCH(float, value);
        ZernikeCoefficients c = zeros();
        c(term) = value;
        const PsfResult p = calculatePSF(c, radius, 500);
        QCOMPARE(p.psf.rows, PsfSize);
        const Eigen::MatrixXd I = toEigen(p.psf);
        const double scale = I.maxCoeff();
        double worst = 0;
        // With 166 samples and the centre at 83 there are 83 samples before it but only 82 after
        // it. Row 0 and column 0 have no mirror partner and are left out.
        for (int i = -82; i <= 82; ++i)
            for (int j = -82; j <= 82; ++j) {
                worst = std::max(worst, std::abs(I(83 + i, 83 + j) - I(83 - i, 83 - j)));
                worst = std::max(worst, std::abs(I(83 + i, 83 + j) - I(83 + j, 83 + i)));
            }
        QVERIFY2(worst < 1e-9 * scale, qPrintable(QString::number(worst / scale)));
        Eigen::Index r, q;
        I.maxCoeff(&r, &q);
        if (term != 4) // strong defocus may ring off-centre; the others peak in the middle
            QCOMPARE(std::pair(r, q), std::pair(Eigen::Index(83), Eigen::Index(83)));
    }

    void comaShiftsEnergyAlongItsAxis()
    {
        // Horizontal coma (j = 8) is odd in x and even in y: the PSF is mirror-symmetric top to
        // bottom but not left to right.
        ZernikeCoefficients c = zeros();
        c(8) = 0.4f;
        const Eigen::MatrixXd I = toEigen(calculatePSF(c, 3.0f, 500).psf);
        // tb collects differences between rows mirrored about the centre, lr between columns. The
        // lower limit on lr matters as much as the upper one on tb: an aberration that was
        // silently dropped would give a symmetric PSF and pass the tb check alone.
        double lr = 0, tb = 0;
        for (int i = -40; i <= 40; ++i)
            for (int j = -40; j <= 40; ++j) {
                tb = std::max(tb, std::abs(I(83 + i, 83 + j) - I(83 - i, 83 + j)));
                lr = std::max(lr, std::abs(I(83 + i, 83 + j) - I(83 + i, 83 - j)));
            }
        QVERIFY(tb < 1e-9 * I.maxCoeff());
        QVERIFY(lr > 1e-3 * I.maxCoeff());
    }

    void swapQuadrantsCentresEveryParity_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("4x4") << 4 << 4;
        QTest::newRow("5x5") << 5 << 5;
        QTest::newRow("5x4") << 5 << 4;
        QTest::newRow("1x3") << 1 << 3;
    }
    void swapQuadrantsCentresEveryParity()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        cv::Mat m(rows, cols, CV_64F);
        // Each cell holds a value of its own, so a misplaced one is detected. Index 0 must land on
        // floor(n / 2), which is 2 for 5 samples; exchanging equal halves would do that only for
        // even sizes.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                m.at<double>(r, c) = r * 100 + c;
        cv::Mat s = m.clone();
        swapQuadrants(s);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QCOMPARE(s.at<double>((r + rows / 2) % rows, (c + cols / 2) % cols), m.at<double>(r, c));
    }

    void padAndCrop()
    {
        Eigen::MatrixXcd pupil = Eigen::MatrixXcd::Constant(166, 166, {1.0, 0.0});
        // 166 * 1.2368727 = 205.3 gives 205 samples. Of the 39 added, 19 go before the pupil and
        // 20 after, so it fills 19..184 and its centre 83 moves to 102, which is floor(205 / 2).
        padPupilFunction(pupil, 1.2368727f);
        QCOMPARE(pupil.rows(), Eigen::Index(205));
        QCOMPARE(pupil(19, 19), std::complex<double>(1, 0));
        QCOMPARE(pupil(18, 19), std::complex<double>(0, 0));
        QCOMPARE(pupil(184, 184), std::complex<double>(1, 0));
        QCOMPARE(pupil(185, 184), std::complex<double>(0, 0));

        cv::Mat m(205, 205, CV_64F);
        for (int r = 0; r < 205; ++r)
            for (int c = 0; c < 205; ++c)
                m.at<double>(r, c) = r * 1000 + c;
        // The crop has to undo that same offset: keeping 102 at index 83 means starting at row and
        // column 19.
        cropPSF(m, 166);
        QCOMPARE(m.rows, 166);
        QCOMPARE(m.cols, 166);
        QCOMPARE(m.at<double>(83, 83), 102.0 * 1000 + 102); // the zero-angle sample floor(205/2)
    }
};

QTEST_APPLESS_MAIN(TstPointSpread)
#include "tst_pointspread.moc"
