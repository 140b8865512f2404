#include "ScreeningEvaluator.h"

#include "ScreeningConfigModel.h"

#include <QHash>
#include <QVariantList>

#include <cmath>

namespace {

const QString kId = QStringLiteral("id");
const QString kTriggered = QStringLiteral("triggered");
const QString kValue = QStringLiteral("value");
const QString kSkipped = QStringLiteral("skipped");
const QString kPassed = QStringLiteral("passed");
const QString kObliqueLower = QStringLiteral("oblique_astigmatism_1");
const QString kObliqueUpper = QStringLiteral("oblique_astigmatism_2");

bool idHas(const QString &id, const QString &part)
{
    return id.contains(part, Qt::CaseInsensitive);
}

struct ObliqueBound
{
    bool held = false;
    bool triggered = false;
    double value = 0.0;
    double cutoff = 0.0;
    QString op;
    bool skipped = false;
};

} // namespace

bool ScreeningEvaluator::compareValue(const QString &comparison, double value, double cutoff)
{
    if (std::isnan(value) || std::isnan(cutoff))
        return false;
    if (comparison == QLatin1String("<"))
        return value < cutoff;
    if (comparison == QLatin1String("<="))
        return value <= cutoff;
    if (comparison == QLatin1String(">"))
        return value > cutoff;
    if (comparison == QLatin1String(">="))
        return value >= cutoff;
    return false;
}

double ScreeningEvaluator::cutoffForAge(const QVariantMap &riskFactor, int patientAgeMonths)
{
    const int ageCutoff = riskFactor.value(QStringLiteral("ageCutoffMonths"), 60).toInt();
    const double lower = riskFactor.value(QStringLiteral("cutoffLower"), 0.0).toDouble();
    const double upper = riskFactor.value(QStringLiteral("cutoffUpper"), 0.0).toDouble();
    if (patientAgeMonths != 0)
        return patientAgeMonths < ageCutoff ? lower : upper;
    return std::fabs(upper) > std::fabs(lower) ? lower : upper;
}

QString ScreeningEvaluator::measurementKey(const QString &variableKey)
{
    // Built once; C++11 guarantees the thread-safe initialisation of a function-local static.
    static const QHash<QString, QString> table{
        {QStringLiteral("finalS"), QStringLiteral("s")},
        {QStringLiteral("finalC"), QStringLiteral("c")},
        {QStringLiteral("finalA"), QStringLiteral("a")},
        {QStringLiteral("finalSE"), QStringLiteral("se")},
        {QStringLiteral("prism"), QStringLiteral("strabismus")},
        {QStringLiteral("finalKavg_D"), QStringLiteral("kAvgDiopter")},
        {QStringLiteral("finalK1_D"), QStringLiteral("k1Diopter")},
        {QStringLiteral("finalK2_D"), QStringLiteral("k2Diopter")},
        {QStringLiteral("finalCylinder_D"), QStringLiteral("kAstigmatism")},
        {QStringLiteral("finalK1axis"), QStringLiteral("k1Axis")},
        {QStringLiteral("finalK2axis"), QStringLiteral("k2Axis")},
        {QStringLiteral("finalKavg_mm"), QStringLiteral("kAvgMm")},
        {QStringLiteral("finalK1_mm"), QStringLiteral("k1Mm")},
        {QStringLiteral("finalK2_mm"), QStringLiteral("k2Mm")},
        {QStringLiteral("rms_hoa"), QStringLiteral("rmshoa")},
    };
    return table.value(variableKey, variableKey);
}

double ScreeningEvaluator::measurementValue(const QString &variableKey, const QVariantMap &measurements)
{
    return measurements.value(measurementKey(variableKey), 0.0).toDouble();
}

QVariantMap ScreeningEvaluator::evaluate(const QVariantMap &config, const QString &category,
                                         const QVariantMap &measurements, int patientAgeMonths)
{
    const QVariantMap guideline = ScreeningConfigModel::selectedGuideline(config, category);
    if (guideline.isEmpty())
        return QVariantMap{{kPassed, true}, {QStringLiteral("results"), QVariantList{}}};

    const bool keratometry = category == QLatin1String("keratometry");
    const bool refraction = category == QLatin1String("refraction");
    const bool aberrometry = category == QLatin1String("aberrometry");
    bool notAvailable = false;
    if (keratometry || refraction || aberrometry) {
        const int mode = measurements.value(QStringLiteral("measureMode"), 0).toInt();
        if (keratometry)
            notAvailable = mode == 1 || measurements.value(QStringLiteral("kErrorType"), 0).toInt() != 0;
        if ((refraction || aberrometry) && mode == 2)
            notAvailable = true;
        if ((keratometry || aberrometry) && !measurements.value(QStringLiteral("serialNumber"))
                                                 .toString()
                                                 .startsWith(QLatin1Char('k'), Qt::CaseInsensitive))
            notAvailable = true;
    }

    const QVariantList riskFactors = guideline.value(QStringLiteral("riskFactors")).toList();

    bool lowerFound = false, lowerActive = false, upperFound = false, upperActive = false;
    for (const QVariant &v : riskFactors) {
        const QVariantMap rf = v.toMap();
        const QString id = rf.value(kId).toString();
        const bool active = rf.value(QStringLiteral("active"), true).toBool();
        if (idHas(id, kObliqueLower)) {
            lowerFound = true;
            lowerActive = active;
        }
        if (idHas(id, kObliqueUpper)) {
            upperFound = true;
            upperActive = active;
        }
    }
    const bool obliqueActive = lowerFound && upperFound && lowerActive && upperActive;

    bool passed = true;
    QVariantList results;
    ObliqueBound lower, upper;
    for (const QVariant &v : riskFactors) {
        const QVariantMap rf = v.toMap();
        const QString id = rf.value(kId).toString();
        const bool active = rf.value(QStringLiteral("active"), true).toBool();
        QString variableKey = rf.value(QStringLiteral("variableKey")).toString();
        const QString comparison = rf.value(QStringLiteral("comparison")).toString();

        QString availabilityKey;
        if (idHas(id, QStringLiteral("hyperopia")) && refraction)
            variableKey = QStringLiteral("hyperopia");
        if (idHas(id, QStringLiteral("myopia")) && refraction)
            variableKey = QStringLiteral("myopia");
        if (idHas(id, QStringLiteral("astigmatism")) && refraction)
            variableKey = QStringLiteral("astigmatism");
        if (idHas(id, QStringLiteral("kAstigmatism")) && keratometry)
            variableKey = QStringLiteral("kAstigmatism");
        if (idHas(id, QStringLiteral("anisometropia")) && refraction) {
            variableKey = QStringLiteral("anisometropia");
            availabilityKey = QStringLiteral("anisometropiaAvailable");
        }
        if (idHas(id, QStringLiteral("anisometropia")) && keratometry) {
            variableKey = QStringLiteral("kAnisometropia");
            availabilityKey = QStringLiteral("kAnisometropiaAvailable");
        }
        if (idHas(id, QStringLiteral("rms_hoa")) && aberrometry)
            availabilityKey = QStringLiteral("rmshoaAvailable");
        const bool unavailable = !availabilityKey.isEmpty() && !measurements.value(availabilityKey, false).toBool();

        const double cutoff = cutoffForAge(rf, patientAgeMonths);
        const bool isLower = idHas(id, kObliqueLower);
        const bool isUpper = idHas(id, kObliqueUpper);
        if (!isLower && !isUpper) {
            QVariantMap entry{{kId, id}, {QStringLiteral("cutoff"), cutoff}};
            if (!active || notAvailable || unavailable) {
                entry.insert(kValue, 0.0);
                entry.insert(kTriggered, false);
                entry.insert(kSkipped, true);
            } else {
                const double value = measurementValue(variableKey, measurements);
                const bool triggered = compareValue(comparison, value, cutoff);
                entry.insert(kValue, value);
                entry.insert(kTriggered, triggered);
                entry.insert(kSkipped, false);
                if (triggered)
                    passed = false;
            }
            results.append(entry);
            continue;
        }

        ObliqueBound bound;
        bound.held = true;
        bound.cutoff = cutoff;
        bound.op = comparison;
        if (!obliqueActive || notAvailable) {
            bound.skipped = true;
        } else {
            bound.value = measurementValue(variableKey, measurements);
            bound.triggered = compareValue(comparison, bound.value, cutoff);
        }
        (isLower ? lower : upper) = bound;
        if (!(lower.held && upper.held))
            continue;

        const bool skipped = lower.skipped || upper.skipped;
        bool triggered = false;
        if (!skipped) {
            // An axis near 180 is the same meridian as one near 0: test the axis turned by 90 too.
            const double rotated = std::fmod(lower.value - 90.0 + 180.0, 180.0);
            triggered = (lower.triggered && upper.triggered) || (compareValue(lower.op, rotated, lower.cutoff) &&
                                                                 compareValue(upper.op, rotated, upper.cutoff));
            if (triggered)
                passed = false;
        }
        results.append(QVariantMap{
            {kId, QStringLiteral("oblique_astigmatism")},
            {kTriggered, triggered},
            {kValue, lower.value},
            {QStringLiteral("cutoffLower"), lower.cutoff},
            {QStringLiteral("cutoffUpper"), upper.cutoff},
            {QStringLiteral("opLower"), lower.op},
            {QStringLiteral("opUpper"), upper.op},
            {kSkipped, skipped},
        });
        lower = ObliqueBound{};
        upper = ObliqueBound{};
    }
    return QVariantMap{{kPassed, passed}, {QStringLiteral("results"), results}};
}

QVariantMap ScreeningEvaluator::evaluateAll(const QVariantMap &config, const QVariantMap &measurements,
                                            int patientAgeMonths)
{
    bool passed = true;
    QVariantMap categories;
    const QStringList active = ScreeningConfigModel::activeCategories(config);
    for (const QString &category : active) {
        const QVariantMap r = evaluate(config, category, measurements, patientAgeMonths);
        categories.insert(category, r);
        passed = passed && r.value(kPassed, true).toBool();
    }
    return QVariantMap{{kPassed, passed}, {QStringLiteral("categories"), categories}};
}
