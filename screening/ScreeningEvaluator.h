#pragma once

#include <QString>
#include <QVariantMap>

// Evaluation of one measurement map against the selected guidelines of a configuration.
// Pure: reads the configuration and the measurement, changes nothing; any thread.
class ScreeningEvaluator
{
public:
    // "<", "<=", ">", ">="; any other text, or a value or cut-off that is not a number, is false.
    static bool compareValue(const QString &comparison, double value, double cutoff);
    // Age 0 means unknown: the cut-off of smaller magnitude wins (a tie goes to the upper one).
    static double cutoffForAge(const QVariantMap &riskFactor, int patientAgeMonths);
    // The measurement-map key of a variable key; unknown keys map to themselves.
    static QString measurementKey(const QString &variableKey);
    static double measurementValue(const QString &variableKey, const QVariantMap &measurements);

    // {"passed", "results"} for the category's selected guideline (active or not).
    static QVariantMap evaluate(const QVariantMap &config, const QString &category, const QVariantMap &measurements,
                                int patientAgeMonths);
    // {"passed", "categories"} over the active categories.
    static QVariantMap evaluateAll(const QVariantMap &config, const QVariantMap &measurements, int patientAgeMonths);
};
