#pragma once

#include "ResultDisplayRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// One result series of the patient panel: the rows of one device patient (patient, device
// serial number, reset index), both eyes, as given and as shown.
struct ResultSeries
{
    QString key;                                 // seriesKey(patientId, serialNumber, resetIndex)
    QString date;                                // the first row's dateTime as text; "" for one missing, null or empty
    QString sortKey;                             // sortKeyOf(the first row's dateTime)
    QString patientId, serialNumber, resetIndex; // as text; serialNumber "" for a row without
    // Shown: failed and hidden rows out, newest good result first, each row with its shown
    // fields, its own metrics and the metrics of its pair in the other eye.
    QVariantList rightRows, leftRows;
    QVariantList rawRightRows, rawLeftRows; // as given, in the given order
    QVariantList rightFailed, leftFailed;   // failedRows
    int nRightTests = 0, nLeftTests = 0;
};

// The result series of the patient pages from the two eyes' raw rows: grouping, ordering,
// filtering, counting and the metrics of a pair of rows. Rows are QVariantMaps holding the
// fields the pages' rows hold (numbers, texts, booleans); a key a row lacks stays absent and
// reads as no value, as the screens have always read it. A row is made ready to show by
// ResultDisplayRules.
class ResultSeriesRules
{
public:
    struct Input
    {
        QVariant patientId;
        QVariant resetIndex;
        ResultDisplayRules::Options options;
        double prismOD = 0; // the eyes' subjective prisms (subjectivePrism)
        double prismOS = 0;
    };

    // The rows one grouping made ready to show, for the next grouping to take again: a row
    // given again unchanged, with the same options and prisms, is only paired anew. Each
    // grouping leaves in it the rows it processed.
    class ProcessedRows
    {
    public:
        void clear();
        int size() const { return m_size; }

    private:
        friend class ResultSeriesRules;
        struct Entry
        {
            QVariantMap source;
            QVariantMap shown;
        };
        bool m_valid = false;
        ResultDisplayRules::Options m_options;
        double m_prismOD = 0;
        double m_prismOS = 0;
        QHash<QString, QList<Entry>> m_rows;
        int m_size = 0;
    };

    // The series of both eyes' rows, newest first. The series come in the order the left eye's
    // rows and then the right eye's name them; newest first by sortKey, as the screens order them
    // (series of the same sortKey in the order the screens' sort leaves them).
    static QVector<ResultSeries> group(const QVariantList &leftRows, const QVariantList &rightRows, const Input &input,
                                       ProcessedRows *processed = nullptr);

    // The date a series is shown under: its newest shown right-eye result's, else its newest
    // shown left-eye result's, else the series' own. Without a series, the screens show "".
    static QString newestShownDate(const ResultSeries &series);

    // Year-first date-time, whose text order is time order: "dd/MM/yyyy..." is turned, any other
    // text stays; "" for no value.
    static QString sortKeyOf(const QVariant &dateTime);
    static QString seriesKey(const QVariant &patientId, const QVariant &serialNumber, const QVariant &resetIndex);

    // A failed measurement: a non-zero errorType, whose row holds no values.
    static bool isFailed(const QVariantMap &row);
    // The shown failed measurements ({failed, resultNumber, errorType, dateTime}), the highest
    // number first.
    static QVariantList failedRows(const QVariantList &rows);
    // Without the hidden rows (display exactly false) and the failed measurements.
    static QVariantList filterResults(const QVariantList &rows);
    // Newest good result first (goodResultNumber from largest to smallest); equal numbers keep
    // their order and a row without a number stays put.
    static QVariantList sortResults(const QVariantList &rows);
    // The rows shown as valid results (display exactly true).
    static int countTests(const QVariantList &rows);
    // The pair metrics (anisometropia, kAnisometropia and their flags) of both eyes' shown rows,
    // newest with newest; rows beyond the shorter list get 0 and false, a pair without the data
    // -1 and false.
    static void pairRows(QVariantList &leftRows, QVariantList &rightRows);
    // The subjective prism of an eye ("OD", "OS"): row 5 of the 8-row prescription; 0 when it is
    // no number.
    static double subjectivePrism(const QVariantList &subjectiveRefraction, const QString &eye);

    // A series as a plain map with the members' names, for QML.
    static QVariantMap toMap(const ResultSeries &series);

    // The value as text as the screens write it: "undefined" for none, "null", "true", the
    // shortest decimal of a number.
    static QString text(const QVariant &value);
};
