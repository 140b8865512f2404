#pragma once

#include <Eigen/Dense>
#include <QJsonArray>

// The point arrays of the wavefront view: the surface resized to a quarter (125 x 125) and
// sampled on a polar lattice. Each point is {"x": radius in quarter-grid samples 0..60,
// "y": polar angle theta in whole degrees 0..359 (counter-clockwise from +x, +y up),
// "magnitude": height in micrometres, two decimals}. A 500 x 500 surface gives 8637 points.
namespace Optics {

QJsonArray surfaceToPointArray(const Eigen::MatrixXd &surface);

} // namespace Optics
