/*
 * Gives the CSV export a screening source with scripted answers, so that tests depend on no
 * guideline file. The export asks it which categories are active and which guideline is selected,
 * then passes measurement maps to evaluate(), which applies fixed cutoffs. load() and evaluate()
 * also leave marks in public fields that a test can read after the export.
 */
#pragma once

#include "CsvScreeningSource.h"

#include <cmath>

// A fixed configuration: refraction (myopia, the oblique pair, an inactive hyperopia factor and
// a factor the evaluation skips) and aberrometry (rmshoa) active, keratometry inactive.
class ScriptedScreening : public CsvScreeningSource
{
public:
    // Mutable because evaluate() is const and still has to count its calls.
    mutable int evaluations = 0;
    // Stays true once set, so a test that asks whether the export loaded the source needs a new
    // instance.
    bool loaded = false;

    void load() override { loaded = true; }
    bool categoryActive(const QString &category) const override { return category != QLatin1String("keratometry"); }
    QString selectedGuidelineName(const QString &category) const override
    {
        // The comma in the name forces quoting wherever it is written to the CSV, and the name
        // must equal that of the selected guideline below.
        return category == QLatin1String("refraction") ? QStringLiteral("School, 6+") : QStringLiteral("None");
    }
    QVariantList guidelinesForCategory(const QString &category) const override
    {
        auto factor = [](const char *id, const char *comparison, bool active = true) {
            return QVariantMap{{"id", id}, {"comparison", comparison}, {"active", active}};
        };
        if (category == QLatin1String("refraction"))
            return {
                // An unselected guideline comes first, so taking the first entry instead of the
                // selected one would show up as factor x.
                QVariantMap{{"name", "Other"}, {"selected", false}, {"riskFactors", QVariantList{factor("x", "<")}}},
                QVariantMap{
                    {"name", "School, 6+"},
                    {"selected", true},
                    {"riskFactors", QVariantList{factor("myopia", "<"), factor("oblique_astigmatism_1", ">="),
                                                 factor("hyperopia", ">", false), factor("oblique_astigmatism_2", "<"),
                                                 factor("anisometropia", ">"), factor("", ">"),
                                                 factor("oblique_astigmatism_2", "<")}}}};
        // A selected guideline in an inactive category: the category switch has to win over the
        // selection.
        if (category == QLatin1String("keratometry"))
            return {QVariantMap{{"name", "K"}, {"selected", true}, {"riskFactors", QVariantList{factor("kAvg", ">")}}}};
        // The reverse case, an active category whose one guideline is not selected.
        return {QVariantMap{{"name", "A"}, {"selected", false}, {"riskFactors", QVariantList{factor("rmshoa", ">")}}}};
    }
    QVariantMap evaluate(const QString &category, const QVariantMap &m, int age) const override
    {
        ++evaluations;
        QVariantList results;
        bool passed = true;
        if (category == QLatin1String("refraction")) {
            const double myopia = m.value("myopia").toDouble();
            // The comparison is strict: -3.0 triggers, -2.5 itself does not. This factor alone
            // decides the verdict; a triggered anisometropia leaves passed true.
            const bool triggered = myopia < -2.5;
            passed = !triggered;
            results << QVariantMap{
                {"id", "myopia"}, {"skipped", false}, {"triggered", triggered}, {"value", myopia}, {"cutoff", -2.5}};
            // One result answers for the two factors oblique_astigmatism_1 and _2, as lower and
            // upper bound. The upper cutoff is the age in years, 78 months giving 6.5, which makes
            // the evaluation depend on the age it is handed.
            results << QVariantMap{{"id", "oblique_astigmatism"},
                                   {"skipped", false},
                                   {"triggered", false},
                                   {"value", m.value("astigmatism").toDouble()},
                                   {"opLower", ">="},
                                   {"cutoffLower", 0.75},
                                   {"opUpper", "<"},
                                   {"cutoffUpper", age / 12.0}};
            // Skipped for a measurement that has no partner from the other eye.
            results << QVariantMap{{"id", "anisometropia"},
                                   {"skipped", !m.value("anisometropiaAvailable").toBool()},
                                   {"triggered", m.value("anisometropia").toDouble() > 1.0},
                                   {"value", m.value("anisometropia").toDouble()},
                                   {"cutoff", 1.0}};
        }
        // Categories other than refraction pass with an empty result list.
        return QVariantMap{{"passed", passed}, {"results", results}};
    }
};
