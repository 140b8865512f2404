#include "ZvScreeningSource.h"

#include "ZvScreening.h"

ZvScreeningSource::ZvScreeningSource()
    : m_screening(new ZvScreening(nullptr))
{
    m_screening->setReadOnly(true);
}

ZvScreeningSource::~ZvScreeningSource()
{
    delete m_screening;
}

void ZvScreeningSource::load()
{
    m_screening->load();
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
    return m_screening->evaluate(category, measurements, patientAgeMonths);
}
