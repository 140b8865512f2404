/*
 * Reads and edits nested variant maps: a category, its guideline array, a guideline, its risk
 * factors. Queries go down through toMap() and toList(), which turn a missing or differently
 * shaped value into an empty one, so they need no checks of their own. Edits work on copies and
 * put each changed level back into its parent, until the category in the caller's map is replaced.
 * An edit that returns false has left the map as it was.
 */
#include "ScreeningConfigModel.h"

#include "ScreeningDefaults.h"

namespace {

const QString kActive = QStringLiteral("active");
const QString kGuidelines = QStringLiteral("guidelines");
const QString kRiskFactors = QStringLiteral("riskFactors");
const QString kSelected = QStringLiteral("selected");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");

int guidelineIndex(const QVariantList &guidelines, const QString &guidelineId)
{
    for (int i = 0; i < guidelines.size(); ++i) {
        if (guidelines.at(i).toMap().value(kId).toString() == guidelineId)
            return i;
    }
    return -1;
}

// Replaces the category's guideline array (and with it the category object) whole.
void storeGuidelines(QVariantMap &config, const QString &category, const QVariantList &guidelines)
{
    QVariantMap cat = config.value(category).toMap();
    cat.insert(kGuidelines, guidelines);
    config.insert(category, cat);
}

} // namespace

bool ScreeningConfigModel::categoryActive(const QVariantMap &config, const QString &category)
{
    return config.value(category).toMap().value(kActive, false).toBool();
}

QVariantList ScreeningConfigModel::guidelinesForCategory(const QVariantMap &config, const QString &category)
{
    return config.value(category).toMap().value(kGuidelines).toList();
}

QVariantMap ScreeningConfigModel::selectedGuideline(const QVariantMap &config, const QString &category)
{
    const QVariantList guidelines = guidelinesForCategory(config, category);
    for (const QVariant &g : guidelines) {
        const QVariantMap map = g.toMap();
        if (map.value(kSelected, false).toBool())
            return map;
    }
    return {};
}

QString ScreeningConfigModel::selectedGuidelineName(const QVariantMap &config, const QString &category)
{
    const QVariantMap g = selectedGuideline(config, category);
    // A selected guideline is never an empty map, as it holds at least its "selected" key; one
    // without a name therefore gives an empty text, not "None".
    return g.isEmpty() ? QStringLiteral("None") : g.value(kName).toString();
}

QString ScreeningConfigModel::selectedGuidelineId(const QVariantMap &config, const QString &category)
{
    return selectedGuideline(config, category).value(kId).toString();
}

QVariantList ScreeningConfigModel::riskFactors(const QVariantMap &config, const QString &category,
                                               const QString &guidelineId)
{
    const QVariantList guidelines = guidelinesForCategory(config, category);
    const int i = guidelineIndex(guidelines, guidelineId);
    // An unknown id gives the same empty list as a guideline without risk factors.
    return i < 0 ? QVariantList{} : guidelines.at(i).toMap().value(kRiskFactors).toList();
}

QVariantList ScreeningConfigModel::selectedRiskFactors(const QVariantMap &config, const QString &category)
{
    return selectedGuideline(config, category).value(kRiskFactors).toList();
}

QStringList ScreeningConfigModel::activeCategories(const QVariantMap &config)
{
    QStringList result;
    // The order of the result is that of screeningCategories(), not the sorted key order of the
    // map.
    for (const QString &category : ScreeningDefaults::screeningCategories()) {
        if (categoryActive(config, category))
            result.append(category);
    }
    return result;
}

QStringList ScreeningConfigModel::activeRiskFactorIds(const QVariantMap &config, const QString &category)
{
    QStringList ids;
    for (const QVariant &rf : selectedRiskFactors(config, category)) {
        const QVariantMap map = rf.toMap();
        // Whether the category itself is active is not looked at here; hasActiveRiskFactors() sees
        // to that by starting from activeCategories().
        if (map.value(kActive, false).toBool())
            ids.append(map.value(kId).toString());
    }
    return ids;
}

bool ScreeningConfigModel::hasActiveRiskFactors(const QVariantMap &config)
{
    const QStringList categories = activeCategories(config);
    for (const QString &category : categories) {
        if (!activeRiskFactorIds(config, category).isEmpty())
            return true;
    }
    return false;
}

QVariantList ScreeningConfigModel::categoryList(const QVariantMap &config)
{
    QVariantList list;
    // Inactive categories are listed and numbered too, so the second category has pageIndex 2 even
    // when the first is switched off.
    int pageIndex = 1;
    for (const QString &category : ScreeningDefaults::screeningCategories()) {
        list.append(QVariantMap{
            {QStringLiteral("screeningCategory"), category},
            {QStringLiteral("selectedGuideline"), selectedGuidelineName(config, category)},
            {QStringLiteral("categoryActive"), categoryActive(config, category)},
            {QStringLiteral("pageIndex"), pageIndex++},
        });
    }
    return list;
}

bool ScreeningConfigModel::setCategoryActive(QVariantMap &config, const QString &category, bool active)
{
    // A missing category is refused, not created; writing the value that the flag already has
    // still returns true.
    if (!config.contains(category))
        return false;
    QVariantMap cat = config.value(category).toMap();
    cat.insert(kActive, active);
    config.insert(category, cat);
    return true;
}

bool ScreeningConfigModel::selectGuideline(QVariantMap &config, const QString &category, const QString &guidelineId)
{
    if (!config.contains(category))
        return false;
    QVariantList guidelines = guidelinesForCategory(config, category);
    // One pass sets the match and clears the others. With ids a, b, c and guidelineId b the flags
    // become false, true, false; an id that is not found clears them all, and
    // selectedGuidelineName() then gives "None".
    for (QVariant &g : guidelines) {
        QVariantMap map = g.toMap();
        map.insert(kSelected, map.value(kId).toString() == guidelineId);
        g = map;
    }
    storeGuidelines(config, category, guidelines);
    return true;
}

bool ScreeningConfigModel::updateGuidelineName(QVariantMap &config, const QString &category, const QString &guidelineId,
                                               const QString &newName)
{
    if (!config.contains(category))
        return false;
    QVariantList guidelines = guidelinesForCategory(config, category);
    const int i = guidelineIndex(guidelines, guidelineId);
    if (i < 0)
        return false;
    QVariantMap map = guidelines.at(i).toMap();
    map.insert(kName, newName);
    guidelines[i] = map;
    storeGuidelines(config, category, guidelines);
    return true;
}

bool ScreeningConfigModel::deleteGuideline(QVariantMap &config, const QString &category, const QString &guidelineId)
{
    if (!config.contains(category))
        return false;
    QVariantList guidelines = guidelinesForCategory(config, category);
    const int i = guidelineIndex(guidelines, guidelineId);
    // A guideline without an "editable" flag cannot be deleted. Deleting the selected one does not
    // select another in its place.
    if (i < 0 || !guidelines.at(i).toMap().value(QStringLiteral("editable"), false).toBool())
        return false;
    guidelines.removeAt(i);
    storeGuidelines(config, category, guidelines);
    return true;
}

bool ScreeningConfigModel::createGuideline(QVariantMap &config, const QString &category, const QVariantMap &guideline)
{
    if (!config.contains(category))
        return false;
    QVariantList guidelines = guidelinesForCategory(config, category);
    // The id is not compared with those in the list. Lookups stop at the first match, so the
    // caller has to supply an id not yet in use for the new guideline to be found by it.
    guidelines.append(guideline);
    storeGuidelines(config, category, guidelines);
    return true;
}

bool ScreeningConfigModel::updateRiskFactor(QVariantMap &config, const QString &category, const QString &guidelineId,
                                            int riskFactorIndex, const QString &field, const QVariant &value)
{
    if (!config.contains(category))
        return false;
    QVariantList guidelines = guidelinesForCategory(config, category);
    const int i = guidelineIndex(guidelines, guidelineId);
    if (i < 0)
        return false;
    QVariantMap map = guidelines.at(i).toMap();
    QVariantList factors = map.value(kRiskFactors).toList();
    // Valid positions run from 0 to size() - 1: with three factors, 2 is taken and 3 is refused
    // before the configuration is touched.
    if (riskFactorIndex < 0 || riskFactorIndex >= factors.size())
        return false;
    QVariantMap rf = factors.at(riskFactorIndex).toMap();
    // insert() overwrites an existing field and adds an unknown one; neither the field name nor
    // the type of the value is checked here.
    rf.insert(field, value);
    // From here the copies go back from the inside out: factor into list, list into guideline,
    // guideline into array, array into the configuration. Leaving out a step would lose the edit.
    factors[riskFactorIndex] = rf;
    map.insert(kRiskFactors, factors);
    guidelines[i] = map;
    storeGuidelines(config, category, guidelines);
    return true;
}
