#pragma once

#include <QImage>
#include <opencv2/core.hpp>

#include <vector>

// The simulated letter E seen through an eye, and the picture of its PSF.
namespace Optics {

constexpr int LetterChartSize = 500;
constexpr int PsfPictureMargin = 100;

// 500 x 500 CV_64F: 0 everywhere except the strokes of an E (1), 33 pixels wide, top-left at
// (167, 167), spine on the left.
cv::Mat buildLetterChart();
// The chart convolved with the PSF sample for sample ("same"), stretched to 0..255, 8-bit.
cv::Mat convolveSame(const cv::Mat &chart, const cv::Mat &psf);
// The strokes of buildLetterChart()'s E, which do not overlap.
std::vector<cv::Rect> letterStrokes();
// conv2(buildLetterChart(), psf, "same") from sums of the PSF over rectangles (one summed-area
// table, four look-ups a stroke and pixel) instead of transforms; CV_64F.
cv::Mat letterBlur(const cv::Mat &psf);
// convolveSame(buildLetterChart(), psf) by letterBlur.
cv::Mat convolveLetter(const cv::Mat &psf);
// The PSF stretched to 0..255 and inverted (peak black) on a white canvas 100 pixels wider on
// every side; 8-bit.
cv::Mat psfPicture(const cv::Mat &psf);
// Opaque grey ARGB32 image of an 8-bit single-channel matrix.
QImage matToGrayImage(const cv::Mat &gray);

} // namespace Optics
