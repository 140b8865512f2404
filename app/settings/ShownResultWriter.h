#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// ShownResult for QML, published as the singleton ShownResult of ZenvaraOne.Cpp.Extensions 1.0:
// the cards and their copy text, the detailed results page and the text export ask it which
// quantities a row has and how each reads, as the CSV, the report and the DICOM request do.
class ShownResultWriter : public QObject
{
    Q_OBJECT

public:
    explicit ShownResultWriter(QObject *parent = nullptr);

    // ShownResult::toMap of a row (a plain object of a result's fields) and `options`
    // (diopterPrecision, axisPrecision, cylinderNotation, keratometryIndex, keratometryUnit; one
    // missing counts as unknown, keratometryUnit as mm) with the row's values as the page shows
    // them, unless `options` holds shownValues false; with "date", the row's dateTime as dateText writes it.
    Q_INVOKABLE QVariantMap describe(const QVariantMap &row, const QVariantMap &options) const;
    // An axis as every page writes it (whole degrees, the degree sign; "-" for no number), and
    // the same beside its cylinder: "-" when the cylinder shows as zero.
    Q_INVOKABLE QString axisText(double axis) const;
    Q_INVOKABLE QString axisBeside(double axis, double cylinder) const;
    // DeviceModelRule of a serial number.
    Q_INVOKABLE bool isKeratometryModel(const QString &serialNumber) const;
    Q_INVOKABLE int modelOf(const QString &serialNumber) const;
    Q_INVOKABLE QString modelName(const QString &serialNumber) const;
    // A result's date and time as every page and file writes it, "dd/MM/yyyy HH:mm", from the
    // stored form or the device's; a text that is neither as it stands.
    Q_INVOKABLE QString dateText(const QString &dateTime) const;

    // Registers the singleton; PatientResultsController::registerQmlType calls it.
    static void registerQmlType();
};
