/*
 * Turns a row of Zernike coefficients into wavefront heights on a sample lattice, and a refraction
 * into such coefficients. Each evaluation first folds the terms into polynomials in x and y:
 * radial coefficients, then Cartesian form, then one sum for the full wavefront and, separately,
 * sums for the lower and higher orders. The sampling loop works on these sums alone, so its cost
 * does not grow with the number of terms.
 */
#include "ZernikeSurfaces.h"

#include <cmath>
#include <vector>

namespace Optics {

namespace {

// Five covers indices 0 to 20, as index 20 gives n = 5 and m = 5. The arrays below are sized by
// it, and higher powers are left out.
constexpr int MaxRadialOrder = 5;

// One term prepared once per call: its single-precision factor and its radial polynomial.
struct PreparedTerm
{
    double factor = 0;                      // N * c_j formed in float, widened
    int absM = 0;                           // |m|
    int sign = 0;                           // +1 cosine, -1 sine, 0 none
    double radial[MaxRadialOrder + 1] = {}; // coefficient of rho^k
    int maxPower = 0;
};

// Index 4 as an example: n = 2 and m = 0 give the norm sqrt(3), s = 0 adds 2 at rho^2 and s = 1
// adds -1 at rho^0, so the radial part is 2 rho^2 - 1.
std::vector<PreparedTerm> prepareTerms(const ZernikeCoefficients &c)
{
    std::vector<PreparedTerm> terms(static_cast<size_t>(c.cols()));
    for (Eigen::Index j = 0; j < c.cols(); ++j) {
        const ZernikeNM nm = zernikeIndexToNM(static_cast<unsigned>(j));
        const double n = nm.n, m = nm.m;
        const double norm = m != 0 ? std::sqrt(2.0 * (n + 1.0)) : std::sqrt(n + 1.0);
        PreparedTerm &t = terms[static_cast<size_t>(j)];
        t.factor = static_cast<double>(static_cast<float>(norm) * c(j));
        t.absM = static_cast<int>(std::abs(m));
        t.sign = m > 0 ? 1 : (m < 0 ? -1 : 0);
        const int last = static_cast<int>((n - std::abs(m)) / 2.0);
        for (int s = 0; s <= last; ++s) {
            const std::uint32_t num = factorial(static_cast<unsigned>(n - s));
            const std::uint32_t den = factorial(static_cast<unsigned>(s)) *
                                      factorial(static_cast<unsigned>((n + m) / 2.0 - s)) *
                                      factorial(static_cast<unsigned>((n - m) / 2.0 - s));
            const double q = (s % 2 ? -1.0 : 1.0) * static_cast<double>(num) / static_cast<double>(den);
            const int power = static_cast<int>(n) - 2 * s;
            if (power >= 0 && power <= MaxRadialOrder) {
                t.radial[power] += q;
                t.maxPower = std::max(t.maxPower, power);
            }
        }
    }
    return terms;
}

// A polynomial in x and y of total degree <= MaxRadialOrder: a[p][q] multiplies x^p y^q.
struct Polynomial
{
    double a[MaxRadialOrder + 1][MaxRadialOrder + 1] = {};

    void add(const Polynomial &o, double factor)
    {
        for (int p = 0; p <= MaxRadialOrder; ++p)
            for (int q = 0; p + q <= MaxRadialOrder; ++q)
                a[p][q] += factor * o.a[p][q];
    }
};

// Parts of a degree above MaxRadialOrder are dropped. This costs cartesian() nothing: the products
// it sums have degree k, which is at most maxPower.
Polynomial product(const Polynomial &u, const Polynomial &v)
{
    Polynomial w;
    for (int p = 0; p <= MaxRadialOrder; ++p)
        for (int q = 0; p + q <= MaxRadialOrder; ++q)
            if (u.a[p][q] != 0)
                for (int r = 0; p + r <= MaxRadialOrder; ++r)
                    for (int t = 0; p + r + q + t <= MaxRadialOrder; ++t)
                        w.a[p + r][q + t] += u.a[p][q] * v.a[r][t];
    return w;
}

double binomial(int n, int k)
{
    return static_cast<double>(factorial(static_cast<unsigned>(n))) /
           (static_cast<double>(factorial(static_cast<unsigned>(k))) * factorial(static_cast<unsigned>(n - k)));
}

// One term in Cartesian form: rho^k cos(m theta) = (x^2 + y^2)^((k - m) / 2) Re (x + iy)^m, and
// sin with Im, so that a sample costs a few multiply-adds instead of a sum over terms.
Polynomial cartesian(const PreparedTerm &t)
{
    const int m = t.absM;
    Polynomial angular; // Re or Im of (x + iy)^m, 1 for m = 0
    for (int k = 0; k <= m; ++k) {
        const bool real = k % 2 == 0;
        // A cosine term keeps the even k, the real part, and a sine term the odd k. With m = 2 the
        // cosine gives x^2 - y^2 and the sine 2xy; for m = 0 the single k = 0 stays whatever the
        // sign.
        if ((t.sign < 0) == real && m > 0)
            continue;
        // The powers of i run 1, i, -1, -i, so the sign is negative at k = 2 and 3 and positive
        // again at 4 and 5.
        const double sign = ((real ? k : k - 1) / 2) % 2 ? -1.0 : 1.0;
        angular.a[m - k][k] = sign * binomial(m, k);
    }
    Polynomial out;
    Polynomial rho2; // (x^2 + y^2)^s for s = 0, 1, ...
    rho2.a[0][0] = 1;
    Polynomial square;
    square.a[2][0] = square.a[0][2] = 1;
    for (int k = m; k <= t.maxPower; k += 2) {
        if (t.radial[k] != 0)
            out.add(product(rho2, angular), t.radial[k]);
        // Must also run when the radial coefficient is zero, to keep rho2 at (x^2 + y^2)^((k - m)
        // / 2) for the next k.
        rho2 = product(rho2, square);
    }
    Polynomial scaled;
    scaled.add(out, t.factor);
    return scaled;
}

struct Evaluation
{
    Eigen::MatrixXd full, lower, higher;
    Eigen::Matrix<bool, Eigen::Dynamic, Eigen::Dynamic> inside;
};

// The polynomial's coefficients in y at one x: c[q] multiplies y^q.
void atColumn(const Polynomial &poly, double x, double c[MaxRadialOrder + 1])
{
    for (int q = 0; q <= MaxRadialOrder; ++q) {
        double v = 0;
        for (int p = MaxRadialOrder - q; p >= 0; --p)
            v = v * x + poly.a[p][q];
        c[q] = v;
    }
}

double horner(const double c[MaxRadialOrder + 1], double y)
{
    double v = c[MaxRadialOrder];
    for (int q = MaxRadialOrder - 1; q >= 0; --q)
        v = v * y + c[q];
    return v;
}

// With insideOnly, samples outside the unit circle keep their initial zero; otherwise they get the
// centre value. Without split, lower and higher stay empty. A sample exactly on the circle counts
// as inside.
Evaluation evaluate(const Eigen::VectorXd &xs, const Eigen::VectorXd &ys, const ZernikeCoefficients &c, bool split,
                    bool insideOnly)
{
    const std::vector<PreparedTerm> terms = prepareTerms(c);
    Polynomial full, lower, higher;
    for (size_t j = 0; j < terms.size(); ++j) {
        if (terms[j].factor == 0)
            continue;
        const Polynomial term = cartesian(terms[j]);
        full.add(term, 1.0);
        (static_cast<int>(j) <= LastLowerOrderIndex ? lower : higher).add(term, 1.0);
    }
    const Eigen::Index rows = ys.size(), cols = xs.size();
    Evaluation e;
    e.full = Eigen::MatrixXd::Zero(rows, cols);
    e.inside.resize(rows, cols);
    if (split) {
        e.lower = Eigen::MatrixXd::Zero(rows, cols);
        e.higher = Eigen::MatrixXd::Zero(rows, cols);
    }
    // Outside the pupil rho is taken as 0: every term takes its centre value there.
    const double outsideFull = full.a[0][0], outsideLower = lower.a[0][0], outsideHigher = higher.a[0][0];
    double cf[MaxRadialOrder + 1], cl[MaxRadialOrder + 1], ch[MaxRadialOrder + 1];
    for (Eigen::Index col = 0; col < cols; ++col) {
        const double x = xs(col);
        atColumn(full, x, cf);
        if (split) {
            atColumn(lower, x, cl);
            atColumn(higher, x, ch);
        }
        // Eigen stores matrices by column unless told otherwise, so a column is contiguous and f
        // can be indexed by row.
        double *f = e.full.col(col).data();
        for (Eigen::Index row = 0; row < rows; ++row) {
            const double y = ys(row);
            const bool in = x * x + y * y <= 1.0;
            e.inside(row, col) = in;
            if (in) {
                f[row] = horner(cf, y);
                if (split) {
                    e.lower(row, col) = horner(cl, y);
                    e.higher(row, col) = horner(ch, y);
                }
            } else if (!insideOnly) {
                f[row] = outsideFull;
                if (split) {
                    e.lower(row, col) = outsideLower;
                    e.higher(row, col) = outsideHigher;
                }
            }
        }
    }
    return e;
}

float maxAbs(const Eigen::MatrixXd &m)
{
    return m.size() ? static_cast<float>(m.cwiseAbs().maxCoeff()) : 0.0f;
}

} // namespace

// Rounding the square root finds n; within one n, m steps by 2 from -n to n. Index 7: sqrt(15) +
// 0.5 = 4.37 is cut to 4, so n = 3 and m = 14 - 15 = -1.
ZernikeNM zernikeIndexToNM(unsigned j)
{
    const double n = std::trunc(std::sqrt(2.0 * j + 1.0) + 0.5) - 1.0;
    const double m = 2.0 * j - (n + 2.0) * n;
    return {n, m};
}

// 12! is the largest that fits in 32 bits; from 13 on the product wraps. Indices up to 20 need at
// most 5!.
std::uint32_t factorial(unsigned n)
{
    std::uint32_t f = 1;
    for (unsigned i = 2; i <= n; ++i)
        f *= i;
    return f;
}

Eigen::VectorXd gridColumnsX(unsigned a)
{
    return Eigen::VectorXd::LinSpaced(a, -1.0, 1.0);
}

Eigen::VectorXd gridRowsY(unsigned a)
{
    // Descending, so that row 0 is the top: a = 5 gives 1, 0.5, 0, -0.5, -1.
    return Eigen::VectorXd::LinSpaced(a, 1.0, -1.0);
}

WavefrontSurfaceSet calculateZernikeSurfaces(unsigned a, const ZernikeCoefficients &coefficients, bool withOrderSplit)
{
    WavefrontSurfaceSet set;
    Evaluation e = evaluate(gridColumnsX(a), gridRowsY(a), coefficients, withOrderSplit, false);
    // Taken before the samples outside are zeroed, so the centre value counts towards the maximum
    // even when a is even and no sample falls on the centre.
    set.maxSurface = maxAbs(e.full);
    set.pupilMask = e.inside.select(Eigen::MatrixXd::Constant(a, a, 1.0), Eigen::MatrixXd::Constant(a, a, -1.0));
    set.surface = e.inside.select(e.full, Eigen::MatrixXd::Zero(a, a));
    if (withOrderSplit) {
        set.maxLowerOrder = maxAbs(e.lower);
        set.maxHigherOrder = maxAbs(e.higher);
        // The maxima are read before this point because the moves take the data out of e.
        set.lowerOrder = std::move(e.lower);
        set.higherOrder = std::move(e.higher);
    }
    return set;
}

Eigen::MatrixXd zernikeWavefront(const Eigen::VectorXd &xs, const Eigen::VectorXd &ys,
                                 const ZernikeCoefficients &coefficients)
{
    return evaluate(xs, ys, coefficients, false, true).full;
}

// The angle is doubled because a cylinder axis repeats after 180 degrees. S = -2, C = -1, A = 90
// gives M = -2.5, J0 = -0.5 and J45 close to 0.
PowerVector refractionToPowerVector(const QVariantList &refraction)
{
    const float S = refraction.value(0).toFloat();
    const float C = refraction.value(1).toFloat();
    const float A = refraction.value(2).toFloat();
    constexpr double Pi = 3.141592653589793;
    const float M = C * 0.5f + S;
    const float twoA = 2.0f * A;
    const float J0 = static_cast<float>(-static_cast<double>(C) / 2.0 * std::cos(twoA * Pi / 180.0));
    const float J45 = static_cast<float>(-static_cast<double>(C) / 2.0 * std::sin(twoA * Pi / 180.0));
    return {M, J0, J45};
}

// Square millimetres times dioptres give micrometres, so no unit factor appears. A radius of 3
// with M = -2.5 gives z(4) = 9 * 2.5 / 6.93 = 3.25: a negative M makes a positive coefficient.
// Terms other than 3 to 5 stay 0.
ZernikeCoefficients powerVectorToZernike(double M, double J0, double J45, float pupilRadius)
{
    ZernikeCoefficients z = ZernikeCoefficients::Zero(ZernikeTermCount);
    const double r2 = std::pow(static_cast<double>(pupilRadius), 2);
    z(3) = static_cast<float>(-r2 * J45 / (2.0 * std::sqrt(6.0)));
    z(4) = static_cast<float>(-r2 * M / (4.0 * std::sqrt(3.0)));
    z(5) = static_cast<float>(-r2 * J0 / (2.0 * std::sqrt(6.0)));
    return z;
}

} // namespace Optics
