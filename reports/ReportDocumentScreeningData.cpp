// ReportDocument: the report's own screening evaluation and the lookups of the screening page.
#include "ReportDocument.h"

#include "ReportValues.h"
#include "ZernikeCoefficients.h"
#include "ZvScreening.h"

#include <QHash>

#include <cmath>

namespace {

// Evaluates the screening for the report and answers the lookups of the screening page.
// evaluateScreening loads the configuration, has computeScreeningMetrics write derived values into
// the two autorrefraction maps, and passes the map of each measured eye with the age in months to
// the rules. It then stores the selected risk factors and the guideline name per category. The
// factor and guideline lookups read these stored members and evaluate nothing, so they depend on
// that run. Categories other than the three named here are neither stored nor looked up.
const QString RefractionKey = QStringLiteral("refraction");
const QString KeratometryKey = QStringLiteral("keratometry");
const QString AberrometryKey = QStringLiteral("aberrometry");

// Guards both the storing and the reading. A further category has to be added here, in the key
// list of drawScreeningDetailPage and in categoryLabel.
bool isReportCategory(const QString &category)
{
    return category == RefractionKey || category == KeratometryKey || category == AberrometryKey;
}

// A missing key or a text that is no number reads 0; a stored NaN stays NaN for the rules.
double number(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    if (!v.isValid())
        return 0.0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? x : 0.0;
}

// Mode 2 has no refraction. A missing measureMode reads 0 and passes the mode test here and in
// hasKeratometry.
bool hasRefraction(const QVariantMap &map)
{
    return !map.isEmpty() && map.value(QStringLiteral("measureMode")).toInt() != 2;
}

// Mode 1 has no keratometry, and neither has a map with a nonzero kErrorType; a missing kErrorType
// reads 0 and passes.
bool hasKeratometry(const QVariantMap &map)
{
    return !map.isEmpty() && map.value(QStringLiteral("measureMode")).toInt() != 1 &&
           map.value(QStringLiteral("kErrorType")).toInt() == 0;
}

// Reads element 5, so the list needs at least six entries. A shorter list, a text that
// prescriptionNumber refuses and a NaN all give 0.
double prism(const QVariantList &subjective)
{
    double value = 0.0;
    if (subjective.size() < 6 || !ReportValues::prescriptionNumber(subjective.at(5), &value) || std::isnan(value))
        return 0.0;
    return value;
}

// Adds the derived entries to the map itself, next to the measured ones. A NaN that number lets
// through is caught here, since max and min would give a result that depends on the argument
// order.
void deriveRefraction(QVariantMap &map, const QVariantList &subjective)
{
    const double s = number(map, QStringLiteral("s"));
    const double c = number(map, QStringLiteral("c"));
    const bool nan = std::isnan(s) || std::isnan(c);
    // The principal meridians by value, whatever the map's cylinder sign: picking them by the
    // display notation swaps them for every map whose sign does not match it.
    map.insert(QStringLiteral("hyperopia"), nan ? 0.0 : std::max(s, s + c));
    // With s -1 and c -2 the meridians are -1 and -3, so hyperopia gets -1 and myopia -3. The same
    // eye written as s -3 and c 2 gives the same pair.
    map.insert(QStringLiteral("myopia"), nan ? 0.0 : std::min(s, s + c));
    map.insert(QStringLiteral("astigmatism"), std::isnan(c) ? 0.0 : std::fabs(c));
    map.insert(QStringLiteral("strabismus"), prism(subjective));

    QList<double> coefficients;
    coefficients.reserve(21);
    // Reads zk0 to zk20. A missing coefficient is appended as 0 and not left out, so the list
    // position stays equal to the coefficient's number.
    for (int i = 0; i <= 20; ++i)
        coefficients.append(number(map, QStringLiteral("zk%1").arg(i)));
    bool available = false;
    const double rms =
        ZernikeCoefficients::rmsHoa3mm(coefficients, number(map, QStringLiteral("spotSize")), &available);
    // The value is stored even when it is not available; the flag beside it tells the two cases
    // apart.
    map.insert(QStringLiteral("rmshoa"), rms);
    map.insert(QStringLiteral("rmshoaAvailable"), available);
}

} // namespace

// Changes both autorrefraction maps in place. The comparisons between the eyes need a usable value
// on both sides; otherwise their keys are not written at all.
void ReportDocument::computeScreeningMetrics()
{
    const bool refractionOD = hasRefraction(autorrefractionOD);
    const bool refractionOS = hasRefraction(autorrefractionOS);
    if (refractionOD)
        deriveRefraction(autorrefractionOD, subjectiveRefractionOD);
    if (refractionOS)
        deriveRefraction(autorrefractionOS, subjectiveRefractionOS);
    if (refractionOD && refractionOS) {
        const double sOD = number(autorrefractionOD, QStringLiteral("s"));
        const double cOD = number(autorrefractionOD, QStringLiteral("c"));
        const double sOS = number(autorrefractionOS, QStringLiteral("s"));
        const double cOS = number(autorrefractionOS, QStringLiteral("c"));
        const bool nan = std::isnan(sOD) || std::isnan(cOD) || std::isnan(sOS) || std::isnan(cOS);
        // The larger difference of the two meridians counts. With s -1, c -0.5 and s -3, c -1 the
        // spheres differ by 2 and the sums, -1.5 and -4, by 2.5, so v is 2.5. A real difference is
        // never negative, which leaves -1 free as the mark for NaN.
        const double v = nan ? -1.0 : std::max(std::fabs(sOD - sOS), std::fabs((sOD + cOD) - (sOS + cOS)));
        // Both eyes get the same value, because each map is evaluated on its own.
        for (QVariantMap *map : {&autorrefractionOD, &autorrefractionOS}) {
            map->insert(QStringLiteral("anisometropia"), v);
            map->insert(QStringLiteral("anisometropiaAvailable"), !nan);
        }
    }

    // Tested apart from the refraction: an eye in mode 2 gets no refraction values but can still
    // get the corneal ones.
    const bool keratometryOD = hasKeratometry(autorrefractionOD);
    const bool keratometryOS = hasKeratometry(autorrefractionOS);
    for (QVariantMap *map : {&autorrefractionOD, &autorrefractionOS}) {
        // The address tells which eye the loop is at, and so which flag applies.
        if (!(map == &autorrefractionOD ? keratometryOD : keratometryOS))
            continue;
        const double cyl = number(*map, QStringLiteral("kCylDiopter"));
        map->insert(QStringLiteral("kAstigmatism"), std::isnan(cyl) ? 0.0 : std::fabs(cyl));
    }
    if (keratometryOD && keratometryOS) {
        double v = std::fabs(number(autorrefractionOD, QStringLiteral("kAvgDiopter")) -
                             number(autorrefractionOS, QStringLiteral("kAvgDiopter")));
        if (std::isnan(v))
            v = -1.0;
        for (QVariantMap *map : {&autorrefractionOD, &autorrefractionOS}) {
            map->insert(QStringLiteral("kAnisometropia"), v);
            // The exact comparison works because -1 is assigned above and an absolute difference
            // cannot reach it.
            map->insert(QStringLiteral("kAnisometropiaAvailable"), v != -1.0);
        }
    }
}

// Does nothing without a screening object, so the results, factors and names then stay as they
// were.
void ReportDocument::evaluateScreening()
{
    if (!reportScreening)
        return;
    // The report only reads the configuration: a missing file never gets written from here.
    reportScreening->setReadOnly(true);
    reportScreening->load();
    // Has to come before evaluateAll, which is handed the maps with the derived entries already in
    // them.
    computeScreeningMetrics();
    const int age = ageInMonths(patient("patientBirthday"));
    if (hasMeasurementOD)
        screeningResultOD = reportScreening->evaluateAll(autorrefractionOD, age);
    if (hasMeasurementOS)
        screeningResultOS = reportScreening->evaluateAll(autorrefractionOS, age);
    if (!hasMeasurementOD && !hasMeasurementOS)
        return;
    // Factors and guideline are selected per category and not per eye, so the result of one
    // measured eye is enough to name the categories; the right eye goes first.
    const QVariantMap categories =
        (hasMeasurementOD ? screeningResultOD : screeningResultOS).value(QStringLiteral("categories")).toMap();
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        if (!isReportCategory(it.key()))
            continue;
        reportRiskFactors[it.key()] = reportScreening->selectedRiskFactors(it.key());
        reportGuidelineName[it.key()] = reportScreening->selectedGuidelineName(it.key());
    }
}

QVariantList ReportDocument::categoryRiskFactors(const QString &category) const
{
    return isReportCategory(category) ? reportRiskFactors.value(category) : QVariantList();
}

// A foreign category gives a dash. A report category without a stored name gives an empty text,
// which the page turns into a dash itself.
QString ReportDocument::categoryGuidelineName(const QString &category) const
{
    return isReportCategory(category) ? reportGuidelineName.value(category) : QStringLiteral("-");
}

QString ReportDocument::categoryLabel(const QString &category) const
{
    if (category == RefractionKey)
        return reportText(screeningTexts, QStringLiteral("Refraction"));
    if (category == KeratometryKey)
        return reportText(screeningTexts, QStringLiteral("Keratometry"));
    if (category == AberrometryKey)
        return reportText(screeningTexts, QStringLiteral("Aberrometry"));
    return QStringLiteral("-");
}

// The three oblique astigmatism ids share one text. An id that is not in the table, or whose text
// is empty, is shown as it is, so a row never loses its label.
QString ReportDocument::riskFactorLabel(const QString &riskFactorId) const
{
    // Built once (thread-safe static initialisation) and only read afterwards.
    static const QHash<QString, QString> textIds{
        {QStringLiteral("hyperopia"), QStringLiteral("Hyperopia")},
        {QStringLiteral("myopia"), QStringLiteral("Myopia")},
        {QStringLiteral("astigmatism"), QStringLiteral("Astigmatism")},
        {QStringLiteral("anisometropia"), QStringLiteral("Anisometropia")},
        {QStringLiteral("strabismus"), QStringLiteral("Strabismus")},
        {QStringLiteral("flat_cornea"), QStringLiteral("FlatCornea")},
        {QStringLiteral("steep_cornea"), QStringLiteral("SteepCornea")},
        {QStringLiteral("corneal_astigmatism"), QStringLiteral("CornealAstigmatism")},
        {QStringLiteral("oblique_astigmatism"), QStringLiteral("ObliqueAstigmatism")},
        {QStringLiteral("oblique_astigmatism_1"), QStringLiteral("ObliqueAstigmatism")},
        {QStringLiteral("oblique_astigmatism_2"), QStringLiteral("ObliqueAstigmatism")},
        {QStringLiteral("rms_hoa"), QStringLiteral("HoaRms")},
    };
    const auto it = textIds.constFind(riskFactorId);
    if (it == textIds.constEnd())
        return riskFactorId;
    const QString text = reportText(screeningTexts, it.value());
    return text.isEmpty() ? riskFactorId : text;
}

// A level missing on the way down reads as an empty map or list, so the search simply finds
// nothing. The empty map returned then makes the page show the factor as skipped; with a repeated
// id the first entry wins.
QVariantMap ReportDocument::riskFactorResult(const QVariantMap &evaluation, const QString &category,
                                             const QString &riskFactorId)
{
    const QVariantList results = evaluation.value(QStringLiteral("categories"))
                                     .toMap()
                                     .value(category)
                                     .toMap()
                                     .value(QStringLiteral("results"))
                                     .toList();
    for (const QVariant &entry : results) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("id")).toString() == riskFactorId)
            return map;
    }
    return QVariantMap();
}
