/*
 * Turns the readings of both eyes into screening values and writes them back into the same maps or
 * measurements. The values built from sphere and cylinder depend on setDisplayConfiguration()
 * having run first, because the later steps read the s and c it stores. Per-eye steps go through
 * forEach(), comparisons between the eyes through pairwise(), which matches elements by position.
 * The list form of deriveAll() chains these steps, while the pointer form repeats the same
 * arithmetic inline, so a formula changed in one has to be changed in the other.
 */
#include "ScreeningMetrics.h"

#include "DisplayRounding.h"
#include "ZernikeCoefficients.h"

#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kS = QStringLiteral("s");
const QString kC = QStringLiteral("c");
const QString kA = QStringLiteral("a");
const QString kSe = QStringLiteral("se");
const QString kMode = QStringLiteral("measureMode");
const QString kErrorType = QStringLiteral("kErrorType");

// A missing key and a value that does not convert to a number both read as 0.0, so a caller that
// must tell absence from zero has to test contains() itself.
double number(const QVariantMap &m, const QString &key)
{
    return m.value(key, 0.0).toDouble();
}

// A map without the key reads as mode 0, which passes the tests for modes 1 and 2 below and so
// counts as having both refraction and keratometry.
int mode(const QVariantMap &m)
{
    return m.value(kMode, 0).toInt();
}

// Mode 2 still qualifies here: its refraction values are zeroed, but its corneal ones are used.
bool hasKeratometry(const QVariantMap &m)
{
    return mode(m) != 1 && m.value(kErrorType, 0).toInt() == 0;
}

// An element that holds no map comes out of toMap() as an empty one, so it is replaced by a map
// with whatever fn inserts.
void forEach(QVariantList &list, const std::function<void(QVariantMap &)> &fn)
{
    for (QVariant &v : list) {
        QVariantMap m = v.toMap();
        v = QVariant(); // m is then the only owner and is changed in place, not copied
        fn(m);
        v = std::move(m);
    }
}

// Resets the pair metric in both lists, then sets it for each pair by position that compute()
// accepts (it returns false to keep the reset values).
void pairwise(QVariantList &os, QVariantList &od, const QString &valueKey, const QString &flagKey,
              const std::function<bool(const QVariantMap &, const QVariantMap &, double *)> &compute)
{
    const auto reset = [&](QVariantMap &m) {
        m.insert(valueKey, 0.0);
        m.insert(flagKey, false);
    };
    // Both lists are reset in full, not just the paired part: with three os and two od elements,
    // the third os element ends with 0.0 and false.
    forEach(os, reset);
    forEach(od, reset);
    const qsizetype pairs = std::min(os.size(), od.size());
    for (qsizetype p = 0; p < pairs; ++p) {
        double value = 0.0;
        // compute takes the od map first, although pairwise() itself takes os first.
        if (!compute(od.at(p).toMap(), os.at(p).toMap(), &value))
            continue;
        QVariantMap mOd = od.at(p).toMap();
        QVariantMap mOs = os.at(p).toMap();
        // Dropping the list's references leaves mOd and mOs as sole owners, so the inserts below
        // do not copy the maps.
        od[p] = QVariant();
        os[p] = QVariant();
        for (QVariantMap *m : {&mOd, &mOs}) {
            m->insert(valueKey, value);
            m->insert(flagKey, true);
        }
        od[p] = std::move(mOd);
        os[p] = std::move(mOs);
    }
}

const QStringList &zernikeKeys()
{
    // Built on first use and kept. The keys run from zk0 to zk20 in index order, which matters
    // because calculateRmsHoa() passes the coefficients by position.
    static const QStringList keys = [] {
        QStringList k;
        for (int j = 0; j <= 20; ++j)
            k << QStringLiteral("zk%1").arg(j);
        return k;
    }();
    return keys;
}

} // namespace

ScreeningMetrics::ScreeningMetrics(int cylinderNotation, int diopterPrecision, int axisPrecision)
    : m_cylinderNotation(cylinderNotation)
    , m_diopterPrecision(diopterPrecision)
    , m_axisPrecision(axisPrecision)
{}

void ScreeningMetrics::setDisplayConfiguration(QVariantList &measurements) const
{
    forEach(measurements, [this](QVariantMap &m) {
        // An element lacking any of the three is left untouched, its se unrounded too.
        if (!m.contains(kS) || !m.contains(kC) || !m.contains(kA))
            return;
        double s = number(m, kS);
        double c = number(m, kC);
        double a = number(m, kA);
        // Transposed at full precision, then rounded; rounding first would carry the rounding
        // error of s and c into the transposed values.
        DisplayRounding::transposeCylinderMap(s, c, a, m_cylinderNotation);
        m.insert(kS, DisplayRounding::roundDiopterMap(s, m_diopterPrecision));
        m.insert(kC, DisplayRounding::roundDiopterMap(c, m_diopterPrecision));
        m.insert(kA, DisplayRounding::roundAxisMap(a, m_axisPrecision));
        m.insert(kSe, DisplayRounding::roundDiopterMap(number(m, kSe), m_diopterPrecision));
    });
}

// Together with calculateMyopia() this splits the two meridians, s and s + c, by notation. Under
// notation 0, s -1.00 with c -0.50 gives hyperopia -1.00 and myopia -1.50; under any other, s
// -1.50 with c +0.50 gives the same pair.
void ScreeningMetrics::calculateHyperopia(QVariantList &measurements) const
{
    forEach(measurements, [this](QVariantMap &m) {
        const double s = number(m, kS);
        const double v = mode(m) == 2 ? 0.0 : (m_cylinderNotation != 0 ? s + number(m, kC) : s);
        m.insert(QStringLiteral("hyperopia"), v);
    });
}

void ScreeningMetrics::calculateMyopia(QVariantList &measurements) const
{
    forEach(measurements, [this](QVariantMap &m) {
        const double s = number(m, kS);
        // The notation test is the reverse of the one in calculateHyperopia(); both must change
        // together or the two values would take the same meridian.
        const double v = mode(m) == 2 ? 0.0 : (m_cylinderNotation == 0 ? s + number(m, kC) : s);
        m.insert(QStringLiteral("myopia"), v);
    });
}

void ScreeningMetrics::calculateAstigmatism(QVariantList &measurements) const
{
    forEach(measurements, [](QVariantMap &m) {
        m.insert(QStringLiteral("astigmatism"), mode(m) == 2 ? 0.0 : std::fabs(number(m, kC)));
    });
}

// The larger of the differences in s + c and in s. With od -1.00/-0.50 and os -2.00/-1.00 these
// are 1.50 and 1.00, so both eyes get 1.50. If either eye is in mode 2, the pair keeps 0.0 and
// false.
void ScreeningMetrics::calculateAnisometropia(QVariantList &os, QVariantList &od) const
{
    pairwise(os, od, QStringLiteral("anisometropia"), QStringLiteral("anisometropiaAvailable"),
             [](const QVariantMap &mOd, const QVariantMap &mOs, double *value) {
                 if (mode(mOd) == 2 || mode(mOs) == 2)
                     return false;
                 const double sOd = number(mOd, kS), cOd = number(mOd, kC);
                 const double sOs = number(mOs, kS), cOs = number(mOs, kC);
                 *value = std::max(std::fabs((sOd + cOd) - (sOs + cOs)), std::fabs(sOd - sOs));
                 return true;
             });
}

void ScreeningMetrics::calculateStrabismus(QVariantList &measurements, double prism) const
{
    // NaN would make later comparisons with the value false, so it is stored as 0.0.
    const double v = std::isnan(prism) ? 0.0 : prism;
    forEach(measurements, [v](QVariantMap &m) { m.insert(QStringLiteral("strabismus"), v); });
}

void ScreeningMetrics::calculatekAstigmatism(QVariantList &measurements) const
{
    forEach(measurements, [](QVariantMap &m) {
        const double v = hasKeratometry(m) ? std::fabs(number(m, QStringLiteral("kCylDiopter"))) : 0.0;
        m.insert(QStringLiteral("kAstigmatism"), v);
    });
}

void ScreeningMetrics::calculatekAnisometropia(QVariantList &os, QVariantList &od) const
{
    pairwise(os, od, QStringLiteral("kAnisometropia"), QStringLiteral("kAnisometropiaAvailable"),
             [](const QVariantMap &mOd, const QVariantMap &mOs, double *value) {
                 if (!hasKeratometry(mOd) || !hasKeratometry(mOs))
                     return false;
                 const QString key = QStringLiteral("kAvgDiopter");
                 *value = std::fabs(number(mOs, key) - number(mOd, key));
                 // A NaN average in either eye makes the difference NaN; the pair then stays
                 // marked as unavailable.
                 return !std::isnan(*value);
             });
}

void ScreeningMetrics::calculateRmsHoa(QVariantList &measurements) const
{
    forEach(measurements, [](QVariantMap &m) {
        bool available = false;
        double rms = 0.0;
        // In mode 2 the coefficients are not read, and 0.0 with a false flag is stored. Otherwise
        // rmsHoa3mm() gets all 21 coefficients, absent ones as 0.0, and may set the flag.
        if (mode(m) != 2) {
            QList<double> coefficients;
            coefficients.reserve(21);
            for (const QString &key : zernikeKeys())
                coefficients.append(number(m, key));
            rms = ZernikeCoefficients::rmsHoa3mm(coefficients, number(m, QStringLiteral("spotSize")), &available);
        }
        m.insert(QStringLiteral("rmshoa"), rms);
        m.insert(QStringLiteral("rmshoaAvailable"), available);
    });
}

void ScreeningMetrics::deriveAll(QVariantList &od, QVariantList &os, double prismOD, double prismOS) const
{
    // Must precede the refraction steps and calculateAnisometropia(), which read s and c. The
    // corneal and aberration steps read keys that it does not write.
    setDisplayConfiguration(od);
    setDisplayConfiguration(os);
    calculateHyperopia(od);
    calculateHyperopia(os);
    calculateMyopia(od);
    calculateMyopia(os);
    calculateAstigmatism(od);
    calculateAstigmatism(os);
    calculateAnisometropia(os, od);
    calculateStrabismus(os, prismOS);
    calculateStrabismus(od, prismOD);
    calculatekAstigmatism(od);
    calculatekAstigmatism(os);
    calculatekAnisometropia(os, od);
    calculateRmsHoa(od);
    calculateRmsHoa(os);
}

void ScreeningMetrics::deriveAll(ScreeningMeasurement *od, ScreeningMeasurement *os, double prismOD,
                                 double prismOS) const
{
    using M = ScreeningMeasurement;
    const auto modeOf = [](const M &m) {
        return static_cast<int>(m.value(M::MeasureMode));
    };
    const auto keratometry = [&modeOf](const M &m) {
        return modeOf(m) != 1 && static_cast<int>(m.value(M::KErrorType)) == 0;
    };
    for (M *m : {od, os}) {
        if (!m)
            continue;
        double s = m->value(M::S);
        double c = m->value(M::C);
        double a = m->value(M::A);
        DisplayRounding::transposeCylinderMap(s, c, a, m_cylinderNotation);
        // s and c keep their rounded values from here on, so the sums below match the list form,
        // which reads them back from the map.
        s = DisplayRounding::roundDiopterMap(s, m_diopterPrecision);
        c = DisplayRounding::roundDiopterMap(c, m_diopterPrecision);
        m->set(M::S, s);
        m->set(M::C, c);
        m->set(M::A, DisplayRounding::roundAxisMap(a, m_axisPrecision));
        m->set(M::Se, DisplayRounding::roundDiopterMap(m->value(M::Se), m_diopterPrecision));
        const bool noRefraction = modeOf(*m) == 2;
        m->set(M::Hyperopia, noRefraction ? 0.0 : (m_cylinderNotation != 0 ? s + c : s));
        m->set(M::Myopia, noRefraction ? 0.0 : (m_cylinderNotation == 0 ? s + c : s));
        m->set(M::Astigmatism, noRefraction ? 0.0 : std::fabs(c));
        // Cleared before the pair is examined, so a lone eye or a rejected pair ends with 0.0 and
        // false, as after pairwise().
        m->set(M::Anisometropia, 0.0);
        m->set(M::AnisometropiaAvailable, false);
        m->set(M::KAnisometropia, 0.0);
        m->set(M::KAnisometropiaAvailable, false);
        m->set(M::KAstigmatism, keratometry(*m) ? std::fabs(m->value(M::KCylDiopter)) : 0.0);
    }
    if (od && os) {
        if (modeOf(*od) != 2 && modeOf(*os) != 2) {
            const double sOd = od->value(M::S), cOd = od->value(M::C);
            const double sOs = os->value(M::S), cOs = os->value(M::C);
            const double v = std::max(std::fabs((sOd + cOd) - (sOs + cOs)), std::fabs(sOd - sOs));
            for (M *m : {od, os}) {
                m->set(M::Anisometropia, v);
                m->set(M::AnisometropiaAvailable, true);
            }
        }
        if (keratometry(*od) && keratometry(*os)) {
            const double v = std::fabs(os->value(M::KAvgDiopter) - od->value(M::KAvgDiopter));
            if (!std::isnan(v)) {
                for (M *m : {od, os}) {
                    m->set(M::KAnisometropia, v);
                    m->set(M::KAnisometropiaAvailable, true);
                }
            }
        }
    }
    if (os)
        os->set(M::Strabismus, std::isnan(prismOS) ? 0.0 : prismOS);
    if (od)
        od->set(M::Strabismus, std::isnan(prismOD) ? 0.0 : prismOD);
    for (M *m : {od, os}) {
        if (!m)
            continue;
        bool available = false;
        double rms = 0.0;
        if (modeOf(*m) != 2) {
            // Zk0 to Zk20 must be consecutive in the key order, since they are copied as one
            // block; the + 1 makes the end exclusive and the count 21.
            const QList<double> coefficients(m->values.cbegin() + M::Zk0, m->values.cbegin() + M::Zk20 + 1);
            rms = ZernikeCoefficients::rmsHoa3mm(coefficients, m->value(M::SpotSize), &available);
        }
        m->set(M::RmsHoa, rms);
        m->set(M::RmsHoaAvailable, available);
    }
}
