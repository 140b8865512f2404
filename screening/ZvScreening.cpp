#include "ZvScreening.h"

#include <QStandardPaths>

ZvScreening::ZvScreening(QObject *parent)
    : QObject(parent)
    , m_configFilePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                       QStringLiteral("/screening/screening.json"))
{}

// The guideline configuration arrives with the screening engine; until then nothing is loaded.
bool ZvScreening::load()
{
    emit configChanged(false);
    return true;
}

bool ZvScreening::categoryActive(const QString &) const
{
    return false;
}

QString ZvScreening::selectedGuidelineName(const QString &) const
{
    return QStringLiteral("None");
}

QVariantList ZvScreening::guidelinesForCategory(const QString &) const
{
    return {};
}

QVariantMap ZvScreening::evaluate(const QString &, const QVariantMap &, int) const
{
    return {};
}
