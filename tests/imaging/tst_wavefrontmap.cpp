#include "WavefrontMap.h"
#include "ZernikeSurfaces.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>

using namespace Optics;

namespace {
QRgb parula(int index)
{
    cv::Mat one(1, 1, CV_8U, cv::Scalar(index)), bgr;
    cv::applyColorMap(one, bgr, cv::COLORMAP_PARULA);
    const cv::Vec3b c = bgr.at<cv::Vec3b>(0, 0);
    return qRgba(c[2], c[1], c[0], 255);
}

// Surface 2 sqrt(3) c rho^2: 0 at the centre, rising to its maximum at the rim.
WavefrontSurfaceSet bowl(float c)
{
    ZernikeCoefficients z = ZernikeCoefficients::Zero(ZernikeTermCount);
    z(0) = c * std::sqrt(3.0f);
    z(4) = c;
    return calculateZernikeSurfaces(500, z, true);
}
} // namespace

class TstWavefrontMap : public QObject
{
    Q_OBJECT

private slots:
    void colourBarColumn()
    {
        const cv::Mat bar = Optics::colourBarColumn();
        QCOMPARE(bar.rows, 500);
        QCOMPARE(int(bar.at<uchar>(0)), 255);
        QCOMPARE(int(bar.at<uchar>(249)), 127);
        QCOMPARE(int(bar.at<uchar>(250)), 127);
        QCOMPARE(int(bar.at<uchar>(498)), 0);
        QCOMPARE(int(bar.at<uchar>(499)), 0);
        QCOMPARE(int(bar.at<uchar>(497)), 1);
    }

    void legendIndices_data()
    {
        QTest::addColumn<float>("maxValue");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("-m") << 1.0f << -1.0 << 0;
        QTest::newRow("0") << 1.0f << 0.0 << 128;
        QTest::newRow("m/2") << 1.0f << 0.5 << 191;
        QTest::newRow("+m") << 1.0f << 1.0 << 255;
        QTest::newRow("above clamps") << 1.0f << 3.0 << 255;
        QTest::newRow("below clamps") << 1.0f << -3.0 << 0;
        QTest::newRow("0.96 takes 1.0") << 0.96f << 1.0 << 255;
        QTest::newRow("1.34 takes 1.4, its top not clipped") << 1.34f << 1.34 << 250;
        QTest::newRow("0.04 is not flat") << 0.04f << 0.03 << 223;
        QTest::newRow("0.003 is not flat") << 0.003f << 0.003 << 147;
    }
    void legendIndices()
    {
        QFETCH(float, maxValue);
        QFETCH(double, value);
        QFETCH(int, index);
        const Eigen::MatrixXd s = Eigen::MatrixXd::Constant(3, 2, value);
        const cv::Mat idx = Optics::legendIndices(s, legendLimit(maxValue));
        QCOMPARE(idx.type(), CV_8U);
        QCOMPARE(int(idx.at<uchar>(2, 1)), index);
    }

    void legendScale_data()
    {
        QTest::addColumn<float>("maxValue");
        QTest::addColumn<float>("limit");
        QTest::addColumn<QStringList>("labels"); // bottom to top
        QTest::newRow("zero surface") << 0.0f << 0.02f << QStringList{"-0.02", "-0.01", "0.00", "0.01", "0.02"};
        QTest::newRow("tiny") << 0.003f << 0.02f << QStringList{"-0.02", "-0.01", "0.00", "0.01", "0.02"};
        QTest::newRow("below 0.05") << 0.031f << 0.04f << QStringList{"-0.04", "-0.02", "0.00", "0.02", "0.04"};
        QTest::newRow("on a step") << 0.06f << 0.06f << QStringList{"-0.06", "-0.03", "0.00", "0.03", "0.06"};
        QTest::newRow("0.1") << 0.1f << 0.1f << QStringList{"-0.10", "-0.05", "0.00", "0.05", "0.10"};
        QTest::newRow("just above 0.1") << 0.11f << 0.2f << QStringList{"-0.2", "-0.1", "0.0", "0.1", "0.2"};
        QTest::newRow("0.96") << 0.96f << 1.0f << QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
        QTest::newRow("1.34") << 1.34f << 1.4f << QStringList{"-1.4", "-0.7", "0.0", "0.7", "1.4"};
        QTest::newRow("large") << 10.39f << 10.4f << QStringList{"-10.4", "-5.2", "0.0", "5.2", "10.4"};
    }
    void legendScale()
    {
        QFETCH(float, maxValue);
        QFETCH(float, limit);
        QFETCH(QStringList, labels);
        const float m = legendLimit(maxValue);
        QVERIFY2(qAbs(m - limit) < 1e-6f, qPrintable(QString::number(m)));
        QVERIFY(m >= maxValue);
        QCOMPARE(legendLabels(m), labels);
    }

    // Small, ordinary and large surfaces: the colours span the data and no sample lies beyond the
    // bar's ends, so the map is never one flat colour and the rim is not clipped.
    void mapsSpanTheirData_data()
    {
        QTest::addColumn<int>("which"); // 0 full, 2 higher order
        QTest::addColumn<QList<float>>("coefficients");
        QTest::addColumn<QString>("topLabel");
        // A 3.2 mm pupil's higher orders from -0.03 to +0.01 micrometres.
        QTest::newRow("small HOA") << 2 << QList<float>{6, -0.003f, 7, 0.006f, 12, 0.004f} << "0.04";
        QTest::newRow("ordinary") << 0 << QList<float>{0, 0.4f * std::sqrt(3.0f), 4, 0.4f} << "1.4";
        QTest::newRow("large") << 0 << QList<float>{3, 2.5f, 4, -3.0f, 5, 1.2f} << "";
    }
    void mapsSpanTheirData()
    {
        QFETCH(int, which);
        QFETCH(QList<float>, coefficients);
        QFETCH(QString, topLabel);
        ZernikeCoefficients z = ZernikeCoefficients::Zero(ZernikeTermCount);
        for (int i = 0; i + 1 < coefficients.size(); i += 2)
            z(int(coefficients[i])) = coefficients[i + 1];
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(500, z, true);
        const Eigen::MatrixXd &surface = which == 2 ? s.higherOrder : s.surface;
        const float maxValue = which == 2 ? s.maxHigherOrder : s.maxSurface;
        const float m = legendLimit(maxValue);
        QVERIFY2(m >= maxValue && m <= 2 * maxValue + 0.02f, qPrintable(QString("%1 for %2").arg(m).arg(maxValue)));
        if (!topLabel.isEmpty())
            QCOMPARE(legendLabels(m).last(), topLabel);

        const cv::Mat idx = Optics::legendIndices(surface, m);
        const QImage img = annotateWavefrontMap(idx, maxValue, s.pupilMask, 1.6f);
        int lowest = 255, highest = 0;
        double low = 0, high = 0;
        QSet<QRgb> colours;
        for (int r = 0; r < 500; ++r)
            for (int c = 0; c < 500; ++c) {
                if (s.pupilMask(r, c) < 0)
                    continue;
                QVERIFY(std::abs(surface(r, c)) <= m);
                lowest = std::min(lowest, int(idx.at<uchar>(r, c)));
                highest = std::max(highest, int(idx.at<uchar>(r, c)));
                low = std::min(low, surface(r, c));
                high = std::max(high, surface(r, c));
                colours.insert(img.pixel(MapLeft + c, MapTop + r));
            }
        // The indices cover the data's share of -m..m, and the picture shows it in many colours.
        QVERIFY2(highest - lowest >= int((high - low) / (2 * m) * 255) - 2,
                 qPrintable(QString("%1..%2").arg(lowest).arg(highest)));
        QVERIFY2(highest - lowest >= 64, qPrintable(QString("%1..%2").arg(lowest).arg(highest)));
        QVERIFY2(colours.size() >= 32, qPrintable(QString::number(colours.size())));
        // The labels left of the bar fit in the picture: nothing touches its left edge, and each
        // label draws something.
        for (int y = 0; y < MapImageHeight; ++y)
            QVERIFY2(qAlpha(img.pixel(0, y)) == 0, qPrintable(QString("label cut at y %1").arg(y)));
        for (int k = 0; k < 5; ++k) {
            bool drawn = false;
            for (int y = 555 - 125 * k; y < 575 - 125 * k && !drawn; ++y)
                for (int x = 2; x < 57 && !drawn; ++x)
                    drawn = qAlpha(img.pixel(x, y)) > 0;
            QVERIFY2(drawn, qPrintable(QString("no label %1").arg(k)));
        }
    }

    void geometryAndTransparency()
    {
        const WavefrontSurfaceSet s = bowl(0.4f);
        const QImage img = annotateWavefrontMap(Optics::legendIndices(s.surface, legendLimit(s.maxSurface)),
                                                s.maxSurface, s.pupilMask, 1.5f);
        QCOMPARE(img.format(), QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(MapImageWidth, MapImageHeight));
        // Away from the drawings: fully transparent, all four bytes 0.
        for (const QPoint p :
             {QPoint(5, 5), QPoint(150, 150), QPoint(150, 500), QPoint(755, 650), QPoint(740, 100), QPoint(600, 40)})
            QVERIFY2(img.pixel(p) == 0u, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Map area corners lie outside the pupil: transparent although the square holds values.
        QCOMPARE(img.pixel(200, 70), 0u);
        QCOMPARE(img.pixel(690, 560), 0u);
        // Inside the pupil and inside the bar: opaque Parula colours.
        QCOMPARE(qAlpha(img.pixel(445, 200)), 255);
        QCOMPARE(img.pixel(90, 66), parula(254));
        QCOMPARE(img.pixel(90, 563), parula(0));
        QCOMPARE(img.pixel(100, 65 + 249), parula(127));
        // Something is drawn on the outline, the scale bar and around the labels.
        QVERIFY(qAlpha(img.pixel(445, 612)) > 0);
        QVERIFY(qAlpha(img.pixel(195, 315)) > 0);
    }

    void zeroOfTheSurfaceSitsAtTheBarsMiddle()
    {
        // A surface spanning 0..m: its 0 takes the middle colour of the legend, not the bottom one.
        const WavefrontSurfaceSet s = bowl(0.4f);
        QVERIFY(s.maxSurface > 1.3f && s.maxSurface < 1.4f);
        const cv::Mat idx = Optics::legendIndices(s.surface, legendLimit(s.maxSurface));
        const QImage img = annotateWavefrontMap(idx, s.maxSurface, s.pupilMask, 1.5f);
        const QRgb centre = img.pixel(445, 315);
        QCOMPARE(centre, parula(128));
        QCOMPARE(img.pixel(90, 65 + 248), centre); // bar row of index 128
        QVERIFY(centre != parula(0));
        // Near the rim the surface approaches +m, the top of the bar.
        QVERIFY(int(idx.at<uchar>(2, 250)) > 245);
    }

    void upperRightIsUpOnTheMap()
    {
        // c3 = +1 is positive at theta = 45 degrees: upper right on the picture.
        ZernikeCoefficients z = ZernikeCoefficients::Zero(ZernikeTermCount);
        z(3) = 1.0f;
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(500, z, false);
        const cv::Mat idx = Optics::legendIndices(s.surface, legendLimit(s.maxSurface));
        const QImage img = annotateWavefrontMap(idx, s.maxSurface, s.pupilMask, 1.5f);
        QVERIFY(int(idx.at<uchar>(100, 400)) > 200);
        QVERIFY(int(idx.at<uchar>(100, 100)) < 55);
        QCOMPARE(img.pixel(MapLeft + 400, MapTop + 100), parula(idx.at<uchar>(100, 400)));
    }

    void allZeroSurfaceIsUniform()
    {
        const WavefrontSurfaceSet s = calculateZernikeSurfaces(500, ZernikeCoefficients::Zero(ZernikeTermCount), true);
        QCOMPARE(s.maxSurface, 0.0f);
        const cv::Mat idx = Optics::legendIndices(s.surface, legendLimit(s.maxSurface));
        QCOMPARE(cv::countNonZero(idx != 128), 0);
    }
};

QTEST_MAIN(TstWavefrontMap)
#include "tst_wavefrontmap.moc"
