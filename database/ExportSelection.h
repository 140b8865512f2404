#pragma once

#include "ResultRowBuilder.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// The two selection stages of the CSV export: the user's items grouped into conditions on the
// results (bound statements), then the series those conditions matched.
class ExportSelection
{
public:
    struct Entry // one first-stage key with its patients
    {
        QString serialPattern; // a serial number, or "%" for any
        QString plainStudyId;
        bool anyReset = true;
        int resetIndex = 0;
        bool allPatients = false;
        QList<int> patients; // ascending, distinct
    };

    struct SeriesKey
    {
        QString serialNumber;
        int resetIndex = 0;
        QString storedStudyId; // enciphered, "" for NULL
        bool operator<(const SeriesKey &o) const;
    };

    // Valid items (objects with all four members) grouped by key, in key order.
    static QList<Entry> entries(const QJsonArray &selection);

    // The study condition of an entry: NULL for an empty study ID, else LIKE the enciphered ID.
    static QString studyIdFilterClause(const QString &plainStudyId);
    // The condition of one entry with its values appended to values.
    static QString entryCondition(const Entry &entry, const QString &encStudyId, QVariantList &values);
    // The first-stage statements, several when the bound values would exceed what one holds.
    static QList<BoundStatement> firstStage(const QList<Entry> &entries, const QString &passphrase);

    // The second stage: the matched series with their patient numbers.
    using Series = QMap<SeriesKey, QSet<int>>;
    static bool accepts(const Series &series, const QString &serialNumber, int resetIndex, const QString &storedStudyId,
                        int patientId);
};
