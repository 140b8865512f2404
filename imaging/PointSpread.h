#pragma once

#include "ZernikeSurfaces.h"

#include <Eigen/Dense>
#include <opencv2/core.hpp>

// Point-spread function of a wavefront, on a fixed angular field of about +-60 arc minutes.
namespace Optics {

// Sample count of the PSF along each side for the jobs' grid of 500.
constexpr int PsfSize = 166;
// Pupil diameters, in millimetres, that the PSF is computed for; outside them the transform
// would be unbounded (a pupil of 0 has an infinite field) or the sampling meaningless.
constexpr float MinPupilDiameterMm = 1.0f;
constexpr float MaxPupilDiameterMm = 10.0f;

bool isPupilDiameterUsable(float diameterMm);

struct PsfResult
{
    cv::Mat psf;          // CV_64F, unnormalised intensity, zero angle at (83, 83)
    Eigen::VectorXd axis; // angle of each row and column in arc minutes, (i - 83) * pixel
    bool isEmpty() const { return psf.empty(); }
};

// Half-width of the unpadded field in degrees (the factor F): above 1 the pupil function is
// padded so the PSF pixel stays at 120/165 arc minutes.
float psfFieldFactor(int h, float pupilRadius);

// Empty result for a pupil radius outside the usable range.
PsfResult calculatePSF(const ZernikeCoefficients &coefficients, float pupilRadius, int gridSize);

// Centres an n x n pupil function in a zero matrix of truncf((n - 1) F + 1) per side.
void padPupilFunction(Eigen::MatrixXcd &pupil, float F);
// Keeps exactly `keep` samples per side, centred on the zero-angle sample of a centred PSF
// (index floor(n/2) before, keep/2 after).
void cropPSF(cv::Mat &psf, int keep);
// Centring shift: rolls both axes by floor(n/2), so the zero frequency lands at floor(n/2)
// for odd sizes too.
void swapQuadrants(cv::Mat &m);

} // namespace Optics
