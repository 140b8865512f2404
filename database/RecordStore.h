#pragma once

#include <QJsonObject>
#include <QString>

class DbConnection;

// Stores one packet of device records ({"database": [records]}) in one transaction: a new
// results row per record not yet stored (serial number, reset index, device result id), an
// existing row left unchanged, a row imported from a legacy database taken over by the record
// it came from, and the frames a record carries replacing that kind's rows.
// A record its columns cannot hold (ResultRowBuilder::refusalOf) is left out and logged.
// Any failing statement rolls the whole packet back; busy locks are retried.
class RecordStore
{
public:
    static QString save(const QString &basePath, const QJsonObject &packet, const QString &serialNumber,
                        int resetIndex);
    // The same on conn, an open connection of the calling thread kept across saves (one of its
    // own when null).
    static QString save(DbConnection *conn, const QString &basePath, const QJsonObject &packet,
                        const QString &serialNumber, int resetIndex);
};
