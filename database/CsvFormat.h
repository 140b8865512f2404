#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

#include <string>

// Field forms of patientDB.csv.
class CsvFormat
{
public:
    // Quoted (inner quotes doubled) when it holds the separator, a quote, LF or CR.
    static QString quoteCsvField(const QString &field, QChar separator = QLatin1Char(','));
    // A spreadsheet runs a cell beginning with =, +, -, @, tab or CR as a formula: such a field
    // that is not a plain number (and not the lone "-") gets a leading "'".
    static QString neutralizeFormula(const QString &field);
    static bool isPlainNumber(const QString &field);
    // The written field: neutralized, then quoted.
    static QString field(const QString &text);
    // field(text) appended to a line.
    static void appendField(QString &line, const QString &text);
    // The same on a plain buffer, whose appends are inline: an export appends a line's fields by
    // the hundred.
    static void appendField(std::u16string &line, const QString &text);

    // General format, six significant digits, no trailing zeros.
    static QString general6(double value);
    // A database value as text: integers in decimal, reals in their shortest round-trip form,
    // NULL empty.
    static QString valueText(const QVariant &value);
    // "zkN" (N = 1..21) becomes "zk(N-1)"; any other name stays.
    static QString headerName(const QString &resultColumn);
    // The header of a patient column: visual acuities are stored, and written, as logMAR.
    static QString patientHeaderName(const QString &patientColumn);
};
