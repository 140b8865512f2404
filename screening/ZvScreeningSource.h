#pragma once

#include "CsvScreeningSource.h"
#include "ScreeningEvaluator.h"

#include <QHash>

// The CSV export's screening columns from a private read-only ZvScreening, created per export;
// it never writes the configuration file. The export's callers hand it in.
class ZvScreeningSource : public CsvScreeningSource
{
public:
    ZvScreeningSource();
    ~ZvScreeningSource() override;
    void load() override;
    bool categoryActive(const QString &category) const override;
    QString selectedGuidelineName(const QString &category) const override;
    QVariantList guidelinesForCategory(const QString &category) const override;
    QVariantMap evaluate(const QString &category, const QVariantMap &measurements, int patientAgeMonths) const override;
    bool evaluateMeasurement(const QString &category, const ScreeningMeasurement &measurement, int patientAgeMonths,
                             ScreeningOutcome *outcome) const override;

private:
    class ZvScreening *m_screening;
    // Each category's selected guideline read out once per load: the export evaluates every row.
    QHash<QString, ScreeningEvaluator::Category> m_compiled;
};
