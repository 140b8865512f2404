/*
 * Judges a measurement in two steps: compileCategory() turns a category's selected guideline into
 * a flat list of factors, and evaluateCategory() runs a measurement through that list. The second
 * step is a template over a reader, which supplies the values, and a sink, which takes the result
 * entries, so variant maps and indexed measurements go through the same rules. The public
 * evaluate() overloads only pair a reader with its sink. passesAll() and evaluateAll() combine the
 * categories, and one failing category fails the whole. Nothing is kept between calls except
 * constant tables, so compiled categories can be reused for many rows.
 */
#include "ScreeningEvaluator.h"

#include "DeviceModelRule.h"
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
// The two halves of the oblique band are recognised by these texts anywhere in a factor's id, not
// by position in the list. Renaming them here without renaming the configured ids would turn the
// halves into two ordinary factors.
const QString kObliqueLower = QStringLiteral("oblique_astigmatism_1");
const QString kObliqueUpper = QStringLiteral("oblique_astigmatism_2");

// Matching a part of the id without regard to case lets variants such as "Myopia_2" take the same
// route as "myopia".
bool idHas(const QString &id, const QString &part)
{
    return id.contains(part, Qt::CaseInsensitive);
}

// One half of the oblique pair, parked until the other half turns up. "held" tells a half that was
// met from a default one, which a value or cut-off of 0 could not do.
struct ObliqueBound
{
    bool held = false;
    bool triggered = false;
    double value = 0.0;
    double cutoff = 0.0;
    QString op;
    bool skipped = false;
};

// The measurement's values as the evaluation reads them, from a map or by key index.
class MapReader
{
public:
    explicit MapReader(const QVariantMap &m)
        : m_map(m)
    {}
    int measureMode() const { return m_map.value(QStringLiteral("measureMode"), 0).toInt(); }
    int kErrorType() const { return m_map.value(QStringLiteral("kErrorType"), 0).toInt(); }
    QString serialNumber() const { return m_map.value(QStringLiteral("serialNumber")).toString(); }
    // An empty key means the factor has no condition. A key that the map lacks reads as false, so
    // the factor is skipped rather than judged on a missing value.
    bool available(const ScreeningEvaluator::Factor &f) const
    {
        return f.availabilityKey.isEmpty() || m_map.value(f.availabilityKey, false).toBool();
    }
    // A missing entry reads as 0.0, which can itself trigger a "<" factor; the availability and
    // mode checks have to come first.
    double value(const ScreeningEvaluator::Factor &f) const { return m_map.value(f.measurementKey, 0.0).toDouble(); }

private:
    // Held by reference to avoid a copy, so the map must outlive the reader. evaluate() creates
    // the reader as a temporary that lives just for the one call.
    const QVariantMap &m_map;
};

// Offers the same member names as MapReader, which is all the template asks for. It uses the
// indexes resolved by compileCategory(), so no key text is looked up for each row.
class MeasurementReader
{
public:
    explicit MeasurementReader(const ScreeningMeasurement &m)
        : m_measurement(m)
    {}
    int measureMode() const { return static_cast<int>(m_measurement.value(ScreeningMeasurement::MeasureMode)); }
    int kErrorType() const { return static_cast<int>(m_measurement.value(ScreeningMeasurement::KErrorType)); }
    const QString &serialNumber() const { return m_measurement.serialNumber; }
    bool available(const ScreeningEvaluator::Factor &f) const
    {
        return f.availabilityKey.isEmpty() || m_measurement.flagAt(f.availabilityIndex);
    }
    double value(const ScreeningEvaluator::Factor &f) const { return m_measurement.numberAt(f.measurementIndex); }

private:
    const ScreeningMeasurement &m_measurement;
};

// Where the entries of "results" go: a list of maps, or plain outcomes.
class MapSink
{
public:
    // A null list is allowed and drops the entries; the verdict does not depend on the sink.
    explicit MapSink(QVariantList *results)
        : m_results(results)
    {}
    void factor(const QString &id, double cutoff, double value, bool triggered, bool skipped)
    {
        if (m_results)
            m_results->append(QVariantMap{{kId, id},
                                          {QStringLiteral("cutoff"), cutoff},
                                          {kValue, value},
                                          {kTriggered, triggered},
                                          {kSkipped, skipped}});
    }
    // Both halves become one entry. Its value is the axis as read by the lower half, not the
    // turned one, and it is 0 when the pair was skipped, while the cut-offs and operators are
    // still filled in.
    void oblique(const ObliqueBound &lower, const ObliqueBound &upper, bool triggered, bool skipped)
    {
        if (m_results)
            m_results->append(QVariantMap{
                {kId, QStringLiteral("oblique_astigmatism")},
                {kTriggered, triggered},
                {kValue, lower.value},
                {QStringLiteral("cutoffLower"), lower.cutoff},
                {QStringLiteral("cutoffUpper"), upper.cutoff},
                {QStringLiteral("opLower"), lower.op},
                {QStringLiteral("opUpper"), upper.op},
                {kSkipped, skipped},
            });
    }

private:
    QVariantList *m_results;
};

class OutcomeSink
{
public:
    explicit OutcomeSink(ScreeningOutcome *outcome)
        : m_outcome(outcome)
    {}
    void factor(const QString &id, double cutoff, double value, bool triggered, bool skipped)
    {
        if (!m_outcome)
            return;
        ScreeningFactorOutcome o;
        o.id = id;
        o.cutoff = cutoff;
        o.value = value;
        o.triggered = triggered;
        o.skipped = skipped;
        m_outcome->results.append(std::move(o));
    }
    void oblique(const ObliqueBound &lower, const ObliqueBound &upper, bool triggered, bool skipped)
    {
        if (!m_outcome)
            return;
        static const QString id = QStringLiteral("oblique_astigmatism");
        ScreeningFactorOutcome o;
        o.id = id;
        o.triggered = triggered;
        o.value = lower.value;
        o.cutoffLower = lower.cutoff;
        o.cutoffUpper = upper.cutoff;
        o.opLower = lower.op;
        o.opUpper = upper.op;
        o.skipped = skipped;
        m_outcome->results.append(std::move(o));
    }

private:
    ScreeningOutcome *m_outcome;
};

} // namespace

bool ScreeningEvaluator::compareValue(const QString &comparison, double value, double cutoff)
{
    if (std::isnan(value) || std::isnan(cutoff))
        return false;
    // Values exactly on the limit depend on the operator: 1.5 against 1.5 is false for ">", and
    // 47.2 against 47.2 is true for ">=".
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

// The age limit itself belongs to the upper group. With limit 60, lower 2.5 and upper 2.0, 59
// months gives 2.5 and 60 months gives 2.0. Age 0 gives 2.0, the stricter of the two; comparing
// magnitudes makes this work for negative limits too, where -1.5 is chosen over -3.0.
// evaluateCategory() applies the same rule to compiled factors, so the two must change together.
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
    // The fallback is relied upon: compileCategory() passes names such as "hyperopia" and
    // "kAnisometropia", which have no entry here and are measurement keys already.
    return table.value(variableKey, variableKey);
}

double ScreeningEvaluator::measurementValue(const QString &variableKey, const QVariantMap &measurements)
{
    return measurements.value(measurementKey(variableKey), 0.0).toDouble();
}

ScreeningEvaluator::Category ScreeningEvaluator::compileCategory(const QVariantMap &config, const QString &category)
{
    Category c;
    c.name = category;
    const QVariantMap guideline = ScreeningConfigModel::selectedGuideline(config, category);
    // With an empty guideline the category keeps its name but no factors, and evaluation then
    // passes it.
    c.hasGuideline = !guideline.isEmpty();
    if (!c.hasGuideline)
        return c;
    c.keratometry = category == QLatin1String("keratometry");
    c.refraction = category == QLatin1String("refraction");
    c.aberrometry = category == QLatin1String("aberrometry");

    const QVariantList riskFactors = guideline.value(QStringLiteral("riskFactors")).toList();
    bool lowerFound = false, lowerActive = false, upperFound = false, upperActive = false;
    for (const QVariant &v : riskFactors) {
        const QVariantMap rf = v.toMap();
        Factor f;
        f.id = rf.value(kId).toString();
        f.active = rf.value(QStringLiteral("active"), true).toBool();
        QString variableKey = rf.value(QStringLiteral("variableKey")).toString();
        f.comparison = rf.value(QStringLiteral("comparison")).toString();
        const QString &id = f.id;
        // In these cases the id, not the configured variableKey, decides what is read: a
        // refraction factor "hyperopia" configured with finalS reads "hyperopia" instead of "s".
        // The tests run in sequence and a later match overwrites an earlier one, so their order
        // counts for ids that contain several of the words.
        if (idHas(id, QStringLiteral("hyperopia")) && c.refraction)
            variableKey = QStringLiteral("hyperopia");
        if (idHas(id, QStringLiteral("myopia")) && c.refraction)
            variableKey = QStringLiteral("myopia");
        // The category test matters here: "corneal_astigmatism" in keratometry also contains this
        // word, but has to keep finalCylinder_D and so read "kAstigmatism".
        if (idHas(id, QStringLiteral("astigmatism")) && c.refraction)
            variableKey = QStringLiteral("astigmatism");
        if (idHas(id, QStringLiteral("kAstigmatism")) && c.keratometry)
            variableKey = QStringLiteral("kAstigmatism");
        // Anisometropia reads an entry of its own in place of finalSE and is judged only when its
        // flag is set.
        if (idHas(id, QStringLiteral("anisometropia")) && c.refraction) {
            variableKey = QStringLiteral("anisometropia");
            f.availabilityKey = QStringLiteral("anisometropiaAvailable");
        }
        if (idHas(id, QStringLiteral("anisometropia")) && c.keratometry) {
            variableKey = QStringLiteral("kAnisometropia");
            f.availabilityKey = QStringLiteral("kAnisometropiaAvailable");
        }
        if (idHas(id, QStringLiteral("rms_hoa")) && c.aberrometry)
            f.availabilityKey = QStringLiteral("rmshoaAvailable");
        // Must follow the overrides above, since it translates whichever variable key they left.
        f.measurementKey = measurementKey(variableKey);
        f.measurementIndex = ScreeningMeasurement::keyIndex(f.measurementKey);
        // Without an availability key the index stays -1. available() tests for the empty key
        // first, so that -1 is not used.
        if (!f.availabilityKey.isEmpty())
            f.availabilityIndex = ScreeningMeasurement::keyIndex(f.availabilityKey);
        f.ageCutoff = rf.value(QStringLiteral("ageCutoffMonths"), 60).toInt();
        f.cutoffLower = rf.value(QStringLiteral("cutoffLower"), 0.0).toDouble();
        f.cutoffUpper = rf.value(QStringLiteral("cutoffUpper"), 0.0).toDouble();
        f.isLower = idHas(id, kObliqueLower);
        f.isUpper = idHas(id, kObliqueUpper);
        // If several factors match the same half, the last one's active state counts.
        if (f.isLower) {
            lowerFound = true;
            lowerActive = f.active;
        }
        if (f.isUpper) {
            upperFound = true;
            upperActive = f.active;
        }
        c.factors.append(f);
    }
    // Half a band would judge something else: ">= 30" alone would also flag an axis of 90. So the
    // pair is switched off as a whole when either half is missing or inactive.
    c.obliqueActive = lowerFound && upperFound && lowerActive && upperActive;
    return c;
}

QList<ScreeningEvaluator::Category> ScreeningEvaluator::compileActive(const QVariantMap &config)
{
    QList<Category> out;
    const QStringList active = ScreeningConfigModel::activeCategories(config);
    for (const QString &category : active)
        out.append(compileCategory(config, category));
    return out;
}

namespace {

template <class Reader, class Sink>
bool evaluateCategory(const ScreeningEvaluator::Category &c, const Reader &measurements, int patientAgeMonths,
                      Sink &sink)
{
    // No guideline means nothing to fail, so the category passes and the sink gets no entries.
    if (!c.hasGuideline)
        return true;
    bool notAvailable = false;
    // Decides once for all factors whether the measurement can serve this category. Mode 1 or a
    // non-zero kErrorType rules out keratometry, mode 2 rules out refraction and aberrometry, and
    // the device model must suit the last check below. A category with any other name skips these
    // tests.
    if (c.keratometry || c.refraction || c.aberrometry) {
        const int mode = measurements.measureMode();
        // This assigns while the later tests only set true, so it has to stay ahead of them.
        if (c.keratometry)
            notAvailable = mode == 1 || measurements.kErrorType() != 0;
        if ((c.refraction || c.aberrometry) && mode == 2)
            notAvailable = true;
        if ((c.keratometry || c.aberrometry) && !DeviceModelRule::isKeratometryModel(measurements.serialNumber()))
            notAvailable = true;
    }

    // Only a triggered factor clears this. Skipped ones do not, so a category whose factors are
    // all skipped passes.
    bool passed = true;
    ObliqueBound lower, upper;
    for (const ScreeningEvaluator::Factor &f : c.factors) {
        const bool unavailable = !measurements.available(f);
        // Worked out before the skip test because skipped entries report their cut-off as well.
        double cutoff;
        if (patientAgeMonths != 0)
            cutoff = patientAgeMonths < f.ageCutoff ? f.cutoffLower : f.cutoffUpper;
        else
            cutoff = std::fabs(f.cutoffUpper) > std::fabs(f.cutoffLower) ? f.cutoffLower : f.cutoffUpper;
        if (!f.isLower && !f.isUpper) {
            const bool skipped = !f.active || notAvailable || unavailable;
            // A skipped factor reports 0.0 and is not compared. Without the !skipped guard below,
            // that 0.0 would trigger a factor such as flat_cornea, as 0.0 < 42.0.
            const double value = skipped ? 0.0 : measurements.value(f);
            const bool triggered = !skipped && ScreeningEvaluator::compareValue(f.comparison, value, cutoff);
            if (triggered)
                passed = false;
            sink.factor(f.id, cutoff, value, triggered, skipped);
            continue;
        }

        ObliqueBound bound;
        bound.held = true;
        bound.cutoff = cutoff;
        bound.op = f.comparison;
        // Uses the pair's combined state instead of f.active, so switching off one half skips
        // both.
        if (!c.obliqueActive || notAvailable) {
            bound.skipped = true;
        } else {
            bound.value = measurements.value(f);
            bound.triggered = ScreeningEvaluator::compareValue(f.comparison, bound.value, cutoff);
        }
        (f.isLower ? lower : upper) = bound;
        // The halves may come in either order, with other factors between them. If the partner
        // never comes, no entry is written and the lone half has no effect on the verdict.
        if (!(lower.held && upper.held))
            continue;

        const bool skipped = lower.skipped || upper.skipped;
        bool triggered = false;
        if (!skipped) {
            // An axis near 180 is the same meridian as one near 0: test the axis turned by 90 too.
            const double rotated = std::fmod(lower.value - 90.0 + 180.0, 180.0);
            // Either the axis or its turned value must meet both bounds. With 30 and 60, an axis
            // of 135 fails directly but turns to (135 - 90 + 180) mod 180 = 45 and triggers; 170
            // turns to 80 and does not. The band thus covers 30 to 60 and 120 to 150. Adding 180
            // keeps the fmod argument from going negative for small axes: 10 gives 100, not -80.
            triggered = (lower.triggered && upper.triggered) ||
                        (ScreeningEvaluator::compareValue(lower.op, rotated, lower.cutoff) &&
                         ScreeningEvaluator::compareValue(upper.op, rotated, upper.cutoff));
            if (triggered)
                passed = false;
        }
        sink.oblique(lower, upper, triggered, skipped);
        // Clears both halves so that a further pair in the same guideline starts afresh instead of
        // combining with a stale half.
        lower = ObliqueBound{};
        upper = ObliqueBound{};
    }
    return passed;
}

} // namespace

bool ScreeningEvaluator::evaluate(const Category &c, const QVariantMap &measurements, int patientAgeMonths,
                                  QVariantList *results)
{
    MapSink sink(results);
    return evaluateCategory(c, MapReader(measurements), patientAgeMonths, sink);
}

bool ScreeningEvaluator::evaluate(const Category &c, const ScreeningMeasurement &measurement, int patientAgeMonths,
                                  ScreeningOutcome *outcome)
{
    OutcomeSink sink(outcome);
    return evaluateCategory(c, MeasurementReader(measurement), patientAgeMonths, sink);
}

bool ScreeningEvaluator::passesAll(const QList<Category> &active, const QVariantMap &measurements, int patientAgeMonths)
{
    bool passed = true;
    // The call stands left of &&, so each category is evaluated even after a failure. An empty
    // list passes.
    for (const Category &c : active)
        passed = evaluate(c, measurements, patientAgeMonths, nullptr) && passed;
    return passed;
}

bool ScreeningEvaluator::passesAll(const QList<Category> &active, const ScreeningMeasurement &measurement,
                                   int patientAgeMonths)
{
    bool passed = true;
    for (const Category &c : active)
        passed = evaluate(c, measurement, patientAgeMonths, nullptr) && passed;
    return passed;
}

// Compiles the guideline anew on each call; for many measurements, compile once and use the
// overload that takes a Category.
QVariantMap ScreeningEvaluator::evaluate(const QVariantMap &config, const QString &category,
                                         const QVariantMap &measurements, int patientAgeMonths)
{
    const Category c = compileCategory(config, category);
    QVariantList results;
    const bool passed = evaluate(c, measurements, patientAgeMonths, &results);
    return QVariantMap{{kPassed, passed}, {QStringLiteral("results"), results}};
}

QVariantMap ScreeningEvaluator::evaluateAll(const QVariantMap &config, const QVariantMap &measurements,
                                            int patientAgeMonths)
{
    bool passed = true;
    QVariantMap categories;
    const QStringList active = ScreeningConfigModel::activeCategories(config);
    for (const QString &category : active) {
        // Evaluated before the verdict is combined, so the categories after a failing one still
        // get their entry in the result. With no active category the result is passed with an
        // empty map.
        const QVariantMap r = evaluate(config, category, measurements, patientAgeMonths);
        categories.insert(category, r);
        passed = passed && r.value(kPassed, true).toBool();
    }
    return QVariantMap{{kPassed, passed}, {QStringLiteral("categories"), categories}};
}
