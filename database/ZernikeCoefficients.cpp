/*
 * Estimates higher-order aberration over a 3 mm pupil from coefficients measured over a larger
 * one. rmsHoa3mm turns each single index into radial order n and frequency m, has that coefficient
 * rescaled and sums the squares. Rescaling draws on higher orders of the same m, so the list must
 * reach beyond the orders being summed.
 */
#include "ZernikeCoefficients.h"

#include <cmath>

namespace {

double factorial(int k)
{
    double f = 1.0;
    for (int i = 2; i <= k; ++i)
        f *= i;
    return f;
}

// Solves the single-index formula for n: j = 6 gives (7 - 1) / 2 = 3, j = 14 gives 4.8, cut to 4.
int radialOrderOfIndex(int j)
{
    return static_cast<int>((std::sqrt(8.0 * j + 1.0) - 1.0) / 2.0);
}

} // namespace

double ZernikeCoefficients::zernikeCoefficientAt(const QList<double> &coefficients, int n, int m)
{
    const int index = (n * (n + 2) + m) / 2;
    if (index < 0 || index >= coefficients.size())
        return 0.0;
    return coefficients.at(index);
}

double ZernikeCoefficients::rescaleZernikeCoefficient(const QList<double> &coefficients, double epsilon, int n, int m)
{
    if (coefficients.isEmpty())
        return 0.0;
    const int nMax = radialOrderOfIndex(static_cast<int>(coefficients.size()) - 1);
    const int iMax = (nMax - n) / 2;
    double sum = 0.0;
    // Adds the share of each higher order n + 2i. For i = 1, t is epsilon squared minus 1, which
    // vanishes for an unchanged pupil.
    for (int i = 1; i <= iMax; ++i) {
        double t = 0.0;
        for (int j = 0; j <= i; ++j) {
            double quotient = 1.0; // (n+i+j)! / (n+j+1)!
            for (int k = n + j + 2; k <= n + i + j; ++k)
                quotient *= k;
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            t += sign * quotient / (factorial(j) * factorial(i - j)) * std::pow(epsilon, 2 * j);
        }
        sum += std::sqrt(double(n + 1) * double(n + 2 * i + 1)) * t * zernikeCoefficientAt(coefficients, n + 2 * i, m);
    }
    return std::pow(epsilon, n) * (zernikeCoefficientAt(coefficients, n, m) + sum);
}

double ZernikeCoefficients::rmsHoa3mm(const QList<double> &coefficients, double pupilMm, bool *available)
{
    if (available)
        *available = false;
    if (std::isnan(pupilMm) || pupilMm < 3.0)
        return 0.0;
    QList<double> c = coefficients;
    // Pads or cuts to orders 0 to 5, so order 3 gets one correction, from order 5, and order 4
    // none.
    c.resize(21, 0.0);
    const double epsilon = 3.0 / pupilMm;
    double sumSquares = 0.0;
    for (int j = 6; j <= 14; ++j) {
        const int n = radialOrderOfIndex(j);
        const int m = 2 * j - n * (n + 2);
        const double b = rescaleZernikeCoefficient(c, epsilon, n, m);
        sumSquares += b * b;
    }
    if (available)
        *available = true;
    return std::sqrt(sumSquares);
}
