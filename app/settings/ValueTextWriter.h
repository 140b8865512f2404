#pragma once

#include <QObject>
#include <QString>

// ValueText for QML, published as the singleton ValueText of ZenvaraOne.Cpp.Extensions 1.0: the
// result cards, the detailed results page and the text export write their values with the
// rule the report and the CSV use.
class ValueTextWriter : public QObject
{
    Q_OBJECT

public:
    explicit ValueTextWriter(QObject *parent = nullptr);

    // ValueText::format.
    Q_INVOKABLE QString format(double value, int decimals, bool plus, const QString &unit) const;

    // Registers the singleton; PatientResultsController::registerQmlType calls it, so every
    // engine that may show a result has it.
    static void registerQmlType();
};
