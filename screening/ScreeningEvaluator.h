#pragma once

#include "ScreeningMeasurement.h"

#include <QList>
#include <QString>
#include <QVariantList>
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

    // A category's selected guideline read out of the configuration once, for evaluating many
    // measurements against it (a batch reads the same configuration for every row).
    struct Factor
    {
        QString id;
        bool active = true;
        QString measurementKey;
        QString comparison;
        QString availabilityKey;
        int ageCutoff = 60;
        double cutoffLower = 0.0;
        double cutoffUpper = 0.0;
        bool isLower = false;
        bool isUpper = false;
        // The keys as ScreeningMeasurement indexes.
        int measurementIndex = -1;
        int availabilityIndex = -1;
    };
    struct Category
    {
        QString name;
        bool hasGuideline = false;
        bool keratometry = false;
        bool refraction = false;
        bool aberrometry = false;
        bool obliqueActive = false;
        QList<Factor> factors;
    };
    static Category compileCategory(const QVariantMap &config, const QString &category);
    static QList<Category> compileActive(const QVariantMap &config);
    // Whether the measurement passes; the entries of "results" appended to *results when given.
    static bool evaluate(const Category &category, const QVariantMap &measurements, int patientAgeMonths,
                         QVariantList *results);
    // The same on a measurement held by key index; the results into *outcome when given.
    static bool evaluate(const Category &category, const ScreeningMeasurement &measurement, int patientAgeMonths,
                         ScreeningOutcome *outcome);
    // The "passed" of evaluateAll() alone.
    static bool passesAll(const QList<Category> &active, const QVariantMap &measurements, int patientAgeMonths);
    static bool passesAll(const QList<Category> &active, const ScreeningMeasurement &measurement, int patientAgeMonths);
};
