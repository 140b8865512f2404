/*
 * Turns stored measurement rows into display values and grouped series for QML. The calculations
 * lie in the three rules units; the code here converts QVariant arguments to their inputs and the
 * results back to plain lists and maps. shownFields and groupedSeries take the display options
 * from this object's properties, while the patient series and the bulk number calls take them from
 * the map passed in and ignore those properties. No result is kept between calls: each series call
 * groups its rows afresh, so an identity is only meaningful against matching rows and page values.
 */
#include "PatientResultsController.h"

#include "DisplayOptions.h"
#include "PatientSeriesRules.h"
#include "ResultDisplayRules.h"
#include "ResultSeriesRules.h"

#include <QtQml>

PatientResultsController::PatientResultsController(QObject *parent)
    : QObject(parent)
{}

// The options object is not owned: the QPointer turns null if it is destroyed, and null is also
// accepted here.
void PatientResultsController::setOptions(DisplayOptions *options)
{
    if (m_options == options)
        return;
    m_options = options;
    // Emitted only when another object is set; a changed precision inside the same object is not
    // announced from here.
    emit optionsChanged();
}

ResultDisplayRules::Options PatientResultsController::rulesOptions() const
{
    ResultDisplayRules::Options options;
    // Without an options object the four settings keep the defaults of the Options type, while the
    // device model is set in either case.
    if (m_options) {
        options.diopterPrecision = m_options->diopterPrecision();
        options.axisPrecision = m_options->axisPrecision();
        options.cylinderNotation = m_options->cylinderNotation();
        options.keratometryIndex = m_options->keratometryIndex();
    }
    options.deviceModel = m_deviceModel;
    return options;
}

QVariantList PatientResultsController::shownFields(const QVariantList &rows, double prism) const
{
    const ResultDisplayRules::Options options = rulesOptions();
    QVariantList out;
    out.reserve(rows.size());
    for (const QVariant &value : rows) {
        // toMap gives a copy, so the overwriting below leaves the caller's row as it was.
        QVariantMap row = value.toMap();
        QVariantMap fields = ResultDisplayRules::displayFields(row, options);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            row.insert(it.key(), it.value());
        // The metrics are computed after the shown values have replaced the raw ones in the copy.
        // If s is -1.30 and shown as "-1.25", they read "-1.25" and so agree with the screen. Only
        // shown fields and metrics are returned, one map per input row in the same order.
        fields.insert(ResultDisplayRules::rowMetrics(row, options.cylinderNotation, prism));
        out << fields;
    }
    return out;
}

QString PatientResultsController::diopterText(const QVariant &value, int diopterPrecision) const
{
    return ResultDisplayRules::decimalText(
        ResultDisplayRules::shownDiopter(ResultDisplayRules::numberOf(value), diopterPrecision));
}

QString PatientResultsController::axisText(const QVariant &value, int axisPrecision) const
{
    return ResultDisplayRules::decimalText(
        ResultDisplayRules::shownAxis(ResultDisplayRules::numberOf(value), axisPrecision));
}

QVariantList PatientResultsController::groupedSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                                     const QVariantMap &page) const
{
    ResultSeriesRules::Input input;
    input.patientId = page.value(QStringLiteral("patientId"));
    input.resetIndex = page.value(QStringLiteral("resetIndex"));
    // The options and the device model come from this object; entries for them in the page map
    // have no effect here.
    input.options = rulesOptions();
    input.prismOD = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOD")));
    input.prismOS = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOS")));
    QVariantList out;
    for (const ResultSeries &series : ResultSeriesRules::group(leftRows, rightRows, input)) {
        QVariantMap map = ResultSeriesRules::toMap(series);
        // The date is added beside the members that toMap writes, since it is derived from the
        // whole series.
        map.insert(QStringLiteral("shownDate"), ResultSeriesRules::newestShownDate(series));
        out << map;
    }
    return out;
}

namespace {

// Gives -1 for a missing, null or non-numeric entry, so an option really set to 0 stays distinct
// from none: 0 gives 0, "2" gives 2, "abc" gives -1.
int optionOf(const QVariantMap &options, const QString &key)
{
    const QVariant value = options.value(key);
    bool ok = false;
    const int option = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? option : -1;
}

// Leaves deviceModel at its default; patientInputOf sets it afterwards.
ResultDisplayRules::Options optionsOf(const QVariantMap &map)
{
    ResultDisplayRules::Options options;
    options.diopterPrecision = optionOf(map, QStringLiteral("diopterPrecision"));
    options.axisPrecision = optionOf(map, QStringLiteral("axisPrecision"));
    options.cylinderNotation = optionOf(map, QStringLiteral("cylinderNotation"));
    options.keratometryIndex = optionOf(map, QStringLiteral("keratometryIndex"));
    return options;
}

PatientSeriesRules::Input patientInputOf(const QVariantMap &page)
{
    PatientSeriesRules::Input input;
    input.options = optionsOf(page);
    // Only a device model of 0 is the base model: one not given counts as keratometry.
    const QVariant model = page.value(QStringLiteral("deviceModel"));
    const double number = ResultDisplayRules::numberOf(model);
    // The type is tested as well as the value: the number 0 switches keratometry off, but the text
    // "0" leaves it on.
    input.keratometry = !(model.typeId() != QMetaType::QString && number == 0);
    // The rules get the model reduced to 1 or 0, so a model of 7 is passed on as 1.
    input.options.deviceModel = input.keratometry ? 1 : 0;
    input.prismOD = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOD")));
    input.prismOS = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOS")));
    return input;
}

QVariantList mapsOf(const QVector<PatientSeries> &series)
{
    QVariantList out;
    out.reserve(series.size());
    for (const PatientSeries &s : series)
        out << PatientSeriesRules::toMap(s);
    return out;
}

} // namespace

QList<double> PatientResultsController::shownRefractions(const QList<double> &values, const QVariantMap &options) const
{
    const ResultDisplayRules::Options rules = optionsOf(options);
    QList<double> out;
    out.reserve(values.size());
    // Only whole groups of four are read. Ten values give the rows at 0 and 4, eight results, and
    // the last two values are dropped.
    for (qsizetype i = 0; i + 4 <= values.size(); i += 4) {
        const ResultDisplayRules::Refraction r =
            ResultDisplayRules::shownRefraction(values[i], values[i + 1], values[i + 2], values[i + 3], rules);
        out << r.s << r.c << r.a << r.se;
    }
    return out;
}

QList<double> PatientResultsController::shownKeratometries(const QList<double> &values,
                                                           const QVariantMap &options) const
{
    const ResultDisplayRules::Options rules = optionsOf(options);
    QList<double> out;
    // Four values in become five out. Dividing first counts whole rows only: ten values reserve 10
    // / 4 * 5 = 10 places.
    out.reserve(values.size() / 4 * 5);
    for (qsizetype i = 0; i + 4 <= values.size(); i += 4) {
        const ResultDisplayRules::Keratometry k =
            ResultDisplayRules::shownKeratometry(values[i], values[i + 1], values[i + 2], values[i + 3], rules);
        out << k.k1 << k.k2 << k.kAvg << k.kCyl << k.kCylAxis;
    }
    return out;
}

// DisplayOptions is registered too, so that QML can create one and assign it to the options
// property.
void PatientResultsController::registerQmlType()
{
    qmlRegisterType<DisplayOptions>("ZenvaraOne.Cpp.Extensions", 1, 0, "DisplayOptions");
    qmlRegisterType<PatientResultsController>("ZenvaraOne.Cpp.Extensions", 1, 0, "PatientResultsController");
}

QVariantMap PatientResultsController::patientSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                                    const QVariantMap &page) const
{
    const QVector<PatientSeries> series = PatientSeriesRules::group(leftRows, rightRows, patientInputOf(page));
    QString key, date;
    // A QVariant holding nullptr reaches QML as null, whereas an empty QVariant would arrive as
    // undefined.
    QVariant first = QVariant::fromValue(nullptr);
    if (PatientSeriesRules::firstDate(series, &key, &date))
        first = QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("date"), date}};
    // Both lists come from the one grouping above, so they hold the same series and differ in
    // order.
    return QVariantMap{{QStringLiteral("series"), mapsOf(series)},
                       {QStringLiteral("ordered"), mapsOf(PatientSeriesRules::ordered(series))},
                       {QStringLiteral("first"), first}};
}

QVariantList PatientResultsController::patientRowsOfTable(const QVariantMap &table, const QString &eye) const
{
    return PatientSeriesRules::rowsOfTable(table, eye);
}

QVariant PatientResultsController::patientSelectionIdentity(const QVariantList &leftRows, const QVariantList &rightRows,
                                                            const QVariantMap &page, const QString &eye,
                                                            double position) const
{
    // The position counts over the ordered series, so the sorting must match the one patientSeries
    // returns as "ordered".
    const QVector<PatientSeries> ordered =
        PatientSeriesRules::ordered(PatientSeriesRules::group(leftRows, rightRows, patientInputOf(page)));
    const PatientSeriesRules::Identity identity = PatientSeriesRules::selectionIdentity(ordered, eye, position);
    return identity.valid ? QVariant(PatientSeriesRules::toMap(identity)) : QVariant::fromValue(nullptr);
}

QVariant PatientResultsController::patientFindRow(const QVariantList &leftRows, const QVariantList &rightRows,
                                                  const QVariantMap &page, const QVariantMap &identity) const
{
    PatientSeriesRules::Identity wanted;
    // An empty map marks the identity as not valid, which tells findRow that nothing is wanted.
    wanted.valid = !identity.isEmpty();
    wanted.eye = identity.value(QStringLiteral("eye")).toString();
    wanted.key = identity.value(QStringLiteral("key")).toString();
    wanted.dateTime = identity.value(QStringLiteral("dateTime")).toString();
    // Kept as a QVariant, so a missing number is not turned into 0.
    wanted.goodResultNumber = identity.value(QStringLiteral("goodResultNumber"));
    const QVariantMap row =
        PatientSeriesRules::findRow(PatientSeriesRules::group(leftRows, rightRows, patientInputOf(page)), wanted);
    return row.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(row);
}
