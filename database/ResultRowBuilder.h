#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantList>

// A statement and the values to bind to it, in placeholder order.
struct BoundStatement
{
    QString statement;
    QVariantList values;
};

// Turns one device measurement record into the insert of a new results row. Pure: every value
// is converted, rounded and bound; nothing of the record becomes statement text.
class ResultRowBuilder
{
public:
    // The 64 insert columns joined by "," without spaces.
    static QString resultsInsertColumns();

    // Why the record cannot be stored as a result, "" when it can: a present value that is not
    // what its column holds (a numeric field that is no finite number, an "eye" other than "OD"
    // or "OS", a "datetime" that is no real date and time, a software version or serial number
    // that is no device text, a whole number beyond 32 bits other than the record id, which is
    // kept whole). A missing key is no reason: its column takes its default.
    static QString refusalOf(const QJsonObject &record);

    // A record's "id" as its column stores it: whole up to 2^53, 0 when missing or no number.
    static qint64 recordIdOf(const QJsonValue &id);

    static BoundStatement buildResultsInsert(const QJsonObject &record, const QString &serialNumber, int resetIndex);

    // Six significant digits (general format) and six decimal places, as stored.
    static double roundSignificant6(double value);
    static double roundDecimals6(double value);
};
