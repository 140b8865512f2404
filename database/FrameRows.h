#pragma once

#include "FrameChunk.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

class DbConnection;

// The two frame tables' inserts, prepared once per record or chunk and executed per frame.
// Every value is bound; a missing or mistyped key binds 0.
class FrameRows
{
public:
    enum class Kind { Aberrometry, Keratometry };

    static QString arrayKey(Kind kind); // "aberrometry_frames", "keratometry_frames"
    static QString table(Kind kind);    // "aberrometry_db", "keratometry_db"

    // Prepares the kind's insert on db; false on a driver error (left in the query).
    static bool prepareInsert(QSqlQuery &query, Kind kind);
    static bool insert(QSqlQuery &prepared, Kind kind, const QJsonObject &frame, int patientId, const QString &eye,
                       int measurementNumber, qint64 resultsId);
    static bool insert(QSqlQuery &prepared, Kind kind, const FrameChunk::Row &frame, int patientId, const QString &eye,
                       int measurementNumber, qint64 resultsId);
    // Prepares once and inserts every frame of the array; on a driver error false with *error set.
    static bool insertAll(QSqlDatabase db, Kind kind, const QJsonArray &frames, int patientId, const QString &eye,
                          int measurementNumber, qint64 resultsId, QSqlError *error);

    // The same on the connection's cached statements, prepared once for a whole copy.
    static bool insertAll(DbConnection &conn, Kind kind, const QJsonArray &frames, int patientId, const QString &eye,
                          int measurementNumber, qint64 resultsId, QSqlError *error);

    // The same of rows read already (a JSON frame reads as FrameChunk::rowOf reads it).
    static bool insertAll(QSqlDatabase db, Kind kind, const QList<FrameChunk::Row> &frames, int patientId,
                          const QString &eye, int measurementNumber, qint64 resultsId, QSqlError *error);
    static bool insertAll(DbConnection &conn, Kind kind, const QList<FrameChunk::Row> &frames, int patientId,
                          const QString &eye, int measurementNumber, qint64 resultsId, QSqlError *error);

    static QList<FrameChunk::Row> rowsOf(Kind kind, const QJsonArray &frames);
    static FrameChunk::Kind chunkKind(Kind kind);

    // Integer of a JSON value (truncated, clamped to int), or fallback when not a number.
    static int intOf(const QJsonValue &value, int fallback);
};
