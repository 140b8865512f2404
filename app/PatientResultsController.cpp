#include "PatientResultsController.h"

#include "DisplayOptions.h"
#include "ResultDisplayRules.h"
#include "ResultListModel.h"

#include <QtQml>

PatientResultsController::PatientResultsController(QObject *parent)
    : QObject(parent)
{}

void PatientResultsController::setOptions(DisplayOptions *options)
{
    if (m_options == options)
        return;
    m_options = options;
    emit optionsChanged();
}

QVariantList PatientResultsController::shownFields(const QVariantList &rows, double prism) const
{
    ResultDisplayRules::Options options;
    if (m_options) {
        options.diopterPrecision = m_options->diopterPrecision();
        options.axisPrecision = m_options->axisPrecision();
        options.cylinderNotation = m_options->cylinderNotation();
        options.keratometryIndex = m_options->keratometryIndex();
    }
    options.deviceModel = m_deviceModel;
    QVariantList out;
    out.reserve(rows.size());
    for (const QVariant &value : rows) {
        QVariantMap row = value.toMap();
        QVariantMap fields = ResultDisplayRules::displayFields(row, options);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            row.insert(it.key(), it.value());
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

void PatientResultsController::registerQmlType()
{
    qmlRegisterType<DisplayOptions>("ZenvaraOne.Cpp.Extensions", 1, 0, "DisplayOptions");
    qmlRegisterType<ResultListModel>("ZenvaraOne.Cpp.Extensions", 1, 0, "ResultListModel");
    qmlRegisterType<PatientResultsController>("ZenvaraOne.Cpp.Extensions", 1, 0, "PatientResultsController");
}
