/*
 * Checks convolution, letter and picture routines against slow but plain references: a direct
 * four-loop sum, known letter geometry and pixel values worked out by hand. Random inputs come
 * from fixed seeds, so a failure repeats with the same numbers. The checks form a chain: conv2 is
 * compared with the direct sum, then letterBlur with conv2, so a conv2 failure has to be settled
 * before a letterBlur failure means much.
 */
#include "ImageOps.h"
#include "LetterChart.h"

#include <QtTest>

using namespace Optics;

namespace {
cv::Mat randomMat(int rows, int cols, int seed)
{
    cv::Mat m(rows, cols, CV_64F);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, -1.0, 1.0);
    return m;
}

// Full convolution by direct summation.
cv::Mat directFull(const cv::Mat &img, const cv::Mat &k)
{
    cv::Mat out = cv::Mat::zeros(img.rows + k.rows - 1, img.cols + k.cols - 1, CV_64F);
    for (int i = 0; i < out.rows; ++i)
        for (int j = 0; j < out.cols; ++j) {
            double s = 0;
            for (int u = 0; u < k.rows; ++u)
                for (int v = 0; v < k.cols; ++v) {
                    // Kernel cell (u, v) meets image cell (i - u, j - v), so this is true
                    // convolution with a flipped kernel, not correlation. Cells outside the image
                    // count as zero: out(0, 0) is just img(0, 0) * k(0, 0).
                    const int r = i - u, c = j - v;
                    if (r >= 0 && r < img.rows && c >= 0 && c < img.cols)
                        s += img.at<double>(r, c) * k.at<double>(u, v);
                }
            out.at<double>(i, j) = s;
        }
    return out;
}
} // namespace

class TstImageOps : public QObject
{
    Q_OBJECT

private slots:
    // Qt fills the table here, then runs the slot without the _data suffix once per row. Even
    // sizes expose a wrongly rounded centre, and non-square ones expose swapped rows and columns.
    void conv2MatchesDirectSummation_data()
    {
        QTest::addColumn<int>("kr");
        QTest::addColumn<int>("kc");
        QTest::addColumn<QString>("mode");
        const QPair<int, int> kernels[] = {{1, 1}, {2, 2}, {3, 4}, {5, 5}, {13, 12}};
        for (const auto &k : kernels)
            for (const char *mode : {"full", "same", "valid"})
                QTest::addRow("%dx%d %s", k.first, k.second, mode) << k.first << k.second << QString(mode);
    }
    void conv2MatchesDirectSummation()
    {
        QFETCH(int, kr);
        QFETCH(int, kc);
        QFETCH(QString, mode);
        const cv::Mat img = randomMat(17, 23, 1), kernel = randomMat(kr, kc, 2);
        const cv::Mat full = directFull(img, kernel);
        // Both smaller modes are windows of the full result. cv::Rect takes x before y, so column
        // offsets come first. For the 13x12 kernel, "same" starts at row 6, column 6; "valid"
        // starts at row 12, column 11 and is 5x12.
        cv::Mat want;
        if (mode == "full")
            want = full;
        else if (mode == "same") // centre of the kernel at (kr/2, kc/2)
            want = full(cv::Rect(kc / 2, kr / 2, img.cols, img.rows));
        else
            want = full(cv::Rect(kc - 1, kr - 1, img.cols - kc + 1, img.rows - kr + 1));
        const cv::Mat got = conv2(img, kernel, mode);
        QCOMPARE(got.type(), img.type());
        QCOMPARE(got.rows, want.rows);
        QCOMPARE(got.cols, want.cols);
        QVERIFY(cv::norm(got, want, cv::NORM_INF) < 1e-9);
    }

    // Large kernels go through transforms of the image's non-zero box: the sums must not change,
    // wherever that box lies (here a letter-like block away from the borders, and the whole image).
    void conv2LargeKernelMatchesDirectSummation()
    {
        const cv::Mat kernel = randomMat(37, 33, 5);
        cv::Mat sparse(60, 71, CV_64F, cv::Scalar(0));
        // The view is 15 wide and 20 high, which matches the 20x15 block. Size and type have to
        // agree, because copyTo would otherwise allocate a new buffer for the temporary view and
        // leave sparse all zero.
        randomMat(20, 15, 6).copyTo(sparse(cv::Rect(30, 25, 15, 20)));
        for (const cv::Mat &img : {sparse, randomMat(45, 52, 7)}) {
            const cv::Mat full = directFull(img, kernel);
            const cv::Mat wants[3] = {full, full(cv::Rect(kernel.cols / 2, kernel.rows / 2, img.cols, img.rows)),
                                      full(cv::Rect(kernel.cols - 1, kernel.rows - 1, img.cols - kernel.cols + 1,
                                                    img.rows - kernel.rows + 1))};
            const char *modes[3] = {"full", "same", "valid"};
            for (int i = 0; i < 3; ++i) {
                const cv::Mat got = conv2(img, kernel, modes[i]);
                QCOMPARE(got.size(), wants[i].size());
                QVERIFY2(cv::norm(got, wants[i], cv::NORM_INF) < 1e-9, modes[i]);
            }
        }
        // One short side is enough for an empty result: 20 rows cannot hold 37, although 40
        // columns could hold 33.
        QVERIFY(conv2(randomMat(20, 40, 8), kernel, "valid").empty());
        const cv::Mat zeros(50, 50, CV_64F, cv::Scalar(0));
        QCOMPARE(cv::countNonZero(conv2(zeros, kernel, "same")), 0);
    }

    void conv2EdgeCases()
    {
        const cv::Mat img = randomMat(6, 7, 3);
        const cv::Mat one(1, 1, CV_64F, cv::Scalar(1.0));
        for (const char *mode : {"full", "same", "valid", "other"})
            QVERIFY(cv::norm(conv2(img, one, mode), img, cv::NORM_INF) == 0);
        // A kernel larger than the image leaves nothing valid.
        QVERIFY(conv2(img, randomMat(8, 3, 4), "valid").empty());
        QVERIFY(conv2(cv::Mat(), one, "same").empty());
    }

    void normalizeTo8Bit()
    {
        cv::Mat m = (cv::Mat_<double>(1, 3) << -2.0, 0.0, 2.0);
        // The slot has the same name as the tested function and hides it inside the class, hence
        // the explicit Optics::. Stretching -2..2 to 0..255 puts 0.0 at 127.5, which is expected
        // as 128.
        const cv::Mat n = Optics::normalizeTo8Bit(m);
        QCOMPARE(n.type(), CV_8U);
        QCOMPARE(int(n.at<uchar>(0, 0)), 0);
        QCOMPARE(int(n.at<uchar>(0, 1)), 128);
        QCOMPARE(int(n.at<uchar>(0, 2)), 255);
        const cv::Mat constant(4, 5, CV_64F, cv::Scalar(3.5));
        const cv::Mat z = Optics::normalizeTo8Bit(constant);
        QCOMPARE(z.size(), constant.size());
        QCOMPARE(cv::countNonZero(z), 0);
    }

    void letterChart()
    {
        const cv::Mat chart = buildLetterChart();
        QCOMPARE(chart.rows, 500);
        QCOMPARE(chart.type(), CV_64F);
        // Three bars of 166x33 pixels and two 33x33 pieces of spine between them: 16434 + 2178 =
        // 18612.
        QCOMPARE(cv::countNonZero(chart), 166 * 33 * 3 + 33 * 33 * 2);
        QCOMPARE(cv::countNonZero(chart != 0 & chart != 1), 0);
        // Corners of the E and its open side.
        QCOMPARE(chart.at<double>(167, 167), 1.0);
        QCOMPARE(chart.at<double>(166, 167), 0.0);
        QCOMPARE(chart.at<double>(167, 332), 1.0);
        QCOMPARE(chart.at<double>(167, 333), 0.0);
        QCOMPARE(chart.at<double>(331, 332), 1.0);
        QCOMPARE(chart.at<double>(332, 167), 0.0);
        QCOMPARE(chart.at<double>(215, 199), 1.0); // spine
        QCOMPARE(chart.at<double>(215, 200), 0.0); // gap to the right of it
    }

    void convolveWithCentredDeltaKeepsTheLetter()
    {
        // Cell 83 is 166 / 2, the kernel centre in "same" mode, so the letter must stay in place.
        // A peak at 82 would shift it by one pixel.
        cv::Mat delta = cv::Mat::zeros(166, 166, CV_64F);
        delta.at<double>(83, 83) = 1.0;
        const cv::Mat chart = buildLetterChart();
        const cv::Mat out = convolveSame(chart, delta);
        QCOMPARE(out.type(), CV_8U);
        cv::Mat expected;
        chart.convertTo(expected, CV_8U, 255);
        QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    }

    void letterBlurMatchesTheConvolution()
    {
        // Kernels of even and odd sizes, larger than a stroke and larger than the letter, and one
        // PSF-like peak whose 8-bit picture must come out the same.
        const cv::Mat chart = buildLetterChart();
        for (const cv::Size size : {cv::Size(166, 166), cv::Size(5, 8), cv::Size(41, 40), cv::Size(251, 199)}) {
            const cv::Mat k = randomMat(size.height, size.width, size.area());
            const cv::Mat want = conv2(chart, k, "same"), got = letterBlur(k);
            QVERIFY2(cv::norm(got, want, cv::NORM_INF) < 1e-9 * std::max(1.0, cv::norm(want, cv::NORM_INF)),
                     qPrintable(QString("%1 x %2").arg(size.height).arg(size.width)));
        }
        // The peak lies at row 90, column 80, off the centre (83, 83) and off the diagonal, so a
        // flipped or transposed kernel would move the blurred letter.
        cv::Mat peak(166, 166, CV_64F);
        for (int r = 0; r < peak.rows; ++r)
            for (int c = 0; c < peak.cols; ++c)
                peak.at<double>(r, c) = std::exp(-((r - 90.0) * (r - 90.0) + (c - 80.0) * (c - 80.0)) / 300.0);
        const cv::Mat want = convolveSame(chart, peak), got = convolveLetter(peak);
        QCOMPARE(got.type(), CV_8U);
        QVERIFY(cv::norm(got, want, cv::NORM_INF) <= 1);
        QVERIFY(cv::countNonZero(got != want) < 10);
        QVERIFY(convolveLetter(cv::Mat()).empty());
    }

    void psfPictureAndGreyImage()
    {
        // The expected picture adds 100 white pixels on each side, 166 + 200 = 366, which moves
        // cell (83, 83) to (183, 183). Values are scaled by the peak and inverted: 1.0 / 5.0 * 255
        // = 51 becomes grey 204.
        cv::Mat psf = cv::Mat::zeros(166, 166, CV_64F);
        psf.at<double>(83, 83) = 5.0;
        psf.at<double>(0, 0) = 1.0;
        const cv::Mat pic = psfPicture(psf);
        QCOMPARE(pic.rows, 366);
        QCOMPARE(pic.cols, 366);
        QCOMPARE(int(pic.at<uchar>(183, 183)), 0);   // peak black
        QCOMPARE(int(pic.at<uchar>(100, 100)), 204); // 255 - 51
        QCOMPARE(int(pic.at<uchar>(101, 101)), 255);
        // A plain cv::Mat copy would share its pixels, and whiting out the square would then spoil
        // pic for the QImage checks below.
        cv::Mat border = pic.clone();
        border(cv::Rect(100, 100, 166, 166)).setTo(255);
        QCOMPARE(cv::countNonZero(border != 255), 0);

        const QImage img = matToGrayImage(pic);
        QCOMPARE(img.format(), QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(366, 366));
        QCOMPARE(img.pixel(183, 183), qRgba(0, 0, 0, 255));
        QCOMPARE(img.pixel(100, 100), qRgba(204, 204, 204, 255));
        QCOMPARE(img.pixel(0, 365), qRgba(255, 255, 255, 255));
    }
};

QTEST_APPLESS_MAIN(TstImageOps)
#include "tst_imageops.moc"
