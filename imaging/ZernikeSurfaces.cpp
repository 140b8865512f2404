#include "ZernikeSurfaces.h"

#include <cmath>
#include <vector>

namespace Optics {

namespace {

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

// Evaluates the terms at one sample. The per-sample sum runs in index order so the full
// surface accumulates exactly as a term-by-term sweep would. Powers and multiple angles come
// from products and the angle-addition recurrence instead of pow, cos and sin per term.
struct SampleBasis
{
    double pw[MaxRadialOrder + 1];
    double cosm[MaxRadialOrder + 1];
    double sinm[MaxRadialOrder + 1];

    void set(double x, double y, bool inside)
    {
        const double r = std::sqrt(x * x + y * y);
        // Outside the pupil rho is 0 and theta kept, so terms take their centre value there.
        const double rho = inside ? r : 0.0;
        const double c1 = r > 0 ? x / r : 1.0, s1 = r > 0 ? y / r : 0.0; // theta = atan2(y, x)
        pw[0] = 1.0;
        cosm[0] = 1.0;
        sinm[0] = 0.0;
        for (int k = 1; k <= MaxRadialOrder; ++k) {
            pw[k] = pw[k - 1] * rho;
            cosm[k] = cosm[k - 1] * c1 - sinm[k - 1] * s1;
            sinm[k] = sinm[k - 1] * c1 + cosm[k - 1] * s1;
        }
    }

    double term(const PreparedTerm &t) const
    {
        double r = 0;
        for (int k = t.maxPower; k >= 0; --k)
            if (t.radial[k] != 0)
                r += t.radial[k] * pw[k];
        const double angular = t.sign > 0 ? cosm[t.absM] : (t.sign < 0 ? sinm[t.absM] : 1.0);
        return t.factor * r * angular;
    }
};

struct Evaluation
{
    Eigen::MatrixXd full, lower, higher;
    Eigen::Matrix<bool, Eigen::Dynamic, Eigen::Dynamic> inside;
};

Evaluation evaluate(const Eigen::VectorXd &xs, const Eigen::VectorXd &ys, const ZernikeCoefficients &c, bool split,
                    bool insideOnly)
{
    std::vector<PreparedTerm> all = prepareTerms(c);
    // Terms of coefficient 0 add nothing; dropping them keeps the per-sample work small.
    std::vector<PreparedTerm> terms;
    std::vector<int> index;
    for (size_t j = 0; j < all.size(); ++j)
        if (all[j].factor != 0) {
            terms.push_back(all[j]);
            index.push_back(static_cast<int>(j));
        }
    const Eigen::Index rows = ys.size(), cols = xs.size();
    Evaluation e;
    e.full = Eigen::MatrixXd::Zero(rows, cols);
    e.inside.resize(rows, cols);
    if (split) {
        e.lower = Eigen::MatrixXd::Zero(rows, cols);
        e.higher = Eigen::MatrixXd::Zero(rows, cols);
    }
    SampleBasis b;
    // Outside the pupil rho is 0: only the m = 0 terms add, to the same sums at every such sample
    // (the others add exact zeros), so the first one's sums serve them all.
    bool haveOutside = false;
    double outsideFull = 0, outsideLower = 0, outsideHigher = 0;
    for (Eigen::Index col = 0; col < cols; ++col) {
        for (Eigen::Index row = 0; row < rows; ++row) {
            const double x = xs(col), y = ys(row);
            const bool in = x * x + y * y <= 1.0;
            e.inside(row, col) = in;
            if (!in && insideOnly)
                continue;
            if (!in && haveOutside) {
                e.full(row, col) = outsideFull;
                if (split) {
                    e.lower(row, col) = outsideLower;
                    e.higher(row, col) = outsideHigher;
                }
                continue;
            }
            b.set(x, y, in);
            double full = 0, lower = 0, higher = 0;
            for (size_t j = 0; j < terms.size(); ++j) {
                const double v = b.term(terms[j]);
                full += v;
                if (split) {
                    if (index[j] <= LastLowerOrderIndex)
                        lower += v;
                    else
                        higher += v;
                }
            }
            e.full(row, col) = full;
            if (split) {
                e.lower(row, col) = lower;
                e.higher(row, col) = higher;
            }
            if (!in) {
                haveOutside = true;
                outsideFull = full;
                outsideLower = lower;
                outsideHigher = higher;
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

ZernikeNM zernikeIndexToNM(unsigned j)
{
    const double n = std::trunc(std::sqrt(2.0 * j + 1.0) + 0.5) - 1.0;
    const double m = 2.0 * j - (n + 2.0) * n;
    return {n, m};
}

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
    return Eigen::VectorXd::LinSpaced(a, 1.0, -1.0);
}

WavefrontSurfaceSet calculateZernikeSurfaces(unsigned a, const ZernikeCoefficients &coefficients, bool withOrderSplit)
{
    WavefrontSurfaceSet set;
    Evaluation e = evaluate(gridColumnsX(a), gridRowsY(a), coefficients, withOrderSplit, false);
    set.maxSurface = maxAbs(e.full);
    set.pupilMask = e.inside.select(Eigen::MatrixXd::Constant(a, a, 1.0), Eigen::MatrixXd::Constant(a, a, -1.0));
    set.surface = e.inside.select(e.full, Eigen::MatrixXd::Zero(a, a));
    if (withOrderSplit) {
        set.maxLowerOrder = maxAbs(e.lower);
        set.maxHigherOrder = maxAbs(e.higher);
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
