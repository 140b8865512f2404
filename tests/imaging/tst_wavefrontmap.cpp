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
        QTest::newRow("0.96 rounds to 1.0") << 0.96f << 1.0 << 255;
        QTest::newRow("m of 0 is the middle") << 0.04f << 0.03 << 128;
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
