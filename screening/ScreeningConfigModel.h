#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Queries and edits of a guideline configuration held as a variant map. A category is
// addressed by its key, a guideline by the first one with that "id", a risk factor by its
// position. Each edit returns whether it changed (or, for the selection, touched) the
// configuration, i.e. whether the caller has to notify and write.
class ScreeningConfigModel
{
public:
    static bool categoryActive(const QVariantMap &config, const QString &category);
    static QVariantList guidelinesForCategory(const QVariantMap &config, const QString &category);
    // The first guideline whose "selected" reads true; empty when there is none.
    static QVariantMap selectedGuideline(const QVariantMap &config, const QString &category);
    static QString selectedGuidelineName(const QVariantMap &config, const QString &category);
    static QString selectedGuidelineId(const QVariantMap &config, const QString &category);
    static QVariantList riskFactors(const QVariantMap &config, const QString &category, const QString &guidelineId);
    static QVariantList selectedRiskFactors(const QVariantMap &config, const QString &category);
    static QStringList activeCategories(const QVariantMap &config);
    static QStringList activeRiskFactorIds(const QVariantMap &config, const QString &category);
    static bool hasActiveRiskFactors(const QVariantMap &config);
    // The three four-key entries of the screening main page.
    static QVariantList categoryList(const QVariantMap &config);

    static bool setCategoryActive(QVariantMap &config, const QString &category, bool active);
    static bool selectGuideline(QVariantMap &config, const QString &category, const QString &guidelineId);
    static bool updateGuidelineName(QVariantMap &config, const QString &category, const QString &guidelineId,
                                    const QString &newName);
    static bool deleteGuideline(QVariantMap &config, const QString &category, const QString &guidelineId);
    static bool createGuideline(QVariantMap &config, const QString &category, const QVariantMap &guideline);
    static bool updateRiskFactor(QVariantMap &config, const QString &category, const QString &guidelineId,
                                 int riskFactorIndex, const QString &field, const QVariant &value);
};
