#include "ImageOps.h"

#include <opencv2/imgproc.hpp>

namespace Optics {

cv::Mat conv2(const cv::Mat &image, const cv::Mat &kernel, const QString &mode)
{
    if (image.empty() || kernel.empty())
        return {};
    const int kr = kernel.rows, kc = kernel.cols;
    cv::Mat source = image;
    if (mode == QLatin1String("full"))
        cv::copyMakeBorder(image, source, kr / 2, (kr - 1) / 2, kc / 2, (kc - 1) / 2, cv::BORDER_CONSTANT,
                           cv::Scalar(0));
    cv::Mat flipped;
    cv::flip(kernel, flipped, -1);
    const cv::Point anchor(kc - kc / 2 - 1, kr - kr / 2 - 1);
    cv::Mat out;
    cv::filter2D(source, out, -1, flipped, anchor, 0, cv::BORDER_CONSTANT);
    if (mode == QLatin1String("valid")) {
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
    const double scale = 255.0 / (hi - lo);
    m.convertTo(out, CV_8U, scale, -lo * scale);
    return out;
}

} // namespace Optics
