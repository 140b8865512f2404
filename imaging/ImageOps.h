#pragma once

#include <QString>
#include <opencv2/core.hpp>

// Image arithmetic shared by the map and letter images.
namespace Optics {

// 2-D convolution with a zero border: "full" (image + kernel - 1), "valid" (only where the
// kernel fits; empty when it does not) or, for any other text, "same" (the image's size,
// kernel centre at kernel_rows/2, kernel_cols/2). The output has the image's depth.
cv::Mat conv2(const cv::Mat &image, const cv::Mat &kernel, const QString &mode);

// Min..max stretched to 0..255, rounded to nearest; a constant matrix gives 0.
cv::Mat normalizeTo8Bit(const cv::Mat &m);

} // namespace Optics
