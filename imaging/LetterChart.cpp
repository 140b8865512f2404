/*
 * Builds the letter chart, blurs it with a PSF and turns the results into 8-bit pictures.
 * letterStrokes is the one source of the letter's shape: buildLetterChart paints its rectangles,
 * while letterBlur sums the PSF over them without drawing the chart. convolveSame takes the
 * general route through conv2 and accepts other charts.
 */
#include "LetterChart.h"

#include "ImageOps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Optics {

namespace {
constexpr int LetterOrigin = 167;
constexpr int Stroke = 33;
constexpr int LetterWidth = 166;
} // namespace

std::vector<cv::Rect> letterStrokes()
{
    // Five bands of 33 rows, the even ones 166 wide and the odd ones only the spine. Each band has
    // its own rows (167 to 331 in total), so no pixel is counted twice when letterBlur adds the
    // strokes up.
    std::vector<cv::Rect> strokes;
    for (int c = 0; c < 5; ++c)
        strokes.emplace_back(LetterOrigin, LetterOrigin + Stroke * c, c % 2 == 0 ? LetterWidth : Stroke, Stroke);
    return strokes;
}

cv::Mat buildLetterChart()
{
    cv::Mat chart = cv::Mat::zeros(LetterChartSize, LetterChartSize, CV_64F);
    for (const cv::Rect &stroke : letterStrokes())
        chart(stroke).setTo(1.0);
    return chart;
}

cv::Mat letterBlur(const cv::Mat &psf)
{
    if (psf.empty() || psf.channels() != 1)
        return {};
    cv::Mat sums; // sums(u, v): the PSF summed over rows < u and columns < v
    cv::integral(psf, sums, CV_64F);
    const int kr = psf.rows, kc = psf.cols;
    // Output (r, c) is the full convolution at (r + kr / 2, c + kc / 2); a stroke of rows
    // [y0, y1) adds the PSF's rows (i - y1, i - y0] there, clipped to the PSF, and so for columns.
    const auto span = [](int i, int from, int to, int size) {
        // For a PSF of 166 rows, output row 167 is i = 250; the top stroke, rows 167 to 199, then
        // takes PSF rows 51 to 83, returned as the half-open range 51..84.
        return cv::Range(std::clamp(i - to + 1, 0, size), std::clamp(i - from + 1, 0, size));
    };
    const std::vector<cv::Rect> strokes = letterStrokes();
    cv::Mat out = cv::Mat::zeros(LetterChartSize, LetterChartSize, CV_64F);
    // Column ranges do not depend on the output row, so they are worked out once per stroke and
    // column.
    std::vector<cv::Range> columns(strokes.size() * LetterChartSize);
    for (size_t s = 0; s < strokes.size(); ++s)
        for (int c = 0; c < LetterChartSize; ++c)
            columns[s * LetterChartSize + c] = span(c + kc / 2, strokes[s].x, strokes[s].x + strokes[s].width, kc);
    for (int r = 0; r < LetterChartSize; ++r) {
        auto *line = out.ptr<double>(r);
        for (size_t s = 0; s < strokes.size(); ++s) {
            const cv::Range rows = span(r + kr / 2, strokes[s].y, strokes[s].y + strokes[s].height, kr);
            if (rows.start >= rows.end)
                continue;
            // sums has one row and column more than the PSF, so a range end equal to the PSF's
            // size is still a valid index.
            const auto *top = sums.ptr<double>(rows.start), *bottom = sums.ptr<double>(rows.end);
            const cv::Range *cols = &columns[s * LetterChartSize];
            for (int c = 0; c < LetterChartSize; ++c)
                if (cols[c].start < cols[c].end)
                    line[c] += bottom[cols[c].end] - bottom[cols[c].start] - top[cols[c].end] + top[cols[c].start];
        }
    }
    return out;
}

cv::Mat convolveLetter(const cv::Mat &psf)
{
    const cv::Mat blurred = letterBlur(psf);
    if (blurred.empty())
        return {};
    cv::Mat out;
    // The stretch uses this picture's own minimum and maximum, so grey levels of two pictures do
    // not compare absolute brightness.
    cv::normalize(blurred, out, 0, 255, cv::NORM_MINMAX, CV_8U);
    return out;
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
    // A PSF without contrast scales to 0 and so comes out white, like the canvas.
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
            // The cast drops decimals, and the clamp keeps a matrix of another depth from
            // overflowing the colour bytes.
            const int v = std::clamp(static_cast<int>(values.at<double>(r, c)), 0, 255);
            line[c] = qRgba(v, v, v, 255);
        }
    }
    return image;
}

} // namespace Optics
