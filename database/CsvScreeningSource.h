#pragma once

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
};
