#pragma once

#include <Eigen/Dense>

#include <QVariantList>

#include <array>
#include <cstdint>

// Wavefront numerics of result imaging. Pure functions, no Qt object, no thread.
//
// Frame (shared by coefficients, refraction axes, surfaces, maps and the point arrays of the
// wavefront view): ANSI Z80.28 as the examiner facing the patient sees it, +x to the right,
// +y up, theta counter-clockwise from +x (0 degrees at 3 o'clock), both eyes alike. On an
// a x a sample grid the column index carries x from -1 (first column) to +1 (last column) and
// the row index carries y from +1 (row 0, the top row of any image made from the grid) to -1
// (last row). Coefficients are ANSI/OSA single-index Zernike terms in micrometres, pupil radii
// in millimetres, refraction in dioptres and degrees.
namespace Optics {

// Row vector of Zernike coefficients in ANSI/OSA order (the jobs always use 21 entries).
using ZernikeCoefficients = Eigen::Matrix<float, 1, Eigen::Dynamic>;

constexpr int ZernikeTermCount = 21;
// Last index of the lower-order terms (radial orders 0 to 2).
constexpr int LastLowerOrderIndex = 5;
// The wavelength of the measurement light in micrometres.
constexpr float WavelengthUm = 0.785f;

struct ZernikeNM
{
    double n = 0;
    double m = 0;
};

struct WavefrontSurfaceSet
{
    Eigen::MatrixXd surface;   // full wavefront, 0 outside the pupil
    Eigen::MatrixXd pupilMask; // +1 inside, -1 outside
    float maxSurface = 0;
    // Filled only with the order split; these are not zeroed outside the pupil.
    Eigen::MatrixXd lowerOrder;
    float maxLowerOrder = 0;
    Eigen::MatrixXd higherOrder;
    float maxHigherOrder = 0;
};

// [M, J0, J45] in dioptres.
using PowerVector = std::array<float, 3>;

ZernikeNM zernikeIndexToNM(unsigned j);
std::uint32_t factorial(unsigned n);

// Grid coordinates of an a-point axis: x runs -1..+1, y (rows) +1..-1.
Eigen::VectorXd gridColumnsX(unsigned a);
Eigen::VectorXd gridRowsY(unsigned a);

WavefrontSurfaceSet calculateZernikeSurfaces(unsigned a, const ZernikeCoefficients &coefficients, bool withOrderSplit);

// The full wavefront on an arbitrary rectangular sample lattice in pupil-normalised
// coordinates (xs per column, ys per row); samples outside the unit circle are 0.
Eigen::MatrixXd zernikeWavefront(const Eigen::VectorXd &xs, const Eigen::VectorXd &ys,
                                 const ZernikeCoefficients &coefficients);

// Sphere, cylinder and axis from entries 0 to 2; a missing or non-numeric entry counts as 0.
PowerVector refractionToPowerVector(const QVariantList &refraction);
ZernikeCoefficients powerVectorToZernike(double M, double J0, double J45, float pupilRadius);

} // namespace Optics
