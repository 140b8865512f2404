/*
 * Answers the export's screening questions from a private ZvScreening and judges rows against
 * guidelines compiled in advance. load() must come first, as it fills both the configuration and
 * m_compiled; a category without a compiled entry takes a slower, general path.
 */
#include "ZvScreeningSource.h"

#include "ScreeningDefaults.h"
#include "ZvScreening.h"

ZvScreeningSource::ZvScreeningSource()
    : m_screening(new ZvScreening(nullptr))
{
    // Must be set before load(), which otherwise writes the defaults over a missing or damaged
    // file.
    m_screening->setReadOnly(true);
}

ZvScreeningSource::~ZvScreeningSource()
{
    delete m_screening;
}

void ZvScreeningSource::load()
{
    m_screening->load();
    // The compiled entries are a snapshot of the configuration, so they are rebuilt on each load
    // and never outlive the one they came from.
    m_compiled.clear();
    const QVariantMap config = m_screening->config();
    for (const QString &category : ScreeningDefaults::screeningCategories())
        m_compiled.insert(category, ScreeningEvaluator::compileCategory(config, category));
}

bool ZvScreeningSource::categoryActive(const QString &category) const
{
    return m_screening->categoryActive(category);
}

QString ZvScreeningSource::selectedGuidelineName(const QString &category) const
{
    return m_screening->selectedGuidelineName(category);
}

QVariantList ZvScreeningSource::guidelinesForCategory(const QString &category) const
{
    return m_screening->guidelinesForCategory(category);
}

QVariantMap ZvScreeningSource::evaluate(const QString &category, const QVariantMap &measurements,
                                        int patientAgeMonths) const
{
    const auto it = m_compiled.constFind(category);
    if (it == m_compiled.cend())
        return m_screening->evaluate(category, measurements, patientAgeMonths);
    QVariantList results;
    const bool passed = ScreeningEvaluator::evaluate(*it, measurements, patientAgeMonths, &results);
    // Packs the compiled evaluator's verdict and results into a map for callers that expect one.
    return QVariantMap{{QStringLiteral("passed"), passed}, {QStringLiteral("results"), results}};
}

bool ZvScreeningSource::evaluateMeasurement(const QString &category, const ScreeningMeasurement &measurement,
                                            int patientAgeMonths, ScreeningOutcome *outcome) const
{
    const auto it = m_compiled.constFind(category);
    if (it == m_compiled.cend())
        return CsvScreeningSource::evaluateMeasurement(category, measurement, patientAgeMonths, outcome);
    // outcome may be null when only the verdict is wanted. A reused one is emptied first, so the
    // previous row's results cannot linger.
    if (outcome)
        outcome->results.clear();
    const bool passed = ScreeningEvaluator::evaluate(*it, measurement, patientAgeMonths, outcome);
    if (outcome)
        outcome->passed = passed;
    return passed;
}
