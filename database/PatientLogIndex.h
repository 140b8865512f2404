#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <atomic>

// One row of the patient log as shown, deciphered: a result series on the results tab, a
// patient on the patients tab.
struct PatientLogEntry
{
    QString studyId;
    QString patientName;
    QString serialNumber;
    QString customId;
    QString dateTime; // stored text of the latest result (results) or last_datetime (patients)
    int patientId = 0;
    int resetIndex = 0;
};

// The log's rows in the page's order (newest first), read once and kept in memory, so that a
// search over enciphered fields is a scan over plain text and not a read of every row.
class PatientLogIndex
{
public:
    // The entries in a few blocks instead of a string per field: each row's texts are spans of
    // one pool holding every distinct study ID, name, serial number and custom ID once and every
    // date-time; a pool scattered over the heap by the read would keep most of it in use. Their
    // shown fields lower-cased as one UTF-8 text, entry i's fields from starts[i], each field
    // followed by a zero byte: a search is one byte search over it.
    struct Data
    {
        struct Span
        {
            int at = 0;
            int length = 0;
        };
        struct Row
        {
            Span studyId, patientName, serialNumber, customId, dateTime;
            int patientId = 0;
            int resetIndex = 0;
        };
        QVector<Row> rows;
        QString pool;
        QByteArray text;
        QVector<int> starts;

        int size() const { return rows.size(); }
        QStringView view(Span span) const { return QStringView(pool).mid(span.at, span.length); }
        PatientLogEntry entry(int i) const;
        QString key(int i, bool patientsTab) const;
        // Appends a row; `distinct` finds the texts already in the pool.
        void append(const PatientLogEntry &e, QHash<QString, Span> *distinct);
        static Data of(const QVector<PatientLogEntry> &entries);
    };
    static void buildText(Data *data, bool patientsTab);

    struct Filter
    {
        QString search; // as typed; compared case-insensitively
        QString serialNumber;
        QString dateFrom; // "yyyy-MM-dd" or ""
        QString dateTo;
    };

    // Every row of one tab, deciphered, newest first. False when the database does not open or
    // the read fails.
    static bool read(const QString &basePath, bool patientsTab, Data *out);

    static bool matches(const Data &data, int i, bool patientsTab, const Filter &f);

    // Positions of the matching entries from `from` on, in order. Stops after `limit` matches
    // (< 0: none) or once `cancel` differs from `generation`; `*end` is where the scan stopped.
    // A search reads the text when it is built (buildText), else the entries.
    static QVector<int> scan(const Data &data, bool patientsTab, const Filter &f, int from, int limit,
                             const std::atomic<int> *cancel, int generation, int *end);

    // The key a row keeps across reloads: "patientId|serial|resetIndex" or the study ID.
    static QString key(const PatientLogEntry &e, bool patientsTab);
};
