#pragma once

#include <Eigen/Dense>
#include <QImage>
#include <QStringList>
#include <opencv2/core.hpp>

// Annotated colour map of one wavefront surface: 760 x 656 ARGB32, the 500 x 500 map at
// (195, 65), a colour bar at (71, 65), angle marks every 45 degrees counter-clockwise from 3
// o'clock, height labels in micrometres and a scale bar with the pupil diameter.
namespace Optics {

constexpr int MapImageWidth = 760;
constexpr int MapImageHeight = 656;
constexpr int MapLeft = 195;
constexpr int MapTop = 65;
constexpr int MapSide = 500;
constexpr int BarLeft = 71;
constexpr int BarWidth = 40;

// The bar's 500 x 1 8-bit column, top row first: 255 at the top, 127 in rows 249 and 250, 0 in
// the last two rows.
cv::Mat colourBarColumn();
// The legend's half-range m for a surface whose largest absolute value is maxValue: never below
// it, a multiple of 0.2 micrometre, or of 0.02 up to 0.1 micrometre; 0.02 for a zero surface.
float legendLimit(float maxValue);
// Decimals of the legend labels: 2 for a half-range up to 0.1 micrometre, else 1.
int legendDecimals(float legendMax);
// The five labels from the bottom of the bar to its top: -m, -m/2, 0, m/2, m.
QStringList legendLabels(float legendMax);
// Colour index of each sample on the legend's scale: -m -> 0, 0 -> middle, +m -> 255,
// clamped; m = 0 gives the middle index everywhere.
cv::Mat legendIndices(const Eigen::MatrixXd &surface, float legendMax);
// Parula colours where the value canvas is >= 0 and the mask canvas >= 0, transparent elsewhere.
QImage colorizeWavefrontMap(const cv::Mat &valueCanvas, const cv::Mat &maskCanvas);
// The full picture: colour map of the 8-bit map inside the pupil, bar, labels and outlines.
QImage annotateWavefrontMap(const cv::Mat &map8, float maxValue, const Eigen::MatrixXd &pupilMask, float pupilRadius);

} // namespace Optics
