#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the CSV export asks of the screening engine. Production wraps a private read-only
// ZvScreening; tests hand in a scripted one.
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

// The export's own ZvScreening: created per export, never writes the configuration file.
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

private:
    class ZvScreening *m_screening;
};
