#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "DisplayOptions.h"
#include "ResultDisplayRules.h"

// The result rows of a patient page made ready to show in C++ (ResultDisplayRules): each row
// stepped by the page's display options and given its own screening metrics. Published to QML
// as PatientResultsController of ZenvaraOne.Cpp.Extensions 1.0, with DisplayOptions beside it.
class PatientResultsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DisplayOptions *options READ options WRITE setOptions NOTIFY optionsChanged)
    // Keratometry is recomputed from the radii only on a keratometry device (model not 0).
    Q_PROPERTY(int deviceModel MEMBER m_deviceModel NOTIFY deviceModelChanged)

public:
    explicit PatientResultsController(QObject *parent = nullptr);

    DisplayOptions *options() const { return m_options; }
    void setOptions(DisplayOptions *options);

    // For each row (a plain object of a result's fields) the fields it takes to be shown: s, c,
    // a, se as texts, the keratometry of a keratometry device, and the row's own metrics, with
    // `prism` the eye's subjective prism. The pair metrics need both eyes' lists and stay with
    // the series.
    Q_INVOKABLE QVariantList shownFields(const QVariantList &rows, double prism) const;

    // One value as the result lists show it, for the pages' own texts and the comparison with
    // the files' rounding.
    Q_INVOKABLE QString diopterText(const QVariant &value, int diopterPrecision) const;
    Q_INVOKABLE QString axisText(const QVariant &value, int axisPrecision) const;

    // The result series of both eyes' rows (plain objects of a result's fields), newest first,
    // each a plain object of ResultSeries' members and its shownDate; `page` holds patientId,
    // resetIndex and the eyes' subjective prisms prismOD and prismOS.
    Q_INVOKABLE QVariantList groupedSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                           const QVariantMap &page) const;

    // Registers both types; every engine that may create a patient page calls it.
    static void registerQmlType();

signals:
    void optionsChanged();
    void deviceModelChanged();

private:
    ResultDisplayRules::Options rulesOptions() const;

    QPointer<DisplayOptions> m_options;
    int m_deviceModel = 0;

public:
    // The patient log's pages keep a result's values as numbers and step them in one call for
    // many rows: `values` holds s, c, a, se of each row in turn (NaN for none), the answer the
    // shown s, c, a, se. `options` holds diopterPrecision, axisPrecision, cylinderNotation and
    // keratometryIndex; one missing counts as unknown.
    Q_INVOKABLE QList<double> shownRefractions(const QList<double> &values, const QVariantMap &options) const;
    // k1Mm, k2Mm, kAvgMm, kCylAxis of each row in turn; the answer k1Diopter, k2Diopter,
    // kAvgDiopter, kCylDiopter, kCylAxis of each.
    Q_INVOKABLE QList<double> shownKeratometries(const QList<double> &values, const QVariantMap &options) const;

    // The patient page's series of both eyes' stored rows (PatientSeriesRules) as plain maps:
    // {series: in the order made, ordered: newest first, first: {key, date} or null}. `page`
    // holds the display options (as shownRefractions), deviceModel and the eyes' subjective
    // prisms prismOD and prismOS.
    Q_INVOKABLE QVariantMap patientSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                          const QVariantMap &page) const;
    // One eye's rows of the back end's compact table {keys, OD, OS}.
    Q_INVOKABLE QVariantList patientRowsOfTable(const QVariantMap &table, const QString &eye) const;
    // The identity {eye, key, dateTime, goodResultNumber} of the row at a 1-based position over
    // one eye's rows of the ordered series, and the row of the series with an identity; null
    // for none.
    Q_INVOKABLE QVariant patientSelectionIdentity(const QVariantList &leftRows, const QVariantList &rightRows,
                                                  const QVariantMap &page, const QString &eye, double position) const;
    Q_INVOKABLE QVariant patientFindRow(const QVariantList &leftRows, const QVariantList &rightRows,
                                        const QVariantMap &page, const QVariantMap &identity) const;
};
