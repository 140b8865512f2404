#pragma once

// What the screening targets share: the installed configuration every input starts from and
// the readers of a configuration once it is in use.

#include "FuzzFolder.h"
#include "ScreeningConfigFile.h"
#include "ScreeningDefaults.h"
#include "ZvScreening.h"

#include <QVariantMap>

namespace fuzz {

// The file a first start installs.
inline const QByteArray &defaultConfigBytes()
{
    static const QByteArray bytes = ScreeningConfigFile::serialize(ScreeningDefaults::builtInConfig());
    return bytes;
}

// What the pages, the report and the batch read of the configuration in use.
inline void useConfiguration(const ZvScreening &screening)
{
    const QVariantMap measurements{
        {QStringLiteral("s"), -1.25},
        {QStringLiteral("c"), -2.5},
        {QStringLiteral("a"), 178},
        {QStringLiteral("se"), -2.5},
        {QStringLiteral("anisometropia"), 1.5},
        {QStringLiteral("anisometropiaAvailable"), true},
        {QStringLiteral("kAvgDiopter"), 43.2},
        {QStringLiteral("kAstigmatism"), 1.75},
        {QStringLiteral("rmshoa"), 0.4},
        {QStringLiteral("rmshoaAvailable"), true},
        {QStringLiteral("serialNumber"), QStringLiteral("K0001")},
    };
    for (const int age : {0, 30, 120})
        screening.evaluateAll(measurements, age);
    for (const QString &category : ScreeningDefaults::screeningCategories()) {
        screening.selectedGuidelineName(category);
        screening.hasActiveRiskFactors(category);
        screening.evaluate(category, measurements, 48);
    }
    screening.hasActiveRiskFactors();
}

// A configuration written by the application reads back as itself.
inline bool readsBackAs(const QString &file, const QVariantMap &config)
{
    QVariantMap back;
    QString error;
    return ScreeningConfigFile::read(file, &back, &error) == ScreeningConfigFile::ReadStatus::Read &&
           ScreeningConfigFile::serialize(back) == ScreeningConfigFile::serialize(config);
}

} // namespace fuzz
