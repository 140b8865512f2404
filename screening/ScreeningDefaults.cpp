/*
 * Builds, as plain variant maps and lists, the guideline configuration to start from and the blank
 * risk factors a new guideline can be filled with. Small helpers each fix one map shape, so the
 * functions that use them only supply ids, keys, operators and numbers. The two products take
 * separate paths: builtInConfig() assembles maps with real cut-offs on each call, while
 * defaultRiskFactors() copies entries out of a constant table and adds the fields they lack. The
 * key and id strings are a contract with ScreeningEvaluator, which reads the same names and
 * chooses some measurements by id.
 */
#include "ScreeningDefaults.h"

#include <QHash>

namespace {

const QString kDegree = QStringLiteral("\u00BA");
const QString kMicrometre = QStringLiteral("\u00B5m");

// One cut-off goes into both age fields, so the 60-month limit makes no difference to a built-in
// factor: with 2.25, a patient of 40 months and one of 80 months are both compared with 2.25, and
// so is one of unknown age.
QVariantMap riskFactor(const QString &id, const QString &variableKey, const QString &comparison, double cutoff,
                       const QString &unit, bool binocular)
{
    return QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("variableKey"), variableKey},
        {QStringLiteral("ageCutoffMonths"), 60},
        {QStringLiteral("cutoffLower"), cutoff},
        {QStringLiteral("cutoffUpper"), cutoff},
        {QStringLiteral("comparison"), comparison},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("isBinocular"), binocular},
        {QStringLiteral("active"), true},
    };
}

// Evaluation works on a single selected guideline per category, so a category's list should set
// the flag on one entry.
QVariantMap guideline(const QString &id, const QString &name, bool selected, const QVariantList &riskFactors)
{
    return QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("editable"), false},
        {QStringLiteral("riskFactors"), riskFactors},
    };
}

// The myopia cut-off is passed with its minus sign because its operator is "<": at -1.5, a reading
// of -2.0 triggers and -1.0 does not. The other three are positive limits tested with ">", so a
// value equal to the cut-off does not trigger.
QVariantList refractionFactors(double hyperopia, double myopia, double astigmatism, double anisometropia)
{
    const QString d = QStringLiteral("D");
    return {
        riskFactor(QStringLiteral("hyperopia"), QStringLiteral("finalS"), QStringLiteral(">"), hyperopia, d, false),
        riskFactor(QStringLiteral("myopia"), QStringLiteral("finalS"), QStringLiteral("<"), myopia, d, false),
        riskFactor(QStringLiteral("astigmatism"), QStringLiteral("finalC"), QStringLiteral(">"), astigmatism, d, false),
        riskFactor(QStringLiteral("anisometropia"), QStringLiteral("finalSE"), QStringLiteral(">"), anisometropia, d,
                   true),
    };
}

// The map has no age limit, cut-offs or active flag. A raw table entry is therefore not yet a
// complete risk factor; defaultRiskFactors() completes it.
QVariantMap templ(const QString &id, const QString &variableKey, const QString &unit, bool binocular,
                  const QString &comparison)
{
    return QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("variableKey"), variableKey},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("isBinocular"), binocular},
        {QStringLiteral("comparison"), comparison},
    };
}

using TemplateTable = QHash<QString, QVariantList>;

// The lambda fills the table on the first call and the static keeps it afterwards. Callers get the
// same const object each time, which is why an iterator from one call can be compared with the end
// of another.
const TemplateTable &templates()
{
    static const TemplateTable table = [] {
        const QString d = QStringLiteral("D");
        TemplateTable t;
        // Table keys must equal the names in screeningCategories(), because the lookup is exact,
        // case included. The strabismus template has no counterpart in the built-in refraction
        // guidelines.
        t.insert(QStringLiteral("refraction"),
                 {
                     templ(QStringLiteral("hyperopia"), QStringLiteral("finalS"), d, false, QStringLiteral(">")),
                     templ(QStringLiteral("myopia"), QStringLiteral("finalS"), d, false, QStringLiteral("<")),
                     templ(QStringLiteral("astigmatism"), QStringLiteral("finalC"), d, false, QStringLiteral(">")),
                     templ(QStringLiteral("anisometropia"), QStringLiteral("finalSE"), d, true, QStringLiteral(">")),
                     templ(QStringLiteral("strabismus"), QStringLiteral("prism"), QStringLiteral("PD"), false,
                           QStringLiteral(">")),
                 });
        // Corneal astigmatism compares ">" like the built-in guideline: a cornea is at risk
        // above the cut-off, not below it.
        t.insert(
            QStringLiteral("keratometry"),
            {
                templ(QStringLiteral("flat_cornea"), QStringLiteral("finalKavg_D"), d, false, QStringLiteral("<")),
                templ(QStringLiteral("steep_cornea"), QStringLiteral("finalKavg_D"), d, false, QStringLiteral(">=")),
                templ(QStringLiteral("corneal_astigmatism"), QStringLiteral("finalCylinder_D"), d, false,
                      QStringLiteral(">")),
                templ(QStringLiteral("oblique_astigmatism_1"), QStringLiteral("finalK2axis"), kDegree, false,
                      QStringLiteral(">=")),
                templ(QStringLiteral("oblique_astigmatism_2"), QStringLiteral("finalK2axis"), kDegree, false,
                      QStringLiteral("<=")),
                templ(QStringLiteral("anisometropia"), QStringLiteral("finalKavg_D"), d, true, QStringLiteral(">")),
            });
        t.insert(QStringLiteral("aberrometry"), {templ(QStringLiteral("rms_hoa"), QStringLiteral("rms_hoa"),
                                                       kMicrometre, false, QStringLiteral(">"))});
        return t;
    }();
    return table;
}

} // namespace

const QStringList &ScreeningDefaults::screeningCategories()
{
    static const QStringList categories{QStringLiteral("refraction"), QStringLiteral("keratometry"),
                                        QStringLiteral("aberrometry")};
    return categories;
}

QVariantMap ScreeningDefaults::builtInConfig()
{
    const QString d = QStringLiteral("D");
    const QVariantMap refraction{
        {QStringLiteral("active"), true},
        {QStringLiteral("guidelines"),
         QVariantList{
             guideline(QStringLiteral("AAPOS_ZVO"), QStringLiteral("AAPOS (Zenvara One)"), false,
                       refractionFactors(2.25, -1.5, 1.5, 1.5)),
             guideline(QStringLiteral("Modified_Orinda_ZVO"), QStringLiteral("Modified Orinda (Zenvara One)"), true,
                       refractionFactors(1.0, -0.75, 1.0, 0.75)),
         }},
    };
    // The two oblique factors form one band on the axis, 30 to 60 with both ends included: 45
    // meets both, 20 meets only the second. The evaluator merges them into one verdict and judges
    // neither unless both are present and active.
    const QVariantMap keratometry{
        {QStringLiteral("active"), false},
        {QStringLiteral("guidelines"),
         QVariantList{guideline(QStringLiteral("Rabinowitz_ZVO"), QStringLiteral("Rabinowitz (Zenvara One)"), true,
                                {
                                    riskFactor(QStringLiteral("flat_cornea"), QStringLiteral("finalKavg_D"),
                                               QStringLiteral("<"), 42.0, d, false),
                                    riskFactor(QStringLiteral("steep_cornea"), QStringLiteral("finalKavg_D"),
                                               QStringLiteral(">="), 47.2, d, false),
                                    riskFactor(QStringLiteral("corneal_astigmatism"), QStringLiteral("finalCylinder_D"),
                                               QStringLiteral(">"), 2.0, d, false),
                                    riskFactor(QStringLiteral("oblique_astigmatism_1"), QStringLiteral("finalK2axis"),
                                               QStringLiteral(">="), 30.0, kDegree, false),
                                    riskFactor(QStringLiteral("oblique_astigmatism_2"), QStringLiteral("finalK2axis"),
                                               QStringLiteral("<="), 60.0, kDegree, false),
                                    riskFactor(QStringLiteral("anisometropia"), QStringLiteral("finalKavg_D"),
                                               QStringLiteral(">"), 1.0, d, true),
                                })}},
    };
    // Aberrometry starts with an empty list; its one factor, rms_hoa, comes from the templates.
    const QVariantMap aberrometry{
        {QStringLiteral("active"), false},
        {QStringLiteral("guidelines"), QVariantList{}},
    };
    // QVariantMap sorts by key, so iterating over this map yields aberrometry first. Code that
    // needs the program's order has to take it from screeningCategories().
    return QVariantMap{
        {QStringLiteral("refraction"), refraction},
        {QStringLiteral("keratometry"), keratometry},
        {QStringLiteral("aberrometry"), aberrometry},
    };
}

QVariantList ScreeningDefaults::defaultRiskFactors(const QString &category)
{
    const auto it = templates().constFind(category);
    if (it == templates().constEnd())
        return {};
    QVariantList result;
    result.reserve(it->size());
    for (const QVariant &t : *it) {
        // toMap() gives a separate value, so the inserts below detach it and leave the shared
        // table as it was.
        QVariantMap rf = t.toMap();
        rf.insert(QStringLiteral("ageCutoffMonths"), 60);
        // To the evaluator zero is a real limit, not "unset": with ">", a value of 0.5 already
        // triggers. A new guideline needs its own numbers before its verdicts mean anything.
        rf.insert(QStringLiteral("cutoffUpper"), 0.0);
        rf.insert(QStringLiteral("cutoffLower"), 0.0);
        rf.insert(QStringLiteral("active"), true);
        result.append(rf);
    }
    return result;
}
