#pragma once

#include <QList>

// Zernike coefficients in ANSI/OSA single-index order (micrometres), as the results table
// stores them (zk1 .. zk21 = single index 0 .. 20).
class ZernikeCoefficients
{
public:
    // Element at (n(n + 2) + m) / 2, or 0.0 outside the list.
    static double zernikeCoefficientAt(const QList<double> &coefficients, int n, int m);

    // Coefficient (n, m) rescaled from the measured pupil to a concentric pupil of relative size
    // epsilon = new diameter / measured diameter (Schwiegerling).
    static double rescaleZernikeCoefficient(const QList<double> &coefficients, double epsilon, int n, int m);

    // Root mean square of the third and fourth radial orders over a 3 mm pupil. Not available
    // (0.0, *available false) for a pupil that is not a number or below 3 mm.
    static double rmsHoa3mm(const QList<double> &coefficients, double pupilMm, bool *available = nullptr);
};
