/*
 * Turns a surface matrix into a JSON array of polar points for display. The surface is shrunk
 * first, then each kept sample inside a centred disc gets a rounded radius, angle and height. An
 * empty surface gives an empty array.
 */
#include "SurfacePoints.h"

#include <QJsonObject>
#include <opencv2/core/eigen.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Optics {

QJsonArray surfaceToPointArray(const Eigen::MatrixXd &surface)
{
    QJsonArray points;
    if (surface.size() == 0)
        return points;
    cv::Mat full;
    cv::eigen2cv(surface, full);
    cv::Mat quarter;
    // At this scale linear interpolation averages the middle 2 x 2 samples of each 4 x 4 block;
    // the other samples have no influence.
    cv::resize(full, quarter, cv::Size(0, 0), 0.25, 0.25, cv::INTER_LINEAR);
    const int R = quarter.rows, C = quarter.cols;
    // Filling a copy of one object costs half of building each from its keys.
    const QString xKey = QStringLiteral("x"), yKey = QStringLiteral("y"), magnitudeKey = QStringLiteral("magnitude");
    const QJsonObject prototype{{xKey, 0}, {yKey, 0}, {magnitudeKey, 0.0}};
    for (int i = 0; i < R; ++i) {
        for (int j = 0; j < C; ++j) {
            // Thins the lattice by about a quarter.
            if (i % 2 == 1 && j % 2 == 1)
                continue;
            const int a = i - C / 2; // rows grow downwards: y = -a
            const int b = j - R / 2; // x = b
            const int radius = static_cast<int>(std::round(static_cast<float>(std::sqrt(double(a * a + b * b)))));
            if (radius > R / 2 - 2)
                continue;
            const float theta = static_cast<float>(std::atan2(double(-a), double(b)));
            // Adding 360 before rounding keeps the angle positive. In a 125 x 125 grid, i = 65 and
            // j = 66 give a = 3, b = 4: radius 5, theta -36.87, angle 323.
            int angle = static_cast<int>(
                std::round(static_cast<float>(static_cast<double>(theta) * 180.0 / 3.141592653589793 + 360.0)));
            if (angle >= 360)
                angle -= 360;
            const double magnitude =
                std::round(static_cast<double>(static_cast<float>(quarter.at<double>(i, j))) * 100.0) / 100.0;
            QJsonObject point = prototype;
            point[xKey] = radius;
            point[yKey] = angle;
            point[magnitudeKey] = magnitude;
            points.append(point);
        }
    }
    return points;
}

} // namespace Optics
