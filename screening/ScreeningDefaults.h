#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The built-in guideline configuration and the risk-factor templates of new guidelines.
class ScreeningDefaults
{
public:
    // "refraction", "keratometry", "aberrometry": the categories the program knows, in order.
    static const QStringList &screeningCategories();

    // The configuration installed when no usable file exists.
    static QVariantMap builtInConfig();

    // Every risk factor the category can screen for, active, cut-offs 0, age cut-off 60 months;
    // empty for an unknown category. The template table is built once and shared by all threads.
    static QVariantList defaultRiskFactors(const QString &category);
};
