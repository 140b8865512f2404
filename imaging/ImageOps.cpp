/*
 * Convolves matrices under a zero border and stretches matrices to 8 bits. In conv2, large
 * single-channel kernels go through a product of spectra and the rest through filter2D. Both
 * routes place their output by the same index rule, so the kernel's size changes the cost but not
 * the alignment.
 */
#include "ImageOps.h"

#include <opencv2/imgproc.hpp>

namespace Optics {

namespace {
// Above this kernel area the spectrum product beats direct summation by far (the letter
// image's 166 x 166 PSF); small kernels keep the exact direct sums.
constexpr int DftKernelArea = 32 * 32;

// Full linear convolution by zero-padded transforms of an optimal size; double precision.
cv::Mat fullByDft(const cv::Mat &image, const cv::Mat &kernel)
{
    // A product of spectra is a circular convolution: with fewer than image + kernel - 1 samples a
    // side, the far edge would wrap round onto the near one.
    const int rows = image.rows + kernel.rows - 1, cols = image.cols + kernel.cols - 1;
    const int dftRows = cv::getOptimalDFTSize(rows), dftCols = cv::getOptimalDFTSize(cols);
    cv::Mat a(dftRows, dftCols, CV_64F, cv::Scalar(0)), b(dftRows, dftCols, CV_64F, cv::Scalar(0));
    image.convertTo(a(cv::Rect(0, 0, image.cols, image.rows)), CV_64F);
    kernel.convertTo(b(cv::Rect(0, 0, kernel.cols, kernel.rows)), CV_64F);
    // The last argument gives the rows that hold data, so the zero rows below them are skipped; in
    // the inverse it limits the work to the rows that are kept.
    cv::dft(a, a, 0, image.rows);
    cv::dft(b, b, 0, kernel.rows);
    cv::Mat product;
    cv::mulSpectrums(a, b, product, 0);
    cv::dft(product, product, cv::DFT_INVERSE | cv::DFT_SCALE | cv::DFT_REAL_OUTPUT, rows);
    cv::Mat out;
    product(cv::Rect(0, 0, cols, rows)).convertTo(out, image.depth());
    return out;
}
} // namespace

cv::Mat conv2(const cv::Mat &image, const cv::Mat &kernel, const QString &mode)
{
    if (image.empty() || kernel.empty())
        return {};
    const int kr = kernel.rows, kc = kernel.cols;
    if (kr * kc >= DftKernelArea && image.channels() == 1 && kernel.channels() == 1) {
        // Only the image's non-zero box is transformed (the letter fills a third of its chart);
        // the rest of the full result is zero.
        cv::Mat nonZero;
        cv::compare(image, 0, nonZero, cv::CMP_NE);
        const cv::Rect box = cv::boundingRect(nonZero);
        cv::Mat full(image.rows + kr - 1, image.cols + kc - 1, image.type(), cv::Scalar(0));
        // The box's result belongs at the box's own corner. fullByDft returns the image's depth,
        // so size and type match and copyTo fills this view of full rather than allocating a new
        // matrix.
        if (!box.empty())
            fullByDft(image(box), kernel).copyTo(full(cv::Rect(box.x, box.y, box.width + kc - 1, box.height + kr - 1)));
        if (mode == QLatin1String("full"))
            return full;
        if (mode == QLatin1String("valid")) {
            if (image.rows < kr || image.cols < kc)
                return cv::Mat(0, 0, image.type());
            return full(cv::Rect(kc - 1, kr - 1, image.cols - kc + 1, image.rows - kr + 1)).clone();
        }
        return full(cv::Rect(kc / 2, kr / 2, image.cols, image.rows)).clone();
    }
    cv::Mat source = image;
    if (mode == QLatin1String("full"))
        cv::copyMakeBorder(image, source, kr / 2, (kr - 1) / 2, kc / 2, (kc - 1) / 2, cv::BORDER_CONSTANT,
                           cv::Scalar(0));
    cv::Mat flipped;
    cv::flip(kernel, flipped, -1);
    // filter2D correlates, hence the flipped kernel. The anchor follows the centre through the
    // flip: for kc = 4 it is column 1, where kernel column 2 = kc / 2 now lies.
    const cv::Point anchor(kc - kc / 2 - 1, kr - kr / 2 - 1);
    cv::Mat out;
    cv::filter2D(source, out, -1, flipped, anchor, 0, cv::BORDER_CONSTANT);
    if (mode == QLatin1String("valid")) {
        // Drops the samples whose kernel reached into the border: 10 columns and kc = 4 keep
        // columns 1 to 7, which is 10 - 4 + 1 = 7 of them.
        const int c0 = (kc - 1) / 2, c1 = out.cols - kc / 2;
        const int r0 = (kr - 1) / 2, r1 = out.rows - kr / 2;
        if (c1 <= c0 || r1 <= r0)
            return cv::Mat(0, 0, image.type());
        out = out(cv::Range(r0, r1), cv::Range(c0, c1)).clone();
    }
    return out;
}

cv::Mat normalizeTo8Bit(const cv::Mat &m)
{
    if (m.empty())
        return {};
    double lo = 0, hi = 0;
    cv::minMaxLoc(m, &lo, &hi);
    cv::Mat out;
    if (hi <= lo) {
        out = cv::Mat::zeros(m.size(), CV_8UC(m.channels()));
        return out;
    }
    // With lo = -1 and hi = 3 the scale is 63.75, so 0 becomes 63.75 and is stored as 64.
    const double scale = 255.0 / (hi - lo);
    m.convertTo(out, CV_8U, scale, -lo * scale);
    return out;
}

} // namespace Optics
