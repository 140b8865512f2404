#pragma once

#include "ResultDisplayRules.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// One result series of the patient log's patient page: the stored rows of one device patient
// (patient, device serial number, reset index), keyed by each row's own series.
struct PatientSeries
{
    QString key;                                 // groupKey of the row that made the series
    QString date;                                // that row's dateTime as text ("" for none)
    QString sortKey;                             // isoDateTime of that row's dateTime
    QString patientId, serialNumber, resetIndex; // that row's, as text
    // Shown: numbered newest n down to oldest 1, stepped by the display options, with the
    // row's own metrics and those of its pair in the other eye.
    QVariantList rightRows, leftRows;
    QVariantList rawRightRows, rawLeftRows; // as given, in the given order
    int nRightTests = 0, nLeftTests = 0;
};

// The patient page's rules for stored result rows, which differ from the connected page's
// (ResultSeriesRules): every row keeps its place and is numbered anew, the series key comes
// from the row, a result's values stay numbers, and a row lacking a value keeps that part.
class PatientSeriesRules
{
public:
    struct Input
    {
        ResultDisplayRules::Options options;
        bool keratometry = false; // a keratometry device: the corneal powers come from the radii
        double prismOD = 0;       // the eyes' subjective prisms; NaN counts as 0
        double prismOS = 0;
    };

    // A row's place in the series as the selection menu names it.
    struct Identity
    {
        bool valid = false;
        QString eye; // "OD" or "OS"
        QString key;
        QString dateTime;
        QVariant goodResultNumber;
    };

    // One eye's rows ("OD" or "OS") of a compact table {keys, OD, OS}: a map of the keys for
    // each whole run of values; none for a table without keys or values.
    static QVariantList rowsOfTable(const QVariantMap &table, const QString &eye);
    // "7_A12_0": the row's patientId, serialNumber and resetIndex as text.
    static QString groupKey(const QVariantMap &row);
    // "dd/MM/yyyy HH:mm[:ss]" as "yyyy-MM-dd HH:mm[:ss]", every piece copied as it stands.
    static QString isoDateTime(const QVariant &dateTime);

    // The series of both eyes' rows in the order the left eye's rows, then the right eye's,
    // name them.
    static QVector<PatientSeries> group(const QVariantList &leftRows, const QVariantList &rightRows,
                                        const Input &input);
    // Newest series first; series of the same second by key, whatever the order of loading.
    static QVector<PatientSeries> ordered(QVector<PatientSeries> series);
    // The page's date after a load: the first series' first right-eye row, else its first
    // left-eye row, else the series' own date; false without a series.
    static bool firstDate(const QVector<PatientSeries> &series, QString *key, QString *date);

    // The 1-based position over one eye's rows of `ordered` (series after series), as the
    // identity of that row; invalid for no position or one past the end.
    static Identity selectionIdentity(const QVector<PatientSeries> &ordered, const QString &eye, double position);
    // The row of `series` with that identity; empty when it is gone.
    static QVariantMap findRow(const QVector<PatientSeries> &series, const Identity &identity);

    static QVariantMap toMap(const PatientSeries &series);
    static QVariantMap toMap(const Identity &identity);

    // The text of a value as the page writes it: "" for none or null.
    static QString textOf(const QVariant &value);
};
