#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The one list of the patient record's fields: the patients columns each is stored in, the
// name the interface gives it and whether the field cipher enciphers it. The column lists, the
// cipher, the reads and the edits iterate it; the report and the DICOM request read the fields they
// print by name from the keyed record (ReportRequest).
class PatientFields
{
public:
    // How a field's columns become its interface value.
    enum class Kind {
        StudyId,      // text; "-" without one
        Name,         // text; a stored "-" reads as none
        Text,         // text
        Stamp,        // kept by the database itself, not shown as a field
        Address,      // "line1;line2;postal code;city;country" as the five-entry address map
        VaTriple,     // right, left, both: the map {OD, OS, Bino}
        Conditions,   // the checked keys "a;b" as the ten rows {key, checked}
        Prescription, // 20 columns as the 8 rows {OD, OS} (rows 6 and 7 also Bino)
        Flag,         // "1" for true
    };

    struct Field
    {
        QString key; // the interface name; empty for a column the interface does not show
        Kind kind;
        QStringList columns; // in the order of the patients table
        bool enciphered;     // every column of the field
    };

    // In the order of the patients table's columns.
    static const QList<Field> &fields();
    // The field of that interface name, or nullptr.
    static const Field *field(const QString &key);
    // The field stored in that column, or nullptr.
    static const Field *fieldOfColumn(const QString &column);

    // Every patients column, in the table's order.
    static QStringList columns();
    // The columns the field cipher enciphers, in the table's order.
    static QStringList encipheredColumns();

    // The ten eye-health condition keys, in the order the panel lists them.
    static QStringList conditionKeys();
    // The prescription columns of a "glasses" or "subjective" field, in the table's order.
    static QStringList prescriptionColumns(const QString &prefix);
    // The row (0..7) and eye key ("OD", "OS", "Bino") of a prescription column.
    static void prescriptionCell(const QString &column, int *row, QString *eye);

    // The interface's map of a stored row (column name to deciphered text; {} for no
    // patient): each field with a key under it, converted by its kind.
    static QVariantMap keyed(const QVariantMap &row);
};
