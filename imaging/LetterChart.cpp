#include "LetterChart.h"

#include "ImageOps.h"

#include <algorithm>

namespace Optics {

namespace {
constexpr int LetterOrigin = 167;
constexpr int Stroke = 33;
constexpr int LetterWidth = 166;
} // namespace

cv::Mat buildLetterChart()
{
    cv::Mat chart = cv::Mat::zeros(LetterChartSize, LetterChartSize, CV_64F);
    for (int c = 0; c < 5; ++c) {
        const int width = c % 2 == 0 ? LetterWidth : Stroke;
        chart(cv::Rect(LetterOrigin, LetterOrigin + Stroke * c, width, Stroke)).setTo(1.0);
    }
    return chart;
}

cv::Mat convolveSame(const cv::Mat &chart, const cv::Mat &psf)
{
    const cv::Mat blurred = conv2(chart, psf, QStringLiteral("same"));
    if (blurred.empty())
        return {};
    cv::Mat out;
    cv::normalize(blurred, out, 0, 255, cv::NORM_MINMAX, CV_8U);
    return out;
}

cv::Mat psfPicture(const cv::Mat &psf)
{
    if (psf.empty())
        return {};
    cv::Mat scaled;
    cv::normalize(psf, scaled, 0, 255, cv::NORM_MINMAX, CV_8U);
    const cv::Mat inverted = cv::Scalar(255) - scaled;
    cv::Mat canvas(psf.rows + 2 * PsfPictureMargin, psf.cols + 2 * PsfPictureMargin, CV_8U, cv::Scalar(255));
    inverted.copyTo(canvas(cv::Rect(PsfPictureMargin, PsfPictureMargin, psf.cols, psf.rows)));
    return canvas;
}

QImage matToGrayImage(const cv::Mat &gray)
{
    cv::Mat values;
    gray.convertTo(values, CV_64F);
    QImage image(gray.cols, gray.rows, QImage::Format_ARGB32);
    for (int r = 0; r < gray.rows; ++r) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        for (int c = 0; c < gray.cols; ++c) {
            const int v = std::clamp(static_cast<int>(values.at<double>(r, c)), 0, 255);
            line[c] = qRgba(v, v, v, 255);
        }
    }
    return image;
}

} // namespace Optics
