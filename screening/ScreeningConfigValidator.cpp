/*
 * Checks the nested shape of a configuration and repairs what it can. The check goes from category
 * to guideline to risk factor, passes down a path such as category.guidelines[0] and returns the
 * first problem as text, with an empty text meaning acceptable. The repair reuses the guideline
 * check to drop single entries, takes replacements for other bad values from the built-in
 * configuration, and runs the whole check again before it returns the repaired map.
 */
#include "ScreeningConfigValidator.h"

#include "ScreeningDefaults.h"

#include <QMetaType>
#include <QVariantList>

namespace {

// The variant type of a number depends on where the map came from, so integer and floating types
// are both accepted. A number given as text, such as "5", is refused, although QVariant could
// convert it.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isBool(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

bool isObject(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap;
}

bool isArrayOfObjects(const QVariant &v)
{
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = v.toList();
    // An empty list passes, so a category may have no guidelines and a guideline no risk factors.
    for (const QVariant &e : list) {
        if (!isObject(e))
            return false;
    }
    return true;
}

// Checks the listed keys that are present; missing keys take their defaults when read.
QString checkFields(const QVariantMap &map, const QString &where, const QStringList &texts, const QStringList &bools,
                    const QStringList &numbers)
{
    for (const QString &key : texts) {
        // contains() tells an absent key from one that is present with a null value: the first
        // passes, the second is refused.
        if (map.contains(key) && !isText(map.value(key)))
            return QStringLiteral("'%1.%2' is not a text").arg(where, key);
    }
    for (const QString &key : bools) {
        if (map.contains(key) && !isBool(map.value(key)))
            return QStringLiteral("'%1.%2' is not a flag").arg(where, key);
    }
    for (const QString &key : numbers) {
        if (map.contains(key) && !isNumber(map.value(key)))
            return QStringLiteral("'%1.%2' is not a number").arg(where, key);
    }
    return {};
}

QString checkRiskFactor(const QVariantMap &rf, const QString &where)
{
    return checkFields(
        rf, where,
        {QStringLiteral("id"), QStringLiteral("variableKey"), QStringLiteral("comparison"), QStringLiteral("unit")},
        {QStringLiteral("isBinocular"), QStringLiteral("active")},
        {QStringLiteral("ageCutoffMonths"), QStringLiteral("cutoffLower"), QStringLiteral("cutoffUpper")});
}

QString checkGuideline(const QVariantMap &g, const QString &where)
{
    QString problem = checkFields(g, where, {QStringLiteral("id"), QStringLiteral("name")},
                                  {QStringLiteral("selected"), QStringLiteral("editable")}, {});
    if (!problem.isEmpty())
        return problem;
    const QString key = QStringLiteral("riskFactors");
    // A guideline without the list is acceptable; ScreeningConfigModel reads the missing list as
    // an empty one.
    if (!g.contains(key))
        return {};
    if (!isArrayOfObjects(g.value(key)))
        return QStringLiteral("'%1.%2' is not an array of objects").arg(where, key);
    const QVariantList factors = g.value(key).toList();
    for (int i = 0; i < factors.size(); ++i) {
        // Positions count from 0, so the third factor of a category's first guideline is named
        // category.guidelines[0].riskFactors[2].
        problem = checkRiskFactor(factors.at(i).toMap(), QStringLiteral("%1.%2[%3]").arg(where, key).arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString checkCategory(const QVariant &value, const QString &category)
{
    if (!isObject(value))
        return QStringLiteral("'%1' is not an object").arg(category);
    const QVariantMap cat = value.toMap();
    QString problem = checkFields(cat, category, {}, {QStringLiteral("active")}, {});
    if (!problem.isEmpty())
        return problem;
    const QString key = QStringLiteral("guidelines");
    if (!cat.contains(key))
        return {};
    if (!isArrayOfObjects(cat.value(key)))
        return QStringLiteral("'%1.%2' is not an array of objects").arg(category, key);
    const QVariantList guidelines = cat.value(key).toList();
    for (int i = 0; i < guidelines.size(); ++i) {
        problem = checkGuideline(guidelines.at(i).toMap(), QStringLiteral("%1.%2[%3]").arg(category, key).arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

QString ScreeningConfigValidator::validate(const QVariantMap &config)
{
    // Needed because the loop below skips missing categories and would find no problem in an empty
    // map. A map that holds only unknown keys does pass.
    if (config.isEmpty())
        return QStringLiteral("the configuration is empty");
    for (const QString &category : ScreeningDefaults::screeningCategories()) {
        if (!config.contains(category))
            continue;
        const QString problem = checkCategory(config.value(category), category);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QVariantMap ScreeningConfigValidator::salvage(const QVariantMap &config, const QVariantMap &builtIn,
                                              QStringList *dropped)
{
    const auto note = [dropped](const QString &what) {
        if (dropped)
            *dropped << what;
    };
    // Starts from the whole input, so unknown keys are carried over and missing categories stay
    // missing.
    QVariantMap out = config;
    // Counts guidelines that come from the input. Built-in ones put in as replacements do not
    // count, since they alone are no reason to keep the input.
    int keptFromFile = 0;
    const QString guidelinesKey = QStringLiteral("guidelines");
    const QString activeKey = QStringLiteral("active");
    for (const QString &category : ScreeningDefaults::screeningCategories()) {
        if (!out.contains(category))
            continue;
        const QVariant value = out.value(category);
        if (!isObject(value)) {
            note(QStringLiteral("'%1' is not an object").arg(category));
            out.insert(category, builtIn.value(category));
            continue;
        }
        QVariantMap cat = value.toMap();
        const QVariantMap builtInCat = builtIn.value(category).toMap();
        if (cat.contains(activeKey) && !isBool(cat.value(activeKey))) {
            note(QStringLiteral("'%1.%2' is not a flag").arg(category, activeKey));
            cat.insert(activeKey, builtInCat.value(activeKey, false));
        }
        if (cat.contains(guidelinesKey)) {
            const QVariant list = cat.value(guidelinesKey);
            // Only the list itself is tested here, not its elements as isArrayOfObjects() would,
            // so that one bad element costs that element and not the whole list.
            if (list.typeId() != QMetaType::QVariantList) {
                note(QStringLiteral("'%1.%2' is not an array").arg(category, guidelinesKey));
                cat.insert(guidelinesKey, builtInCat.value(guidelinesKey));
            } else {
                QVariantList kept;
                const QVariantList guidelines = list.toList();
                for (int i = 0; i < guidelines.size(); ++i) {
                    // The index is the position in the input, not in the kept list: if the second
                    // of three guidelines is bad, [1] is noted and the other two stay.
                    const QString where = QStringLiteral("%1.%2[%3]").arg(category, guidelinesKey).arg(i);
                    const QString problem = isObject(guidelines.at(i))
                                                ? checkGuideline(guidelines.at(i).toMap(), where)
                                                : QStringLiteral("'%1' is not an object").arg(where);
                    if (problem.isEmpty())
                        kept << guidelines.at(i);
                    else
                        note(problem);
                }
                // A category may lose all its guidelines here. Its list is then empty, and the
                // result can still be used if another category kept one.
                keptFromFile += int(kept.size());
                cat.insert(guidelinesKey, kept);
            }
        }
        out.insert(category, cat);
    }
    // A file of which no guideline is left holds nothing of the user's: the built-in ones stand
    // in, as they do for whatever is still wrong (nothing this build knows of).
    return keptFromFile > 0 && validate(out).isEmpty() ? out : builtIn;
}
