#pragma once

#include "ScreeningMeasurement.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the CSV export asks of the screening engine, which stands above the database: the
// export's caller hands in screening's ZvScreeningSource; tests hand in a scripted one.
class CsvScreeningSource
{
public:
    virtual ~CsvScreeningSource() = default;
    virtual void load() = 0;
    virtual bool categoryActive(const QString &category) const = 0;
    virtual QString selectedGuidelineName(const QString &category) const = 0;
    virtual QVariantList guidelinesForCategory(const QString &category) const = 0;
    virtual QVariantMap evaluate(const QString &category, const QVariantMap &measurements,
                                 int patientAgeMonths) const = 0;
    // The same evaluation without maps, for the export's rows: "passed", and the "results" into
    // *outcome when given. By default through evaluate() and the measurement's map.
    virtual bool evaluateMeasurement(const QString &category, const ScreeningMeasurement &measurement,
                                     int patientAgeMonths, ScreeningOutcome *outcome) const
    {
        ScreeningOutcome o = ScreeningOutcome::fromMap(evaluate(category, measurement.toMap(), patientAgeMonths));
        const bool passed = o.passed;
        if (outcome)
            *outcome = std::move(o);
        return passed;
    }
};
