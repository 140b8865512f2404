#include "PointSpread.h"

#include <opencv2/core/eigen.hpp>

#include <cmath>

namespace Optics {

namespace {

constexpr double Pi = 3.141592653589793;
// PSF pixel, arc minutes: the padded field of 120 arc minutes over h - 1 = 165 steps.
constexpr double PsfPixelArcmin = 120.0 / 165.0;
// Oversampling of the unpadded case: the transform is made on at least 3 x 166 samples and binned.
constexpr int Oversampling = 3;

double wavenumberPerUm()
{
    return 2.0 * Pi / static_cast<double>(WavelengthUm);
}

double arcminToRad(double arcmin)
{
    return arcmin / 60.0 * Pi / 180.0;
}

double radToArcmin(double rad)
{
    return rad * 180.0 / Pi * 60.0;
}

cv::Mat intensityOf(const cv::Mat &spectrum)
{
    std::vector<cv::Mat> parts;
    cv::split(spectrum, parts);
    // D conj(D) = re^2 + im^2, without the square root and back.
    return parts[0].mul(parts[0]) + parts[1].mul(parts[1]);
}

cv::Mat transformIntensity(const Eigen::MatrixXcd &pupil)
{
    cv::Mat complexPupil;
    cv::eigen2cv(pupil, complexPupil); // CV_64FC2
    cv::Mat spectrum;
    cv::dft(complexPupil, spectrum, cv::DFT_COMPLEX_OUTPUT, 0);
    return intensityOf(spectrum);
}

Eigen::VectorXd axisOf(int size, double pixelArcmin)
{
    Eigen::VectorXd axis(size);
    for (int i = 0; i < size; ++i)
        axis(i) = (i - size / 2) * pixelArcmin;
    return axis;
}

// F > 1: the pupil on the h x h surface grid, padded so the transform's pixel matches the field.
PsfResult paddedPsf(const ZernikeCoefficients &c, float pupilRadius, int h, float F)
{
    const WavefrontSurfaceSet s = calculateZernikeSurfaces(static_cast<unsigned>(h), c, false);
    const double k = wavenumberPerUm();
    Eigen::MatrixXcd pupil(h, h);
    for (int col = 0; col < h; ++col)
        for (int row = 0; row < h; ++row)
            pupil(row, col) =
                s.pupilMask(row, col) > 0 ? std::polar(1.0, k * s.surface(row, col)) : std::complex<double>(0, 0);
    padPupilFunction(pupil, F);
    const int n = static_cast<int>(pupil.rows());
    cv::Mat psf = transformIntensity(pupil);
    swapQuadrants(psf);
    cropPSF(psf, h);
    // Pupil sample spacing 2r/(h-1) mm over n samples gives lambda / (n * spacing) radians.
    const double spacingMm = 2.0 * pupilRadius / (h - 1);
    const double pixelRad = static_cast<double>(WavelengthUm) * 1e-3 / (n * spacingMm);
    return {psf, axisOf(h, radToArcmin(pixelRad))};
}

// F <= 1: the unpadded transform would have a pixel larger than the field allows, so the pupil
// is sampled finely enough for a field of 3h pixels of a third of the PSF pixel, then binned.
PsfResult oversampledPsf(const ZernikeCoefficients &c, float pupilRadius, int h)
{
    // 3h (498 = 2 * 3 * 83) transforms slowly; an optimal size n >= 3h with the pupil sampled at
    // lambda / (n * pixel / 3) keeps the fine pixel at a third of the PSF pixel.
    const int n = cv::getOptimalDFTSize(Oversampling * h);
    const double lambdaMm = static_cast<double>(WavelengthUm) * 1e-3;
    const double spacingMm = Oversampling * lambdaMm / (n * arcminToRad(PsfPixelArcmin));
    const int centre = n / 2;
    Eigen::VectorXd xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        xs(i) = (i - centre) * spacingMm / pupilRadius;
        ys(i) = -xs(i);
    }
    const Eigen::MatrixXd w = zernikeWavefront(xs, ys, c);
    const double k = wavenumberPerUm();
    Eigen::MatrixXcd pupil(n, n);
    for (int col = 0; col < n; ++col)
        for (int row = 0; row < n; ++row) {
            const bool inside = xs(col) * xs(col) + ys(row) * ys(row) <= 1.0;
            pupil(row, col) = inside ? std::polar(1.0, k * w(row, col)) : std::complex<double>(0, 0);
        }
    const cv::Mat fine = transformIntensity(pupil);
    // Bin 3 x 3 around each PSF sample; indices wrap, as the sampled spectrum is periodic, so
    // every fine sample lands in at most one bin (the n - 3h left over lie at the field's edge).
    cv::Mat psf(h, h, CV_64F, cv::Scalar(0));
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < h; ++j) {
            double sum = 0;
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    const int r = ((Oversampling * (i - h / 2) + di) % n + n) % n;
                    const int q = ((Oversampling * (j - h / 2) + dj) % n + n) % n;
                    sum += fine.at<double>(r, q);
                }
            psf.at<double>(i, j) = sum;
        }
    return {psf, axisOf(h, PsfPixelArcmin)};
}

} // namespace

bool isPupilDiameterUsable(float diameterMm)
{
    return std::isfinite(diameterMm) && diameterMm >= MinPupilDiameterMm && diameterMm <= MaxPupilDiameterMm;
}

float psfFieldFactor(int h, float pupilRadius)
{
    const float product = static_cast<float>(h - 1) * 0.5f * WavelengthUm;
    const float twoR = pupilRadius + pupilRadius;
    return static_cast<float>(1e-3 * product / twoR * 180.0 / std::acos(-1.0));
}

PsfResult calculatePSF(const ZernikeCoefficients &coefficients, float pupilRadius, int gridSize)
{
    if (!isPupilDiameterUsable(2.0f * pupilRadius) || gridSize < 3)
        return {};
    const int h = gridSize / 3;
    const float F = psfFieldFactor(h, pupilRadius);
    return F > 1.0f ? paddedPsf(coefficients, pupilRadius, h, F) : oversampledPsf(coefficients, pupilRadius, h);
}

void padPupilFunction(Eigen::MatrixXcd &pupil, float F)
{
    const Eigen::Index rows = pupil.rows(), cols = pupil.cols();
    const auto padded = [F](Eigen::Index n) {
        return static_cast<Eigen::Index>(std::trunc(static_cast<float>(n - 1) * F + 1.0f));
    };
    const Eigen::Index newRows = std::max(padded(rows), rows), newCols = std::max(padded(cols), cols);
    Eigen::MatrixXcd out = Eigen::MatrixXcd::Zero(newRows, newCols);
    out.block((newRows - rows) / 2, (newCols - cols) / 2, rows, cols) = pupil;
    pupil = std::move(out);
}

void cropPSF(cv::Mat &psf, int keep)
{
    const int startRow = psf.rows / 2 - keep / 2;
    const int startCol = psf.cols / 2 - keep / 2;
    if (keep <= 0 || startRow < 0 || startCol < 0 || startRow + keep > psf.rows || startCol + keep > psf.cols)
        return;
    psf = psf(cv::Rect(startCol, startRow, keep, keep)).clone();
}

void swapQuadrants(cv::Mat &m)
{
    if (m.empty())
        return;
    cv::Mat out(m.size(), m.type());
    const int cy = m.rows / 2, cx = m.cols / 2;
    // Roll by (cy, cx): source row r goes to (r + cy) mod rows.
    for (int r = 0; r < m.rows; ++r) {
        const int dr = (r + cy) % m.rows;
        const cv::Mat src = m.row(r);
        cv::Mat dst = out.row(dr);
        // Columns: [0, cols - cx) -> [cx, cols), [cols - cx, cols) -> [0, cx).
        src.colRange(0, m.cols - cx).copyTo(dst.colRange(cx, m.cols));
        if (cx > 0)
            src.colRange(m.cols - cx, m.cols).copyTo(dst.colRange(0, cx));
    }
    m = out;
}

} // namespace Optics
