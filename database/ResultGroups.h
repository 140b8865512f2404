#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One result group (a device patient under one reset index of one device, both eyes) as the
// patient log shows it: its chronologically latest row and its newest local id.
struct ResultGroup
{
    int patientId = 0;
    QString serialNumber;
    int resetIndex = 0;
    QString latestDateTime; // stored text of the latest row
    QString studyId;        // as stored in the latest row that has one ("" when every row's is NULL)
    QString customId;       // of the latest row
    qint64 maxId = 0;
    QString firstDateTime; // of the row with the lowest id
};

// Plain grouping of result rows read in id order.
class ResultGroups
{
public:
    struct Row
    {
        qint64 id = 0;
        int patientId = 0;
        QString serialNumber;
        int resetIndex = 0;
        QString dateTime;
        QString studyId;
        QString customId;
    };

    // Groups in first-appearance order; the latest row is chosen by the chronological key.
    static QList<ResultGroup> group(const QList<Row> &rowsInIdOrder);
    // Highest local id first.
    static void sortNewestFirst(QList<ResultGroup> &groups);
    // The date part of a stored date-time: up to the first blank, or the whole text.
    static QString datePart(const QString &dateTime);
    // "yyyy-MM-dd" of a stored "dd/MM/yyyy..." text (the SQL reordering).
    static QString isoDate(const QString &dateTime);
    // Inside the bounds ("" = open) after reordering.
    static bool withinBounds(const QString &dateTime, const QString &dateFrom, const QString &dateTo);
};
